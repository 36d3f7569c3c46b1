// The pick tools' transform pages: what each page asks of the document for the values it
// holds, the selection's defaults, the linked fields, the pages without a selection, and a
// scale that mirrors.
#include <cmath>
#include <string>
#include <vector>

#include "document/mask_edit.h"
#include "document/mask_transforms.h"
#include "document/tool_ids.h"
#include "tests/raster/raster_test_util.h"
#include "tests/raster/rect_print.h"
#include "tests/tools/settings/more_pages_fixture.h"
#include "tools/settings/pages/transform_pages.h"
#include "tools/settings/tool_panel.h"
#include "tools/tool_state.h"

namespace {

// A 20 x 10 selection with its left edge at 30 and its top at row 59 of a 100-row image.
constexpr RectL kSel = {30, 59, 49, 50};
// Rows count upwards from the bottom, so a distance from the image's top is turned into a row as
// kHeight - 1 - y: the selection's top row 59 is shown as 99 - 59 = 40. The edges are inclusive,
// which gives 49 - 30 + 1 = 20 columns and 59 - 50 + 1 = 10 rows.
constexpr int kHeight = 100;

// Starts from a zeroed state, so a case sets just the fields it is about. Both scales begin at 100
// because a factor of 0 is refused: a case that changes one axis would otherwise come out as
// nothing to do.
ToolState Values(void (*set)(ToolState*)) {
  ToolState s = {};
  s.transformScaleX = s.transformScaleY = 100;
  set(&s);
  return s;
}

// The expected numbers follow from kSel. An absolute Y of 45 is row 99 - 45 = 54, five below the
// top row 59, so dy is -5; a centre Y of 9 becomes row 90. The relative centre adds 0, 0 to the
// selection's own, 30 + 20 / 2 = 40 and 59 - 10 / 2 = 54. Sizes are divided by the selection's: 10
// / 20 = 0.5 and 30 / 10 = 3.
TEST(TransformPageOp, EachPageAsksForItsTransform) {
  struct Case {
    const char* what;
    int kind;
    void (*set)(ToolState*);
    // Filled by position in the order kind, dx, dy, cx, cy, angle, sx, sy, skewX, skewY, none, so
    // the rows below depend on the member order of TransformOp.
    TransformOp want;
  } cases[] = {
      {"relative move 10, 0: 10 px right", TRANSFORM_KIND_MOVE,
       [](ToolState* s) { s->transformFlag35178 = 1, s->transformPosX = 10; },
       {TRANSFORM_KIND_MOVE, 10, 0, 0, 0, 0, 1, 1, 0, 0, false}},
      {"absolute move: to left 0, 5 rows below the top", TRANSFORM_KIND_MOVE,
       [](ToolState* s) { s->transformPosX = 0, s->transformPosY = 45; },
       {TRANSFORM_KIND_MOVE, -30, -5, 0, 0, 0, 1, 1, 0, 0, false}},
      {"absolute move to where it is: nothing", TRANSFORM_KIND_MOVE,
       [](ToolState* s) { s->transformPosX = 30, s->transformPosY = 40; },
       {TRANSFORM_KIND_MOVE, 0, 0, 0, 0, 0, 1, 1, 0, 0, true}},
      {"45 degrees in tenths, about an absolute centre flipped to rows", TRANSFORM_KIND_ROTATE,
       [](ToolState* s) { s->transformRotate = 45, s->transformCentreX = 7, s->transformCentreY = 9; },
       {TRANSFORM_KIND_ROTATE, 0, 0, 7, 90, 450, 1, 1, 0, 0, false}},
      {"a centre relative to the selection's", TRANSFORM_KIND_ROTATE,
       [](ToolState* s) { s->transformRotate = -90, s->transformFlag35180 = 1; },
       {TRANSFORM_KIND_ROTATE, 0, 0, 40, 54, -900, 1, 1, 0, 0, false}},
      {"mirror negates the factor, about left and bottom", TRANSFORM_KIND_SCALE,
       [](ToolState* s) { s->transformFlag35182 = 1; },
       {TRANSFORM_KIND_SCALE, 0, 0, 30, 50, 0, -1, 1, 0, 0, false}},
      {"100 % both ways: nothing", TRANSFORM_KIND_SCALE, [](ToolState*) {},
       {TRANSFORM_KIND_SCALE, 0, 0, 30, 50, 0, 1, 1, 0, 0, true}},
      {"a factor of 0 is refused", TRANSFORM_KIND_SCALE, [](ToolState* s) { s->transformScaleY = 0; },
       {TRANSFORM_KIND_SCALE, 0, 0, 30, 50, 0, 1, 0, 0, 0, true}},
      {"size over the selection's", TRANSFORM_KIND_SIZE,
       [](ToolState* s) { s->transformSizeX = 10, s->transformSizeY = 30; },
       {TRANSFORM_KIND_SIZE, 0, 0, 30, 50, 0, 0.5, 3, 0, 0, false}},
      {"skew in tenths", TRANSFORM_KIND_SKEW, [](ToolState* s) { s->transformSkewY = -12; },
       {TRANSFORM_KIND_SKEW, 0, 0, 0, 0, 0, 1, 1, 0, -120, false}},
      {"skew 0, 0: nothing", TRANSFORM_KIND_SKEW, [](ToolState*) {},
       {TRANSFORM_KIND_SKEW, 0, 0, 0, 0, 0, 1, 1, 0, 0, true}},
  };
  for (const Case& c : cases) {
    const ToolState s = Values(c.set);
    const TransformOp op = TransformPageOp(&s, c.kind, kSel, kHeight);
    const TransformOp& w = c.want;
    EXPECT_EQ(op.kind, w.kind) << c.what;
    // The flag covers both a transform that changes nothing and one that is refused, as the row
    // with a factor of 0 shows.
    EXPECT_EQ(op.none, w.none) << c.what;
    EXPECT_EQ(op.dx, w.dx) << c.what;
    EXPECT_EQ(op.dy, w.dy) << c.what;
    EXPECT_EQ(op.angle, w.angle) << c.what;
    EXPECT_EQ(op.skewX, w.skewX) << c.what;
    EXPECT_EQ(op.skewY, w.skewY) << c.what;
    EXPECT_DOUBLE_EQ(op.sx, w.sx) << c.what;
    EXPECT_DOUBLE_EQ(op.sy, w.sy) << c.what;
    // A move and a skew have no centre on their pages, so cx and cy are left out of the comparison
    // for them.
    if (c.kind != TRANSFORM_KIND_MOVE && c.kind != TRANSFORM_KIND_SKEW) {
      EXPECT_EQ(op.cx, w.cx) << c.what;
      EXPECT_EQ(op.cy, w.cy) << c.what;
    }
  }
}

// One state passes through all the steps, so each flag set here stays on for the calls after it.
// The defaults depend on these flags: an absolute page starts at the selection's place, a relative
// one at 0, 0.
TEST(TransformPageDefaults, TheSelectionGivesEachPageItsStart) {
  ToolState s = {};
  s.pickCentreX = 40, s.pickCentreY = 54;  // the selection's centre
  TransformPageDefaults(&s, TRANSFORM_KIND_MOVE, kSel, kHeight);
  EXPECT_EQ(s.transformPosX, 30);
  EXPECT_EQ(s.transformPosY, 40) << "rows from the image's top";
  s.transformFlag35178 = 1;
  TransformPageDefaults(&s, TRANSFORM_KIND_MOVE, kSel, kHeight);
  EXPECT_EQ(s.transformPosX, 0);
  EXPECT_EQ(s.transformPosY, 0);
  // The absolute centre comes from the selection's centre with the row flipped: 99 - 54 = 45.
  TransformPageDefaults(&s, TRANSFORM_KIND_ROTATE, kSel, kHeight);
  EXPECT_EQ(s.transformCentreX, 40);
  EXPECT_EQ(s.transformCentreY, 45);
  s.transformFlag35180 = 1;
  TransformPageDefaults(&s, TRANSFORM_KIND_ROTATE, kSel, kHeight);
  EXPECT_EQ(s.transformCentreX, 0) << "the offset from the selection's centre";
  EXPECT_EQ(s.transformCentreY, 0);
  // The relative centre applied comes back to the pivot.
  s.transformRotate = 10;
  // The page holds the offset 0, 0 at this point, so a pivot of 40, 54 shows that TransformPageOp
  // adds the selection's centre back, in rows from the bottom and without a flip.
  const TransformOp op = TransformPageOp(&s, TRANSFORM_KIND_ROTATE, kSel, kHeight);
  EXPECT_EQ(op.cx, 40);
  EXPECT_EQ(op.cy, 54);
  TransformPageDefaults(&s, TRANSFORM_KIND_SIZE, kSel, kHeight);
  EXPECT_EQ(s.transformSizeX, 20);
  EXPECT_EQ(s.transformSizeY, 10);
}

class TransformPages : public DocumentPages {
 protected:
  // The mask pick tool's pages over a 100 x 100 image masked over `masked`.
  void OpenOverMask(const RectL* masked) {
    // The document and its mask have to be in place before the panel opens, because the tests read
    // the selection's values from the fields straight after this call.
    ActiveDocument(100, 100, masked);
    panel_ = Open(TOOL_MASK_PICK);
  }
  // A length field (position, centre, size) in pixels, as the page reads it.
  void TypePixels(HWND page, int id, double pixels, UINT code) {
    // Setting the value and telling the page are separate steps. The code decides what the page
    // does with it: VFN_EDITED stands for typing in progress, VFN_COMMITTED for a finished entry.
    VfSetValue(page, id, pixels, UNIT_PIXEL);
    Notice(page, id, code);
  }
  // Rounded to the nearest pixel, since a length held in another unit need not convert back to a
  // whole number.
  int ShownPixels(HWND page, int id) { return int(std::lround(VfGetValue(page, id, UNIT_PIXEL))); }
  // Stays 0 until a panel is opened; the tests that loop over several documents check it to open
  // the panel once and keep it.
  HWND panel_ = 0;
};

TEST_F(TransformPages, WithoutASelectionEveryFieldShowsZeroAndNothingApplies) {
  // Leftover values that are not 0, so the zeros expected below have to come from the pages and
  // not from an untouched state.
  GetToolState()->transformPosX = 12;
  GetToolState()->transformScaleX = 100;
  OpenOverMask(nullptr);
  EXPECT_EQ(SendMessageA(Tab(panel_), TCM_GETITEMCOUNT, 0, 0), 5);
  for (HWND page : {g_page12065, g_page12066, g_page12067, g_page12068, g_page12069}) {
    ASSERT_NE(page, 0u);
    // The pages do not all have the same controls, so an id is checked only where GetDlgItem finds
    // it.
    for (int id : {PAGE_TRANSFORM_X, PAGE_TRANSFORM_Y, PAGE_CENTRE_X, PAGE_CENTRE_Y})
      if (GetDlgItem(page, id)) { EXPECT_EQ(Shown(page, id), 0) << id; }
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, PAGE_TRANSFORM_APPLY)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, PAGE_TRANSFORM_COMMAND)));
  }
  // This button belongs to the panel itself and not to a page, so it is looked up once, outside
  // the loop.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel_, PAGE_TRANSFORM_FINISH)));
}

TEST_F(TransformPages, ARelativeMoveOfTenAndZeroMovesTheMaskTenPixelsRight) {
  // Columns 20 to 39 and rows 60 to 70 of a 100-row image; the top is shown as 99 - 70 = 29.
  const RectL masked = {20, 70, 39, 60};
  OpenOverMask(&masked);
  const HWND page = g_page12065;
  ASSERT_NE(page, 0u);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, PAGE_TRANSFORM_APPLY)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, PAGE_TRANSFORM_COMMAND))) << "objects only";
  EXPECT_EQ(ShownPixels(page, PAGE_TRANSFORM_X), 20) << "the selection's left";
  EXPECT_EQ(ShownPixels(page, PAGE_TRANSFORM_Y), 29) << "its top, from the image's top row";
  // CheckDlgButton changes the box without notifying the parent, so the Click after it is what
  // lets the page switch to relative values.
  CheckDlgButton(page, PAGE_TRANSFORM_OPTION, BST_CHECKED);
  Click(page, PAGE_TRANSFORM_OPTION);
  EXPECT_EQ(ShownPixels(page, PAGE_TRANSFORM_X), 0) << "relative: from where it is";
  // Committed and not just edited, because the move page stores a position only on a commit; Apply
  // would otherwise use the old offset of 0.
  TypePixels(page, PAGE_TRANSFORM_X, 10, VFN_COMMITTED);
  Click(page, PAGE_TRANSFORM_APPLY);
  RectL moved = {};
  // Both side edges go up by 10, from 20 and 39 to 30 and 49, while the rows stay, so the mask has
  // moved without being resized.
  DocGetMaskRect(&moved, doc_->record);
  EXPECT_EQ(moved.x0, 30);
  EXPECT_EQ(moved.x1, 49);
  EXPECT_EQ(moved.top, 70);
  EXPECT_EQ(moved.bottom, 60);
}

// The position shows in the document's measuring unit, as the property bar shows it, and a
// value typed there is taken in that unit; one shown and applied as it stands moves nothing,
// however fine the resolution.
TEST_F(TransformPages, ThePositionIsShownAndTypedInTheDocumentsUnit) {
  struct Case {
    int unit;
    int32_t resolution;  // dots per 1000 m
    double shownLeft, typed;
    int typedPixels;
  } cases[] = {
      {UNIT_INCH, 2834646, 0.5, 1, 72},            // 36 px at 72 dpi
      {UNIT_MILLIMETRE, 11811024, 37 * 25.4 / 300, 10, 118},  // 37 px at 300 dpi
      {UNIT_INCH, 23622047, 37.0 / 600, 0.25, 150},  // 600 dpi
      {UNIT_PIXEL, 2834646, 37, 7, 7},
  };
  for (const Case& c : cases) {
    const std::string what = "unit " + std::to_string(c.unit) + " at " +
                             std::to_string(c.resolution);
    // Each case needs a fresh document with its own unit and resolution. The pointer is cleared at
    // once so that it does not dangle while the next document is made.
    delete doc_;
    doc_ = nullptr;
    // At 72 dpi, 36 pixels are exactly 0.5 inch. The other cases use 37, which at 300 or 600 dpi
    // gives a value with no short decimal form.
    const int left = c.unit == UNIT_INCH && c.resolution == 2834646 ? 36 : 37;
    const RectL masked = {left, 70, left + 19, 60};
    ActiveDocument(100, 100, &masked);
    doc_->SetUnitX(c.unit);
    doc_->SetUnitY(c.unit);
    doc_->record->xResolution = doc_->record->yResolution = c.resolution;
    if (!panel_) panel_ = Open(TOOL_MASK_PICK);
    // The panel is kept from case to case, so the move page is shown again to pick up the new
    // document's selection, unit and resolution.
    ToolShowTransformPage(TRANSFORM_KIND_MOVE);
    const HWND page = g_page12065;
    // The tolerance admits a display cut to two decimals. At 600 dpi, 37 pixels are 0.0617 inch; a
    // shown 0.06 read back would be 36 pixels, which is why applying the untouched page is checked
    // next.
    EXPECT_NEAR(VfGetValue(page, PAGE_TRANSFORM_X, c.unit), c.shownLeft, 0.006) << what;
    const INT_PTR undo = doc_->undoList.GetCount();
    Click(page, PAGE_TRANSFORM_APPLY);
    EXPECT_EQ(doc_->undoList.GetCount(), undo) << what << ": the shown place is where it is";
    // The typed value is absolute: 10 mm at 300 dpi is 10 / 25.4 * 300 = 118.1, stored as pixel
    // 118.
    VfSetValue(page, PAGE_TRANSFORM_X, c.typed, c.unit);
    Notice(page, PAGE_TRANSFORM_X, VFN_COMMITTED);
    EXPECT_EQ(GetToolState()->transformPosX, c.typedPixels) << what;
  }
}

// OpenOverMask is not used here, because the unit and the resolution have to be set between making
// the document and opening the panel.
TEST_F(TransformPages, TheMovePageStoresOnlyACommitRoundedHalfAwayFromZero) {
  const RectL masked = {20, 70, 39, 60};
  ActiveDocument(100, 100, &masked);
  // 100 pixels a centimetre: 0.025 cm is half way between two pixels.
  doc_->SetUnitX(UNIT_CENTIMETRE);
  // In dots per 1000 m, 10000000 is 10000 a metre or 100 a centimetre. So 0.025 cm is 2.5 pixels
  // and rounds to 3, and -0.025 cm rounds to -3, where rounding half up would give -2.
  doc_->record->xResolution = 10000000;
  panel_ = Open(TOOL_MASK_PICK);
  const HWND page = g_page12065;
  ToolState* state = GetToolState();
  const auto type = [&](double centimetres, UINT code) {
    VfSetValue(page, PAGE_TRANSFORM_X, centimetres, UNIT_CENTIMETRE);
    Notice(page, PAGE_TRANSFORM_X, code);
  };
  type(0.025, VFN_EDITED);
  EXPECT_EQ(state->transformPosX, 20) << "typing alone stores nothing";
  type(0.025, VFN_COMMITTED);
  EXPECT_EQ(state->transformPosX, 3);
  type(-0.025, VFN_COMMITTED);
  EXPECT_EQ(state->transformPosX, -3);
}

TEST_F(TransformPages, SkewZeroAddsNothingToTheDocument) {
  const RectL masked = {20, 70, 39, 60};
  OpenOverMask(&masked);
  const INT_PTR undo = doc_->undoList.GetCount();
  // A result of 0 means that nothing was applied; the undo count confirms that no empty step was
  // recorded.
  EXPECT_EQ(ToolApplyTransformPage(g_page12069, GetToolState(), 0, TRANSFORM_KIND_SKEW), 0);
  EXPECT_EQ(doc_->undoList.GetCount(), undo);
  // Without a page window the values come from the state alone, which still holds the position the
  // panel filled in from the mask, so the distance to move is 0.
  EXPECT_EQ(ToolApplyTransformPage(0, GetToolState(), 0, TRANSFORM_KIND_MOVE), 0)
      << "the mask where it is";
}

// The scale page's mirror options reverse an axis: the mask comes out as the forward scale
// mirrored in its place, pixel for pixel, with a plain mirror for 100 %.
TEST_F(TransformPages, AMirroringScaleIsTheForwardScaleMirrored) {
  struct Case {
    int mirrorX, mirrorY, percentX, percentY;
  };
  const Case cases[] = {{1, 0, 100, 100}, {0, 1, 100, 100}, {1, 0, 50, 100}, {0, 1, 100, 50},
                        {1, 0, 200, 100}, {0, 1, 100, 200}, {1, 0, 200, 50}, {1, 1, 100, 100}};
  const RectL masked = {20, 70, 39, 61};  // 20 x 10
  ToolState* state = GetToolState();
  // The mask after the scale page's transform, or after its forward scale and the mirrors.
  const auto scaled = [&](const Case& c, bool forwardThenMirror) {
    delete doc_;
    doc_ = nullptr;
    ActiveDocument(100, 100, &masked);
    if (!panel_) panel_ = Open(TOOL_MASK_PICK);
    DocRecord* record = doc_->record;
    // A plain rectangle looks the same after a mirror. Four pixels of another level at the left
    // end of its bottom row make a missing or wrong flip visible on either axis.
    const RectL corner = {20, 61, 23, 61};  // shows which way the mask lies
    const ColorRec half = ClrPlain(CLR_GRAY, 90, 0, 0, 0);
    ImgPaintRect(nullptr, record->mask, &corner, &half);
    state->transformScaleX = c.percentX;
    state->transformScaleY = c.percentY;
    // transformFlag35182 reverses x and transformFlag35181 reverses y. The reference run clears
    // both and leaves the flipping to DocMirrorMask.
    state->transformFlag35182 = forwardThenMirror ? 0 : c.mirrorX;
    state->transformFlag35181 = forwardThenMirror ? 0 : c.mirrorY;
    // A forward scale of 100 by 100 has nothing to do and would not return 1, so the reference run
    // skips it and only mirrors.
    const bool forwardRuns = c.percentX != 100 || c.percentY != 100;
    if (!forwardThenMirror || forwardRuns) {
      EXPECT_EQ(ToolApplyTransformPage(0, state, 0, TRANSFORM_KIND_SCALE), 1);
    }
    if (forwardThenMirror) { EXPECT_EQ(DocMirrorMask(record, c.mirrorX, c.mirrorY), 1); }
    std::vector<uint8_t> levels;
    // The whole image is read, not just the mask's bounds, so that pixels left behind outside them
    // are found as well.
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) levels.push_back(*Px(record->mask, x, y));
    return std::make_pair(record->maskBounds, levels);
  };
  for (const Case& c : cases) {
    const auto [bounds, levels] = scaled(c, false);
    const auto [expectedBounds, expectedLevels] = scaled(c, true);
    const std::string what = std::to_string(c.percentX) + (c.mirrorX ? " mirrored x " : " x ") +
                             std::to_string(c.percentY) + (c.mirrorY ? " mirrored" : "");
    EXPECT_EQ(bounds, expectedBounds) << what;
    EXPECT_EQ(levels, expectedLevels) << what;
  }
  // The state is reached through GetToolState and outlives this loop, so the mirror flags are
  // switched off again.
  state->transformFlag35181 = state->transformFlag35182 = 0;
}

TEST_F(TransformPages, KeepingProportionsLinksTheSizeByTheSelectionsAspectAndTheScaleAlike) {
  const RectL masked = {0, 99, 199, 0};  // 200 x 100
  ActiveDocument(200, 100, &masked);
  // Set before the panel opens, which then starts on this tab; the index counts from 0, so 3 is
  // the fourth page.
  GetToolState()->settingsPage = 3;
  panel_ = Open(TOOL_MASK_PICK);
  ToolState* state = GetToolState();
  const HWND size = g_page12068;
  EXPECT_EQ(SendMessageA(Tab(panel_), TCM_GETCURSEL, 0, 0), 3) << "the page shown last";
  EXPECT_EQ(ShownPixels(size, PAGE_TRANSFORM_X), 200);
  EXPECT_EQ(ShownPixels(size, PAGE_TRANSFORM_Y), 100);
  CheckDlgButton(size, PAGE_TRANSFORM_OPTION, BST_CHECKED);
  Click(size, PAGE_TRANSFORM_OPTION);
  // Here an edit is enough to update the partner field, unlike on the move page. The selection's
  // 200 x 100 sets the ratio: a width of 50 gives 50 * 100 / 200 = 25, and a height of 30 gives a
  // width of 60.
  TypePixels(size, PAGE_TRANSFORM_X, 50, VFN_EDITED);
  EXPECT_EQ(ShownPixels(size, PAGE_TRANSFORM_Y), 25);
  EXPECT_EQ(state->transformSizeY, 25);
  TypePixels(size, PAGE_TRANSFORM_Y, 30, VFN_COMMITTED);
  EXPECT_EQ(ShownPixels(size, PAGE_TRANSFORM_X), 60);

  const HWND scale = g_page12067;
  // Percentages are linked one to one and not by the aspect: 40 in one field puts 40 in the other,
  // although the selection is twice as wide as it is high.
  Type(scale, PAGE_TRANSFORM_Y, 40, VFN_EDITED);
  EXPECT_EQ(Shown(scale, PAGE_TRANSFORM_X), 40) << "the box is shared by both pages";
  EXPECT_EQ(state->transformScaleX, 40);
  EXPECT_EQ(state->transformScaleY, 40);
}

}  // namespace
