// Builds a story page from its file, in the page's order: page values and narration, the
// background layer with its picture and motion, the weather, the characters, the sprites with their
// loops, the touch areas and the dark overlay. A background or sprite picture that cannot be
// loaded stops the building there (what came before stays on the page). Depends on StoryScene for
// the page's state, StoryActors for the characters, StoryWeather and StoryNarration.
#pragma once

class StoryScene;
struct StorySpriteRecord;

namespace StoryPageBuilder {

// Builds everything the page file asks for into `page`; false when a picture could not be loaded
// (the page is still usable and shown). A page whose file is missing or broken builds no content.
bool build(StoryScene& page);

// The background layer and its picture in the mode of the page file (tag -2 on the picture).
bool buildBackground(StoryScene& page);
// One sprite with its scroll, action and motion loops; false when its picture is missing.
bool buildSprite(StoryScene& page, const StorySpriteRecord& record);

}  // namespace StoryPageBuilder
