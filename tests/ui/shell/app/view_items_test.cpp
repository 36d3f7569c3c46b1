// The drawing view's own menu items: zoom, rulers, grid, guides and their snaps, and the guide
// dialog are grey while commands are only recorded, and the zoom items while the frames play.
#include <gtest/gtest.h>

#include "automation/macro_script.h"
#include "document/doc_types.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "ui/shell/image_view.h"

namespace {

constexpr UINT kZoomItems[] = {ID_VIEW_ZOOM_25,  ID_VIEW_ZOOM_100, ID_VIEW_ZOOM_1600,
                               ID_VIEW_ZOOM_FIT, ID_VIEW_ZOOM_ACTUAL, ID_VIEW_ZOOM_IN,
                               ID_VIEW_ZOOM_OUT};
constexpr UINT kSwitchItems[] = {ID_VIEW_RULERS,      ID_VIEW_GRID,       ID_VIEW_SNAP_GRID,
                                 ID_VIEW_GUIDES,      ID_VIEW_SNAP_GUIDES, ID_VIEW_GUIDE_DIALOG};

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

}  // namespace
