// A page turn: the outgoing scene is captured into a render target and rolled away from the right
// edge like a book page (forwards), uncovering the incoming scene; backwards, the incoming scene is
// the page and unrolls back over the outgoing one (the forward turn played in reverse). The page is
// a grid mesh of textured triangles wrapped round a cylinder, its back side shaded.
#pragma once

#include <vector>

#include "engine/base/ref.h"
#include "engine/render/renderer.h"
#include "engine/runtime/transition.h"

namespace stage {

class RenderTarget;

class PageTurnTransition : public Transition {
public:
    static PageTurnTransition* create(float seconds, Scene* incoming, bool backwards);
    bool init(float seconds, Scene* incoming, bool backwards);
    bool isBackwards() const { return backwards_; }

    // Columns and rows of the page mesh.
    static constexpr int kColumns = 24;
    static constexpr int kRows = 12;

protected:
    void drawTransition(Renderer& renderer, float t) override;

private:
    // Fills the page mesh and its shadow strip for curl amount `curl` (0 flat .. 1 rolled off).
    void buildMesh(float curl, Size page);
    bool backwards_ = false;
    RefPtr<RenderTarget> page_;
    std::vector<Vertex> vertices_, shadow_;
    std::vector<uint16_t> indices_, shadowIndices_;
};

}  // namespace stage
