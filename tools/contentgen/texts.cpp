// Fonts, string tables, JSON documents and raw text files; pictures named by the server scenarios.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "tools/content/file_facts.h"
#include "tools/contentgen/generator.h"

namespace contentgen {
namespace {

namespace fs = std::filesystem;

std::string escapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

}  // namespace

void makeFont(Generator& gen, const content::Entry& e) {
    const content::Json* from = e.member("from");
    std::vector<std::string> candidates;
    if (from && from->IsString()) candidates.push_back(from->GetString());
    if (from && from->IsArray())
        for (const auto& v : from->GetArray())
            if (v.IsString()) candidates.push_back(v.GetString());
    for (const auto& c : candidates) {
        std::error_code ec;
        if (!fs::exists(c)) continue;
        fs::copy_file(c, gen.outputPath(e.path), fs::copy_options::overwrite_existing, ec);
        if (ec) gen.fail(e.path + ": " + ec.message());
        return;
    }
    gen.fail(e.path + ": none of its source fonts is installed (fonts-dejavu-core, fonts-nanum)");
}

void makeStrings(Generator& gen, const content::Entry& e) {
    const content::Json* entries = e.member("entries");
    if (!entries || !entries->IsObject()) {
        gen.fail(e.path + ": a string table needs \"entries\"");
        return;
    }
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dict>\n";
    for (const auto& m : entries->GetObject())
        out << "  <key>" << escapeXml(m.name.GetString()) << "</key>\n  <string>"
            << escapeXml(m.value.IsString() ? m.value.GetString() : "") << "</string>\n";
    out << "</dict>\n";
    if (!content::writeTextFile(gen.outputPath(e.path), out.str())) gen.fail(e.path + ": cannot be written");
}

void makeJson(Generator& gen, const content::Entry& e) {
    const content::Json* body = e.member("content");
    if (!body) {
        gen.fail(e.path + ": a JSON file needs \"content\"");
        return;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    body->Accept(writer);
    if (!content::writeTextFile(gen.outputPath(e.path), std::string(buffer.GetString()) + "\n"))
        gen.fail(e.path + ": cannot be written");
}

void makeRaw(Generator& gen, const content::Entry& e) {
    if (!content::writeTextFile(gen.outputPath(e.path), e.text("text"))) gen.fail(e.path + ": cannot be written");
}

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
        doc.Parse(text.str().c_str());
        if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("pictures") || !doc["pictures"].IsArray()) continue;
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
            content::Json& v = catalogue.makeValue();
            auto& a = catalogue.allocator();
            v.SetObject();
            std::string path = "server/pictures/" + name;
            v.AddMember("path", content::Json(path.c_str(), a), a);
            v.AddMember("kind", rapidjson::StringRef("picture"), a);
            content::Json size(rapidjson::kArrayType);
            size.PushBack(w, a).PushBack(h, a);
            v.AddMember("size", size, a);
            v.AddMember("look", rapidjson::StringRef(small ? "button" : "photo"), a);
            v.AddMember("theme", rapidjson::StringRef("popup"), a);
            v.AddMember("title", content::Json(label.c_str(), a), a);
            v.AddMember("symbol", content::Json(symbol.c_str(), a), a);
            catalogue.addEntry("server_" + file.stem().string(), v);
        }
    }
}

}  // namespace contentgen
