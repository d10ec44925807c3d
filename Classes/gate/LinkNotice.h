// What a parent sees when the page they passed the gate for could not be opened (a desktop without a
// browser): a short notice with the page's address, to open elsewhere, and one button that closes it.
#pragma once

#include <string>

class LinkNotice {
public:
    static constexpr int kTag = 121;
    // Above the gate's place, so nothing the screen shows covers it.
    static constexpr int kZOrder = 1001;
    // Longer addresses are cut (with "...") so the notice stays on the screen; the log has them whole.
    static constexpr size_t kLongestAddress = 160;

    // Shows the notice for `url` on the running scene's layer, in place of one already shown.
    static void show(const std::string& url);
    // The address as the notice shows it.
    static std::string shownAddress(const std::string& url);
};
