// The tool pages of the program's resources in the dialog font: the anti-aliasing box of the
// pick and nib pages shows its whole text inside the page, and the angle's label stands in its
// field's row, just before it.
#include <gtest/gtest.h>

#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/frame_draw.h"
#include "platform/user/paint.h"
#include "tests/tools/settings/tool_panel_fixture.h"

namespace {

INT_PTR NoPageProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

class PageTexts : public ToolPanel {
 protected:
  // The item's rectangle in the dialog's client coordinates.
  RECT ItemRect(HWND dialog, int id) {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
};

TEST_F(PageTexts, TheAntiAliasingBoxShowsItsWholeText) {
  constexpr int ANTI_ALIAS = 299;
  for (int page : {12065, 12066, 12067, 12068, 12069, 12073, 12074, 12096}) {
    const HWND dialog = CreateDialogParamA(g_resModule, MAKEINTRESOURCEA(page), owner_, NoPageProc, 0);
    ASSERT_NE(dialog, 0u) << page;
    const HWND box = GetDlgItem(dialog, ANTI_ALIAS);
    ASSERT_NE(box, 0u) << page;
    char text[64];
    GetWindowTextA(box, text, sizeof text);
    const HDC dc = GetDC(box);
    const HGDIOBJ old = SelectObject(dc, (HGDIOBJ)SendMessageA(box, WM_GETFONT, 0, 0));
    RECT extent = {0, 0, 0, 0};
    DrawTextA(dc, text, -1, &extent, DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    RECT r, client;
    GetWindowRect(box, &r);
    MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&r), 2);
    GetClientRect(dialog, &client);
    EXPECT_LE(FRAME_CHECK_SIZE + 4 + extent.right, r.right - r.left) << page << ": " << text;
    EXPECT_LE(r.right, client.right) << page;
    DestroyWindow(dialog);
  }
}

// The brush families', the nib tools', the colour replacer's and the curve's pages.
TEST_F(PageTexts, TheAngleLabelStandsInItsFieldsRowJustBeforeIt) {
  constexpr int ANGLE_LABEL = 105, ANGLE = 106, NEAR = 8;
  for (int page : {12060, 12073, 12074, 12078}) {
    const HWND dialog =
        CreateDialogParamA(g_resModule, MAKEINTRESOURCEA(page), owner_, NoPageProc, 0);
    ASSERT_NE(dialog, 0u) << page;
    const RECT label = ItemRect(dialog, ANGLE_LABEL), field = ItemRect(dialog, ANGLE);
    EXPECT_GE(label.top, field.top) << page;
    EXPECT_LE(label.bottom, field.bottom) << page;
    EXPECT_LE(label.right, field.left) << page;
    EXPECT_LE(field.left - label.right, NEAR) << page;
    DestroyWindow(dialog);
  }
}

}  // namespace
