#include "Classes/story/StoryTutorial.h"

#include "Classes/ui/ModalDimLayer.h"
#include "Classes/story/StoryScene.h"
#include "engine/runtime/stage.h"
#include "engine/actions/actions.h"
#include "engine/scene/sprite.h"
#include "engine/store/settings_store.h"

using namespace stage;

namespace StoryTutorial {

void show(StoryScene& page) {
    if (SettingsStore* settings = stage::Stage::get().settings()) {
        settings->setBool(kSettingsKey, true);
        settings->flush();
    }
    // A clear layer whose blockers swallow every touch while the tutorial lasts.
    ModalDimLayer* layer = ModalDimLayer::create(0);
    if (!layer) return;
    page.addChild(layer, kZ);
    if (Sprite* picture = Sprite::create(kPicture)) {
        picture->setPosition(page.visibleSize.width / 2, page.visibleSize.height / 2);
        picture->runAction(Sequence::create({Delay::create(kShownSeconds), FadeOut::create(kFadeSeconds)}));
        layer->addChild(picture);
    }
    layer->runAction(Sequence::create({Delay::create(kLayerSeconds), RemoveSelf::create()}));
}

}  // namespace StoryTutorial
