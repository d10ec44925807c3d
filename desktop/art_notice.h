// A line of text in the window's bottom-left corner, over every scene and outside the scene graph
// (screenshots leave it out): what the art folder's reload found. It stays until replaced or cleared,
// or for a given time.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace stage {
class Label;
}

namespace desktop {

class CornerNotice {
public:
    using Steady = std::chrono::steady_clock;

    CornerNotice();
    ~CornerNotice();
    CornerNotice(const CornerNotice&) = delete;
    CornerNotice& operator=(const CornerNotice&) = delete;

    // Shows `text` (a problem in red, news in white), for `seconds` when given, else until replaced.
    void show(const std::string& text, bool problem, std::optional<double> seconds = std::nullopt,
              Steady::time_point now = Steady::now());
    void clear();
    // Hides news whose time is up.
    void afterFrame(Steady::time_point now = Steady::now());
    // What it shows now ("" when nothing).
    std::string text() const;

private:
    stage::Label* label_ = nullptr;
    std::optional<Steady::time_point> until_;
};

}  // namespace desktop
