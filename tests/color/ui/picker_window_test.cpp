// The colour picker as a control: the colour and pixel kind each mode starts with, the parent's
// notifications, presses and drags of injected input on the cube, the planes and the sliders,
// the blend grid's messages, and how each mode looks (golden pictures) with its markers, which
// drawn twice give the pixels back.
#include <gtest/gtest.h>

#include <cstring>

#include "color/cms_context.h"
#include "color/fill_desc.h"
#include "color/ramp.h"
#include "color/ui/picker_blend.h"
#include "color/ui/picker_geometry.h"
#include "color/ui/picker_marks.h"
#include "color/ui/picker_setup.h"
#include "color/ui/picker_wnd.h"
#include "platform/backend/headless/headless.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "raster/palettes/palette.h"
#include "raster/screen/display_context.h"
#include "tests/color/ui/picker_fixture.h"
#include "tests/platform/user/golden.h"

namespace {

// Two colours count as the same when the model and the four component bytes agree. The kind and
// the name stay out of it, so a test that cares about the kind has to check it separately.
bool Same(const ColorRec& a, const ColorRec& b) {
  return a.model == b.model && std::memcmp(a.comp, b.comp, 4) == 0;
}

// The hue can pass 255, as 300 does, so it is stored as a word over component bytes 0 and 1.
// ClrPlain first fills these with 0, then ClrSetWord writes the hue. Saturation ends up in comp[2]
// and brightness in comp[3], where the drag and blend tests read them.
ColorRec Hsb(int hue, int saturation, int brightness) {
  ColorRec c = ClrPlain(CLR_HSB, 0, 0, saturation, brightness);
  ClrSetWord(&c, 0, hue);
  return c;
}

TEST_F(PickerTest, EachModeStartsWithItsColour) {
  struct Case {
    int mode;
    int model;  // the set-up's colour model
    ColorRec start;
  };
  // In modes 12 and 13 the set-up's model picks the model of the start colour. CMYK percent, HSB,
  // grey, Lab and XYZ are taken as they are, while the others tried here (CMYK and YIQ in mode 12,
  // CMY in mode 13) fall back to RGB. Mode 14 starts with the registration colour at 100 in each
  // component, whatever the RGB set-up says.
  const Case cases[] = {
      {1, CLR_RGB, ClrPlain(CLR_RGB, 0, 0, 0, 0)},
      {2, CLR_CMY, ClrPlain(CLR_CMY, 0, 0, 0, 0)},
      {3, CLR_HSB, ClrPlain(CLR_HSB, 0, 0, 0, 0)},
      {17, CLR_HSB, ClrPlain(CLR_HSB, 0, 0, 0, 0)},
      {18, CLR_HSB, ClrPlain(CLR_HSB, 0, 0, 0, 0)},
      {19, CLR_HSB, ClrPlain(CLR_HSB, 0, 0, 0, 0)},
      {20, CLR_HSB, ClrPlain(CLR_HSB, 0, 0, 0, 0)},
      {5, CLR_CMYK, ClrPlain(CLR_CMYK, 0, 0, 0, 0)},
      {6, CLR_GRAY, ClrPlain(CLR_GRAY, 0, 0, 0, 0)},
      {15, CLR_GRAY, ClrPlain(CLR_GRAY, 0, 0, 0, 0)},
      {7, CLR_LAB, ClrPlain(CLR_LAB, 0, 0, 0, 0)},
      {8, CLR_GRAY, ClrPlain(CLR_GRAY, 0, 0, 0, 0)},
      {9, CLR_YIQ, ClrPlain(CLR_YIQ, 0, 0, 0, 0)},
      {10, CLR_HLS, ClrPlain(CLR_HLS, 0, 0, 0, 0)},
      {12, CLR_CMYK_PERCENT, ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0)},
      {12, CLR_HSB, ClrPlain(CLR_HSB, 0, 0, 0, 0)},
      {12, CLR_GRAY, ClrPlain(CLR_GRAY, 0, 0, 0, 0)},
      {12, CLR_LAB, ClrPlain(CLR_LAB, 0, 0, 0, 0)},
      {12, CLR_XYZ, ClrPlain(CLR_XYZ, 0, 0, 0, 0)},
      {12, CLR_CMYK, ClrPlain(CLR_RGB, 0, 0, 0, 0)},
      {12, CLR_YIQ, ClrPlain(CLR_RGB, 0, 0, 0, 0)},
      {13, CLR_CMYK_PERCENT, ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0)},
      {13, CLR_HSB, ClrPlain(CLR_HSB, 0, 0, 0, 0)},
      {13, CLR_GRAY, ClrPlain(CLR_GRAY, 0, 0, 0, 0)},
      {13, CLR_LAB, ClrPlain(CLR_LAB, 0, 0, 0, 0)},
      {13, CLR_XYZ, ClrPlain(CLR_XYZ, 0, 0, 0, 0)},
      {13, CLR_CMY, ClrPlain(CLR_RGB, 0, 0, 0, 0)},
      {14, CLR_RGB, ClrPlain(CLR_REGISTRATION, 100, 100, 100, 100)},
      {16, CLR_XYZ, ClrPlain(CLR_XYZ, 0, 0, 0, 0)},
  };
  // The ends are red and blue, so they can't be mistaken for the black and white that modes 6 and
  // 15 use. Every case gets this set-up, which shows that only mode 8 takes its grey ends from it.
  PickerSetup setup = {};
  setup.firstEnd = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  setup.secondEnd = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  const HWND picker = Make(1, CLR_RGB);
  for (const Case& c : cases) {
    ColorPickerSetColor(host_, ID, &c.start, 0, 1);  // anything else first
    EXPECT_TRUE(ColorPickerSetModel(host_, ID, c.mode, &setup, c.model)) << c.mode;
    ColorRec got;
    ColorPickerGetColor(host_, ID, &got);
    // Mode 13 shows a blend, so just the model of its colour is compared, not the components.
    if (c.mode == 13) {
      EXPECT_EQ(got.model, c.start.model) << "the blend model of " << c.model;
    } else {
      EXPECT_TRUE(Same(got, c.start)) << c.mode << " " << c.model << ": model " << got.model;
    }
    EXPECT_EQ(got.kind, CLR_KIND_PLAIN);
    const PickerState* s = State(picker);
    if (c.mode == 6 || c.mode == 15) {
      EXPECT_TRUE(Same(s->grayEnds[0], ClrPlain(CLR_RGB, 0, 0, 0, 0)));
      EXPECT_TRUE(Same(s->grayEnds[1], ClrPlain(CLR_RGB, 255, 255, 255, 0)));
    }
    if (c.mode == 8) {
      EXPECT_TRUE(Same(s->grayEnds[0], setup.firstEnd));
      EXPECT_TRUE(Same(s->grayEnds[1], setup.secondEnd));
    }
  }

  // Mode 11 keeps colour and window and answers 0.
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  ColorPickerSetModel(host_, ID, 1, nullptr, CLR_RGB);
  ColorPickerSetColor(host_, ID, &red, 0, 1);
  RECT before, after;
  GetWindowRect(picker, &before);
  EXPECT_FALSE(ColorPickerSetModel(host_, ID, 11, nullptr, CLR_RGB));
  GetWindowRect(picker, &after);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  ColorRec got;
  ColorPickerGetColor(host_, ID, &got);
  EXPECT_TRUE(Same(got, red));
  // The 0 answered for mode 11 does not mean that the call was without effect: the mode is stored
  // all the same. Callers can't use the result to tell whether the mode changed.
  EXPECT_EQ(State(picker)->mode, 11);

  // In palette mode a colour changes nothing.
  ColorPickerSetModel(host_, ID, 4, nullptr, CLR_RGB);
  const ColorRec green = ClrPlain(CLR_RGB, 0, 255, 0, 0);
  // The call reports success in palette mode even though the colour read back is still the red set
  // under mode 1.
  EXPECT_TRUE(ColorPickerSetColor(host_, ID, &green, 0, 1));
  ColorPickerGetColor(host_, ID, &got);
  EXPECT_TRUE(Same(got, red));

  // An item that is no picker, and no item: no state.
  const HWND button = scope_.Add(CreateWindowExA(0, "Button", "", WS_CHILD, 0, 0, 20, 20, host_,
                                                 HMENU(UINT_PTR(98)), 0, nullptr));
  ASSERT_NE(button, 0u);
  // Item 98 is a plain button and 999 does not exist. The record is filled with green before each
  // call, so the empty model, plain kind and null name must have been written by
  // ColorPickerGetColor and can't be leftovers.
  for (int id : {98, 999}) {
    got = green;
    ColorPickerGetColor(host_, id, &got);
    EXPECT_EQ(got.model, CLR_NONE) << id;
    EXPECT_EQ(got.kind, CLR_KIND_PLAIN) << id;
    EXPECT_EQ(got.name, nullptr) << id;
    EXPECT_FALSE(ColorPickerSetColor(host_, id, &green, 0, 1)) << id;
    EXPECT_FALSE(ColorPickerSetModel(host_, id, 1, nullptr, CLR_RGB)) << id;
  }
}

TEST_F(PickerTest, ThePixelKindOfTheSetUpModel) {
  struct Case {
    int model;
    int kind;  // 0: the one before stays
  };
  // Models are given by number. A kind of -1 is a real expected value; only 0 stands for
  // "unchanged", which is why the check below tests for zero and not for a positive kind.
  const Case cases[] = {{2, 3},   {3, 3},   {13, 3},  {4, 1},   {5, 1},   {12, 11}, {18, 11},
                        {0, 0},   {6, 0},   {7, 0},   {11, 0},  {19, 0},  {1, -1},  {8, -1},
                        {9, -1},  {10, -1}, {14, -1}, {15, -1}, {16, -1}, {17, -1}, {20, -1},
                        {21, -1}, {22, -1}};
  const HWND picker = Make(1, CLR_RGB);
  // From each kind there is, so that a kept one shows.
  for (const int before : {CLR_LAB, CLR_RGB, CLR_CMYK, CLR_BW}) {
    ColorPickerSetModel(host_, ID, 1, nullptr, before);
    const int present = State(picker)->pixelKind;
    for (const Case& c : cases) {
      // The starting kind is set again before each case, since the case before may have changed
      // it. Without this, model 0 would follow model 18 and keep kind 11 where the kind of the
      // outer loop's model is expected.
      ColorPickerSetModel(host_, ID, 1, nullptr, before);
      ColorPickerSetModel(host_, ID, 1, nullptr, c.model);
      EXPECT_EQ(State(picker)->pixelKind, c.kind ? c.kind : present)
          << c.model << " after " << before;
    }
  }
}

TEST_F(PickerTest, ColourChangesAreNotifiedToTheParent) {
  const HWND picker = Make(1, CLR_RGB);
  // The pointer is kept through several later mode switches, so the test relies on a switch
  // reusing the window's state and not allocating another.
  PickerState* s = State(picker);
  const Surface unpainted = Pixels(picker);
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  // Before the first paint nothing is drawn.
  ASSERT_FALSE(s->painted);
  EXPECT_TRUE(ColorPickerSetColor(host_, ID, &red, 1, 0));
  EXPECT_TRUE(SamePixels(Pixels(picker), unpainted));
  // Taking the changes also empties the list, so each count below covers just the calls made since
  // the last TakeChanges.
  TakeChanges();

  // With the convert flag the same colour notifies every time; without it only a change does.
  ColorPickerSetColor(host_, ID, &red, 1, 0);
  ColorPickerSetColor(host_, ID, &red, 1, 0);
  EXPECT_EQ(TakeChanges().size(), 2u);
  s->convert = false;
  // Blue after red is a change and the second blue is not, hence one notification. The red that
  // follows is a change again, so its silence can only come from the last argument.
  const ColorRec blue = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  ColorPickerSetColor(host_, ID, &blue, 1, 0);
  ColorPickerSetColor(host_, ID, &blue, 1, 0);
  EXPECT_EQ(TakeChanges().size(), 1u);
  ColorPickerSetColor(host_, ID, &red, 1, 1);
  EXPECT_TRUE(TakeChanges().empty()) << "suppressed";

  // A swatch press carries the button message's key flags.
  ColorPickerSetModel(host_, ID, 14, nullptr, CLR_RGB);
  // The last component is 50 where the mode's start colour has 100, so reading this swatch back
  // proves that the press took it.
  const ColorRec swatch = ClrPlain(CLR_REGISTRATION, 100, 100, 100, 50);
  PickerSetNewSwatchColor(host_, ID, &swatch);
  SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(3, 3));
  SendMessageA(picker, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(3, 3));
  // The press carries MK_LBUTTON | MK_SHIFT and the release MK_SHIFT alone. One entry with both
  // flags therefore shows that the press notifies and the release adds nothing.
  const std::vector<LPARAM> keys = TakeChanges();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], LPARAM(MK_LBUTTON | MK_SHIFT));
  ColorRec got;
  ColorPickerGetColor(host_, ID, &got);
  EXPECT_TRUE(Same(got, swatch));

  // A left press while the right button is held is ignored.
  ColorPickerSetModel(host_, ID, 3, nullptr, CLR_HSB);
  const ColorRec start = s->color;
  SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(s->cx, s->cy));
  EXPECT_EQ(s->tracking, 0);
  EXPECT_TRUE(Same(s->color, start));
  // The same with injected buttons, the right one pressed first.
  UpdateWindow(picker);
  // Injected input works in screen coordinates, while cx and cy are in the picker's client area,
  // so the point has to go through OnScreen. PumpIdle then has to run before the state is checked,
  // for the input to reach the window.
  const POINT centre = OnScreen(picker, {s->cx, s->cy});
  HeadlessMouseMove(centre.x, centre.y);
  HeadlessButton(BB_RIGHT, true);
  HeadlessButton(BB_LEFT, true);
  PumpIdle();
  EXPECT_EQ(s->tracking, 0);
  EXPECT_TRUE(Same(s->color, start));
  // Both buttons are let go before the next part, otherwise the right one would still count as
  // held and the next left press would be ignored too.
  HeadlessButton(BB_LEFT, false);
  HeadlessButton(BB_RIGHT, false);
  PumpIdle();
  EXPECT_TRUE(TakeChanges().empty());
  // Without the right button the press takes the point's colour; a field press notifies
  // without key flags.
  log_.Clear();
  HeadlessButton(BB_LEFT, true);
  HeadlessButton(BB_LEFT, false);
  PumpIdle();
  EXPECT_FALSE(Same(s->color, start));
  EXPECT_GT(log_.Count(host_, PICKER_NOTIFY_CHANGE), 0);
  for (const LoggedMsg& m : log_.entries)
    if (m.hwnd == host_ && m.message == PICKER_NOTIFY_CHANGE) { EXPECT_EQ(m.lParam, 0); }
}

TEST_F(PickerTest, ADragAcrossTheHuePlaneRaisesTheSaturation) {
  const HWND picker = Make(3, CLR_HSB);
  PickerState* s = State(picker);
  const ColorRec start = Hsb(120, 0, 200);
  ColorPickerSetColor(host_, ID, &start, 0, 1);
  UpdateWindow(picker);
  // The row is taken from the colour's own point, so the drag runs along hue 120 and only the
  // saturation has a reason to move.
  const int y = PickerColorToPoint(s, &s->color).y;
  POINT p = OnScreen(picker, {s->cx - s->r, y});
  HeadlessMouseMove(p.x, p.y);
  HeadlessButton(BB_LEFT, true);
  PumpIdle();
  int last = s->color.comp[2];
  EXPECT_EQ(last, 0);
  // The drag goes past the right edge on purpose. In steps of 3 it ends between cx + r + 8 and cx
  // + r + 10, so the saturation is sure to be held at its limit of 255; a stop at the edge itself
  // could fall up to two pixels short. Neighbouring points may round to the same value, so the
  // check allows equality.
  for (int x = s->cx - s->r; x <= s->cx + s->r + 10; x += 3) {
    p = OnScreen(picker, {x, y});
    HeadlessMouseMove(p.x, p.y);
    PumpIdle();
    EXPECT_GE(s->color.comp[2], last) << x;
    last = s->color.comp[2];
    EXPECT_EQ(ClrGetWord(s->color, 0), 120) << "hue kept";
  }
  HeadlessButton(BB_LEFT, false);
  PumpIdle();
  EXPECT_EQ(last, 255);
  EXPECT_EQ(s->tracking, 0);
}

TEST_F(PickerTest, TheCubeHandlesFacesAndSlider) {
  const HWND picker = Make(1, CLR_RGB);
  PickerState* s = State(picker);
  const ColorRec start = ClrPlain(CLR_RGB, 40, 90, 160, 0);
  ColorPickerSetColor(host_, ID, &start, 0, 1);
  UpdateWindow(picker);
  // A press on the G handle only starts tracking; the first move changes G alone.
  const POINT handle = PickerCubeHandle(s, 2);
  POINT p = OnScreen(picker, handle);
  HeadlessMouseMove(p.x, p.y);
  HeadlessButton(BB_LEFT, true);
  PumpIdle();
  EXPECT_EQ(s->tracking, 2);
  EXPECT_TRUE(Same(s->color, start));
  // The handle moves 4 pixels left at each step, 16 in all, which is towards P2. B and R must keep
  // 40 and 160 at every step, not just at the end.
  for (int step = 1; step <= 4; ++step) {
    p = OnScreen(picker, {handle.x - 4 * step, handle.y});
    HeadlessMouseMove(p.x, p.y);
    PumpIdle();
    if (step == 1) { EXPECT_GT(s->color.comp[1], 90) << "the first move changes G"; }
    EXPECT_EQ(s->color.comp[0], 40) << "B";
    EXPECT_EQ(s->color.comp[2], 160) << "R";
  }
  EXPECT_GT(s->color.comp[1], 90) << "G grows towards P2";
  HeadlessButton(BB_LEFT, false);
  PumpIdle();

  // A press inside face 12 sets R and G from the point and B to 0, at once.
  const POINT inFace = {(s->p0.x + s->c12.x) / 2, (s->p0.y + s->c12.y) / 2};
  int a, b;
  ASSERT_TRUE(PickerCubeFace(s, 1, 2, inFace.x, inFace.y, &a, &b));
  SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inFace.x, inFace.y));
  // A face press sets the colour once and starts no drag, so no release needs to be sent before
  // the next press.
  EXPECT_EQ(s->tracking, 0);
  EXPECT_EQ(s->color.comp[2], a);
  EXPECT_EQ(s->color.comp[1], b);
  EXPECT_EQ(s->color.comp[0], 0);

  // The slider: the HSB brightness of RGB, K of CMYK, the grey level.
  const RECT& slider = s->sideSlider;
  const int middle = (slider.top + slider.bottom) / 2;
  SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(slider.left + 1, middle));
  SendMessageA(picker, WM_LBUTTONUP, 0, MAKELPARAM(slider.left + 1, middle));
  // HSB brightness is the largest of the three RGB components, so that is what the slider's value
  // is compared with. The difference of 1 leaves room for rounding on the way through HSB and
  // back.
  EXPECT_NEAR(std::max({s->color.comp[0], s->color.comp[1], s->color.comp[2]}),
              PickerSliderValueAt(s, middle), 1)
      << "the brightness";

  ColorPickerSetModel(host_, ID, 5, nullptr, CLR_CMYK);
  const ColorRec cmyk = ClrPlain(CLR_CMYK, 10, 20, 30, 77);
  ColorPickerSetColor(host_, ID, &cmyk, 0, 1);
  // Face 13 is spanned by axes 1 and 3, which leaves axis 2, M in comp[1], to be set to 0. K is no
  // cube axis, so its 77 must survive the press.
  const POINT face13 = {(s->p0.x + s->c13.x) / 2, (s->p0.y + s->c13.y) / 2};
  SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(face13.x, face13.y));
  EXPECT_EQ(s->color.comp[1], 0) << "M: the third axis";
  EXPECT_EQ(s->color.comp[3], 77) << "K kept";
  SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(slider.left + 1, slider.top));
  EXPECT_EQ(s->tracking, 4);
  EXPECT_EQ(s->color.comp[3], PickerSliderValueAt(s, slider.top));
  SendMessageA(picker, WM_LBUTTONUP, 0, MAKELPARAM(slider.left + 1, slider.top));

  // In the grey modes the slider has its own rectangle, graySlider, and the level goes into
  // comp[0]. Each press is followed by a release so that the next mode starts without a drag.
  for (int mode : {6, 8, 15}) {
    ColorPickerSetModel(host_, ID, mode, nullptr, CLR_GRAY);
    const RECT& gray = s->graySlider;
    SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(gray.left + 3, middle));
    EXPECT_EQ(s->tracking, 4) << mode;
    EXPECT_EQ(s->color.comp[0], PickerSliderValueAt(s, middle)) << mode;
    SendMessageA(picker, WM_LBUTTONUP, 0, MAKELPARAM(gray.left + 3, middle));
  }
}

// The list layout's check box tells the window of its property of each click, and any mode but
// the palette takes it away.
TEST_F(PickerTest, TheCheckBoxIsSubclassedAndRemoved) {
  const HWND picker = Make(1, CLR_RGB);
  const HWND box = CreateWindowExA(0, "Button", "List", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                                   250, 10, 80, 20, host_, HMENU(UINT_PTR(77)), 0, nullptr);
  ASSERT_NE(box, 0u);
  // The property goes on before the window procedure is replaced, so PickerCheckBoxProc never runs
  // for this box without a window to report to.
  SetPropA(box, PICKER_CHECK_BOX_PROPERTY, host_);
  SetWindowLongPtrA(box, GWLP_WNDPROC, LONG_PTR(PickerCheckBoxProc));
  State(picker)->checkBox = box;
  log_.Clear();
  SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(log_.Count(host_, PICKER_LIST_LAYOUT_CLICKED), 1);
  // The check mark is set by the button class itself, so this holds only if the replacement
  // procedure passes the click on as well as reporting it.
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED) << "still a check box";
  ColorPickerSetModel(host_, ID, 3, nullptr, CLR_HSB);
  EXPECT_FALSE(IsWindow(box));
  // The handle must be cleared along with the window, or later code would go on using a handle
  // that is no longer valid.
  EXPECT_EQ(State(picker)->checkBox, 0u);
}

// A release in modes 8, 11, 12 and 15 hands the screen point to the parent; the planes keep it.
TEST_F(PickerTest, SomeModesDropTheirColourWhereTheButtonIsReleased) {
  const HWND picker = Make(15, CLR_GRAY);
  PickerState* s = State(picker);
  const POINT at = {s->graySlider.left + 4, (s->graySlider.top + s->graySlider.bottom) / 2};
  // The release lies 30 pixels right of the press and 7 below it, so the drop message shows which
  // of the two points it carries: the release, in screen coordinates, with x in wParam and y in
  // lParam.
  const POINT release = {at.x + 30, at.y + 7};
  log_.Clear();
  SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  SendMessageA(picker, WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
  const POINT screen = OnScreen(picker, release);
  int drops = 0;
  for (const LoggedMsg& m : log_.entries) {
    if (m.hwnd != host_ || m.message != PICKER_DROP) continue;
    ++drops;
    EXPECT_EQ(int(m.wParam), screen.x);
    EXPECT_EQ(int(m.lParam), screen.y);
  }
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(s->tracking, 0);

  ColorPickerSetModel(host_, ID, 3, nullptr, CLR_HSB);
  log_.Clear();
  SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(s->cx, s->cy));
  SendMessageA(picker, WM_LBUTTONUP, 0, MAKELPARAM(s->cx + 5, s->cy));
  EXPECT_EQ(log_.Count(host_, PICKER_DROP), 0);
}

// Display option 8 draws the planes with correction switched on and puts it back afterwards.
TEST_F(PickerTest, TheCorrectedDisplayOptionLeavesTheCorrectionAsItWas) {
  const HWND picker = Make(7, CLR_LAB);
  SendMessageA(picker, PICKER_SET_DISPLAY_OPTION, 0, PICKER_DISPLAY_CORRECTED);
  EXPECT_EQ(State(picker)->displayOption, PICKER_DISPLAY_CORRECTED);
  // The value is read after the option is set but before the window paints, as the painting is
  // what switches the correction. The check that the window was painted keeps the comparison from
  // passing with nothing drawn.
  const int before = CmsIsCorrecting(context_);
  UpdateWindow(picker);
  EXPECT_TRUE(State(picker)->painted);
  EXPECT_EQ(CmsIsCorrecting(context_), before);
}

// All components 0: one 9 x 9 square at P0 and no box edges.
TEST_F(PickerTest, TheCubeMarkerOfBlack) {
  const HWND picker = Make(1, CLR_RGB);
  PickerState* s = State(picker);
  HDC screen = GetDC(picker);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made from the window's DC. A new memory DC holds a 1 x 1 monochrome bitmap, and
  // one made to match that would have no colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, s->width, s->height);
  HGDIOBJ old = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, s->width, s->height, BLACKNESS);
  CubeDrawMarker(s, dc, 0, 0, 0);
  // On an all-black bitmap any pixel the marker touches shows up as non-zero. A 9 x 9 square
  // centred on P0 reaches 4 pixels each way, so anything further off would belong to box edges.
  int drawn = 0, outside = 0;
  for (int y = 0; y < s->height; ++y) {
    for (int x = 0; x < s->width; ++x) {
      if (GetPixel(dc, x, y) == 0) continue;
      ++drawn;
      if (std::abs(x - s->p0.x) > 4 || std::abs(y - s->p0.y) > 4) ++outside;
    }
  }
  // The frame is the square without its inside: 81 - 49 = 32. Since drawing a pixel twice gives it
  // back, corners hit by two sides would vanish and the count would drop to 28.
  EXPECT_EQ(drawn, 32) << "the frame of a 9 x 9 square";
  EXPECT_EQ(outside, 0);
  // The old bitmap goes back into the DC first, because a bitmap can't be deleted while it is
  // selected.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(picker, screen);
}

TEST_F(PickerTest, TheBlendGrid) {
  const HWND picker = Make(13, CLR_RGB);
  PickerState* s = State(picker);
  ColorRec corner;
  const ColorRec corners[4] = {ClrPlain(CLR_RGB, 0, 0, 0, 0), ClrPlain(CLR_RGB, 0, 255, 0, 0),
                               ClrPlain(CLR_RGB, 255, 0, 0, 0),
                               ClrPlain(CLR_RGB, 255, 255, 255, 0)};
  // The messages number the corners from 1 to 4, while the arrays count from 0. The defaults are
  // black, green, blue and white.
  for (int i = 1; i <= 4; ++i) {
    SendMessageA(picker, PICKER_GET_CORNER, i, LPARAM(&corner));
    EXPECT_TRUE(Same(corner, corners[i - 1])) << i;
  }
  EXPECT_EQ(SendMessageA(picker, PICKER_GET_GRID_SIZE, 0, 0), 6);
  EXPECT_EQ(SendMessageA(picker, PICKER_GRID_ROWS, 6, 0), 9);
  EXPECT_EQ(SendMessageA(picker, PICKER_GRID_COLUMNS, 6, 0), 9);
  // Rows and columns are asked for by size number, not for the grid in use: asking about size 10
  // answers 25, and the grid stays at size 6 with its 9 x 9 = 81 cells.
  EXPECT_EQ(SendMessageA(picker, PICKER_GRID_ROWS, 10, 0), 25);
  ASSERT_EQ(s->cells, 81);
  // Cells are stored row by row, so a cell's index is row * 9 + column. Corners 1 and 2 are the
  // ends of the first row (0 and 8), corners 3 and 4 those of the last (72 and 80).
  EXPECT_TRUE(Same(s->cellColors[0], corners[0]));
  EXPECT_TRUE(Same(s->cellColors[8], corners[1]));
  EXPECT_TRUE(Same(s->cellColors[72], corners[2]));
  EXPECT_TRUE(Same(s->cellColors[80], corners[3]));

  // A cell is found by its 12 bytes.
  ColorRec wanted = s->cellColors[40];
  EXPECT_EQ(SendMessageA(picker, PICKER_FIND_CELL, 0, LPARAM(&wanted)), 40);
  // Only the kind differs now, with model and components as before, and the cell is no longer
  // found. The search is thus stricter than Same.
  wanted.kind = 3;
  EXPECT_EQ(SendMessageA(picker, PICKER_FIND_CELL, 0, LPARAM(&wanted)), -1);

  // A corner waits for the live flag; switching it on rebuilds at once.
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  SendMessageA(picker, PICKER_SET_CORNER, 1, LPARAM(&red));
  EXPECT_TRUE(Same(s->cellColors[0], corners[0]));
  // This message flips the flag and does not set it. Live updating stays on for the rest of the
  // test, and the corner changes below rely on it to rebuild the cells at once; a second toggle
  // would stop them.
  SendMessageA(picker, PICKER_TOGGLE_LIVE, 0, 0);
  EXPECT_TRUE(Same(s->cellColors[0], red));

  // One row is the ramp from corner 3 to corner 4.
  ColorRec row[5];
  // The buffer has to hold rows times columns records, here 1 x 5. G runs from 0 to 255 over cells
  // 0 to 4, so cell 2 gets 255 * 2 / 4 = 127.5, cut to 127.
  ASSERT_EQ(PickerBlendCells(s, 1, 5, row), 1);
  EXPECT_TRUE(Same(row[0], corners[2]));
  EXPECT_TRUE(Same(row[4], corners[3]));
  EXPECT_EQ(row[2].comp[1], 127) << "halfway from blue to white";

  // Model 2 ramps by the CMYK-percent ramp: the first row is its ramp from corner 1 to 2.
  SendMessageA(picker, PICKER_SET_BLEND_MODEL, CLR_CMYK_PERCENT, 0);
  // All four corners are sent again because corner 1 was left red above.
  for (int i = 1; i <= 4; ++i) SendMessageA(picker, PICKER_SET_CORNER, i, LPARAM(&corners[i - 1]));
  EXPECT_EQ(s->cellColors[40].model, CLR_CMYK_PERCENT);
  FountainDesc fill = {};
  fill.blend = FILL_BLEND_DIRECT;
  fill.midpoint = 50;
  fill.stopCount = 2;
  // The stops come from the picker's own corners, not from the local array, so the ramp starts
  // from the same records as the grid. They sit at 0 and 100 with 9 steps, one for each column of
  // the first row.
  fill.stops[0] = {s->corners[0], 0};
  fill.stops[1] = {s->corners[1], 100};
  MemBlock* block = nullptr;
  ASSERT_TRUE(ClrFountainRampCmyk(0, &fill, 9, &block));
  const auto* ramp = static_cast<const ColorRec*>(MemBlockLock(block));
  for (int x = 0; x < 9; ++x) EXPECT_TRUE(Same(s->cellColors[x], ramp[x])) << x;
  // The ramp pointer looks into the locked block, so the comparison has to be finished before the
  // release.
  MemBlockRelease(&block);
  SendMessageA(picker, PICKER_SET_BLEND_MODEL, CLR_HSB, 0);
  const ColorRec hues[2] = {Hsb(0, 255, 255), Hsb(240, 255, 255)};
  SendMessageA(picker, PICKER_SET_CORNER, 1, LPARAM(&hues[0]));
  SendMessageA(picker, PICKER_SET_CORNER, 2, LPARAM(&hues[1]));
  // Cell 4 is halfway along cells 0 to 8, so its hue should be 240 * 4 / 8 = 120, give or take
  // rounding. A blend through RGB would lose saturation between the two hues, which the check for
  // 255 rules out.
  EXPECT_EQ(s->cellColors[4].model, CLR_HSB);
  EXPECT_EQ(s->cellColors[4].comp[2], 255) << "full saturation all the way";
  EXPECT_NEAR(ClrGetWord(s->cellColors[4], 0), 120, 2);

  // Another size rebuilds the grid; a chosen cell becomes the colour without a notification.
  SendMessageA(picker, PICKER_SET_BLEND_MODEL, CLR_RGB, 0);
  for (int i = 1; i <= 4; ++i) SendMessageA(picker, PICKER_SET_CORNER, i, LPARAM(&corners[i - 1]));
  SendMessageA(picker, PICKER_SET_GRID_SIZE, 0, 0);
  EXPECT_EQ(SendMessageA(picker, PICKER_GET_GRID_SIZE, 0, 0), 0);
  // Size 0 gives 9 cells, so the valid indices are 0 to 8. That makes 8 the last cell that can be
  // chosen and 9 the first to be turned down, leaving the earlier choice in place.
  EXPECT_EQ(s->cells, 9);
  TakeChanges();
  SendMessageA(picker, PICKER_SELECT_CELL, 8, 0);
  EXPECT_EQ(s->selectedCell, 8);
  EXPECT_TRUE(Same(s->color, s->cellColors[8]));
  EXPECT_TRUE(TakeChanges().empty());
  SendMessageA(picker, PICKER_SELECT_CELL, 9, 0);
  EXPECT_EQ(s->selectedCell, 8) << "past the last cell";
  // A rebuild keeps the cell and gives its colour again, notified.
  SendMessageA(picker, PICKER_REBUILD_GRID, 0, 0);
  EXPECT_EQ(s->selectedCell, 8);
  EXPECT_EQ(TakeChanges().size(), 1u);

  // Outside mode 13 the search answers 0.
  ColorPickerSetModel(host_, ID, 1, nullptr, CLR_RGB);
  // In mode 13 an answer of 0 means the first cell and -1 means no match, so the 0 given here can
  // be told apart only by knowing the mode.
  EXPECT_EQ(SendMessageA(picker, PICKER_FIND_CELL, 0, LPARAM(&wanted)), 0);
}

// A picker of 20 x 8 paints in every mode, and no press in it changes the colour.
TEST_F(PickerTest, ATinyPickerPaintsAndIgnoresPresses) {
  struct Case {
    int mode;
    int model;
  };
  const Case cases[] = {{1, CLR_RGB},  {2, CLR_CMY},  {3, CLR_HSB},  {5, CLR_CMYK}, {6, CLR_GRAY},
                        {7, CLR_LAB},  {8, CLR_GRAY}, {9, CLR_YIQ},  {10, CLR_HLS}, {12, CLR_RGB},
                        {13, CLR_RGB}, {14, CLR_RGB}, {15, CLR_GRAY}, {16, CLR_XYZ}, {17, CLR_HSB},
                        {18, CLR_HSB}, {19, CLR_HSB}, {20, CLR_HSB}};
  for (const Case& c : cases) {
    const HWND picker = Make(c.mode, c.model, 20, 8);
    PickerState* s = State(picker);
    ASSERT_EQ(s->r, 1) << c.mode;
    UpdateWindow(picker);
    EXPECT_TRUE(s->painted) << c.mode;
    const ColorRec start = s->color;
    // The sweep covers the whole 20 x 8 area, one pixel before its left and top edges and two past
    // the others. MAKELPARAM keeps 16 bits of each coordinate, so -1 arrives as 0xFFFF and counts
    // as negative only when read as signed.
    for (int y = -1; y <= 9; ++y) {
      for (int x = -1; x <= 21; ++x) {
        SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        // The colour is compared only in the plane modes. In the others the sweep just shows that
        // a press and a release at any of these points can be handled.
        if (PickerIsPlane(c.mode)) {
          EXPECT_TRUE(Same(s->color, start)) << c.mode << " at " << x << "," << y;
        }
        SendMessageA(picker, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        // The start colour is put back after every press, without a notification, so that one
        // press can't affect the check of the next.
        ColorPickerSetColor(host_, ID, &start, 1, 1);
      }
    }
    InvalidateRect(picker, nullptr, FALSE);
    UpdateWindow(picker);
    // The picker is looked up by its parent and ID, so it has to go before the next case makes
    // another under the same ID.
    DestroyWindow(picker);
  }
}

// One picture per mode at 200 x 160 with one colour and its markers; the markers drawn twice
// leave the pixels as they were.
TEST_F(PickerTest, HowEachModeLooks) {
  struct Case {
    int mode;
    int model;
    ColorRec colour;
  };
  const Case cases[] = {
      {1, CLR_RGB, ClrPlain(CLR_RGB, 30, 60, 200, 0)},
      {2, CLR_CMY, ClrPlain(CLR_CMY, 40, 120, 200, 0)},
      {3, CLR_HSB, Hsb(200, 180, 220)},
      {5, CLR_CMYK, ClrPlain(CLR_CMYK, 30, 80, 150, 40)},
      {6, CLR_GRAY, ClrPlain(CLR_GRAY, 100, 0, 0, 0)},
      {7, CLR_LAB, ClrPlain(CLR_LAB, 150, 40, uint8_t(-60), 0)},
      {8, CLR_GRAY, ClrPlain(CLR_GRAY, 180, 0, 0, 0)},
      {9, CLR_YIQ, ClrPlain(CLR_YIQ, 120, 160, 90, 0)},
      {10, CLR_HLS, ClrPlain(CLR_HLS, 120, 0, 128, 200)},
      {15, CLR_GRAY, ClrPlain(CLR_GRAY, 60, 0, 0, 0)},
      {16, CLR_XYZ, ClrPlain(CLR_XYZ, 100, 120, 80, 0)},
      {17, CLR_HSB, Hsb(30, 200, 100)},
      {18, CLR_HSB, Hsb(90, 200, 180)},
      {19, CLR_HSB, Hsb(160, 120, 210)},
      {20, CLR_HSB, Hsb(300, 150, 200)},
  };
  PickerSetup setup = {};
  setup.firstEnd = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  setup.secondEnd = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  // One palette serves all the pickers, and it is freed only after the loop, when the last of them
  // has been destroyed.
  PaletteRec* palette = ImgDisplayMakePalette236();
  ASSERT_NE(palette, nullptr);
  for (const Case& c : cases) {
    const HWND picker = Make(c.mode, c.model, 200, 160, &setup);
    PickerState* s = State(picker);
    ColorPickerSetPalette(host_, ID, palette);
    ColorPickerSetColor(host_, ID, &c.colour, 1, 1);
    // UpdateWindow paints only when part of the window is marked invalid, so the whole window is
    // marked first. The picture then includes the palette and colour set just before.
    InvalidateRect(picker, nullptr, FALSE);
    UpdateWindow(picker);
    const std::string name = "picker_mode" + std::to_string(c.mode);
    EXPECT_EQ(CompareWindowGolden(picker, "color/ui", name), "") << name;
    if (c.mode == 5) {
      // White at the bottom of the slider, black at its top.
      const Surface shown = Pixels(picker);
      const RECT& r = s->sideSlider;
      const int x = (r.left + r.right) / 2;
      // The bottom of a RECT lies outside it, so the last slider row is bottom - 1. The mask drops
      // the top byte, which is no part of the colour.
      EXPECT_EQ(shown.pixels[(r.bottom - 1) * shown.stride + x] & 0xFFFFFF, 0xFFFFFFu);
      const uint32_t top = shown.pixels[r.top * shown.stride + x];
      // The top row may be off full black by as much as one row's share of the range, plus 1 for
      // rounding. On a slider 100 rows high that would allow 255 / 100 + 1 = 3 in each channel.
      for (int shift : {0, 8, 16}) EXPECT_LE((top >> shift) & 0xFF, 255u / (r.bottom - r.top) + 1);
    }
    const Surface before = Pixels(picker);
    HDC dc = GetDC(picker);
    // The window already shows its markers when the copy is taken, so the first round changes the
    // pixels and the second must bring them back exactly. An odd number of rounds would leave a
    // difference.
    for (int twice = 0; twice < 2; ++twice) {
      // The cube marker wants its values in axis order, not in byte order, and PickerCubeByte
      // translates: for RGB, axis 1 is R in comp[2] and axis 2 is G in comp[1]. The field and
      // slider markers are called in every mode, even one without such a part, and must cope with
      // that.
      if (PickerIsCube(c.mode))
        CubeDrawMarker(s, dc, s->color.comp[PickerCubeByte(s, 1)],
                       s->color.comp[PickerCubeByte(s, 2)], s->color.comp[PickerCubeByte(s, 3)]);
      FieldDrawMarker(s, dc, &s->color);
      SliderDrawMarker(s, dc, &s->color);
    }
    ReleaseDC(picker, dc);
    EXPECT_TRUE(SamePixels(Pixels(picker), before)) << name;
    DestroyWindow(picker);
  }
  PalFree(palette);
}

}  // namespace
