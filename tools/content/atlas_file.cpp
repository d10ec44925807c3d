// Atlas text writer and reader.
#include "tools/content/atlas_file.h"

#include <sstream>

#include "engine/base/checked_number.h"

namespace content {
namespace {

// Cuts blanks and the carriage return of CRLF files from both ends. The UTF-8 byte order mark is
// in the front set alone, so a marked file still yields a plain first page name.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> splitValues(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(trim(item));
    return out;
}

// A missing value or text that stod rejects counts as 0, so a damaged property doesn't stop the
// reading. Going through stod lets "12.0" pass as 12.
int toInt(const std::vector<std::string>& v, size_t i) {
    if (i >= v.size()) return 0;
    try {
        return stage::intOr(std::stod(v[i]), 0);
    } catch (...) {
        return 0;
    }
}

}  // namespace

// The blank line written before a page is what tells readAtlas that a page name follows. A region
// name must not hold a colon, or it would be read back as a property.
std::string writeAtlas(const std::vector<AtlasPage>& pages) {
    std::ostringstream out;
    for (const auto& page : pages) {
        out << "\n" << page.file << "\nsize: " << page.w << "," << page.h
            << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
        for (const auto& r : page.regions) {
            out << r.name << "\n  rotate: " << (r.rotated ? "true" : "false") << "\n  xy: " << r.x << ", " << r.y
                << "\n  size: " << r.w << ", " << r.h << "\n  orig: " << r.origW << ", " << r.origH
                << "\n  offset: " << r.offsetX << ", " << r.offsetY << "\n  index: " << r.index << "\n";
        }
    }
    return out.str();
}

// Reads line by line with two pieces of state: expectPage says that the next line without a colon
// names a page, and region says who owns the properties. When it fails, pages may hold what was
// read so far.
bool readAtlas(const std::string& text, std::vector<AtlasPage>& pages, std::string& error) {
    pages.clear();
    std::stringstream in(text);
    std::string raw;
    bool expectPage = true;
    // Points into the last page's regions. It is set again after every push_back, which may move
    // the elements, and cleared when a page ends.
    AtlasRegion* region = nullptr;
    while (std::getline(in, raw)) {
        std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string key = trim(line.substr(0, colon));
            auto values = splitValues(line.substr(colon + 1));
            if (pages.empty()) {
                error = "property before any page";
                return false;
            }
            AtlasPage& page = pages.back();
            // Before the first region, properties belong to the page. This matters for "size",
            // which means the page size here and the packed size further down. Other header keys
            // are skipped.
            if (!region) {
                if (key == "size") {
                    page.w = toInt(values, 0);
                    page.h = toInt(values, 1);
                } else if (key == "pma") {
                    page.pma = !values.empty() && values[0] == "true";
                }
                continue;
            }
            if (key == "rotate") region->rotated = !values.empty() && (values[0] == "true" || values[0] == "90");
            else if (key == "xy") { region->x = toInt(values, 0); region->y = toInt(values, 1); }
            else if (key == "size") { region->w = toInt(values, 0); region->h = toInt(values, 1); }
            else if (key == "orig") { region->origW = toInt(values, 0); region->origH = toInt(values, 1); }
            else if (key == "offset") { region->offsetX = toInt(values, 0); region->offsetY = toInt(values, 1); }
            else if (key == "index") region->index = toInt(values, 0);
            else if (key == "bounds") {
                // The newer form packs two pairs into one line: "bounds: 2, 4, 30, 40" gives x 2,
                // y 4, w 30, h 40.
                region->x = toInt(values, 0); region->y = toInt(values, 1);
                region->w = toInt(values, 2); region->h = toInt(values, 3);
            } else if (key == "offsets") {
                region->offsetX = toInt(values, 0); region->offsetY = toInt(values, 1);
                region->origW = toInt(values, 2); region->origH = toInt(values, 3);
            }
            continue;
        }
        // The first name after a blank line opens a page and later names are its regions. Since
        // expectPage starts true, a page exists before the first region is added.
        if (expectPage) {
            pages.push_back({line, 0, 0, false, {}});
            expectPage = false;
            region = nullptr;
        } else {
            pages.back().regions.push_back({line});
            region = &pages.back().regions.back();
        }
    }
    // A region without an original size was not stripped, so the packed size stands in. This waits
    // until the end because the two properties may come in either order.
    for (auto& page : pages)
        for (auto& r : page.regions) {
            if (r.origW == 0) r.origW = r.w;
            if (r.origH == 0) r.origH = r.h;
        }
    if (pages.empty()) {
        error = "no page";
        return false;
    }
    return true;
}

}  // namespace content
