// The palette dialog driven by the mouse in the started application: a cell clicked and edited
// in the colour dialog, a range dragged past the last colour and ramped, a built-in palette
// edited becoming the user's, a shorter built-in one laid over an edited palette, colours added
// and deleted, Reset, and Cancel; palettes saved to and opened from the colour engine's palette
// files, the start list's palette files of the shared folder, and a palette made from inks. The
// grid's cells as they are drawn.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "color/cms_context.h"
#include "color/color_rec.h"
#include "color/tone_curves.h"
#include "color/ui/pal_grid.h"
#include "document/dialogs/palette_dialog.h"
#include "document/doc_inks.h"
#include "document/doc_types.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "platform/comdlg/commdlg.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"
#include "foundation/units.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/tone_palette.h"
#include "tests/platform/user/key_steps.h"
#include "tests/raster/raster_test_util.h"
#include "tests/ui/shell/app/dialog_keys.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int ID_OPEN = 101, ID_SAVE = 102, ID_RESET = 103, ID_RESET_NEW = 104, ID_START = 105,
              ID_GRID = 106, ID_ADD = 107, ID_DELETE = 108, ID_FILE_NAME = 109, ID_EDIT = 110,
              ID_INKS = 111;
constexpr int ENTRY_CUSTOM = 0, ENTRY_GREYS = 2, ENTRY_STD16 = 5, ENTRY_COOL = 6;

// A cell's box in the grid's client area.
RECT CellBox(HWND dialog, int cell) {
  RECT client;
  GetClientRect(GetDlgItem(dialog, ID_GRID), &client);
  const int w = client.right / 16 - 1, h = client.bottom / 16 - 1;
  const int x = (w + 1) * (cell % 16) + 1, y = (h + 1) * (cell / 16) + 1;
  return {x, y, x + w, y + h};
}

// The centre of a cell of the grid on the screen.
POINT CellPoint(HWND dialog, int cell) {
  const RECT box = CellBox(dialog, cell);
  POINT p = {(box.left + box.right - 1) / 2, (box.top + box.bottom - 1) / 2};
  ClientToScreen(GetDlgItem(dialog, ID_GRID), &p);
  return p;
}

// Cells from `from` to `to` chosen by a drag (a click when they are the same).
KeyStep Drag(int from, int to) {
  return [from, to](HWND dialog) {
    const POINT a = CellPoint(dialog, from), b = CellPoint(dialog, to);
    HeadlessMouseMove(a.x, a.y);
    HeadlessButton(BB_LEFT, true);
    HeadlessMouseMove(b.x, b.y);
    HeadlessButton(BB_LEFT, false);
  };
}

KeyStep DoubleClick(int cell) {
  return [cell](HWND dialog) {
    const POINT p = CellPoint(dialog, cell);
    HeadlessClick(p.x, p.y);
    HeadlessClick(p.x, p.y);
  };
}

KeyStep Button(int id) {
  return [id](HWND dialog) { PostMessageA(dialog, WM_COMMAND, WPARAM(id), 0); };
}
KeyStep Edit() { return Button(ID_EDIT); }

// Whether the buttons are enabled, into `out`.
KeyStep NoteEnabled(std::vector<bool>* out, std::vector<int> ids) {
  return [out, ids](HWND dialog) {
    for (int id : ids) out->push_back(IsWindowEnabled(GetDlgItem(dialog, id)) != 0);
  };
}
KeyStep NoteButtons(std::vector<bool>* out) { return NoteEnabled(out, {ID_ADD, ID_DELETE}); }

// The colour dialog that is up takes red, green and blue, and OK.
KeyStep Colour(int r, int g, int b) {
  return [r, g, b](HWND dialog) {
    const int fields[3] = {20, 22, 24}, typed[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
      VfSetValue(dialog, fields[i], typed[i], UNIT_PLAIN);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(fields[i], VFN_COMMITTED),
                   LPARAM(GetDlgItem(dialog, fields[i])));
    }
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  };
}

// The file name the dialog shows and its start palette's index, into `out`.
KeyStep NoteFile(std::vector<std::string>* out) {
  return [out](HWND dialog) {
    char text[MAX_PATH] = {};
    GetDlgItemTextA(dialog, ID_FILE_NAME, text, sizeof text);
    out->push_back(text);
    out->push_back(std::to_string(SendDlgItemMessageA(dialog, ID_START, CB_GETCURSEL, 0, 0)));
  };
}

// The palette file dialog of `title` takes the path.
std::vector<KeyStep> FileSteps(const char* title, const std::string& path) {
  return {WaitFor(title),
          [path](HWND dialog) { SetDlgItemTextA(dialog, edt1, path.c_str()); },
          Press(VK_RETURN), WaitFor("Palette")};
}

std::vector<KeyStep> Joined(std::vector<std::vector<KeyStep>> parts) {
  std::vector<KeyStep> out;
  for (auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The custom palette's file as the colour settings note it.
std::string CustomPaletteSetting() {
  char path[MAX_PATH] = {};
  ProfGetPathSetting(path, MAX_PATH, CmsCurrentContext()->settingsFile);
  return path;
}

void SetColour(std::vector<int>* colours, int i, int r, int g, int b) {
  (*colours)[size_t(3 * i)] = r;
  (*colours)[size_t(3 * i + 1)] = g;
  (*colours)[size_t(3 * i + 2)] = b;
}

class PaletteDialog : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    // Sixteen colours, entry i (i, 2i, 3i).
    palette_ = PalCreate(PAL_COLORS, 16);
    for (int i = 0; i < 16; ++i) PalSetEntry(palette_, i, i, 2 * i, 3 * i);
    start_ = PaletteColours(palette_);
  }
  void TearDown() override {
    PalFree(palette_);
    ShellTest::TearDown();
  }
  int Run(std::vector<KeyStep> steps, int newPalette = 0, int maxCount = 256) {
    steps.insert(steps.begin(), WaitFor("Palette"));
    Steps(std::move(steps));
    return RunPaletteDialog(&palette_, maxCount, newPalette, inks_);
  }
  PaletteRec* palette_ = nullptr;
  DocRecord* inks_ = nullptr;
  std::vector<int> start_;
};

// By the Edit button, and by a double click after a drag, which chooses the cell clicked.
TEST_F(PaletteDialog, AClickedCellTakesTheColourChosen) {
  ASSERT_EQ(Run({Drag(5, 5), Edit(), Colour(10, 20, 30), WaitFor("Palette"), Drag(10, 12),
                 DoubleClick(8), Colour(40, 50, 60), WaitFor("Palette"), Press(VK_RETURN)}),
            1);
  std::vector<int> expected = start_;
  SetColour(&expected, 5, 10, 20, 30);
  SetColour(&expected, 8, 40, 50, 60);
  EXPECT_EQ(PaletteColours(palette_), expected);
}

// The ramp runs from the colour chosen for the anchor to the one for the far end, the cells past
// the palette becoming colours.
TEST_F(PaletteDialog, ARangeDraggedPastTheColoursIsRamped) {
  ASSERT_EQ(Run({Drag(14, 19), Edit(), WaitFor(ResLoadString(6598)), Colour(0, 0, 0),
                 WaitFor(ResLoadString(6599)), Colour(250, 101, 50), WaitFor("Palette"),
                 Press(VK_RETURN)}),
            1);
  std::vector<int> expected = start_;
  expected.resize(3 * 20);
  const int greens[] = {0, 20, 40, 61, 81, 101};  // 20.2 n, rounded
  for (int n = 0; n <= 5; ++n) SetColour(&expected, 14 + n, 50 * n, greens[n], 10 * n);
  EXPECT_EQ(PaletteColours(palette_), expected);

  // Dragged from the far end back: the anchor is the higher end, whose colour comes first.
  ASSERT_EQ(Run({Drag(3, 1), Edit(), WaitFor(ResLoadString(6598)), Colour(100, 0, 0),
                 WaitFor(ResLoadString(6599)), Colour(0, 0, 0), WaitFor("Palette"),
                 Press(VK_RETURN)}),
            1);
  for (int n = 0; n <= 2; ++n) SetColour(&expected, 1 + n, 50 * n, 0, 0);
  EXPECT_EQ(PaletteColours(palette_), expected);
}

// An edit of a built-in palette makes it the user's, which the list then names; a built-in
// palette shorter than the one edited keeps the edited one's further colours.
TEST_F(PaletteDialog, BuiltInPalettesAndTheUsersOwn) {
  ASSERT_EQ(Run({Choose(ID_START, ENTRY_GREYS), Drag(3, 3), Edit(), Colour(9, 8, 7),
                 WaitFor("Palette"), Choose(ID_START, ENTRY_STD16), Choose(ID_START, ENTRY_CUSTOM),
                 Press(VK_RETURN)}),
            1);
  std::vector<int> greys;
  for (int i = 0; i < 256; ++i) greys.insert(greys.end(), {i, i, i});
  SetColour(&greys, 3, 9, 8, 7);
  EXPECT_EQ(PaletteColours(palette_), greys);

  ASSERT_EQ(Run({Choose(ID_START, ENTRY_STD16), Press(VK_RETURN)}), 1);
  PaletteRec* std16 = PaletteStartPalette(PALETTE_START_CUSTOM + ENTRY_STD16);
  std::vector<int> expected = PaletteColours(std16);
  PalFree(std16);
  expected.insert(expected.end(), greys.begin() + 3 * 16, greys.end());
  EXPECT_EQ(PaletteColours(palette_), expected);
}

// A new palette: chosen colours deleted, the later ones moving down, never the whole palette nor
// cells past the colours; a colour added after the others.
TEST_F(PaletteDialog, ColoursAddedAndDeletedInANewPalette) {
  std::vector<bool> seen;
  ASSERT_EQ(Run({Drag(2, 3), NoteButtons(&seen), Button(ID_DELETE), Drag(0, 13), Button(ID_DELETE),
                 Drag(12, 20), NoteButtons(&seen), Button(ID_DELETE), Button(ID_ADD),
                 Colour(7, 8, 9), WaitFor("Palette"), Press(VK_RETURN)},
                1),
            1);
  EXPECT_EQ(seen, (std::vector<bool>{true, true, true, false}));
  std::vector<int> expected = start_;
  expected.erase(expected.begin() + 6, expected.begin() + 12);
  expected.insert(expected.end(), {7, 8, 9});
  EXPECT_EQ(PaletteColours(palette_), expected);
}

// An edited palette keeps every colour its pixels may name, and one of as many colours as it may
// hold takes no more; Reset goes back to the colours it started with.
TEST_F(PaletteDialog, AnEditedPaletteKeepsItsColours) {
  std::vector<bool> seen;
  ASSERT_EQ(Run({NoteButtons(&seen), Drag(4, 5), NoteButtons(&seen), Button(ID_DELETE),
                 Button(ID_ADD), Drag(7, 7), Edit(), Colour(1, 1, 1), WaitFor("Palette"),
                 Button(ID_RESET), Press(VK_RETURN)},
                0, 16),
            1);
  EXPECT_EQ(seen, (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(PaletteColours(palette_), start_);
}

// Each kind of palette goes back to the one it started with through its own button.
TEST_F(PaletteDialog, EachKindOfPaletteHasItsOwnReset) {
  for (int newPalette : {0, 1}) {
    std::vector<bool> seen;
    ASSERT_EQ(Run({NoteEnabled(&seen, {ID_RESET, ID_RESET_NEW}), Drag(7, 7), Edit(),
                   Colour(1, 1, 1), WaitFor("Palette"),
                   Button(newPalette ? ID_RESET_NEW : ID_RESET), Press(VK_RETURN)},
                  newPalette),
              1);
    EXPECT_EQ(seen, (std::vector<bool>{newPalette == 0, newPalette == 1})) << newPalette;
    EXPECT_EQ(PaletteColours(palette_), start_) << newPalette;
  }
}

// Only a new palette starts from nothing: an edit without a palette does not come up.
TEST_F(PaletteDialog, AnEditNeedsAPalette) {
  PaletteRec* none = nullptr;
  Steps({WaitFor("Palette"), Press(VK_ESCAPE)});
  EXPECT_EQ(RunPaletteDialog(&none, 256, 0, nullptr), 0);
  EXPECT_FALSE(PendingKeySteps().empty()) << "the dialog came up";
  EXPECT_EQ(none, nullptr);
  Steps({});
}

TEST_F(PaletteDialog, CancelKeepsThePalette) {
  PaletteRec* given = palette_;
  EXPECT_EQ(Run({Drag(2, 2), Edit(), Colour(200, 200, 200), WaitFor("Palette"),
                 Press(VK_ESCAPE)}),
            0);
  EXPECT_EQ(palette_, given);
  EXPECT_EQ(PaletteColours(palette_), start_);
}

// A palette saved from the dialog comes back with the same colours and its name when it is
// opened again; neither changes the user's custom palette.
TEST_F(PaletteDialog, APaletteSavedAndOpenedAgainKeepsItsColours) {
  const std::string path = own_ + "/mine.lcp", custom = CmsCurrentContext()->customList.path,
                    setting = CustomPaletteSetting();
  std::vector<std::string> seen;
  ASSERT_EQ(Run(Joined({{Button(ID_SAVE)}, FileSteps("Save Custom Palette As", path),
                        {NoteFile(&seen), Drag(5, 5), Edit(), Colour(10, 20, 30),
                         WaitFor("Palette"), NoteFile(&seen), Choose(ID_START, ENTRY_GREYS),
                         NoteFile(&seen), Button(ID_OPEN)},
                        FileSteps("Open Custom Palette", path),
                        {NoteFile(&seen), Press(VK_RETURN)}})),
            1);
  EXPECT_EQ(seen, (std::vector<std::string>{"mine.lcp", "0", "mine.lcp", "0", "", "2",
                                            "mine.lcp", "0"}));
  EXPECT_EQ(PaletteColours(palette_), start_);
  EXPECT_EQ(std::string(CmsCurrentContext()->customList.path), custom);
  EXPECT_EQ(CustomPaletteSetting(), setting);
}

// An edited palette keeps its colours past those of a shorter file opened over it.
TEST_F(PaletteDialog, AShorterFileIsLaidOverAnEditedPalette) {
  const std::string path = own_ + "/four.lcp";
  PaletteRec* edited = palette_;
  palette_ = PalCreate(PAL_COLORS, 4);
  for (int i = 0; i < 4; ++i) PalSetEntry(palette_, i, 200, 100, i);
  const std::vector<int> four = PaletteColours(palette_);
  EXPECT_EQ(Run(Joined({{Button(ID_SAVE)}, FileSteps("Save Custom Palette As", path),
                        {Press(VK_ESCAPE)}}),
                1),
            0);
  PalFree(palette_);
  palette_ = edited;
  ASSERT_EQ(Run(Joined({{Button(ID_OPEN)}, FileSteps("Open Custom Palette", path),
                        {Press(VK_RETURN)}})),
            1);
  std::vector<int> expected = start_;
  std::copy(four.begin(), four.end(), expected.begin());
  EXPECT_EQ(PaletteColours(palette_), expected);
}

// A file that does not load shows the engine's one message and leaves the dialog as it was.
TEST_F(PaletteDialog, AFileThatDoesNotLoadChangesNothing) {
  const std::string path = own_ + "/damaged.lcp";
  std::ofstream(path, std::ios::binary) << std::string("\x12\x34\x02\x00garbage", 11);
  std::vector<std::string> seen;
  ASSERT_EQ(Run(Joined({{Drag(5, 5), Edit(), Colour(10, 20, 30), WaitFor("Palette"),
                         Button(ID_OPEN)},
                        FileSteps("Open Custom Palette", path),
                        {NoteFile(&seen), Press(VK_RETURN)}})),
            1);
  EXPECT_EQ(seen, (std::vector<std::string>{"", "0"}));
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("damaged.lcp is not a file of the expected kind"), std::string::npos);
  std::vector<int> expected = start_;
  SetColour(&expected, 5, 10, 20, 30);
  EXPECT_EQ(PaletteColours(palette_), expected);
}

// The start list offers the shared folder's cool ramp, which its file's colours show.
TEST_F(PaletteDialog, TheStartListOffersTheSharedPaletteFiles) {
  std::vector<std::string> seen;
  ASSERT_EQ(Run({Choose(ID_START, ENTRY_COOL), NoteFile(&seen), Press(VK_RETURN)}, 1), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"cool32.pal", std::to_string(ENTRY_COOL)}));
  const std::vector<int> colours = PaletteColours(palette_);
  ASSERT_EQ(colours.size(), 3u * 32);
  EXPECT_EQ(std::vector<int>(colours.begin(), colours.begin() + 3), (std::vector<int>{0, 0, 96}));
}

// The inks dialog over the record hands back a set of one red ink; the record is noted.
DocRecord* g_inksAskedFor = nullptr;
int RedInk(DocRecord* record, ToneCurveSet** edited) {
  g_inksAskedFor = record;
  *edited = ToneCurvesCreate();
  if (*edited == nullptr) return 0;
  (*edited)->channels[0].inkColor = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  return 1;
}

// The inks button makes the user's palette the display palette of the inks chosen, leaving the
// record's own inks alone; it is off without a record or without an inks dialog.
TEST_F(PaletteDialog, TheInksButtonMakesThePaletteOfTheInksChosen) {
  DocRecord shown = {};
  DocRecord* record = &shown;
  ToneCurveSet* own = ToneCurvesCreate();
  record->toneCurves = own;
  const InksDialogRunner before = DocSetInksDialogRunner(RedInk);
  std::vector<bool> seen;
  EXPECT_EQ(Run({NoteEnabled(&seen, {ID_INKS}), Press(VK_ESCAPE)}), 0);
  inks_ = record;
  ASSERT_EQ(Run({NoteEnabled(&seen, {ID_INKS}), Button(ID_INKS), Press(VK_RETURN)}), 1);
  EXPECT_EQ(g_inksAskedFor, record);
  EXPECT_EQ(record->toneCurves, own);
  ToneCurveSet* red = nullptr;
  ASSERT_EQ(RedInk(record, &red), 1);
  PaletteRec* expected = PalCreate(PAL_COLORS, TONE_LEVELS);
  ASSERT_EQ(ToneCurvesApplyToPalette(red, expected), 1);
  EXPECT_EQ(PaletteColours(palette_), PaletteColours(expected));
  DocSetInksDialogRunner(nullptr);
  EXPECT_EQ(Run({NoteEnabled(&seen, {ID_INKS}), Press(VK_ESCAPE)}), 0);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
  DocSetInksDialogRunner(before);
  PalFree(expected);
  ToneCurvesFree(red);
  inks_ = nullptr;
  ToneCurvesFree(own);
}

uint32_t Pixel(const Surface& screen, HWND dialog, POINT p) {
  ClientToScreen(GetDlgItem(dialog, ID_GRID), &p);
  return screen.pixels[p.y * screen.stride + p.x] & 0xFFFFFF;
}

// A colour is a box inset by 2 in a raised bevel, a chosen cell has a black and within it a
// white frame, a cell past the colours shows the face; a new choice draws only the cells that
// came into it or left it again.
TEST_F(PaletteDialog, CellsAreBevelledAndTheChosenOnesFramed) {
  ASSERT_TRUE(g_palGridBevel);
  std::vector<uint32_t> seen;
  constexpr uint32_t marker = 0xFF00FF;
  const auto note = [&seen](HWND dialog) {
    UpdateWindow(GetDlgItem(dialog, ID_GRID));
    Surface screen;
    ASSERT_TRUE(HeadlessScreenshot(&screen));
    const RECT at0 = CellBox(dialog, 0), at5 = CellBox(dialog, 5), at9 = CellBox(dialog, 9),
               at20 = CellBox(dialog, 20);
    const POINT points[] = {
        {at0.left, at0.top},              // the bevel's light side
        {at0.right - 1, at0.bottom - 1},  // its dark side
        {at0.left + 2, at0.top + 2},      // the colour
        {at5.left, at5.top},              // the black frame
        {at5.left + 1, at5.top + 1},      // the white one
        {at5.left + 2, at5.bottom - 3},   // the colour
        {at9.left + 2, at9.top + 2},      // drawn over, and not drawn again
        {at20.left, at20.top},            // past the colours
    };
    for (const POINT& p : points) seen.push_back(Pixel(screen, dialog, p));
  };
  ASSERT_EQ(Run({[](HWND dialog) {
                   HWND grid = GetDlgItem(dialog, ID_GRID);
                   UpdateWindow(grid);
                   HDC dc = GetDC(grid);
                   HBRUSH brush = CreateSolidBrush(RgbToColorRef(marker));
                   const RECT box = CellBox(dialog, 9);
                   FillRect(dc, &box, brush);
                   DeleteObject(brush);
                   ReleaseDC(grid, dc);
                 },
                 Drag(5, 5), note, Press(VK_ESCAPE)}),
            0);
  const uint32_t light = ColorRefToRgb(GetSysColor(COLOR_BTNHIGHLIGHT)),
                 dark = ColorRefToRgb(GetSysColor(COLOR_BTNSHADOW)),
                 face = ColorRefToRgb(GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(seen, (std::vector<uint32_t>{light, dark, 0x000000, 0x000000, 0xFFFFFF, 0x050A0F,
                                         marker, face}));
}

}  // namespace
