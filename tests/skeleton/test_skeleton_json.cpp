// Loading skeleton JSON: the hero loads with everything in place; older and newer export forms
// are accepted; malformed or inconsistent files are rejected with a reason.
#include <gtest/gtest.h>

#include "skeleton/skeleton.h"
#include "skeleton/skeleton_json.h"
#include "skeleton_fixtures.h"

namespace skel {
namespace {

using testing::kHeroJson;
using testing::loadHero;
using testing::skeletonWith;
using testing::tryLoad;

// The hero is the baseline for the other skeleton tests, so a failure here usually explains
// failures elsewhere. Lookups go through names and indices together, which also checks that the
// two agree.
TEST(SkeletonJson, HeroLoadsWithBonesSlotsSkinsEventsAndAnimations) {
    auto data = loadHero();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->versionMajor, 3);
    EXPECT_EQ(data->versionMinor, 8);
    EXPECT_EQ(data->bones.size(), 6u);
    // A bone stores its parent as an index into the bone list, not as a pointer or a name.
    EXPECT_EQ(data->findBone("arm")->parent, data->boneIndex("body"));
    EXPECT_EQ(data->slots.size(), 6u);
    EXPECT_EQ(data->findSlot("face0_0")->attachmentName, "face");
    ASSERT_TRUE(data->defaultSkin());
    ASSERT_TRUE(data->findSkin("red"));
    // The key within a skin and the attachment's own name are separate things: the red skin
    // answers the slot's usual key "head" with an attachment called "redhead". Skin switching
    // relies on the shared key.
    EXPECT_EQ(data->findSkin("red")->getAttachment(data->slotIndex("head"), "head")->name, "redhead");
    EXPECT_EQ(data->findEvent("shout")->stringValue, "hey");
    EXPECT_FLOAT_EQ(data->findAnimation("curves")->duration(), 3);
    // Animation names made of digits are still names, not positions in the list.
    EXPECT_FLOAT_EQ(data->findAnimation("2")->duration(), 0.5f);
    EXPECT_EQ(data->findAnimation("missing"), nullptr);
    // The cast is unchecked, so the type is asserted before any field that only a mesh has is
    // read.
    const auto* cape = static_cast<const MeshAttachment*>(data->defaultSkin()->getAttachment(data->slotIndex("cape"), "cape"));
    ASSERT_EQ(cape->type, AttachmentType::Mesh);
    EXPECT_TRUE(cape->isWeighted());
    // Three vertices with an x and a y each. For a weighted mesh this length counts the posed
    // output, not the stored bone and weight data, so callers can size their buffers from it.
    EXPECT_EQ(cape->worldVerticesLength, 6);
    // The hero uses nothing the player has to leave out, so an entry here would mean a supported
    // feature is being skipped.
    EXPECT_TRUE(data->unplayedFeatures.empty());
}

// At scale 0.5 the body's x goes from 100 to 50 and its region's width from 40 to 20. The rotation
// of 90 and the arm's scaleX of 2 are not lengths, so they must come through unchanged; scaling
// them too would distort the pose.
TEST(SkeletonJson, LoadScaleMultipliesLengthsButNotAnglesOrScales) {
    auto data = loadHero(kHeroJson, 0.5f);
    ASSERT_TRUE(data);
    const BoneData* body = data->findBone("body");
    EXPECT_FLOAT_EQ(body->x, 50);
    EXPECT_FLOAT_EQ(body->rotation, 90);
    EXPECT_FLOAT_EQ(data->findBone("arm")->scaleX, 2);
    const auto* region = static_cast<const RegionAttachment*>(data->defaultSkin()->getAttachment(0, "body"));
    EXPECT_FLOAT_EQ(region->width, 20);
}

// The same keys in 3.8, 4.x and pre-3.8 notation must pose the skeleton identically.
TEST(SkeletonJson, CurveNotationsOfEveryVersionAgree) {
    // Ends in a comma so that the animations can be appended straight after it.
    const std::string bones = R"("bones": [ { "name": "root" }, { "name": "b", "parent": "root" } ], )";
    // In this notation the handles are fractions of the key span, and parts left out take
    // defaults: the rotate curve gives no c2 or c4, which must read as 0 and 1 to match the four
    // numbers written out in the 3.7 text.
    const std::string v38 = skeletonWith(bones + R"("animations": { "a": { "bones": { "b": {
        "rotate": [ { "angle": 10, "curve": 0.25, "c3": 0.75 }, { "time": 0.5, "angle": 40 } ],
        "translate": [ { "x": 0, "y": 0, "curve": 0.5, "c2": 0.1, "c3": 0.5, "c4": 0.9 }, { "time": 1, "x": 100, "y": -50 } ] } } } })");
    // Here handles are absolute times and values. The rotate span lasts 0.5 and runs from 10 to
    // 40, so the fractions 0.25, 0 and 0.75, 1 become 0.125, 10 and 0.375, 40. Translate has four
    // numbers per axis: fractions 0.1 and 0.9 give 10 and 90 on x, and -5 and -45 on y. The first
    // key also omits x and y, which must default to 0.
    const std::string v40 = skeletonWith(bones + R"("animations": { "a": { "bones": { "b": {
        "rotate": [ { "value": 10, "curve": [ 0.125, 10, 0.375, 40 ] }, { "time": 0.5, "value": 40 } ],
        "translate": [ { "curve": [ 0.5, 10, 0.5, 90, 0.5, -5, 0.5, -45 ] }, { "time": 1, "x": 100, "y": -50 } ] } } } })",
                                         "4.1.24");
    // The older text gives the curve as an array of four fractions, shared by both translate axes.
    const std::string v37 = R"({ "skeleton": { "spine": "3.7.94" }, )" + bones + R"("animations": { "a": { "bones": { "b": {
        "rotate": [ { "time": 0, "angle": 10, "curve": [ 0.25, 0, 0.75, 1 ] }, { "time": 0.5, "angle": 40 } ],
        "translate": [ { "time": 0, "x": 0, "y": 0, "curve": [ 0.5, 0.1, 0.5, 0.9 ] }, { "time": 1, "x": 100, "y": -50 } ] } } } } })";
    std::string error;
    auto a = tryLoad(v38, &error);
    ASSERT_TRUE(a) << error;
    auto b = tryLoad(v40, &error);
    ASSERT_TRUE(b) << error;
    auto c = tryLoad(v37, &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(b->versionMajor, 4);
    // The first three times fall inside both curves. At 0.7 the last rotate key at 0.5 has passed
    // while translate is still moving, so behaviour after the final key is compared as well.
    for (float t : {0.1f, 0.3f, 0.45f, 0.7f}) {
        // New skeletons for each time, so no pose carries over from the previous sample and hides
        // a difference.
        Skeleton sa(a), sb(b), sc(c);
        a->findAnimation("a")->apply(sa, t, false, 1, MixBlend::Setup);
        b->findAnimation("a")->apply(sb, t, false, 1, MixBlend::Setup);
        c->findAnimation("a")->apply(sc, t, false, 1, MixBlend::Setup);
        EXPECT_NEAR(sa.findBone("b")->rotation, sb.findBone("b")->rotation, 1e-3) << t;
        EXPECT_NEAR(sa.findBone("b")->x, sb.findBone("b")->x, 1e-3) << t;
        EXPECT_NEAR(sa.findBone("b")->y, sb.findBone("b")->y, 1e-3) << t;
        EXPECT_NEAR(sa.findBone("b")->x, sc.findBone("b")->x, 1e-3) << t;
        EXPECT_NEAR(sa.findBone("b")->rotation, sc.findBone("b")->rotation, 1e-3) << t;
    }
}

// Each vertex in this mesh is a bone count followed by bone index, x, y and weight per bone: 1, 0,
// 10, 0, 1 is one bone, index 0, at (10, 0) with full weight. Slot t exists to give the draw order
// room, as s moves from place 0 to place 1.
TEST(SkeletonJson, OlderFormsAreAccepted) {
    // Skins as an object, inheritance flags, `ffd`, `draworder`, `skinnedmesh`, no version string.
    const std::string json = R"({
      "bones": [ { "name": "root" }, { "name": "a", "parent": "root", "inheritRotation": false } ],
      "slots": [ { "name": "s", "bone": "a", "attachment": "m" }, { "name": "t", "bone": "root" } ],
      "skins": { "default": { "s": { "m": { "type": "skinnedmesh", "path": "cape", "uvs": [ 0, 0, 1, 0, 0, 1 ],
        "triangles": [ 0, 1, 2 ], "vertices": [ 1, 0, 0, 0, 1, 1, 1, 10, 0, 1, 1, 1, 0, 10, 1 ] } } } },
      "animations": { "x": {
        "ffd": { "default": { "s": { "m": [ { "time": 0 }, { "time": 1, "vertices": [ 1, 1 ] } ] } } },
        "draworder": [ { "time": 0, "offsets": [ { "slot": "s", "offset": 1 } ] } ] } } })";
    std::string error;
    auto data = tryLoad(json, &error);
    ASSERT_TRUE(data) << error;
    // With no version string the file must be read as a pre-3.8 export, so the minor version is
    // set to 7 instead of being left at zero.
    EXPECT_EQ(data->versionMinor, 7);
    // The old flag has no mode of its own; switching off inherited rotation maps to the mode that
    // drops reflection too.
    EXPECT_EQ(data->findBone("a")->inherit, Inherit::NoRotationOrReflection);
    // One timeline from `ffd` and one from `draworder`. If either old spelling were ignored, the
    // file would still load, and only this count would show it.
    EXPECT_EQ(data->findAnimation("x")->timelines().size(), 2u);
}

// Features the player can't run must not stop a file from loading, as long as they are reported.
// This differs from the 4.3 constraints case further down, which is refused outright.
TEST(SkeletonJson, NewerFormsAreAccepted) {
    // 4.2 `inherit`, single-axis and rgba timelines, 4.1 attachments/deform, sequence and physics parsed.
    const std::string json = skeletonWith(R"(
      "bones": [ { "name": "root" }, { "name": "a", "parent": "root", "inherit": "noScale" } ],
      "slots": [ { "name": "s", "bone": "a", "attachment": "m" } ],
      "physics": [ { "name": "p", "bone": "a" } ],
      "skins": [ { "name": "default", "attachments": { "s": { "m": { "type": "mesh", "path": "cape",
        "uvs": [ 0, 0, 1, 0, 0, 1 ], "triangles": [ 0, 1, 2 ], "vertices": [ 0, 0, 10, 0, 0, 10 ] } } } } ],
      "animations": { "x": {
        "bones": { "a": { "translatex": [ { "value": 5 }, { "time": 1, "value": 15 } ], "inherit": [ { "inherit": "normal" } ] } },
        "slots": { "s": { "rgba": [ { "color": "ff000080" } ], "alpha": [ { "value": 0.5 } ] } },
        "attachments": { "default": { "s": { "m": { "deform": [ { "time": 0, "vertices": [ 1 ] } ], "sequence": [ { "mode": "loop" } ] } } } },
        "physics": { "p": { "mix": [ { "value": 1 } ] } } } })",
                                          "4.2.22");
    std::string error;
    auto data = tryLoad(json, &error);
    ASSERT_TRUE(data) << error;
    // The set-up value stays noScale although the animation has a key that switches to normal,
    // because loading must not apply keys to the bone data.
    EXPECT_EQ(data->findBone("a")->inherit, Inherit::NoScale);
    // translatex, rgba, alpha and deform play; the rest is listed as not played.
    EXPECT_EQ(data->findAnimation("x")->timelines().size(), 4u);
    // The bone's inherit key, the sequence and the physics mix are all accepted without becoming
    // timelines, so this list is how a caller learns that the animation won't look complete.
    EXPECT_FALSE(data->unplayedFeatures.empty());
}

// JSON permits a repeated key, and both "s" objects must contribute to the skin. Keeping just the
// first or just the last would lose attachment a or b without any error.
TEST(SkeletonJson, DuplicateSlotKeysInASkinAreMerged) {
    const std::string json = skeletonWith(R"(
      "bones": [ { "name": "root" } ],
      "slots": [ { "name": "s", "bone": "root" } ],
      "skins": [ { "name": "default", "attachments": {
         "s": { "a": { "path": "head", "width": 1, "height": 1 } },
         "s": { "b": { "path": "face", "width": 2, "height": 2 } } } } ])");
    std::string error;
    auto data = tryLoad(json, &error);
    ASSERT_TRUE(data) << error;
    EXPECT_TRUE(data->defaultSkin()->getAttachment(0, "a"));
    EXPECT_TRUE(data->defaultSkin()->getAttachment(0, "b"));
}

// Found by fuzzing: a repeated slot key replaced a linked mesh still waiting for its parent.
TEST(SkeletonJson, RepeatedSlotKeysReplaceLinkedMeshesCleanly) {
    // The linked mesh has no geometry of its own and names its parent "m", so it can only be
    // completed once the parent is known.
    const std::string linked = R"("l": { "type": "linkedmesh", "path": "cape", "parent": "m" })";
    // The first "s" holds both the parent and the linked mesh, the second holds the linked mesh
    // again. The second "l" takes the place of the first while that one is still unresolved, so
    // the pending link must not go on referring to the replaced mesh.
    const std::string json = skeletonWith(R"(
      "bones": [ { "name": "root" } ],
      "slots": [ { "name": "s", "bone": "root" } ],
      "skins": [ { "name": "default", "attachments": {
         "s": { "m": { "type": "mesh", "path": "cape", "uvs": [0,0,1,0,0,1], "triangles": [0,1,2], "vertices": [0,0,1,0,0,1] }, )" +
                                          linked + R"( },
         "s": { )" + linked + R"( } } } ])");
    std::string error;
    auto data = tryLoad(json, &error);
    ASSERT_TRUE(data) << error;
    const auto* mesh = static_cast<const MeshAttachment*>(data->defaultSkin()->getAttachment(0, "l"));
    ASSERT_TRUE(mesh);
    // The linked mesh lists no triangles, so these three indices must have come from "m". That
    // shows the surviving mesh was resolved, not merely stored.
    EXPECT_EQ(mesh->triangles.size(), 3u);
}

// Each case breaks one rule, and the loader must return null with a reason instead of repairing
// the data or loading part of it.
TEST(SkeletonJson, RejectsMalformedAndInconsistentFiles) {
    const std::string root = R"("bones": [ { "name": "root" } ], )";
    const std::string slot = R"("slots": [ { "name": "s", "bone": "root" } ], )";
    // Wraps the given uvs, triangles and vertices in an otherwise valid skin, so that a rejection
    // comes from those arrays and not from the surroundings.
    auto mesh = [&](const std::string& body) {
        return skeletonWith(root + slot + R"("skins": [ { "name": "default", "attachments": { "s": { "m": { "type": "mesh", "path": "cape", )" +
                            body + " } } } } ]");
    };
    // Some limits by number: vertices [1, 5, 0, 0, 1] ask for bone 5 when only bone 0 exists, and
    // [2, 0, 0, 0, 1] promise two bones but hold one. A deform at offset 5 with two values ends at
    // 7, past the six floats of the mesh. The short 4.x translate curve has four numbers where two
    // axes need eight. 1e30 fits in a float and is still refused, so being finite isn't enough.
    const struct { const char* what; std::string json; } cases[] = {
        {"not JSON", "skeleton"},
        {"truncated", std::string(kHeroJson).substr(0, 400)},
        {"trailing garbage", std::string(kHeroJson) + " }"},
        {"top level list", "[1, 2]"},
        {"no bones", skeletonWith(R"("slots": [])")},
        {"unknown parent", skeletonWith(R"("bones": [ { "name": "root" }, { "name": "a", "parent": "nobody" } ])")},
        {"child before parent", skeletonWith(R"("bones": [ { "name": "a", "parent": "b" }, { "name": "b" } ])")},
        {"duplicate bone", skeletonWith(R"("bones": [ { "name": "root" }, { "name": "root" } ])")},
        {"slot without bone", skeletonWith(root + R"("slots": [ { "name": "s" } ])")},
        {"slot of unknown bone", skeletonWith(root + R"("slots": [ { "name": "s", "bone": "leg" } ])")},
        {"number as string", skeletonWith(R"("bones": [ { "name": "root", "x": "12" } ])")},
        {"overflowing number", skeletonWith(R"("bones": [ { "name": "root", "x": 1e999 } ])")},
        {"NaN", skeletonWith(R"("bones": [ { "name": "root", "x": NaN } ])")},
        {"absurd number", skeletonWith(R"("bones": [ { "name": "root", "x": 1e30 } ])")},
        {"bad colour", skeletonWith(root + R"("slots": [ { "name": "s", "bone": "root", "color": "fff" } ])")},
        {"missing region", skeletonWith(root + slot + R"("skins": [ { "name": "default", "attachments": { "s": { "nope": {} } } } ])")},
        {"skin of unknown slot", skeletonWith(root + slot + R"("skins": [ { "name": "default", "attachments": { "x": { "head": {} } } } ])")},
        {"unknown attachment type", skeletonWith(root + slot + R"("skins": [ { "name": "default", "attachments": { "s": { "head": { "type": "hologram" } } } } ])")},
        {"triangle index out of range", mesh(R"("uvs": [0,0,1,0,0,1], "triangles": [0,1,3], "vertices": [0,0,1,0,0,1])")},
        {"triangles not in threes", mesh(R"("uvs": [0,0,1,0,0,1], "triangles": [0,1], "vertices": [0,0,1,0,0,1])")},
        {"odd uvs", mesh(R"("uvs": [0,0,1], "triangles": [0,0,0], "vertices": [0,0,1,0,0,1])")},
        {"weighted bone out of range", mesh(R"("uvs": [0,0], "triangles": [0,0,0], "vertices": [1, 5, 0, 0, 1])")},
        {"weighted truncated", mesh(R"("uvs": [0,0], "triangles": [0,0,0], "vertices": [2, 0, 0, 0, 1])")},
        {"weighted extra data", mesh(R"("uvs": [0,0], "triangles": [0,0,0], "vertices": [1, 0, 0, 0, 1, 7])")},
        {"too few vertices", mesh(R"("uvs": [0,0,1,0,0,1], "triangles": [0,1,2], "vertices": [0,0])")},
        {"linked mesh without parent", skeletonWith(root + slot + R"("skins": [ { "name": "default", "attachments": { "s": { "l": { "type": "linkedmesh", "path": "cape", "parent": "zz" } } } } ])")},
        {"animation of unknown bone", skeletonWith(root + R"("animations": { "a": { "bones": { "leg": { "rotate": [ {} ] } } } })")},
        {"keys out of order", skeletonWith(root + R"("animations": { "a": { "bones": { "root": { "rotate": [ { "time": 1 }, { "time": 0.5 } ] } } } })")},
        {"bad curve", skeletonWith(root + R"("animations": { "a": { "bones": { "root": { "rotate": [ { "curve": "wobbly" }, { "time": 1 } ] } } } })")},
        {"short 4.x curve", skeletonWith(root + R"("animations": { "a": { "bones": { "root": { "translate": [ { "curve": [0.1, 0, 0.2, 0] }, { "time": 1 } ] } } } })", "4.0.64")},
        {"unknown event", skeletonWith(root + R"("animations": { "a": { "events": [ { "name": "boom" } ] } })")},
        {"draw order out of range", skeletonWith(root + slot + R"("animations": { "a": { "drawOrder": [ { "offsets": [ { "slot": "s", "offset": 4 } ] } ] } })")},
        {"draw order unknown slot", skeletonWith(root + slot + R"("animations": { "a": { "drawOrder": [ { "offsets": [ { "slot": "q", "offset": 0 } ] } ] } })")},
        {"deform past the vertices", skeletonWith(root + slot + R"("skins": [ { "name": "default", "attachments": { "s": { "m": { "type": "mesh", "path": "cape", "uvs": [0,0,1,0,0,1], "triangles": [0,1,2], "vertices": [0,0,1,0,0,1] } } } } ], "animations": { "a": { "deform": { "default": { "s": { "m": [ { "offset": 5, "vertices": [1, 2] } ] } } } } })")},
        {"4.3 constraints", skeletonWith(root + R"("constraints": [])", "4.3.01")},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a message left by an earlier case can't satisfy the
        // check for this one. The checks don't abort, so one run reports every failing case by its
        // label.
        std::string error;
        EXPECT_EQ(tryLoad(c.json, &error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// A region that can't be found is normally an error, as the "missing region" case above shows.
// This option turns that off for callers that need the skeleton without its pictures.
TEST(SkeletonJson, MissingRegionsAreAllowedWhenAskedFor) {
    const std::string json = skeletonWith(R"("bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root", "attachment": "x" } ],
        "skins": [ { "name": "default", "attachments": { "s": { "x": { "width": 10, "height": 10 } } } } ])");
    SkeletonJsonOptions options;
    options.allowMissingRegions = true;
    std::string error;
    // Calls the reader directly with a null atlas, so no region can be found at all.
    auto data = SkeletonJson::read(json, nullptr, options, &error);
    ASSERT_TRUE(data) << error;
    Skeleton skeleton(data);
    stage::Rect box;
    ASSERT_TRUE(skeleton.computeBounds(box));
    // The width comes from the attachment's own 10 by 10 size, so bounds still work when there is
    // no region behind it.
    EXPECT_FLOAT_EQ(box.size.width, 10);
}

}  // namespace
}  // namespace skel
