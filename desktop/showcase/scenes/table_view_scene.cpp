// Showcase: a horizontal table of numbered tiles, scrolled to its end and then dragged further by a
// scripted finger; the screenshot catches it springing back after the release. The frame behind
// marks the view, so the clipping shows too.
#include <string>

#include "desktop/showcase/scenes/widget_scene_kit.h"
#include "desktop/showcase/showcase_registry.h"
#include "engine/assets/sprite_frame.h"
#include "engine/scene/nine_slice.h"
#include "engine/scene/sprite.h"
#include "engine/scene/table_view.h"

namespace {

using namespace stage;
using namespace showcase;

constexpr int kTiles = 30;
constexpr Size kCell{128, 140};
constexpr Size kView{824, 140};
constexpr Vec2 kViewAt{100, 260};

// Tiles numbered 1..kTiles, each cell reused as the table scrolls.
class Tiles : public TableViewDataSource {
public:
    Size tableCellSizeForIndex(TableView*, int) override { return kCell; }
    int numberOfCellsInTableView(TableView*) override { return kTiles; }
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) cell = makeCell();
        if (!cell) return nullptr;
        const Color3B palette[] = {{250, 120, 110}, {250, 190, 80}, {130, 210, 120}, {100, 180, 240}, {190, 140, 240}};
        cell->getChildByTag(kTile)->setColor(palette[idx % 5]);
        static_cast<Label*>(cell->getChildByTag(kNumber))->setString(std::to_string(idx + 1));
        return cell;
    }

private:
    static constexpr int kTile = 1, kNumber = 2;
    TableViewCell* makeCell() {
        Texture* tile = panelPicture(112, 20, 4, {255, 255, 255, 255}, {90, 90, 110, 255});
        if (!tile) return nullptr;
        TableViewCell* cell = TableViewCell::create();
        Sprite* sprite = Sprite::createWithTexture(tile);
        sprite->setPosition(kCell.width / 2, kCell.height / 2);
        cell->addChild(sprite, 0, kTile);
        Label* number = addCaption(cell, "", {kCell.width / 2, kCell.height / 2}, 40);
        number->setTag(kNumber);
        return cell;
    }
};

// The data source lives as long as the scene that shows it.
class TableScene : public Scene {
public:
    Tiles tiles;
};

Scene* buildTableViewScene() {
    auto* scene = makeAutoreleased<TableScene>();
    if (!scene) return nullptr;
    addBackdrop(scene, {60, 50, 40, 255}, {120, 100, 80, 255});
    Texture* frameArt = panelPicture(48, 14, 6, {40, 30, 25, 255}, {230, 200, 140, 255});
    if (!frameArt) return nullptr;
    NineSlice* frame = NineSlice::createWithFrame(SpriteFrame::createWithTexture(frameArt, {0, 0, 48, 48}), {16, 16, 16, 16});
    frame->setPreferredSize({kView.width + 24, kView.height + 24});
    frame->setPosition(kViewAt.x + kView.width / 2, kViewAt.y + kView.height / 2);
    scene->addChild(frame);

    TableView* table = TableView::create(&scene->tiles, kView);
    table->setDirection(ScrollDirection::Horizontal);
    table->setPosition(kViewAt);
    scene->addChild(table, 1);
    table->reloadData();
    table->setContentOffset(table->minContainerOffset());

    // Press on the right, pull 400 units further left in half a second, let go at 1.0 s; the
    // screenshot at 1.05 s shows the tiles on their way back to the end.
    float y = kViewAt.y + kView.height / 2;
    pressAt(scene, 0.3f, {850, y});
    for (int step = 1; step <= 15; ++step) moveAt(scene, 0.3f + step / 30.0f, {850 - 400 * step / 15.0f, y});
    releaseAt(scene, 1.0f, {450, y});

    addCaption(scene, "table view: dragged past its end, caught bouncing back", {512, 560}, 24);
    addCaption(scene, "cells made once, reused while scrolling", {512, 180}, 18);
    return scene;
}

const bool added = addScene({"table-view", "a table view pulled past its end, caught springing back", &buildTableViewScene, 1.05f});

}  // namespace
