// The preview's placed items: their pixel rectangles and handles, which handles answer by the
// job's layout and placement flags, selection by click, band and Tab, the reference rectangles,
// and the drag geometry of the current item, with the turn of a colour bar.
#include <gtest/gtest.h>

#include "print/plate_list.h"
#include "print/preview/item_drag.h"
#include "print/preview/placed_items.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"
#include "render/dev/dev_calls.h"
#include "render/rp_engine.h"

namespace {

constexpr int32_t kInch = PRN_UNITS_PER_INCH;
constexpr int32_t kPaperW = 8 * kInch, kPaperH = 10 * kInch;

// A one-page job on 8 x 10 inch paper, half an inch unprintable all round, and a device that
// shows it at 100 pixels an inch with the sheet's top-left corner at pixel (0, 0).
class PlacedItems : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RpEngineStart());
    dev_ = DevCreateCompatibleDC(nullptr);
    ASSERT_NE(dev_, nullptr);
    DevSetMapMode(dev_, 8);
    DevSetWindowExt(dev_, kInch, -kInch, nullptr);
    DevSetViewportExt(dev_, 100, 100, nullptr);
    DevSetWindowOrg(dev_, -kPaperW / 2, kPaperH / 2, nullptr);
    job_ = PrnJobCreate();
    ASSERT_NE(job_, nullptr);
    ASSERT_EQ(PrnOutputStateCreate(job_), 1);
    job_->paperWidth = kPaperW;
    job_->paperHeight = kPaperH;
    job_->printableWidth = kPaperW - kInch;
    job_->printableHeight = kPaperH - kInch;
    job_->layoutKind = 1;
    job_->rows = job_->columns = 1;
    page_.pageNumber = 1;
    page_.rect = {-kInch, kInch, kInch, -kInch};
    page_.placements = &placement_;
    page_.placementCount = 1;
    job_->pageRecs = &page_;
    job_->pageRecCount = 1;
    job_->pageList = pageList_;
    job_->pageListCount = 1;
    state_ = PreviewEditStateCreate();
    ASSERT_NE(state_, nullptr);
  }
  void TearDown() override {
    PreviewEditStateFree(state_);
    job_->pageRecs = nullptr;
    job_->pageRecCount = 0;
    job_->pageList = nullptr;
    PrnJobFree(job_);
    DevDeleteDC(dev_);
    RpEngineStop();
  }
  // An image item from the sheet's top-left corner in inches (y down).
  PlacedItemRec* Add(double x, double y, double w, double h) {
    const PrnRect r = {int32_t(x * kInch) - kPaperW / 2, kPaperH / 2 - int32_t(y * kInch),
                       int32_t((x + w) * kInch) - kPaperW / 2, kPaperH / 2 - int32_t((y + h) * kInch)};
    return AddImageItem(state_, r, dev_, 7, 0);
  }
  const ItemHandle& Handle(const PlacedItemRec& item, int32_t code) {
    for (const ItemHandle& h : item.handles)
      if (h.code == code) return h;
    return item.handles[0];
  }

  DevRecord* dev_ = nullptr;
  PrintJob* job_ = nullptr;
  PrintPageRec page_ = {};
  PagePlacement placement_ = {};
  int32_t pageList_[1] = {1};
  PreviewEditState* state_ = nullptr;
};

TEST_F(PlacedItems, ItemsTakeTheirPixelsAndPlaceNineHandlesOutside) {
  const PlacedItemRec* item = Add(1, 2, 3, 1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->pixelRect.left, 100);
  EXPECT_EQ(item->pixelRect.top, 200);
  EXPECT_EQ(item->pixelRect.right, 401);  // one past the last pixel
  EXPECT_EQ(item->pixelRect.bottom, 301);
  EXPECT_EQ(item->tag, 7);
  EXPECT_EQ(item->kind, ITEM_IMAGE);
  struct { int32_t code; RECT rect; } cases[] = {
      {15, {100, 200, 401, 301}}, {12, {91, 191, 100, 200}}, {3, {401, 301, 410, 310}},
      {8, {91, 246, 100, 255}},   {20, {246, 191, 255, 200}}, {17, {246, 301, 255, 310}},
  };
  for (const auto& c : cases) {
    const RECT& r = Handle(*item, c.code).rect;
    EXPECT_EQ(r.left, c.rect.left) << c.code;
    EXPECT_EQ(r.top, c.rect.top) << c.code;
    EXPECT_EQ(r.right, c.rect.right) << c.code;
    EXPECT_EQ(r.bottom, c.rect.bottom) << c.code;
  }
}

// New slots start with only the first selected; the array grows and keeps what it holds, and a
// relayout keeps each slot's selection.
TEST_F(PlacedItems, GrowingKeepsItemsAndSelectionSurvivesARelayout) {
  for (int i = 0; i < 20; ++i) ASSERT_NE(Add(0.1 * i, 0, 0.05, 0.05), nullptr);
  EXPECT_EQ(state_->count, 20);
  EXPECT_GE(state_->capacity, 20);
  EXPECT_EQ(state_->items[0].selected, 1);
  EXPECT_EQ(state_->items[9].selected, 0);
  EXPECT_EQ(state_->items[19].pixelRect.left, 190);
  state_->items[3].selected = 1;
  ClearPlacedItems(state_);
  for (int i = 0; i < 5; ++i) Add(0.1 * i, 0, 0.05, 0.05);
  EXPECT_EQ(state_->items[3].selected, 1);
}

// While a drag moves the items, a relayout keeps the outline where it was drawn.
TEST_F(PlacedItems, AMovingDragKeepsTheOldOutline) {
  Add(1, 1, 1, 1);
  ClearPlacedItems(state_);
  state_->dragMoved = 1;
  const PlacedItemRec* item = Add(2, 1, 1, 1);
  EXPECT_EQ(item->pixelRect.left, 200);
  EXPECT_EQ(item->outlineRect.left, 100);
}

TEST_F(PlacedItems, ColourBarsAnswerOnlyWithTheirBodyAndShowTheMarkers) {
  job_->outputState->plateList = PrnPlateListCreate();
  ASSERT_NE(job_->outputState->plateList, nullptr);
  PrnPlateBarSet(job_, 2, nullptr, 0);
  const PlacedItemRec* bar = AddColourBarItem(state_, job_, dev_, 2);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->kind, ITEM_COLOUR_BAR);
  EXPECT_EQ(bar->plateIndex, 2);
  for (const ItemHandle& h : bar->handles)
    EXPECT_EQ(h.enabled, h.code == 15 || h.code > 16) << h.code;
  // 70612 x 494284 units is a bar 28 by 195 pixels at 100 an inch (one past each).
  EXPECT_EQ(bar->pixelRect.right - bar->pixelRect.left, 29);
  EXPECT_EQ(bar->pixelRect.bottom - bar->pixelRect.top, 196);
}

struct HandleCase {
  const char* name;
  int32_t layoutKind;
  int32_t slotsPerSheet, firstMarkSlot;  // a sheet layout; 0 slots: the kind decides
  uint32_t placementFlags;
  bool inverted;
  bool body, edges, edgeMarkers, cornerMarkers;
};

TEST_F(PlacedItems, HandlesAnswerByLayoutAndPlacementFlags) {
  const HandleCase cases[] = {
      {"one page", 1, 0, 0, 0, false, true, true, false, false},
      {"centred: resized about its centre, not moved", 1, 0, 0, PLACE_CENTRE, false, false, true, false, false},
      {"fitted: neither", 1, 0, 0, PLACE_FIT, false, false, false, false, false},
      {"kept proportions", 1, 0, 0, PLACE_KEEP_PROPORTIONS, false, true, true, false, false},
      {"free grid", 9, 0, 0, PLACE_FIT, false, true, true, false, false},
      {"several pages a sheet", 2, 4, 2, 0, false, false, false, true, true},
      {"inverted reference", 1, 0, 0, 0, true, true, false, false, true},
  };
  SheetLayout layout = {};
  for (const HandleCase& c : cases) {
    job_->layoutKind = c.layoutKind;
    layout.slotsPerSheet = c.slotsPerSheet;
    layout.firstMarkSlot = c.firstMarkSlot;
    job_->sheetLayout = c.slotsPerSheet ? &layout : nullptr;
    placement_.flags = c.placementFlags;
    ClearPlacedItems(state_);
    Add(1, 1, 1, 1);
    state_->refRect = c.inverted ? PrnRect{10, 10, 5, 20} : PrnRect{10, 10, 20, 20};
    UpdateHandleStates(state_, job_);
    const PlacedItemRec& item = state_->items[0];
    EXPECT_EQ(Handle(item, 15).enabled, c.body) << c.name;
    EXPECT_EQ(Handle(item, 8).enabled, c.edges) << c.name;
    EXPECT_EQ(Handle(item, 12).enabled, c.edges) << c.name;
    EXPECT_EQ(Handle(item, 24).enabled, c.edgeMarkers) << c.name;
    EXPECT_EQ(Handle(item, 28).enabled, c.cornerMarkers) << c.name;
  }
  job_->sheetLayout = nullptr;
}

TEST_F(PlacedItems, HitHandleAsksSelectedItemsOnlyAndIgnoresMarkers) {
  PlacedItemRec* a = Add(1, 1, 1, 1);
  for (ItemHandle& h : a->handles) h.enabled = 1;
  PlacedItemRec* b = Add(3, 1, 1, 1);
  for (ItemHandle& h : b->handles) h.enabled = 1;
  EXPECT_EQ(HitHandle(state_, POINT{150, 150}), 15);
  EXPECT_EQ(HitHandle(state_, POINT{95, 95}), 12);
  EXPECT_EQ(HitHandle(state_, POINT{350, 150}), 0);  // item 1 is not selected
  a->handles[1].enabled = 0;                          // handle 12 off: its marker does not answer
  EXPECT_EQ(HitHandle(state_, POINT{95, 95}), 0);
}

TEST_F(PlacedItems, ClickSelectsTheTopmostItemAndShiftToggles) {
  Add(1, 1, 2, 2);
  Add(2, 2, 2, 2);  // over the first at (2.5, 2.5)
  Add(5, 5, 1, 1);
  EXPECT_EQ(SelectAtPoint(state_, POINT{250, 250}, 0), 1);
  EXPECT_EQ(state_->current, 1);
  EXPECT_EQ(state_->items[0].selected, 0);
  EXPECT_EQ(SelectAtPoint(state_, POINT{250, 250}, 0), 0);  // nothing changed
  EXPECT_EQ(SelectAtPoint(state_, POINT{550, 550}, 1), 1);
  EXPECT_EQ(state_->current, 2);
  EXPECT_EQ(state_->items[1].selected, 1);
  SelectAtPoint(state_, POINT{550, 550}, 1);  // the current item deselected: the first selected
  EXPECT_EQ(state_->current, 1);
  EXPECT_EQ(SelectAtPoint(state_, POINT{10, 10}, 0), 0);  // no item there
}

TEST_F(PlacedItems, ABandSelectsTheItemsWhollyInsideIt) {
  Add(1, 1, 1, 1);
  Add(3, 1, 1, 1);
  DeselectAll(state_);
  EXPECT_EQ(SelectInBand(state_, RECT{250, 350, 99, 50}), 1);  // corners in any order
  EXPECT_EQ(state_->items[0].selected, 1);
  EXPECT_EQ(state_->items[1].selected, 0);
  EXPECT_EQ(state_->current, 0);
  EXPECT_EQ(SelectInBand(state_, RECT{100, 100, 201, 201}), 0);  // borders count, already selected
}

struct TabCase {
  const char* name;
  int count;
  int32_t current;
  int backwards;
  int changed;
  int32_t after;
};

TEST_F(PlacedItems, TabMovesTheCurrentItemAndWraps) {
  const TabCase cases[] = {
      {"none current: the first", 3, -1, 0, 1, 0},
      {"none current, backwards: the last", 3, -1, 1, 1, 2},
      {"on", 3, 1, 0, 1, 2},
      {"wraps at the end", 3, 2, 0, 1, 0},
      {"wraps at the start", 3, 0, 1, 1, 2},
      {"one item, current: nothing", 1, 0, 0, 0, 0},
      {"no items: nothing", 0, -1, 0, 0, -1},
  };
  for (const TabCase& c : cases) {
    ClearPlacedItems(state_);
    for (int i = 0; i < c.count; ++i) Add(i, 0, 0.5, 0.5);
    for (int i = 0; i < c.count; ++i) state_->items[i].selected = 1;
    state_->current = c.current;
    EXPECT_EQ(SelectNext(state_, c.backwards), c.changed) << c.name;
    EXPECT_EQ(state_->current, c.after) << c.name;
    if (!c.changed) continue;
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(state_->items[i].selected, i == c.after) << c.name;
  }
}

TEST_F(PlacedItems, ReferenceRectanglesAreMeasuredFromTheSheetCorner) {
  Add(1, 2, 3, 1);
  state_->current = -1;
  placement_.rect = {kInch, kInch, 3 * kInch, 4 * kInch};
  UpdateReferenceRects(state_, job_);  // one page a sheet: item 0 becomes current
  EXPECT_EQ(state_->current, 0);
  EXPECT_EQ(state_->refRect.left, kInch);
  EXPECT_EQ(state_->refRect.top, 2 * kInch);
  EXPECT_EQ(state_->refRect.right, 4 * kInch);
  EXPECT_EQ(state_->refRect.bottom, 3 * kInch);
  EXPECT_EQ(state_->nativeRect.left, kInch);
  EXPECT_EQ(state_->nativeRect.bottom, 4 * kInch);
}

// The drag of a 2 x 1 inch item at (2, 3) inches, by the handle and offset of each case.
struct DragCase {
  const char* name;
  int32_t handle;
  double dx, dy;  // inches, y down
  bool shift, ctrl;
  uint32_t flags;  // the page's placement flags
  bool written;
  double x, y, w, h;
  bool tiling = false;  // the item then stays inside the printable area
};

TEST_F(PlacedItems, DragGeometry) {
  const double m = 2540.0 / kInch;  // the minimum size in inches
  const DragCase cases[] = {
      {"move", 15, 0.5, -1, false, false, 0, true, 2.5, 2, 2, 1},
      {"Ctrl locks a move to its longer axis", 15, 0.5, -1, false, true, 0, true, 2, 2, 2, 1},
      {"right edge", 2, 1, 0, false, false, 0, true, 2, 3, 3, 1},
      {"Shift: both edges about the centre", 2, 1, 0, true, false, 0, true, 1, 3, 4, 1},
      {"a centred page resizes symmetrically", 3, 1, 0.5, false, false, PLACE_CENTRE, true, 1, 2.5, 4, 2},
      {"a corner keeps the drag's aspect", 3, 2, 1, false, false, 0, true, 2, 3, 4, 2},
      {"a corner's smaller box wins", 3, 2, 0, false, false, 0, true, 2, 3, 2, 1},
      {"kept proportions: the height follows", 2, 2, 0, false, false, PLACE_KEEP_PROPORTIONS, true, 2, 3, 4, 4},
      {"no smaller than 0.01 inch", 2, -5, 0, false, false, 0, true, 2, 3, m, 1},
      {"from the left: the left edge gives way", 8, 5, 0, false, false, 0, true, 4 - m, 3, m, 1},
      {"Ctrl snaps to whole sizes", 2, 1.2, 0.4, false, true, 0, true, 2, 3, 4, 1},
      {"kept off the sheet's left: held", 15, -5, 0, false, false, 0, true, 0.5 - 2, 3, 2, 1},
      {"tiling: a corner past the printable area is dropped", 12, -2, -1, false, false, 0, false, 0, 0, 0, 0, true},
      {"tiling: a move held 0.08 inch inside", 15, 5, 0, false, false, 0, true, 8 - 0.5 - 0.08 - 2, 3, 2, 1, true},
  };
  Add(2, 3, 2, 1);
  for (const DragCase& c : cases) {
    placement_.flags = c.flags;
    placement_.rect = {0, 0, kInch, kInch};  // the page's own shape: square
    PrnSetBits(&job_->outputFlags, OUT_TILING, c.tiling);
    job_->tilesAcross = job_->tileCount = 1;
    state_->current = 0;
    UpdateReferenceRects(state_, job_);
    state_->dragRect = {2 * kInch, 3 * kInch, 2 * kInch, kInch};
    ItemDragInput input = {c.handle, int32_t(c.dx * kInch), int32_t(c.dy * kInch), c.shift, c.ctrl};
    ItemBox box = {};
    ASSERT_EQ(DragItem(state_, job_, input, &box), c.written ? 1 : 0) << c.name;
    if (!c.written) continue;
    EXPECT_NEAR(box.x, c.x * kInch, 2) << c.name;
    EXPECT_NEAR(box.y, c.y * kInch, 2) << c.name;
    EXPECT_NEAR(box.width, c.w * kInch, 2) << c.name;
    EXPECT_NEAR(box.height, c.h * kInch, 2) << c.name;
  }
}

// A vertical bar dragged into the margin above the printed area turns horizontal and keeps
// its centre under the pointer; in a side margin it stays vertical.
TEST_F(PlacedItems, AColourBarTurnsInTheTopMargin) {
  job_->outputState->plateList = PrnPlateListCreate();
  AddColourBarItem(state_, job_, dev_, 0);
  state_->current = 0;
  state_->printedArea = {-3 * kInch, 4 * kInch, 3 * kInch, -4 * kInch};
  state_->dragRect = {kInch, 2 * kInch, PLATE_BAR_STEP, PLATE_BAR_LENGTH};
  POINT start = {};
  EXPECT_EQ(TurnColourBar(state_, job_, POINT{kInch / 2, 3 * kInch}, &start), 0);  // side strip
  ASSERT_EQ(TurnColourBar(state_, job_, POINT{4 * kInch, kInch / 2}, &start), 1);
  int32_t orientation = -1;
  PrnPlateBarGet(job_, 0, nullptr, &orientation);
  EXPECT_EQ(orientation, 1);
  EXPECT_EQ(state_->dragRect.right, PLATE_BAR_LENGTH);
  EXPECT_EQ(state_->dragRect.bottom, PLATE_BAR_STEP);
  EXPECT_EQ(start.x, kInch + PLATE_BAR_STEP / 2);
  EXPECT_EQ(start.y, 2 * kInch + PLATE_BAR_LENGTH / 2);
  // The drag from there puts the bar's centre under the pointer.
  ItemDragInput input = {15, 4 * kInch - start.x, kInch / 2 - start.y, 0, 0};
  ItemBox box = {};
  ASSERT_EQ(DragItem(state_, job_, input, &box), 1);
  EXPECT_NEAR(box.x + box.width / 2, 4 * kInch, 1);
  EXPECT_NEAR(box.y + box.height / 2, kInch / 2, 1);
  EXPECT_EQ(TurnColourBar(state_, job_, POINT{4 * kInch, kInch / 2}, &start), 0);  // already so
}

}  // namespace
