// The new-image dialog driven by keys in the started application: paper sizes filling the size
// in their unit and orientation, the frames box limiting the colour modes, the resolution lock,
// a paletted image asking its palette, and a large image kept in a file asking its area.
#include <ostream>
#include <string>
#include <vector>

#include "document/dialogs/new_image.h"
#include "document/dialogs/new_image_dialog.h"
#include "document/dialogs/palette_dialog.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/frame_seq.h"
#include "document/image_like.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/ui/unit_list.h"
#include "foundation/units.h"
#include "io/dialogs/linked_area_dialog.h"
#include "platform/kernel/files.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "raster/palettes/palette.h"
#include "tests/platform/kernel/physical_memory.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/dialog_keys.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int32_t DPI_72 = 2834646, DPI_300 = 11811024;  // in dots per 1000 m
constexpr int ID_MODE = 112, ID_PAPER_SIZE = 126, ID_LANDSCAPE = 130,
              ID_RES_Y = 111, ID_PALETTE_START = 105, ID_LARGE = 117, ID_FRAMES = 123;

std::string Text(HWND dialog, int id) {
  char text[128] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// What a step saw of the dialog that is up.
struct Seen {
  int entries = 0;    // of the colour-mode list
  std::string mode;   // its chosen entry
  bool orientation = false;  // the landscape button enabled
  double resolutionY = 0;
};
KeyStep Note(Seen* out) {
  return [out](HWND dialog) {
    out->entries = int(SendDlgItemMessageA(dialog, ID_MODE, CB_GETCOUNT, 0, 0));
    char text[64] = {};
    GetDlgItemTextA(dialog, ID_MODE, text, sizeof text);
    out->mode = text;
    out->orientation = IsWindowEnabled(GetDlgItem(dialog, ID_LANDSCAPE));
    out->resolutionY = VfGetValue(dialog, ID_RES_Y, UNIT_PLAIN_WHOLE);
  };
}

class NewImageDialogs : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
  }
  void TearDown() override {
    PalFree(spec_.palette);
    ShellTest::TearDown();
  }
  // The settings the dialog starts from.
  static void Saved(int32_t width, int32_t height, int32_t resolution, int32_t modeEntry) {
    const std::string section = ResLoadString(2604);
    const UINT keys[] = {2605, 2606, 2607, 2608, 2610};
    const int32_t values[] = {width, height, resolution, resolution, modeEntry};
    for (int i = 0; i < 5; ++i) IniSetNumber(section.c_str(), ResLoadString(keys[i]), values[i]);
  }
  int Run(int unit, std::vector<KeyStep> steps) {
    PalFree(spec_.palette);
    spec_ = {};
    spec_.unitX = unit;
    Steps(std::move(steps));
    return NewImageDialog(&spec_);
  }
  NewImageSpec spec_ = {};
};

TEST_F(NewImageDialogs, APaperSizeFillsTheSizeInItsUnitAndOrientation) {
  struct Case {
    const char* name;
    int unit;
    int32_t savedWidth, savedHeight;
    int entry;        // chosen in the paper-size list, -1 none
    bool landscape;
    int32_t width, height;
    bool turns;       // the orientation buttons are offered
  };
  const Case cases[] = {
      {"a listed pixel size", UNIT_PIXEL, 640, 480, 1, false, 160, 120, false},
      // A pixel size turned round is kept as it is, not taken for the listed one.
      {"a pixel size turned", UNIT_PIXEL, 120, 160, -1, false, 120, 160, false},
      {"Letter turned", UNIT_INCH, 360, 504, 1, true, 792, 612, true},
      {"A4", UNIT_MILLIMETRE, 360, 504, 2, false, 595, 842, true},
      {"A4 as saved", UNIT_MILLIMETRE, 842, 595, -1, false, 842, 595, true},
  };
  for (const Case& c : cases) {
    Saved(c.savedWidth, c.savedHeight, DPI_72, 703);
    std::vector<KeyStep> steps;
    if (c.entry >= 0) steps.push_back(Choose(ID_PAPER_SIZE, c.entry));
    if (c.landscape) steps.push_back(Alt('L'));
    Seen seen;
    steps.push_back(Note(&seen));
    steps.push_back(Press(VK_RETURN));
    ASSERT_EQ(Run(c.unit, std::move(steps)), 1) << c.name;
    EXPECT_EQ(spec_.width, uint32_t(c.width)) << c.name;
    EXPECT_EQ(spec_.height, uint32_t(c.height)) << c.name;
    EXPECT_EQ(spec_.unitX, c.unit) << c.name;
    EXPECT_EQ(seen.orientation, c.turns) << c.name;
  }
}

TEST_F(NewImageDialogs, AnotherUnitRefillsThePaperListAndKeepsThePixels) {
  Saved(612, 792, DPI_72, 703);
  std::string first, last;
  int count = 0;
  const KeyStep toMillimetres = [](HWND dialog) {
    const int index = int(SendDlgItemMessageA(dialog, 101, CB_FINDSTRINGEXACT, WPARAM(-1),
                                              LPARAM(UnitGetName(UNIT_MILLIMETRE, UNIT_NAME_LONG))));
    Choose(101, index)(dialog);
  };
  const KeyStep list = [&](HWND dialog) {
    count = int(SendDlgItemMessageA(dialog, ID_PAPER_SIZE, CB_GETCOUNT, 0, 0));
    char text[64] = {};
    GetDlgItemTextA(dialog, ID_PAPER_SIZE, text, sizeof text);
    first = text;
    SendDlgItemMessageA(dialog, ID_PAPER_SIZE, CB_GETLBTEXT, WPARAM(count - 1), LPARAM(text));
    last = text;
  };
  ASSERT_EQ(Run(UNIT_INCH, {toMillimetres, list, Press(VK_RETURN)}), 1);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(first, ResLoadString(7590));
  EXPECT_EQ(last, ResLoadString(7595));
  EXPECT_EQ(spec_.width, 612u);
  EXPECT_EQ(spec_.height, 792u);
  EXPECT_EQ(spec_.unitX, UNIT_MILLIMETRE);
}

TEST_F(NewImageDialogs, FramesOfferTheFirstFourColourModes) {
  Saved(40, 30, DPI_72, 705);
  Seen on, off;
  ASSERT_EQ(Run(UNIT_PIXEL, {Alt('F'), Note(&on), Alt('F'), Note(&off), Alt('F'), Press(VK_TAB),
                             Retype("12"), Press(VK_RETURN)}),
            1);
  EXPECT_EQ(on.entries, 4);
  EXPECT_EQ(on.mode, ResLoadString(703));  // CMYK became RGB colour
  EXPECT_EQ(off.entries, 6);
  EXPECT_EQ(spec_.colorMode, uint32_t(DOC_MODE_RGB));
  EXPECT_EQ(spec_.frames, 1u);
  EXPECT_EQ(spec_.frameCount, 12u);
}

TEST_F(NewImageDialogs, FileNewOpensAWindowOnTheFrameSequence) {
  Saved(40, 30, DPI_72, 701);
  Steps({Alt('F'), Press(VK_TAB), Retype("3"), Press(VK_RETURN)});
  app_->FileNewCommand();
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->record, nullptr);
  ASSERT_NE(doc->record->frames, nullptr);
  EXPECT_EQ(doc->record->frames->frameCount, 3);
  EXPECT_EQ(doc->record->width, 40);
  EXPECT_EQ(doc->record->colorMode, DOC_MODE_GRAY);
  EXPECT_EQ(doc->record->formatId, FRAME_SEQUENCE_FORMAT);
}

TEST_F(NewImageDialogs, TheLockGivesBothAxesTheResolutionTyped) {
  Saved(100, 100, DPI_72, 703);
  Seen typed;
  ASSERT_EQ(Run(UNIT_PIXEL, {Alt('R'), Retype("300"), Note(&typed), Press(VK_RETURN)}), 1);
  EXPECT_EQ(typed.resolutionY, 300);  // at once, before the value is committed
  EXPECT_EQ(spec_.resolutionX, uint32_t(DPI_300));
  EXPECT_EQ(spec_.resolutionY, uint32_t(DPI_300));
  EXPECT_EQ(spec_.width, 100u);  // shown in pixels, the pixel size stays
}

TEST_F(NewImageDialogs, APalettedImageAsksItsPalette) {
  Saved(40, 30, DPI_72, 702);
  ASSERT_EQ(Run(UNIT_PIXEL, {Press(VK_RETURN), WaitFor("Palette"), Choose(ID_PALETTE_START, 1),
                             Press(VK_RETURN)}),
            1);
  EXPECT_EQ(spec_.colorMode, uint32_t(DOC_MODE_PALETTED));
  ASSERT_NE(spec_.palette, nullptr);
  EXPECT_EQ(PalGetCount(spec_.palette), 256);
  EXPECT_EQ(PalGetKind(spec_.palette), PAL_COLORS);
  int r = 0, g = 0, b = 0;
  PalGetEntry(spec_.palette, &r, &g, &b, 85);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 0, 0}));
  // Cancelling the palette cancels the image.
  EXPECT_EQ(Run(UNIT_PIXEL, {Press(VK_RETURN), WaitFor("Palette"), Press(VK_ESCAPE)}), 0);
  EXPECT_EQ(spec_.palette, nullptr);
}

// What a step saw of the large-image and frames boxes.
struct Boxes {
  bool large = false, largeEnabled = false, frames = false, framesEnabled = false;
  bool operator==(const Boxes&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Boxes& b) {
  return out << "large " << b.large << "/" << b.largeEnabled << " frames " << b.frames << "/"
             << b.framesEnabled;
}
KeyStep NoteBoxes(Boxes* out) {
  return [out](HWND dialog) {
    *out = {IsDlgButtonChecked(dialog, ID_LARGE) == BST_CHECKED, IsWindowEnabled(GetDlgItem(dialog, ID_LARGE)) != 0,
            IsDlgButtonChecked(dialog, ID_FRAMES) == BST_CHECKED, IsWindowEnabled(GetDlgItem(dialog, ID_FRAMES)) != 0};
  };
}

constexpr char AREA_CAPTION[] = "Open Area of Large Image";

// In the area dialog: the name it shows noted, a preset chosen, then OK.
KeyStep ChooseArea(UINT preset, std::string* name = nullptr) {
  return [preset, name](HWND dialog) {
    if (name) *name = Text(dialog, 100);
    SendDlgItemMessageA(dialog, 103, CB_SETCURSEL, WPARAM(preset - AREA_PRESET_HALF), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(103, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, 103)));
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  };
}

TEST_F(NewImageDialogs, ALargeImageAndFramesExcludeEachOtherAndTheAreaIsAsked) {
  Saved(400, 300, DPI_72, 703);
  Boxes start, ticked, unticked, frames;
  std::string name;
  ASSERT_EQ(Run(UNIT_PIXEL, {NoteBoxes(&start), Alt('G'), NoteBoxes(&ticked), Alt('G'), NoteBoxes(&unticked),
                             Alt('F'), NoteBoxes(&frames), Alt('F'), Alt('G'), Press(VK_RETURN), WaitFor(AREA_CAPTION),
                             ChooseArea(AREA_PRESET_QUARTER, &name)}),
            1);
  // Fits in memory: unchecked until the user ticks it.
  EXPECT_EQ(start, (Boxes{false, true, false, true}));
  EXPECT_EQ(ticked, (Boxes{true, true, false, false}));
  EXPECT_EQ(unticked, (Boxes{false, true, false, true}));
  EXPECT_EQ(frames, (Boxes{false, false, true, true}));
  EXPECT_EQ(name, ResLoadString(274));
  EXPECT_EQ(spec_.linked, 1u);
  EXPECT_EQ(spec_.frames, 0u);
  EXPECT_EQ((std::vector<int32_t>{spec_.areaLeft, spec_.areaTop, spec_.areaRight, spec_.areaBottom}),
            (std::vector<int32_t>{0, 0, 99, 74}));
  EXPECT_TRUE(g_boxes.empty());
  // Cancelling the area cancels the image.
  EXPECT_EQ(Run(UNIT_PIXEL, {Alt('G'), Press(VK_RETURN), WaitFor(AREA_CAPTION), Press(VK_ESCAPE)}), 0);
}

// Memory for 60000 bytes of image and no tile cache: a 400 x 300 RGB image does not fit.
class NewImageTooLarge : public NewImageDialogs {
 protected:
  void SetUp() override {
    NewImageDialogs::SetUp();
    swapping_ = app_->m_virtualMemoryOn;
    app_->m_virtualMemoryOn = 0;
    g_boxes.clear();
  }
  void TearDown() override {
    app_->m_virtualMemoryOn = swapping_;
    FileClearFreeSpace();
    NewImageDialogs::TearDown();
  }
  PhysicalMemory memory_{40000};
  int swapping_ = 0;
};

TEST_F(NewImageTooLarge, AnImageTooLargeIsKeptInAFileWhenTheTemporaryFoldersHaveRoom) {
  Saved(400, 300, DPI_72, 703);
  Boxes start, unticked;
  std::string after, proposed;
  // Too little room first: told, the dialog stays; then room, and the area asked.
  FileSetFreeSpace("/", 100000);
  ASSERT_EQ(Run(UNIT_PIXEL, {NoteBoxes(&start), Alt('G'), NoteBoxes(&unticked), Press(VK_RETURN),
                             [&](HWND) { FileClearFreeSpace(); }, NoteCaption(&after), Press(VK_RETURN),
                             WaitFor(AREA_CAPTION), [&](HWND d) { proposed = Text(d, 103); },
                             ChooseArea(AREA_PRESET_QUARTER)}),
            1);
  EXPECT_EQ(start, (Boxes{true, true, false, false}));
  EXPECT_EQ(unticked, start) << "the box stays checked while the image is too large";
  EXPECT_EQ(after, "New Image");
  // Warned once as the dialog opened; 2012 for the room.
  EXPECT_EQ(g_boxes, (std::vector<std::string>{ResLoadString(1306), ResLoadString(2012)}));
  EXPECT_EQ(spec_.linked, 1u);
  // The area proposed is the largest standard one that fits: a third a side.
  EXPECT_EQ(proposed, "1/3");
  EXPECT_EQ((std::vector<int32_t>{spec_.areaLeft, spec_.areaTop, spec_.areaRight, spec_.areaBottom}),
            (std::vector<int32_t>{0, 0, 99, 74}));
}

TEST_F(NewImageTooLarge, AnEmbeddingOffersNoLargeImageAndRefusesOneTooLarge) {
  Saved(400, 300, DPI_72, 703);
  Boxes start;
  std::string after;
  PalFree(spec_.palette);
  spec_ = {};
  spec_.unitX = UNIT_PIXEL;
  spec_.restricted = 1;
  Steps({NoteBoxes(&start), Press(VK_RETURN), NoteCaption(&after), Press(VK_ESCAPE)});
  EXPECT_EQ(NewImageDialog(&spec_), 0);
  EXPECT_FALSE(start.largeEnabled);
  EXPECT_FALSE(start.framesEnabled);
  EXPECT_EQ(after, "New Image");
  // Told as it opened and again at OK (and as Enter commits the width), with nothing else.
  ASSERT_GE(g_boxes.size(), 2u);
  for (const std::string& box : g_boxes) EXPECT_EQ(box, ResLoadString(1335));
}

}  // namespace
