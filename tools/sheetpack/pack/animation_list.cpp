// Animation lists; see animation_list.h.
#include "tools/sheetpack/pack/animation_list.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/content/sheet_file.h"

namespace sheetpack {

using content::escapeXml;

// Each line is split at white space into a name, a delay and frame names. The first bad line ends
// the reading, and `out` then still holds the animations of the lines before it.
bool readAnimationList(const std::string& text, const std::set<std::string>& known, std::vector<Animation>& out,
                       std::string& error) {
    out.clear();
    std::istringstream lines(text);
    std::string line;
    std::set<std::string> names;
    for (int number = 1; std::getline(lines, line); ++number) {
        // A # cuts the line wherever it stands, even inside a word.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        Animation a;
        std::string delay;
        // Blank lines and lines holding only a comment are passed over but still counted, so the
        // number in an error matches the text file.
        if (!(words >> a.name)) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (!(words >> delay)) return fail("wants a name, seconds per frame and the frames in order");
        char* end = nullptr;
        a.delay = std::strtod(delay.c_str(), &end);
        // The whole word must be a number: "0.1s" stops at the s and is refused. The finite test
        // is needed for "nan", which would slip through both comparisons.
        if (end == delay.c_str() || *end || !std::isfinite(a.delay) || a.delay <= 0 || a.delay > 60)
            return fail("seconds per frame must be a number above 0 and at most 60, not \"" + delay + "\"");
        for (std::string frame; words >> frame;) {
            if (!known.count(frame)) return fail("no picture is called " + frame);
            a.frames.push_back(frame);
        }
        if (a.frames.empty()) return fail("the animation " + a.name + " lists no frames");
        // The insert both records the name and detects a repeat.
        if (!names.insert(a.name).second) return fail("a second animation called " + a.name);
        out.push_back(std::move(a));
    }
    // A list of nothing but comments is an error too, so success means at least one animation.
    if (out.empty()) return error = "the list holds no animations", false;
    return true;
}

std::string writeAnimationPlist(const std::vector<Animation>& animations, const std::vector<std::string>& sheets) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n  <key>animations</key>\n  <dict>\n";
    for (const auto& a : animations) {
        char delay[32];
        // %g keeps six significant digits and drops trailing zeros: 0.1 stays 0.1, and 0.033333333
        // becomes 0.0333333.
        std::snprintf(delay, sizeof delay, "%g", a.delay);
        // Names are escaped since an & or < in one would break the XML.
        out << "    <key>" << escapeXml(a.name) << "</key>\n    <dict>\n"
            << "      <key>delayPerUnit</key><real>" << delay << "</real>\n"
            << "      <key>loops</key><integer>1</integer>\n"
            << "      <key>restoreOriginalFrame</key><false/>\n      <key>frames</key>\n      <array>\n";
        // Each frame lasts one delay unit, which makes delayPerUnit the seconds per frame: five
        // frames at 0.1 take half a second.
        for (const auto& f : a.frames)
            out << "        <dict><key>spriteframe</key><string>" << escapeXml(f)
                << "</string><key>delayUnits</key><real>1</real></dict>\n";
        out << "      </array>\n    </dict>\n";
    }
    out << "  </dict>\n  <key>properties</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n"
           "    <key>spritesheets</key>\n    <array>\n";
    // The sheets keep the order they are given in, page 0 first when main calls this.
    for (const auto& s : sheets) out << "      <string>" << escapeXml(s) << "</string>\n";
    out << "    </array>\n  </dict>\n</dict>\n</plist>\n";
    return out.str();
}

}  // namespace sheetpack
