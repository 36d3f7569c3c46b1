// Block transfers, DIB stretching and text output on full-screen surfaces, with plain copies
// (memcpy, and pixman when installed) as peers for the same pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"

#ifdef LIMNER_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

// Times drawing calls on 32-bit memory surfaces and reports items per second, so that rows moving
// the same number of pixels can be set side by side. A small owner type creates each context with
// its bitmap already selected and painted white, and releases both when the row ends. Set-up stays
// outside the timed loops. The stretching row and its pixman peer derive their sizes by the same
// formula, which has to stay equal in both for their figures to compare.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Screenful {
  HDC dc;
  HBITMAP bitmap;
  explicit Screenful(int width = kWidth, int height = kHeight) {
    dc = CreateCompatibleDC(0);
    bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    SelectObject(dc, bitmap);
    // Painting also touches the whole surface once, so first-use memory costs fall outside the
    // timed loop.
    PatBlt(dc, 0, 0, width, height, WHITENESS);
  }
  ~Screenful() {
    // The context goes first, so the bitmap is no longer selected anywhere when it is deleted.
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

void BM_BitBltSrcCopy(benchmark::State& state) {
  Screenful src, dst;
  for (auto _ : state) BitBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, SRCCOPY);
  // The 64-bit iteration count stands first, which keeps the whole product in 64 bits; one round
  // is 2073600 pixels.
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_BitBltSrcCopy)->Unit(benchmark::kMillisecond);

void BM_MemcpySameBytes(benchmark::State& state) {
  std::vector<uint32_t> src(kWidth * kHeight, 0xFFFFFF), dst(kWidth * kHeight);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size() * 4);
    // Makes the result count as used, so the compiler cannot drop the copy.
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

// 0x00E20746: a halftone pattern where the source is 1, the destination where it is 0.
void BM_BitBltTernary(benchmark::State& state) {
  Screenful src, dst;
  // Rows of a 1-bit bitmap are padded to 16 bits, so each second byte is filler; 0xAA and 0x55
  // alternate into a checkerboard. The source is white throughout, so the pattern is what gets
  // chosen.
  const uint8_t rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
  const HBITMAP checker = CreateBitmap(8, 8, 1, 1, rows);
  const HBRUSH brush = CreatePatternBrush(checker);
  SelectObject(dst.dc, brush);
  for (auto _ : state) BitBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, 0x00E20746);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  // The brush must be selected out before it can be deleted.
  SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
  DeleteObject(checker);
}
BENCHMARK(BM_BitBltTernary)->Unit(benchmark::kMillisecond);

// A 24-bit bottom-up DIB drawn at zoom 1/3, 1 and 3 (argument: zoom x 3), as the screen
// display draws images (COLORONCOLOR).
void BM_StretchDIBits24(benchmark::State& state) {
  const int zoom3 = static_cast<int>(state.range(0));
  // DIB rows are padded to 4 bytes. 1920 pixels give 5760, already a multiple; 1921 would give
  // 5763, rounded up to 5764.
  const int rowBytes = (kWidth * 3 + 3) / 4 * 4;
  std::vector<uint8_t> bits(static_cast<size_t>(rowBytes) * kHeight);
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 7);
  BITMAPINFO info = {};
  // A positive height is what makes the rows run bottom-up.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, kHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  Screenful dst;
  SetStretchBltMode(dst.dc, COLORONCOLOR);
  // The source part that covers the screen at this zoom, at most the whole image.
  const int srcWidth = std::min(kWidth, kWidth * 3 / zoom3);
  const int srcHeight = std::min(kHeight, kHeight * 3 / zoom3);
  // Argument 1 shrinks the full 1920 x 1080 to 640 x 360; 9 enlarges a 640 x 360 part to the full
  // screen. Items count destination pixels.
  const int destWidth = srcWidth * zoom3 / 3, destHeight = srcHeight * zoom3 / 3;
  for (auto _ : state)
    StretchDIBits(dst.dc, 0, 0, destWidth, destHeight, 0, 0, srcWidth, srcHeight, bits.data(),
                  &info, DIB_RGB_COLORS, SRCCOPY);
  state.SetItemsProcessed(state.iterations() * destWidth * destHeight);
}
BENCHMARK(BM_StretchDIBits24)->Arg(1)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond);

void BM_ExtTextOut1000Glyphs(benchmark::State& state) {
  std::string text;
  // Cycles through the 94 printable characters from '!' to '~', leaving out the space, so each one
  // has a shape to draw.
  for (int i = 0; i < 1000; ++i) text += static_cast<char>('!' + i % 94);
  Screenful dst(8192, 24);
  const HFONT font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                                 static_cast<DWORD>(state.range(0)), VARIABLE_PITCH | FF_SWISS,
                                 "DejaVu Sans");
  SelectObject(dst.dc, font);
  // The opaque rectangle is refilled in each round, so the time includes that fill besides the
  // glyphs.
  const RECT r = {0, 0, 8192, 24};
  for (auto _ : state)
    ExtTextOutA(dst.dc, 0, 2, ETO_OPAQUE, &r, text.data(), static_cast<UINT>(text.size()), nullptr);
  state.SetItemsProcessed(state.iterations() * 1000);
  SelectObject(dst.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}
BENCHMARK(BM_ExtTextOut1000Glyphs)->Arg(DEFAULT_QUALITY)->Arg(ANTIALIASED_QUALITY);

#ifdef LIMNER_BENCH_PIXMAN
void BM_PixmanCopy(benchmark::State& state) {
  std::vector<uint32_t> src(kWidth * kHeight, 0xFFFFFF), dst(kWidth * kHeight);
  // The images use the vectors' memory directly, so the vectors must outlive them; the stride is
  // given in bytes.
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, src.data(), kWidth * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, dst.data(), kWidth * 4);
  for (auto _ : state)
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  pixman_image_unref(s);
  pixman_image_unref(d);
}
BENCHMARK(BM_PixmanCopy)->Unit(benchmark::kMillisecond);

// Nearest-neighbour scaling of a 24-bit image at the same zooms.
void BM_PixmanScale24(benchmark::State& state) {
  const int zoom3 = static_cast<int>(state.range(0));
  const int rowBytes = (kWidth * 3 + 3) / 4 * 4;
  // 32-bit elements give the alignment pixman expects for its rows.
  std::vector<uint32_t> bits(static_cast<size_t>(rowBytes) * kHeight / 4 + 1);
  std::vector<uint32_t> dst(kWidth * kHeight);
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_r8g8b8, kWidth, kHeight, bits.data(), rowBytes);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, dst.data(), kWidth * 4);
  pixman_transform_t t;
  // The transform maps destination to source, so the factor is the inverse of the zoom: argument 9
  // steps a third of a source pixel, argument 1 steps three.
  pixman_transform_init_scale(&t, pixman_double_to_fixed(3.0 / zoom3), pixman_double_to_fixed(3.0 / zoom3));
  pixman_image_set_transform(s, &t);
  // Picks single source pixels without blending, like the COLORONCOLOR mode of the row it is
  // compared with.
  pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
  const int srcWidth = std::min(kWidth, kWidth * 3 / zoom3), srcHeight = std::min(kHeight, kHeight * 3 / zoom3);
  const int destWidth = srcWidth * zoom3 / 3, destHeight = srcHeight * zoom3 / 3;
  for (auto _ : state)
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, destWidth, destHeight);
  state.SetItemsProcessed(state.iterations() * destWidth * destHeight);
  pixman_image_unref(s);
  pixman_image_unref(d);
}
BENCHMARK(BM_PixmanScale24)->Arg(1)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
