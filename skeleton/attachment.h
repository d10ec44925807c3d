// Attachments: what a slot can show. Region (a textured quad), mesh (a textured triangle list,
// weighted or not, possibly linked to a parent mesh's geometry), and the never-drawn kinds:
// bounding box, point, clipping and path. Built once by the loader and shared, read-only, by every
// skeleton instance made from the same data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "skeleton/color.h"

namespace skel {

struct AtlasRegion;
struct AtlasPage;
class Bone;
class Slot;

enum class AttachmentType : uint8_t { Region, Mesh, BoundingBox, Point, Clipping, Path };

struct Attachment {
    explicit Attachment(AttachmentType t) : type(t) {}
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    AttachmentType type;
    std::string name;  // the attachment's own name (may differ from its key in the skin)
};

// A textured quad placed in its bone's space.
struct RegionAttachment : Attachment {
    RegionAttachment() : Attachment(AttachmentType::Region) {}

    std::string path;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color color;
    const AtlasRegion* region = nullptr;
    const AtlasPage* page = nullptr;
    // Corners in bone space, in the order bottom-right, bottom-left, top-left, top-right (x, y pairs).
    std::array<float, 8> offsets{};
    // Page texture coordinates of the same four corners (u, v pairs, v down).
    std::array<float, 8> uvs{};

    // Computes `offsets` and `uvs` from the placement values and the atlas region.
    void updateQuad();
    // Writes the four corners in skeleton space (corner order as `offsets`) through `bone`.
    void computeWorldVertices(const Bone& bone, float* out) const;
};

// Geometry shared by meshes, bounding boxes, clipping polygons and paths.
struct VertexAttachment : Attachment {
    using Attachment::Attachment;

    // Empty when unweighted; else per vertex: count n, then n bone indices.
    std::vector<int> bones;
    // Unweighted: x, y per vertex in the slot bone's space. Weighted: x, y, weight per bone entry.
    std::vector<float> vertices;
    // Number of floats `computeWorldVertices` writes (2 per vertex).
    int worldVerticesLength = 0;
    // The attachment whose deform keys apply to this one (itself, or a linked mesh's parent).
    const VertexAttachment* deformSource = this;

    bool isWeighted() const { return !bones.empty(); }
    // Writes all vertices in skeleton space; `deform` (may be empty) offsets the setup positions.
    void computeWorldVertices(const Slot& slot, const std::vector<Bone>& skeletonBones,
                              const std::vector<float>& deform, float* out) const;
    // Length a deform array must have: one value per stored coordinate.
    size_t deformLength() const;
};

struct MeshAttachment : VertexAttachment {
    MeshAttachment() : VertexAttachment(AttachmentType::Mesh) {}

    std::string path;
    Color color;
    std::vector<float> regionUVs;      // s, t per vertex, 0..1 over the image, t down
    std::vector<float> uvs;            // page texture coordinates per vertex
    std::vector<uint16_t> triangles;   // 3 vertex indices per triangle
    int hullLength = 0;
    float width = 0, height = 0;
    const AtlasRegion* region = nullptr;
    const AtlasPage* page = nullptr;
    // Maps `regionUVs` onto the original (whitespace-stripped) image instead of the packed one.
    bool uvsCoverOriginal = false;

    // Computes `uvs` from `regionUVs` and the atlas region.
    void updateUVs();
};

struct BoundingBoxAttachment : VertexAttachment {
    BoundingBoxAttachment() : VertexAttachment(AttachmentType::BoundingBox) {}
};

struct ClippingAttachment : VertexAttachment {
    ClippingAttachment() : VertexAttachment(AttachmentType::Clipping) {}
    int endSlot = -1;  // slot index where clipping stops; -1 = end of draw order
};

struct PathAttachment : VertexAttachment {
    PathAttachment() : VertexAttachment(AttachmentType::Path) {}
    bool closed = false, constantSpeed = true;
    std::vector<float> lengths;
};

struct PointAttachment : Attachment {
    PointAttachment() : Attachment(AttachmentType::Point) {}
    float x = 0, y = 0, rotation = 0;
};

}  // namespace skel
