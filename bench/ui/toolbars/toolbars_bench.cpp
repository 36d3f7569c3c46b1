// Repainting the 17 registered toolbars into a memory device context, a third of their buttons
// disabled: every button drawn through the glyph renderer (face, frame, glyph or its embossed
// look); once with the system colours changed and the glyph strips reloaded before each
// repaint, once without. Beside cairo painting the same cells from the 16-pixel strip: the
// face, then a copy of the glyph for an enabled button, two masks (highlight one pixel down
// and right, then shadow) for a disabled one; cairo's reload recolours its strip. Items are
// buttons painted: compare the rows of one run (--benchmark_repetitions=5, medians).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/resource/resource.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "tools/settings/toolbox.h"
#include "ui/frame/toolbars/glyph_renderer.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/toolbar_registry.h"

#ifdef LIMNER_BENCH_CAIRO
#include <cairo.h>
#endif

namespace {

constexpr int kWidth = 1024, kRowHeight = 30;

class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp("Limner Bench") {}
};

// The registered bars, laid out one under the other, without windows.
struct Bars {
  std::vector<CAppToolbar*> bars;
  int buttons = 0;
  HDC dc = 0;
  HBITMAP bitmap = 0;

  Bars() {
    new BenchApp;
    AfxWinInit(0, "", SW_SHOW);
    AfxSetResourceHandle(ResModuleOpen(LIMNER_RES_MODULE));
    ToolboxCreateButtons(nullptr);
    int row = 0;
    for (auto& desc : g_toolbarDescs) {
      auto* bar = new CAppToolbar;
      ToolbarFillFromIds(bar, desc->ids.data(), int(desc->ids.size()));
      CBarItemArray* set = bar->GetCurrentSet();
      for (INT_PTR i = 0; i < set->GetSize(); ++i) {
        bar->AttachItemPair(set->GetAt(i));
        if (i % 3 == 0) set->GetAt(i)->Enable(FALSE);
        buttons += !set->GetAt(i)->IsSeparator();
      }
      RECT r = {0, row * kRowHeight, 0x7FFFFFFF, row * kRowHeight + 1};
      bar->LayoutItems(r, TRUE, SIDE_TOP);
      bars.push_back(bar);
      ++row;
    }
    const HDC screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, kWidth, row * kRowHeight);
    SelectObject(dc, bitmap);
    ReleaseDC(0, screen);
  }
  void Paint() {
    CDC paint;
    paint.Attach(dc);
    for (CAppToolbar* bar : bars) {
      CBarItemArray* set = bar->GetCurrentSet();
      for (INT_PTR i = 0; i < set->GetSize(); ++i) set->GetAt(i)->Draw(&paint);
    }
    paint.Detach();
  }
};

Bars& TheBars() {
  static Bars bars;
  return bars;
}

const INT kFace = COLOR_BTNFACE;
const COLORREF kFaces[2] = {RGB(192, 192, 192), RGB(200, 196, 188)};

void BM_RepaintBars(benchmark::State& state) {
  Bars& bars = TheBars();
  const bool reload = state.range(0) != 0;
  int n = 0;
  for (auto _ : state) {
    if (reload) {
      SetSysColors(1, &kFace, &kFaces[++n % 2]);
      g_glyphRenderer->ReloadAll();
    }
    bars.Paint();
  }
  state.SetItemsProcessed(state.iterations() * bars.buttons);
}
BENCHMARK(BM_RepaintBars)->ArgName("reload")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

#ifdef LIMNER_BENCH_CAIRO
// The 16-pixel strip as cairo sees it, and one mask of each glyph's ink.
struct CairoCells {
  int width = 0, height = 0;
  std::vector<uint32_t> strip;       // the strip's pixels as loaded
  std::vector<uint32_t> coloured;    // recoloured for the face of now
  cairo_surface_t* glyphs = nullptr;
  cairo_surface_t* ink = nullptr;
  cairo_surface_t* target = nullptr;
  std::vector<POINT> cells;  // x, y of each button; row and column in the strip
  std::vector<POINT> sources;
  std::vector<bool> disabled;

  CairoCells() {
    Bars& bars = TheBars();
    CGlyphStrip& small = g_glyphRenderer->smallStrip;
    BITMAP info = {};
    GetObjectA(small.handle, sizeof info, &info);
    width = info.bmWidth;
    height = info.bmHeight;
    strip.resize(size_t(width) * height);
    BITMAPINFO header = {};
    header.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    GetDIBits(bars.dc, small.handle, 0, UINT(height), strip.data(), &header, DIB_RGB_COLORS);
    Recolour(0xC0C0C0);
    std::vector<uint8_t> mask(size_t(width) * height);
    for (size_t i = 0; i < strip.size(); ++i) {
      const uint32_t c = strip[i] & 0xFFFFFF;
      mask[i] = (c == 0xC0C0C0 || c == 0xFFFFFF) ? 0 : 255;
    }
    ink = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_surface_flush(ink);
    for (int y = 0; y < height; ++y)
      std::memcpy(cairo_image_surface_get_data(ink) + y * cairo_image_surface_get_stride(ink),
                  mask.data() + size_t(y) * width, size_t(width));
    cairo_surface_mark_dirty(ink);
    target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, int(bars.bars.size()) * kRowHeight);
    for (CAppToolbar* bar : bars.bars) {
      CBarItemArray* set = bar->GetCurrentSet();
      for (INT_PTR i = 0; i < set->GetSize(); ++i) {
        CBarItem* item = set->GetAt(i);
        if (item->IsSeparator()) continue;
        cells.push_back({item->horzRect.left, item->horzRect.top});
        sources.push_back({LONG(item->glyphColumn * 16), LONG(item->glyphRow * 16)});
        disabled.push_back(!item->IsEnabled());
      }
    }
  }
  // The strip with its face pixels in `face` (the reload of a colour change).
  void Recolour(uint32_t face) {
    coloured = strip;
    for (uint32_t& p : coloured)
      if ((p & 0xFFFFFF) == 0xC0C0C0) p = 0xFF000000u | face;
      else p |= 0xFF000000u;
    if (glyphs) cairo_surface_destroy(glyphs);
    glyphs = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(coloured.data()),
                                                 CAIRO_FORMAT_RGB24, width, height, width * 4);
  }
  void Paint(uint32_t face) {
    cairo_t* cr = cairo_create(target);
    const double fr = ((face >> 16) & 0xFF) / 255.0, fg = ((face >> 8) & 0xFF) / 255.0,
                 fb = (face & 0xFF) / 255.0;
    for (size_t i = 0; i < cells.size(); ++i) {
      const double x = cells[i].x, y = cells[i].y;
      cairo_set_source_rgb(cr, fr, fg, fb);
      cairo_rectangle(cr, x, y, 24, 22);
      cairo_fill(cr);
      const double gx = x + 4, gy = y + 3;
      if (!disabled[i]) {
        cairo_set_source_surface(cr, glyphs, gx - sources[i].x, gy - sources[i].y);
        cairo_rectangle(cr, gx, gy, 16, 16);
        cairo_fill(cr);
        continue;
      }
      cairo_save(cr);
      cairo_rectangle(cr, x, y, 24, 22);
      cairo_clip(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_mask_surface(cr, ink, gx + 1 - sources[i].x, gy + 1 - sources[i].y);
      cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
      cairo_mask_surface(cr, ink, gx - sources[i].x, gy - sources[i].y);
      cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
  }
};

void BM_CairoRepaintBars(benchmark::State& state) {
  static CairoCells cells;
  const bool reload = state.range(0) != 0;
  int n = 0;
  for (auto _ : state) {
    const uint32_t face = reload ? (++n % 2 ? 0xC8C4BC : 0xC0C0C0) : 0xC0C0C0;
    if (reload) cells.Recolour(face);
    cells.Paint(face);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(cells.cells.size()));
}
BENCHMARK(BM_CairoRepaintBars)->ArgName("reload")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
