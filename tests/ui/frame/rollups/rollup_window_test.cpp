// The roll-up window: its rolled-up and fitted sizes, the height animation, docking moves,
// caption hits and presses, auto-close, the close query, system commands while rolled up,
// tear-off, and the page class's record, caption marker, procedure answers and owner-drawn
// menu items.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/core/archive.h"
#include "framework/core/file.h"
#include "framework/core/mem_file.h"
#include "foundation/ui/menu_check.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/menu.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/snapshot.h"
#include "tests/ui/frame/rollups/rollup_fixture.h"

namespace {

using RollupWindowTest = RollupTest;

// NoteHeight is installed as the animation hook and gets nothing but a height, so the record has
// to live at namespace scope. Clear it before each run that is to be compared.
std::vector<int> g_heights;
void NoteHeight(int height) { g_heights.push_back(height); }

int Height(const RECT& r) { return r.bottom - r.top; }
int Width(const RECT& r) { return r.right - r.left; }

TEST_F(RollupWindowTest, RolledUpWindowsStackTheirCaptions22Apart) {
  // The rectangle runs from -2 to 110, which is the 112 asked for, and from -2 to 22, which is 24
  // high.
  const RECT rolled = RollupRolledRectFor(112);
  EXPECT_EQ(rolled.left, -2);
  EXPECT_EQ(rolled.top, -2);
  EXPECT_EQ(rolled.right, 110);
  EXPECT_EQ(rolled.bottom, 22);

  CRollupManager& m = Manager({PageDef(801), PageDef(802), PageDef(803)});
  // The opening animation is finished before the roll-up command is sent and the rolling one after
  // it, so the rectangles read below are resting places and not steps on the way.
  for (int id : {801, 802, 803}) {
    ASSERT_TRUE(m.OpenRollUp(id, 1, 0, 0, 0, 0, 1));
    FinishAnimation(WindowOf(id));
    SendMessageA(Window(id), WM_COMMAND, ROLLUP_CMD_ROLL_UP, 0);
    FinishAnimation(WindowOf(id));
  }
  const RECT& area = m.m_dockArea;
  for (int i = 0; i < 3; ++i) {
    const RECT r = WindowRect(801 + i);
    EXPECT_EQ(Height(r), 24) << i;
    EXPECT_EQ(r.right, area.right) << i;
  }
  // The windows are 24 high but 22 apart, so neighbours overlap by 2 pixels: the first covers 0 to
  // 24 from the area's top, the second starts at 22 and the third at 44.
  EXPECT_EQ(WindowRect(801).top, area.top);
  EXPECT_EQ(WindowRect(802).top, area.top + 22);
  EXPECT_EQ(WindowRect(803).top, area.top + 44);
}

// A page of 100 by 80 gives a window of 112 by 112, so 12 is added across and 32 down. The lone
// resizable page takes one pixel more in height. The paired pages carry the same resizable
// arguments and still get no sizing frame.
TEST_F(RollupWindowTest, APageFitsWithItsMarginsAndOnlyALoneResizablePageGetsASizingFrame) {
  // Two pages show their tree above the page unless it is hidden.
  struct Case { std::vector<RollupPanelDef> defs; int width, height; bool sizing, tree; } cases[] = {
      {{PageDef(811)}, 112, 112, false, false},
      {{PageDef(811, -1, 2, 1, 1)}, 112, 113, true, false},
      {{PageDef(811, 90, 2, 1, 1), PageDef(812, 90, 2, 1, 1)}, 112, 112, false, true},
      {{PageDef(811, 90, 2, 1, 1), PageDef(812, 90, 2, 1, 1)}, 112, 112, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.defs.size() << " pages, tree " << c.tree);
    CRollupManager& m = Manager(c.defs);
    ASSERT_TRUE(m.OpenRollUp(811, 1, 0, 0, 0, 0, 1));
    CRollupGroupPanel* w = WindowOf(811);
    // The tree goes before the page size is set, so the fit measured below is that of a window
    // whose tree is already hidden.
    if (c.defs.size() == 2 && !c.tree) w->HideTree();
    ASSERT_TRUE(m.SetPageSize(811, 100, 80));
    FinishAnimation(w);
    int treeBottom = 0;
    if (c.tree) {
      ASSERT_TRUE(w->m_tree.IsWindowVisible());
      RECT t;
      GetWindowRect(w->m_tree.m_hWnd, &t);
      // A RECT is passed as two points, which turns both corners from screen into client
      // coordinates. The bottom can then be added to the window's height and compared with the
      // page's top: a tree ending at 60 would mean a window 172 high and a page starting at 64.
      MapWindowPoints(0, w->m_hWnd, (LPPOINT)&t, 2);
      EXPECT_EQ(Width(t), 102) << "the window's width less 10";
      treeBottom = t.bottom;
    } else {
      EXPECT_FALSE(w->m_tree.IsWindowVisible());
    }
    const RECT r = WindowRect(811);
    EXPECT_EQ(Width(r), c.width);
    EXPECT_EQ(Height(r), c.height + treeBottom);
    EXPECT_EQ((GetWindowLongA(w->m_hWnd, GWL_STYLE) & WS_THICKFRAME) != 0, c.sizing);
    RECT page;
    GetWindowRect(m.GetPageHandle(811), &page);
    MapWindowPoints(0, w->m_hWnd, (LPPOINT)&page, 2);
    EXPECT_EQ(page.left, 4);
    EXPECT_EQ(page.top, c.tree ? treeBottom + 4 : 4);
  }
}

// The opening animation runs out before the hook is set, so the record holds nothing but the steps
// of the two AnimateHeight calls made here.
TEST_F(RollupWindowTest, TheHeightGrowsInAcceleratingStepsOnATimer) {
  CRollupManager& m = Manager({PageDef(821, -1, 2, 0)});
  ASSERT_TRUE(m.OpenRollUp(821, 1, 0, 1, 50, 50, 1));
  CRollupGroupPanel* w = WindowOf(821);
  FinishAnimation(w);
  // This fixes the starting height at 24, so the exact list of steps below does not depend on the
  // height the page opened with.
  SetWindowPos(w->m_hWnd, 0, 0, 0, 112, 24, SWP_NOMOVE | SWP_NOZORDER);
  g_heights.clear();
  g_rollupAnimateHook = NoteHeight;
  w->AnimateHeight(124);
  EXPECT_EQ(g_heights, (std::vector<int>{24})) << "the first step at once, the rest on the timer";
  FinishAnimation(w);
  // The steps are 26, 33 and 40, each 7 more than the last. A further step of 47 would reach 170,
  // so the last one stops at the target, 124.
  EXPECT_EQ(g_heights, (std::vector<int>{24, 50, 83, 123, 124}));
  g_heights.clear();
  w->AnimateHeight(24);
  FinishAnimation(w);
  // Shrinking is held to less than growing: it must end exactly at 24 and take more than two
  // steps, but the heights between are left open.
  EXPECT_EQ(g_heights.back(), 24);
  EXPECT_GT(g_heights.size(), 2u);
  // The hook is global and would go on recording the animations of later tests if it stayed set.
  g_rollupAnimateHook = nullptr;
  EXPECT_EQ(Height(WindowRect(821)), 24);
}

// The limits are inclusive and differ by direction: 10 across and 20 down still count as small,
// while 11 across or 21 down alone is enough to float the window.
TEST_F(RollupWindowTest, ASmallMoveKeepsADockedWindowWhereItWasALargerOneFloatsIt) {
  struct Case { int dx, dy; bool docked; } cases[] = {{10, 20, true}, {-10, -20, true},
                                                      {11, 0, false}, {0, 21, false}};
  for (const Case& c : cases) {
    CRollupManager& m = Manager({PageDef(831)});
    ASSERT_TRUE(m.OpenRollUp(831, 1, 0, 0, 0, 0, 1));
    CRollupGroupPanel* w = WindowOf(831);
    FinishAnimation(w);
    const RECT before = WindowRect(831);
    SetWindowPos(w->m_hWnd, 0, before.left + c.dx, before.top + c.dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(w->m_docked != 0, c.docked) << c.dx << "," << c.dy;
    const RECT after = WindowRect(831);
    // Staying docked is more than keeping the flag: the window must be back at the exact rectangle
    // it had before the move.
    if (c.docked) { EXPECT_TRUE(EqualRect(&before, &after)); }
  }
}

// Positions count back from the window's right edge. The pin answers from R - 44 to R - 34, with
// plain caption one pixel to either side, and the last four columns are caption again. The bottom
// row belongs to no button or client area and answers ROLLUP_HIT_ERROR.
TEST_F(RollupWindowTest, CaptionHitsFollowTheButtonsFromTheRight) {
  CRollupManager& m = Manager({PageDef(841)});
  ASSERT_TRUE(m.OpenRollUp(841, 1, 0, 0, 0, 0, 1));
  CRollupGroupPanel* w = WindowOf(841);
  FinishAnimation(w);
  const RECT r = WindowRect(841);
  const int R = r.right, y = r.top + 10;  // without a sizing frame the band is the window's width
  struct Case { int x, y, hit; } cases[] = {
      {R - 44, y, ROLLUP_HIT_PIN},     {R - 34, y, ROLLUP_HIT_PIN},     {R - 45, y, HTCAPTION},
      {R - 33, y, HTCAPTION},          {R - 31, y, ROLLUP_HIT_ROLL_UP}, {R - 21, y, ROLLUP_HIT_ROLL_UP},
      {R - 15, y, ROLLUP_HIT_CLOSE},   {R - 5, y, ROLLUP_HIT_CLOSE},    {R - 4, y, HTCAPTION},
      {r.left + 5, y, HTCAPTION},      {r.left + 5, r.top + 40, HTCLIENT},
      {r.left - 1, y, HTNOWHERE},      {r.left + 5, r.bottom - 1, ROLLUP_HIT_ERROR},
  };
  for (const Case& c : cases)
    EXPECT_EQ(w->HitTest({c.x, c.y}), c.hit) << c.x - R << " " << c.y - r.top;
  w->RollUpFrame(true);
  // The rectangle is read again because rolling up changes the window. The point 25 from the right
  // lies in the span that answered ROLLUP_HIT_ROLL_UP before, so the same button now means the
  // opposite.
  EXPECT_EQ(w->HitTest({WindowRect(841).right - 25, WindowRect(841).top + 10}), ROLLUP_HIT_UNROLL);
}

// Right and bottom are exclusive in a RECT, so right - 2 is one pixel in from the last column, as
// left + 1 is from the first. The bottom row, an error without a sizing frame, is HTBOTTOM here.
TEST_F(RollupWindowTest, ASizingFrameAnswersItsCorners) {
  CRollupManager& m = Manager({PageDef(842, -1, 2, 0, 1)});
  ASSERT_TRUE(m.OpenRollUp(842, 1, 0, 1, 300, 200, 1));
  CRollupGroupPanel* w = WindowOf(842);
  FinishAnimation(w);
  const RECT r = WindowRect(842);
  struct Case { int x, y, hit; } cases[] = {
      {r.left + 1, r.top + 1, HTTOPLEFT},         {r.right - 2, r.top + 1, HTTOPRIGHT},
      {r.left + 1, r.bottom - 2, HTBOTTOMLEFT},   {r.right - 2, r.bottom - 2, HTBOTTOMRIGHT},
      {(r.left + r.right) / 2, r.bottom - 1, HTBOTTOM}, {r.left, (r.top + r.bottom) / 2 + 10, HTLEFT},
  };
  for (const Case& c : cases) EXPECT_EQ(w->HitTest({c.x, c.y}), c.hit) << c.x << "," << c.y;
}

// The place of the release decides what happens, not the button that was pressed. The press takes
// the capture, so the release reaches this window, and the release must give the capture up again.
TEST_F(RollupWindowTest, PressingRollAndReleasingOverCloseCloses) {
  CRollupManager& m = Manager({PageDef(851)});
  ASSERT_TRUE(m.OpenRollUp(851, 1, 0, 0, 0, 0, 1));
  CRollupGroupPanel* w = WindowOf(851);
  FinishAnimation(w);
  const RECT r = WindowRect(851);
  const int R = r.right, y = r.top + 10;
  SendMessageA(w->m_hWnd, WM_NCLBUTTONDOWN, ROLLUP_HIT_ROLL_UP, MAKELPARAM(R - 25, y));
  EXPECT_EQ(GetCapture(), w->m_hWnd);
  POINT release = {R - 10, y};
  // The non-client press carries screen coordinates but WM_LBUTTONUP carries client ones, so the
  // point has to be converted. Above the client area its y is negative, and MAKELPARAM keeps that
  // as a signed 16-bit word.
  ScreenToClient(w->m_hWnd, &release);
  SendMessageA(w->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
  EXPECT_EQ(GetCapture(), 0u);
  Pump();
  EXPECT_EQ(w->m_hWnd, 0u) << "closed";
  // The group object outlives its window, which is why its fields can still be read after the
  // close.
  EXPECT_EQ(w->m_shown, 0);
}

TEST_F(RollupWindowTest, AnUnpinnedWindowClosesWhenDeactivatedUnlessItsPageStaysOpen) {
  for (int stayOpen : {0, 1}) {
    CRollupManager& m = Manager({PageDef(861, -1, 2, 0)});
    ASSERT_TRUE(m.OpenRollUp(861, 1, 0, 1, 100, 100, 1));
    CRollupGroupPanel* w = WindowOf(861);
    FinishAnimation(w);
    w->Unpin();
    m.SetPageStayOpen(861, stayOpen);
    SendMessageA(w->m_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    Pump();
    // Both sides are truth values: the window must be gone when stayOpen is 0 and must still exist
    // when it is 1.
    EXPECT_EQ(w->m_hWnd == 0, stayOpen == 0) << stayOpen;
  }
}

TEST_F(RollupWindowTest, APageThatRefusesBlocksCloseAndRollUp) {
  CRollupManager& m = Manager({PageDef(871)});
  ASSERT_TRUE(m.OpenRollUp(871, 1, 0, 0, 0, 0, 1));
  CRollupGroupPanel* w = WindowOf(871);
  FinishAnimation(w);
  g_refuseClose = 1;
  SendMessageA(w->m_hWnd, WM_COMMAND, ROLLUP_CMD_ROLL_UP, 0);
  EXPECT_EQ(w->m_rolledUp, 0);
  SendMessageA(w->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_NE(w->m_hWnd, 0u);
  EXPECT_EQ(m.IsPageOpen(871), 1);
  // Lifting the refusal and repeating the same command shows that the refusal alone held the
  // window back. The flag is global, so it must not stay set for later tests.
  g_refuseClose = 0;
  SendMessageA(w->m_hWnd, WM_COMMAND, ROLLUP_CMD_ROLL_UP, 0);
  EXPECT_EQ(w->m_rolledUp, 1);
}

// The two closes differ only in lParam. Zero, as from the keyboard, is swallowed while rolled up;
// a cursor position, as from a menu choice, gets through. The accepted close comes last because it
// destroys the window.
TEST_F(RollupWindowTest, RolledUpOnlyMovesPassEvenAltF4) {
  CRollupManager& m = Manager({PageDef(881)});
  ASSERT_TRUE(m.OpenRollUp(881, 1, 0, 0, 0, 0, 1));
  CRollupGroupPanel* w = WindowOf(881);
  FinishAnimation(w);
  w->RollUpFrame(true);
  SendMessageA(w->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);  // Alt+F4
  SendMessageA(w->m_hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump();
  EXPECT_NE(w->m_hWnd, 0u);
  EXPECT_FALSE(IsZoomed(w->m_hWnd));
  SendMessageA(w->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(5, 5));  // the system menu's
  Pump();
  EXPECT_EQ(w->m_hWnd, 0u);
}

// A page torn from a docked window opens 20 to the left of it, from a floating one 20 to the
// right, and 20 lower in both cases.
TEST_F(RollupWindowTest, ATornOffPageOpensBesideItsWindowAndAReopenedWindowAtItsPlace) {
  struct Case { int docked; int dx; } cases[] = {{1, -20}, {0, 20}};
  for (const Case& c : cases) {
    CRollupManager& m = Manager({PageDef(891, 95, 2, c.docked), PageDef(892, 95, 2, c.docked)});
    ASSERT_TRUE(m.OpenRollUp(892, 1, 0, !c.docked, 300, 150, 1));
    CRollupGroupPanel* w = WindowOf(892);
    FinishAnimation(w);
    const RECT before = WindowRect(892);
    SendMessageA(w->m_hWnd, WM_COMMAND, ROLLUP_CMD_TEAR_OFF, 0);
    // The lookup goes by page, so after the tear-off it finds the new window, while w still points
    // to the old one, now left with a single page.
    CRollupGroupPanel* torn = WindowOf(892);
    ASSERT_NE(torn, w);
    EXPECT_EQ(torn->m_windowId, -1);
    EXPECT_EQ(torn->m_docked, 0);
    EXPECT_EQ(w->m_pages.size(), 1u);
    FinishAnimation(torn);
    EXPECT_EQ(WindowRect(892).left, before.left + c.dx) << c.docked;
    EXPECT_EQ(WindowRect(892).top, before.top + 20) << c.docked;
  }
  // Closed and opened again, a floating window is where it was left.
  CRollupManager& m = Manager({PageDef(893, -1, 2, 0)});
  ASSERT_TRUE(m.OpenRollUp(893, 1, 0, 1, 250, 170, 1));
  SendMessageA(Window(893), WM_CLOSE, 0, 0);
  // No place is given this time, so 250, 170 can only come from what was kept when the window
  // closed.
  ASSERT_TRUE(m.OpenRollUp(893, 1, 0, 0, 0, 0, 1));
  EXPECT_EQ(WindowRect(893).left, 250);
  EXPECT_EQ(WindowRect(893).top, 170);
}

// Places are stored as 16-bit words, so -30 becomes 0xFFE2 and -40 becomes 0xFFD8. Without
// keepSize the right and bottom words repeat the left and top, which leaves a rectangle with a
// place but no size.
TEST_F(RollupWindowTest, ThePageRecordIs19WordsAndKeepsNegativePlaces) {
  struct Case { int keepSize; std::vector<uint16_t> tail; } cases[] = {
      {1, {0xFFE2, 0xFFD8, 70, 60}},  // (-30, -40) to (70, 60)
      {0, {0xFFE2, 0xFFD8, 0xFFE2, 0xFFD8}},
  };
  for (const Case& c : cases) {
    CTreeRollupPanel page(nullptr, 12015, 12015, 33365, 12015, c.keepSize, 0);
    page.m_windowRect = {-30, -40, 70, 60};
    CMemFile file;
    {
      // The archive ends with this block, so whatever it has buffered is in the file before the
      // length is read.
      CArchive ar(&file, CArchive::store);
      page.Serialize(ar);
    }
    ASSERT_EQ(file.GetLength(), 38u);
    std::vector<uint16_t> words(19);
    file.SeekToBegin();
    file.Read(words.data(), 38);
    EXPECT_EQ(words[0], 12015);
    EXPECT_EQ(words[2], 33365);
    EXPECT_EQ(words[10], 1) << "can close";
    // Words 15 to 18 are the window's rectangle in the order left, top, right, bottom, and they
    // end the record.
    EXPECT_EQ(std::vector<uint16_t>(words.begin() + 15, words.end()), c.tail);
    file.SeekToBegin();
    CTreeRollupPanel back;
    {
      CArchive ar(&file, CArchive::load);
      back.Serialize(ar);
    }
    EXPECT_EQ(back.m_panelId, 12015);
    // Loading must widen the word with its sign: 0xFFE2 taken as unsigned would come back as 65506
    // instead of -30.
    EXPECT_EQ(back.m_windowRect.left, -30);
    EXPECT_EQ(back.m_windowRect.top, -40);
    EXPECT_EQ(back.m_open, 0);
  }
}

TEST_F(RollupWindowTest, AMarkedCaptionIsCutAtItsLine) {
  CTreeRollupPanel marked(nullptr, 1, 30983, 0, 0, 0, 0);
  EXPECT_STREQ(marked.GetCaption(), "Title");
  EXPECT_EQ(marked.m_marked, 1);
  CTreeRollupPanel plain(nullptr, 1, 30982, 0, 0, 0, 0);
  EXPECT_STREQ(plain.GetCaption(), "Page");
  EXPECT_EQ(plain.m_marked, 0);
}

INT_PTR g_answer = 0;
// Everything but the one private message is passed on, so the dialog's creation and painting run
// as they would without this procedure.
INT_PTR Answering(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_USER + 7 ? g_answer : ROLLUP_NOT_CONSUMED;
}

TEST_F(RollupWindowTest, TheProceduresAnswerIsReturnedUnlessItAsksForTheDefault) {
  RollupPanelDef def = PageDef(901);
  def.proc = Answering;
  CRollupManager& m = Manager({def});
  ASSERT_TRUE(m.OpenRollUp(901, 1, 0, 0, 0, 0, 1));
  // Zero is tried as a real answer, though it looks the same as the default; 5 is the one that
  // proves the procedure's value comes through.
  for (INT_PTR answer : {INT_PTR(0), INT_PTR(5)}) {
    g_answer = answer;
    EXPECT_EQ(SendMessageA(m.GetPageHandle(901), WM_USER + 7, 0, 0), answer);
  }
  g_answer = ROLLUP_NOT_CONSUMED;
  EXPECT_EQ(SendMessageA(m.GetPageHandle(901), WM_USER + 7, 0, 0), 0) << "the dialog's default";
}

// A caption font of 30 points is taller than the caption: none is kept, so no title shows.
class RollupBigFontTest : public RollupTest {
 protected:
  // The doubled backslash leaves \n for the script to read, so string 62003 holds the face name
  // and the point size on separate lines.
  RollupBigFontTest() : RollupTest("strings { 62003 \"DejaVu Sans\\n30\" }") {}
};

TEST_F(RollupBigFontTest, ACaptionFontTallerThanTheCaptionShowsNoTitle) {
  CRollupManager& m = Manager({PageDef(907)});
  ASSERT_TRUE(m.OpenRollUp(907, 1, 0, 0, 0, 0, 1));
  EXPECT_EQ(g_rollupCaption.font, HFONT(0));
}

TEST_F(RollupWindowTest, TheProgramsCaptionFontFitsTheCaption) {
  CRollupManager& m = Manager({PageDef(908)});
  ASSERT_TRUE(m.OpenRollUp(908, 1, 0, 0, 0, 0, 1));
  EXPECT_NE(g_rollupCaption.font, HFONT(0));
}

// The caption's pixels of a window whose page is titled `title`.
Surface CaptionPicture(CRollupGroupPanel* w, const char* title) {
  // The title is put straight into the page's field and the caption painted by a direct call, so
  // the picture shows the new text without waiting for a paint message.
  w->CurrentPage()->m_caption = title;
  w->PaintNonClient();
  Surface picture;
  EXPECT_TRUE(WindowSnapshot(w->m_hWnd, false, &picture));
  return picture;
}

TEST_F(RollupWindowTest, ALongTitleIsCutBeforeTheButtons) {
  CRollupManager& m = Manager({PageDef(909)});
  ASSERT_TRUE(m.OpenRollUp(909, 1, 0, 0, 0, 0, 1));
  CRollupGroupPanel* w = WindowOf(909);
  FinishAnimation(w);
  // The two pictures differ in nothing but the title, so any changed pixel belongs to the text.
  const Surface bare = CaptionPicture(w, "");
  const Surface titled = CaptionPicture(w, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  // The right-most caption column the text changed.
  int last = -1;
  for (int y = 0; y < ROLLUP_CAPTION_HEIGHT; ++y)
    for (int x = 0; x < bare.width; ++x)
      if (SurfaceRow(bare, y)[x] != SurfaceRow(titled, y)[x]) last = std::max(last, x);
  // The caption band ends 2 pixels inside the window; the text stops 3m + 8 = 44 before it.
  const int cut = bare.width - 2 - (3 * g_rollupCaption.buttonWidth + 8);
  // In a window 112 wide the cut is at 112 - 2 - 44 = 66, so the last changed column must lie from
  // 62 to 65. If no text was drawn, last stays -1: that passes here but fails the next check.
  EXPECT_LT(last, cut);
  EXPECT_GE(last, cut - 4) << "the text runs up to the cut";
}

// Notes the releases it sees and answers the query with 7.
int g_releases = 0;
// The query's answer travels through the pointer in lParam, not the return value, so the procedure
// can report the message as not consumed and still be heard.
INT_PTR Querying(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_LBUTTONUP) ++g_releases;
  if (message == ROLLUP_MSG_QUERY) *reinterpret_cast<int*>(lParam) = 7;
  return ROLLUP_NOT_CONSUMED;
}

TEST_F(RollupWindowTest, APageAnswersItsQueryPostsItselfAReleaseAndIsBusyOnlyUnrolled) {
  for (int keepFocus : {0, 1}) {
    RollupPanelDef def = PageDef(905);
    def.proc = Querying;
    def.pageFlag = keepFocus;
    CRollupManager& m = Manager({def});
    // The count is cleared before the page opens because opening is what posts the release; Pump
    // then delivers it.
    g_releases = 0;
    ASSERT_TRUE(m.OpenRollUp(905, 1, 0, 0, 0, 0, 1));
    Pump();
    EXPECT_EQ(g_releases, keepFocus ? 0 : 1) << "a page that keeps the focus posts none";
    CTreeRollupPanel* page = m.FindRollUp(905);
    EXPECT_EQ(page->Query(), 7);
    EXPECT_EQ(page->IsBusy(), 0);
    EXPECT_EQ(SendMessageA(page->m_hWnd, ROLLUP_MSG_BUSY, 0, 0), 0);
    EXPECT_EQ(page->IsBusy(), 1);
    page->m_window->RollUpFrame(true);
    EXPECT_EQ(page->IsBusy(), 0) << "rolled up";
    // The flag is cleared by hand so that the page counts as unrolled again. Otherwise the final
    // zero could come from the rolled-up state and not from ROLLUP_MSG_IDLE.
    page->m_window->m_rolledUp = 0;
    SendMessageA(page->m_hWnd, ROLLUP_MSG_IDLE, 0, 0);
    EXPECT_EQ(page->IsBusy(), 0);
  }
}

// The edit's command has code 0, the same as BN_CLICKED, so the code alone cannot decide: the kind
// of control counts too. With keepFocus set, even a true click leaves the focus where it was.
TEST_F(RollupWindowTest, AButtonOfThePageHandsTheKeyboardToTheFrameAndTextEntryKeepsIt) {
  for (int keepFocus : {0, 1}) {
    RollupPanelDef def = PageDef(906);
    def.templateId = 30985;
    def.pageFlag = keepFocus;
    CRollupManager& m = Manager({def});
    ASSERT_TRUE(m.OpenRollUp(906, 1, 0, 0, 0, 0, 1));
    Pump();
    const HWND page = m.GetPageHandle(906), button = GetDlgItem(page, 100),
               edit = GetDlgItem(page, 101);
    ASSERT_NE(button, HWND(0));
    ASSERT_NE(edit, HWND(0));
    struct Case {
      HWND focused;
      WPARAM command;
      bool handsBack;
    };
    const Case cases[] = {
        {button, MAKEWPARAM(100, BN_CLICKED), true},
        {edit, MAKEWPARAM(101, 0), false},         // typing goes on in the edit
        {button, MAKEWPARAM(100, BN_DBLCLK), false},  // a notice, not a click
        {button, MAKEWPARAM(40999, 0), false},     // a menu's command: no control of the page
    };
    for (const Case& c : cases) {
      // Focus is set afresh for each case, since the one before may have handed it to the frame.
      SetFocus(c.focused);
      ASSERT_EQ(GetFocus(), c.focused);
      // The page has no control 40999, so GetDlgItem gives null and the message looks like a
      // menu's, which carries no control handle.
      SendMessageA(page, WM_COMMAND, c.command, LPARAM(GetDlgItem(page, LOWORD(c.command))));
      const HWND expected = c.handsBack && !keepFocus ? frame_->m_hWnd : c.focused;
      EXPECT_EQ(GetFocus(), expected) << LOWORD(c.command) << " code " << HIWORD(c.command)
                                      << " keep " << keepFocus;
    }
  }
}

}  // namespace

namespace {

TEST_F(RollupWindowTest, APageMeasuresAndDrawsOwnerDrawnMenuItemsAndLeavesOtherControls) {
  CRollupManager& m = Manager({PageDef(910)});
  ASSERT_TRUE(m.OpenRollUp(910, 1, 0, 0, 0, 0, 1));
  const HWND page = m.FindRollUp(910)->m_hWnd;
  const HMENU source = CreatePopupMenu();
  AppendMenuA(source, MF_SEPARATOR, 0, nullptr);
  const HMENU shown = MenuMakeOwnerDrawn(0, source);
  // The same item data is sent under both types, so the control type alone decides. For a button
  // the result must be 0 and the zeroed height untouched.
  for (UINT type : {UINT(ODT_MENU), UINT(ODT_BUTTON)}) {
    MEASUREITEMSTRUCT mi = {};
    mi.CtlType = type;
    mi.itemData = MenuItemData(0, 0);
    const LRESULT measured = SendMessageA(page, WM_MEASUREITEM, 0, LPARAM(&mi));
    EXPECT_EQ(measured, type == ODT_MENU) << type;
    EXPECT_EQ(mi.itemHeight, type == ODT_MENU ? 9u : 0u) << "a separator is 9 high";
  }
  const HDC screen = GetDC(0);
  const HDC dc = CreateCompatibleDC(screen);
  // The bitmap is 9 high, the height measured for a separator, so the item's rectangle fills it
  // exactly.
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 9);
  ReleaseDC(0, screen);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  DRAWITEMSTRUCT di = {};
  di.CtlType = ODT_MENU;
  di.itemAction = ODA_DRAWENTIRE;
  di.hDC = dc;
  di.rcItem = {0, 0, 20, 9};
  di.itemData = MenuItemData(0, 0);
  EXPECT_EQ(SendMessageA(page, WM_DRAWITEM, 0, LPARAM(&di)), TRUE);
  EXPECT_EQ(GetPixel(dc, 10, 3), GetSysColor(COLOR_BTNSHADOW)) << "the separator's line";
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  // The owner-drawn menu is a handle separate from its source, and both have to be destroyed here.
  DestroyMenu(shown);
  DestroyMenu(source);
}

}  // namespace
