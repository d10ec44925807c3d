// bench-skeleton: what a skeleton costs per frame, on the fox rig (30 bones, 2 weighted meshes).
//  (a) loading: parse of the JSON and atlas text into shared data;
//  (b) update + draw submission (counting backend) of 1 and of 50 instances, against handing the
//      renderer the very same triangles raw (recorded from one engine frame).
#include <chrono>
#include <cstdio>
#include <vector>

#include "desktop/showcase/scenes/skeleton_rig.h"
#include "engine/base/log.h"
#include "engine/render/counting_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "skeleton/skeleton_json.h"
#include "skeleton/skeleton_node.h"

namespace {

using namespace stage;
using Clock = std::chrono::steady_clock;

// Measures three things in turn: parsing the rig over and over, drawing frames of nodes that all
// share one parsed copy, and drawing the triangles of one such frame again with no skeleton work.
// All drawing goes through one Renderer into one backend, which counts and, for a single frame,
// also records. The order in main matters: the recorded frame must come after the timed ones and
// before the replay, and its counters must be read before the replay draws frames of its own.
constexpr float kDt = 1.0f / 60;

// Runs the warm-up calls outside the timed span, then divides the whole span by `count`, which
// must be above zero. For example, 200 calls that take 10 ms together give 50 us.
template <class Work>
double microsecondsPerCall(int warmup, int count, Work work) {
    for (int i = 0; i < warmup; ++i) work();
    auto start = Clock::now();
    for (int i = 0; i < count; ++i) work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

// Counts like its base and also keeps a copy of every batch of the frame, to replay raw.
class RecordingCounter : public CountingBackend {
public:
    struct Batch {
        TextureHandle texture;
        BlendMode blend;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
    };
    // A batch only points at its vertices and indices, so both ranges are copied out in full. The
    // base is called first, so the counters advance whether or not recording is on.
    void submit(const DrawBatch& batch) override {
        CountingBackend::submit(batch);
        if (recording)
            batches.push_back({batch.texture, batch.blend, {batch.vertices, batch.vertices + batch.vertexCount},
                               {batch.indices, batch.indices + batch.indexCount}});
    }
    // Off during the timed loops, so copying does not enter their figures. Batches are never
    // cleared: a second recorded frame would be added to the first and double the replay.
    bool recording = false;
    std::vector<Batch> batches;
};

// The atlas is parsed first because the JSON reader takes it, and its first page is given the
// caller's texture in between. Returns null when the atlas does not parse.
std::shared_ptr<const skel::SkeletonData> loadFox(const showcase::SkeletonRig& rig, Texture* page) {
    std::string error;
    std::shared_ptr<skel::Atlas> atlas = skel::Atlas::parse(rig.atlas, &error);
    if (!atlas) return nullptr;
    atlas->pages()[0].texture = page;
    return skel::SkeletonJson::read(rig.json, atlas, {}, &error);
}

}  // namespace

int main() {
    setLogToStderr(false);
    RecordingCounter backend;
    Renderer renderer(&backend);
    const showcase::SkeletonRig rig = showcase::buildFoxRig();
    RefPtr<Texture> page(new Texture(&backend, backend.createTexture(256, 256, rig.page.rgba.data()), 256, 256));
    // Gives up the reference from `new`, which leaves `page` as the owner; it has to outlive the
    // nodes and the replay.
    page->release();

    // The loaded data is dropped within the timed call, so freeing it is part of the figure.
    double loadUs = microsecondsPerCall(5, 200, [&] { loadFox(rig, page.get()); });
    std::printf("load (JSON %.1f KB + atlas): %.1f us\n", rig.json.size() / 1024.0, loadUs);

    auto data = loadFox(rig, page.get());
    if (!data) {
        std::printf("fox rig failed to load\n");
        return 1;
    }
    std::printf("rig: %zu bones, %zu slots\n", data->bones.size(), data->slots.size());

    std::vector<RefPtr<skel::SkeletonNode>> nodes;
    for (int i = 0; i < 50; ++i) {
        RefPtr<skel::SkeletonNode> node(skel::SkeletonNode::createWithData(data));
        // Ten nodes to a row: number 23 lands at x 160, y 250. The growing head start, 0.637 s for
        // number 49, keeps the nodes from all sharing one pose.
        node->setPosition(float(20 * (i % 10) + 100), float(100 * (i / 10) + 50));
        node->setAnimation(0, i % 3 == 0 ? "2" : "1", true);
        node->advance(0.013f * float(i));
        nodes.push_back(node);
    }
    // Drained only once the vector holds a reference to each node, so the nodes outlive the pool's
    // references.
    ReleasePool::shared().drain();

    // `count` must not exceed the 50 nodes made above.
    auto frame = [&](size_t count) {
        renderer.beginFrame({0, 0, 0, 0});
        for (size_t i = 0; i < count; ++i) {
            nodes[i]->advance(kDt);
            nodes[i]->visit(renderer, AffineTransform::identity(), true);
        }
        renderer.endFrame();
    };

    double one = microsecondsPerCall(100, 2000, [&] { frame(1); });
    std::printf("one instance: %.1f us per frame (update + draw submission), %d triangles, %d draw calls\n", one,
                backend.frame().triangles, backend.frame().drawCalls);

    double fifty = microsecondsPerCall(20, 400, [&] { frame(50); });
    backend.recording = true;
    frame(50);
    backend.recording = false;
    const int triangles = backend.frame().triangles, calls = backend.frame().drawCalls;

    Texture* texture = page.get();
    // Draws every recorded batch with the rig's one page texture. The batches hold all 50
    // instances, so dividing by 50 below compares like with like.
    double raw = microsecondsPerCall(20, 400, [&] {
        renderer.beginFrame({0, 0, 0, 0});
        for (const auto& b : backend.batches)
            renderer.drawTriangles(texture, b.blend, b.vertices.data(), b.vertices.size(), b.indices.data(), b.indices.size());
        renderer.endFrame();
    });
    std::printf("50 instances: %.1f us per frame, %d triangles, %d draw calls\n", fifty, triangles, calls);
    std::printf("per instance: %.2f us (raw submission of the same triangles: %.2f us per instance)\n", fifty / 50, raw / 50);
    std::printf("goal: <= 50 us per instance: %s\n", fifty / 50 <= 50 ? "met" : "NOT met");
    return 0;
}
