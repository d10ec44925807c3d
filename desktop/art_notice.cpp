// The corner notice; see art_notice.h.
#include "desktop/art_notice.h"

#include "engine/runtime/stage.h"
#include "engine/scene/label.h"

namespace desktop {

namespace {
// Debian's font package, as the frame meter: the notice must show even when the app's fonts are broken.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

CornerNotice::CornerNotice() {
    stage::Stage& stage = stage::Stage::get();
    label_ = stage::Label::create("", kFont, 15);
    label_->retain();
    label_->setAnchorPoint({0, 0});
    label_->setMaxLineWidth(stage.getDesignResolution().width * 0.7f);
    label_->enableOutline({0, 0, 0, 255}, 2);
    label_->setVisible(false);
    // Beside another makers' overlay (the frame meter) when there is one.
    if (stage::Node* overlay = stage.getOverlay()) {
        overlay->addChild(label_);
        label_->setPosition(overlay->convertToNodeSpace({6, 6}));
    } else {
        label_->setPosition({6, 6});
        stage.setOverlay(label_);
    }
}

CornerNotice::~CornerNotice() {
    stage::Stage& stage = stage::Stage::get();
    if (stage.getOverlay() == label_) stage.setOverlay(nullptr);
    else label_->removeFromParent();
    label_->release();
}

void CornerNotice::show(const std::string& text, bool problem, std::optional<double> seconds, Steady::time_point now) {
    label_->setString(text);
    label_->setColor(problem ? stage::Color3B{255, 110, 100} : stage::Color3B{255, 255, 255});
    label_->setVisible(!text.empty());
    until_.reset();
    if (seconds) until_ = now + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(*seconds));
    stage::Stage::get().setNeedsDraw();
}

void CornerNotice::clear() { show("", false); }

void CornerNotice::afterFrame(Steady::time_point now) {
    if (until_ && now >= *until_) clear();
}

std::string CornerNotice::text() const { return label_->isVisible() ? label_->getDisplayedText() : ""; }

}  // namespace desktop
