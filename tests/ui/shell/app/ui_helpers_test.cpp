// The user-interface helpers: thumbnails fitted, centred and framed in the nine styles, paths
// shortened to a width, folder lists without repeats, points turned by whole degrees, and the
// browser started with the address as its one argument.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/memory/memory.h"
#include "framework/wnd/data_exchange.h"
#include "platform/controls/controls.h"
#include "platform/user/window.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "raster/image.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "raster/screen/display_context.h"
#include "ui/shell/browser.h"
#include "ui/shell/image_view.h"
#include "ui/shell/path_text.h"
#include "ui/shell/thumbnails.h"
#include "ui/shell/ui_helpers.h"

namespace {

// A top-down 32-bit bitmap in a memory context, and its pixels as a surface.
class Canvas {
 public:
  // The pixels are read straight from the bitmap's memory, so tests can check what GDI drew
  // without GetPixel. At 32 bits a row needs no padding, which is why At can step by the width
  // alone.
  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row 0 in memory is the top row. With a
    // positive one, At would read the picture upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc = ::CreateCompatibleDC(0);
    bitmap_ = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits_, 0, 0);
    previous_ = ::SelectObject(dc, bitmap_);
  }
  // GDI does not delete a bitmap that is still selected into a context, so the previous one goes
  // back in first.
  ~Canvas() {
    ::SelectObject(dc, previous_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc);
  }
  // A pixel reads as 0xRRGGBB, the reverse of a COLORREF, so pure red is 0xFF0000 here. The top
  // byte carries no colour and is masked off.
  uint32_t At(int x, int y) const { return static_cast<uint32_t*>(bits_)[y * width_ + x] & 0xFFFFFF; }
  // The surface is handed the canvas's own pixel pointer, so use it only while the Canvas lives.
  Surface Pixels() const {
    Surface s;
    SurfaceAlias(&s, width_, height_, static_cast<uint32_t*>(bits_), width_);
    return s;
  }
  void Fill(COLORREF colour) {
    const HBRUSH brush = ::CreateSolidBrush(colour);
    // FillRect leaves out the right and bottom edges, so the full width and height cover every
    // pixel. The thumbnail boxes below include theirs: 0 to 99 is 100 pixels.
    const RECT all = {0, 0, width_, height_};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
  }

  HDC dc;

 private:
  int width_, height_;
  // Set by CreateDIBSection. The memory belongs to the bitmap and goes with it.
  void* bits_ = nullptr;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

TEST_F(ShellTest, AWideImageIsScaledIntoItsThumbnailAndCentred) {
  ASSERT_TRUE(Start());
  int w = 0, h = 0;
  // A border of 2 on each side leaves 96 of the 100 pixels. Scaled to that width, the 10 rows
  // would come to 0.96, which must not drop to 0.
  ThumbFitSize(1000, 10, 100, 100, ThumbFrameBorder(2), false, &w, &h);
  EXPECT_EQ(w, 96);
  EXPECT_EQ(h, 1) << "at least one row";
  ThumbFitSize(40, 30, 100, 100, 2, false, &w, &h);
  EXPECT_EQ(w, 40) << "an image that fits keeps its size";
  // The last flag allows enlarging: 96 / 40 is 2.4, and 30 rows times 2.4 are 72.
  ThumbFitSize(40, 30, 100, 100, 2, true, &w, &h);
  EXPECT_EQ(w, 96) << "with a mask it fills the area";
  EXPECT_EQ(h, 72);
  // The components are given in the order blue, green, red, so this is red.
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  ImageHeader* wide = ImgCreate(1, 1000, 10, 0, 0, 2, &red, nullptr);
  Canvas canvas(100, 100);
  const RECT box = {0, 0, 99, 99};
  ASSERT_EQ(DrawImageThumbnail(canvas.dc, &box, wide, nullptr, COLOR_WINDOW, 2, 0), 1);
  // 96 x 1 at (2, 49): the odd pixel of the height goes below.
  EXPECT_EQ(canvas.At(2, 49), 0xFF0000u);
  // Columns 2 and 97 are the two ends of the image. The checks after it look one pixel beyond each
  // end, and one row above and below.
  EXPECT_EQ(canvas.At(97, 49), 0xFF0000u);
  EXPECT_NE(canvas.At(1, 49), 0xFF0000u);
  EXPECT_NE(canvas.At(98, 49), 0xFF0000u);
  EXPECT_NE(canvas.At(50, 48), 0xFF0000u);
  EXPECT_NE(canvas.At(50, 50), 0xFF0000u);
  EXPECT_EQ(canvas.At(50, 5), ::GetSysColor(COLOR_WINDOW) & 0xFFFFFF) << "the background";
  ImgFree(wide);
}

TEST_F(ShellTest, AChannelThumbnailShowsInTheTintOfItsOptionWord) {
  ASSERT_TRUE(Start());
  // Blue 10, green 20, red 200: channel 2 is the red one.
  const ColorRec colour = ClrPlain(CLR_RGB, 10, 20, 200, 0);
  ImageHeader* image = ImgCreate(1, 20, 20, 0, 0, 2, &colour, nullptr);
  const struct {
    int option;
    uint32_t shown;
  } cases[] = {{0, 0xC8C8C8u}, {1, 0x0000C8u}, {2, 0x00C800u}, {3, 0xC80000u}};
  for (const auto& c : cases) {
    Canvas canvas(30, 30);
    const RECT box = {0, 0, 29, 29};
    // Channel 2 holds 200, which is 0xC8. Option 0 shows it in all three components as grey, and
    // options 1, 2 and 3 in blue, green or red alone.
    ASSERT_EQ(DrawImageThumbnailEx(canvas.dc, &box, 2, image, nullptr, nullptr, COLOR_WINDOW, 2, 0,
                                   c.option),
              1);
    EXPECT_EQ(canvas.At(15, 15), c.shown) << c.option;
    // The tint sits in the shared display context, so it has to be back at 0 once the thumbnail is
    // drawn.
    EXPECT_EQ(ShellDisplay()->channelTint, 0) << "after option " << c.option;
  }
  ImgFree(image);
}

TEST_F(ShellTest, TheNineThumbnailFrames) {
  ASSERT_TRUE(Start());
  Canvas canvas(9 * 22, 22);
  canvas.Fill(RGB(64, 128, 192));  // XOR of white shows on it
  for (int style = 0; style <= 8; ++style) {
    // Each style has a cell 22 pixels wide. Style 4 spans x 90 to 107, so the colour checks below
    // read the left edge of a frame at mid-height.
    const RECT r = {style * 22 + 2, 2, style * 22 + 19, 19};
    DrawThumbFrame(canvas.dc, &r, style);
  }
  EXPECT_EQ(CompareGolden(canvas.Pixels(), "ui/shell", "thumb_frames"), "");
  // Blue, green and red in that order.
  EXPECT_EQ(canvas.At(4 * 22 + 2, 10), 0x0000FFu);
  EXPECT_EQ(canvas.At(5 * 22 + 2, 10), 0x00FF00u);
  EXPECT_EQ(canvas.At(6 * 22 + 2, 10), 0xFF0000u);
}

TEST_F(ShellTest, AComboBoxIsExchangedByItsItemData) {
  ASSERT_TRUE(Start());
  // The combo box is a child of this window, so destroying the parent at the end removes both.
  HWND parent = ::CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
  HWND combo = ::CreateWindowExA(0, WC_COMBOBOXA, "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 80, 60,
                                 parent, (HMENU)(UINT_PTR)7, 0, nullptr);
  CWnd* dialog = CWnd::FromHandle(parent);
  int value = 5;
  // FALSE moves the value into the control, TRUE reads it back from the control.
  CDataExchange loadEmpty(dialog, FALSE);
  EXPECT_EQ(ComboExchangeItemData(&loadEmpty, 7, value), 0) << "an empty box";
  // The value 5 is stored twice, at items 1 and 3, to show which one a load selects. The box isn't
  // sorted, so items keep the order they were added in.
  const int data[] = {3, 5, 9, 5};
  for (int d : data) {
    const LRESULT i = ::SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)"item");
    ::SendMessageA(combo, CB_SETITEMDATA, (WPARAM)i, d);
  }
  // Adding items selects none, so this save finds no selection and sets the value to 0. It is put
  // back to 5 before the load.
  CDataExchange save(dialog, TRUE);
  EXPECT_EQ(ComboExchangeItemData(&save, 7, value), -1) << "nothing selected";
  EXPECT_EQ(value, 0);
  value = 5;
  CDataExchange load(dialog, FALSE);
  EXPECT_EQ(ComboExchangeItemData(&load, 7, value), 4);
  EXPECT_EQ(::SendMessageA(combo, CB_GETCURSEL, 0, 0), 3) << "the last item of the value";
  ::SendMessageA(combo, CB_SETCURSEL, 2, 0);
  EXPECT_EQ(ComboExchangeItemData(&save, 7, value), 9);
  EXPECT_EQ(value, 9);
  ::DestroyWindow(parent);
}

TEST(PathText, CompactPathKeepsTheRootTheFirstFolderAndTheEnd) {
  struct Case {
    const char* path;
    int limit;
    int nameOnly;
    const char* expected;
  };
  // Folders next to the name are kept as long as they fit. In the second case
  // "/home/.../summer/photo.png" has 26 characters, and adding "2024/" would make 31, over the
  // limit of 30. If even the bare name is too long, nameOnly decides between the whole path and
  // the name, and both then exceed the limit.
  const Case cases[] = {
      {"/home/anna/pictures/photo.png", 40, 0, "/home/anna/pictures/photo.png"},  // fits
      {"/home/anna/pictures/2024/summer/photo.png", 30, 0, "/home/.../summer/photo.png"},
      {"C:\\Work\\Images\\2024\\photo.png", 24, 0, "C:\\Work\\...\\photo.png"},
      {"\\\\server\\share\\images\\old\\photo.png", 30, 0, "\\\\server\\share\\...\\photo.png"},
      {"/home/anna/pictures/photo.png", 14, 0, "photo.png"},  // no room beside the name
      {"/home/anna/a-very-long-name.png", 10, 0, "/home/anna/a-very-long-name.png"},
      {"/home/anna/a-very-long-name.png", 10, 1, "a-very-long-name.png"},
  };
  for (const Case& c : cases) {
    // The path is shortened in place, so each literal is copied to a writable buffer.
    char text[260];
    std::strcpy(text, c.path);
    EXPECT_EQ(CompactPathText(text, c.limit, c.nameOnly), 1);
    EXPECT_STREQ(text, c.expected) << c.path << " to " << c.limit;
  }
}

TEST(PathText, FolderListsLoseRepeatsAndOneTrailingSeparator) {
  const char* folders[] = {"/plug-ins/", "/plug-ins", "/Plug-ins", "/", "/plug-ins//", "/"};
  // The seventh slot stays null and ends the list.
  char* list[7] = {};
  for (int i = 0; i < 6; ++i) {
    list[i] = static_cast<char*>(MemAlloc(std::strlen(folders[i]) + 1));
    std::strcpy(list[i], folders[i]);
  }
  // One separator is cut before comparing, so "/plug-ins/" and "/plug-ins" become one entry, while
  // "/plug-ins//" ends as "/plug-ins/" and stays separate. Six entries shrink to four, and the
  // list is closed up with a null after them.
  FolderListDedupe(list);
  EXPECT_STREQ(list[0], "/plug-ins");
  EXPECT_STREQ(list[1], "/Plug-ins") << "case counts";
  EXPECT_STREQ(list[2], "/") << "the root keeps its separator";
  EXPECT_STREQ(list[3], "/plug-ins/") << "one separator only";
  EXPECT_EQ(list[4], nullptr);
  for (char** p = list; *p; ++p) MemFree(*p);
}

TEST(Geometry, PointsTurnByWholeDegrees) {
  struct Case {
    POINT in;
    int degrees;
    POINT out;
  };
  // A turn of 90 degrees takes (x, y) to (-y, x), and 450 does the same. Fractions are dropped,
  // not rounded: (0, 2) by 30 gives y 1.73, which becomes 1.
  const Case cases[] = {
      {{10, 0}, 90, {0, 10}},  {{1, 1}, 90, {-1, 1}},   {{1, 1}, 450, {-1, 1}},
      {{0, 2}, 30, {-1, 1}},   {{7, -3}, 180, {-7, 3}}, {{5, 0}, -90, {0, -5}},
      {{10, 10}, 45, {0, 14}},
  };
  for (const Case& c : cases) {
    POINT p = c.in;
    RotatePointDeg(&p, c.degrees);
    EXPECT_EQ(p.x, c.out.x) << c.in.x << "," << c.in.y << " by " << c.degrees;
    EXPECT_EQ(p.y, c.out.y) << c.in.x << "," << c.in.y << " by " << c.degrees;
  }
  POINT a = {9, 2}, b = {3, 7};
  // Each axis is ordered by itself, so the results are the smallest and largest corner and needn't
  // be either point passed in.
  OrderCorners(&a, &b);
  EXPECT_EQ(a.x, 3);
  EXPECT_EQ(a.y, 2);
  EXPECT_EQ(b.x, 9);
  EXPECT_EQ(b.y, 7);
  // With 1 the leading white space is skipped; with 0 the text is skipped up to the next white
  // space.
  EXPECT_STREQ(SkipSpaces(" \t\r\nword rest", 1), "word rest");
  EXPECT_STREQ(SkipSpaces("word rest", 0), " rest");
}

// The browser is whatever xdg-open the PATH finds: here one that writes how many arguments it
// got, and each, into a pipe the test reads.
TEST(Browser, XdgOpenGetsTheAddressAsItsOneArgument) {
  // The process id keeps runs side by side apart; mkfifo would fail on a pipe that already exists.
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("browser-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string pipe = (folder / "args").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  {
    // The inner block closes the stream, so the script is completely written before anything runs
    // it.
    std::ofstream script(folder / "xdg-open");
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << pipe << "'\n";
  }
  std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The folder goes in front, so this xdg-open is found before an installed one.
  setenv("PATH", (folder.string() + ":" + path).c_str(), 1);
  // The space, semicolon, ampersand and $(...) would split the address or run a command if a shell
  // ever parsed it.
  const char* address = "https://example.org/a b;$(touch gone)&c=1";
  OpenInBrowser(address);
  setenv("PATH", path.c_str(), 1);
  std::string got;
  const int fd = open(pipe.c_str(), O_RDONLY);  // waits for the script to open its end
  ASSERT_GE(fd, 0);
  char buffer[512];
  // A read of 0 means the script has closed its end, so everything it wrote has arrived.
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, (size_t)n);
  close(fd);
  EXPECT_EQ(got, std::string("1\n") + address + "\n");
  // The touch inside the address would have left this file in the working directory.
  EXPECT_FALSE(std::filesystem::exists("gone"));
  std::filesystem::remove_all(folder);
}

}  // namespace
