// The option dialogs of the conversions to paletted (12022) and to black-and-white (12023)
// images, driven by keys in the started application: the palette buttons, the colour count and
// the dithering; the screen cell from the resolution, the screen entries and the values a run
// remembers; Cancel writing nothing; and the pictures of both.
#include <initializer_list>
#include <string>
#include <vector>

#include "document/dialogs/conversion_dialogs.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/dialog_keys.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "ui/options/combo_ids.h"

namespace {

constexpr int32_t DPI_300 = 11811024;  // 300 dots per inch in dots per 1000 m

struct Controls {
  bool enabled[8] = {};
  bool shown[8] = {};
  bool checked[8] = {};
};
// The state of the controls `ids` of the dialog that is up.
KeyStep Note(std::vector<int> ids, Controls* out) {
  return [ids, out](HWND dialog) {
    int i = 0;
    for (int id : ids) {
      HWND item = GetDlgItem(dialog, id);
      out->enabled[i] = IsWindowEnabled(item);
      out->shown[i] = IsWindowVisible(item);
      out->checked[i] = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
      ++i;
    }
  };
}

std::string g_shot;
KeyStep Shoot(const char* golden) {
  return [golden](HWND dialog) { g_shot = CompareWindowGolden(dialog, "ui/shell", golden); };
}

class ConversionDialogs : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    g_bitmapOptionsMemory = {60, 45, BITMAP_SCREEN_FIRST, 128};
  }
};

TEST_F(ConversionDialogs, ALockedPaletteLeavesOnlyTheDithering) {
  Controls palettes;
  Steps({Note({100, 101, 102, 103, 104, 112}, &palettes), Alt('D'), Press(VK_RETURN)});
  PaletteConvertOptions options = {0, 0, 0, 1};
  ASSERT_EQ(RunPaletteOptionsDialog(&options), 1);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(palettes.enabled[i]) << 100 + i;
  EXPECT_TRUE(palettes.checked[2]);
  EXPECT_FALSE(palettes.enabled[5]);  // the ordered dither stays as the template has it
  EXPECT_EQ(options.paletteChoice, 102);
  EXPECT_EQ(options.ditherMode, 2);
}

TEST_F(ConversionDialogs, TheColourCountShowsForTheOptimisedPalettes) {
  Controls start, optimised, standard;
  g_shot = "the dialog never ran";
  Steps({Shoot("dialog_12022"), Note({120, 121}, &start), Alt('O'), Note({120, 121}, &optimised),
         Alt('X'), Note({120, 121}, &standard), Alt('O'), Alt('C'), Retype("16"), Alt('R'),
         Press(VK_RETURN)});
  PaletteConvertOptions options = {7, 0, 0, 0};
  ASSERT_EQ(RunPaletteOptionsDialog(&options), 1);
  EXPECT_EQ(g_shot, "");
  EXPECT_FALSE(start.enabled[0]);
  EXPECT_FALSE(start.shown[1]);
  EXPECT_TRUE(optimised.enabled[0]);
  EXPECT_TRUE(optimised.shown[1]);
  EXPECT_FALSE(standard.shown[1]);
  EXPECT_EQ(options.paletteChoice, 100);
  EXPECT_EQ(options.colorCount, 16);
  EXPECT_EQ(options.ditherMode, 3);

  // The count starts at 256 each showing; the dithering is read from its buttons.
  struct Case {
    UINT palette, dither;
    int16_t choice;
    int32_t mode;
  };
  for (const Case& c : {Case{'E', 'N', 101, 1}, Case{'I', 'D', 103, 2}, Case{'S', 'R', 102, 3}}) {
    Steps({Alt(c.palette), Alt(c.dither), Press(VK_RETURN)});
    options = {};
    ASSERT_EQ(RunPaletteOptionsDialog(&options), 1);
    EXPECT_EQ(options.paletteChoice, c.choice);
    EXPECT_EQ(options.ditherMode, c.mode) << char(c.dither);
    EXPECT_EQ(options.colorCount, 256);
  }
  // Cancel writes nothing.
  Steps({Alt('O'), Press(VK_ESCAPE)});
  options = {9, 9, 9, 0};
  EXPECT_EQ(RunPaletteOptionsDialog(&options), 0);
  EXPECT_EQ(options.paletteChoice, 9);
  EXPECT_EQ(options.ditherMode, 9);
}

TEST_F(ConversionDialogs, TheScreenCellComesFromTheResolutionAndTheFrequency) {
  struct Case {
    const char* name;
    int32_t resolution;
    const char* frequency;  // null: as the run remembers it
    int unit;               // the document's
    int32_t cell;
  };
  const Case cases[] = {
      {"300 dpi at 60 lines an inch", DPI_300, nullptr, UNIT_INCH, 5},
      {"a frequency above the pixels per inch", DPI_300, "400", UNIT_INCH, 1},
      {"72 dpi without a resolution", 0, "8", UNIT_INCH, 9},
      {"the document's centimetres", DPI_300, "10", UNIT_CENTIMETRE, 11},
      {"pixels, which the list has not: inches", DPI_300, "10", UNIT_PIXEL, 30},
  };
  for (const Case& c : cases) {
    if (c.frequency) {
      Steps({Alt('F'), Retype(c.frequency), Press(VK_RETURN)});
    } else {
      g_shot = "the dialog never ran";
      Steps({Shoot("dialog_12023_screen"), Press(VK_RETURN)});
    }
    BitmapConvertOptions options = {1, 9, 0, 0, 0, 0};
    ASSERT_EQ(RunBitmapOptionsDialog(c.resolution, c.unit, &options), 1) << c.name;
    if (!c.frequency) { EXPECT_EQ(g_shot, ""); }
    EXPECT_EQ(options.screenCell, c.cell) << c.name;
    EXPECT_EQ(options.screenKind, 1) << c.name;  // the first screen, the caller's dithering
    EXPECT_EQ(options.ditherMode, 1) << c.name;
    EXPECT_EQ(options.screenAngle, 45) << c.name;
  }
}

TEST_F(ConversionDialogs, TheScreenEntriesAndMethodsGiveTheirModes) {
  struct Case {
    int entry;    // index of the screen list, -1: another method
    UINT method;  // the method's letter
    int32_t dither, screen;
    bool fieldsOn;
  };
  const Case cases[] = {
      {1, 'S', 7, 2, true},  {3, 'S', 7, 4, true},   {4, 'S', 4, 0, false},
      {5, 'S', 5, 0, false}, {-1, 'T', 1, 0, false}, {-1, 'O', 3, 0, false},
      {-1, 'D', 2, 0, false},
  };
  for (const Case& c : cases) {
    Controls fields;
    std::vector<KeyStep> steps;
    if (c.entry >= 0) {
      steps.push_back([&c](HWND dialog) {
        SendDlgItemMessageA(dialog, 104, CB_SETCURSEL, WPARAM(c.entry), 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(104, CBN_SELCHANGE),
                     LPARAM(GetDlgItem(dialog, 104)));
      });
      steps.push_back(Note({105, 106, 112}, &fields));
    }
    steps.push_back(Alt(c.method));
    steps.push_back(Press(VK_RETURN));
    Steps(steps);
    BitmapConvertOptions options = {7, 9, 0, 0, 0, 0};
    ASSERT_EQ(RunBitmapOptionsDialog(DPI_300, UNIT_INCH, &options), 1);
    EXPECT_EQ(options.ditherMode, c.dither) << c.entry << char(c.method);
    EXPECT_EQ(options.screenKind, c.screen) << c.entry << char(c.method);
    if (c.entry >= 0) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(fields.enabled[i], c.fieldsOn) << c.entry << " " << i;
    }
  }
}

TEST_F(ConversionDialogs, TheRunRemembersTheValuesOfOKAndNotOfCancel) {
  Steps({Alt('F'), Retype("30"), Alt('A'), Retype("15"), Press(VK_RETURN)});
  BitmapConvertOptions options = {1, 0, 0, 0, 0, 0};
  ASSERT_EQ(RunBitmapOptionsDialog(DPI_300, UNIT_INCH, &options), 1);
  EXPECT_EQ(options.screenCell, 10);
  EXPECT_EQ(g_bitmapOptionsMemory.frequency, 30);
  EXPECT_EQ(g_bitmapOptionsMemory.angle, 15);
  // Changed, then cancelled: the next showing starts from what OK kept.
  Steps({Alt('F'), Retype("90"), Alt('T'), Alt('H'), Retype("7"), Press(VK_ESCAPE)});
  options = {};
  EXPECT_EQ(RunBitmapOptionsDialog(DPI_300, UNIT_INCH, &options), 0);
  EXPECT_EQ(options.screenCell, 0);
  Steps({Alt('T'), Press(VK_RETURN)});
  ASSERT_EQ(RunBitmapOptionsDialog(DPI_300, UNIT_INCH, &options), 1);
  EXPECT_EQ(options.screenCell, 10);
  EXPECT_EQ(options.screenAngle, 15);
  EXPECT_EQ(options.threshold, 128);
  EXPECT_EQ(options.ditherMode, 1);
}

}  // namespace

namespace {

// The string-id helpers on the screen list of 12023.
TEST_F(ConversionDialogs, TheComboHelpersFindEntriesByTheirStrings) {
  UINT first = 0, foreign = 0, chosen = 0, twice = 0, missing = 1;
  int selectMissing = 0;
  LRESULT selected = -1;
  Steps({[&](HWND dialog) {
           first = ComboGetSelectedId(dialog, 104, 6610, 6615);
           HWND list = GetDlgItem(dialog, 104);
           // An entry of no string of the range.
           const int other = int(SendMessageA(list, CB_ADDSTRING, 0, LPARAM("Elsewhere")));
           SendMessageA(list, CB_SETCURSEL, WPARAM(other), 0);
           foreign = ComboGetSelectedId(dialog, 104, 6610, 6615);
           // Selected by the start of its text, whatever the case.
           ComboSelectStringId(dialog, 104, 6613);
           selected = SendMessageA(list, CB_GETCURSEL, 0, 0);
           chosen = ComboGetSelectedId(dialog, 104, 6610, 6615);
           // Two strings of the same text: the lower id.
           SendMessageA(list, CB_SETCURSEL, WPARAM(ComboAddStringId(list, 34564)), 0);
           twice = ComboGetSelectedId(dialog, 104, 34562, 34564);
           selectMissing = ComboSelectStringId(dialog, 999, 6610);
           missing = ComboGetSelectedId(dialog, 999, 6610, 6615);
         },
         Press(VK_ESCAPE)});
  BitmapConvertOptions options = {};
  EXPECT_EQ(RunBitmapOptionsDialog(0, UNIT_INCH, &options), 0);
  EXPECT_EQ(first, 6610u);
  EXPECT_EQ(foreign, 0u);
  EXPECT_EQ(selected, 3);
  EXPECT_EQ(chosen, 6613u);
  EXPECT_EQ(twice, 34562u);
  EXPECT_EQ(selectMissing, 1);
  EXPECT_EQ(missing, 0u);
}

}  // namespace
