// Scenario picture entries.
#include "tools/content/scenario_pictures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "engine/base/json_text.h"

namespace content {
namespace fs = std::filesystem;

namespace {

// Height above the picture's bottom edge at which the promotion popup prints its text.
constexpr int kPromotionTextY = 396;

// The picture names the reply's promotion list uses ("img" of each "popup_list" record).
std::set<std::string> promotionPictures(const rapidjson::Document& scenario) {
    std::set<std::string> names;
    if (!scenario.HasMember("init") || !scenario["init"].IsObject()) return names;
    const auto& init = scenario["init"];
    if (!init.HasMember("reply") || !init["reply"].IsObject()) return names;
    const auto& reply = init["reply"];
    if (!reply.HasMember("popup_list") || !reply["popup_list"].IsArray()) return names;
    for (const auto& record : reply["popup_list"].GetArray())
        if (record.IsObject() && record.HasMember("img") && record["img"].IsString()) names.insert(record["img"].GetString());
    return names;
}

}  // namespace

void addScenarioPictures(content::Catalogue& catalogue, const std::string& scenarioDir) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(scenarioDir, ec))
        if (item.path().extension() == ".json") files.push_back(item.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document doc;
        if (!stage::parseJson(text.str(), doc) || !doc.IsObject() || !doc.HasMember("pictures") || !doc["pictures"].IsArray()) continue;
        std::set<std::string> promotions = promotionPictures(doc);
        for (const auto& p : doc["pictures"].GetArray()) {
            if (!p.IsObject() || !p.HasMember("file") || !p["file"].IsString()) continue;
            std::string name = p["file"].GetString();
            // Names come from a data file: keep them to one plain file name inside server/pictures/.
            bool plain = !name.empty() && name[0] != '.' &&
                         std::all_of(name.begin(), name.end(), [](char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; });
            if (!plain) continue;
            int w = p.HasMember("width") && p["width"].IsInt() ? p["width"].GetInt() : 200;
            int h = p.HasMember("height") && p["height"].IsInt() ? p["height"].GetInt() : 120;
            std::string label = p.HasMember("label") && p["label"].IsString() ? p["label"].GetString() : name;
            bool small = w <= 160 && h <= 120;
            std::string lower = label;
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            std::string symbol = lower.find("video") != std::string::npos ? "youtube" : (small ? "gift" : "star");
            Json& v = catalogue.makeValue();
            auto& a = catalogue.allocator();
            v.SetObject();
            std::string path = "server/pictures/" + name;
            v.AddMember("path", Json(path.c_str(), a), a);
            v.AddMember("kind", rapidjson::StringRef("picture"), a);
            Json size(rapidjson::kArrayType);
            size.PushBack(w, a).PushBack(h, a);
            v.AddMember("size", size, a);
            v.AddMember("look", rapidjson::StringRef(small ? "button" : "photo"), a);
            v.AddMember("theme", rapidjson::StringRef("popup"), a);
            // A promotion's text comes from the reply and is printed over the picture by the popup,
            // so the picture leaves a ribbon for it instead of a caption of its own.
            if (promotions.count(name)) v.AddMember("captionAt", kPromotionTextY, a);
            else v.AddMember("title", Json(label.c_str(), a), a);
            v.AddMember("symbol", Json(symbol.c_str(), a), a);
            catalogue.addEntry("server_" + file.stem().string(), v);
        }
    }
}

}  // namespace content
