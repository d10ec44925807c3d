// Fonts, string tables, JSON documents and raw text files.
#include <filesystem>
#include <sstream>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "tools/content/file_facts.h"
#include "tools/contentgen/generator.h"

namespace contentgen {
namespace {

namespace fs = std::filesystem;

// Goes through the input once, so the ampersand of an inserted entity is not escaped again. Quotes
// stay as they are, which is fine between tags but not inside an attribute.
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

// "from" is one path or a list in order of preference, and the first that exists is used. If
// copying it fails, the error is reported and later candidates are not tried.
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
    // Entries keep the order of the manifest, and a value that is not a string is written as an
    // empty string.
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
    // The parsed value is printed again with its members in their given order, so only the layout
    // changes. A zero character inside a string is written as an escape, so it cannot cut the text
    // short when the buffer is read as a C string.
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    body->Accept(writer);
    if (!content::writeTextFile(gen.outputPath(e.path), std::string(buffer.GetString()) + "\n"))
        gen.fail(e.path + ": cannot be written");
}

// Unlike makeJson, this adds no newline at the end.
void makeRaw(Generator& gen, const content::Entry& e) {
    if (!content::writeTextFile(gen.outputPath(e.path), e.text("text"))) gen.fail(e.path + ": cannot be written");
}

}  // namespace contentgen
