/*
 * Gathers the parts of a character's record that are needed after building and hangs them on its
 * node as user data. from() makes the set, attach() stores it behind a shared pointer, and of()
 * finds it again from the node alone.
 */
#include "Classes/story/StoryCharacterProps.h"

#include <any>

#include "engine/scene/node.h"

namespace {

// "zoom" v: zoom out until the picture fits; 1 stays out, any other value holds v - 2 s and returns.
StoryTimedChange fitZoom(float zoom, float zoomVar, float visibleWidth, float backgroundWidth) {
    StoryTimedChange change;
    // A visible width of 800 over a background of 1000 gives 0.8. Without a usable width the scale
    // stays 1.
    float scale = backgroundWidth > 0 ? visibleWidth / backgroundWidth : 1;
    change.x = change.y = scale;
    change.duration = zoomVar;
    change.delay = 0;
    // Leaving returnDelay unset is what makes StoryBackground::runTimedChange() stay zoomed out
    // and keep touches allowed. A zoom of 5 stays out for 3 s.
    if (zoom != 1) {
        change.returnDelay = zoom - 2;
        change.returnDuration = zoomVar;
    }
    return change;
}

}  // namespace

StoryCharacterProps StoryCharacterProps::from(const StoryCharacterRecord& record, float visibleWidth,
                                              float backgroundWidth) {
    StoryCharacterProps props;
    props.effect = record.effect;
    props.first = record.first;
    props.second = record.second;
    props.secondVar = record.secondVar;
    props.type = record.type;
    // The record's own zoom wins over its backZoom when both are given.
    if (record.zoom) props.zoom = fitZoom(*record.zoom, record.zoomVar, visibleWidth, backgroundWidth);
    else props.zoom = record.backZoom;
    props.move = record.backMove;
    props.afterTapRun = record.afterTapRun;
    props.wander = record.wander;
    return props;
}

void StoryCharacterProps::attach(stage::Node* node, StoryCharacterProps props) {
    if (node) node->setUserData(std::make_shared<StoryCharacterProps>(std::move(props)));
}

StoryCharacterProps* StoryCharacterProps::of(const stage::Node* node) {
    if (!node) return nullptr;
    // The pointer form of any_cast gives null for empty or differently typed user data instead of
    // throwing, so callers must expect null. The result is the stored object itself, so changes
    // made through it last.
    auto* held = std::any_cast<std::shared_ptr<StoryCharacterProps>>(&node->getUserData());
    return held ? held->get() : nullptr;
}
