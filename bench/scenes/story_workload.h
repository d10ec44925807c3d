// The story player's figures for bench-scenes: the cost of building the heaviest demo page (cold,
// with the texture, sheet and skeleton caches emptied before each build, and warm) and the per-frame
// update and draw submission while that page plays. Needs the app's services installed on the
// stage (assets over the generated tree, virtual audio, settings) and a counting backend. Last, the
// frame of a forward page turn.
#pragma once

namespace stage {
class CountingBackend;
}

namespace bench {

// Prints "story page build: X ms", "story page build warm: X ms", "story update: X ms" and
// "story draw submit: Y ms" and "story page turn: Z ms"; false when no demo page could be built.
bool printStoryFigures(stage::CountingBackend& backend);

}  // namespace bench
