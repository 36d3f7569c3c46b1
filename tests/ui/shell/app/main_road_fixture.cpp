/*
 * Gives shell tests a repeatable picture to open, ways to drive the application with keys and
 * messages, and ways to read the result back as bytes or a screenshot. A case runs between SetUp,
 * which fixes the screen size and empties a folder, and TearDown, which stops the application
 * before undoing both. Pixel rows come in two orders: generated and saved pictures run top first,
 * image reads run bottom first, and AsRgb turns the second into the first.
 */
#include "tests/ui/shell/app/main_road_fixture.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "color/color_rec.h"
#include "document/doc_mask.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "platform/user/input.h"
#include "raster/painting/paint_rect.h"
#include "raster/transfer.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/screen.h"
#include "platform/user/queue.h"
#include "tests/platform/user/golden.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_view.h"

namespace fs = std::filesystem;

std::vector<uint8_t> PhotoPixels(int width, int height) {
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t patch = uint32_t(y / 16) * 1000u + uint32_t(x / 16);
      // The top four bits of the product give 0 to 15, so the grain is -8 to 7, the same for a
      // whole patch and in every run. Patch 0 gives -8, which makes the red of pixel (0, 0) 40 + 0
      // - 8 = 32.
      const int grain = int(((patch * 2654435761u) ^ 12345u) >> 28) - 8;
      const int dx = x - width / 3, dy = y - height / 2;
      const bool disc = dx * dx + dy * dy < (height / 4) * (height / 4);
      const int r = 40 + 180 * x / width + grain, g = 60 + 150 * y / height + grain;
      const int b = (disc ? 220 : 90) + grain;
      uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
      p[0] = uint8_t(std::clamp(r, 0, 255));
      p[1] = uint8_t(std::clamp(g, 0, 255));
      p[2] = uint8_t(std::clamp(b, 0, 255));
    }
  return rgb;
}

std::vector<uint8_t> BasePixels(DocRecord* record) { return ImagePixels(record->objects->bitmap); }

std::vector<uint8_t> SavedRgb(const std::string& path) {
  std::vector<uint8_t> out;
  if (FILE* pipe = popen(("convert '" + path + "' -depth 8 rgb:-").c_str(), "r")) {
    uint8_t buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.insert(out.end(), buffer, buffer + n);
    pclose(pipe);
  }
  return out;
}

std::vector<uint8_t> AsRgb(const std::vector<uint8_t>& bgr, int width, int height) {
  std::vector<uint8_t> out;
  // Rows are taken as exactly width * 3 bytes, without padding.
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* row = bgr.data() + size_t(y) * width * 3;
    for (int x = 0; x < width; ++x) out.insert(out.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
  }
  return out;
}


void MaskRect(CImageDocument* doc, const RectL& area) {
  ImageHeader* mask = DocGetMask(doc->record, 1, 0);
  const ColorRec level = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  ImgPaintRectSolid(nullptr, mask, &area, &level);
  DocRedrawMaskAnew(nullptr, doc->record, 0);
  DocMaskChanged(doc->record);
}

std::vector<uint8_t> ImagePixels(ImageHeader* image) {
  // Rows of the image's own pixel size (CMYK's are wider than RGB's), at least RGB's.
  const int bits = std::max(24, int(image->bitsPerPixel));
  std::vector<uint8_t> rows(size_t(ImgRowBytesFor(image->width, bits)) * image->height);
  const ImgReadRequest read = {image, 0, 0, image->width, image->height, rows.data()};
  // A failed read is reported but does not stop the test; the caller still gets the buffer.
  EXPECT_EQ(ImgReadRect(&read), 1);
  return rows;
}

void CtrlKey(UINT vk, bool shift) {
  HeadlessKey(VK_CONTROL, true);
  if (shift) HeadlessKey(VK_SHIFT, true);
  HeadlessPress(vk);
  if (shift) HeadlessKey(VK_SHIFT, false);
  HeadlessKey(VK_CONTROL, false);
  Pump();
}

void WaitIdle() {
  Pump();
  // The document is asked for anew each round, because a served message may close it or activate
  // another.
  while (CImageDocument* doc = GetActiveDocument()) {
    if (!doc->IsBusy()) break;
    AppPumpMessage();
  }
  Pump();
}

namespace {
FrameCommandNotes* g_notes = nullptr;
}  // namespace

FrameCommandNotes::FrameCommandNotes(HWND frame, UINT held)
    : frame_(frame),
      held_(held),
      frameProc_(WNDPROC(SetWindowLongPtrA(frame, GWLP_WNDPROC, LONG_PTR(Note)))) {
  // Note is a static window procedure without an object of its own, so it reaches this one through
  // the global; a second live instance would take its place.
  g_notes = this;
}

FrameCommandNotes::~FrameCommandNotes() {
  // The frame's own procedure goes back first, since Note dereferences g_notes on every message.
  SetWindowLongPtrA(frame_, GWLP_WNDPROC, LONG_PTR(frameProc_));
  g_notes = nullptr;
}

LRESULT FrameCommandNotes::Note(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    g_notes->commands.push_back(wParam);
    // The command id is the low word; an accelerator sets the high word to 1, so id 100 arrives as
    // 0x10064 and still matches.
    if (g_notes->held_ != 0 && LOWORD(wParam) == g_notes->held_) return 0;
  }
  return CallWindowProcA(g_notes->frameProc_, window, message, wParam, lParam);
}

void MainRoad::SetUp() {
  ShellTest::SetUp();
  ASSERT_TRUE(GdiSetScreen(1024, 768, 32));
  const char* tmp = std::getenv("TEST_TMPDIR");
  folder_ = fs::path(tmp ? tmp : "/tmp") / ("road-" + std::to_string(getpid()));
  // Named by the process id, which the system gives out again: start on an empty folder.
  fs::remove_all(folder_);
  fs::create_directories(folder_);
}

void MainRoad::TearDown() {
  if (started_) Stop();
  GdiSetScreen(SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 32);
  fs::remove_all(folder_);
  ShellTest::TearDown();
}

std::string MainRoad::WritePhoto(int width, int height, const std::string& name) {
  const std::vector<uint8_t> rgb = PhotoPixels(width, height);
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(width);
  image.height = uint32_t(height);
  image.format = PNG_FORMAT_RGB;
  const std::string path =
      (folder_ / (name.empty() ? "photo-" + std::to_string(width) + "x" +
                                     std::to_string(height) + ".png"
                               : name))
          .string();
  // The zero stride means tightly packed rows, top first, as PhotoPixels lays them out.
  EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr));
  return path;
}

std::string MainRoad::Screen(const char* name) {
  // The peek only tests for a message; the application's own pump takes it, so its usual
  // translation applies.
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);) app_->PumpMessage();
  Surface screen;
  if (!HeadlessScreenshot(&screen)) return "no screenshot";
  return CompareGolden(screen, "ui/shell", name);
}

CImageView* MainRoad::ActiveImageView() {
  CView* view = GetActiveView();
  // The kind is checked before the cast, so another sort of view gives null.
  return view && view->IsKindOf(RUNTIME_CLASS(CImageView)) ? static_cast<CImageView*>(view)
                                                           : nullptr;
}

int MainRoad::DocumentCount() {
  int n = 0;
  // GetNextDocument moves pos on by reference, which is what ends the loop.
  for (POSITION pos = CImageDocument::GetFirstDocumentPosition(); pos; ++n)
    CImageDocument::GetNextDocument(pos);
  return n;
}
