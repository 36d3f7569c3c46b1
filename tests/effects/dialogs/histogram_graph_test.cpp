// The histogram graph: its top over synthetic histograms in both modes (all zero, no scaling,
// one very tall bar, a total of 10^9 counts that 32-bit products would overflow), what a narrow
// graph samples, when the percent acts, the reset of the scaling, and the drawing of both modes
// with a curve against a reviewed golden.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/dialogs/histogram_graph.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/user/paint.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

std::vector<uint32_t> Flat(uint32_t value) { return std::vector<uint32_t>(256, value); }

// The area of the bars above `top`.
int64_t AreaAbove(const std::vector<uint32_t>& bars, int64_t top) {
  int64_t area = 0;
  for (const uint32_t b : bars) area += b > top ? b - top : 0;
  return area;
}

int32_t Top(const std::vector<uint32_t>& bars, int32_t mode, int32_t percent) {
  CHistogramGraph graph;
  graph.mode = mode;
  graph.percent = percent;
  return graph.SetData(bars.data(), nullptr, int32_t(bars.size()));
}

TEST(HistogramGraph, TopOfSyntheticHistograms) {
  const std::vector<uint32_t> zero = Flat(0);
  std::vector<uint32_t> ramp(256);
  for (int i = 0; i < 256; ++i) ramp[size_t(i)] = uint32_t(10 + i);
  std::vector<uint32_t> tall = ramp;
  tall[128] = 1000 * 137;
  struct Case {
    const char* name;
    const std::vector<uint32_t>* bars;
    int32_t mode, percent, top;
  };
  const Case cases[] = {
      {"all zero, mode 1", &zero, 1, 5, 0},
      {"all zero, mode 0", &zero, 0, 5, 0},
      {"all zero, no scaling", &zero, 0, 0, 0},
      {"no scaling gives the tallest bar", &ramp, 0, 0, 265},
      {"tall bar, no scaling", &tall, 0, 0, 137000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Top(*c.bars, c.mode, c.percent), c.top) << c.name;

  // Mean plus two deviations: the rest fills the graph, the tall bar is cut at the top.
  const int32_t meanSd = Top(tall, 1, 5);
  EXPECT_GT(meanSd, 265);
  EXPECT_LT(meanSd, 137000 / 4);
  // Five percent: about that share of the area lies above the top.
  int64_t total = 0;
  for (const uint32_t b : tall) total += b;
  const int32_t clip = Top(tall, 0, 5);
  const double share = double(AreaAbove(tall, clip)) / double(total);
  EXPECT_GT(share, 0.04);
  EXPECT_LT(share, 0.07);
}

TEST(HistogramGraph, BillionCountsScaleAsSmallOnes) {
  std::vector<uint32_t> small(256), large(256);
  int64_t total = 0;
  for (int i = 0; i < 256; ++i) {
    small[size_t(i)] = uint32_t(100 + (i * 37) % 200);
    large[size_t(i)] = small[size_t(i)] * 20000;
    total += large[size_t(i)];
  }
  ASSERT_GT(total, 1000000000);
  for (const int32_t mode : {0, 1}) {
    const int64_t a = Top(small, mode, 5), b = Top(large, mode, 5);
    EXPECT_NEAR(double(b) / double(a), 20000.0, 20000.0 * 0.02) << "mode " << mode;
    // Same as the 64-bit reference straight from the counts.
    uint32_t max = 0;
    for (const uint32_t v : large) max = std::max(max, v);
    EXPECT_EQ(b, HistogramScaleTop(large.data(), 256, max, total, mode, 5));
  }
}

TEST(HistogramGraph, PercentActsOnlyInClipMode) {
  std::vector<uint32_t> bars = Flat(50);
  bars[10] = 5000;
  CHistogramGraph graph;
  graph.mode = 1;
  graph.percent = 5;
  graph.SetData(bars.data(), nullptr, 256);
  const int32_t meanSd = graph.scaleTop;
  graph.SetPercent(30);
  EXPECT_EQ(graph.scaleTop, meanSd);
  graph.SetMode(0);
  EXPECT_EQ(graph.scaleTop, Top(bars, 0, 30));
  graph.SetPercent(0);
  EXPECT_EQ(graph.scaleTop, 5000);

  EXPECT_TRUE(graph.ResetScaling());
  EXPECT_EQ(graph.GetMode(), 1);
  EXPECT_EQ(graph.GetPercent(), 5);
  EXPECT_EQ(graph.scaleTop, meanSd);
  EXPECT_FALSE(graph.ResetScaling());
}

class HistogramGraphPaint : public ControlHost {
 protected:
  // A graph of that client size over the bars, at the host's (x, y).
  CHistogramGraph& Graph(int x, int y, int w, int h, int id) {
    Make("Static", "", 0, x, y, w, h, id);
    graphs_.emplace_back(std::make_unique<CHistogramGraph>());
    CHistogramGraph& graph = *graphs_.back();
    EXPECT_TRUE(graph.SubclassDlgItem(UINT(id), CWnd::FromHandle(host)));
    return graph;
  }
  // Columns of the graph's inside with any black pixel.
  int DrawnColumns(CHistogramGraph& graph, int w, int h) {
    ::InvalidateRect(graph.m_hWnd, nullptr, TRUE);
    ::UpdateWindow(graph.m_hWnd);
    const HDC dc = ::GetDC(graph.m_hWnd);
    int columns = 0;
    for (int x = 2; x < w - 2; ++x) {
      bool black = false;
      for (int y = 2; y < h - 2 && !black; ++y) black = ::GetPixel(dc, x, y) == RGB(0, 0, 0);
      columns += black;
    }
    ::ReleaseDC(graph.m_hWnd, dc);
    return columns;
  }
  std::vector<std::unique_ptr<CHistogramGraph>> graphs_;
};

TEST_F(HistogramGraphPaint, NarrowGraphShowsEveryFourthEntry) {
  // 64 columns over 256 entries: column x shows entry 4x.
  std::vector<uint32_t> onFours(256, 0), offFours(256, 0);
  for (int i = 0; i < 256; ++i) (i % 4 == 0 ? onFours : offFours)[size_t(i)] = 100;
  CHistogramGraph& graph = Graph(0, 0, 68, 40, 300);
  graph.mode = 0;
  graph.percent = 0;
  graph.SetData(onFours.data(), nullptr, 256);
  EXPECT_EQ(DrawnColumns(graph, 68, 40), 64);
  graph.SetData(offFours.data(), nullptr, 256);
  EXPECT_EQ(DrawnColumns(graph, 68, 40), 0);
  // All zero: the frame alone.
  const std::vector<uint32_t> zero = Flat(0);
  graph.SetData(zero.data(), nullptr, 256);
  EXPECT_EQ(graph.scaleTop, 0);
  EXPECT_EQ(DrawnColumns(graph, 68, 40), 0);
}

TEST_F(HistogramGraphPaint, ModesWithCurveMatchGolden) {
  static std::vector<uint32_t> bars(256), curve(256);
  for (int i = 0; i < 256; ++i) {
    bars[size_t(i)] = uint32_t(200 + 150 * ((i * 7) % 23) + (i > 100 && i < 140 ? 3000 : 0));
    curve[size_t(i)] = bars[size_t((i * 3 / 4 + 32) % 256)];
  }
  bars[60] = 40000;
  const int32_t modes[][2] = {{1, 5}, {0, 5}, {0, 0}};
  for (int k = 0; k < 3; ++k) {
    CHistogramGraph& graph = Graph(4, 4 + 64 * k, 260, 60, 310 + k);
    graph.mode = modes[k][0];
    graph.percent = modes[k][1];
    graph.SetData(bars.data(), curve.data(), 256);
  }
  ::SetWindowPos(host, 0, 0, 0, 268, 200, SWP_NOMOVE | SWP_NOZORDER);
  ::RedrawWindow(host, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpIdle();
  EXPECT_EQ(CompareWindowGolden(host, "effects/dialogs", "histogram_graph_modes"), "");
}

}  // namespace
