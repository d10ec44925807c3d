// The way into a story: sets the chosen story, loads what its pages take from shared caches (the
// story's thumbnail atlas, the shared interface atlas and star animation), builds the first page
// shown and the one after it in advance, starts the first and hands back the scene that holds it.
#pragma once

#include <functional>

namespace stage {
class Scene;
}

namespace StoryOpener {

// A scene showing page `page` (from 1) of story `story`, started, with page + 1 built in advance
// when the story has one. Page numbers below 1 open page 1.
stage::Scene* createScene(int story, int page = 1);
// The same, whatever way in is set below.
stage::Scene* openStory(int story, int page = 1);
// Another way in for createScene (the web build fetches the story's folder first); empty restores it.
void setWayIn(std::function<stage::Scene*(int story, int page)> wayIn);
// Loads the thumbnail atlas of `story` ("story_thumb.plist" in its folder) into the sheet cache.
void loadThumbnails(int story);

}  // namespace StoryOpener
