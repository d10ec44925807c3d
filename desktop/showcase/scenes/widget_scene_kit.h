// What the widget showcase scenes share: small pictures drawn in code (so the showcase needs no
// content), a caption label in Debian's DejaVu font, a backdrop, and scripted touches on a timeline
// so a scene can pose itself (a drag caught mid-bounce) before its screenshot.
#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/render/texture.h"
#include "engine/scene/label.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace showcase {

// ---- pictures (uploaded once into the texture store under "showcase/<name>"; null without assets)
// A rounded panel: `border` pixels of dark outline around a light fill, corners of `radius`.
stage::Texture* panelPicture(int size, int radius, int border, stage::Color4B fill, stage::Color4B edge);
// A round dot fading from opaque white at the centre to transparent at the rim (snowflakes).
stage::Texture* softDotPicture(int size);
// A five-pointed white star with a soft edge (sparkles).
stage::Texture* starPicture(int size);
// A bar with rounded ends (along its longer side), lighter at the top.
stage::Texture* barPicture(int width, int height, stage::Color4B colour);
// A `width` x `height` strip of hills (a silhouette of summed waves over transparent sky).
stage::Texture* hillsPicture(int width, int height, stage::Color4B colour, float waves, float seed);

// ---- scene furniture
// A caption at `position` (centre), white with a dark outline.
stage::Label* addCaption(stage::Node* parent, const std::string& text, stage::Vec2 position, float size = 22);
// A full-screen colour backdrop at the bottom of `scene`, a vertical gradient from `bottom` to `top`.
void addBackdrop(stage::Scene* scene, stage::Color4B bottom, stage::Color4B top);

// ---- scripted touches (design units), queued to the stage at `seconds` after the node starts
void pressAt(stage::Node* timeline, float seconds, stage::Vec2 point);
void moveAt(stage::Node* timeline, float seconds, stage::Vec2 point);
void releaseAt(stage::Node* timeline, float seconds, stage::Vec2 point);

}  // namespace showcase
