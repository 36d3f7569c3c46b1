// The job list window over a list of made-up jobs: the column layout by width, the rows and
// the buttons that follow the selected job, the commands on that job under the lock, the
// refresh every 1.5 seconds, the sizing, the header dragged by the user and the place kept
// between openings.
#include "ui/controls/progress_list_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/comctl/header.h"
#include "platform/controls/controls.h"
#include "platform/kernel/threads.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "tests/ui/controls/field_fixture.h"

namespace {

// A job of the list: the row it shows, and every call made on it with whether the lock was
// held then.
struct FakeJob {
  JobListRow row;
  std::vector<std::string> calls;
};

// File scope, because SOURCE below holds its address. The section itself exists only between SetUp
// and TearDown of the fixture, so no helper that uses it may run outside a test.
CRITICAL_SECTION g_lock;

// Another thread cannot take the lock.
bool LockHeld() {
  // A critical section lets its owner enter again, so a try from the calling thread would succeed
  // even with the lock held. Only a second thread can tell, and the join makes its answer readable
  // here.
  bool taken = false;
  std::thread other([&] {
    if (TryEnterCriticalSection(&g_lock)) {
      taken = true;
      LeaveCriticalSection(&g_lock);
    }
  });
  other.join();
  return !taken;
}

FakeJob* Fake(void* job) { return static_cast<FakeJob*>(job); }
// The suffix turns the lock check into part of the text: a stop made without the lock is logged as
// "stop unlocked", so a plain comparison of the calls with "stop" fails.
void Note(void* job, const char* call) {
  Fake(job)->calls.push_back(std::string(call) + (LockHeld() ? "" : " unlocked"));
}

// The pattern for each test's source. The job list is null here and is filled in by SetUp with the
// fixture's own list. Reading a row copies it and logs nothing, so refreshes leave the calls
// untouched.
const JobListSource SOURCE = {
    nullptr,
    &g_lock,
    [](void* job, JobListRow* row) { *row = Fake(job)->row; },
    [](void* job) { Note(job, "stop"); },
    [](void* job) { Note(job, "suspend"); },
    [](void* job) { Note(job, "resume"); },
    [](void* job) { Note(job, "raise"); },
    [](void* job) { Note(job, "lower"); },
};

FakeJob Job(const char* document, const char* name, UINT state, int suspended, int priority,
            int value) {
  return {{document, name, state, suspended, priority, value}, {}};
}

class JobList : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    // The clock is started before any window opens, so that the refresh timer runs on time that
    // the tests advance by exact milliseconds.
    HeadlessClockStart(1000);
    InitializeCriticalSection(&g_lock);
    source_.jobs = &jobs_;
  }
  void TearDown() override {
    // A test may end with the window open. It goes first, because its source points at the lock
    // and the job list, and the lock is deleted next.
    if (dialog.IsOpen()) dialog.DestroyWindow();
    DeleteCriticalSection(&g_lock);
    HeadlessClockStop();
    FieldTest::TearDown();
  }
  // The assertion leaves only this helper when it fails; the test that called it goes on.
  void Open() {
    ASSERT_TRUE(dialog.Show(source_));
    Pump();
  }
  HWND Item(int id) const { return ::GetDlgItem(dialog.m_hWnd, id); }
  bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != 0; }
  std::string ItemText(int id) const {
    char text[64] = "";
    ::GetWindowTextA(Item(id), text, sizeof text);
    return text;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < dialog.m_rows.GetCount(); ++i) {
      CString text;
      dialog.m_rows.GetText(i, text);
      rows.emplace_back(text.GetString());
    }
    return rows;
  }
  // LB_SETCURSEL sends no LBN_SELCHANGE to the parent, so the notification is sent by hand;
  // without it the dialog would not hear of the new selection.
  void Select(int row) {
    dialog.m_rows.SetCurSel(row);
    ::SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(JOB_LIST_ROWS, LBN_SELCHANGE),
                   LPARAM(dialog.m_rows.m_hWnd));
  }
  // The command goes straight to the dialog, so it arrives even when the button is disabled. Tests
  // of the enabled state have to ask Enabled instead.
  void Click(int id) {
    ::SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(Item(id)));
  }
  int HeaderWidth(int column) const {
    HDITEMA item = {HDI_WIDTH, 0, nullptr, 0, 0, 0};
    ::SendMessageA(Item(JOB_LIST_HEADER), HDM_GETITEMA, WPARAM(column), LPARAM(&item));
    return item.cxy;
  }
  // The rectangle is mapped as two points, its top left and bottom right corners, from the screen
  // to the dialog's client area, where positions before and after sizing can be compared.
  RECT InDialog(int id) const {
    RECT r;
    ::GetWindowRect(Item(id), &r);
    ::MapWindowPoints(0, dialog.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // SetWindowPos takes the outer size, so the frame is added to the client size asked for. A
  // window 420 wide with a client width of 400 that is asked for 250 becomes 420 - 400 + 250 = 270
  // wide.
  void ResizeClient(int width, int height) {
    RECT window, client;
    ::GetWindowRect(dialog.m_hWnd, &window);
    ::GetClientRect(dialog.m_hWnd, &client);
    ::SetWindowPos(dialog.m_hWnd, 0, 0, 0, window.right - window.left - client.right + width,
                   window.bottom - window.top - client.bottom + height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
  }

  // The 10 is the block size by which the list grows, not a count: the list starts empty. It holds
  // bare pointers, so the jobs belong to the test that adds them.
  CPtrList jobs_{10};
  JobListSource source_ = SOURCE;
  CProgressListDlg dialog;
};

TEST(JobListLayout, ColumnsByTheHeadersWidth) {
  struct Case {
    int width;
    JobListColumns expected;
  };
  // From 300 up the columns take 30, 30, 20 and 20 percent; from 200 to 299 the third is hidden
  // and the shares are 45, 35 and 20; below 200 only the first, at 60 percent, and the last
  // remain. The last column takes what the others leave, so the widths always add up: 305 - 92 -
  // 92 - 61 = 60. At width 0 two columns still count as visible.
  const Case cases[] = {
      {400, {{120, 120, 80, 80}, {1, 1, 1, 1}}},
      {300, {{90, 90, 60, 60}, {1, 1, 1, 1}}},
      {305, {{92, 92, 61, 60}, {1, 1, 1, 1}}},  // 91.5 and 61 rounded away from zero
      {299, {{135, 105, 0, 59}, {1, 1, 0, 1}}},
      {200, {{90, 70, 0, 40}, {1, 1, 0, 1}}},
      {199, {{119, 0, 0, 80}, {1, 0, 0, 1}}},
      {0, {{0, 0, 0, 0}, {1, 0, 0, 1}}},
  };
  for (const Case& c : cases) {
    const JobListColumns got = JobListLayout(c.width);
    for (int i = 0; i < JOB_LIST_COLUMNS; ++i) {
      EXPECT_EQ(got.width[i], c.expected.width[i]) << c.width << " column " << i;
      EXPECT_EQ(got.visible[i], c.expected.visible[i]) << c.width << " column " << i;
    }
  }
}

TEST_F(JobList, AnEmptyListShowsNoRowsAndOffersNoButton) {
  Open();
  EXPECT_EQ(dialog.m_rows.GetCount(), 0);
  for (int id : {JOB_LIST_STOP, JOB_LIST_SUSPEND, JOB_LIST_RAISE, JOB_LIST_LOWER})
    EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_EQ(::GetWindowLongA(dialog.m_rows.m_hWnd, GWL_STYLE) & LBS_OWNERDRAWFIXED,
            LBS_OWNERDRAWFIXED);
  EXPECT_EQ(dialog.m_rows.SendMessage(LB_GETITEMHEIGHT), JOB_LIST_ROW_HEIGHT);
}

TEST_F(JobList, RowsShowTheJobsAndTheButtonsFollowTheSelectedJob) {
  // The last two jobs have the same priority, but the suspended one shows "Suspended" in its
  // place.
  FakeJob jobs[] = {
      Job("a.png", "Blur", 21956, 0, THREAD_PRIORITY_NORMAL, 40),
      Job("b.png", "Sharpen", 21959, 0, THREAD_PRIORITY_IDLE, 7),
      Job("c.png", "Emboss", 21958, 0, THREAD_PRIORITY_LOWEST, 0),
      Job("d.png", "Noise", 21955, 1, THREAD_PRIORITY_LOWEST, 99),
  };
  for (FakeJob& job : jobs) jobs_.AddTail(&job);
  Open();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a.png\tBlur\tNormal\t40",
                                               "b.png\tSharpen\tIdle\t7",
                                               "c.png\tEmboss\tLowest\t0",
                                               "d.png\tNoise\tSuspended\t99"}));
  struct Case {
    int row;
    bool raise, lower;
    const char* suspendText;
  };
  // Raise stops at normal priority and Lower at idle, so only the job in between offers both. Stop
  // and Suspend stay enabled for all four rows.
  const Case cases[] = {
      {0, false, true, "&Suspend"},   // normal: no raise
      {1, true, false, "&Suspend"},   // idle: no lower
      {2, true, true, "&Suspend"},
      {3, false, false, "&Resume"},   // suspended: neither
  };
  for (const Case& c : cases) {
    Select(c.row);
    EXPECT_TRUE(Enabled(JOB_LIST_STOP)) << c.row;
    EXPECT_TRUE(Enabled(JOB_LIST_SUSPEND)) << c.row;
    EXPECT_EQ(Enabled(JOB_LIST_RAISE), c.raise) << c.row;
    EXPECT_EQ(Enabled(JOB_LIST_LOWER), c.lower) << c.row;
    EXPECT_EQ(ItemText(JOB_LIST_SUSPEND), c.suspendText) << c.row;
  }
}

TEST_F(JobList, CommandsReachTheSelectedJobUnderTheLockAndTheNextRefreshShowsThem) {
  FakeJob first = Job("a.png", "Blur", 21958, 0, THREAD_PRIORITY_LOWEST, 10);
  FakeJob second = Job("b.png", "Noise", 21955, 1, THREAD_PRIORITY_LOWEST, 20);
  jobs_.AddTail(&first);
  jobs_.AddTail(&second);
  Open();
  Select(0);
  // The fakes only log and leave their rows as they are, so the job looks the same after each
  // click and all four commands reach it.
  for (int id : {JOB_LIST_RAISE, JOB_LIST_LOWER, JOB_LIST_SUSPEND, JOB_LIST_STOP}) Click(id);
  Select(1);
  Click(JOB_LIST_SUSPEND);  // a suspended job is resumed
  EXPECT_EQ(first.calls, (std::vector<std::string>{"raise", "lower", "suspend", "stop"}));
  EXPECT_EQ(second.calls, (std::vector<std::string>{"resume"}));

  // The rows follow the jobs at the next tick of the timer, not before.
  first.row.value = 55;
  second.row = Job("b.png", "Noise", 21958, 0, THREAD_PRIORITY_LOWEST, 30).row;
  // The clock has not moved since the window opened, so one millisecond short of the interval is
  // still before the first tick, and the single millisecond after it brings the tick.
  Advance(JOB_LIST_REFRESH_MS - 1);
  EXPECT_EQ(Rows()[0], "a.png\tBlur\tLowest\t10");
  Advance(1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a.png\tBlur\tLowest\t55",
                                               "b.png\tNoise\tLowest\t30"}));
  EXPECT_EQ(dialog.m_rows.GetCurSel(), 1) << "the selection kept";
  // The selected row has not changed but its job has: the button said Resume while the job was
  // suspended, and the refresh has to renew the buttons as well as the rows.
  EXPECT_EQ(ItemText(JOB_LIST_SUSPEND), "&Suspend");

  // A job gone since the rows were made is not confused with another: nothing is called.
  jobs_.RemoveTail();
  // The second row is still on show and selected, since no tick has come, but its job has left the
  // list. The counts stay at one and four, so Stop reached neither job.
  Click(JOB_LIST_STOP);
  EXPECT_TRUE(second.calls.size() == 1 && first.calls.size() == 4);
  Advance(JOB_LIST_REFRESH_MS);
  EXPECT_EQ(dialog.m_rows.GetCount(), 1);
  // Row 1 was selected and one row is left, so the selection drops to index 0 instead of being
  // lost.
  EXPECT_EQ(dialog.m_rows.GetCurSel(), 0) << "held to the last row";
  // The last job gone while Stop has the focus: the list takes it, so that keys still work.
  ::SetFocus(Item(JOB_LIST_STOP));
  jobs_.RemoveAll();
  // With no job left the tick disables Stop, and a disabled window that keeps the focus would
  // receive no keys.
  Advance(JOB_LIST_REFRESH_MS);
  EXPECT_EQ(dialog.m_rows.GetCount(), 0);
  EXPECT_FALSE(Enabled(JOB_LIST_STOP));
  EXPECT_EQ(::GetFocus(), dialog.m_rows.m_hWnd);
}

TEST_F(JobList, SizingMovesTheButtonsAlongTheEdgesAndLaysTheColumnsOut) {
  Open();
  RECT client;
  dialog.GetClientRect(&client);
  const RECT stop = InDialog(JOB_LIST_STOP), lower = InDialog(JOB_LIST_LOWER);
  const RECT header = InDialog(JOB_LIST_HEADER);
  ASSERT_GE(header.right - header.left, 300) << "the template opens with all four columns";
  EXPECT_TRUE(dialog.m_rows.m_visible[2]);
  // The amount that brings the header to exactly 150 pixels, given that it narrows one for one
  // with the client area. A header of 400 gives 250.
  const int shrink = header.right - header.left - 150;
  ResizeClient(client.right - shrink, client.bottom + 40);
  const RECT movedStop = InDialog(JOB_LIST_STOP), movedLower = InDialog(JOB_LIST_LOWER);
  // The buttons keep their distance from the right and bottom edges: narrowing moves them left by
  // the full amount, and 40 more pixels of height move them down by 40.
  EXPECT_EQ(movedStop.left, stop.left - shrink);
  EXPECT_EQ(movedStop.top, stop.top + 40);
  EXPECT_EQ(movedLower.right - movedLower.left, lower.right - lower.left) << "same size";
  const RECT newHeader = InDialog(JOB_LIST_HEADER);
  EXPECT_EQ(newHeader.right - newHeader.left, 150);
  // 60 percent of 150 is 90 and the last column takes the other 60. Hidden columns have width 0 in
  // the header too, in step with the flags of the list checked next.
  EXPECT_EQ((std::vector<int>{HeaderWidth(0), HeaderWidth(1), HeaderWidth(2), HeaderWidth(3)}),
            (std::vector<int>{90, 0, 0, 60}));
  EXPECT_EQ((std::vector<int>(dialog.m_rows.m_visible, dialog.m_rows.m_visible + 4)),
            (std::vector<int>{1, 0, 0, 1}));
  RECT list, newClient;
  ::GetWindowRect(dialog.m_rows.m_hWnd, &list);
  ::MapWindowPoints(0, dialog.m_hWnd, reinterpret_cast<POINT*>(&list), 2);
  dialog.GetClientRect(&newClient);
  EXPECT_EQ(list.top, newHeader.bottom);
  // The list fills the space from the header down to a margin of 12 pixels above the client's
  // bottom edge.
  EXPECT_EQ(list.bottom, newClient.bottom - 12);
}

TEST_F(JobList, AHeaderDraggedByTheUserLeavesTheRestToTheLastColumn) {
  Open();
  RECT list;
  dialog.m_rows.GetClientRect(&list);
  // Setting the width by message stands in for the user's drag: the header tells its parent of the
  // change in the same way.
  HDITEMA wider = {HDI_WIDTH, HeaderWidth(0) + 20, nullptr, 0, 0, 0};
  ::SendMessageA(Item(JOB_LIST_HEADER), HDM_SETITEMA, 0, LPARAM(&wider));
  const int used = HeaderWidth(0) + HeaderWidth(1) + HeaderWidth(2);
  EXPECT_EQ(HeaderWidth(3), list.right - used);
  // Each entry is the left edge of its column, the sum of the widths before it, so entry 3 equals
  // the three widths together.
  EXPECT_EQ(dialog.m_rows.m_columnX[1], HeaderWidth(0));
  EXPECT_EQ(dialog.m_rows.m_columnX[3], used);
  // Boundaries past the list's end: the layout by width again.
  HDITEMA far = {HDI_WIDTH, list.right + 5, nullptr, 0, 0, 0};
  ::SendMessageA(Item(JOB_LIST_HEADER), HDM_SETITEMA, 1, LPARAM(&far));
  RECT header;
  ::GetClientRect(Item(JOB_LIST_HEADER), &header);
  // The width just set is dropped, and column 1 is back at the share that the header's whole width
  // gives it.
  EXPECT_EQ(HeaderWidth(1), JobListLayout(header.right).width[1]);
}

TEST_F(JobList, AReopenedWindowComesBackWhereItWasClosed) {
  Open();
  RECT first;
  dialog.GetWindowRect(&first);
  ::SetWindowPos(dialog.m_hWnd, 0, first.left + 30, first.top + 20, first.right - first.left + 50,
                 first.bottom - first.top + 10, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT moved;
  dialog.GetWindowRect(&moved);
  ::SendMessageA(dialog.m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(dialog.IsOpen());
  Open();
  RECT again;
  dialog.GetWindowRect(&again);
  // The place includes the size: the window was moved by 30 and 20 and made 50 wider and 10
  // higher, and all four edges must come back.
  EXPECT_TRUE(EqualRect(&again, &moved));
  // Esc closes it too, and leaves the first place kept for the other tests.
  ::SetWindowPos(dialog.m_hWnd, 0, first.left, first.top, first.right - first.left,
                 first.bottom - first.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ::SendMessageA(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(dialog.IsOpen());
}

}  // namespace
