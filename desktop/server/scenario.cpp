// Reading scenario files; see scenario.h.
#include "desktop/server/scenario.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/json_text.h"

namespace desktop {

namespace fs = std::filesystem;

namespace {

// Turns a scenario's JSON file into a Scenario value and answers questions about it.
// loadScenario() checks the name, reads and parses the file, then copies members through the small
// typed readers, which replace an absent or wrongly typed member with a fallback. A bad name, an
// unreadable file, a non-object document or a lacking "init" object ends the load with a reason in
// `error`. The init reply is stored with its "${base}" markers in place, and initReplyFor() fills
// them in per call, so the stored value can be used with any address.
bool isScenarioName(const std::string& name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

int intMember(const rapidjson::Value& object, const char* key, int fallback) {
    auto it = object.FindMember(key);
    // A value of another type counts as absent: "200" in quotes or 200.5 gives the fallback.
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
}

double numberMember(const rapidjson::Value& object, const char* key, double fallback) {
    auto it = object.FindMember(key);
    // IsNumber() accepts whole numbers too, so both 2 and 2.5 work.
    return it != object.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : fallback;
}

std::string stringMember(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : std::string();
}

}  // namespace

std::string Scenario::initReplyFor(const std::string& baseUrl) const {
    static const std::string marker = "${base}";
    std::string text = initReply;
    // The search resumes behind the inserted text, so a marker inside baseUrl cannot loop forever.
    // For "${base}/a ${base}/b" and a 10-character URL, the first hit is at 0 and the search goes
    // on from 10.
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + baseUrl.size())) {
        text.replace(at, marker.size(), baseUrl);
    }
    return text;
}

bool Scenario::servesPicture(const std::string& file) const {
    // Being listed as missing wins over being listed in pictures, so a scenario can describe a
    // picture and still withhold it.
    if (std::find(missingPictures.begin(), missingPictures.end(), file) != missingPictures.end()) return false;
    return std::any_of(pictures.begin(), pictures.end(), [&](const ScenarioPicture& p) { return p.file == file; });
}

std::optional<Scenario> loadScenario(const std::string& scenariosDir, const std::string& name, std::string& error) {
    // With just letters, digits, '-' and '_' allowed, the name holds no slash or dot, and the path
    // below points directly into scenariosDir.
    if (!isScenarioName(name)) {
        error = "not a scenario name: \"" + name + "\"";
        return std::nullopt;
    }
    fs::path path = fs::path(scenariosDir) / (name + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "no scenario \"" + name + "\" in " + scenariosDir;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    rapidjson::Document document;
    std::string why;
    if (!stage::parseJson(text.str(), document, &why) || !document.IsObject()) {
        error = path.string() + ": not a JSON object" + (why.empty() ? "" : " (" + why + ")");
        return std::nullopt;
    }
    // "init" is the one required member; the others fall back to defaults.
    auto init = document.FindMember("init");
    if (init == document.MemberEnd() || !init->value.IsObject()) {
        error = path.string() + ": no \"init\" object";
        return std::nullopt;
    }

    Scenario scenario;
    scenario.name = name;
    scenario.description = stringMember(document, "description");
    if (auto pictures = document.FindMember("pictures"); pictures != document.MemberEnd() && pictures->value.IsArray()) {
        for (const auto& entry : pictures->value.GetArray()) {
            // Entries that are not objects are skipped without failing the load.
            if (!entry.IsObject()) continue;
            scenario.pictures.push_back({stringMember(entry, "file"), intMember(entry, "width", 0),
                                         intMember(entry, "height", 0), stringMember(entry, "label")});
        }
    }
    if (auto missing = document.FindMember("missing_pictures"); missing != document.MemberEnd() && missing->value.IsArray()) {
        for (const auto& entry : missing->value.GetArray()) {
            if (entry.IsString()) scenario.missingPictures.emplace_back(entry.GetString());
        }
    }
    scenario.initStatus = intMember(init->value, "status", 200);
    scenario.initDelaySeconds = numberMember(init->value, "delay_seconds", 0);
    // A "reply" of any JSON type is written back as compact text, so spacing from the file is lost
    // while "${base}" inside strings survives.
    if (auto reply = init->value.FindMember("reply"); reply != init->value.MemberEnd()) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        reply->value.Accept(writer);
        scenario.initReply.assign(buffer.GetString(), buffer.GetSize());
    } else {
        // "reply_text" is taken as it stands, which lets a scenario answer with a body that is not
        // valid JSON. It is ignored when "reply" exists.
        scenario.initReply = stringMember(init->value, "reply_text");
    }
    if (auto reports = document.FindMember("reports"); reports != document.MemberEnd() && reports->value.IsObject()) {
        scenario.reportStatus = intMember(reports->value, "status", 200);
    }
    return scenario;
}

std::vector<std::string> scenarioNames(const std::string& scenariosDir) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(scenariosDir, error)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified, so sorting gives callers a stable list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace desktop
