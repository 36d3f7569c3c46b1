// Effects on an X server: `limner photo.png`, an effect chosen from the Effects menu by keys, its
// values typed into its dialog; the result pane, once the preview has come, shows the engine's
// output over what the source pane shows; Enter puts it into the document, Save As writes it as a
// PNG that ImageMagick reads back pixel for pixel, and Ctrl+Z gives the photo back. Blur, the
// hue, saturation and lightness change (whose values come back at the next start), gamma,
// levels (whose graph scaling comes back at the next start), the twirl, whose angle comes
// back at the next start, and the texture on the installation's first picture, which it shows
// again at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "effects/engine/band_filter.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/hue_sat_light.h"
#include "effects/engine/level_tables.h"
#include "effects/engine/picture_effects.h"
#include "effects/engine/tone_tables.h"
#include "effects/engine/twirl.h"
#include "effects/engine/window_filter.h"
#include "platform/gdi/png.h"
#include "platform/profile/profile.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 640, HEIGHT = 480, RADIUS = 3;
constexpr int AREA_WIDTH = 320, AREA_HEIGHT = 240;
// The pane's top rows, where its zoom label shows over the image.
constexpr int LABEL_ROWS = 20;

// An image, top row first, 0x00RRGGBB.
struct Picture {
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * WIDTH + x]; }
};

Picture Photo() {
  Picture p;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) p.pixels.push_back(PhotoPixel(x, y, WIDTH, HEIGHT));
  return p;
}

// What `run` makes of the whole photo from one strip image into another; empty when it failed.
Picture RunOutput(const Picture& photo,
                  const std::function<int(ImageHeader* dst, ImageHeader* src)>& run) {
  ImageHeader* src = ImgCreate(IMG_RGB24, WIDTH, HEIGHT, 96, 96, IMG_STORE_STRIP, nullptr, nullptr);
  ImageHeader* dst = ImgCreate(IMG_RGB24, WIDTH, HEIGHT, 96, 96, IMG_STORE_STRIP, nullptr, nullptr);
  Picture out;
  if (src && dst) {
    // Stored bottom row first, blue, green, red.
    const int32_t rowBytes = src->rowBytes;
    std::vector<uint8_t> bytes(size_t(rowBytes) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) {
        uint8_t* p = bytes.data() + size_t(HEIGHT - 1 - y) * rowBytes + size_t(x) * 3;
        const uint32_t c = photo.At(x, y);
        p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
      }
    const ImgReadRequest read = {dst, 0, 0, WIDTH, HEIGHT, bytes.data()};
    if (ImgWriteRect(src, 0, 0, WIDTH, HEIGHT, rowBytes, bytes.data(), 0) &&
        run(dst, src) == FX_DONE &&
        ImgReadRect(&read))
      for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
          const uint8_t* p = bytes.data() + size_t(HEIGHT - 1 - y) * rowBytes + size_t(x) * 3;
          out.pixels.push_back(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
  }
  ImgFree(src);
  ImgFree(dst);
  return out;
}

// The engine's output of the descriptor (which it frees) over the whole photo.
Picture EngineOutput(const Picture& photo, EffectDesc* desc) {
  return RunOutput(photo, [desc](ImageHeader* dst, ImageHeader* src) {
    return FxRunOnce(dst, src, desc, nullptr);
  });
}

// The twirl's run function over the whole photo.
Picture Twirled(const Picture& photo, int32_t angle) {
  return RunOutput(photo, [angle](ImageHeader* dst, ImageHeader* src) {
    const RectL whole = {0, HEIGHT - 1, WIDTH - 1, 0};
    return FxTwirlRun(dst, &whole, src, &whole, &whole, nullptr, angle);
  });
}

// Where a pane of the dialog shows the picture 1:1: the screen point of image pixel (0, 0)
// (which may lie outside the pane) and the image rectangle the pane shows.
struct PaneView {
  POINT origin = {0, 0};
  RECT image = {0, 0, 0, 0};
};

// A colour's bucket in the index of the photo's pixels.
uint32_t Bucket(uint32_t c) { return ((c >> 12) ^ c) & 0xFFF; }

bool Shows(const Surface& s, const Picture& p, POINT origin, int x, int y) {
  const int sx = origin.x + x, sy = origin.y + y;
  return x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT && sx >= 0 && sy >= 0 && sx < s.width &&
         sy < s.height && SurfaceRow(s, sy)[sx] == p.At(x, y);
}

bool ShowsBlock(const Surface& s, const Picture& p, POINT origin, int x, int y) {
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i)
      if (!Shows(s, p, origin, x + i, y + j)) return false;
  return true;
}

// The pane of the dialog's picture `s` that shows the photo unchanged, found by an 8 x 8 block
// of it on a coarse grid (the pane is far wider and higher); its extent is read along a row
// below the label and the column through the middle. The pane lies inside the dialog's
// picture: a part of the photo that reaches the picture's edge is the main window's photo
// still showing where the dialog, mapped, has yet to present its first painting.
bool FindSourcePane(const Surface& s, const Picture& photo, PaneView* out) {
  static const std::vector<std::vector<int>> byColour = [&] {
    std::vector<std::vector<int>> index(1 << 12);
    for (int i = 0; i < WIDTH * HEIGHT; ++i) index[Bucket(photo.pixels[size_t(i)])].push_back(i);
    return index;
  }();
  for (int sy = 0; sy + 8 <= s.height; sy += 16)
    for (int sx = 0; sx + 8 <= s.width; sx += 16)
      for (int i : byColour[Bucket(SurfaceRow(s, sy)[sx])]) {
        const int ix = i % WIDTH, iy = i / WIDTH;
        const POINT origin = {sx - ix, sy - iy};
        if (!ShowsBlock(s, photo, origin, ix, iy)) continue;
        const int row = iy + LABEL_ROWS + 10;
        int x0 = ix, x1 = ix;
        while (Shows(s, photo, origin, x0 - 1, row)) --x0;
        while (Shows(s, photo, origin, x1 + 1, row)) ++x1;
        const int column = (x0 + x1) / 2;
        int y0 = row, y1 = row;
        while (Shows(s, photo, origin, column, y0 - 1)) --y0;
        while (Shows(s, photo, origin, column, y1 + 1)) ++y1;
        if (x1 - x0 < 100 || y1 - y0 < 100) continue;
        if (origin.x + x0 <= 0 || origin.y + y0 <= 0 || origin.x + x1 >= s.width - 1 ||
            origin.y + y1 >= s.height - 1)
          continue;
        *out = {origin, {x0, y0, x1 + 1, y1 + 1}};
        return true;
      }
  return false;
}

// The screen point of image pixel (0, 0) in the result pane, right of the source pane and
// showing the same image part, found by `expected` at the middle of that part; x -1 while no
// pane to the right shows it.
POINT ResultOrigin(const Surface& s, const Picture& expected, const PaneView& source) {
  const RECT& r = source.image;
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (int dx = r.right - r.left; source.origin.x + cx + dx < s.width; ++dx) {
    const POINT origin = {source.origin.x + dx, source.origin.y};
    if (ShowsBlock(s, expected, origin, cx, cy)) return origin;
  }
  return {-1, 0};
}

// The pixels of the result pane that differ from `expected`: -1 while no pane to the right
// shows it. The first rows carry the zoom label; a filter's radius at each edge may read
// repeated edge pixels instead of the image beyond.
long ResultDifferences(const Surface& s, const Picture& expected, const PaneView& source,
                       int radius) {
  const POINT origin = ResultOrigin(s, expected, source);
  if (origin.x < 0) return -1;
  const RECT& r = source.image;
  long wrong = 0;
  for (int y = r.top + std::max(LABEL_ROWS, radius); y < r.bottom - radius; ++y)
    for (int x = r.left + radius; x < r.right - radius; ++x)
      wrong += !Shows(s, expected, origin, x, y);
  return wrong;
}

// Differences of the screen from `expected`'s top-left area, placed at `at`.
long AreaDifferences(POINT at, const Picture& expected) {
  Surface area;
  if (!ReadScreen(at.x, at.y, AREA_WIDTH, AREA_HEIGHT, &area)) return -1;
  long wrong = 0;
  for (int y = 0; y < AREA_HEIGHT; ++y)
    for (int x = 0; x < AREA_WIDTH; ++x) wrong += SurfaceRow(area, y)[x] != expected.At(x, y);
  return wrong;
}

// The program started on the photo in a fresh root, its frame focused and the photo painted at
// `at`; 0 when any of it failed.
pid_t StartOnPhoto(const fs::path& root, unsigned long* frame, POINT* at) {
  const pid_t limner = road::Start(root, {(root / "photo.png").string()});
  *frame = limner > 0 ? WaitForFrame("^photo.png - Limner$") : 0;
  if (*frame == 0 || !WaitForFocus(*frame)) return 0;
  *at = {-1, -1};
  const bool painted = ServerUntil([&] {
    Surface screen;
    return road::ReadWholeScreen(&screen) && (*at = FindPhoto(screen, WIDTH, HEIGHT)).x >= 0;
  });
  return painted ? limner : 0;
}

fs::path PhotoRoot(const std::string& name) {
  const fs::path root = road::FreshRoot(name);
  if (!WriteForegroundSettings(root / "config") ||
      !WritePhoto((root / "photo.png").string(), WIDTH, HEIGHT))
    return {};
  return root;
}

// Reads the dialog's picture into `shown` until `done` holds for it. Its place is asked at
// every look: a dialog that moves after it took the keyboard is read where it is now.
bool DialogUntil(unsigned long dialog, const std::function<bool(const Surface&)>& done,
                 Surface* shown) {
  return ServerUntil([&] {
    const RECT box = road::WindowRect(dialog);
    return box.right > box.left &&
           ReadScreen(box.left, box.top, box.right - box.left, box.bottom - box.top, shown) &&
           done(*shown);
  });
}

// The dialog's picture once its result pane shows `expected` over the source pane's part;
// `wrong` the pixels that differed at the last reading (-1: not shown, -2: no source pane).
bool WaitForResult(unsigned long dialog, const Picture& photo, const Picture& expected,
                   int radius, long* wrong, Surface* shown, PaneView* source) {
  *wrong = -2;
  return DialogUntil(
      dialog,
      [&](const Surface& s) {
        if (!FindSourcePane(s, photo, source)) return false;
        *wrong = ResultDifferences(s, expected, *source, radius);
        return *wrong == 0;
      },
      shown);
}

// File, Save As, the path typed and Enter; the pixels of the file ImageMagick reads back that
// differ from `expected`, -1 when it cannot be read.
long SaveAsDifferences(unsigned long frame, const std::string& saved, const Picture& expected) {
  if (!WaitForFocus(frame) || road::Keys({"alt+f", "a"}) != 0) return -1;
  const unsigned long saveAs = WaitForWindow("^Save As$");
  if (saveAs == 0 || !WaitForFocus(saveAs) || !TypeText(saved) || road::Keys({"Return"}) != 0)
    return -1;
  const std::string title = "^" + fs::path(saved).filename().string() + " - Limner$";
  if (!ServerUntil([&] { return WindowsNamed(title, true).size() == 1; })) return -1;
  std::string rgb;
  if (RunTool({"convert", saved, "rgb:-"}, &rgb) != 0 || rgb.size() != size_t(WIDTH) * HEIGHT * 3)
    return -1;
  long wrong = 0;
  for (int i = 0; i < WIDTH * HEIGHT; ++i) {
    const auto* p = reinterpret_cast<const uint8_t*>(rgb.data()) + size_t(i) * 3;
    wrong += (uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) != expected.pixels[size_t(i)];
  }
  return wrong;
}

// `keys` end the dialog titled `title` with OK: the document area shows `expected`, and Save As
// writes it for ImageMagick to read back as it is.
void AppliesAndSaves(const std::vector<std::string>& keys, const std::string& title,
                     const Picture& expected, const fs::path& root, unsigned long frame, POINT at) {
  ASSERT_EQ(road::Keys(keys), 0);
  EXPECT_TRUE(road::WaitGone(title));
  long wrong = -1;
  EXPECT_TRUE(ServerUntil([&] { return (wrong = AreaDifferences(at, expected)) == 0; }))
      << wrong << " pixels of the document area differ";
  EXPECT_EQ(SaveAsDifferences(frame, (root / "saved.png").string(), expected), 0)
      << "pixels of the saved file differ";
}

// Ctrl+Z gives the photo again, as the main road paints it. The undone change is no longer what
// the file holds: closing asks, and No leaves the file.
void UndoesAndCloses(unsigned long frame, POINT at, pid_t limner) {
  ASSERT_EQ(road::Keys({"ctrl+z"}), 0);
  EXPECT_EQ(road::WaitForGolden(at.x, at.y, AREA_WIDTH, AREA_HEIGHT, "ui/shell", "road_document"),
            "");
  SendDeleteWindow(frame);
  ASSERT_NE(road::WaitForFocusedWindow("^Limner$"), 0u) << "the question to save";
  ASSERT_EQ(road::Keys({"n"}), 0);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

TEST(EffectsX11, BlurPreviewApplySaveUndo) {
  const Picture photo = Photo();
  const Picture blurred = EngineOutput(photo, FxMakeWindowMean(IMG_RGB24, RADIUS, 100));
  ASSERT_EQ(blurred.pixels.size(), photo.pixels.size());
  const fs::path root = PhotoRoot("effects-x11-blur");
  ASSERT_FALSE(root.empty());
  unsigned long frame = 0;
  POINT at;
  const pid_t limner = StartOnPhoto(root, &frame, &at);
  ASSERT_GT(limner, 0) << "the frame has the keyboard and the photo is painted";

  // Effects, Filters, Blur; the radius field by its label and 3 typed over its value.
  ASSERT_EQ(road::Keys({"alt+c", "f", "b"}), 0);
  const unsigned long dialog = road::WaitForFocusedWindow("^Blur$");
  ASSERT_NE(dialog, 0u);
  ASSERT_EQ(road::Keys({"alt+r"}), 0);
  ASSERT_TRUE(TypeText(std::to_string(RADIUS)));
  long wrong;
  Surface shown;
  PaneView source;
  EXPECT_TRUE(WaitForResult(dialog, photo, blurred, RADIUS, &wrong, &shown, &source))
      << "result pane: " << wrong << " pixels differ (-1: not shown, -2: no source pane)";

  // Enter applies it; File, Save As, the name typed and Enter; Ctrl+Z takes it back.
  AppliesAndSaves({"Return"}, "^Blur$", blurred, root, frame, at);
  UndoesAndCloses(frame, at, limner);
}

// The rows of a dialog's picture between `top` and `bottom` rows from its edges: its sliders.
Surface Rows(const Surface& shown, int top, int bottom) {
  return SurfaceCrop(shown, {0, top, shown.width, shown.height - bottom});
}

bool SameSurface(const Surface& a, const Surface& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (SurfaceRow(a, y)[x] != SurfaceRow(b, y)[x]) return false;
  return true;
}

// The program started again on the photo: `keys` open the dialog titled `title`, which `check`
// reads back as the last run left it; Escape closes it, and the program ends.
void OpensAsLeft(const fs::path& root, const std::vector<std::string>& keys, const char* title,
                 const std::function<void(unsigned long dialog)>& check) {
  unsigned long frame = 0;
  POINT at;
  const pid_t limner = StartOnPhoto(root, &frame, &at);
  ASSERT_GT(limner, 0);
  ASSERT_EQ(road::Keys(keys), 0);
  const unsigned long dialog = road::WaitForFocusedWindow(title);
  ASSERT_NE(dialog, 0u);
  check(dialog);
  ASSERT_EQ(road::Keys({"Escape"}), 0);
  EXPECT_TRUE(road::WaitGone(title));
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

// The selection colour, in which an edit entered by Tab shows its whole text, and the button
// face inverted, as every other pixel of a focus rectangle shows it.
constexpr uint32_t SELECTION = 0x000080, FOCUS_DOTS = 0x3F3F3F;

// Where `colour` shows in the rows of a dialog's picture from `top` down; empty where it does
// not.
RECT ColourBelow(const Surface& shown, uint32_t colour, int top) {
  const RECT rows = {0, top, shown.width, shown.height};
  const road::ColourArea found = road::FindColour(shown, colour, &rows);
  return found.count > 0 ? found.box : RECT{0, 0, 0, 0};
}

// In the hue, saturation and lightness dialog, whose sliders lie below row `top`: Tab from the
// first zoom button, which has the focus when the dialog opens, past the other two and Effects
// into the hue slider's edit, on into the saturation and the lightness slider's edits, pressing
// `typed[i]` in the i-th, and on to Reset. Tab into an edit selects its text, so each wait is
// for a selection below the last one; the last is for the focus rectangle below the edits,
// left of OK and Cancel.
bool TabThroughSliders(unsigned long dialog, int top,
                       const std::vector<std::vector<std::string>>& typed) {
  constexpr int BEFORE_SLIDERS = 5;
  Surface shown;
  RECT focus = {0, top, 0, top};
  const auto tabTo = [&](int tabs, uint32_t colour) {
    const int below = focus.bottom;
    return road::Keys(std::vector<std::string>(size_t(tabs), "Tab")) == 0 &&
           DialogUntil(
               dialog,
               [&](const Surface& s) {
                 focus = ColourBelow(s, colour, below);
                 return focus.bottom > 0;
               },
               &shown);
  };
  for (size_t edit = 0; edit < typed.size(); ++edit)
    if (!tabTo(edit == 0 ? BEFORE_SLIDERS : 1, SELECTION) ||
        (!typed[edit].empty() && road::Keys(typed[edit]) != 0))
      return false;
  return tabTo(1, FOCUS_DOTS) && focus.right < shown.width / 3;
}

TEST(EffectsX11, HueSaturationAppliesUndoesAndRemembers) {
  constexpr const char* TITLE = "^Hue, Saturation, Lightness$";
  // Below the source pane lie the preview buttons' row, then the sliders.
  constexpr int BUTTON_ROWS = 40;
  const Picture photo = Photo();
  const Picture changed = EngineOutput(photo, FxCreateHueSatLight(IMG_RGB24, 60, 0, -20));
  ASSERT_EQ(changed.pixels.size(), photo.pixels.size());
  const fs::path root = PhotoRoot("effects-x11-hue");
  ASSERT_FALSE(root.empty());
  unsigned long frame = 0;
  POINT at;
  const pid_t limner = StartOnPhoto(root, &frame, &at);
  ASSERT_GT(limner, 0) << "the frame has the keyboard and the photo is painted";

  // Effects, Hue, Saturation, Lightness; Tab on to the hue slider's edit and 60 typed, Tab on
  // past the saturation to the lightness slider's edit and -20 typed (xdotool type takes "-20"
  // for an option), Tab on to Reset. A slider's edit takes its number as each key is released
  // and hands Return on to the dialog, whose OK it is, so Tab, not Return, ends the typing and
  // keeps the dialog open for the preview.
  ASSERT_EQ(road::Keys({"alt+c", "h"}), 0);
  const unsigned long dialog = road::WaitForFocusedWindow(TITLE);
  ASSERT_NE(dialog, 0u);
  Surface shown;
  PaneView source;
  ASSERT_TRUE(DialogUntil(
      dialog, [&](const Surface& s) { return FindSourcePane(s, photo, &source); }, &shown));
  const int slidersTop = source.origin.y + source.image.bottom + BUTTON_ROWS;
  ASSERT_TRUE(TabThroughSliders(dialog, slidersTop, {{"6", "0"}, {}, {"minus", "2", "0"}}))
      << "the focus through the sliders' edits on to Reset";
  // The preview come, the focus on Reset: the dialog's picture.
  long wrong;
  EXPECT_TRUE(WaitForResult(dialog, photo, changed, 0, &wrong, &shown, &source))
      << "result pane: " << wrong << " pixels differ (-1: not shown, -2: no source pane)";
  const Surface first = SurfaceCrop(shown, {0, 0, shown.width, shown.height});

  // Enter in the lightness edit applies it; Save As writes it; Ctrl+Z gives the photo again.
  AppliesAndSaves({"alt+l", "Return"}, TITLE, changed, root, frame, at);
  UndoesAndCloses(frame, at, limner);

  // The next start: the dialog shows the values of the run, and the same Tab presses put the
  // focus on Reset. The dialog opens without running the effect: until a change asks for a
  // preview its result pane shows the photo as the source pane does, so the first picture is
  // expected with the source pane's part in the result pane.
  Surface reopened = SurfaceCrop(first, {0, 0, first.width, first.height});
  const POINT result = ResultOrigin(first, changed, source);
  ASSERT_GE(result.x, 0);
  for (int y = source.image.top; y < source.image.bottom; ++y)
    for (int x = source.image.left; x < source.image.right; ++x)
      SurfaceRow(reopened, result.y + y)[result.x + x] =
          SurfaceRow(first, source.origin.y + y)[source.origin.x + x];
  OpensAsLeft(root, {"alt+c", "h"}, TITLE, [&](unsigned long again) {
    ASSERT_TRUE(TabThroughSliders(again, slidersTop, {{}, {}, {}}))
        << "the focus through the sliders' edits on to Reset";
    Surface now;
    EXPECT_TRUE(DialogUntil(
        again, [&](const Surface& s) { return SameSurface(s, reopened); }, &now))
        << "the dialog as the first run left it";
  });
}

TEST(EffectsX11, GammaFieldMovesTheSlider) {
  const Picture photo = Photo();
  const Picture changed = EngineOutput(photo, FxCreateGamma(IMG_RGB24, 250));
  ASSERT_EQ(changed.pixels.size(), photo.pixels.size());
  const fs::path root = PhotoRoot("effects-x11-gamma");
  ASSERT_FALSE(root.empty());
  unsigned long frame = 0;
  POINT at;
  const pid_t limner = StartOnPhoto(root, &frame, &at);
  ASSERT_GT(limner, 0) << "the frame has the keyboard and the photo is painted";

  // Effects, Gamma; the slider by its label, Tab to the field, its text replaced by 2.50, Tab.
  ASSERT_EQ(road::Keys({"alt+c", "g"}), 0);
  const unsigned long dialog = road::WaitForFocusedWindow("^Gamma$");
  ASSERT_NE(dialog, 0u);
  ASSERT_EQ(road::Keys({"alt+g", "Tab", "End", "BackSpace", "BackSpace", "BackSpace",
                        "BackSpace", "BackSpace"}),
            0);
  ASSERT_TRUE(TypeText("2.50"));
  ASSERT_EQ(road::Keys({"Tab"}), 0);
  // The slider at 58 and the preview built: the dialog as the headless screen draws it.
  const RECT box = road::WindowRect(dialog);
  EXPECT_EQ(road::WaitForGolden(box.left, box.top, box.right - box.left, box.bottom - box.top,
                                "effects/dialogs", "dialog_12108_250"),
            "");

  // Enter on the slider applies gamma 2.50: the document, and the file ImageMagick reads back.
  AppliesAndSaves({"alt+g", "Return"}, "^Gamma$", changed, root, frame, at);
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

// The levels of channel 0 at black 20, white 200 and gamma 1.50, the others at their defaults.
Picture LevelsOutput(const Picture& photo) {
  FxLevelSettings s = {};
  for (int c = 0; c < FX_LEVEL_CHANNELS; ++c) {
    s.inLow[c] = s.outLow[c] = s.limitLow[c] = 0;
    s.inHigh[c] = s.outHigh[c] = s.limitHigh[c] = 255;
    s.gamma[c] = 100;
  }
  s.autoLow = s.autoHigh = 5;
  s.inLow[0] = 20;
  s.inHigh[0] = 200;
  s.gamma[0] = 150;
  uint8_t tables[FX_TABLE_BYTES];
  FxBuildLevelTables(tables, IMG_RGB24, nullptr, s);
  return EngineOutput(photo, FxCreateTableMap(IMG_RGB24, tables));
}

TEST(EffectsX11, LevelsSetByFieldsAppliesAndRemembers) {
  constexpr const char* TITLE = "^Levels$";
  const Picture photo = Photo();
  const Picture changed = LevelsOutput(photo);
  ASSERT_EQ(changed.pixels.size(), photo.pixels.size());
  const fs::path root = PhotoRoot("effects-x11-levels");
  ASSERT_FALSE(root.empty());
  unsigned long frame = 0;
  POINT at;
  const pid_t limner = StartOnPhoto(root, &frame, &at);
  ASSERT_GT(limner, 0) << "the frame has the keyboard and the photo is painted";

  // Effects, Tones, Levels; black, white and gamma each reached by its label, its text
  // replaced and Tab; the graph's mean scale cleared and 10 % clipped; Tab on to OK.
  ASSERT_EQ(road::Keys({"alt+c", "t", "l"}), 0);
  const unsigned long dialog = road::WaitForFocusedWindow(TITLE);
  ASSERT_NE(dialog, 0u);
  const auto typeInto = [](const char* label, const char* text) {
    return road::Keys({label, "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
                       "BackSpace"}) == 0 &&
           TypeText(text) && road::Keys({"Tab"}) == 0;
  };
  ASSERT_TRUE(typeInto("alt+b", "20"));
  ASSERT_TRUE(typeInto("alt+w", "200"));
  ASSERT_TRUE(typeInto("alt+g", "1.50"));
  ASSERT_EQ(road::Keys({"alt+m"}), 0);
  ASSERT_TRUE(typeInto("alt+l", "10"));
  ASSERT_EQ(road::Keys({"Tab"}), 0);
  // The range slider and the gamma slider where the headless run put them, the preview built:
  // the dialog as the headless screen draws it.
  const RECT box = road::WindowRect(dialog);
  EXPECT_EQ(road::WaitForGolden(box.left, box.top, box.right - box.left, box.bottom - box.top,
                                "effects/dialogs", "dialog_12156_rgb"),
            "");
  Surface first;
  ASSERT_TRUE(ReadScreen(box.left, box.top, box.right - box.left, box.bottom - box.top, &first));

  // Enter on OK applies the levels; Save As writes them; Ctrl+Z gives the photo again.
  AppliesAndSaves({"Return"}, TITLE, changed, root, frame, at);
  UndoesAndCloses(frame, at, limner);
  const std::string ini = (root / "config/limner/limner.ini").string();
  EXPECT_EQ(GetPrivateProfileIntA("ColourPaletteBar", "HistogramScaleMode", -1, ini.c_str()), 0);
  EXPECT_EQ(GetPrivateProfileIntA("ColourPaletteBar", "HistogramScalePercent", -1, ini.c_str()),
            10);

  // The next start: the graph's scaling as the first run left it (the levels start afresh).
  OpensAsLeft(root, {"alt+c", "t", "l"}, TITLE, [&](unsigned long again) {
    // The right column below the pick buttons: the mean-scale box and the clip field.
    const RECT scaling = {first.width * 2 / 3, first.height * 70 / 100, first.width,
                          first.height * 82 / 100};
    Surface shown;
    EXPECT_TRUE(DialogUntil(
        again,
        [&](const Surface& s) {
          return SameSurface(SurfaceCrop(s, scaling), SurfaceCrop(first, scaling));
        },
        &shown))
        << "the scaling controls as the first run left them";
  });
}

TEST(EffectsX11, TwirlAppliesUndoesAndRemembers) {
  constexpr const char* TITLE = "^Twirl$";
  constexpr int BUTTON_ROWS = 40;
  const Picture photo = Photo();
  const Picture twirled = Twirled(photo, 45);
  ASSERT_EQ(twirled.pixels.size(), photo.pixels.size());
  const fs::path root = PhotoRoot("effects-x11-twirl");
  ASSERT_FALSE(root.empty());
  unsigned long frame = 0;
  POINT at;
  const pid_t limner = StartOnPhoto(root, &frame, &at);
  ASSERT_GT(limner, 0) << "the frame has the keyboard and the photo is painted";

  // Effects, Area, the twirl's row; 45 into the degrees slider's edit, reached by its label.
  ASSERT_EQ(road::Keys({"alt+c", "a", "t"}), 0);
  const unsigned long dialog = road::WaitForFocusedWindow(TITLE);
  ASSERT_NE(dialog, 0u);
  ASSERT_EQ(road::Keys({"alt+d"}), 0);
  ASSERT_TRUE(TypeText("45"));
  ASSERT_EQ(road::Keys({"Tab"}), 0);
  long wrong;
  Surface shown;
  PaneView source;
  EXPECT_TRUE(WaitForResult(dialog, photo, twirled, 0, &wrong, &shown, &source))
      << "result pane: " << wrong << " pixels differ (-1: not shown, -2: no source pane)";
  SurfaceWritePng(shown, (root / "twirl_dialog.png").string().c_str());
  const int slidersTop = source.origin.y + source.image.bottom + BUTTON_ROWS;
  const Surface sliders = Rows(shown, slidersTop, BUTTON_ROWS);
  ASSERT_GT(sliders.height, 40);

  AppliesAndSaves({"alt+d", "Return"}, TITLE, twirled, root, frame, at);
  UndoesAndCloses(frame, at, limner);

  // The next start: the dialog shows 45 degrees again.
  OpensAsLeft(root, {"alt+c", "a", "t"}, TITLE, [&](unsigned long again) {
    Surface now;
    EXPECT_TRUE(DialogUntil(
        again,
        [&](const Surface& s) { return SameSurface(Rows(s, slidersTop, BUTTON_ROWS), sliders); },
        &now))
        << "the sliders as the first run left them";
  });
}

// A picture of the installation's folder of textures as an RGB strip; null when it cannot be
// read.
ImageHeader* InstalledTexture(const char* name, int side) {
  const fs::path path = fs::path(LIMNER_RES_MODULE).parent_path() / "textures" / name;
  const std::vector<uint32_t> pixels = road::FilePixels(path.string(), side, side);
  ImageHeader* image = ImgCreate(IMG_RGB24, side, side, 96, 96, IMG_STORE_STRIP, nullptr, nullptr);
  if (!image || pixels.size() != size_t(side) * side) return image;
  std::vector<uint8_t> bytes(size_t(image->rowBytes) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const uint32_t c = pixels[size_t(y) * side + x];
      uint8_t* p = bytes.data() + size_t(side - 1 - y) * image->rowBytes + size_t(x) * 3;
      p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
    }
  ImgWriteRect(image, 0, 0, side, side, image->rowBytes, bytes.data(), 0);
  return image;
}

TEST(EffectsX11, TextureFromThePictureFolder) {
  constexpr const char* TITLE = "^Texture$";
  // As the reviewed picture of the dialog shows them (effects/dialogs/dialog_12170), from the
  // dialog's top-left corner: the thumbnail with the name under it.
  constexpr RECT THUMBNAIL_AND_NAME = {424, 263, 552, 391};
  const Picture photo = Photo();
  ImageHeader* first = InstalledTexture("bricks.png", 256);
  ASSERT_NE(first, nullptr);
  const Picture textured =
      EngineOutput(photo, FxCreateTexture(IMG_RGB24, 100, 100, 0, 0, 0, 0, first));
  ImgFree(first);
  ASSERT_EQ(textured.pixels.size(), photo.pixels.size());
  const fs::path root = PhotoRoot("effects-x11-texture");
  ASSERT_FALSE(root.empty());
  unsigned long frame = 0;
  POINT at;
  const pid_t limner = StartOnPhoto(root, &frame, &at);
  ASSERT_GT(limner, 0) << "the frame has the keyboard and the photo is painted";

  // Effects, Distort, Texture: the dialog on the folder's first picture, its thumbnail and name
  // read once they stand still.
  ASSERT_EQ(road::Keys({"alt+c", "d", "x"}), 0);
  const unsigned long dialog = road::WaitForFocusedWindow(TITLE);
  ASSERT_NE(dialog, 0u);
  // The thumbnail's pixels in a dialog's picture, rows from the top.
  const auto thumbnail = [&](const Surface& s) {
    const RECT& t = THUMBNAIL_AND_NAME;
    std::vector<uint32_t> out;
    for (int y = t.top; y < t.bottom && y < s.height; ++y)
      for (int x = t.left; x < t.right && x < s.width; ++x) out.push_back(SurfaceRow(s, y)[x]);
    return out;
  };
  // Read twice in a row: the same pixels both times, of the many colours of a picture.
  const RECT box = road::WindowRect(dialog);
  Surface shown, again;
  std::vector<uint32_t> picture;
  ASSERT_TRUE(DialogUntil(
      dialog,
      [&](const Surface& s) {
        picture = thumbnail(s);
        return std::set<uint32_t>(picture.begin(), picture.end()).size() > 16 &&
               ReadScreen(box.left, box.top, s.width, s.height, &again) &&
               thumbnail(again) == picture;
      },
      &shown));

  // Enter applies it with that picture; Save As writes it; Ctrl+Z gives the photo again.
  AppliesAndSaves({"Return"}, TITLE, textured, root, frame, at);
  UndoesAndCloses(frame, at, limner);

  // The next start: the dialog shows the same picture and name.
  OpensAsLeft(root, {"alt+c", "d", "x"}, TITLE, [&](unsigned long again) {
    Surface now;
    EXPECT_TRUE(DialogUntil(
        again, [&](const Surface& s) { return thumbnail(s) == picture; }, &now))
        << "the picture and name of the first run";
  });
}

}  // namespace

// The pattern view of the Fourier filter in the dialog's picture: its two red circles, and the
// spectrum under them, light at the zero frequency in the middle (the pattern is black until
// the preview's spectrum comes), right of the sliders below the panes. The box of the circles,
// or empty.
RECT SpectrumCircles(const Surface& shown) {
  const RECT corner = {shown.width * 3 / 5, shown.height / 2, shown.width, shown.height};
  const road::ColourArea red = road::FindColour(shown, 0xFF0000, &corner);
  const RECT& b = red.box;
  const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  bool bright = false;
  for (int y = cy - 1; y <= cy + 1; ++y)
    for (int x = cx - 1; x <= cx + 1; ++x) {
      const uint32_t c = SurfaceRow(shown, y)[x];
      bright = bright || (c == (c & 0xFF) * 0x010101 && (c & 0xFF) > 150);
    }
  return red.count > 0 && bright ? b : RECT{0, 0, 0, 0};
}

TEST(EffectsX11, FourierFilterShowsItsSpectrum) {
  constexpr const char* TITLE = "^Fourier Filter$";
  const Picture photo = Photo();
  const Picture filtered =
      EngineOutput(photo, FxCreateBandFilter(IMG_RGB24, 25, 50, 100, 100, 0, nullptr, 0));
  ASSERT_EQ(filtered.pixels.size(), photo.pixels.size());
  const fs::path root = PhotoRoot("effects-x11-fourier");
  ASSERT_FALSE(root.empty());
  unsigned long frame = 0;
  POINT at;
  const pid_t limner = StartOnPhoto(root, &frame, &at);
  ASSERT_GT(limner, 0) << "the frame has the keyboard and the photo is painted";

  // Effects, Distort, Fourier Filter; the gain beyond the outer size typed as 0 by its label:
  // the result pane shows the engine's output.
  ASSERT_EQ(road::Keys({"alt+c", "d", "u"}), 0);
  const unsigned long dialog = road::WaitForFocusedWindow(TITLE);
  ASSERT_NE(dialog, 0u);
  ASSERT_EQ(road::Keys({"alt+y"}), 0);
  ASSERT_TRUE(TypeText("0"));
  long wrong;
  Surface shown;
  PaneView source;
  EXPECT_TRUE(WaitForResult(dialog, photo, filtered, 0, &wrong, &shown, &source))
      << "result pane: " << wrong << " pixels differ (-1: not shown, -2: no source pane)";
  // With the preview, the spectrum of the photo's 1024 x 512 extension fitted into the
  // 138-pixel view, the circles of the sizes 25 and 50 at its scale 138 / 1024 of radius 3 and
  // 6 about its middle.
  RECT circles = {0, 0, 0, 0};
  EXPECT_TRUE(DialogUntil(
      dialog, [&](const Surface& s) { return (circles = SpectrumCircles(s)).right > 0; }, &shown))
      << "the spectrum under the circles";
  EXPECT_EQ(circles.right - circles.left, 12);
  EXPECT_EQ(circles.bottom - circles.top, 11) << "the bottom edge a pixel higher";
  AppliesAndSaves({"Return"}, TITLE, filtered, root, frame, at);
  UndoesAndCloses(frame, at, limner);
}
