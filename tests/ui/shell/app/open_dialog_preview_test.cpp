// The open dialog's panel as the user browses: the fit of the picture into the preview area,
// the photo previewed in its place, the page bar of a file of several pages choosing the page
// shown, a read stopped by Escape leaving no preview while the dialog stays up; the panel
// folded up and unfolded, as the next run remembers it; the classic form, one dialog with the
// common dialog's controls, telling of the file chosen and folding alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/dialogs/flt_open_dialog.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_manager.h"
#include "io/import/open_dialog.h"
#include "foundation/memory/memory.h"
#include "platform/backend/headless/headless.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/gdi/surface.h"
#include "platform/profile/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/scroll.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/file_dialog_keys.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "tests/ui/shell/road/photo.h"
#include "ui/shell/image_app.h"

namespace {

constexpr int ID_PREVIEW_AREA = 60001, ID_PREVIEW_ON = 60002, ID_PAGE_BAR = 60004,
              ID_PANEL_BUTTON = 60006, ID_KINDS = 60005;

TEST(OpenDialogPreview, TheLongerSideFillsTheAreaAndTheOtherIsCentred) {
  struct Case {
    int32_t width, height;
    RECT fit;
  } cases[] = {
      {640, 480, {0, 12, 96, 84}},   // wide
      {480, 640, {12, 0, 84, 96}},   // tall
      {50, 50, {0, 0, 96, 96}},      // square
      {2000, 1, {0, 48, 96, 48}},    // too thin to show: empty
      {0, 480, {0, 0, 0, 0}},        // no width
      {640, 0, {0, 0, 0, 0}},        // no height
  };
  for (const Case& c : cases) {
    const RECT fit = FitPreview({0, 0, 96, 96}, c.width, c.height);
    EXPECT_EQ((std::vector<LONG>{fit.left, fit.top, fit.right, fit.bottom}),
              (std::vector<LONG>{c.fit.left, c.fit.top, c.fit.right, c.fit.bottom}))
        << c.width << " x " << c.height;
  }
}

// The classic open dialog over the readable formats' list, with the setup and request it fills.
struct ClassicOpen {
  OpenDialogSetup setup = {};
  FilterRequest request = {};
  CFltOpenDialogClassic dialog;
  ClassicOpen(FilterManager* manager, const char* settings)
      : dialog(&manager->openList, &setup, &request, 0, settings) {}
};

// What the preview area shows: its client size and the screen's pixels of it.
struct Shown {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x] & 0xFFFFFF; }
};

Shown ReadArea(HWND own) {
  Shown shown;
  HWND area = GetDlgItem(own, ID_PREVIEW_AREA);
  RECT client;
  GetClientRect(area, &client);
  shown.width = client.right;
  shown.height = client.bottom;
  POINT origin = {0, 0};
  ClientToScreen(area, &origin);
  UpdateWindow(GetParent(own) ? GetParent(own) : own);  // the new-shell form, or the classic
  Surface screen;
  if (!HeadlessScreenshot(&screen)) return shown;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x)
      shown.pixels.push_back(screen.pixels[(origin.y + y) * screen.stride + origin.x + x]);
  return shown;
}

// The files of the list chosen as the user picks them.
void Choose(HWND shown, const std::vector<const char*>& names) {
  HWND files = GetDlgItem(shown, lst1);
  SendMessageA(files, LB_SETSEL, FALSE, -1);
  for (const char* name : names)
    SendMessageA(files, LB_SETSEL, TRUE,
                 SendMessageA(files, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name)));
  SendMessageA(shown, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), LPARAM(files));
}

bool Near(uint32_t pixel, uint32_t colour) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 8) return false;
  return true;
}

TEST_F(MainRoad, TheOpenDialogPreviewsTheFileChosen) {
  // The photo the run on an X server previews too, which compares its preview with the golden.
  ASSERT_TRUE(::WritePhoto((folder_ / "photo.png").string(), 640, 480));
  const std::string folder = folder_.string();
  // Three pages of their own colours.
  const std::string pages = "convert -size 40x30 xc:#ff0000 xc:#00ff00 xc:#0000ff -compress lzw '" +
                            folder + "/pages.tif'";
  ASSERT_EQ(std::system(pages.c_str()), 0);
  ASSERT_TRUE(Start());
  const uint32_t window = GetSysColor(COLOR_WINDOW) & 0xFFFFFF;
  Shown photo, stopped, lastPage, firstPage, two;
  bool previewFreeForTwo = true, kindsFreeForTwo = true, kindsFreeForOne = false;
  int kindForTwo = -1;
  int pageMax = -1;
  bool pageBarShown = false, upAfterStop = false;
  std::string golden;
  auto tick = [](HWND shown) {
    HWND own = OwnControls(shown);
    CheckDlgButton(own, ID_PREVIEW_ON, BST_CHECKED);
    SendMessageA(own, WM_COMMAND, MAKEWPARAM(ID_PREVIEW_ON, BN_CLICKED),
                 LPARAM(GetDlgItem(own, ID_PREVIEW_ON)));
  };
  Steps({[folder](HWND shown) { SetDlgItemTextA(shown, edt1, folder.c_str()); }, Press(VK_RETURN),
         tick,
         [&](HWND shown) {
           Choose(shown, {"photo.png"});
           photo = ReadArea(OwnControls(shown));
           // The panel of the headless screen (the folder's name above it differs by run).
           Surface screen;
           RECT panel, outer;
           GetWindowRect(OwnControls(shown), &panel);
           GetWindowRect(shown, &outer);
           panel.bottom = std::min(panel.bottom, outer.bottom);
           golden = HeadlessScreenshot(&screen) ? CompareGolden(SurfaceCrop(screen, panel),
                                                                "io/dialogs", "open_dialog_preview")
                                                : "no screenshot";
         },
         [&](HWND shown) {
           Choose(shown, {"pages.tif"});
           HWND bar = GetDlgItem(OwnControls(shown), ID_PAGE_BAR);
           pageBarShown = IsWindowVisible(bar);
           int low = 0;
           GetScrollRange(bar, SB_CTL, &low, &pageMax);
           firstPage = ReadArea(OwnControls(shown));
           SendMessageA(OwnControls(shown), WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), LPARAM(bar));
           lastPage = ReadArea(OwnControls(shown));
         },
         [&](HWND shown) {
           Choose(shown, {"photo.png", "pages.tif"});
           HWND own = OwnControls(shown);
           two = ReadArea(own);
           previewFreeForTwo = IsWindowEnabled(GetDlgItem(own, ID_PREVIEW_ON));
           kindsFreeForTwo = IsWindowEnabled(GetDlgItem(own, ID_KINDS));
           kindForTwo = int(SendDlgItemMessageA(own, ID_KINDS, CB_GETCURSEL, 0, 0));
           Choose(shown, {"pages.tif"});
           kindsFreeForOne = IsWindowEnabled(GetDlgItem(own, ID_KINDS));
         },
         [&](HWND shown) {
           // Escape waits while the photo's preview is read.
           PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
           Choose(shown, {"photo.png"});
           stopped = ReadArea(OwnControls(shown));
         },
         [&](HWND shown) { upAfterStop = GetDlgItem(shown, lst1) != 0; }, Press(VK_ESCAPE)});
  app_->FileOpenCommand();
  ASSERT_EQ(photo.width, 96);
  ASSERT_EQ(photo.height, 96);
  ASSERT_EQ(photo.pixels.size(), 96u * 96u);
  // The 640 x 480 photo fills (0, 12) to (96, 84); above and below is the window colour.
  for (int x : {0, 50, 95}) {
    EXPECT_EQ(photo.At(x, 0), window);
    EXPECT_EQ(photo.At(x, 11), window);
    EXPECT_EQ(photo.At(x, 84), window);
    EXPECT_EQ(photo.At(x, 95), window);
  }
  int painted = 0;
  for (int y = 12; y < 84; ++y)
    for (int x = 0; x < 96; ++x) painted += photo.At(x, y) != window;
  EXPECT_GT(painted, 96 * 72 * 9 / 10);
  EXPECT_EQ(golden, "");
  // The page bar runs over the three pages; its last shows the third page's colour.
  EXPECT_TRUE(pageBarShown);
  EXPECT_EQ(pageMax, 2);
  ASSERT_EQ(firstPage.pixels.size(), 96u * 96u);
  ASSERT_EQ(lastPage.pixels.size(), 96u * 96u);
  EXPECT_TRUE(Near(firstPage.At(48, 48), 0xFF0000)) << std::hex << firstPage.At(48, 48);
  EXPECT_TRUE(Near(lastPage.At(48, 48), 0x0000FF)) << std::hex << lastPage.At(48, 48);
  // Two files: no preview (the area crossed), and they open as they are.
  ASSERT_EQ(two.pixels.size(), 96u * 96u);
  EXPECT_EQ(two.At(48, 30), window);
  EXPECT_NE(two.At(0, 0), window);
  EXPECT_FALSE(previewFreeForTwo);
  EXPECT_FALSE(kindsFreeForTwo);
  EXPECT_EQ(kindForTwo, 0);
  EXPECT_TRUE(kindsFreeForOne);
  // The stopped read shows no picture, only the area's diagonals; the dialog stays.
  ASSERT_EQ(stopped.pixels.size(), 96u * 96u);
  EXPECT_EQ(stopped.At(48, 30), window);
  EXPECT_NE(stopped.At(0, 0), window);
  EXPECT_TRUE(upAfterStop);
  EXPECT_EQ(DocumentCount(), 0);
}

// The outer dialog's height, and where it would end 10 pixels below the panel's button and
// below the panel's lowest control.
struct Heights {
  LONG shown = 0, belowButton = 0, belowLowest = 0;
  std::string button;
};

Heights Measure(HWND shown) {
  HWND own = OwnControls(shown);
  RECT outer, r;
  GetWindowRect(shown, &outer);
  Heights h;
  h.shown = outer.bottom - outer.top;
  GetWindowRect(GetDlgItem(own, ID_PANEL_BUTTON), &r);
  h.belowButton = r.bottom + 10 - outer.top;
  for (HWND c = GetWindow(own, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    GetWindowRect(c, &r);
    h.belowLowest = std::max(h.belowLowest, r.bottom + 10 - outer.top);
  }
  char text[64] = {};
  GetDlgItemTextA(own, ID_PANEL_BUTTON, text, sizeof text);
  h.button = text;
  return h;
}

void PressPanelButton(HWND shown) {
  HWND own = OwnControls(shown);
  SendMessageA(own, WM_COMMAND, MAKEWPARAM(ID_PANEL_BUTTON, BN_CLICKED),
               LPARAM(GetDlgItem(own, ID_PANEL_BUTTON)));
}

TEST_F(MainRoad, TheOpenDialogsPanelFoldsUpAndTheNextRunRemembersIt) {
  const std::string photo = WritePhoto(64, 48, "photo.png");
  ASSERT_TRUE(Start());
  Heights first, folded, unfolded, next;
  std::string golden;
  Steps({[&](HWND shown) { first = Measure(shown); }, PressPanelButton,
         [&](HWND shown) {
           folded = Measure(shown);
           // What shows of the panel, from its top to the dialog's lower edge.
           RECT outer, panel;
           GetWindowRect(shown, &outer);
           GetWindowRect(OwnControls(shown), &panel);
           UpdateWindow(shown);
           Surface screen;
           golden = HeadlessScreenshot(&screen)
                        ? CompareGolden(SurfaceCrop(screen, {outer.left, panel.top, outer.right,
                                                             outer.bottom}),
                                        "io/dialogs", "open_dialog_collapsed")
                        : "no screenshot";
         },
         PressPanelButton, [&](HWND shown) { unfolded = Measure(shown); }, PressPanelButton,
         [photo](HWND shown) {
           SetDlgItemTextA(shown, edt1, photo.c_str());
           SetFocus(GetDlgItem(shown, edt1));
         },
         Press(VK_RETURN)});
  app_->FileOpenCommand();
  EXPECT_EQ(DocumentCount(), 1);
  EXPECT_EQ(first.shown, first.belowLowest);
  EXPECT_EQ(first.button, "Options <<");
  EXPECT_EQ(folded.shown, folded.belowButton);
  EXPECT_LT(folded.shown, first.shown);
  EXPECT_EQ(folded.button, "Options >>");
  EXPECT_EQ(golden, "");
  EXPECT_EQ(unfolded.shown, first.shown);
  EXPECT_EQ(unfolded.button, "Options <<");
  // Folded at OK: the next run starts folded.
  EXPECT_EQ(GetPrivateProfileIntA("OpenDialog", "Expanded", 1, Settings().c_str()), 0u);
  Steps({[&](HWND shown) { next = Measure(shown); }, Press(VK_ESCAPE)});
  app_->FileOpenCommand();
  EXPECT_EQ(next.shown, next.belowButton);
  EXPECT_EQ(next.button, "Options >>");
}

// In a folder whose path is wider than its label, the label holds the whole path (it shows
// its middle shortened) and the file chosen there is found by it.
TEST_F(MainRoad, TheClassicOpenDialogFindsAFileInAFolderWiderThanItsLabel) {
  const std::filesystem::path deep = folder_ / "a folder with a rather long name for the label" /
                                     "and a second one below it" / "pictures";
  std::filesystem::create_directories(deep);
  const std::string photo =
      WritePhoto(64, 48, (deep.lexically_relative(folder_) / "photo.png").string());
  ASSERT_TRUE(Start());
  FilterManager* manager = FltGetManager();
  ASSERT_TRUE(manager->BuildDialogList(&manager->openList, 0x5000 | FMT_READABLE, 0, 0));
  ClassicOpen open(manager, Settings().c_str());
  CFltOpenDialogClassic& dialog = open.dialog;
  FilterRequest& request = open.request;
  const std::string folder = deep.string();
  std::string label, size;
  Steps({[folder](HWND up) { SetDlgItemTextA(up, edt1, folder.c_str()); }, Press(VK_RETURN),
         [](HWND up) {
           HWND files = GetDlgItem(up, lst1);
           SendMessageA(files, LB_SETCURSEL,
                        SendMessageA(files, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("photo.png")), 0);
           SendMessageA(up, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), LPARAM(files));
         },
         [&](HWND up) {
           char text[MAX_PATH] = {};
           GetDlgItemTextA(up, stc1, text, sizeof text);
           label = text;
           GetDlgItemTextA(up, 60028, text, sizeof text);
           size = text;
         },
         Press(VK_RETURN)});
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(label, folder);
  EXPECT_EQ(size, "64 x 48 pixels, true colour");
  ASSERT_NE(request.fileName, nullptr);
  EXPECT_EQ(std::string(request.fileName), photo);
  MemFree(request.fileName);
}

TEST_F(MainRoad, TheClassicOpenDialogTellsOfThePhotoChosenAndFoldsItsPanel) {
  const std::string photo = WritePhoto(640, 480, "photo.png");
  ASSERT_TRUE(Start());
  FilterManager* manager = FltGetManager();
  ASSERT_TRUE(manager->BuildDialogList(&manager->openList, 0x5000 | FMT_READABLE, 0, 0));
  ClassicOpen open(manager, Settings().c_str());
  CFltOpenDialogClassic& dialog = open.dialog;
  FilterRequest& request = open.request;
  EXPECT_EQ(dialog.m_ofn.Flags, 0x20186Cu);
  EXPECT_EQ(reinterpret_cast<UINT_PTR>(dialog.m_ofn.lpTemplateName), 24845u);
  const std::string folder = folder_.string();
  std::string format, size;
  Shown shown;
  LONG height = 0, belowButton = 0;
  bool ownDialog = false, settingsShown = false;
  Steps({[folder](HWND up) { SetDlgItemTextA(up, edt1, folder.c_str()); }, Press(VK_RETURN),
         [](HWND up) {
           CheckDlgButton(up, ID_PREVIEW_ON, BST_CHECKED);
           SendMessageA(up, WM_COMMAND, MAKEWPARAM(ID_PREVIEW_ON, BN_CLICKED),
                        LPARAM(GetDlgItem(up, ID_PREVIEW_ON)));
           // The classic list takes one file.
           HWND files = GetDlgItem(up, lst1);
           SendMessageA(files, LB_SETCURSEL,
                        SendMessageA(files, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("photo.png")), 0);
           SendMessageA(up, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), LPARAM(files));
         },
         [&](HWND up) {
           ownDialog = OwnControls(up) == up;
           settingsShown = IsWindowVisible(GetDlgItem(up, 60058));
           char text[128] = {};
           GetDlgItemTextA(up, 60033, text, sizeof text);
           format = text;
           GetDlgItemTextA(up, 60028, text, sizeof text);
           size = text;
           shown = ReadArea(up);
           PressPanelButton(up);
           RECT outer, button;
           GetWindowRect(up, &outer);
           GetWindowRect(GetDlgItem(up, ID_PANEL_BUTTON), &button);
           height = outer.bottom - outer.top;
           belowButton = button.bottom + 10 - outer.top;
         },
         [photo](HWND up) {
           SetDlgItemTextA(up, edt1, photo.c_str());
           SetFocus(GetDlgItem(up, edt1));
         },
         Press(VK_RETURN)});
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(ownDialog) << "the panel is in the dialog itself";
  EXPECT_TRUE(settingsShown) << "the settings sheet is offered";
  EXPECT_EQ(format, "PNG (*.png), Not interlaced");  // the open name and the sub-format read
  EXPECT_EQ(size, "640 x 480 pixels, true colour");
  ASSERT_EQ(shown.pixels.size(), 96u * 96u);
  const uint32_t window = GetSysColor(COLOR_WINDOW) & 0xFFFFFF;
  EXPECT_EQ(shown.At(48, 5), window);
  EXPECT_NE(shown.At(48, 30), window);  // the photo, off the diagonals
  EXPECT_EQ(height, belowButton);
  ASSERT_NE(request.fileName, nullptr);
  EXPECT_EQ(std::string(request.fileName), photo);
  MemFree(request.fileName);
}

}  // namespace
