// Selecting with a mask tool on an X server: `limner photo.png`, Tools > Rectangle Mask by keys
// and a drag over the photo; the screen shows the marquee crawling just outside the dragged
// area and the photo untouched elsewhere; Delete whitens the area, Ctrl+Z gives the photo back
// byte for byte, Ctrl+Y whitens it again; Save As writes that picture's colours. A lasso drawn
// by a drag and closed by a double click selects pixels like its first vertex inside it only.
// A drag right after Esc closed a menu of the bar selects as well.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int PHOTO_W = 640, PHOTO_H = 480;
// The dragged pixels: columns 100..299, rows 80..239 of the photo.
constexpr int LEFT = 100, TOP = 80, RIGHT = 299, BOTTOM = 239;
// How much of the photo around the area the screen is checked over.
constexpr int SEEN_W = RIGHT + 20, SEEN_H = BOTTOM + 20;
constexpr uint32_t WHITE = 0xFFFFFF, BLACK = 0x000000;

bool OnRing(int x, int y) {
  const bool columns = (x == LEFT - 1 || x == RIGHT + 1) && y >= TOP - 1 && y <= BOTTOM + 1;
  const bool rows = (y == TOP - 1 || y == BOTTOM + 1) && x >= LEFT - 1 && x <= RIGHT + 1;
  return columns || rows;
}

bool Inside(int x, int y) { return x >= LEFT && x <= RIGHT && y >= TOP && y <= BOTTOM; }

// The photo's pixel at (x, y) of the screen read, photo coordinates.
uint32_t At(const Surface& s, POINT photo, int x, int y) {
  return SurfaceRow(s, photo.y + y)[photo.x + x] & 0xFFFFFF;
}

// The ring's pixels in one order: the top row left to right, then the rest.
std::vector<uint32_t> Ring(const Surface& s, POINT photo) {
  std::vector<uint32_t> ring;
  for (int y = TOP - 1; y <= BOTTOM + 1; ++y)
    for (int x = LEFT - 1; x <= RIGHT + 1; ++x)
      if (OnRing(x, y)) ring.push_back(At(s, photo, x, y));
  return ring;
}

// The marquee: every ring pixel black or white, both there, the top row repeating every 8.
std::string MarqueeFault(const std::vector<uint32_t>& ring) {
  std::set<uint32_t> seen(ring.begin(), ring.end());
  if (seen != std::set<uint32_t>{BLACK, WHITE}) return "the ring is not black and white dashes";
  const int top = RIGHT - LEFT + 3;
  for (int i = 8; i < top; ++i)
    if (ring[i] != ring[i - 8]) return "the top row does not repeat every 8 pixels";
  return "";
}

// Every pixel off the ring is the photo's, or white inside the area when `white`.
std::string PictureFault(const Surface& s, POINT photo, bool white) {
  for (int y = 0; y < SEEN_H; ++y)
    for (int x = 0; x < SEEN_W; ++x) {
      if (OnRing(x, y)) continue;
      const uint32_t want = white && Inside(x, y) ? WHITE : PhotoPixel(x, y, PHOTO_W, PHOTO_H);
      if (At(s, photo, x, y) != want)
        return "pixel " + std::to_string(x) + ", " + std::to_string(y) + " differs";
    }
  return "";
}

// `limner photo.png` in a fresh root, its frame focused and the photo found on the screen.
struct PhotoRun {
  fs::path root;
  std::string photoPath;
  pid_t limner = 0;
  unsigned long frame = 0;
  POINT photo = {-1, -1};
};

void OpenPhoto(const std::string& name, PhotoRun* run) {
  run->root = FreshRoot(name);
  run->photoPath = (run->root / "photo.png").string();
  ASSERT_TRUE(WritePhoto(run->photoPath, PHOTO_W, PHOTO_H));
  run->limner = Start(run->root, {run->photoPath});
  ASSERT_GT(run->limner, 0);
  run->frame = WaitForFrame("^photo.png - Limner$");
  ASSERT_NE(run->frame, 0u);
  ASSERT_TRUE(WaitForFocus(run->frame));
  ASSERT_TRUE(ServerUntil([&] {
    Surface screen;
    return ReadWholeScreen(&screen) && (run->photo = FindPhoto(screen, PHOTO_W, PHOTO_H)).x >= 0;
  })) << "the photo on the screen";
}

// The drag over the photo, from the first pixel of the area to its last.
int DragArea(POINT photo) {
  const std::string x0 = std::to_string(photo.x + LEFT), y0 = std::to_string(photo.y + TOP);
  const std::string x1 = std::to_string(photo.x + RIGHT), y1 = std::to_string(photo.y + BOTTOM);
  return RunTool({"xdotool", "mousemove", x0, y0, "mousedown", "1", "mousemove", "--sync",
                  std::to_string(photo.x + 200), std::to_string(photo.y + 160), "mousemove",
                  "--sync", x1, y1, "mouseup", "1"});
}

// Waits for the marquee around the area over the untouched photo; its ring, or what differed
// last in `fault`.
std::vector<uint32_t> WaitForMarquee(POINT photo, std::string* fault) {
  std::vector<uint32_t> ring;
  *fault = "no marquee";
  ServerUntil([&] {
    Surface screen;
    if (!ReadWholeScreen(&screen)) return false;
    ring = Ring(screen, photo);
    *fault = MarqueeFault(ring);
    if (fault->empty()) *fault = PictureFault(screen, photo, false);
    return fault->empty();
  });
  return ring;
}

TEST(SelectRoadX11, ARectangleMaskIsDraggedDeletedUndoneAndSaved) {
  PhotoRun run;
  ASSERT_NO_FATAL_FAILURE(OpenPhoto("select-road", &run));
  const fs::path& root = run.root;
  const std::string& photoPath = run.photoPath;
  const pid_t limner = run.limner;
  const unsigned long frame = run.frame;
  const POINT photo = run.photo;
  ASSERT_EQ(Keys({"alt+t", "r"}), 0);
  ASSERT_EQ(DragArea(photo), 0);
  std::string fault;
  const std::vector<uint32_t> first = WaitForMarquee(photo, &fault);
  EXPECT_EQ(fault, "");
  // The dashes crawl.
  EXPECT_TRUE(ServerUntil([&] {
    Surface screen;
    if (!ReadWholeScreen(&screen)) return false;
    const std::vector<uint32_t> now = Ring(screen, photo);
    return MarqueeFault(now).empty() && now != first;
  })) << "the marquee stands still";
  // Delete whitens the area, undo gives the photo back, redo whitens it again.
  const struct {
    const char* key;
    bool white;
  } steps[] = {{"Delete", true}, {"ctrl+z", false}, {"ctrl+y", true}};
  for (const auto& step : steps) {
    ASSERT_EQ(Keys({step.key}), 0);
    EXPECT_TRUE(ServerUntil([&] {
      Surface screen;
      if (!ReadWholeScreen(&screen)) return false;
      fault = PictureFault(screen, photo, step.white);
      return fault.empty();
    })) << step.key << ": " << fault;
  }
  // Saved as PNG, the photo with the area white.
  const std::string saved = (root / "saved.png").string();
  const std::string expected = (root / "expected.png").string();
  ASSERT_EQ(RunTool({"convert", photoPath, "-fill", "white", "-draw",
                     "rectangle " + std::to_string(LEFT) + "," + std::to_string(TOP) + " " +
                         std::to_string(RIGHT) + "," + std::to_string(BOTTOM),
                     expected}),
            0);
  ASSERT_EQ(Keys({"alt+f", "a"}), 0);
  const unsigned long dialog = WaitForWindow("^Save As$");
  ASSERT_NE(dialog, 0u);
  EXPECT_TRUE(WaitForFocus(dialog));
  EXPECT_TRUE(TypeText(saved));
  EXPECT_EQ(Keys({"Return"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return WindowsNamed("^saved.png - Limner$", true).size() == 1; }));
  std::string differing;
  // The PNG keeps the selection as its alpha channel; the colours are compared. compare writes
  // its count to the error stream.
  RunTool({"sh", "-c",
           "compare -metric AE '" + saved + "' -alpha off '" + expected + "' null: 2>&1"},
          &differing);
  EXPECT_EQ(differing, "0");
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

// Esc closes the File menu and leaves its title selected; the drag that follows still selects.
TEST(SelectRoadX11, AfterEscClosedAMenuTheNextDragSelects) {
  PhotoRun run;
  ASSERT_NO_FATAL_FAILURE(OpenPhoto("select-after-menu", &run));
  ASSERT_EQ(Keys({"alt+t", "r"}), 0);
  ASSERT_EQ(Keys({"alt+f"}), 0);
  ASSERT_TRUE(ServerUntil(PopUpShown)) << "the File menu";
  ASSERT_EQ(Keys({"Escape"}), 0);
  ASSERT_TRUE(ServerUntil([] { return !PopUpShown(); })) << "Esc closes the File menu";
  ASSERT_EQ(DragArea(run.photo), 0);
  std::string fault;
  WaitForMarquee(run.photo, &fault);
  EXPECT_EQ(fault, "");
  // The changed document asks to be saved; No closes it.
  SendDeleteWindow(run.frame);
  const unsigned long question = WaitForWindow("^Limner$");
  EXPECT_NE(question, 0u);
  EXPECT_TRUE(WaitForFocus(question));
  EXPECT_EQ(Keys({"n"}), 0);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

// The lasso's outline, a square over the disc, its first vertex the top left corner: the
// pixels near that corner share its 8 x 8 patch of grain.
constexpr int LASSO_LEFT = 264, LASSO_TOP = 184, LASSO_RIGHT = 380, LASSO_BOTTOM = 300;

TEST(SelectRoadX11, ALassoDraggedAndDoubleClickedSelectsLikePixelsInsideIt) {
  PhotoRun run;
  ASSERT_NO_FATAL_FAILURE(OpenPhoto("lasso-road", &run));
  const pid_t limner = run.limner;
  const unsigned long frame = run.frame;
  const POINT photo = run.photo;
  ASSERT_EQ(Keys({"alt+t", "l"}), 0);
  auto sx = [&](int x) { return std::to_string(photo.x + x); };
  auto sy = [&](int y) { return std::to_string(photo.y + y); };
  // Held down from the first vertex through the other three corners: each move waits until
  // the tool drew its line, XOR over the photo, so that no move is merged into the next.
  const POINT corners[] = {{LASSO_RIGHT, LASSO_TOP}, {LASSO_RIGHT, LASSO_BOTTOM},
                           {LASSO_LEFT, LASSO_BOTTOM}};
  ASSERT_EQ(RunTool({"xdotool", "mousemove", "--sync", sx(LASSO_LEFT), sy(LASSO_TOP), "mousedown",
                     "1"}),
            0);
  POINT from = {LASSO_LEFT, LASSO_TOP};
  for (const POINT& to : corners) {
    ASSERT_EQ(RunTool({"xdotool", "mousemove", "--sync", sx(to.x), sy(to.y)}), 0);
    const POINT mid = {(from.x + to.x) / 2, (from.y + to.y) / 2};
    const uint32_t inverted = ~PhotoPixel(mid.x, mid.y, PHOTO_W, PHOTO_H) & 0xFFFFFF;
    EXPECT_TRUE(ServerUntil([&] {
      Surface screen;
      return ReadWholeScreen(&screen) && At(screen, photo, mid.x, mid.y) == inverted;
    })) << "the line to " << to.x << ", " << to.y;
    from = to;
  }
  ASSERT_EQ(RunTool({"xdotool", "mouseup", "1", "click", "--repeat", "2", "--delay", "40", "1"}),
            0);
  // Delete: a pixel beside the first vertex turns white; nothing outside the outline changes.
  auto outside = [](int x, int y) {
    return x < LASSO_LEFT - 1 || x > LASSO_RIGHT + 1 || y < LASSO_TOP - 1 || y > LASSO_BOTTOM + 1;
  };
  ASSERT_EQ(Keys({"Delete"}), 0);
  std::string fault = "nothing whitened";
  EXPECT_TRUE(ServerUntil([&] {
    Surface screen;
    if (!ReadWholeScreen(&screen)) return false;
    if (At(screen, photo, LASSO_LEFT + 5, LASSO_TOP + 5) != WHITE) return false;
    fault.clear();
    for (int y = 0; y < PHOTO_H && fault.empty(); ++y)
      for (int x = 0; x < PHOTO_W && fault.empty(); ++x)
        if (outside(x, y) && At(screen, photo, x, y) != PhotoPixel(x, y, PHOTO_W, PHOTO_H))
          fault = "pixel " + std::to_string(x) + ", " + std::to_string(y) + " changed";
    return fault.empty();
  })) << fault;
  // Undo gives the photo back byte for byte, seen once Mask > Remove took the marquee away.
  ASSERT_EQ(Keys({"ctrl+z", "alt+m", "r"}), 0);
  EXPECT_TRUE(ServerUntil([&] {
    Surface screen;
    if (!ReadWholeScreen(&screen)) return false;
    for (int y = 0; y < PHOTO_H; ++y)
      for (int x = 0; x < PHOTO_W; ++x)
        if (At(screen, photo, x, y) != PhotoPixel(x, y, PHOTO_W, PHOTO_H) && outside(x, y))
          return false;
    for (int y = LASSO_TOP; y <= LASSO_BOTTOM; ++y)
      for (int x = LASSO_LEFT; x <= LASSO_RIGHT; ++x)
        if (At(screen, photo, x, y) != PhotoPixel(x, y, PHOTO_W, PHOTO_H)) return false;
    return true;
  })) << "the photo is not back";
  // The changed document asks to be saved; No closes it.
  SendDeleteWindow(frame);
  const unsigned long question = WaitForWindow("^Limner$");
  EXPECT_NE(question, 0u);
  EXPECT_TRUE(WaitForFocus(question));
  EXPECT_EQ(Keys({"n"}), 0);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
