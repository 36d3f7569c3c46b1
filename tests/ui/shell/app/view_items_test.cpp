// The drawing view's own menu items: zoom, rulers, grid, guides and their snaps, the guide
// dialog and the outlines are grey while commands are only recorded, and the zoom items while
// the frames play; the outline items hide and show the moving outline of the mask or of the
// objects.
#include <gtest/gtest.h>

#include <vector>

#include "automation/macro_script.h"
#include "document/doc_mask.h"
#include "document/doc_types.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "document/interaction/marquee.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "tests/platform/user/virtual_clock.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "ui/shell/image_view.h"

namespace {

constexpr UINT kZoomItems[] = {ID_VIEW_ZOOM_25,  ID_VIEW_ZOOM_100, ID_VIEW_ZOOM_1600,
                               ID_VIEW_ZOOM_FIT, ID_VIEW_ZOOM_ACTUAL, ID_VIEW_ZOOM_IN,
                               ID_VIEW_ZOOM_OUT};
constexpr UINT kSwitchItems[] = {ID_VIEW_RULERS,       ID_VIEW_GRID,         ID_VIEW_SNAP_GRID,
                                 ID_VIEW_GUIDES,       ID_VIEW_SNAP_GUIDES,  ID_VIEW_GUIDE_DIALOG,
                                 ID_VIEW_MASK_OUTLINE, ID_VIEW_OBJECT_OUTLINES};

TEST_F(DocWindowTest, TheViewsItemsAreGreyWhileCommandsAreOnlyRecorded) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  ASSERT_NE(g_macroScript, nullptr);
  for (bool recordOnly : {false, true}) {
    g_macroScript->recordOnly = recordOnly;
    for (UINT id : kZoomItems) EXPECT_EQ(EnabledState(id), recordOnly ? 0 : 1) << id;
    for (UINT id : kSwitchItems) EXPECT_EQ(EnabledState(id), recordOnly ? 0 : 1) << id;
  }
  g_macroScript->recordOnly = 0;
  // The switches keep showing their state.
  SendFrameCommand(ID_VIEW_GRID);
  g_macroScript->recordOnly = 1;
  EXPECT_EQ(UpdatedState(ID_VIEW_GRID).checked, 1);
  EXPECT_EQ(UpdatedState(ID_VIEW_ZOOM_100).checked, 1);
  g_macroScript->recordOnly = 0;
}

TEST_F(DocWindowTest, TheZoomItemsAreGreyWhileTheFramesPlay) {
  FrameSeq* seq = FrameSeqCreate(3, IMG_GRAY8, nullptr, 40, 30, 1);
  ASSERT_NE(seq, nullptr);
  DocRecord* record = DocFromFrameSeq(seq, 1);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(OpenDocWindow(record), 1);
  Pump();
  for (int playing : {0, 1}) {
    record->frames->playing = playing;
    for (UINT id : kZoomItems) EXPECT_EQ(EnabledState(id), playing ? 0 : 1) << id;
    EXPECT_EQ(EnabledState(ID_VIEW_GRID), 1) << "only the zoom waits";
  }
  record->frames->playing = 0;
}

// The test image with a mask over all of it, or with one masked object in its middle.
DocRecord* OutlinedRecord(int kind) {
  DocRecord* record = TestRecord();
  if (kind == MARQUEE_MASK) {
    EXPECT_NE(DocGetMask(record, 1, 255), nullptr);
    return record;
  }
  const ColorRec blue = ClrPlain(CLR_RGB, 0, 0, 255, 0), open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  ObjectNode* node = NodeCreate(ImgCreate(1, 48, 32, RES_96DPI, RES_96DPI, 2, &blue, nullptr));
  node->rect = node->box = {24, 47, 71, 16};
  node->nodeMask = ImgCreate(IMG_MASK8, 48, 32, 0, 0, 2, &open, nullptr);
  node->visible = node->editable = 1;
  DocAppendObject(record, node);
  return record;
}

// The view's pixels on the screen.
std::vector<uint32_t> Shot(CImageView* view) {
  Pump();
  Surface screen;
  EXPECT_TRUE(HeadlessScreenshot(&screen));
  RECT r;
  view->GetWindowRect(&r);
  std::vector<uint32_t> pixels;
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x) pixels.push_back(screen.pixels[y * screen.stride + x]);
  return pixels;
}

// One tick of the outlines' timer that draws the kind.
void Tick(CImageView* view, int kind) {
  g_marquee.current = kind;
  MarqueeTimerProc(view->m_hWnd, WM_TIMER, MARQUEE_TIMER_ID, 0);
}

TEST_F(DocWindowTest, TheOutlineItemsHideAndShowTheOutlineTheyName) {
  // On the virtual clock the outlines' timer fires only in Tick: on the real one a slow pump
  // lets it draw dashes into the screens the case compares.
  const VirtualClock clock;
  const struct {
    UINT id;
    int kind, other;
  } cases[] = {{ID_VIEW_MASK_OUTLINE, MARQUEE_MASK, MARQUEE_OBJECTS},
               {ID_VIEW_OBJECT_OUTLINES, MARQUEE_OBJECTS, MARQUEE_MASK}};
  for (const auto& c : cases) {
    DocRecord* record = OutlinedRecord(c.kind);
    ASSERT_EQ(OpenDocWindow(record), 1);
    CImageView* view = ActiveImageView();
    ASSERT_NE(view, nullptr);
    if (c.kind == MARQUEE_MASK) { ASSERT_EQ(DocRedrawMaskAnew(view, record, 0), 1); }
    ViewRebuildMarquees(view);
    const std::vector<uint32_t> plain = Shot(view);
    EXPECT_EQ(UpdatedState(c.id).checked, 1) << c.id;
    Tick(view, c.kind);
    EXPECT_NE(Shot(view), plain) << c.id << ": the outline is drawn";

    SendFrameCommand(c.id);
    EXPECT_EQ(MarqueeIsShown(c.kind), 0) << c.id;
    EXPECT_EQ(MarqueeIsShown(c.other), 1) << c.id << ": the other outline stays";
    EXPECT_EQ(UpdatedState(c.id).checked, 0) << c.id;
    EXPECT_EQ(Shot(view), plain) << c.id << ": the dashes are painted over";
    Tick(view, c.kind);
    EXPECT_EQ(Shot(view), plain) << c.id << ": a hidden outline is not drawn";

    SendFrameCommand(c.id);
    EXPECT_EQ(UpdatedState(c.id).checked, 1) << c.id;
    Tick(view, c.kind);
    EXPECT_NE(Shot(view), plain) << c.id << ": shown again";
  }
}

}  // namespace
