// Dialogs from templates: classes found for the template's module, dialog units of the
// template's font, WM_INITDIALOG and the focus, the default id and modal results.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/codepage.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "tests/platform/user/key_steps.h"
#include "tests/platform/user/script_module.h"
#include "tests/platform/user/user_fixture.h"

namespace {

// A dialog of 100 x 50 units in DejaVu Sans 8 with one control of the probe class at
// (4, 8) sized (20, 10).
constexpr char SCRIPT[] = R"(
dialog 200 {
  rect 0 0 100 50
  style 0x80C00000
  caption "Units"
  font 8 "DejaVu Sans"
  control 5 "ProbeClass" "" rect 4 8 20 10 style 0x50010000
  control 6 "ProbeClass" "" rect 30 8 20 10 style 0x50010000
}
dialog 201 {
  rect 0 20 100 30
  style 0x50000400
  font 8 "DejaVu Sans"
  control 7 "ProbeClass" "&Kind" rect 4 4 20 10 style 0x50010000
  control 8 "ProbeClass" "" rect 30 4 20 10 style 0x50010000
}
)";

struct Units {
  int x, y;
};

// The averages of the template's font, measured apart from the dialog manager.
Units FontUnits() {
  LOGFONTA lf = {};
  // 8 x 96 / 72 is 10.67, rounded to 11. The minus sign asks for the height of the characters
  // without the internal leading.
  lf.lfHeight = -11;  // 8 points at 96 dots per inch
  lf.lfWeight = FW_NORMAL;
  lstrcpynA(lf.lfFaceName, "DejaVu Sans", LF_FACESIZE);
  const HFONT font = CreateFontIndirectA(&lf);
  const HDC dc = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE extent;
  GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &extent);
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
  // Over 52 letters, the extent divided by 26 is twice the average width; adding 1 before halving
  // rounds to the nearest pixel. An extent of 338 gives 13, then 14 / 2 = 7, for an average of
  // 6.5.
  return {(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

// Answers FALSE to every message and so leaves all of them to the dialog manager.
INT_PTR NoDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST(UserDialog, ClassesAreFoundForTheTemplatesModule) {
  ScriptModule module(SCRIPT);
  const HMODULE resources = module.handle();
  struct Case {
    HINSTANCE registeredFor;
    bool made;
  };
  const Case cases[] = {
      {resources, true},    // registered for the resource module: found
      {0x7777, false},      // only for another module: not found, and the dialog fails
  };
  for (const Case& c : cases) {
    RegisterLoggingClass("ProbeClass", 0, c.registeredFor);
    const HWND dialog = CreateDialogParamA(resources, MAKEINTRESOURCEA(200), 0, NoDialogProc, 0);
    // One control whose class isn't found makes the whole creation fail; no dialog is left with a
    // gap in it.
    EXPECT_EQ(dialog != 0, c.made);
    if (dialog) DestroyWindow(dialog);
    // The class has to go before the next round, or the registration for the resource module would
    // still be found when only the other module should have one. The dialog is destroyed first
    // because a class with live windows can't be unregistered.
    UnregisterClassA("ProbeClass", c.registeredFor);
  }
}

TEST(UserDialog, TemplateFontGivesTheDialogUnits) {
  ScriptModule module(SCRIPT);
  RegisterLoggingClass("ProbeClass", 0, module.handle());
  WindowScope scope;
  const HWND dialog = scope.Add(CreateDialogParamA(module.handle(), MAKEINTRESOURCEA(200), 0, NoDialogProc, 0));
  ASSERT_NE(dialog, 0u);
  const Units u = FontUnits();
  EXPECT_GT(u.x, 0);
  EXPECT_GT(u.y, 0);
  // Horizontal units are scaled by u.x / 4 and vertical ones by u.y / 8, so a rectangle of 4 by 8
  // comes out as exactly the two base units.
  RECT r = {0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(dialog, &r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, u.x) << "4 horizontal units are the average character width";
  EXPECT_EQ(r.bottom, u.y) << "8 vertical units are the character height";

  RECT client;
  GetClientRect(dialog, &client);
  // With an average width of 7, for example, 100 units are 100 x 7 / 4 = 175 pixels. The frame and
  // caption come on top of that, so the client area is measured and not the window.
  EXPECT_EQ(client.right, MulDiv(100, u.x, 4)) << "the template's size is the client area";
  EXPECT_EQ(client.bottom, MulDiv(50, u.y, 8));
  const HWND control = GetDlgItem(dialog, 5);
  RECT cr;
  GetWindowRect(control, &cr);
  // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points puts both its
  // corners into the dialog's client coordinates, in which the template places its controls.
  MapWindowPoints(0, dialog, (LPPOINT)&cr, 2);
  EXPECT_EQ(cr.left, MulDiv(4, u.x, 4));
  EXPECT_EQ(cr.top, MulDiv(8, u.y, 8));
  EXPECT_EQ(cr.right - cr.left, MulDiv(20, u.x, 4));
  UnregisterClassA("ProbeClass", module.handle());
}

// A dialog that gives itself a larger font while it is created, as the help dialogs do.
HFONT g_createFont = 0;
// The font comes through a global because WM_CREATE arrives before WM_INITDIALOG, the message that
// brings the creation parameter. The test must set it before it creates the dialog.
INT_PTR SetsFontAtCreate(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_CREATE) SendMessageA(dialog, WM_SETFONT, (WPARAM)g_createFont, FALSE);
  return FALSE;
}

TEST(UserDialog, AFontSetAtCreateLeavesTheLayoutInTheTemplatesUnits) {
  ScriptModule module(SCRIPT);
  RegisterLoggingClass("ProbeClass", 0, module.handle());
  LOGFONTA lf = {};
  // Twice the height of the template's font, so a layout measured in this font would come out
  // about double and miss the sizes expected below.
  lf.lfHeight = -22;
  lstrcpynA(lf.lfFaceName, "DejaVu Sans", LF_FACESIZE);
  g_createFont = CreateFontIndirectA(&lf);
  {
    WindowScope scope;
    const HWND dialog =
        scope.Add(CreateDialogParamA(module.handle(), MAKEINTRESOURCEA(200), 0, SetsFontAtCreate, 0));
    ASSERT_NE(dialog, 0u);
    // Shows that the font did arrive; otherwise the layout checks below would also pass if
    // WM_SETFONT had been ignored.
    EXPECT_EQ((HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0), g_createFont);
    const Units u = FontUnits();
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, MulDiv(100, u.x, 4));
    EXPECT_EQ(client.bottom, MulDiv(50, u.y, 8));
    for (int id : {5, 6}) {
      RECT cr;
      GetWindowRect(GetDlgItem(dialog, id), &cr);
      MapWindowPoints(0, dialog, (LPPOINT)&cr, 2);
      EXPECT_EQ(cr.left, MulDiv(id == 5 ? 4 : 30, u.x, 4)) << id;
      EXPECT_EQ(cr.top, MulDiv(8, u.y, 8)) << id;
      EXPECT_EQ(cr.right - cr.left, MulDiv(20, u.x, 4)) << id;
      EXPECT_EQ(cr.bottom - cr.top, MulDiv(10, u.y, 8)) << id;
      // Control 6 ends at 30 + 20 = 50 of the dialog's 100 units, and both controls at 18 of its
      // 50 down. They can only stick out if controls and client area were scaled by different
      // units.
      EXPECT_LE(cr.right, client.right) << "control " << id << " lies inside the client area";
      EXPECT_LE(cr.bottom, client.bottom) << id;
    }
  }
  DeleteObject(g_createFont);
  UnregisterClassA("ProbeClass", module.handle());
}

TEST(UserDialog, AFontSetLaterIsTheCallersAndOutlivesTheDialog) {
  ScriptModule module(SCRIPT);
  RegisterLoggingClass("ProbeClass", 0, module.handle());
  const HWND dialog = CreateDialogParamA(module.handle(), MAKEINTRESOURCEA(200), 0, NoDialogProc, 0);
  ASSERT_NE(dialog, 0u);
  // The font the dialog made from its template, remembered before WM_SETFONT replaces it as the
  // answer to WM_GETFONT.
  const HFONT own = (HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0);
  LOGFONTA lf = {};
  lf.lfHeight = -13;
  const HFONT mine = CreateFontIndirectA(&lf);
  SendMessageA(dialog, WM_SETFONT, (WPARAM)mine, FALSE);
  EXPECT_EQ((HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0), mine);
  DestroyWindow(dialog);
  // GetObjectType gives 0 for a handle that is no longer an object, which makes it a test of
  // whether a font still lives. The dialog must delete the font it made and not the one it holds
  // at the end.
  EXPECT_EQ(GetObjectType(mine), (DWORD)OBJ_FONT) << "the caller's font stays";
  EXPECT_EQ(GetObjectType(own), 0u) << "the template's font goes with the dialog";
  DeleteObject(mine);
  UnregisterClassA("ProbeClass", module.handle());
}

int g_initFocusId = 0;
// Serves both kinds of dialog. The creation parameter comes back as the answer to WM_INITDIALOG,
// so the caller chooses whether the manager sets the focus, and WM_APP ends a modal dialog with
// its wParam as the result.
INT_PTR FocusProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    g_initFocusId = GetDlgCtrlID((HWND)wParam);
    return lParam;  // TRUE lets the manager give the focus to the first tab stop
  }
  if (message == WM_APP) {
    // This has to be looked at before EndDialog, which enables the owner again.
    EXPECT_FALSE(IsWindowEnabled(GetParent(dialog))) << "the owner is disabled while the dialog runs";
    EndDialog(dialog, (INT_PTR)wParam);
    return TRUE;
  }
  return FALSE;
}

TEST(UserDialog, InitDialogFocusAndModalResult) {
  ScriptModule module(SCRIPT);
  RegisterLoggingClass("ProbeClass", 0, module.handle());
  {
    WindowScope scope;
    const HWND dialog = scope.Add(CreateDialogParamA(module.handle(), MAKEINTRESOURCEA(200), 0, FocusProc, TRUE));
    EXPECT_EQ(g_initFocusId, 5) << "WM_INITDIALOG names the first tab stop";
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 5));
    // Only the high word is checked, the flag that a default id exists; the template has no button
    // that could supply one.
    EXPECT_EQ(HIWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)), (WORD)DC_HASDEFID);
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 5), FALSE), GetDlgItem(dialog, 6));
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 6), FALSE), GetDlgItem(dialog, 5))
        << "the tab order wraps";
  }
  // A modal dialog ends with the result its procedure gives; its owner is enabled again.
  RegisterLoggingClass("Owner");
  WindowScope scope;
  const HWND owner = scope.Add(CreateWindowExA(0, "Owner", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, nullptr));
  // Starts the end of the modal dialog from inside, since DialogBoxParamA doesn't return before.
  // WM_APP is posted and not sent, so the dialog's own message loop delivers it once the dialog
  // runs; FocusProc then ends it and 42 comes back.
  struct Probe {
    static INT_PTR Proc(HWND d, UINT m, WPARAM w, LPARAM l) {
      if (m == WM_INITDIALOG) {
        PostMessageA(d, WM_APP, 42, 0);
        return TRUE;
      }
      return FocusProc(d, m, w, l);
    }
  };
  EXPECT_EQ(DialogBoxParamA(module.handle(), MAKEINTRESOURCEA(200), owner, Probe::Proc, 0), 42);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(DialogBoxParamA(module.handle(), MAKEINTRESOURCEA(999), owner, Probe::Proc, 0), -1)
      << "a missing template";
  UnregisterClassA("ProbeClass", module.handle());
}

// Closes on the ids that the dialog manager sends for Enter (IDOK) and Esc (IDCANCEL), though the
// template has no such buttons.
INT_PTR EndingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// A modal box or dialog over a dialog, closed by Esc, by Enter or by its button, gives the
// keyboard back to the control of the dialog that had it, not to the dialog's first tab stop.
TEST(UserDialog, AModalDialogGivesTheFocusBackToTheControlThatHadIt) {
  ScriptModule module(SCRIPT);
  RegisterLoggingClass("ProbeClass", 0, module.handle());
  // The ways of closing, each a list of one step. The third sends the box or dialog the command
  // its Cancel button would send.
  const std::vector<KeyStep> closings[] = {
      {[](HWND) { HeadlessPress(VK_ESCAPE); }},
      {[](HWND) { HeadlessPress(VK_RETURN); }},
      {[](HWND shown) { SendMessageA(shown, WM_COMMAND, IDCANCEL, 0); }},
  };
  for (const bool box : {true, false}) {
    for (const std::vector<KeyStep>& closing : closings) {
      WindowScope scope;
      const HWND dialog = scope.Add(
          CreateDialogParamA(module.handle(), MAKEINTRESOURCEA(200), 0, FocusProc, TRUE));
      ShowWindow(dialog, SW_SHOWNORMAL);
      PumpIdle();
      const HWND second = GetDlgItem(dialog, 6);
      // Control 5 is the first tab stop and has the focus after creation. Moving it to control 6
      // makes a focus that was merely reset differ from one that was given back.
      SetFocus(second);
      // The steps must be set up beforehand, because the modal call below doesn't return until one
      // of them has closed the window.
      Steps(closing);
      if (box)
        MessageBoxA(dialog, "Go on?", "Box", MB_OKCANCEL);
      else
        DialogBoxParamA(module.handle(), MAKEINTRESOURCEA(200), dialog, EndingProc, 0);
      PumpIdle();
      EXPECT_TRUE(IsWindowEnabled(dialog));
      EXPECT_EQ(GetActiveWindow(), dialog) << box;
      EXPECT_EQ(GetFocus(), second) << box;
    }
  }
  UnregisterClassA("ProbeClass", module.handle());
}

TEST(UserDialog, AChildDialogsControlsTakeTheirTurnsInItsPlace) {
  ScriptModule module(SCRIPT);
  RegisterLoggingClass("ProbeClass", 0, module.handle());
  {
    WindowScope scope;
    const HWND dialog = scope.Add(CreateDialogParamA(module.handle(), MAKEINTRESOURCEA(200), 0, FocusProc, TRUE));
    const HWND inner = CreateDialogParamA(module.handle(), MAKEINTRESOURCEA(201), dialog, NoDialogProc, 0);
    ASSERT_NE(inner, HWND(0));
    const HWND c5 = GetDlgItem(dialog, 5), c6 = GetDlgItem(dialog, 6);
    const HWND c7 = GetDlgItem(inner, 7), c8 = GetDlgItem(inner, 8);
    // The child dialog was created after controls 5 and 6, so its controls follow them: 5, 6, 7, 8
    // and back to 5. Controls 7 and 8 are children of inner, yet the search starts from the outer
    // dialog.
    EXPECT_EQ(GetNextDlgTabItem(dialog, c6, FALSE), c7) << "on into the child dialog";
    EXPECT_EQ(GetNextDlgTabItem(dialog, c7, FALSE), c8);
    EXPECT_EQ(GetNextDlgTabItem(dialog, c8, FALSE), c5) << "and round again";
    EXPECT_EQ(GetNextDlgTabItem(dialog, c5, TRUE), c8);
    // Alt and a letter reach the child dialog's control.
    MSG msg = {c5, WM_SYSCHAR, 'k', 0, 0, {0, 0}};
    // TRUE means the message has been used up and must not be dispatched as well. The letter k
    // finds control 7 through the K marked in its text "&Kind", whatever the case.
    EXPECT_TRUE(IsDialogMessageA(dialog, &msg));
    EXPECT_EQ(GetFocus(), c7);
    // Hidden, the child dialog's controls are out of turn.
    ShowWindow(inner, SW_HIDE);
    // The same step led to control 7 while the child dialog was visible.
    EXPECT_EQ(GetNextDlgTabItem(dialog, c6, FALSE), c5);
  }
  UnregisterClassA("ProbeClass", module.handle());
}

// A dialog opens at its owner's client origin, or centred; one that would reach past the
// work area is moved inside it, and DM_REPOSITION moves one back later.
TEST(UserDialog, TopLevelDialogsOpenInsideTheWorkArea) {
  // 210 and 212 differ only in style, and 212 is the centred one. 211 is meant to exceed any usual
  // work area: with an average width of 7, its 3000 units are 5250 pixels.
  constexpr char PLACED[] = R"(
dialog 210 {
  rect 0 0 100 50
  style 0x80C00000
  font 8 "DejaVu Sans"
}
dialog 211 {
  rect 0 0 3000 3000
  style 0x80C00000
  font 8 "DejaVu Sans"
}
dialog 212 {
  rect 0 0 100 50
  style 0x80C00800
  font 8 "DejaVu Sans"
}
)";
  ScriptModule module(PLACED);
  RegisterLoggingClass("Owner");
  RECT area;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
  // Where each edge is expected: at the owner's client origin, or on the work area's start
  // (left, top), its end (right, bottom) or its centre.
  enum Edge { OPENED, START, END, CENTRE };
  struct Case {
    const char* what;
    int id;
    POINT owner;
    Edge x, y;
  };
  // The owners are placed relative to the work area's edges, so the cases hold for any screen
  // size. Where only one axis runs over, the other must stay where the dialog opened. A dialog
  // that can't fit starts at the left and top, which keeps its caption in reach.
  const Case cases[] = {
      {"inside", 210, {100, 80}, OPENED, OPENED},
      {"past the right edge", 210, {area.right - 20, 80}, END, OPENED},
      {"past the bottom edge", 210, {100, area.bottom - 10}, OPENED, END},
      {"past both", 210, {area.right - 5, area.bottom - 5}, END, END},
      {"at negative coordinates", 210, {-400, -300}, START, START},
      {"larger than the work area", 211, {200, 100}, START, START},
      {"centred", 212, {area.right - 20, area.bottom - 20}, CENTRE, CENTRE},
  };
  for (const Case& c : cases) {
    WindowScope scope;
    const HWND owner = scope.Add(CreateWindowExA(0, "Owner", "", WS_POPUP | WS_VISIBLE, c.owner.x,
                                                 c.owner.y, 40, 40, 0, 0, 0, nullptr));
    const HWND dialog = scope.Add(
        CreateDialogParamA(module.handle(), MAKEINTRESOURCEA(c.id), owner, NoDialogProc, 0));
    ASSERT_NE(dialog, 0u) << c.what;
    RECT r;
    GetWindowRect(dialog, &r);
    POINT client = {0, 0};
    ClientToScreen(dialog, &client);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The centre halves the sum and the size separately, each rounded down: from 0 to 1024 with a
    // size of 301 it gives 512 - 150 = 362. Centring that rounds in another way can be one pixel
    // off.
    auto expected = [](Edge e, LONG opened, LONG start, LONG end, int size) -> LONG {
      switch (e) {
        case OPENED: return opened;
        case START: return start;
        case END: return end - size;
        default: return (start + end) / 2 - size / 2;
      }
    };
    // It is the dialog's client area that opens at the owner's origin, so the frame is subtracted:
    // with an owner at 100 and a frame 3 pixels wide the window starts at 97. The owner has no
    // frame, so its window and client origins are the same.
    EXPECT_EQ(r.left, expected(c.x, c.owner.x - (client.x - r.left), area.left, area.right, w)) << c.what;
    EXPECT_EQ(r.top, expected(c.y, c.owner.y - (client.y - r.top), area.top, area.bottom, h)) << c.what;

    // Moved partly off the work area afterwards, DM_REPOSITION brings it back whole.
    SetWindowPos(dialog, 0, area.right - w / 2, area.top - h / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(dialog, DM_REPOSITION, 0, 0);
    GetWindowRect(dialog, &r);
    // The dialog was pushed half its width past the right edge and half its height above the top.
    // It comes back just far enough to touch the edge it crossed; one wider than the area starts
    // at its left instead.
    EXPECT_EQ(r.left, w <= area.right - area.left ? area.right - w : area.left) << c.what;
    EXPECT_EQ(r.top, area.top) << c.what;
  }
}

TEST(UserDialog, DamagedTemplatesAreRefused) {
  // A font of 17408 points: the template is damaged, and its glyphs would be enormous.
  constexpr char HUGE_FONT[] = R"(
dialog 201 {
  rect 0 0 100 50
  style 0x80C00000
  font 17408 "DejaVu Sans"
}
dialog 202 {
  rect 0 0 100 50
  style 0x80C00000
  font 144 "DejaVu Sans"
}
)";
  // The two templates stand on either side of the limit on font sizes: it may lie anywhere from
  // 144 points up to below 17408.
  ScriptModule module(HUGE_FONT);
  EXPECT_EQ(CreateDialogParamA(module.handle(), MAKEINTRESOURCEA(201), 0, NoDialogProc, 0), 0u);
  const HWND largest = CreateDialogParamA(module.handle(), MAKEINTRESOURCEA(202), 0, NoDialogProc, 0);
  EXPECT_NE(largest, 0u) << "144 points is still taken";
  DestroyWindow(largest);
  // Nine bytes: the style, the extended style and the first byte of a control count of 5. The
  // fixed part of a template is 18 bytes long, so the size passed along has to stop the reading
  // inside it.
  const BYTE cut[] = {0x00, 0x00, 0xC0, 0x80, 0, 0, 0, 0, 5};
  EXPECT_EQ(CreateDialogIndirectParamA(0, cut, sizeof cut, 0, NoDialogProc, 0), 0u);
}

}  // namespace
