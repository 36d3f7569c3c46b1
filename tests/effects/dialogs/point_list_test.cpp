// The step-list dialog base: each chosen step applied to the current result alone, the result
// handed to OK without a replay, undoing the only step back to the source, and the buttons'
// mnemonics.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/point_list_effect_dlg.h"
#include "effects/effect_dialog.h"
#include "effects/effect_target.h"
#include "effects/step_list_effect.h"
#include "platform/user/dialog.h"
#include "platform/user/queue.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"

namespace {

// The document and the images made in Over share this size, so their bytes can be compared
// directly.
constexpr int WIDTH = 120, HEIGHT = 90;

// Counts the steps that go through the virtual call, whether the dialog or the command makes it.
// That is how the tests tell one new step from a replay of the list.
class CCountedSteps : public CStepEffect12174 {
 public:
  using CStepEffect12174::CStepEffect12174;
  int ApplyStep(DrawContext* ctx, ImageHeader* dst, const RectL& dstRect, ImageHeader* src,
                const RectL& srcRect, int32_t kind, int32_t a, int32_t b, int32_t c) override {
    ++calls;
    return CStepEffect12174::ApplyStep(ctx, dst, dstRect, src, srcRect, kind, a, b, c);
  }
  // The step over an image of these bytes, outside the count.
  std::vector<uint8_t> Over(const std::vector<uint8_t>& bytes, int32_t kind) {
    ImageHeader* src = ImageOfBytes(IMG_RGB24, WIDTH, HEIGHT, bytes);
    ImageHeader* dst = ImageOfBytes(IMG_RGB24, WIDTH, HEIGHT, bytes);
    // The edges are inclusive, in the order x0, top, x1, bottom: {0, 89, 119, 0} covers all 120 by
    // 90 pixels.
    const RectL whole = {0, HEIGHT - 1, WIDTH - 1, 0};
    std::vector<uint8_t> out;
    if (src && dst &&
        CStepEffect12174::ApplyStep(nullptr, dst, whole, src, whole, kind, stepValueA,
                                    stepValueB, stepValueC) == EFFECT_DONE)
      out = ImageBytes(dst);
    ImgFree(src);
    ImgFree(dst);
    return out;
  }
  // Static, so that it can be read after the run without touching the command.
  static int calls;
};
int CCountedSteps::calls = 0;

class CTestPointList : public CPointListEffectDlg {
 public:
  explicit CTestPointList(CStepListEffectCommand* e) : CPointListEffectDlg(e, 12151, nullptr) {
    autoPreview = 1;
  }
  // Replaces the base's refresh with a count, which the tests use as a count of builds.
  void RefreshChoices() override { ++refreshes; }
  int refreshes = 0;
  // Points at the dialog on RunPointList's stack, so it is set only while DoModal runs.
  static CTestPointList* last;
};
CTestPointList* CTestPointList::last = nullptr;

// Installed as the dialog runner by the fixture. A command without a step list is answered as a
// cancel, and so is any modal answer other than IDOK.
int RunPointList(CEffectCommand* command, UINT) {
  auto* steps = dynamic_cast<CStepListEffectCommand*>(command);
  if (!steps) return FX_DIALOG_CANCEL;
  CTestPointList dialog(steps);
  CTestPointList::last = &dialog;
  const INT_PTR answer = dialog.DoModal();
  CTestPointList::last = nullptr;
  return answer == IDOK ? FX_DIALOG_OK : FX_DIALOG_CANCEL;
}

class PointListTest : public EffectDialogTest {
 protected:
  void SetUp() override {
    EffectDialogTest::SetUp();
    // The runner is a global hook; the one it replaces is kept for TearDown to put back.
    previous_ = EffectSetDialogRunner(RunPointList);
    CCountedSteps::calls = 0;
  }
  void TearDown() override {
    EffectSetDialogRunner(previous_);
    EffectDialogTest::TearDown();
  }
  // A first build of the empty list in the dialog, then the steps.
  int Run(CCountedSteps* command,
          std::function<void(CTestPointList*)> steps) {
    WhenTheDialogRuns([&](HWND dialog) {
      // Asks for the first build and serves it, so that the work image exists when the steps
      // begin. The dialog pointer is read in here because it is null until the dialog is made.
      SendMessageA(dialog, WM_COMMAND, FXD_PREVIEW_1, 0);
      Serve();
      steps(CTestPointList::last);
    });
    return RunCommand(command, RUN_INTERACTIVE);
  }

 private:
  EffectDialogRunner previous_ = nullptr;
};

TEST_F(PointListTest, EachStepRunsOnceOverTheResultAndOkWritesItWithoutAReplay) {
  CImageDocument* doc = OpenPhoto(WIDTH, HEIGHT);
  ASSERT_NE(doc, nullptr);
  // Taken before the run, since OK overwrites these pixels.
  const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
  auto* command = new CCountedSteps(doc);
  std::vector<uint8_t> once, twice;
  EXPECT_EQ(Run(command,
                [&](CTestPointList* dlg) {
                  ASSERT_NE(dlg->workImage, nullptr);
                  EXPECT_EQ(CCountedSteps::calls, 0) << "the empty list is a copy";
                  EXPECT_EQ(dlg->refreshes, 1);
                  EXPECT_EQ(dlg->resultCurrent, 1);
                  command->stepValueA = 60;
                  once = command->Over(photo, 3);
                  // Built on the first result and not on the photo, as the dialog is expected to
                  // chain its steps.
                  twice = command->Over(once, 17);
                  // Empty or equal results would make the comparisons below meaningless.
                  ASSERT_FALSE(once.empty() || twice.empty());
                  ASSERT_NE(once, twice);
                  // AddStep puts the step in the command's list and the dialog's ApplyStep runs
                  // it; each new step needs both, in this order.
                  command->AddStep(3);
                  dlg->ApplyStep(3);
                  EXPECT_EQ(CCountedSteps::calls, 1);
                  EXPECT_EQ(ImageBytes(dlg->workImage), once);
                  command->AddStep(17);
                  dlg->ApplyStep(17);
                  // Replaying the list here would have brought the count to 3: one for the first
                  // step and two for the replay.
                  EXPECT_EQ(CCountedSteps::calls, 2) << "the new step alone";
                  EXPECT_EQ(ImageBytes(dlg->workImage), twice);
                  EXPECT_EQ(PreviewDifferences(dlg->m_hWnd, twice, WIDTH, 3), 0);
                  // The command holds the very image the dialog worked on, which lets OK write it
                  // without computing.
                  EXPECT_EQ(command->resultImage, dlg->workImage);
                  EXPECT_EQ(dlg->refreshes, 3);
                  SendMessageA(dlg->m_hWnd, WM_COMMAND, IDOK, 0);
                }),
            1);
  // A replay at OK would have made it 4.
  EXPECT_EQ(CCountedSteps::calls, 2) << "OK wrote the dialog's result";
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), twice);
}

TEST_F(PointListTest, UndoingTheOnlyStepLeavesAnEmptyListAndTheSource) {
  CImageDocument* doc = OpenPhoto(WIDTH, HEIGHT);
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
  auto* command = new CCountedSteps(doc);
  Run(command, [&](CTestPointList* dlg) {
    command->AddStep(3);
    dlg->ApplyStep(3);
    // The step must visibly change the preview, or its return to the photo after the undo would
    // prove nothing.
    ASSERT_NE(PreviewDifferences(dlg->m_hWnd, photo, WIDTH, 3), 0);
    dlg->UndoStep();
    EXPECT_EQ(command->stepHead, nullptr);
    EXPECT_EQ(dlg->pending, 0);
    EXPECT_EQ(ImageBytes(dlg->workImage), photo);
    EXPECT_EQ(PreviewDifferences(dlg->m_hWnd, photo, WIDTH, 3), 0);
    dlg->UndoStep();  // nothing left: no build
    // One for the first build, one for the step and one for the undo; the second undo adds none.
    EXPECT_EQ(dlg->refreshes, 3);
    SendMessageA(dlg->m_hWnd, WM_COMMAND, IDCANCEL, 0);
  });
  // Still the one added step: the undo went back to the source without running any.
  EXPECT_EQ(CCountedSteps::calls, 1);
}

TEST(PointListLabel, TheFirstTildeMarksTheMnemonic) {
  struct Case {
    const char* text;
    const char* label;
  };
  // Named strings, because the cases keep only pointers into them. The 64 characters are cut to
  // 63, which with the closing zero fill the 64 bytes of out.
  const std::string long64(64, 'x'), cut = long64.substr(0, 63);
  // Only the first tilde can become the mark, and a doubled one stays as it is.
  for (const Case c : {Case{"~Blur", "&Blur"}, Case{"Sof~ten ~more", "Sof&ten ~more"},
                       Case{"a~~b", "a~~b"}, Case{"plain", "plain"}, Case{"", ""},
                       Case{long64.c_str(), cut.c_str()}}) {
    char out[64];
    PointListLabelText(c.text, out);
    EXPECT_STREQ(out, c.label) << c.text;
  }
}

}  // namespace
