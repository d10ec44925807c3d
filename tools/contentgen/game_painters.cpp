// Pictures a game paints from its own layout rather than from a look: a manifest frame names its
// painter with "painter". The puzzle sceneries come from the game's scenery tables; the fishing
// child holds a rod whose tip is where the game starts the fishing line.
#include <algorithm>
#include <cmath>

#include "tools/content/drawing_kit.h"
#include "tools/content/painter.h"
#include "tools/contentgen/game_photos.h"
#include "tools/contentgen/generator.h"

namespace contentgen {
namespace {

using content::Canvas;
using content::circle;

// The child figure, sitting, in the middle of the picture, holding a rod out to `tip` (pixels from
// the top left); the rest of the picture stays clear.
void paintFisher(Canvas& c, float tipX, float tipY) {
    int w = c.width(), h = c.height();
    int bodyW = std::min(w, h * 3 / 4);
    Canvas body = content::paint({"character", "fish", "", "kid", "", "", "happy", "3"}, bodyW, h);
    float left = (w - bodyW) / 2.f;
    // Seated on the whale's head: the standing legs give way to knees and shoes pointing out of the
    // picture, in the colour of the body's own legs.
    int seat = int(h * 0.87f);
    c.blit(body.crop(0, 0, bodyW, seat), left, 0, 1);
    const content::Rgba legs = body.at(int(bodyW * 0.6f), int(h * 0.84f));
    float cx = w / 2.f, knee = bodyW * 0.085f;
    for (float side : {-1.f, 1.f}) {
        c.fillOutlined(content::circle(cx + side * bodyW * 0.13f, h * 0.86f, knee), legs, content::kInk, 2);
        c.fillOutlined(content::ellipse(cx + side * bodyW * 0.16f, h - knee * 0.9f, knee * 0.8f, knee * 0.6f), {90, 60, 40, 255},
                       content::kInk, 2);
    }
    content::Point hand{w / 2.f - bodyW * 0.3f, h * 0.7f};
    c.fillOutlined(content::capsule(hand, {tipX, tipY}, 3.5f), {150, 95, 50, 255}, content::kInk, 2);
    c.fillOutlined(content::circle(hand.x + 8, hand.y - 6, 9), {200, 200, 210, 255}, content::kInk, 2);
    c.fill(content::circle(tipX, tipY, 4), {240, 82, 82, 255});
}

// A whale filling its picture, its blunt head to the left, tail up at the right, a blowhole on its back.
void paintWhale(Canvas& c, content::Rgba colour) {
    float w = float(c.width()), h = float(c.height());
    content::Rgba dark = content::shade(colour, -0.25f);
    c.fillOutlined(content::polygon({{w * 0.72f, h * 0.55f}, {w * 0.99f, h * 0.12f}, {w * 0.93f, h * 0.5f}, {w * 0.99f, h * 0.8f}}),
                   dark, content::kInk, 3);
    // A blunt, high head at the left, where the child sits.
    c.fillOutlined(content::roundRect(w * 0.01f, h * 0.015f, w * 0.8f, h * 0.945f, h * 0.3f), colour, content::kInk, 3);
    c.fill(content::ellipse(w * 0.4f, h * 0.78f, w * 0.3f, h * 0.14f), content::shade(colour, 0.45f));
    c.fill(content::circle(w * 0.2f, h * 0.5f, h * 0.05f), content::kInk);
    content::detail::arc(c, w * 0.2f, h * 0.62f, h * 0.1f, 20, 160, 3, content::kInk);
    c.fill(content::ellipse(w * 0.5f, h * 0.24f, w * 0.03f, h * 0.02f), dark);
}

// The open sea with a low sandy shore on the left, where the friends stand and watch.
void paintShoreSea(Canvas& c, float shoreTop) {
    Canvas sea = content::paint({"sea", "fish", "", "", "", "", "", "", 0.45f}, c.width(), c.height());
    c.blit(sea, 0, 0, 1);
    float h = float(c.height());
    c.fillOutlined(content::ellipse(150, h - shoreTop + 60, 260, 75), {240, 215, 150, 255}, content::kInk, 3);
    c.fill(content::ellipse(130, h - shoreTop + 45, 200, 35), {250, 232, 180, 255});
}

// A whale's water spout rising from the bottom middle: a column opening into a crown of drops;
// `phase` (0, 1, 2) makes the frames of its animation differ.
void paintSpout(Canvas& c, int phase) {
    float w = float(c.width()), h = float(c.height());
    content::Rgba water{120, 200, 245, 235}, light{210, 240, 255, 255};
    float crown = h * (0.2f + 0.06f * float(phase));
    c.fillOutlined(content::polygon({{w * 0.4f, h}, {w * 0.6f, h}, {w * 0.66f, crown}, {w * 0.34f, crown}}), water,
                   content::kInk, 2);
    for (int k = 0; k < 5; ++k) {
        float a = content::detail::deg(200.f + 35.f * float(k) + 8.f * float(phase));
        float x = w / 2 + std::cos(a) * w * 0.32f, y = crown + std::sin(a) * crown * 0.8f + crown * 0.2f;
        c.fillOutlined(content::circle(x, y, w * 0.1f), water, content::kInk, 2);
    }
    c.fill(content::ellipse(w * 0.5f, crown, w * 0.2f, w * 0.08f), light);
}

// The fruit game's child seen from the chest up behind its basket: the game lays the child's face
// (the head) over the middle of the picture, so only shoulders, shirt and arms are drawn, round it.
void paintFruitKid(Canvas& c) {
    float w = float(c.width()), h = float(c.height());
    content::Rgba shirt{255, 212, 59, 255}, skin{255, 220, 185, 255};
    for (float side : {-1.f, 1.f}) {
        content::Point shoulder{w / 2 + side * w * 0.33f, h * 0.72f}, hand{w / 2 + side * w * 0.4f, h * 0.8f};
        c.fillOutlined(content::capsule(shoulder, hand, w * 0.07f), shirt, content::kInk, 3);
        c.fillOutlined(circle(hand.x, hand.y, w * 0.065f), skin, content::kInk, 3);
    }
    c.fillOutlined(content::roundRect(w * 0.13f, h * 0.62f, w * 0.74f, h * 0.5f, w * 0.22f), shirt, content::kInk, 3);
    c.fill(content::roundRect(w * 0.3f, h * 0.74f, w * 0.4f, h * 0.3f, w * 0.1f), content::shade(shirt, 0.35f));
}

// A wide, low basket filling its picture: a woven body under a rim, its foot a little above the
// picture's bottom edge (the game sets it on the screen's).
void paintWideBasket(Canvas& c) {
    float w = float(c.width()), h = float(c.height());
    content::Rgba wicker{200, 140, 70, 255};
    c.fillOutlined(content::polygon({{w * 0.05f, h * 0.25f}, {w * 0.95f, h * 0.25f}, {w * 0.84f, h * 0.85f}, {w * 0.16f, h * 0.85f}}),
                   wicker, content::kInk, 3);
    for (float k = 1; k < 4; ++k)
        c.fill(content::roundRect(w * 0.13f, h * (0.28f + 0.14f * k), w * 0.74f, 3, 1.5f), content::shade(wicker, -0.25f));
    c.fillOutlined(content::roundRect(w * 0.02f, h * 0.1f, w * 0.96f, h * 0.24f, h * 0.12f), content::shade(wicker, 0.15f),
                   content::kInk, 3);
}

}  // namespace

bool paintForGame(const content::Json& fields, const std::string& theme, const std::string& frame, int width, int height,
                  bool stamp, Canvas& out) {
    auto painter = fields.FindMember("painter");
    if (painter == fields.MemberEnd() || !painter->value.IsString()) return false;
    std::string name = painter->value.GetString();
    if (name == "puzzle_scenery") return paintPuzzleLayer(frame, width, height, stamp, out);
    if (name == "game_opening" || name == "game_ending") {
        out = Canvas(width, height);
        paintGamePhoto(fields, theme, name == "game_ending", out);
        return true;
    }
    if (name == "fisher") {
        float tipX = 0, tipY = 0;
        auto tip = fields.FindMember("rodTip");
        if (tip != fields.MemberEnd() && tip->value.IsArray() && tip->value.Size() == 2) {
            tipX = tip->value[0].GetFloat();
            tipY = tip->value[1].GetFloat();
        }
        out = Canvas(width, height);
        paintFisher(out, tipX, tipY);
        return true;
    }
    if (name == "fruit_kid" || name == "wide_basket") {
        out = Canvas(width, height);
        if (name == "fruit_kid") paintFruitKid(out);
        else paintWideBasket(out);
        return true;
    }
    if (name == "spout") {
        out = Canvas(width, height);
        char last = frame.size() > 4 ? frame[frame.size() - 5] : '1';
        paintSpout(out, std::max(0, last - '1') % 3);
        return true;
    }
    if (name == "whale") {
        out = Canvas(width, height);
        paintWhale(out, content::parseColour(fields.HasMember("colour") && fields["colour"].IsString() ? fields["colour"].GetString() : "",
                                             {77, 171, 247, 255}));
        return true;
    }
    if (name == "shore_sea") {
        out = Canvas(width, height);
        paintShoreSea(out, fields.HasMember("shoreTop") && fields["shoreTop"].IsNumber() ? fields["shoreTop"].GetFloat() : 220);
        return true;
    }
    return false;
}

}  // namespace contentgen
