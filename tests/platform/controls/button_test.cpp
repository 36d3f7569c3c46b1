// Buttons: clicks by mouse and keyboard, automatic check boxes and radio groups, the pressed
// state, owner drawing and the dialog codes.
#include <gtest/gtest.h>

#include "platform/user/rect.h"
#include "platform/user/snapshot.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

class Button : public ControlHost {};

POINT Centre(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(Button, ClickOnlyWhenReleasedOverTheButton) {
  const HWND b = Make(WC_BUTTONA, "Go", BS_PUSHBUTTON, 10, 10, 60, 24, 40);
  PumpIdle();
  log.Clear();
  const POINT c = Centre(b);
  HeadlessMouseMove(c.x, c.y);
  HeadlessButton(BB_LEFT, true);
  PumpIdle();
  EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  HeadlessMouseMove(c.x + 100, c.y);  // off the button: it pops up again
  PumpIdle();
  EXPECT_FALSE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  HeadlessButton(BB_LEFT, false);
  PumpIdle();
  EXPECT_TRUE(Codes(40).empty()) << "press, leave, release sends nothing";
  HeadlessClick(c.x, c.y);
  PumpIdle();
  EXPECT_EQ(Codes(40), std::vector<UINT>{BN_CLICKED});
  log.Clear();
  HeadlessPress(VK_SPACE);  // the button has the focus now
  PumpIdle();
  EXPECT_EQ(Codes(40), std::vector<UINT>{BN_CLICKED});
}

TEST_F(Button, AutomaticCheckBoxesAndRadioGroups) {
  const HWND check = Make(WC_BUTTONA, "Check", BS_AUTOCHECKBOX, 10, 10, 80, 16, 41);
  const HWND three = Make(WC_BUTTONA, "Three", BS_AUTO3STATE, 10, 30, 80, 16, 42);
  const HWND a = Make(WC_BUTTONA, "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 50, 80, 16, 43);
  const HWND b = Make(WC_BUTTONA, "B", BS_AUTORADIOBUTTON, 10, 70, 80, 16, 44);
  const HWND c = Make(WC_BUTTONA, "C", BS_AUTORADIOBUTTON | WS_GROUP, 10, 90, 80, 16, 45);
  SendMessageA(check, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageA(check, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  for (LRESULT expected : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
    SendMessageA(three, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(three, BM_GETCHECK, 0, 0), expected);
  }
  SendMessageA(c, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(a, BM_CLICK, 0, 0);
  SendMessageA(b, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(c, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group keeps its check";
  EXPECT_EQ(Codes(44), std::vector<UINT>{BN_CLICKED});
  EXPECT_EQ(SendMessageA(a, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
}

// Whether two buttons show the same pixels.
bool SameFace(HWND a, HWND b) {
  Surface pa, pb;
  if (!WindowSnapshot(a, false, &pa) || !WindowSnapshot(b, false, &pb)) return false;
  if (pa.width != pb.width || pa.height != pb.height) return false;
  for (int y = 0; y < pa.height; ++y)
    for (int x = 0; x < pa.width; ++x)
      if (SurfaceRow(pa, y)[x] != SurfaceRow(pb, y)[x]) return false;
  return true;
}

TEST_F(Button, PushLikeChecksAndRadiosWearThePushButtonsFace) {
  // One size and text for all: the push button released and pressed, beside a push-like check
  // box and radio button, which look pressed while checked.
  const HWND up = Make(WC_BUTTONA, "Size", BS_PUSHBUTTON, 10, 10, 40, 20, 50);
  const HWND down = Make(WC_BUTTONA, "Size", BS_PUSHBUTTON, 60, 10, 40, 20, 51);
  const HWND check = Make(WC_BUTTONA, "Size", BS_AUTOCHECKBOX | BS_PUSHLIKE, 110, 10, 40, 20, 52);
  const HWND radio = Make(WC_BUTTONA, "Size", BS_AUTORADIOBUTTON | BS_PUSHLIKE, 160, 10, 40, 20, 53);
  SendMessageA(down, BM_SETSTATE, TRUE, 0);
  PumpIdle();
  EXPECT_TRUE(SameFace(check, up));
  EXPECT_TRUE(SameFace(radio, up));
  EXPECT_FALSE(SameFace(up, down));

  // Clicked, they check and notify as before; the focus the click gave is taken away, so that
  // only the face is compared.
  for (HWND b : {check, radio}) {
    log.Clear();
    const POINT c = Centre(b);
    HeadlessClick(c.x, c.y);
    PumpIdle();
    SetFocus(host);
    PumpIdle();
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Codes((int)GetWindowLongA(b, GWL_ID)), std::vector<UINT>{BN_CLICKED});
    EXPECT_TRUE(SameFace(b, down)) << (int)GetWindowLongA(b, GWL_ID);
  }
  HeadlessClick(Centre(check).x, Centre(check).y);
  PumpIdle();
  SetFocus(host);
  PumpIdle();
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(SameFace(check, up));
}

TEST_F(Button, OwnerDrawnButtonIsDrawnByItsParent) {
  std::vector<DRAWITEMSTRUCT> drawn;
  log.handler = [&](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
    if (h != host || m != WM_DRAWITEM) return false;
    drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
    *r = TRUE;
    return true;
  };
  const HWND b = Make(WC_BUTTONA, "", BS_OWNERDRAW, 10, 10, 40, 20, 46);
  PumpIdle();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().CtlType, (UINT)ODT_BUTTON);
  EXPECT_EQ(drawn.back().CtlID, 46u);
  EXPECT_EQ(drawn.back().hwndItem, b);
  SendMessageA(b, BM_SETSTATE, TRUE, 0);
  EXPECT_TRUE(drawn.back().itemState & ODS_SELECTED);
  // Not a push button to the dialog: Return with it focused presses the default button.
  EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
  // A default look given to it keeps it owner-drawn.
  SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
}

}  // namespace
