// StoryScene: one page of a picture-book story. Making it reads the page file once into plain
// records and builds what the page shows; `startScene` begins its music and sounds, the tutorial,
// automatic play, the narration and the per-frame update; `destroy` stops it all before the page is
// left. The next page is built in advance while a page is shown, so building and starting are
// separate steps. The page holds its parts, each with its own state:
//   background   the background layer, its picture and motion, the tap-started pan and zooms
//   pictures     the sprites and their loops
//   weather      rain and snow
//   actors       the characters, their animations and the reaction rules
//   narration    the segment table, the caption and the narration playing
//   interaction  picking, dragging, dropping and tapping, the drag records, touch areas and night
//   finger       the finger: debounce, swipe, the touch star
//   autoPlay     the auto-play file's taps, drags and page turn
//   navigation   the option bar, the page list, page turns and leaving the story
//   tutorial     the one-time tutorial
#pragma once

#include "Classes/story/StoryActors.h"
#include "Classes/story/StoryAutoPlay.h"
#include "Classes/story/StoryBackground.h"
#include "Classes/story/StoryInteraction.h"
#include "Classes/story/StoryNarration.h"
#include "Classes/story/StoryNavigation.h"
#include "Classes/story/StoryPageFile.h"
#include "Classes/story/StoryPageInfo.h"
#include "Classes/story/StoryPictures.h"
#include "Classes/story/StoryFinger.h"
#include "Classes/story/StoryTutorial.h"
#include "Classes/story/StoryWeather.h"
#include "engine/audio/audio.h"
#include "engine/scene/layer.h"

class StoryScene : public stage::Layer {
public:
    // Page `page` (from 1) of story `story`, built but not started. Always a page: one whose file
    // is missing or broken shows what it could build.
    static StoryScene* create(int story, int page);
    ~StoryScene() override;

    // Starts music, page sounds, the tutorial, automatic play, narration and the per-frame update.
    void startScene();
    // Stops narration, actions, page sounds and the host's music before the page is left.
    void destroy();
    bool isStarted() const { return started_; }

    const StoryPageInfo& info() const { return info_; }
    const StoryPageFile& file() const { return file_; }
    // The story's page count: "total", bounded by the story's page files.
    int pageCount() const { return pageCount_; }

    // ---- the parts
    StoryBackground& background() { return background_; }
    StoryPictures& pictures() { return pictures_; }
    StoryWeather& weather() { return weather_; }
    StoryActors& actors() { return actors_; }
    StoryNarration& narration() { return narration_; }
    StoryInteraction& interaction() { return interaction_; }
    StoryFinger& finger() { return finger_; }
    StoryNavigation& navigation() { return navigation_; }

    void onEnterTransitionDidFinish() override;

private:
    StoryScene(int story, int page);
    // Builds the page; false when a picture could not be loaded (what came before stays).
    bool build();
    bool buildContent();

    StoryPageInfo info_;
    StoryPageFile file_;
    StoryBackground background_;
    StoryPictures pictures_;
    StoryWeather weather_;
    StoryActors actors_;
    StoryNarration narration_;
    StoryInteraction interaction_{actors_, pictures_, background_};
    StoryNavigation navigation_{*this, narration_};
    StoryFinger finger_{interaction_, navigation_, background_};
    StoryAutoPlay autoPlay_{interaction_, navigation_, narration_};
    StoryTutorial tutorial_;
    std::vector<stage::EffectId> soundIds_;
    int pageCount_ = 0;
    bool started_ = false;
};
