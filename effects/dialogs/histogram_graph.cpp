#include "effects/dialogs/histogram_graph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/effect_settings.h"
#include "foundation/ui/buffered_paint.h"
#include "framework/wnd/gdi.h"
#include "framework/wnd/wm_entries.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "ui/options/ramp_strip.h"

namespace {

constexpr EffectParam MODE_PARAM = {HGRAPH_KEY_MODE, HGRAPH_DEFAULT_MODE, 0, 1};
constexpr EffectParam PERCENT_PARAM = {HGRAPH_KEY_PERCENT, HGRAPH_DEFAULT_PERCENT, 0, 100};

// Mean plus two standard deviations of the bars normalised to 0..255.
int32_t MeanSdTop(const uint32_t* bars, int32_t count, uint32_t barsMax, int64_t total) {
  const int64_t max = barsMax;
  const int64_t mean = total * 255 / (max * count);
  int64_t squares = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int64_t n = int64_t(bars[i]) * 255 / max;
    squares += n * n;
  }
  const int64_t variance = squares / count - mean * mean;
  const int64_t sd = variance > 0 ? int64_t(std::sqrt(double(variance))) : 0;
  return int32_t((mean + 2 * sd) * max / 256);
}

// The lowest level, counted down from 255, above which the bars' area reaches the share.
int32_t ClipTop(const uint32_t* bars, int32_t count, uint32_t barsMax, int64_t total,
                int32_t percent) {
  const int64_t max = barsMax;
  const int64_t threshold = (total * percent / 100) * 255 / max;
  int64_t cover[256] = {};
  for (int32_t i = 0; i < count; ++i) {
    const int64_t n = int64_t(bars[i]) * 255 / max;
    // The bar stands above every level below its height.
    for (int64_t c = 0; c < n && c < 256; ++c) ++cover[c];
  }
  int32_t level = 255;
  for (int64_t sum = 0; level > 1 && sum < threshold; --level) sum += cover[level];
  return int32_t(level * max / 255);
}

}  // namespace

int32_t HistogramScaleTop(const uint32_t* bars, int32_t count, uint32_t barsMax, int64_t total,
                          int32_t mode, int32_t percent) {
  if (!bars || count <= 0 || barsMax == 0) return 0;
  if (mode == HGRAPH_CLIP_PERCENT && percent == 0) return int32_t(barsMax);
  if (mode == HGRAPH_MEAN_SD) return MeanSdTop(bars, count, barsMax, total);
  return ClipTop(bars, count, barsMax, total, percent);
}

BEGIN_MESSAGE_MAP(CHistogramGraph, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CHistogramGraph::CHistogramGraph()
    : mode(EffectLoadParam(MODE_PARAM)), percent(EffectLoadParam(PERCENT_PARAM)) {}

int32_t CHistogramGraph::ComputeScale() const {
  return HistogramScaleTop(bars, count, barsMax, total, mode, percent);
}

int32_t CHistogramGraph::SetData(const uint32_t* b, const uint32_t* c, int32_t n) {
  bars = b;
  curve = c;
  count = b ? n : 0;
  total = 0;
  barsMax = 0;
  for (int32_t i = 0; i < count; ++i) {
    total += bars[i];
    barsMax = std::max(barsMax, bars[i]);
  }
  return scaleTop = ComputeScale();
}

void CHistogramGraph::SetMode(int32_t m) {
  if (m == mode) return;
  mode = m;
  scaleTop = ComputeScale();
}

void CHistogramGraph::SetPercent(int32_t p) {
  if (p == percent) return;
  percent = p;
  if (mode == HGRAPH_CLIP_PERCENT) scaleTop = ComputeScale();
}

bool CHistogramGraph::ResetScaling() {
  if (mode == HGRAPH_DEFAULT_MODE && percent == HGRAPH_DEFAULT_PERCENT) return false;
  mode = HGRAPH_DEFAULT_MODE;
  percent = HGRAPH_DEFAULT_PERCENT;
  scaleTop = ComputeScale();
  return true;
}

void CHistogramGraph::SaveSettings() const {
  EffectSaveInt(HGRAPH_KEY_MODE, mode);
  EffectSaveInt(HGRAPH_KEY_PERCENT, percent);
}

void CHistogramGraph::OnPaint() {
  CPaintDC paint(this);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  const int cw = client.right, ch = client.bottom;
  if (cw <= 0 || ch <= 0) return;
  UiPaintBuffered(paint.m_hDC, client, [&](HDC dc, const RECT&) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    DrawSunkenFrame(dc, cw, ch);
    const int left = 2, bottom = ch - 3;
    const int w = cw - 4, H = ch - 5;
    if (scaleTop != 0 && w > 0 && H > 0) {
      const auto height = [&](const uint32_t* series, int x) {
        const int64_t h = int64_t(series[int64_t(count) * x / w]) * H / scaleTop;
        return int(std::min<int64_t>(h, H));
      };
      const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
      for (int x = 0; x < w; ++x) {
        const int h = height(bars, x);
        if (h == 0) continue;
        MoveToEx(dc, left + x, bottom, nullptr);
        LineTo(dc, left + x, bottom - h - 1);
      }
      if (curve) {
        const HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        SelectObject(dc, red);
        std::vector<POINT> points(size_t(w) + 1);
        for (int x = 0; x < w; ++x) points[size_t(x)] = {left + x, bottom - height(curve, x)};
        points[size_t(w)] = {left + w, points[size_t(w) - 1].y};
        Polyline(dc, points.data(), w + 1);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(red);
      }
      SelectObject(dc, oldPen);
    }
  });
}
