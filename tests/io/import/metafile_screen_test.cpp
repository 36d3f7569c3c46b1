// Windows metafiles in MM_TEXT units, where one unit is a screen pixel: the screen's dots per
// inch decide the size of what is drawn, and 72 stand for them when no display context can be
// had (shown in a child process whose memory cannot hold the screen).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "io/metafile/metafile_import.h"
#include "platform/base/bytes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/screen.h"
#include "raster/image.h"
#include "render/rp_calls.h"
#include "render/targets/raster_target_data.h"
#include "tests/io/io_fixture.h"
#include "tests/sanitized.h"

namespace {

constexpr int SIDE = 100;  // pixels of the inch drawn on
constexpr int UNITS = 36;  // the square's side in MM_TEXT units

std::string Record(uint16_t function, std::initializer_list<uint16_t> params) {
  std::string r(6, '\0');
  LePutU32(reinterpret_cast<uint8_t*>(r.data()), uint32_t(3 + params.size()));
  LePutU16(reinterpret_cast<uint8_t*>(r.data()) + 4, function);
  for (uint16_t p : params) r += std::string{char(p & 0xFF), char(p >> 8)};
  return r;
}

// MM_TEXT, a black solid brush, and a square of UNITS from the origin.
std::string SquareInScreenPixels() {
  const std::string records = Record(0x0103, {1}) + Record(0x02FC, {0, 0, 0, 0}) +
                              Record(0x012D, {0}) + Record(0x041B, {UNITS, UNITS, 0, 0}) +
                              Record(0x0000, {});
  std::string header(18, '\0');
  auto* h = reinterpret_cast<uint8_t*>(header.data());
  LePutU16(h, 1);
  LePutU16(h + 2, 9);
  LePutU16(h + 4, 0x0300);
  LePutU32(h + 6, uint32_t((18 + records.size()) / 2));
  LePutU16(h + 10, 1);
  LePutU32(h + 12, 7);
  return header + records;
}

// The dark pixels across the middle row of the square played over one inch of SIDE pixels;
// -1 when it cannot be played.
int DrawnWidth(const std::string& path) {
  RasterTargetData data = {};
  data.makeImage = 1;
  data.kind = RASTER_KIND_RGB24;
  data.width = data.height = SIDE;
  data.rect = {0, 254000, 254000, 0};
  data.defaultAngle = RASTER_DEFAULT_ANGLE;
  data.greekSize = RASTER_GREEK_SIZE;
  COutputDevice* chain = RpCreate(RP_TARGET_RASTER, &data);
  if (chain == nullptr) return -1;
  const int32_t played = MetafileImport(chain, path.c_str(), &data.rect, 0);
  RpDestroy(chain);
  if (played != METAFILE_DONE || data.image == nullptr) return -1;
  int dark = 0;
  for (int x = 0; x < SIDE; ++x) {
    const uint8_t* p = static_cast<const uint8_t*>(ImgPixelAddress(data.image, x, SIDE - 1 - 10));
    if (p != nullptr && p[0] < 128) ++dark;
  }
  ImgFree(data.image);
  return dark;
}

#ifndef LIMNER_SANITIZED
// The drawn width in a process whose address space left cannot hold the largest screen; above
// 200 when that process could still have a display.
int WidthWithoutDisplay(const std::string& path) {
  if (!GdiSetScreen(16384, 16384, 32)) return 201;
  long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  const rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t{256} << 20);
  const struct rlimit limit = {room, room};
  if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) return 202;
  if (CreateDCA("DISPLAY", nullptr, nullptr, nullptr) != 0) return 203;
  return DrawnWidth(path);
}

// Run as a fresh process, which leaves no installation of its own behind.
[[noreturn]] void ExitWithWidthWithoutDisplay(const std::string& path) {
  const int width = WidthWithoutDisplay(path);
  IoFixtureStop();
  std::_Exit(width);
}

bool DrawnAt72(int status) {
  return WIFEXITED(status) && std::abs(WEXITSTATUS(status) - UNITS * SIDE / 72) <= 1;
}
#endif

TEST(MetafileScreen, ScreenPixelsAreTheDisplaysOr72AnInchWithoutOne) {
  const std::string path = IoWriteFile("square.wmf", SquareInScreenPixels());
  const HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0u);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  DeleteDC(screen);
  EXPECT_NEAR(DrawnWidth(path), UNITS * SIDE / dpi, 1);
#ifdef LIMNER_SANITIZED
  GTEST_SKIP() << "the sanitizer's allocator stops where the screen cannot be held";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitWithWidthWithoutDisplay(path), DrawnAt72, "");
#endif
}

}  // namespace
