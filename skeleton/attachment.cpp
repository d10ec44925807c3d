/*
 * Turns attachment geometry into texture coordinates and skeleton-space positions. The two update
 * methods cache page UVs, and for a quad its corner offsets too, from the placement values and
 * atlas region, so they must run again when those inputs change. The computeWorldVertices methods
 * then push cached corners or stored vertices through the bones' current world matrices, so bones
 * must be posed first. Callers supply an output array large enough for the result.
 */
#include "skeleton/attachment.h"

#include <cmath>
#include <numbers>

#include "skeleton/atlas.h"
#include "skeleton/bone.h"
#include "skeleton/slot.h"

namespace skel {

void RegionAttachment::updateQuad() {
    // Without a region, or with an original size of zero, the attachment's own size stands in,
    // which keeps the divisions below meaningful.
    const float ow = region && region->originalWidth > 0 ? float(region->originalWidth) : width;
    const float oh = region && region->originalHeight > 0 ? float(region->originalHeight) : height;
    const float rw = region ? float(region->width) : width;
    const float rh = region ? float(region->height) : height;
    const float ox = region ? float(region->offsetX) : 0, oy = region ? float(region->offsetY) : 0;
    // Skeleton units per atlas pixel: the atlas may be packed at another scale than the skeleton.
    const float kx = ow > 0 ? width / ow * scaleX : scaleX;
    const float ky = oh > 0 ? height / oh * scaleY : scaleY;
    // The quad is centred on the original image, not the packed one. With width 100, scaleX 1,
    // originalWidth 50, offsetX 5 and packed width 40, kx is 2, so x0 is -50 + 10 = -40 and x1 is
    // 40.
    const float x0 = -width / 2 * scaleX + ox * kx, y0 = -height / 2 * scaleY + oy * ky;
    const float x1 = x0 + rw * kx, y1 = y0 + rh * ky;
    const float corners[8] = {x1, y0, x0, y0, x0, y1, x1, y1};
    const float radians = rotation * std::numbers::pi_v<float> / 180;
    const float cosR = std::cos(radians), sinR = std::sin(radians);
    for (int i = 0; i < 4; ++i) {
        float px = corners[2 * i], py = corners[2 * i + 1];
        offsets[size_t(2 * i)] = px * cosR - py * sinR + x;
        offsets[size_t(2 * i + 1)] = px * sinR + py * cosR + y;
    }
    // Upright corner positions (s right, t down) in the same corner order.
    const float st[8] = {1, 1, 0, 1, 0, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        float u = st[2 * i], v = st[2 * i + 1];
        if (region) region->packedPointToUV(st[2 * i], st[2 * i + 1], u, v);
        uvs[size_t(2 * i)] = u;
        uvs[size_t(2 * i + 1)] = v;
    }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* out) const {
    for (int i = 0; i < 4; ++i) bone.localToWorld(offsets[size_t(2 * i)], offsets[size_t(2 * i + 1)], out[2 * i], out[2 * i + 1]);
}

size_t VertexAttachment::deformLength() const {
    // Weights take no deform, so 12 stored floats (four x, y, weight entries) need 8 deform
    // values.
    return isWeighted() ? vertices.size() / 3 * 2 : vertices.size();
}

void VertexAttachment::computeWorldVertices(const Slot& slot, const std::vector<Bone>& skeletonBones,
                                            const std::vector<float>& deform, float* out) const {
    // A deform array of another length, empty included, is ignored, which keeps the indexing below
    // in range.
    const bool deformed = deform.size() == deformLength();
    if (!isWeighted()) {
        const Bone& bone = skeletonBones[size_t(slot.boneIndex())];
        for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
            float lx = vertices[i], ly = vertices[i + 1];
            if (deformed) {
                lx += deform[i];
                ly += deform[i + 1];
            }
            bone.localToWorld(lx, ly, out[i], out[i + 1]);
        }
        return;
    }
    // `entry` runs on across vertices while `b` also steps over the counts. Bones {2, 0, 3, 1, 3}
    // blend entries 0 and 1 into the first vertex and entry 2 into the second. Weights are summed
    // as stored, without normalising.
    size_t b = 0, entry = 0, o = 0;
    while (b < bones.size()) {
        int count = bones[b++];
        float wx = 0, wy = 0;
        for (int j = 0; j < count; ++j, ++entry) {
            const Bone& bone = skeletonBones[size_t(bones[b++])];
            float bx = vertices[entry * 3], by = vertices[entry * 3 + 1], weight = vertices[entry * 3 + 2];
            if (deformed) {
                bx += deform[entry * 2];
                by += deform[entry * 2 + 1];
            }
            float px, py;
            bone.localToWorld(bx, by, px, py);
            wx += px * weight;
            wy += py * weight;
        }
        out[o++] = wx;
        out[o++] = wy;
    }
}

void MeshAttachment::updateUVs() {
    uvs.resize(regionUVs.size());
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        float s = regionUVs[i], t = regionUVs[i + 1];
        if (!region) {
            uvs[i] = s;
            uvs[i + 1] = t;
            continue;
        }
        if (uvsCoverOriginal && region->width > 0 && region->height > 0) {
            // From the original image onto the packed one: the packed pixels start `offsetX` from
            // the left and (original height - offsetY - height) from the top of the original.
            const float ow = float(region->originalWidth), oh = float(region->originalHeight);
            const float top = oh - float(region->offsetY) - float(region->height);
            // With original width 100, offsetX 10 and packed width 50, s = 0.5 becomes (50 - 10) /
            // 50 = 0.8, and s = 0 becomes -0.2, inside the stripped margin.
            s = (s * ow - float(region->offsetX)) / float(region->width);
            t = (t * oh - top) / float(region->height);
        }
        region->packedPointToUV(s, t, uvs[i], uvs[i + 1]);
    }
}

}  // namespace skel
