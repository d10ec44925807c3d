/*
 * Decides at page start whether the tutorial appears, records it as shown and leaves its removal
 * to timed actions, while `showing_` stays set so that `extraDelay` holds for the whole page.
 */
#include "Classes/story/StoryTutorial.h"

#include "Classes/ui/ModalDimLayer.h"
#include "engine/actions/actions.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"
#include "engine/store/settings_store.h"

using namespace stage;

void StoryTutorial::begin(Node& page, float visibleWidth, float visibleHeight) {
    SettingsStore* settings = Stage::get().settings();
    // Without a settings store the tutorial counts as not yet shown.
    showing_ = !(settings && settings->getBool(kSettingsKey, false));
    if (!showing_) return;
    if (settings) {
        // Stored and flushed before anything is displayed, so leaving midway does not bring it
        // back.
        settings->setBool(kSettingsKey, true);
        settings->flush();
    }
    // A clear layer whose blockers swallow every touch while the tutorial lasts.
    ModalDimLayer* layer = ModalDimLayer::create(0);
    if (!layer) return;
    page.addChild(layer, kZ);
    if (Sprite* picture = Sprite::create(kPicture)) {
        picture->setPosition(visibleWidth / 2, visibleHeight / 2);
        picture->runAction(Sequence::create({Delay::create(kShownSeconds), FadeOut::create(kFadeSeconds)}));
        layer->addChild(picture);
    }
    // 6.5 s shown plus 0.5 s fading makes 7 s, so the blockers go just as the picture has faded.
    layer->runAction(Sequence::create({Delay::create(kLayerSeconds), RemoveSelf::create()}));
}
