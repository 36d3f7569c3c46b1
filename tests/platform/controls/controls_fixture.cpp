#include "tests/platform/controls/controls_fixture.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/base/codepage.h"
#include "platform/gdi/font.h"
#include "platform/gdi/png.h"
#include "platform/user/snapshot.h"

namespace {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

bool ReadPng(const std::string& path, RgbImage* image) {
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  image->width = (int)png.width;
  image->height = (int)png.height;
  image->rgb.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image->rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace

HFONT DialogFont() {
  static HFONT font = [] {
    LOGFONTA lf = {};
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lstrcpynA(lf.lfFaceName, "DejaVu Sans", LF_FACESIZE);
    return CreateFontIndirectA(&lf);
  }();
  return font;
}

void ControlHost::SetUp() {
  ASSERT_TRUE(ControlsRegisterClasses());
  logScope_ = std::make_unique<LogScope>(&log);
  RegisterLoggingClass("ControlHost", 0, 0, 0, (HBRUSH)(COLOR_BTNFACE + 1));
  host = scope.Add(CreateWindowExA(0, "ControlHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240,
                                   0, 0, 0, nullptr));
  ASSERT_NE(host, 0u);
  font = DialogFont();
  PumpIdle();
}

void ControlHost::TearDown() {
  log.handler = nullptr;  // what it refers to is gone with the test's body
  DestroyWindow(host);
  logScope_.reset();
}

HWND ControlHost::Make(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int cx, int cy, int id) {
  const HWND w = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, host,
                                 (HMENU)(UINT_PTR)id, 0, nullptr);
  EXPECT_NE(w, 0u);
  SendMessageA(w, WM_SETFONT, (WPARAM)font, TRUE);
  return w;
}

std::vector<UINT> ControlHost::Codes(int id) const {
  std::vector<UINT> codes;
  for (const LoggedMsg& e : log.entries)
    if (e.hwnd == host && e.message == WM_COMMAND && LOWORD(e.wParam) == id)
      codes.push_back(HIWORD(e.wParam));
  return codes;
}

std::string CompareWindowGolden(HWND window, const std::string& name) {
  const std::string golden = std::string(LIMNER_TEST_DATA) + "/platform/controls/" + name + ".png";
  const char* update = std::getenv("LIMNER_UPDATE_GOLDEN");
  if (update && std::string(update) == "1")
    return WindowWritePng(window, false, golden.c_str()) ? "" : "cannot write " + golden;
  RgbImage expected;
  if (!ReadPng(golden, &expected)) return "cannot read " + golden;
  // Through the PNG dump, so that every comparison also reads what it writes.
  const char* folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string path = std::string(folder) + "/limner-controls-" + std::to_string(getpid()) + ".png";
  RgbImage actual;
  if (!WindowWritePng(window, false, path.c_str()) || !ReadPng(path, &actual)) return "cannot dump " + name;
  std::remove(path.c_str());
  if (actual.width == expected.width && actual.height == expected.height && actual.rgb == expected.rgb)
    return "";
  WindowWritePng(window, false, (name + ".actual.png").c_str());
  if (actual.width != expected.width || actual.height != expected.height)
    return name + ": differs from the golden image in size";
  for (size_t i = 0; i < actual.rgb.size(); i += 3)
    if (actual.rgb[i] != expected.rgb[i] || actual.rgb[i + 1] != expected.rgb[i + 1] ||
        actual.rgb[i + 2] != expected.rgb[i + 2]) {
      const int p = (int)(i / 3);
      return name + ": differs from the golden image first at (" + std::to_string(p % actual.width) +
             ", " + std::to_string(p / actual.width) + ")";
    }
  return name + ": differs";
}
