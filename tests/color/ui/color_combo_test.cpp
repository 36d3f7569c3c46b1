// The colour drop-down's items drawn into a memory surface: each swatch shows its colour with
// red and blue where they belong, whatever the colour's model.
#include "color/ui/color_combo.h"

#include <gtest/gtest.h>

#include "color/cms_context.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tests/color/ui/picker_fixture.h"

namespace {

constexpr int COMBO_ID = 91;

class ColorComboTest : public PickerTest {};

TEST_F(ColorComboTest, SwatchesShowTheirColoursUnswapped) {
  const HWND combo = scope_.Add(CreateWindowExA(
      0, WC_COMBOBOXA, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10, 10,
      120, 200, host_, HMENU(UINT_PTR(COMBO_ID)), resources_, nullptr));
  ASSERT_NE(combo, 0u);
  const HDC dc = CreateCompatibleDC(0);
  const HBITMAP bitmap = CreateBitmap(40, 20, 1, 32, nullptr);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  struct Case {
    const char* name;
    ColorRec colour;
    COLORREF shown;
  };
  const Case cases[] = {
      {"RGB red (blue, green, red)", ClrPlain(CLR_RGB, 0, 0, 255, 0), RGB(255, 0, 0)},
      {"RGB blue", ClrPlain(CLR_RGB, 255, 0, 0, 0), RGB(0, 0, 255)},
      {"RGB orange", ClrPlain(CLR_RGB, 0, 128, 255, 0), RGB(255, 128, 0)},
      {"CMYK yellow", ClrPlain(CLR_CMYK, 0, 0, 255, 0), RGB(255, 255, 0)},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ColorComboAttach(context_, host_, COMBO_ID, &c.colour), 1);
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = COMBO_ID;
    item.itemID = 0;
    item.hwndItem = combo;
    item.hDC = dc;
    item.rcItem = {0, 0, 40, 20};
    ASSERT_TRUE(ColorComboDrawItem(&item));
    EXPECT_EQ(GetPixel(dc, 20, 10), c.shown) << c.name;
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 0)) << c.name << ": the swatch's frame";
  }
  ColorComboDetach(host_, COMBO_ID);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
