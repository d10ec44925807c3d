// The artists' layout table; see layout_table.h.
#include "tools/content-check/check/layout_table.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "tools/content-check/check/art_report.h"

namespace contentcheck {
namespace {

// Table cells hold no line breaks or bars.
std::string cell(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '|') c = c == '|' ? '/' : ' ';
    return text;
}

std::string sizeOf(const content::Json& fields) {
    if (!fields.HasMember("size") || !fields["size"].IsArray() || fields["size"].Size() != 2) return "";
    const auto& s = fields["size"];
    if (!s[0].IsNumber() || !s[1].IsNumber()) return "";
    return std::to_string(s[0].GetInt()) + "x" + std::to_string(s[1].GetInt());
}

std::string anchorOf(const content::Json& fields) {
    if (fields.HasMember("anchor") && fields["anchor"].IsArray() && fields["anchor"].Size() == 2 &&
        fields["anchor"][0].IsNumber() && fields["anchor"][1].IsNumber())
        return describeAnchor(fields["anchor"][0].GetFloat(), fields["anchor"][1].GetFloat());
    return "centre";
}

std::string textOf(const content::Json& fields, const char* key) {
    return fields.HasMember(key) && fields[key].IsString() ? fields[key].GetString() : "";
}

// What a row says beyond size and anchor: the manifest's reason, a sound's length, a sheet's frames.
std::string needs(const content::Entry& e) {
    std::string text = textOf(*e.fields, "why");
    auto add = [&](const std::string& more) { text += (text.empty() ? "" : "; ") + more; };
    if (e.flag("exact")) add("exactly this size");
    if (e.kind == "effect" || e.kind == "music") {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "about %g s", e.number("seconds", 0));
        if (e.number("seconds", 0) > 0) add(seconds);
    }
    if (e.kind == "speech" && !textOf(*e.fields, "text").empty()) add("says \"" + textOf(*e.fields, "text") + "\"");
    if (e.kind == "skeleton") {
        std::string names;
        if (const content::Json* a = e.member("animations"); a && a->IsObject())
            for (const auto& m : a->GetObject()) names += (names.empty() ? "" : ", ") + std::string(m.name.GetString());
        if (!names.empty()) add("animations " + names);
        if (int faces = int(e.number("faceSlots", 0)); faces > 0) add("face slots face0_0 to face0_" + std::to_string(faces - 1));
    }
    if (e.kind == "strings") {
        if (const content::Json* entries = e.member("entries"); entries && entries->IsObject())
            add(std::to_string(entries->MemberCount()) + (entries->MemberCount() == 1 ? " key" : " keys"));
    }
    return text;
}

}  // namespace

std::string layoutTable(const content::Catalogue& catalogue) {
    std::map<std::string, std::string> covers;
    for (const auto& m : catalogue.manifests()) covers[m.name] = m.covers;
    std::ostringstream out;
    out << "# Every file the app reads\n\n"
           "Written by `content-check --layout` from `tools/manifests/`; do not edit by hand. Sizes are pixels, "
           "anchors the point of the picture the scene places (\"bottom centre\": the scene gives where its "
           "feet stand). Sheet frames are listed under their sheet.\n";
    std::string manifest;
    for (const auto& e : catalogue.entries()) {
        if (e.manifest != manifest) {
            manifest = e.manifest;
            out << "\n## " << manifest << "\n\n" << cell(covers[manifest]) << "\n\n"
                << "| File | Kind | Size | Anchor | What the scene needs |\n|---|---|---|---|---|\n";
        }
        bool picture = e.kind == "picture" || e.kind == "face";
        out << "| `" << e.path << "` | " << e.kind << " | " << sizeOf(*e.fields) << " | "
            << (picture ? anchorOf(*e.fields) : "") << " | " << cell(needs(e)) << " |\n";
        if (const content::Json* frames = e.member("frames"); e.kind == "sheet" && frames && frames->IsArray())
            for (const auto& f : frames->GetArray()) {
                if (!f.IsObject() || !f.HasMember("name") || !f["name"].IsString()) continue;
                out << "| &nbsp;&nbsp;frame `" << f["name"].GetString() << "` | frame | " << sizeOf(f) << " | "
                    << anchorOf(f) << " | " << cell(textOf(f, "why")) << " |\n";
            }
    }
    return out.str();
}

}  // namespace contentcheck
