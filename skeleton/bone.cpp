/*
 * Builds a bone's world matrix from its local pose, its parent's matrix and the skeleton's scale.
 * The parent's world values are read as they stand, so parents must be updated before their
 * children. The inherit mode decides how much of the parent's rotation, scale and reflection
 * reaches the child's axes.
 */
#include "skeleton/bone.h"

#include <cmath>
#include <numbers>

namespace skel {
namespace {

constexpr float kDegRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadDeg = 180.0f / std::numbers::pi_v<float>;

float cosDeg(float d) { return std::cos(d * kDegRad); }
float sinDeg(float d) { return std::sin(d * kDegRad); }

}  // namespace

void Bone::setToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
    shearX = data_->shearX;
    shearY = data_->shearY;
}

float Bone::worldRotationX() const { return std::atan2(c, a) * kRadDeg; }

void Bone::updateWorldTransformWith(const Bone* parent, float sx, float sy, float skx, float sky, float rot, float scx,
                                    float scy) {
    // (la, lc) is the local x axis and (lb, ld) the y axis, 90 degrees further on; each shear
    // turns just its own axis.
    const float la = cosDeg(rot + shearX) * scx, lb = cosDeg(rot + 90 + shearY) * scy;
    const float lc = sinDeg(rot + shearX) * scx, ld = sinDeg(rot + 90 + shearY) * scy;
    if (!parent) {
        a = la * sx;
        b = lb * sx;
        c = lc * sy;
        d = ld * sy;
        worldX = x * sx + skx;
        worldY = y * sy + sky;
        return;
    }
    float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
    // The position uses the parent's full matrix in every inherit mode, before the switch alters
    // the copies.
    worldX = pa * x + pb * y + parent->worldX;
    worldY = pc * x + pd * y + parent->worldY;
    switch (data_->inherit) {
    case Inherit::Normal:
        a = pa * la + pb * lc;
        b = pa * lb + pb * ld;
        c = pc * la + pd * lc;
        d = pc * lb + pd * ld;
        // Returns early because the parent's matrix already carries sx and sy; the scaling at the
        // end would apply them twice.
        return;
    case Inherit::OnlyTranslation:
        a = la;
        b = lb;
        c = lc;
        d = ld;
        break;
    case Inherit::NoRotationOrReflection: {
        float s = pa * pa + pc * pc, prx;
        if (s > 0.0001f) {
            // Rebuilds the parent's y axis perpendicular to its x axis, and fabs drops any
            // reflection. For an unscaled parent turned 90 degrees, prx is 90, so a child with rot
            // 0 gets rx = -90 and its x axis ends at (1, 0).
            s = std::fabs(pa * pd - pb * pc) / s;
            pa /= sx;
            pc /= sy;
            pb = pc * s;
            pd = pa * s;
            prx = std::atan2(pc, pa) * kRadDeg;
        } else {
            pa = 0;
            pc = 0;
            prx = 90 - std::atan2(pd, pb) * kRadDeg;
        }
        const float rx = rot + shearX - prx, ry = rot + shearY - prx + 90;
        const float ra = cosDeg(rx) * scx, rb = cosDeg(ry) * scy;
        const float rc = sinDeg(rx) * scx, rd = sinDeg(ry) * scy;
        a = pa * ra - pb * rc;
        b = pa * rb - pb * rd;
        c = pc * ra + pd * rc;
        d = pc * rb + pd * rd;
        break;
    }
    case Inherit::NoScale:
    case Inherit::NoScaleOrReflection: {
        const float cr = cosDeg(rot), sr = sinDeg(rot);
        float za = (pa * cr + pb * sr) / sx;
        float zc = (pc * cr + pd * sr) / sy;
        float s = std::sqrt(za * za + zc * zc);
        if (s > 0.00001f) s = 1 / s;
        za *= s;
        zc *= s;
        s = std::sqrt(za * za + zc * zc);
        // Flips the y axis when the parent is mirrored beyond what the skeleton scale explains.
        // With sx = -1 and sy = 1 a negative determinant is expected, so nothing flips here and
        // the scaling below restores the mirroring.
        if (data_->inherit == Inherit::NoScale && ((pa * pd - pb * pc < 0) != ((sx < 0) != (sy < 0)))) s = -s;
        const float r = std::numbers::pi_v<float> / 2 + std::atan2(zc, za);
        const float zb = std::cos(r) * s, zd = std::sin(r) * s;
        const float sa = cosDeg(shearX) * scx, sb = cosDeg(90 + shearY) * scy;
        const float sc = sinDeg(shearX) * scx, sd = sinDeg(90 + shearY) * scy;
        a = za * sa + zb * sc;
        b = za * sb + zb * sd;
        c = zc * sa + zd * sc;
        d = zc * sb + zd * sd;
        break;
    }
    }
    a *= sx;
    b *= sx;
    c *= sy;
    d *= sy;
}

}  // namespace skel
