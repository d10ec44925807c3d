// Skeletons: a cartoon figure of six parts (legs, arms, body, head, optional face slots) as a
// skeleton JSON of the 3.8 layout with its text atlas and page picture. Animations are chosen by
// name from a few motions (idle, jump, dance, wave, walk) whose limbs visibly move.
#include <cmath>
#include <filesystem>
#include <map>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "tools/content/atlas_file.h"
#include "tools/content/file_facts.h"
#include "tools/content/sheet_file.h"
#include "tools/contentgen/generator.h"

namespace contentgen {
namespace {

namespace fs = std::filesystem;
using content::Canvas;
using content::kInk;
using content::Rgba;

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

double r2(double v) { return std::round(v * 100) / 100; }

// One painted picture and the name it gets in the atlas. The attachments written later find their
// pictures by this name, so the two must agree.
struct Part {
    std::string name;
    Canvas picture;
};

// Paints a square head with room left for the ears. The centre is at 0.56 of the size and the
// radius is 0.36, so the head circle spans 0.2 to 0.92 down the picture, and the tallest ears, the
// bunny's, reach up to 0.56 - 1.5 * 0.36 = 0.02. A larger radius or longer ears would run off the
// canvas.
Canvas drawHead(float size, Rgba fur, const std::string& kind, bool withFace) {
    Canvas c{int(size), int(size)};
    // The outline is at least 2 pixels thick; size / 40 takes over only above a size of 80.
    float s = size, cx = s / 2, cy = s * 0.56f, r = s * 0.36f, o = std::max(2.f, s / 40);
    // Ears are painted before the head circle, which then covers their lower ends and makes them
    // look attached. A kind other than bunny or cat gets round ears.
    if (kind == "bunny") {
        for (float side : {-1.f, 1.f}) c.fillOutlined(content::ellipse(cx + side * r * 0.45f, cy - r * 1.05f, r * 0.2f, r * 0.45f), fur, kInk, o);
    } else if (kind == "cat") {
        for (float side : {-1.f, 1.f})
            c.fillOutlined(content::polygon({{cx + side * r * 0.25f, cy - r * 0.75f}, {cx + side * r * 0.85f, cy - r * 1.2f},
                                             {cx + side * r * 0.95f, cy - r * 0.25f}}),
                           fur, kInk, o);
    } else {
        for (float side : {-1.f, 1.f}) c.fillOutlined(content::circle(cx + side * r * 0.75f, cy - r * 0.7f, r * 0.3f), fur, kInk, o);
    }
    c.fillOutlined(content::circle(cx, cy, r), fur, kInk, o);
    c.fill(content::ellipse(cx, cy + r * 0.35f, r * 0.5f, r * 0.32f), content::shade(fur, 0.45f));
    // With withFace set, a separate face picture is laid over the head, so the eyes, cheeks, nose
    // and mouth are left out here to keep them from showing twice.
    if (withFace) return c;
    for (float side : {-1.f, 1.f}) {
        c.fill(content::circle(cx + side * r * 0.38f, cy - r * 0.1f, r * 0.12f), kInk);
        c.fill(content::circle(cx + side * r * 0.38f + r * 0.04f, cy - r * 0.14f, r * 0.04f), {255, 255, 255, 255});
        c.fill(content::circle(cx + side * r * 0.6f, cy + r * 0.25f, r * 0.1f), {255, 150, 160, 160});
    }
    c.fill(content::ellipse(cx, cy + r * 0.2f, r * 0.12f, r * 0.08f), kInk);
    // The mouth is eight short capsules joined end to end along an arc from 36 to 144 degrees. As
    // y grows downwards on the canvas, positive sines put the arc below its centre, which makes it
    // a smile.
    for (int k = 0; k < 8; ++k) {
        float a0 = float(M_PI) * (0.2f + 0.6f * k / 8), a1 = float(M_PI) * (0.2f + 0.6f * (k + 1) / 8);
        c.fill(content::capsule({cx + r * 0.3f * std::cos(a0), cy + r * 0.25f + r * 0.3f * std::sin(a0)},
                                {cx + r * 0.3f * std::cos(a1), cy + r * 0.25f + r * 0.3f * std::sin(a1)}, o * 0.7f),
               kInk);
    }
    return c;
}

// Shared by arms and legs. The capsule's ends stop 0.4 of the width from the top and bottom and
// its radius is 0.3, leaving a tenth of the width free around it. The spot at the lower end marks
// the hand or foot, so the picture has to hang downwards from its bone.
Canvas drawLimb(float w, float h, Rgba fur) {
    Canvas c{int(w), int(h)};
    float o = std::max(2.f, w / 12);
    c.fillOutlined(content::capsule({w / 2, w * 0.4f}, {w / 2, h - w * 0.4f}, w * 0.3f), fur, kInk, o);
    c.fill(content::circle(w / 2, h - w * 0.4f, w * 0.22f), content::shade(fur, 0.35f));
    return c;
}

Canvas drawBody(float w, float h, Rgba fur) {
    Canvas c{int(w), int(h)};
    float o = std::max(2.f, w / 40);
    c.fillOutlined(content::ellipse(w / 2, h / 2, w * 0.42f, h * 0.44f), fur, kInk, o);
    c.fill(content::ellipse(w / 2, h * 0.56f, w * 0.25f, h * 0.28f), content::shade(fur, 0.45f));
    return c;
}

// One key of a timeline, with its time in seconds from the start of the animation. Keys are
// written in the order listed, so they must be listed by rising time.
struct Key {
    double time, a, b;
};

// The bone keys of one motion: (bone, timeline) -> keys; rotate keys use a, translate/scale a and b.
using Motion = std::map<std::pair<std::string, std::string>, std::vector<Key>>;

// Builds the keys for a named motion and sets duration to its length; an unknown name gets the
// idle motion. Distances scale with the figure's height while angles do not. Each timeline ends on
// the values it began with, so the animation can loop without a jump, and new motions should keep
// to that. Bone names must match those written by makeSkeleton.
Motion motionFor(const std::string& kind, double h, double& duration) {
    Motion m;
    if (kind == "jump") {
        duration = 1.4;
        // A crouch, the leap, the landing and a small second hop. At height 150 the root goes to
        // -7.5, up to 60, back to 0, up to 15 and back to 0.
        m[{"root", "translate"}] = {{0, 0, 0}, {0.2, 0, -h * 0.05}, {0.55, 0, h * 0.4}, {0.9, 0, 0}, {1.1, 0, h * 0.1}, {1.4, 0, 0}};
        // Positive angles turn counter-clockwise and the arms hang straight down at rest, so the
        // left arm needs a negative angle and the right arm a positive one to rise outwards. At
        // 150 the right arm points up and out, 60 degrees above the horizontal.
        m[{"arm_l", "rotate"}] = {{0, 0, 0}, {0.55, -150, 0}, {0.9, -20, 0}, {1.4, 0, 0}};
        m[{"arm_r", "rotate"}] = {{0, 0, 0}, {0.55, 150, 0}, {0.9, 20, 0}, {1.4, 0, 0}};
        m[{"leg_l", "rotate"}] = {{0, 0, 0}, {0.55, -20, 0}, {0.9, 0, 0}};
        m[{"leg_r", "rotate"}] = {{0, 0, 0}, {0.55, 20, 0}, {0.9, 0, 0}};
        // Squash and stretch timed to the root's path: wide and flat in the crouch at 0.2 and on
        // landing at 0.9, tall at the peak at 0.55. Moving a time in one of the two timelines
        // means moving it in the other.
        m[{"body", "scale"}] = {{0, 1, 1}, {0.2, 1.1, 0.85}, {0.55, 0.95, 1.08}, {0.9, 1.1, 0.88}, {1.4, 1, 1}};
    } else if (kind == "dance") {
        duration = 1.0;
        m[{"body", "rotate"}] = {{0, 0, 0}, {0.25, 12, 0}, {0.5, 0, 0}, {0.75, -12, 0}, {1.0, 0, 0}};
        // The arms swing in turn: at the start the left one is low at -40 while the right one is
        // high at 140, and half-way through they have changed places.
        m[{"arm_l", "rotate"}] = {{0, -40, 0}, {0.5, -140, 0}, {1.0, -40, 0}};
        m[{"arm_r", "rotate"}] = {{0, 140, 0}, {0.5, 40, 0}, {1.0, 140, 0}};
        // Two hops in each loop, at 0.25 and 0.75, when the body leans furthest to either side.
        m[{"root", "translate"}] = {{0, 0, 0}, {0.25, 0, h * 0.08}, {0.5, 0, 0}, {0.75, 0, h * 0.08}, {1.0, 0, 0}};
    } else if (kind == "wave") {
        duration = 1.2;
        // The arm goes up once, swings between 150 and 115 to wave, and comes down only at the
        // end.
        m[{"arm_r", "rotate"}] = {{0, 0, 0}, {0.3, 150, 0}, {0.5, 115, 0}, {0.7, 150, 0}, {0.9, 115, 0}, {1.2, 0, 0}};
        m[{"head", "rotate"}] = {{0, 0, 0}, {0.6, 10, 0}, {1.2, 0, 0}};
    } else if (kind == "walk") {
        duration = 0.8;
        // The legs swing in opposite directions, and each arm goes against the leg on its own
        // side. The root rises at 0.2 and 0.6, when the legs pass each other at angle 0.
        m[{"leg_l", "rotate"}] = {{0, 25, 0}, {0.4, -25, 0}, {0.8, 25, 0}};
        m[{"leg_r", "rotate"}] = {{0, -25, 0}, {0.4, 25, 0}, {0.8, -25, 0}};
        m[{"arm_l", "rotate"}] = {{0, -25, 0}, {0.4, 25, 0}, {0.8, -25, 0}};
        m[{"arm_r", "rotate"}] = {{0, 25, 0}, {0.4, -25, 0}, {0.8, 25, 0}};
        m[{"root", "translate"}] = {{0, 0, 0}, {0.2, 0, h * 0.04}, {0.4, 0, 0}, {0.6, 0, h * 0.04}, {0.8, 0, 0}};
    } else {
        duration = 1.2;
        m[{"body", "scale"}] = {{0, 1, 1}, {0.6, 1.02, 1.05}, {1.2, 1, 1}};
        m[{"head", "rotate"}] = {{0, 0, 0}, {0.3, 5, 0}, {0.6, 0, 0}, {0.9, -5, 0}, {1.2, 0, 0}};
        m[{"arm_l", "rotate"}] = {{0, 0, 0}, {0.6, -12, 0}, {1.2, 0, 0}};
        m[{"arm_r", "rotate"}] = {{0, 0, 0}, {0.6, 12, 0}, {1.2, 0, 0}};
    }
    return m;
}

// A null parent marks the root bone, whose position is then left out and x and y are ignored.
// Otherwise x and y are relative to the parent.
void writeBone(Writer& w, const char* name, const char* parent, double x, double y) {
    w.StartObject();
    w.Key("name");
    w.String(name);
    if (parent) {
        w.Key("parent");
        w.String(parent);
        w.Key("x");
        w.Double(r2(x));
        w.Key("y");
        w.Double(r2(y));
    }
    w.EndObject();
}

// A null attachment leaves the slot empty in the setup pose.
void writeSlot(Writer& w, const std::string& name, const char* bone, const char* attachment) {
    w.StartObject();
    w.Key("name");
    w.String(name.c_str());
    w.Key("bone");
    w.String(bone);
    if (attachment) {
        w.Key("attachment");
        w.String(attachment);
    }
    w.EndObject();
}

// Writes a slot's entry in the skin, holding a single attachment. The slot name becomes an object
// key, so call this once per slot. The path is written only when it differs from the key, because
// a reader takes the attachment's name as its path by default. x and y place the centre of the
// picture relative to the slot's bone.
void writeRegion(Writer& w, const std::string& slot, const char* key, const char* path, double x, double y, int width,
                 int height) {
    w.Key(slot.c_str());
    w.StartObject();
    w.Key(key);
    w.StartObject();
    if (std::string(path) != key) {
        w.Key("path");
        w.String(path);
    }
    w.Key("x");
    w.Double(r2(x));
    w.Key("y");
    w.Double(r2(y));
    w.Key("width");
    w.Int(width);
    w.Key("height");
    w.Int(height);
    w.EndObject();
    w.EndObject();
}

}  // namespace

// Paints the parts, packs them into one page with its atlas, then writes bones, slots, skin,
// events and animations into a JSON buffer. The files are written only at the end. All measures
// are fractions of the height H, so the picture sizes, bone positions and attachment offsets have
// to be changed together.
void makeSkeleton(Generator& gen, const content::Entry& e) {
    double H = e.number("height", 150);
    // Where the code's position lands on the figure: under its feet (standing there) or at the top
    // of its head (the figure hangs below the position, for places near the top of the screen).
    double drop = e.text("origin", "feet") == "head" ? H * 1.05 : 0;
    Rgba fur = content::parseColour(e.text("colour"), content::paletteFor(e.text("theme")).main);
    std::string kind = e.text("symbol", "bear");
    // With 0 or less the features are painted on the head itself. A positive count leaves them off
    // the head and adds that many face slots above it.
    int faceSlots = int(e.number("faceSlots", 0));
    std::vector<std::string> events;
    if (const content::Json* ev = e.member("events"); ev && ev->IsArray())
        for (const auto& v : ev->GetArray())
            if (v.IsString()) events.push_back(v.GetString());
    std::vector<std::pair<std::string, std::string>> animations;
    // Each member maps an animation's name to a motion's name; a value that is not a string counts
    // as idle.
    if (const content::Json* an = e.member("animations"); an && an->IsObject())
        for (const auto& m : an->GetObject())
            animations.push_back({m.name.GetString(), m.value.IsString() ? m.value.GetString() : "idle"});
    if (animations.empty()) animations = {{"1", "idle"}, {"2", "jump"}};

    // Sizes are cut to whole pixels. At height 150 the head is 69, the body 66 by 63, the arm 19
    // by 45, the leg 48 high and the face 45.
    int headSize = int(H * 0.46), bodyW = int(H * 0.44), bodyH = int(H * 0.42), limbW = int(H * 0.13),
        armH = int(H * 0.3), legH = int(H * 0.32), faceSize = int(H * 0.3);
    // Arm and leg are painted once and used by both the left and the right slot. The leg's width,
    // 19 * 1.1 = 20.9, becomes 20 in the canvas, the same as the int(limbW * 1.1) given to the
    // skin below.
    std::vector<Part> parts = {{"head", drawHead(float(headSize), fur, kind, faceSlots > 0)},
                               {"body", drawBody(float(bodyW), float(bodyH), fur)},
                               {"arm", drawLimb(float(limbW), float(armH), fur)},
                               {"leg", drawLimb(float(limbW * 1.1), float(legH), content::shade(fur, -0.15f))}};
    if (faceSlots > 0) parts.push_back({"face", content::paintFace(faceSize, "rest", {255, 222, 190, 255})});

    // Atlas: regions stripped of their transparent borders, stored upright (the skeleton runtime draws
    // turned regions sideways today, whichever way they are turned).
    content::AtlasPage page;
    // The path serves as a name without an extension: "pets/cat" gives cat.png, cat.atlas and
    // cat.json in pets. The atlas names its page without the folder, as the two files lie side by
    // side.
    fs::path stem(e.path);
    page.file = stem.filename().string() + ".png";
    // packed, boxes and page.regions are filled in step, one entry per part, and are matched by
    // index after packing.
    std::vector<Canvas> packed;
    std::vector<content::PackBox> boxes;
    for (auto& part : parts) {
        content::AtlasRegion r;
        r.name = part.name;
        r.origW = part.picture.width();
        r.origH = part.picture.height();
        int bx = 0, by = 0, bw = r.origW, bh = r.origH;
        // If no opaque area is found, the whole picture is kept, so the region still has a usable
        // size.
        if (!part.picture.opaqueBounds(bx, by, bw, bh)) bx = by = 0, bw = r.origW, bh = r.origH;
        r.w = bw;
        r.h = bh;
        r.offsetX = bx;
        // The atlas counts this offset from the bottom, while the canvas counts rows from the top.
        // For a picture 45 high with its opaque rows starting at 4 and 38 high, it is 45 - 42 = 3.
        r.offsetY = r.origH - (by + bh);
        packed.push_back(part.picture.crop(bx, by, bw, bh));
        boxes.push_back({bw, bh, false});
        page.regions.push_back(r);
    }
    // Packing decides each box's place, so the regions' x and y can be filled in only after this
    // call.
    Canvas pageImage = content::packPictures(packed, boxes);
    page.w = pageImage.width();
    page.h = pageImage.height();
    for (size_t i = 0; i < boxes.size(); ++i) {
        page.regions[i].x = boxes[i].x;
        page.regions[i].y = boxes[i].y;
    }

    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("skeleton");
    w.StartObject();
    w.Key("hash");
    w.String("placeholder");
    w.Key("spine");
    w.String("3.8.99");
    w.Key("x");
    // The bounds are centred on the root and reach from the origin line up 1.05 of the height. At
    // height 150 that is x -60 to 60 and y 0 to 157.5, or y -157.5 to 0 when the origin is the
    // head.
    w.Double(r2(-H * 0.4));
    w.Key("y");
    w.Double(r2(-drop));
    w.Key("width");
    w.Double(r2(H * 0.8));
    w.Key("height");
    w.Double(r2(H * 1.05));
    w.EndObject();
    w.Key("bones");
    w.StartArray();
    // Bones are listed parents first, since the reader looks up each parent among the bones it has
    // already read.
    writeBone(w, "root", nullptr, 0, 0);
    // Only the hip takes the drop, so the root stays on the code's position. The 1.05 used for the
    // drop is the head's top: 0.3 hip + 0.38 head bone + 0.14 picture offset + 0.23 half the head
    // picture.
    writeBone(w, "hip", "root", 0, H * 0.3 - drop);
    writeBone(w, "body", "hip", 0, 0);
    writeBone(w, "head", "body", 0, H * 0.38);
    writeBone(w, "arm_l", "body", -H * 0.19, H * 0.3);
    writeBone(w, "arm_r", "body", H * 0.19, H * 0.3);
    writeBone(w, "leg_l", "hip", -H * 0.09, H * 0.02);
    writeBone(w, "leg_r", "hip", H * 0.09, H * 0.02);
    w.EndArray();
    w.Key("slots");
    w.StartArray();
    // The order of the slots is the drawing order, back to front: legs and left arm behind the
    // body, faces over the head, and the right arm in front of everything.
    writeSlot(w, "leg_l", "leg_l", "leg");
    writeSlot(w, "leg_r", "leg_r", "leg");
    writeSlot(w, "arm_l", "arm_l", "arm");
    writeSlot(w, "body", "body", "body");
    writeSlot(w, "head", "head", "head");
    // Only the first face slot has a picture; the others are there by name but start empty.
    for (int k = 0; k < faceSlots; ++k) writeSlot(w, "face0_" + std::to_string(k), "head", k == 0 ? "face" : nullptr);
    writeSlot(w, "arm_r", "arm_r", "arm");
    w.EndArray();
    w.Key("skins");
    w.StartArray();
    w.StartObject();
    w.Key("name");
    w.String("default");
    w.Key("attachments");
    w.StartObject();
    // The offset puts the bone near the top end of the limb, so it swings from there. At height
    // 150 the leg's centre is 21 below the bone and half its height is 24, leaving the pivot 3
    // below the top edge.
    writeRegion(w, "leg_l", "leg", "leg", 0, -H * 0.14, int(limbW * 1.1), legH);
    writeRegion(w, "leg_r", "leg", "leg", 0, -H * 0.14, int(limbW * 1.1), legH);
    writeRegion(w, "arm_l", "arm", "arm", 0, -H * 0.12, limbW, armH);
    writeRegion(w, "body", "body", "body", 0, H * 0.17, bodyW, bodyH);
    writeRegion(w, "head", "head", "head", 0, H * 0.14, headSize, headSize);
    if (faceSlots > 0) writeRegion(w, "face0_0", "face", "face", 0, H * 0.12, faceSize, faceSize);
    writeRegion(w, "arm_r", "arm", "arm", 0, -H * 0.12, limbW, armH);
    w.EndObject();
    w.EndObject();
    w.EndArray();
    w.Key("events");
    w.StartObject();
    // Events must be declared here by name, because the animations below refer to them and a
    // reader looks the names up in this list.
    for (const auto& ev : events) {
        w.Key(ev.c_str());
        w.StartObject();
        w.EndObject();
    }
    w.EndObject();
    w.Key("animations");
    w.StartObject();
    for (const auto& [name, motionName] : animations) {
        double duration = 1;
        Motion motion = motionFor(motionName, H, duration);
        w.Key(name.c_str());
        w.StartObject();
        w.Key("bones");
        w.StartObject();
        // The motion is keyed by bone and timeline together, but the JSON nests timelines inside
        // their bone. Grouping first keeps a bone with two timelines from being written as a
        // repeated key. The pointers refer to motion's own vectors, so motion must stay alive and
        // unchanged during the loop.
        std::map<std::string, std::vector<std::pair<std::string, const std::vector<Key>*>>> byBone;
        for (const auto& [key, keys] : motion) byBone[key.first].push_back({key.second, &keys});
        for (const auto& [bone, timelines] : byBone) {
            w.Key(bone.c_str());
            w.StartObject();
            for (const auto& [timeline, keys] : timelines) {
                w.Key(timeline.c_str());
                w.StartArray();
                for (const auto& k : *keys) {
                    w.StartObject();
                    w.Key("time");
                    w.Double(r2(k.time));
                    // Rotate keys hold one angle; translate and scale keys hold x and y.
                    if (timeline == "rotate") {
                        w.Key("angle");
                        w.Double(r2(k.a));
                    } else {
                        w.Key("x");
                        w.Double(r2(k.a));
                        w.Key("y");
                        w.Double(r2(k.b));
                    }
                    w.EndObject();
                }
                w.EndArray();
            }
            w.EndObject();
        }
        w.EndObject();
        // Each animation fires all the declared events, at its very start.
        if (!events.empty()) {
            w.Key("events");
            w.StartArray();
            for (const auto& ev : events) {
                w.StartObject();
                w.Key("time");
                w.Double(0);
                w.Key("name");
                w.String(ev.c_str());
                w.EndObject();
            }
            w.EndArray();
        }
        (void)duration;
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();

    std::string folder = stem.parent_path().string();
    std::string prefix = folder.empty() ? stem.filename().string() : folder + "/" + stem.filename().string();
    // Writing stops at the first file that fails, and one error then covers all three.
    bool ok = pageImage.savePng(gen.outputPath(prefix + ".png")) &&
              content::writeTextFile(gen.outputPath(prefix + ".atlas"), content::writeAtlas({page})) &&
              content::writeTextFile(gen.outputPath(prefix + ".json"), std::string(buffer.GetString()) + "\n");
    if (!ok) gen.fail(e.path + ": cannot be written");
}

}  // namespace contentgen
