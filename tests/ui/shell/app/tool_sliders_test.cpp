// The property bar's sliders: the nib size's logarithmic scale and its box, the tool-value
// sliders only for their tools, and the opacity slider: one history entry a move, nothing
// without a document or a selection.
#include "document/commands/frame_commands.h"
#include "document/docclass/image_document.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "raster/image.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/tool_road.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/tool_sliders.h"
#include "tools/settings/toolbox.h"
#include "tools/tool_state.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"

namespace {

// The expected positions follow 999 * log(size) / log(999): size 10 gives 333.05, so 333, and size
// 2 gives 100.26, so 100. On the way back position 333 stands for 9.997 and 666 for 99.93, so the
// inverse has to round; cutting off would turn 10 into 9 and 100 into 99.
TEST(NibSizeScale, SizesAndPositionsOnTheLogarithmicScale) {
  const struct {
    int size, position;
  } cases[] = {{10, 333}, {2, 100}, {100, 666}, {1, 1}, {999, 999}};
  for (const auto& c : cases) {
    EXPECT_EQ(NibSizeToPosition(c.size, 999), c.position) << c.size;
    EXPECT_EQ(NibPositionToSize(c.position, 999), c.size) << c.position;
  }
  // Sizes outside the scale end on its nearest end. Position 1 is the lowest, although the
  // logarithm of size 1 is 0.
  EXPECT_EQ(NibSizeToPosition(5000, 999), 999);
  EXPECT_EQ(NibSizeToPosition(0, 999), 1);
  EXPECT_EQ(NibPositionToSize(0, 999), 1);
  // The logarithm of 1 is 0 and cannot divide, so a maximum of 1 hands the size back as it came,
  // even a 7 above that maximum.
  EXPECT_EQ(NibSizeToPosition(7, 1), 7) << "no scale for a range of one";
}

TEST(FrameTicks, ATickAFrameUpTo20FramesThenAboutTen) {
  EXPECT_EQ(FrameTickFrequency(1, 20), 1);
  EXPECT_EQ(FrameTickFrequency(1, 21), 2);
  // Frames 5 to 104 are 100 frames, and a step of 11 sets ten ticks, 5, 16 and so on, with the
  // last exactly on 104. What counts is the length of the range, not its last number.
  EXPECT_EQ(FrameTickFrequency(5, 104), 11);
}

class ToolSliders : public DocWindowTest {
 protected:
  CAppToolbar* Bar() { return FindBarById(BAR_PROPERTY, PropBarUpdateTarget()); }
  // Puts a slider of the test's own on the property bar. Attach also gives it the number box that
  // BoxText and the typing tests use; the test ends it with Delete.
  template <class T>
  T* Make(UINT id, T* slider) {
    slider->commandId = id;
    slider->Attach(Bar(), 0);
    return slider;
  }
  void Select(int toolId) {
    // The tool is chosen as by a command from the keyboard: the high word 1 is the notification
    // code of an accelerator. Pump then lets posted messages arrive before the test looks at the
    // tool's state.
    g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(toolId, 1), 0);
    Pump();
  }
  // A sequence of `count` frames in a window.
  CImageDocument* OpenFrames(int count) {
    FrameSeq* seq = FrameSeqCreate(count, IMG_RGB24, nullptr, 16, 12, 1);
    // Null stands for a failed sequence as well as a failed window, so callers assert the result
    // before they reach for its record.
    if (seq == nullptr || OpenDocWindow(DocFromFrameSeq(seq, 1)) != 1) return nullptr;
    Pump();
    return GetActiveDocument();
  }
  static std::string BoxText(CBarSlider* slider) {
    CString text;
    slider->numberBox->GetWindowText(text);
    return text.GetString();
  }
};

TEST_F(ToolSliders, TheNibSliderShowsAndTakesSizes) {
  Select(34526);
  auto* slider = Make(ID_BAR_NIB_SIZE, new CNibSizeSlider);
  ASSERT_NE(slider->numberBox, nullptr);
  ToolState* state = GetToolState();
  ToolStateSetSize(state, 10);
  slider->Refresh();
  EXPECT_EQ(slider->GetPos(), 333);
  EXPECT_EQ(BoxText(slider), "10") << "the box shows the size, not the position";
  // A position moved by the keyboard is applied as its size; the brush no longer matches.
  state->presetIndex = 2;
  state->presetChanged = 0;
  // TBM_SETPOS moves the thumb without notifying anyone, so the handler is called by hand. It
  // applies the position the thumb already has and does not step it: 666 becomes size 100.
  slider->SendMessage(TBM_SETPOS, TRUE, 666);
  slider->OnLineUp();
  EXPECT_EQ(ToolStateGetSize(state), 100);
  EXPECT_EQ(state->presetIndex, -1);
  EXPECT_EQ(state->presetChanged, 1);
  // Typed: clamped to 999.
  slider->numberBox->SetWindowText("5000");
  // The typed text is taken by a direct call, with no key or change of focus. The size held back
  // to 999 must also reach the thumb and be written over the 5000 in the box.
  static_cast<CNibSizeEdit*>(slider->numberBox)->TakeTypedSize();
  EXPECT_EQ(ToolStateGetSize(state), 999);
  EXPECT_EQ(slider->GetPos(), 999);
  EXPECT_EQ(BoxText(slider), "999");
  // While a preset is being announced the brush stays as it is.
  state->presetFlag = 1;
  state->presetIndex = 4;
  state->presetChanged = 0;
  slider->SendMessage(TBM_SETPOS, TRUE, 100);
  slider->OnLineDown();
  // The size itself still follows the slider, position 100 being size 2; presetFlag holds back
  // just the two preset fields.
  EXPECT_EQ(ToolStateGetSize(state), 2);
  EXPECT_EQ(state->presetIndex, 4);
  EXPECT_EQ(state->presetChanged, 0);
  state->presetFlag = 0;
  slider->Delete();
}

// The slider belongs to tool 34530. Under 34533 its handler must leave transparencyStart at 40,
// though the thumb stands at 70.
TEST_F(ToolSliders, AToolValueSliderActsOnlyForItsTool) {
  Select(34533);
  auto* slider = Make(ID_BAR_TRANSPARENCY_START, new CTool34530Slider1);
  g_toolState.transparencyStart = 40;
  slider->SendMessage(TBM_SETPOS, TRUE, 70);
  slider->OnPageUp();
  EXPECT_EQ(g_toolState.transparencyStart, 40);
  Select(34530);
  // The position is set again so that this half does not depend on what the ignored call left of
  // the thumb.
  slider->SendMessage(TBM_SETPOS, TRUE, 70);
  slider->OnPageUp();
  EXPECT_EQ(g_toolState.transparencyStart, 70);
  g_toolState.transparencyStart = 15;
  slider->Refresh();
  EXPECT_EQ(slider->GetPos(), 15);
  slider->Delete();
}

TEST_F(ToolSliders, TheOpacitySliderNeedsADocumentAndKeepsItsPlaceWithoutASelection) {
  auto* slider = Make(ID_BAR_OBJECT_OPACITY, new CObjectOpacitySlider);
  // 42 is a mark: a Refresh that wrote any default would move the thumb off it.
  slider->SendMessage(TBM_SETPOS, TRUE, 42);
  slider->OnLineUp();  // no document: nothing
  slider->Refresh();
  EXPECT_EQ(slider->GetPos(), 42);
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  slider->Refresh();
  EXPECT_EQ(slider->GetPos(), 42) << "nothing selected";
  slider->Delete();
}

TEST_F(ToolSliders, TheOpacitySliderSetsTheSelectedObjectsOpacityAsOneHistoryEntry) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  CImageDocument* doc = GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  // The edges are inclusive, so 0 to 9 covers the image's 10 pixels each way.
  const RectL rect = {0, 9, 9, 0};
  ObjectNode* node = NodeCreate(ImgCreate(IMG_RGB24, 10, 10, RES_96DPI, RES_96DPI,
                                          IMG_STORE_TILES, nullptr, nullptr));
  ASSERT_NE(node, nullptr);
  node->rect = node->box = rect;
  node->selected = 1;
  DocAppendObject(doc->record, node);
  const int opacity = node->opacity;
  // Counted once the object is in the document, so that the difference below comes from the slider
  // alone.
  const INT_PTR entries = doc->undoList.GetCount();
  auto* slider = Make(ID_BAR_OBJECT_OPACITY, new CObjectOpacitySlider);
  slider->Refresh();
  EXPECT_EQ(slider->GetPos(), opacity);
  slider->SendMessage(TBM_SETPOS, TRUE, 60);
  slider->OnPageUp();
  EXPECT_EQ(node->opacity, 60);
  EXPECT_EQ(doc->undoList.GetCount(), entries + 1);
  slider->Delete();
}

TEST_F(ToolSliders, TheFrameSliderSpansTheFramesOfTheActiveDocument) {
  auto* slider = Make(ID_BAR_FRAME, new CFrameSlider);
  // A position outside the empty range of 0 to 1 shows that Refresh sets the thumb back as well as
  // the range.
  slider->SendMessage(TBM_SETPOS, TRUE, 7);
  slider->Refresh();
  EXPECT_EQ(slider->GetRangeMin(), 0) << "no document";
  EXPECT_EQ(slider->GetRangeMax(), 1);
  EXPECT_EQ(slider->GetPos(), 0);
  slider->OnPageUp();  // nothing to go to
  CImageDocument* doc = OpenFrames(20);
  ASSERT_NE(doc, nullptr);
  FrameSeq* seq = doc->record->frames;
  slider->Refresh();
  EXPECT_EQ(slider->GetRangeMin(), 1);
  EXPECT_EQ(slider->GetRangeMax(), 20);
  EXPECT_EQ(slider->GetPos(), 1);
  EXPECT_EQ(BoxText(slider), "1") << "the position the new range gave";
  // Going to a frame does not move the slider by itself here; the next Refresh reads the current
  // frame.
  FrameSeqGoTo(seq, 4);
  slider->Refresh();
  EXPECT_EQ(slider->GetPos(), 4);
  EXPECT_EQ(BoxText(slider), "4");
  // While the frames play the slider stays.
  seq->playing = 1;
  // Frame 6 is current now, yet Refresh must leave the thumb on 4, because playing is set.
  FrameSeqGoTo(seq, 6);
  slider->Refresh();
  EXPECT_EQ(slider->GetPos(), 4);
  seq->playing = 0;
  slider->Delete();
}

// Dragged from frame 3 to 7: frames 4 to 7 show on the way without history, and the release
// leaves one go-to from frame 3, which undo takes back.
TEST_F(ToolSliders, ADraggedFrameSliderLeavesOneGoToFromWhereTheDragBegan) {
  CImageDocument* doc = OpenFrames(8);
  ASSERT_NE(doc, nullptr);
  FrameSeq* seq = doc->record->frames;
  FrameSeqGoTo(seq, 3);
  auto* slider = Make(ID_BAR_FRAME, new CFrameSlider);
  // Brings the slider to the range 1 to 8 and to frame 3 before the drag; the counts below are
  // taken after the go-to that led there.
  slider->Refresh();
  const INT_PTR entries = doc->undoList.GetCount();
  const INT_PTR recorded = doc->history->GetCount();
  slider->Pressed();
  for (int frame = 4; frame <= 7; ++frame) {
    slider->SendMessage(TBM_SETPOS, TRUE, frame);
    slider->OnThumbTrack(frame);
    EXPECT_EQ(FrameSeqCurrentNumber(seq), frame);
    EXPECT_EQ(doc->undoList.GetCount(), entries) << frame;
  }
  slider->Released();
  EXPECT_EQ(slider->tracked, 0);
  // A release brings both calls, Released and then OnThumbPosition. The counts are checked after
  // the two, so a second entry from either would show.
  slider->OnThumbPosition(7);
  EXPECT_EQ(FrameSeqCurrentNumber(seq), 7);
  EXPECT_EQ(doc->undoList.GetCount(), entries + 1);
  ASSERT_EQ(doc->history->GetCount(), recorded + 1) << "the frames on the way are not recorded";
  EXPECT_EQ(RecordedCall(doc->history->GetList().GetTail()),
            (std::vector<int32_t>{AUTO_ID_FRAME_GOTO, 7}));
  ASSERT_EQ(doc->Undo(), 1);
  // Back to 3, where the drag began, not to 6, the frame shown just before the last one.
  EXPECT_EQ(FrameSeqCurrentNumber(seq), 3);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(FrameSeqCurrentNumber(seq), 7);
  // A keyboard step goes to the next frame at once, as one history entry.
  slider->SendMessage(TBM_SETPOS, TRUE, 8);
  slider->OnLineDown();
  EXPECT_EQ(FrameSeqCurrentNumber(seq), 8);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(FrameSeqCurrentNumber(seq), 7);
  slider->Delete();
}

// The size typed on the bar is saved with the tool's settings and read at the next start.
TEST_F(ToolSliders, ASizeTypedOnTheBarIsKeptForTheNextStart) {
  Select(34526);
  auto* slider = Make(ID_BAR_NIB_SIZE, new CNibSizeSlider);
  slider->numberBox->SetWindowText("40");
  static_cast<CNibSizeEdit*>(slider->numberBox)->TakeTypedSize();
  EXPECT_EQ(ToolStateGetSize(GetToolState()), 40);
  // The slider goes before Stop, while the bar it is attached to still stands.
  slider->Delete();
  Select(34501);
  Select(34526);
  EXPECT_EQ(ToolStateGetSize(GetToolState()), 40) << "kept over a change of tool";
  Stop();
  // Overwrites the size left in memory, after Stop so that the 3 is not what gets saved. The 40
  // found after the second start can then come from the stored settings alone.
  ToolStateSetSize(GetToolState(), 3);
  app_ = std::make_unique<TestImageApp>();
  ASSERT_TRUE(Start());
  Pump();
  Select(34526);
  EXPECT_EQ(ToolStateGetSize(GetToolState()), 40);
}

}  // namespace
