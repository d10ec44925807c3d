// One scenario of the start-up server, read from "<name>.json" in the scenarios folder: what the init
// exchange answers, which pictures are served and which are missing, and how reports are answered.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct ScenarioPicture {
    std::string file;
    int width = 0;
    int height = 0;
    std::string label;
};

struct Scenario {
    std::string name;
    std::string description;
    std::vector<ScenarioPicture> pictures;
    std::vector<std::string> missingPictures;
    int initStatus = 200;
    double initDelaySeconds = 0;
    // The reply body with "${base}" still in it.
    std::string initReply;
    int reportStatus = 200;

    // The init reply with every "${base}" replaced by `baseUrl`.
    std::string initReplyFor(const std::string& baseUrl) const;
    bool servesPicture(const std::string& file) const;
};

// Reads scenario `name` from `scenariosDir`; on failure sets `error` to a one-line reason.
std::optional<Scenario> loadScenario(const std::string& scenariosDir, const std::string& name, std::string& error);
// The names of the scenarios in `scenariosDir`, sorted.
std::vector<std::string> scenarioNames(const std::string& scenariosDir);

}  // namespace desktop
