// Object and mask transforms and the mask by colour as background jobs: on a worker they give
// the bytes of the GUI thread, and a cancel stops them with every tile unlocked.
#include <gtest/gtest.h>

#include "document/commands/background_job.h"
#include "document/commands/mask_color_commands.h"
#include "document/doc_mask.h"
#include "document/mask_transforms.h"
#include "document/object_node.h"
#include "document/object_transforms.h"
#include "document/transform_steps.h"
#include "framework/thread/thread.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/cache/tile.h"
#include "tests/document/docclass/pixel_fixture.h"

namespace cmd_test {
namespace {

// Counted on the thread that pumps the window's messages and reset by SetUp, so it needs no lock.
int g_finished = 0;

LRESULT FinishingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_JOB_FINISHED) {
    // The job is finished before it is counted, so a Finish that sees the count finds the job's
    // work completed.
    JobFinish(reinterpret_cast<CBackgroundJob*>(lParam));
    ++g_finished;
    return 0;
  }
  // Asked whether a job asked to stop goes on: no.
  return message == WM_JOB_CANCEL_QUERY ? 0 : DefWindowProcA(window, message, wParam, lParam);
}

// What a turn that its job deletes gave.
struct TurnOutcome {
  // The -1 marks a transform that never ran; 0 is one that ran and reported failure.
  int maskResult = -1;
  int objectResult = -1;
  bool deleted = false;
};

// Turns the mask and the selected objects by 30 degrees, smoothed.
class CTurnCommand : public CDocCommand {
 public:
  using CDocCommand::CDocCommand;
  // A job may delete its command before the test can look at it, so the results are copied out
  // here when the test has asked for them.
  ~CTurnCommand() override {
    if (!outcome) return;
    *outcome = {maskResult, objectResult, true};
  }
  int Do() override {
    thread = GetCurrentThreadId();
    DocRecord* record = document->record;
    // The job asks for its own cancel before any work, so the outcome does not depend on timing
    // between threads.
    if (cancelFirst) JobRequestCancel(ProgressFindThread(document->jobBlock));
    DocMaskTransformBlock mask = {record, {}, 100, 60, 1, nullptr, {}};
    // The angle is in tenths of a degree, 300 for 30 degrees, and (300, 200) is the middle of the
    // 600 x 400 scene.
    MakeRotateMatrix(&mask.matrix, 300, 300, 200);
    maskResult = DocTransformMask(&mask);
    DocTransformBlock objects = {record, {}, {50, 349, 549, 50}, 40, 30, 1, nullptr};
    MakeRotateMatrix(&objects.matrix, 300, 300, 200);
    objectResult = DocTransformObjects(&objects);
    // Both transforms have run by now, so a failed mask does not hide the object's result.
    return maskResult && objectResult;
  }
  DWORD thread = 0;
  bool cancelFirst = false;
  int maskResult = -1;
  int objectResult = -1;
  TurnOutcome* outcome = nullptr;
};

class TransformJobs : public PixelUndoTest {
 protected:
  void SetUp() override {
    PixelUndoTest::SetUp();
    g_finished = 0;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FinishingProc;
    wc.lpszClassName = "LimnerTransformJobs";
    // Drops the class an earlier test registered, so that registering it again succeeds.
    UnregisterClassA(wc.lpszClassName, 0);
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, 0, 0, 0, 0);
    Shell().background = 1;
  }
  void TearDown() override {
    // The base goes first because the documents' job blocks still hold this window's handle.
    PixelUndoTest::TearDown();
    DestroyWindow(window_);
  }
  // A 600 x 400 document with a mask of random levels over (100..499, 80..319) and a selected
  // masked object over (50..549, 50..349).
  CImageDocument* Scene() {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 600, 400, 3);
    doc->jobBlock->window = window_;
    DocRecord* record = doc->record;
    ImageHeader* mask = DocGetMask(record, 1, 0);
    // The fixed seeds, 5 here and 7 for the object, give every scene the same content; the tests
    // that compare two runs rely on it.
    FillRandom(mask, 5);
    record->maskBounds = {0, 399, 599, 0};
    ObjectNode* object = AddRandomObject(record, {50, 349, 549, 50}, 7, true);
    object->selected = 1;
    return doc;
  }
  // Pumps messages on the calling thread, which owns the window, until a job has been finished; a
  // quit message or an error also ends the loop.
  void Finish() {
    MSG msg;
    while (g_finished < 1 && GetMessageA(&msg, 0, 0, 0) > 0) DispatchMessageA(&msg);
  }
  HWND window_ = 0;
};

TEST_F(TransformJobs, AWorkerGivesTheBytesOfTheGuiThread) {
  uint64_t hashes[2][2];
  // The foreground run comes first and supplies the reference bytes; each run gets a fresh scene,
  // since the transform changes its document.
  for (int background : {0, 1}) {
    CImageDocument* doc = Scene();
    auto* command = new CTurnCommand(doc);
    ASSERT_EQ(command->Run(RUN_COMMIT | (background ? RUN_BACKGROUND : 0)), 1);
    if (background) Finish();
    EXPECT_EQ(command->thread != GetCurrentThreadId(), background != 0);
    ASSERT_EQ(command->maskResult, 1);
    ASSERT_EQ(command->objectResult, 1);
    // The head of the list is the base image, so the added object is the next node.
    ObjectNode* object = doc->record->objects->next;
    hashes[background][0] = ImageHash(doc->record->mask);
    hashes[background][1] = ImageHash(object->bitmap) ^ ImageHash(object->nodeMask);
  }
  EXPECT_EQ(hashes[1][0], hashes[0][0]);
  EXPECT_EQ(hashes[1][1], hashes[0][1]);
}

TEST_F(TransformJobs, TheMaskByColourOnAWorkerIsTheMaskOfTheGuiThread) {
  uint64_t hashes[2];
  for (int background : {0, 1}) {
    CImageDocument* doc = Scene();
    // Adds a mask over x 200 to 239 and y 200 to 250, so the command starts from the same known
    // area in both runs.
    MaskRect(doc->record, {200, 250, 239, 200});
    auto* command = new CMaskColorCommand5158(doc, nullptr);
    ASSERT_EQ(command->Run(RUN_COMMIT | (background ? RUN_BACKGROUND : 0)), 1);
    if (background) Finish();
    hashes[background] = ImageHash(doc->record->mask);
  }
  EXPECT_EQ(hashes[1], hashes[0]);
}

TEST_F(TransformJobs, ACancelLeavesNoTileLocked) {
  CImageDocument* doc = Scene();
  auto* command = new CTurnCommand(doc);
  command->cancelFirst = true;
  // Lives on the test's stack and must outlast the command, which writes to it from its
  // destructor. After Finish the command pointer is no longer valid, so only this is read.
  TurnOutcome outcome;
  command->outcome = &outcome;
  // A result of 1 here says that the job was started; the failure shows up only in the outcome.
  ASSERT_EQ(command->Run(RUN_COMMIT | RUN_BACKGROUND), 1);
  Finish();
  // The failed command, on no list, goes with its job.
  ASSERT_TRUE(outcome.deleted);
  EXPECT_EQ(outcome.maskResult, 0);
  EXPECT_EQ(outcome.objectResult, 0);
  DocRecord* record = doc->record;
  ObjectNode* object = record->objects->next;
  // Covers the images the two transforms work on and the base image, tile by tile, as one tile
  // left locked by an early exit is enough to fail.
  for (const ImageHeader* image : {record->mask, record->objects->bitmap, object->bitmap,
                                   object->nodeMask}) {
    ASSERT_NE(image, nullptr);
    for (int32_t r = 0; r < image->tilesDown; ++r)
      for (int32_t c = 0; c < image->tilesAcross; ++c)
        EXPECT_FALSE(TileIsLocked(&image->tileRows[r][c])) << r << " " << c;
  }
}

}  // namespace
}  // namespace cmd_test
