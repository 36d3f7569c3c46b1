// File New: the new-image dialog (its picture a golden), driven by keys, makes one untitled
// document window whose record has the chosen size, resolution, colour mode and paper colour;
// an embedded image too large for memory is told of with the dialog kept open; Cancel makes
// nothing.
#include <string>
#include <vector>

#include "document/doc_record.h"
#include "document/dialogs/new_image_dialog.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "foundation/res_string.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/gdi/screen.h"
#include "platform/controls/controls.h"
#include "platform/kernel/memory.h"
#include "platform/user/input.h"
#include "platform/user/msgbox.h"
#include "platform/user/position.h"
#include "platform/user/timer.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/virtual_clock.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "tests/ui/shell/new_dialog_field.h"
#include "ui/controls/item_wnd.h"
#include "ui/controls/value_field_api.h"
#include "ui/shell/palette_kind.h"

namespace {

std::vector<CImageDocument*> Documents() {
  std::vector<CImageDocument*> docs;
  for (POSITION pos = CImageDocument::GetFirstDocumentPosition(); pos;)
    docs.push_back(CImageDocument::GetNextDocument(pos));
  return docs;
}

void Repeat(UINT vk, int times) {
  for (int i = 0; i < times; ++i) HeadlessPress(vk);
}

// The paper drop-down's grid offers the palette shown: the greys, from white down to black
// (moving past the last cell stays on it).
constexpr int GREYS = 101, PAPER_WHITE = 0, PAPER_BLACK = GREYS + 5;

// Keys for the dialog: width and height in pixels, both resolutions in dots per inch, the
// colour mode's place in its list and the paper colour's cell in the grid (Down opens it with
// no cell selected: the drop-down's own colour is not in it); then OK.
void TypeDialog(const char* width, const char* height, const char* dpi, int modeIndex,
                int paperIndex) {
  Repeat(VK_BACK, 6);
  HeadlessType(width);
  HeadlessPress(VK_TAB);
  HeadlessType(height);
  Repeat(VK_TAB, 2);  // past the unit list
  HeadlessType(dpi);
  HeadlessPress(VK_TAB);
  HeadlessType(dpi);
  Repeat(VK_TAB, 2);  // past the lock
  Repeat(VK_UP, 6);
  Repeat(VK_DOWN, modeIndex);
  HeadlessPress(VK_TAB);
  HeadlessPress(VK_DOWN);
  Repeat(VK_RIGHT, paperIndex + 1);
  HeadlessPress(VK_RETURN);  // the cell chosen
  HeadlessPress(VK_RETURN);  // OK
}

TEST_F(ShellTest, FileNewMakesTheDescribedImageInAnUntitledWindow) {
  struct Case {
    int modeIndex;  // black and white, grey, paletted, RGB, Lab, CMYK
    int paperIndex;
    int16_t mode;
    int32_t type;
    std::vector<uint8_t> firstPixel;  // the image's own bytes
  };
  const Case cases[] = {
      {3, PAPER_WHITE, DOC_MODE_RGB, IMG_RGB24, {255, 255, 255}},
      {3, PAPER_BLACK, DOC_MODE_RGB, IMG_RGB24, {0, 0, 0}},
      {1, PAPER_BLACK, DOC_MODE_GRAY, IMG_GRAY8, {0}},
      {0, PAPER_WHITE, DOC_MODE_BITS, IMG_BITS1, {0xFF}},
      {5, PAPER_WHITE, DOC_MODE_CMYK, IMG_CMYK32, {0, 0, 0, 0}},
      {4, PAPER_WHITE, DOC_MODE_LAB, IMG_LAB24, {255, 128, 128}},
  };
  SetPreference("DefaultUnit", "6");  // the dialog starts in pixels
  ASSERT_TRUE(Start());
  MainFrameSelectPaletteKind(33389);
  size_t count = 0;
  for (const Case& c : cases) {
    const std::string where = "mode " + std::to_string(c.mode) + " paper " +
                              std::to_string(c.paperIndex);
    TypeDialog("64", "48", "300", c.modeIndex, c.paperIndex);
    app_->FileNewCommand();
    const std::vector<CImageDocument*> docs = Documents();
    ASSERT_EQ(docs.size(), ++count) << where;
    CImageDocument* doc = app_->GetActiveDocument();
    ASSERT_NE(doc, nullptr) << where;
    const DocRecord* record = doc->record;
    ASSERT_NE(record, nullptr) << where;
    EXPECT_EQ(record->colorMode, c.mode) << where;
    EXPECT_EQ(record->objects->bitmap->type, c.type) << where;
    EXPECT_EQ(record->width, 64) << where;
    EXPECT_EQ(record->height, 48) << where;
    EXPECT_EQ(record->xResolution, 11811024) << where;  // 300 dots per inch
    EXPECT_EQ(record->yResolution, 11811024) << where;
    std::vector<uint8_t> row(64 * 4 + 4);
    const ImgReadRequest read = {record->objects->bitmap, 0, 0, 64, 1, row.data()};
    ASSERT_TRUE(ImgReadRect(&read)) << where;
    EXPECT_EQ(std::vector<uint8_t>(row.begin(), row.begin() + c.firstPixel.size()), c.firstPixel)
        << where;
    EXPECT_EQ(std::string(doc->GetTitle()).rfind("Untitled", 0), 0u) << (const char*)doc->GetTitle();
  }
  EXPECT_TRUE(g_boxes.empty());
}

std::string g_dialogShot;  // the comparison of the open dialog with its golden
POINT g_widthUp = {-1, -1};  // the width field's up arrow from the dialog's top left
POINT g_paperButton = {-1, -1};  // the paper drop-down's button from the dialog's top left

// Once the dialog has shown and painted: its picture against the golden, then Escape.
void ShootDialogThenCancel(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(0, id);
  const HWND dialog = GetActiveWindow();
  if (const CValueField* width = VfFromItem(dialog, 100)) {
    RECT up, bar, down, frame;
    width->SpinParts(&up, &bar, &down);
    g_widthUp = {(up.left + up.right) / 2, (up.top + up.bottom) / 2};
    ClientToScreen(width->m_hWnd, &g_widthUp);
    GetWindowRect(dialog, &frame);
    g_widthUp = {g_widthUp.x - frame.left, g_widthUp.y - frame.top};
  }
  if (const CItemListWnd* paper = ItemWndFromHandle(GetDlgItem(dialog, 118))) {  // the paper
    const RECT& b = paper->m_buttonRect;
    RECT frame;
    g_paperButton = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    ClientToScreen(paper->m_hWnd, &g_paperButton);
    GetWindowRect(dialog, &frame);
    g_paperButton = {g_paperButton.x - frame.left, g_paperButton.y - frame.top};
  }
  Surface screen;
  g_dialogShot = HeadlessScreenshot(&screen) ? CompareGolden(screen, "ui/shell", "road_new_dialog")
                                             : "no screenshot";
  HeadlessPress(VK_ESCAPE);
}

TEST_F(ShellTest, FileNewShowsTheDialogAndCancelMakesNothing) {
  ASSERT_TRUE(GdiSetScreen(1024, 768, 32));
  ASSERT_TRUE(Start());
  // The free memory the dialog shows, the same on every machine.
  MEMORYSTATUS memory = {};
  memory.dwLength = sizeof memory;
  memory.dwTotalPhys = memory.dwAvailPhys = size_t{1} << 30;
  MemStatusSetHook(&memory);
  g_dialogShot = "the dialog never ran";
  // The fields' caret blinks only on the clock the case moves: the picture has it drawn. The
  // shot's timer is due once the dialog waits.
  const VirtualClock clock;
  SetTimer(0, 0, 1, ShootDialogThenCancel);
  HeadlessClockAdvance(USER_TIMER_MINIMUM);
  app_->FileNewCommand();
  EXPECT_EQ(g_dialogShot, "");
  EXPECT_EQ(g_widthUp.x, NEW_DIALOG_WIDTH_UP_X);
  EXPECT_EQ(g_widthUp.y, NEW_DIALOG_WIDTH_UP_Y);
  EXPECT_EQ(g_paperButton.x, NEW_DIALOG_PAPER_BUTTON_X);
  EXPECT_EQ(g_paperButton.y, NEW_DIALOG_PAPER_BUTTON_Y);
  EXPECT_TRUE(Documents().empty());
  EXPECT_EQ(app_->m_newDocumentRunning, 0);
  MemStatusSetHook(nullptr);
  Stop();
  GdiSetScreen(SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 32);
}

int g_beeps = 0;

// The size fields take the unit list's unit and resolution, hold a size to 1..30000 pixels and
// refuse a minus sign; each case's keys drive the dialog, and Enter in the width field is OK.
TEST_F(MainRoad, NewImageSizesAreTypedInTheChosenUnit) {
  ASSERT_TRUE(Start());
  g_beeps = 0;
  MessageBeepSetHook([](UINT) { ++g_beeps; });
  struct Case {
    const char* what;
    void (*keys)();
    int32_t width, height, resolution;
    int beeps;
  };
  const Case cases[] = {
      {"2 inches at 300 dpi",
       [] {
         Repeat(VK_TAB, 2);  // the unit list: inches, its first entry
         Repeat(VK_UP, 6);
         HeadlessPress(VK_TAB);
         HeadlessType("300");
         HeadlessPress(VK_TAB);
         HeadlessType("300");
         HeadlessPress(VK_TAB);
         HeadlessKey(VK_SHIFT, true);
         Repeat(VK_TAB, 5);  // back to the width, from the lock
         HeadlessKey(VK_SHIFT, false);
         HeadlessType("2");
         HeadlessPress(VK_RETURN);
       },
       600, 2100, 11811024, 0},
      {"40000 pixels held to 30000",
       [] {
         Repeat(VK_TAB, 2);
         Repeat(VK_DOWN, 6);  // pixels, the last entry
         HeadlessKey(VK_SHIFT, true);
         HeadlessPress(VK_TAB);
         HeadlessKey(VK_SHIFT, false);
         HeadlessType("2");
         HeadlessKey(VK_SHIFT, true);
         HeadlessPress(VK_TAB);
         HeadlessKey(VK_SHIFT, false);
         HeadlessType("40000");
         HeadlessPress(VK_RETURN);
       },
       30000, 2, 11811024, 0},
      {"a minus sign refused",
       [] {
         HeadlessType("-");
         HeadlessPress(VK_RETURN);
       },
       30000, 2, 11811024, 1},
  };
  for (const Case& c : cases) {
    g_beeps = 0;
    c.keys();
    app_->FileNewCommand();
    CImageDocument* doc = app_->GetActiveDocument();
    ASSERT_NE(doc, nullptr) << c.what;
    EXPECT_EQ(doc->record->width, c.width) << c.what;
    EXPECT_EQ(doc->record->height, c.height) << c.what;
    EXPECT_EQ(doc->record->xResolution, c.resolution) << c.what;
    EXPECT_EQ(g_beeps, c.beeps) << c.what;
  }
  MessageBeepSetHook(nullptr);
  EXPECT_TRUE(g_boxes.empty());
}

// Which of the dialog's controls holds the focus (a value field through its edit) once the keys
// given before the dialog ran are done, and whether its whole text is selected; then Escape.
struct FocusSeen {
  int id = 0;
  bool allSelected = false;
};
FocusSeen g_focusSeen;
void NoteFocusThenCancel(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(0, id);
  HWND focus = GetFocus(), dialog = GetActiveWindow(), item = focus;
  while (item && GetParent(item) != dialog) item = GetParent(item);
  g_focusSeen.id = GetDlgCtrlID(item);
  DWORD start = 0, end = 0;
  SendMessageA(focus, EM_GETSEL, WPARAM(&start), LPARAM(&end));
  g_focusSeen.allSelected = start == 0 && end == DWORD(GetWindowTextLengthA(focus)) && end > 0;
  HeadlessPress(VK_ESCAPE);
}

// An embedded image too large for memory is told of, and the dialog stays with the width
// selected.
TEST_F(ShellTest, AnEmbeddingRefusesASizeItCannotMakeAndKeepsTheFieldSelected) {
  SetPreference("DefaultUnit", "6");
  ASSERT_TRUE(Start());
  // Memory as a small machine has it, with the program's own swapping off; both come back
  // however the case ends, so that the shut-down stops the tile cache it started.
  struct SmallMachine {
    CImageApp* app;
    int swapping;
    MEMORYSTATUS small = {};
    explicit SmallMachine(CImageApp* a) : app(a), swapping(a->m_virtualMemoryOn) {
      app->m_virtualMemoryOn = 0;
      small.dwLength = sizeof small;
      small.dwTotalPhys = small.dwAvailPhys = 64u << 20;
      small.dwTotalPageFile = small.dwAvailPageFile = 0;
      MemStatusSetHook(&small);
    }
    ~SmallMachine() {
      MemStatusSetHook(nullptr);
      app->m_virtualMemoryOn = swapping;
    }
  } machine(app_.get());
  g_boxes.clear();
  g_focusSeen = {};
  TypeDialog("30000", "30000", "300", 3, PAPER_WHITE);
  SetTimer(0, 0, 1, NoteFocusThenCancel);
  EXPECT_EQ(NewDocumentInteractive(1), nullptr);
  // Told as the size grew too large and again at OK.
  ASSERT_GE(g_boxes.size(), 2u);
  for (const std::string& box : g_boxes) EXPECT_EQ(box, ResLoadString(1335));
  EXPECT_EQ(g_focusSeen.id, 100);
  EXPECT_TRUE(g_focusSeen.allSelected);
  EXPECT_TRUE(Documents().empty());
}

}  // namespace
