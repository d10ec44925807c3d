/*
 * Keeps the cells in view in a scroll container, driven by a list of running offsets along the
 * table. reloadData gives back all shown cells, then relayout rebuilds the offsets, sizes the
 * container, moves what is shown and lets layoutVisibleCells ask the data source for what is
 * missing. Scrolling runs only that last step. A cell is held in shown_ while on screen and in
 * freed_ while waiting for reuse; a touch remembers its cell in touchedCell_ until it is lifted,
 * dragged, cancelled or recycled.
 */
#include "engine/scene/table_view.h"

#include <algorithm>

#include "engine/runtime/touch.h"

namespace stage {

// ---- cells and data source defaults

TableViewCell* TableViewCell::create() { return makeAutoreleased<TableViewCell>(); }

bool TableViewCell::init() { return Node::init(); }

// A source with equal cells overrides only cellSizeForTable; one with mixed sizes overrides this
// and is asked once per index on each layout.
Size TableViewDataSource::tableCellSizeForIndex(TableView* table, int) { return cellSizeForTable(table); }

Size TableViewDataSource::cellSizeForTable(TableView*) { return {}; }

// ---- making

TableView* TableView::create(TableViewDataSource* source, Size viewSize) {
    return makeAutoreleased<TableView>(source, viewSize);
}

bool TableView::init() { return init(nullptr, {200, 200}); }

bool TableView::init(TableViewDataSource* source, Size viewSize) {
    if (!ScrollView::init(viewSize, nullptr)) return false;
    dataSource_ = source;
    setDirection(ScrollDirection::Vertical);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    // One object hears both sets of events, so the two pointers must be set together.
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    // Before the first load there is nothing to redo; the new order is picked up by reloadData.
    if (laidOutDirection_ != ScrollDirection::None) reloadData();
}

// ---- layout

Size TableView::cellSize(int idx) { return dataSource_ ? dataSource_->tableCellSizeForIndex(this, idx) : Size(); }

// Builds count + 1 running sums: cells of 40, 60 and 50 give 0, 40, 100, 150. Negative sizes count
// as zero, which keeps the list sorted for the binary search in indexAt.
void TableView::computeOffsets() {
    int count = dataSource_ ? std::max(0, dataSource_->numberOfCellsInTableView(this)) : 0;
    offsets_.assign(size_t(count) + 1, 0);
    for (int i = 0; i < count; ++i) {
        Size s = cellSize(i);
        offsets_[size_t(i) + 1] = offsets_[size_t(i)] + std::max(0.0f, isHorizontal() ? s.width : s.height);
    }
}

void TableView::updateContainerSize() {
    float total = offsets_.back();
    Size view = getViewSize();
    setContainerSize(isHorizontal() ? Size(total, view.height) : Size(view.width, total));
    if (laidOutDirection_ != getDirection()) {
        // The else branch below leaves the offset alone during a drag or a running scroll, so a
        // reload does not fight the movement.
        laidOutDirection_ = getDirection();
        // Start at the first cell: the left end, or the top of a vertical table.
        setContentOffset(isHorizontal() ? Vec2{0, 0} : Vec2{0, minContainerOffset().y});
    } else if (!isDragging() && !isScrolling()) {
        // Fewer or smaller cells than before: keep the offset, but not beyond the new end.
        setContentOffset(clampedOffset(getContentOffset()));
    }
}

Vec2 TableView::cellOrigin(int idx) const {
    if (idx < 0 || idx >= getCellCount()) return {};
    float start = offsets_[size_t(idx)];
    if (isHorizontal()) return {start, 0};
    if (fillOrder_ == VerticalFillOrder::BottomUp) return {0, start};
    // Container y grows upward, so a top-down cell's bottom edge is the height minus the cell's
    // end: in a container 150 high, a cell spanning 40 to 100 sits at y 50.
    return {0, getContainerSize().height - offsets_[size_t(idx) + 1]};
}

float TableView::alongFor(Vec2 p) const {
    if (isHorizontal()) return p.x;
    if (fillOrder_ == VerticalFillOrder::BottomUp) return p.y;
    return getContainerSize().height - p.y;
}

int TableView::indexAt(float along) const {
    // Finds the first offset beyond `along` and steps back one, so a shared edge belongs to the
    // cell that starts there: with offsets 0, 40, 100, position 40 gives cell 1. With no cells the
    // result is still 0, so callers check the count first.
    auto it = std::upper_bound(offsets_.begin(), offsets_.end(), along);
    int idx = int(it - offsets_.begin()) - 1;
    return std::clamp(idx, 0, std::max(0, getCellCount() - 1));
}

void TableView::layoutVisibleCells() {
    // Data source and delegate callbacks run inside this pass and may scroll the table; a nested
    // pass would change shown_ under the loops here.
    if (layingOut_) return;
    layingOut_ = true;
    int count = getCellCount();
    // The view's two corners in container space give the stretch of the table in sight.
    Node* container = getContainer();
    Size view = getViewSize();
    Vec2 lo = container->convertToNodeSpace(convertToWorldSpace({0, 0}));
    Vec2 hi = container->convertToNodeSpace(convertToWorldSpace({view.width, view.height}));
    float a0 = alongFor(lo), a1 = alongFor(hi);
    // In a top-down table the view's lower corner is the farther one along the table.
    if (a0 > a1) std::swap(a0, a1);
    bool anyInSight = count > 0 && a1 > 0 && a0 < offsets_.back();
    int first = anyInSight ? indexAt(a0) : 0;
    // Stepping just below a1 leaves out a cell that only touches the view's end: with cells of 50
    // and a view from 0 to 100, cells 0 and 1 are made, not 2. With nothing in sight, last = -1
    // makes every shown cell leave and skips the fill loop.
    int last = anyInSight ? std::max(first, indexAt(std::nextafter(a1, a0))) : -1;

    // Collected first because recycle erases from shown_, which would break the loop over it.
    std::vector<TableViewCell*> leaving;
    for (const RefPtr<TableViewCell>& cell : shown_) {
        if (cell->getIdx() < first || cell->getIdx() > last) leaving.push_back(cell.get());
    }
    // Recycling comes before filling so that the data source can dequeue these same cells for the
    // new indices.
    for (TableViewCell* cell : leaving) recycle(cell);
    for (int i = first; i <= last; ++i) {
        if (!cellAtIndex(i)) updateCellAtIndex(i);
    }
    layingOut_ = false;
}

void TableView::onScrolled() { layoutVisibleCells(); }

// ---- cells

void TableView::reloadData() {
    clearTouchedCell(true);
    // A copy, since recycle erases from shown_ while we loop.
    std::vector<RefPtr<TableViewCell>> old = shown_;
    for (const RefPtr<TableViewCell>& cell : old) recycle(cell.get());
    relayout();
}

void TableView::relayout() {
    // The order matters: the container size comes from the offsets, and top-down cell origins
    // depend on the container height. A change in the total therefore moves even cells whose index
    // stayed the same.
    computeOffsets();
    updateContainerSize();
    for (const RefPtr<TableViewCell>& cell : shown_) cell->setPosition(cellOrigin(cell->getIdx()));
    layoutVisibleCells();
}

TableViewCell* TableView::dequeueCell() {
    if (freed_.empty()) return nullptr;
    TableViewCell* cell = freed_.back().get();
    // The caller hands the cell straight back to us; the pool keeps it alive until then.
    cell->retain();
    cell->autorelease();
    // From here the cell is in neither list; it comes back under the table's care only if
    // tableCellAtIndex returns it.
    freed_.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    for (const RefPtr<TableViewCell>& cell : shown_) {
        if (cell->getIdx() == idx) return cell.get();
    }
    return nullptr;
}

void TableView::updateCellAtIndex(int idx) {
    if (!dataSource_ || idx < 0 || idx >= getCellCount()) return;
    // Recycled before asking, so the source may get the same cell back from dequeueCell. If it
    // returns null the index stays empty and is asked for again on the next layout pass.
    if (TableViewCell* old = cellAtIndex(idx)) recycle(old);
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    if (cell) placeCell(cell, idx);
}

void TableView::placeCell(TableViewCell* cell, int idx) {
    RefPtr<TableViewCell> keep(cell);
    // A cell must not be shown and free at once, or dequeueCell could hand out one that is on
    // screen.
    std::erase_if(freed_, [cell](const RefPtr<TableViewCell>& c) { return c.get() == cell; });
    cell->setIdx(idx);
    // With the anchor at the bottom-left corner, cellOrigin can be used directly as the position.
    cell->setAnchorPoint({0, 0});
    cell->setContentSize(cellSize(idx));
    cell->setPosition(cellOrigin(idx));
    Node* container = getContainer();
    if (cell->getParent() != container) {
        if (cell->getParent()) cell->removeFromParent();
        container->addChild(cell);
    }
    if (std::find(shown_.begin(), shown_.end(), keep) == shown_.end()) shown_.push_back(keep);
}

void TableView::recycle(TableViewCell* cell) {
    // Holds the cell while shown_ and the container let go of it. The delegate is called first,
    // while the cell still has its index and parent.
    RefPtr<TableViewCell> keep(cell);
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell);
    if (touchedCell_ == keep) clearTouchedCell(true);
    std::erase(shown_, keep);
    if (cell->getParent()) cell->removeFromParent();
    cell->reset();
    freed_.push_back(keep);
}

void TableView::insertCellAtIndex(int idx) {
    if (idx < 0) return;
    // Makes room by renumbering: inserting at 2 turns shown cells 1, 2, 3 into 1, 3, 4, and
    // relayout then asks for 2 if it is in view. The source must already count the new cell.
    for (const RefPtr<TableViewCell>& cell : shown_) {
        if (cell->getIdx() >= idx) cell->setIdx(cell->getIdx() + 1);
    }
    relayout();
}

void TableView::removeCellAtIndex(int idx) {
    // The count is still the one from before the removal, since offsets are rebuilt only in
    // relayout, so the old last index passes.
    if (idx < 0 || idx >= getCellCount()) return;
    // Taken out before the others shift down, so that no two shown cells share an index.
    if (TableViewCell* gone = cellAtIndex(idx)) recycle(gone);
    for (const RefPtr<TableViewCell>& cell : shown_) {
        if (cell->getIdx() > idx) cell->setIdx(cell->getIdx() - 1);
    }
    relayout();
}

// ---- touch

TableViewCell* TableView::cellAtTouch(const Touch* touch) const {
    float along = alongFor(getContainer()->convertToNodeSpace(touch->getLocation()));
    // indexAt clamps, so without this check a touch past the last cell would count as a touch on
    // it.
    if (getCellCount() <= 0 || along < 0 || along >= offsets_.back()) return nullptr;
    return cellAtIndex(indexAt(along));
}

void TableView::clearTouchedCell(bool unhighlight) {
    if (!touchedCell_) return;
    RefPtr<TableViewCell> cell = touchedCell_;
    // Cleared before the delegate is called, so a callback that leads back here finds nothing and
    // unhighlight is sent once.
    touchedCell_ = nullptr;
    if (unhighlight && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    touchedCell_ = cellAtTouch(touch);
    if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellHighlight(this, touchedCell_.get());
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Once the touch counts as a drag the cell is forgotten, so lifting the finger later cannot be
    // a tap.
    if (isTouchMoved()) clearTouchedCell(true);
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    // The delegate may take the table off the screen; stay alive until this touch is done.
    RefPtr<TableView> keep(this);
    // Copied because clearTouchedCell empties the field before the tap is reported.
    RefPtr<TableViewCell> cell = touchedCell_;
    if (cell) {
        Vec2 p = touchInView(touch);
        // A tap also needs the finger to lift inside the view.
        bool tapped = !isTouchMoved() && Rect({0, 0}, getViewSize()).containsPoint(p);
        clearTouchedCell(true);
        if (tapped && tableDelegate_) tableDelegate_->tableCellTouched(this, cell.get());
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    clearTouchedCell(true);
    ScrollView::onTouchCancelled(touch, event);
}

}  // namespace stage
