// Editing a uniform current fill in the running application: the colour, first put into the
// photo's RGB, goes to the colour selection dialog under the uniform fill's title; OK makes the
// chosen colour the fill with one notice, Cancel notifies nobody and keeps only the conversion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "color/convert.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/user/window.h"
#include "raster/fill.h"
#include "tests/tools/settings/fill_dialog/fill_dialog_fixture.h"
#include "tools/settings/fill_settings.h"
#include "ui/controls/value_field_api.h"

namespace {

// The colour dialog's red, green and blue fields while it shows an RGB colour.
constexpr int RED_FIELD = 20, GREEN_FIELD = 22, BLUE_FIELD = 24;

void TypeValue(HWND dialog, int id, double value) {
  VfSetValue(dialog, id, value, UNIT_PLAIN);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, VFN_COMMITTED), LPARAM(GetDlgItem(dialog, id)));
}

std::string Title(HWND window) {
  char text[128] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

class UniformFillEdit : public FillDialogs {
 protected:
  void SetUp() override {
    FillDialogs::SetUp();
    SetCurrentFillColor(&cmykRed_);
    ASSERT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_UNIFORM);
    g_notices = 0;
  }
  const ColorRec cmykRed_ = ClrPlain(CLR_CMYK, 0, 255, 255, 0);
};

TEST_F(UniformFillEdit, OkMakesTheChosenColourTheFillWithOneNotice) {
  std::string title;
  double shownRed = -1;
  WhenTheDialogRuns([&](HWND dialog) {
    title = Title(dialog);
    shownRed = VfGetValue(dialog, RED_FIELD, UNIT_PLAIN);
    TypeValue(dialog, RED_FIELD, 10);
    TypeValue(dialog, GREEN_FIELD, 20);
    TypeValue(dialog, BLUE_FIELD, 30);
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(EditCurrentFill(), 1);
  EXPECT_EQ(title, ResLoadString(6600));
  EXPECT_EQ(shownRed, 255) << "the CMYK red shown as the photo's RGB";
  EXPECT_EQ(g_notices, 1);
  const ColorRec& colour = CurrentFillSettings().Color();
  EXPECT_EQ(colour.model, CLR_RGB);
  EXPECT_EQ(colour.comp[2], 10);
  EXPECT_EQ(colour.comp[1], 20);
  EXPECT_EQ(colour.comp[0], 30);
  FillRec* fill = GetCurrentFill();
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->kind, uint32_t(FILL_UNIFORM));
  ASSERT_EQ(fill->stopCount, 1u);
  EXPECT_EQ(std::memcmp(fill->stops[0].comp, colour.comp, 3), 0) << "the fill paints it";
}

TEST_F(UniformFillEdit, CancelNotifiesNobodyAndKeepsTheConversionOnly) {
  const uint32_t kind = GetCurrentFill()->kind;
  WhenTheDialogRuns([&](HWND dialog) {
    TypeValue(dialog, RED_FIELD, 10);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(EditCurrentFill(), 0);
  EXPECT_EQ(g_notices, 0);
  ColorRec converted;
  ClrConvert(&converted, CLR_RGB, &cmykRed_);
  const ColorRec& colour = CurrentFillSettings().Color();
  EXPECT_EQ(colour.model, CLR_RGB);
  EXPECT_EQ(std::memcmp(colour.comp, converted.comp, 4), 0);
  EXPECT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_UNIFORM);
  EXPECT_EQ(GetCurrentFill()->kind, kind);
}

}  // namespace
