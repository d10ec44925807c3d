// TableView: a scroll view showing a row (horizontal) or column (vertical) of cells that a data source
// makes on demand. Only the cells overlapping the view exist in the container; a cell that scrolls
// out is taken off and kept for reuse, and the data source gets it back from dequeueCell when it is
// asked for the next one, so scrolling through any number of cells makes only about a screenful.
// The delegate hears of taps (a touch that ends where it began, without dragging) and of the press
// highlight. Cell positions follow the sizes the data source gives, cell 0 at the left, or at the
// top (top-down fill, the default) or the bottom (bottom-up) of a vertical table.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/node.h"
#include "engine/scene/scroll_view.h"

namespace stage {

class TableView;

// One cell: a plain node that knows which index it shows (kNoIndex while kept for reuse).
class TableViewCell : public Node {
public:
    static constexpr int kNoIndex = -1;

    static TableViewCell* create();
    bool init() override;

    int getIdx() const { return idx_; }
    void setIdx(int idx) { idx_ = idx; }
    // Forgets the index (done when the cell is kept for reuse).
    void reset() { idx_ = kNoIndex; }

private:
    int idx_ = kNoIndex;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // Size of cell `idx` (design units); by default every cell has cellSizeForTable's size.
    virtual Size tableCellSizeForIndex(TableView* table, int idx);
    virtual Size cellSizeForTable(TableView* table);
    // The cell for `idx`: from table->dequeueCell() when it gives one, else a new one. Null shows nothing.
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap on `cell`.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    // A finger went down on `cell` / left it (lifted, or the touch became a drag).
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    // `cell` scrolled out and is about to be kept for reuse.
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
};

enum class VerticalFillOrder { TopDown, BottomUp };

class TableView : public ScrollView {
public:
    // A horizontal or vertical table over `source` (not owned), `viewSize` big, not loaded yet:
    // call reloadData. Autoreleased; null on failure.
    static TableView* create(TableViewDataSource* source, Size viewSize);
    bool init() override;
    bool init(TableViewDataSource* source, Size viewSize);

    // ---- wiring (neither owned)
    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Also becomes the scroll delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // ---- cells
    // Asks the data source again for the count, sizes and visible cells (the offset is kept, brought
    // inside the new bounds; the first load and a new direction start at the first cell).
    void reloadData();
    // A cell kept for reuse, or null; for the data source's tableCellAtIndex.
    TableViewCell* dequeueCell();
    // The cell now showing `idx`, or null when it is not in view.
    TableViewCell* cellAtIndex(int idx) const;
    // Asks the data source for cell `idx` again (when it is in view).
    void updateCellAtIndex(int idx);
    // The data source gained cell `idx` / lost it: cells after it shift.
    void insertCellAtIndex(int idx);
    void removeCellAtIndex(int idx);
    // Number of cells as last asked.
    int getCellCount() const { return int(offsets_.size()) - 1; }
    // Cells in the container now (those in view).
    int getShownCellCount() const { return int(shown_.size()); }
    // Cells kept for reuse.
    int getFreeCellCount() const { return int(freed_.size()); }
    // Where cell `idx` sits in the container (its bottom-left corner).
    Vec2 cellOrigin(int idx) const;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onScrolled() override;

private:
    bool isHorizontal() const { return getDirection() == ScrollDirection::Horizontal; }
    Size cellSize(int idx);
    void computeOffsets();
    void updateContainerSize();
    // Recomputes the cell offsets and the container, puts the shown cells in place and fills the view.
    void relayout();
    // Index of the cell covering `along` units from the first cell's edge (clamped to the cells).
    int indexAt(float along) const;
    // Distance along the table from the first cell's edge to `containerPoint`.
    float alongFor(Vec2 containerPoint) const;
    void layoutVisibleCells();
    void recycle(TableViewCell* cell);
    void placeCell(TableViewCell* cell, int idx);
    TableViewCell* cellAtTouch(const Touch* touch) const;
    void clearTouchedCell(bool unhighlight);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
    ScrollDirection laidOutDirection_ = ScrollDirection::None;
    // Start of each cell along the table, plus the total at the end.
    std::vector<float> offsets_{0};
    std::vector<RefPtr<TableViewCell>> shown_;
    std::vector<RefPtr<TableViewCell>> freed_;
    RefPtr<TableViewCell> touchedCell_;
    bool layingOut_ = false;
};

}  // namespace stage
