// A document of frames run through the frame's command route: every command of the Image, Mask,
// Object and Effects pop-ups (the Frames pop-up too) undone and redone twice gives back every
// frame's pixels, the current frame, the frame count and the frames' delay as before and after,
// and its recorded calls replayed on a fresh copy make the same frames.
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/script_run.h"
#include "document/coverage.h"
#include "document/doc_mask.h"
#include "document/docclass/image_document.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "effects/effect_dialog.h"
#include "platform/resource/resource.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "raster/painting/paint_rect.h"
#include "tests/raster/rect_print.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "tests/ui/shell/app/sweep_documents.h"
#include "ui/shell/accessors.h"

namespace {

constexpr int32_t FRAMES = 3, CURRENT = 2, DELAY = 70;

// Three patterned RGB frames, the second shown, with a mask over the middle; with `object`, a
// selected object with a mask of its own over them too.
DocRecord* StartFrames(bool object) {
  FrameSeq* seq = FrameSeqCreate(FRAMES, IMG_RGB24, nullptr, 96, 64, 1);
  if (!seq) return nullptr;
  for (int32_t n = 1; n <= FRAMES; ++n) SweepPattern(FrameSeqGoTo(seq, n), 3 * n);
  seq->frameDelay = DELAY;
  DocRecord* record = DocFromFrameSeq(seq, CURRENT);
  if (!record) return nullptr;
  DocSetFileName(record, "frames.gif");
  record->xResolution = record->yResolution = RES_96DPI;
  record->formatId = FRAME_SEQUENCE_FORMAT;
  const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  const RectL middle = {20, 48, 70, 12};
  ImgPaintRectSolid(nullptr, DocGetMask(record, 1, 0), &middle, &open);
  DocRedrawMaskAnew(nullptr, record, 0);
  DocMaskChanged(record);
  if (object) SweepAddObject(record, {30, 40, 42, 30}, 5);
  DocUpdateCoverage(record, nullptr);
  return record;
}

// The document of frames: its size and mode, mask, objects, and each frame's pixels with the
// current frame, the count, the first number and the delay; the frame shown is the current one.
std::string FramesLook(DocRecord* record) {
  std::ostringstream out;
  out << record->width << "x" << record->height << " mode " << record->colorMode << " mask "
      << (record->mask ? std::to_string(SweepHash(ImagePixels(record->mask))) : "none")
      << (record->objects->bitmap->mask == record->mask ? "" : " (not on the frame)");
  for (ObjectNode* n = record->objects->next; n; n = n->next)
    out << " object " << n->rect << " " << SweepHash(ImagePixels(n->bitmap));
  FrameSeq* seq = record->frames;
  if (!seq) return out.str() + " no frames " + std::to_string(SweepHash(ImagePixels(record->objects->bitmap)));
  out << " frames " << seq->frameCount << " current " << FrameSeqCurrentNumber(seq) << " first "
      << seq->firstNumber << " delay " << seq->frameDelay << ":";
  for (int32_t i = 0; i < seq->frameCount; ++i) {
    FrameOpened opened;
    ImageHeader* frame = FrameSeqOpenFrame(seq, FrameSeqNumberOf(seq, i), &opened);
    out << " " << (frame ? SweepHash(ImagePixels(frame)) : 0);
    FrameSeqCloseOpened(&opened);
  }
  const bool shows = SweepHash(ImagePixels(record->objects->bitmap)) == SweepHash(ImagePixels(seq->image));
  out << (shows ? "" : " (the base shows another image)");
  return out.str();
}

class FramesSweep : public DocWindowTest {
 protected:
  void SetUp() override {
    DocWindowTest::SetUp();
    effects_ = EffectSetDialogRunner(SweepEffectDefaults);
    timer_ = SetTimer(0, 0, 1, SweepAnswerDialog);
  }
  void TearDown() override {
    KillTimer(0, timer_);
    EffectSetDialogRunner(effects_);
    DocWindowTest::TearDown();
  }
  static CImageDocument* Open(bool object) {
    if (OpenDocWindow(StartFrames(object)) != 1) return nullptr;
    Pump();
    return GetActiveDocument();
  }
  static void Close(CImageDocument* doc) {
    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
    Pump();
  }
  // Empty when the command undoes and redoes exactly twice over and replays alike.
  std::string Sweep(UINT id, bool object) {
    CImageDocument* doc = Open(object);
    if (!doc) return "the document did not open";
    g_sweepDialogTicks = 0;
    if (EnabledState(id) != 1) {
      Close(doc);
      return "greyed";
    }
    const INT_PTR from = doc->history->GetCount();
    const std::string before = FramesLook(doc->record);
    const CCommand* newest = doc->GetUndoTop();
    SendMessageA(g_hwndMain, WM_COMMAND, id, 0);
    WaitIdle();
    if (GetActiveDocument() != doc) return "another document came up";
    const std::string after = FramesLook(doc->record);
    std::string wrong;
    if (after == before && doc->GetUndoTop() == newest) {
      Close(doc);
      return "changed nothing";
    }
    for (int round = 1; round <= 2 && wrong.empty(); ++round) {
      SendMessageA(g_hwndMain, WM_COMMAND, 33050, 0);  // Undo
      WaitIdle();
      if (FramesLook(doc->record) != before)
        wrong += "undone:\n  before " + before + "\n  undone " + FramesLook(doc->record) + "\n";
      SendMessageA(g_hwndMain, WM_COMMAND, 33068, 0);  // Redo
      WaitIdle();
      if (FramesLook(doc->record) != after)
        wrong += "redone:\n  after  " + after + "\n  redone " + FramesLook(doc->record) + "\n";
    }
    // The calls as the undoes and redoes left them.
    CCommandHistory script(AutoMethodTypeInfo(), "sweep");
    for (INT_PTR i = from; i < doc->history->GetCount(); ++i)
      script.GetList().AddTail(new CHistoryEntry(*doc->history->EntryAt(i)));
    Close(doc);
    if (!wrong.empty()) return wrong;
    if (script.GetCount() == 0) return "no call recorded";
    CImageDocument* again = Open(object);
    if (!again) return "the copy did not open";
    ReplayFailure failure;
    const bool played =
        AutoPlayList(script, again, ActiveImageView(), AUTO_REPLAY_STOP_AT_FAILURE, &failure);
    WaitIdle();
    if (!played)
      wrong = "the replay failed: " + std::string(AutoReplayFailureText(failure).GetString());
    else if (FramesLook(again->record) != after)
      wrong = "the replay differs:\n  direct   " + after + "\n  replayed " + FramesLook(again->record);
    Close(again);
    return wrong;
  }

  EffectDialogRunner effects_ = nullptr;
  UINT_PTR timer_ = 0;
};

// The commands that edit no frame (play and stop, the mask's display, the mask's files), make
// documents of their own (Duplicate, the channel splits) or need a file chosen (Insert from
// File), and those a document of frames does not offer: the conversions to CMYK, inks and Lab,
// straightening, the sequence commands of a still image or of a partly read file; the rest
// need what neither start has (a plug-in, the crop tool's rectangle, a path, a checkpoint).
const std::set<UINT> kNotSwept = {
    35264, 35265, 33197, 33198, 33180, 33181, 34448, 33109, 33110, 33111, 33112, 33113, 33143,
    35267, 34434, 34435, 34436, 34447, 35271, 35272, 35273, 33500, 34449,
    34581,  // Links: the objects' image-map texts, which no script carries
};

TEST_F(FramesSweep, EveryCommandUndoesRedoesAndReplaysOnEveryFrame) {
  // Image, Effects, Mask and Object pop-ups; the Object pop-up's commands over a selected
  // object, the others over the mask alone.
  std::map<UINT, std::string> commands, objects;
  const HMENU bar = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(10221));
  ASSERT_TRUE(bar);
  for (int position : {3, 4, 5}) SweepMenuCommands(GetSubMenu(bar, position), commands);
  SweepMenuCommands(GetSubMenu(bar, 6), objects);
  DestroyMenu(bar);
  for (const auto& [list, object] : {std::pair{&commands, false}, std::pair{&objects, true}}) {
    for (const auto& [id, text] : *list) {
      if (kNotSwept.count(id)) continue;
      g_boxes.clear();
      const std::string wrong = Sweep(id, object);
      // A command greyed on its start, or one whose dialog's defaults change nothing, passes.
      if (wrong != "greyed" && wrong != "changed nothing") {
        EXPECT_EQ(wrong, "") << id << " " << text << (object ? " over an object" : "");
      }
    }
  }
}

}  // namespace
