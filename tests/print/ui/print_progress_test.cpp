// The progress window of a print job over the test's host window: when it opens, what it shows
// as the units of work are done, its Cancel, and the preview's cancel test on posted input.
#include "print/ui/print_progress.h"

#include <gtest/gtest.h>

#include "platform/base/paths.h"
#include "platform/base/tick.h"
#include "platform/gdi/escape.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/snapshot.h"
#include "print/page_list.h"
#include "print/page_table.h"
#include "tests/platform/user/golden.h"
#include "tests/print/ui/dialog_fixture.h"

namespace {

// Bit of the job's markFlags that lets a waiting key stop the preview. The two preview tests
// differ in it: with the bit set a posted letter makes PrnPreviewPollCancel answer 1, and where
// the test does not set it the same letter gets 0.
constexpr uint32_t MARK_INTERRUPTIBLE = 1u << 24;

struct QueryLog {
  int32_t answer = 0;
  std::vector<int32_t> percents;
};
// RecordingQuery gets no pointer to the fixture, so it reaches the running test's log through this
// global. It is dereferenced unchecked: install the query only between SetUp and TearDown.
QueryLog* g_query = nullptr;

int32_t RecordingQuery(int32_t percent, PrintRequest*) {
  g_query->percents.push_back(percent);
  return g_query->answer;
}

class PrintProgressTest : public PrintDialogTest {
 protected:
  void SetUp() override {
    PrintDialogTest::SetUp();
    ASSERT_TRUE(PrnOutputStateCreate(job_));
    g_query = &query_;
  }
  void TearDown() override {
    // Comes before the base TearDown because it still needs job_. A test that has already closed
    // its window loses nothing, as the call then just answers 0.
    PrnProgressDestroy(job_);
    g_query = nullptr;
    PrintDialogTest::TearDown();
  }

  // Pages 1 to n with these units each, all of them listed.
  void SetPages(std::vector<int32_t> units) {
    // The page counts go in before PrnPageTableAlloc, which is given nothing but the job; the loop
    // then writes one record for each entry of units. For example {10, 30} makes pages 1 to 2 with
    // 40 units in all.
    request_->pageCount = job_->pageListCount = int32_t(units.size());
    request_->firstPage = job_->firstPage = 1;
    request_->lastPage = job_->lastPage = int32_t(units.size());
    ASSERT_TRUE(PrnPageTableAlloc(job_));
    for (size_t i = 0; i < units.size(); ++i) job_->pageRecs[i].measureCount = units[i];
    PrnJobBuildPageList(job_);
    ASSERT_NE(job_->pageList, nullptr);
  }
  HWND Window() const { return job_->outputState->progressWindow; }
  // Every step must answer 0, meaning go on, so a step that is expected to report a cancel has to
  // call PrnProgressStep directly.
  void Step(int n) {
    for (int i = 0; i < n; ++i) ASSERT_EQ(PrnProgressStep(job_), 0);
  }
  // The columns of the bar's inside that show the part done.
  int DoneColumns() {
    Surface bar;
    // ASSERT macros need a void function, so a failed snapshot is reported as -1, a value no count
    // of columns can have.
    if (!WindowSnapshot(GetDlgItem(Window(), PRN_ID_PROGRESS_BAR), true, &bar)) return -1;
    const COLORREF c = GetSysColor(COLOR_HIGHLIGHT);
    // A COLORREF holds red in its lowest byte while the snapshot's pixels hold blue there, so the
    // bytes are swapped before comparing: RGB(0, 0, 128) is 0x800000 as a COLORREF and 0x000080
    // here.
    const uint32_t highlight = uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    int columns = 0;
    // Only the middle row is read. The stride counts pixels, not bytes, and the mask drops the top
    // byte, which is no part of the colour.
    for (int x = 0; x < bar.width; ++x) columns += (bar.pixels[bar.stride * (bar.height / 2) + x] & 0xFFFFFF) == highlight;
    return columns;
  }

  QueryLog query_;
};

TEST_F(PrintProgressTest, ARequestWithItsOwnQueryGetsNoWindowAndTheQueryDecides) {
  SetPages({10, 10});
  request_->cancelQuery = RecordingQuery;
  // The answer is 1 although no window is made, so success alone does not prove that there is a
  // window.
  ASSERT_EQ(PrnProgressCreate(host_, job_), 1);
  EXPECT_EQ(Window(), 0u);
  EXPECT_TRUE(IsWindowEnabled(host_));

  EXPECT_EQ(PrnQueryCancel(job_), 0);
  Step(5);
  // The leading 0 comes from the direct PrnQueryCancel. Each of the five steps then adds one unit
  // of 20, which is 5 percent.
  EXPECT_EQ(query_.percents, (std::vector<int32_t>{0, 5, 10, 15, 20, 25}));
  EXPECT_FALSE(job_->cancelled);

  query_.answer = 1;
  EXPECT_NE(PrnProgressStep(job_), 0);
  EXPECT_TRUE(job_->cancelled);
}

TEST_F(PrintProgressTest, TheOwnerIsDisabledWhileTheWindowIsUp) {
  SetPages({10});
  ASSERT_EQ(PrnProgressCreate(host_, job_), 1);
  // Kept in a local because destroying the window clears the job's handle, and IsWindow needs the
  // old one.
  const HWND window = Window();
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(IsWindowEnabled(host_));
  EXPECT_EQ(PrnProgressCreate(host_, job_), 0) << "a second window";

  EXPECT_EQ(PrnProgressDestroy(job_), 1);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(Window(), 0u);
  EXPECT_TRUE(IsWindowEnabled(host_));
  EXPECT_EQ(PrnProgressDestroy(job_), 0);
}

TEST_F(PrintProgressTest, NoUnitsShowNothingDone) {
  SetPages({0, 0});
  ASSERT_EQ(PrnProgressCreate(host_, job_), 1);
  EXPECT_EQ(Text(Window(), PRN_ID_PROGRESS_PERCENT), "0% done");
  // With a total of 0 units there is nothing to divide by; the percentage has to stay 0 even when
  // steps are counted.
  Step(3);
  EXPECT_EQ(PrnProgressPercent(job_), 0);
  EXPECT_EQ(Text(Window(), PRN_ID_PROGRESS_PERCENT), "0% done");
  EXPECT_EQ(DoneColumns(), 0);
}

TEST_F(PrintProgressTest, TheBarAndThePercentageFollowTheUnitsDone) {
  SetPages({100, 100});
  ASSERT_EQ(PrnProgressCreate(host_, job_), 1);
  EXPECT_EQ(job_->progressTexts->totalUnits, 200);
  // Taken before the first step and checked at the end: an untouched bar must have no highlighted
  // column.
  const int inside = DoneColumns();
  Step(100);
  EXPECT_EQ(Text(Window(), PRN_ID_PROGRESS_PERCENT), "50% done");
  const int half = DoneColumns();
  EXPECT_GT(half, 0);
  // All units done stay below 100 until the runner says the job is through.
  Step(100);
  // 200 of 200 units would be 100 percent, but the computed value is held at 99; only the explicit
  // update below shows 100.
  EXPECT_EQ(PrnProgressPercent(job_), 99);
  EXPECT_EQ(Text(Window(), PRN_ID_PROGRESS_PERCENT), "99% done");
  EXPECT_EQ(PrnProgressUpdate(job_, 100), 1);
  EXPECT_EQ(Text(Window(), PRN_ID_PROGRESS_PERCENT), "100% done");
  const int full = DoneColumns();
  // The tolerance of 2 allows for each width being rounded to whole columns.
  EXPECT_NEAR(half * 2, full, 2);
  EXPECT_EQ(inside, 0);
}

// A quit that arrives while the job prints is still there for the program's loop afterwards.
TEST_F(PrintProgressTest, AQuitDuringTheJobStaysForTheProgram) {
  SetPages({10});
  ASSERT_EQ(PrnProgressCreate(host_, job_), 1);
  PostQuitMessage(7);
  // The answer 1 shows that a waiting quit does not count as a cancel.
  EXPECT_EQ(PrnProgressUpdate(job_, 10), 1);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

// One set of job values and the total expected from them. Pages of 10 and 30 units give a base of
// 40, which the factors in force multiply: 4 plates make 160, 2 rows by 3 columns 240, 3 bands
// 120, 5 copies 200. The first case sets plates, cells, copies and bands without the flags that
// make them count, so it stays at 40.
struct TotalCase {
  const char* what;
  uint32_t outputFlags, deviceFlags;
  int32_t plates, rows, columns, copies, extra, bands;
  int32_t total;
};

TEST_F(PrintProgressTest, TheTotalCountsEveryPrinting) {
  SetPages({10, 30});
  // Clears whatever the cases vary, so flags of the fixture's printer cannot leak in. The output
  // mode is a field of several bits and must be emptied whole before another mode is ORed in.
  const uint32_t baseOutput = job_->outputFlags & ~(OUT_MODE_MASK | OUT_SEPARATIONS | OUT_SAME_PAGES);
  const uint32_t baseDevice = job_->deviceFlags & ~(DEV_BANDS | DEV_COPIES);
  const uint32_t ps = uint32_t(PRN_MODE_PASS_THROUGH) << OUT_MODE_SHIFT;
  const uint32_t none = uint32_t(PRN_MODE_NONE) << OUT_MODE_SHIFT;
  const TotalCase cases[] = {
      {"pages", 0, DEV_COPIES, 4, 2, 3, 5, 0, 3, 40},
      {"extra units", 0, DEV_COPIES, 1, 1, 1, 1, 2, 0, 40 + 98},
      {"extra units without output", none, 0, 1, 1, 1, 1, 2, 0, 40},
      {"plates", OUT_SEPARATIONS, DEV_COPIES, 4, 1, 1, 1, 0, 0, 160},
      {"every cell", OUT_SAME_PAGES, DEV_COPIES, 1, 2, 3, 1, 0, 0, 240},
      {"bands of the last page", 0, DEV_COPIES | DEV_BANDS, 1, 1, 1, 1, 0, 3, 120},
      {"no page printed in bands yet", 0, DEV_COPIES | DEV_BANDS, 1, 1, 1, 1, 0, 0, 40},
      {"copies the program makes", 0, 0, 1, 1, 1, 5, 0, 0, 200},
      {"copies of a PostScript printer", ps, 0, 1, 1, 1, 5, 0, 0, 40},
  };
  // lastBands and totalUnits live in the progress texts, which are made here without opening a
  // window.
  ASSERT_TRUE(ProgressTextsCreate(job_));
  for (const TotalCase& c : cases) {
    job_->outputFlags = baseOutput | c.outputFlags;
    job_->deviceFlags = baseDevice | c.deviceFlags;
    job_->plateCount = c.plates;
    job_->rows = c.rows;
    job_->columns = c.columns;
    job_->copies = c.copies;
    job_->extraUnits = c.extra;
    job_->progressTexts->lastBands = c.bands;
    PrnProgressTotal(job_);
    EXPECT_EQ(job_->progressTexts->totalUnits, c.total) << c.what;
  }
  job_->outputFlags = baseOutput | OUT_TILING;
  // The last case leaves 5 copies and no DEV_COPIES, which would multiply the tiled total as well.
  job_->copies = 1;
  job_->tileCount = 6;
  PrnProgressTotal(job_);
  // Runs after PrnProgressTotal, since it scales the total already there: 40 units on 6 tiles make
  // 240.
  PrnProgressTotalTiles(job_);
  EXPECT_EQ(job_->progressTexts->totalUnits, 40 * 6);
}

TEST_F(PrintProgressTest, TheLinesNameThePageThePlateAndTheTile) {
  SetPages({10, 10, 10});
  job_->outputFlags = (job_->outputFlags & ~OUT_SEPARATIONS) | OUT_TILING;
  job_->tileCount = 4;
  // The number of tiles begun is also the number of the current one, hence "Tile 2 of 4".
  job_->tilesBegun = 2;
  ASSERT_EQ(PrnProgressCreate(host_, job_), 1);
  PrnProgressLines(job_, 3);
  EXPECT_EQ(Text(Window(), PRN_ID_PROGRESS_PAGE), "Page 3");
  EXPECT_EQ(Text(Window(), PRN_ID_PROGRESS_PLATE), "Composite");
  EXPECT_EQ(Text(Window(), PRN_ID_PROGRESS_TILE), "Tile 2 of 4");
  EXPECT_EQ(PrnProgressUpdateTexts(job_, 10, 3, nullptr, "Cyan plate", "Last tile"), 1);
  EXPECT_EQ(Text(Window(), PRN_ID_PROGRESS_PAGE), "Page 3");
  EXPECT_EQ(Text(Window(), PRN_ID_PROGRESS_PLATE), "Cyan plate");
  EXPECT_EQ(Text(Window(), PRN_ID_PROGRESS_TILE), "Last tile");

  // Each page of a job of several documents is one of them.
  char first[] = "/images/one.png", second[] = "/images/two.png";
  char* names[] = {first, second};
  request_->documentNames = names;
  request_->documentCount = 2;
  request_->callerOptions |= CALLER_DOCUMENTS;
  // Here the number picks the name counting from 0, so 1 gives the second path, shown without its
  // folder.
  PrnProgressLines(job_, 1);
  EXPECT_EQ(Text(Window(), PRN_ID_PROGRESS_PAGE), "two.png");
  // The names are arrays on this function's stack, and the request is still in use during
  // TearDown.
  request_->documentNames = nullptr;
}

// The PostScript that reaches the printer by pass-through.
std::string g_passedThrough;
int CapturePassThrough(HDC, int code, int inBytes, LPCSTR in, LPVOID) {
  if (code != PASSTHROUGH) return 0;
  // Pass-through data starts with a two-byte count, which is skipped; inBytes is taken as the
  // length of the text after it.
  g_passedThrough.append(in + 2, size_t(inBytes));
  return inBytes;
}

class PrintProgressCancelTest : public PrintProgressTest {
 protected:
  void SetUp() override {
    PrintProgressTest::SetUp();
    SetPages({10});
    PrnSetOutputMode(job_, PRN_MODE_PASS_THROUGH);
    job_->printerDevice = HANDLE(0x5A5A);
    // The captured text is a global and would otherwise carry over from the test before.
    g_passedThrough.clear();
    previous_ = GdiSetPrinterEscape(CapturePassThrough);
  }
  void TearDown() override {
    GdiSetPrinterEscape(previous_);
    PrintProgressTest::TearDown();
  }
  GdiEscapeProc previous_ = nullptr;
};

TEST_F(PrintProgressCancelTest, CancelEndsThePostScriptOnceAndClosesTheWindow) {
  ASSERT_EQ(PrnProgressCreate(host_, job_), 1);
  const HWND window = Window();
  PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  // The second Cancel must not write the closing PostScript lines again.
  PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(PrnProgressUpdate(job_, 10), 1) << "not cancelled when asked";
  PumpIdle();
  EXPECT_EQ(job_->cancelled, 1);
  EXPECT_EQ(g_passedThrough, "%%Trailer\n%%EOF\n");
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(Window(), 0u);
  EXPECT_TRUE(IsWindowEnabled(host_));
  // Answers 0 only now, after PumpIdle has let the cancel close the window; the update made with
  // the cancels just posted still answered 1.
  EXPECT_EQ(PrnProgressUpdate(job_, 20), 0);
  EXPECT_NE(PrnQueryCancel(job_), 0);
}

TEST_F(PrintProgressCancelTest, AJobCancelledElsewhereClosesItsWindowWithoutClosingTexts) {
  ASSERT_EQ(PrnProgressCreate(host_, job_), 1);
  const HWND window = Window();
  job_->cancelled = 1;
  // The message carries nothing; it gives the window's message handling an occasion to notice that
  // the job is cancelled.
  PostMessageA(window, WM_NULL, 0, 0);
  PumpIdle();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(IsWindowEnabled(host_));
  EXPECT_EQ(g_passedThrough, "");
}

TEST_F(PrintProgressTest, ThePreviewGoesOnOverModifierKeysAndStopsOnALetter) {
  job_->markFlags |= MARK_INTERRUPTIBLE;
  MSG msg;
  const DWORD longAgo = GetTickCount() - 1000;
  // Polls less than 100 ms apart answer 0 without looking at the input, so the last one is put a
  // second back.
  job_->lastCancelPoll = longAgo;
  PostMessageA(host_, WM_KEYDOWN, VK_CONTROL, 0);
  PostMessageA(host_, WM_KEYUP, VK_CONTROL, 0);
  EXPECT_EQ(PrnPreviewPollCancel(job_), 0);
  EXPECT_FALSE(PeekMessageA(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) << "Ctrl was handled";
  EXPECT_FALSE(job_->cancelled);

  PostMessageA(host_, WM_KEYDOWN, 'A', 0);
  // The poll above has renewed lastCancelPoll, so the letter goes unnoticed until the time is put
  // back again.
  EXPECT_EQ(PrnPreviewPollCancel(job_), 0) << "asked again within 100 ms";
  job_->lastCancelPoll = longAgo;
  EXPECT_EQ(PrnPreviewPollCancel(job_), 1);
  EXPECT_TRUE(job_->cancelled);
  ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) << "the key stays for the preview";
  EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
  EXPECT_EQ(msg.wParam, WPARAM('A'));
}

TEST_F(PrintProgressTest, APreviewThatDrawsToTheEndIsNeverStopped) {
  // An old poll time rules out the 100 ms limit as the reason for the 0.
  job_->lastCancelPoll = GetTickCount() - 1000;
  PostMessageA(host_, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(PrnPreviewPollCancel(job_), 0);
  EXPECT_FALSE(job_->cancelled);
  // Takes the unread key off the queue, so that it does not reach a later test.
  PumpIdle();
}

TEST_F(PrintProgressTest, TheWindowLooksAsItShould) {
  SetPages({100, 100});
  PathCopy(job_->documentPath, PRN_PATH_BYTES, "/home/user/photo.png");
  ASSERT_EQ(PrnProgressCreate(host_, job_), 1);
  // A fixed text keeps the picture independent of the printer's real name.
  SetDlgItemTextA(Window(), PRN_ID_PROGRESS_PRINTER, "photo.png on office (capture:/office)");
  PrnProgressLines(job_, 2);
  // 70 of 200 units, so the picture shows 35 percent.
  Step(70);
  UpdateWindow(Window());
  Surface picture;
  ASSERT_TRUE(WindowSnapshot(Window(), false, &picture));
  EXPECT_EQ(CompareGolden(picture, "print/ui", "print_progress"), "");
}

}  // namespace
