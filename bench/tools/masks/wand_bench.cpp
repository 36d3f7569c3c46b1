// A magic-wand click on a tiled 6000 x 4000 photograph-like RGB document (a sky of gentle
// gradients and grain over a textured ground), seeded in the sky: through the wand's recorded
// command (replace mode, tolerance mode 0 at 20 %, 51 levels a channel), without and with
// anti-aliasing, beside OpenCV's floodFill (mask only, fixed range 51 each way) followed by an
// OR into a document-sized mask. The OpenCV run reports whether its selection equals ours
// pixel for pixel. The trace tool's edge-map rebuild over the same document is timed too. Both
// sides run on one thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "document/commands/rect_tool_command.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/transfer.h"
#include "raster/workers.h"
#include "tools/mask_trace_tool.h"
#include "tools/mask_wand_tool.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

#ifdef LIMNER_PEER_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int DOC_W = 6000, DOC_H = 4000;
constexpr int SKY_ROWS = 1700;          // the top rows
constexpr int SEED_X = 3000, SEED_ROW = 600;  // row counted from the top
constexpr int TOLERANCE_PERCENT = 20;

// The picture top row first, 3 bytes a pixel (blue, green, red).
const std::vector<uint8_t>& Picture() {
  static const std::vector<uint8_t> picture = [] {
    std::vector<uint8_t> p(size_t(DOC_W) * DOC_H * 3);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> grain(-8, 8);
    for (int row = 0; row < DOC_H; ++row) {
      for (int x = 0; x < DOC_W; ++x) {
        uint8_t* px = &p[(size_t(row) * DOC_W + x) * 3];
        int b, g, r;
        if (row < SKY_ROWS) {
          // Blue sky, lighter towards the horizon, with soft clouds.
          const double cloud = 14 * std::sin(x / 410.0) * std::cos(row / 230.0);
          b = 215 + int(cloud) - row / 120;
          g = 160 + int(cloud) + row / 90;
          r = 110 + int(cloud) + row / 80;
        } else {
          // Ground: fields of several colours with their own texture.
          const double wave = std::sin(x / 37.0 + row / 53.0) * std::cos(x / 91.0 - row / 29.0);
          const int field = (x / 700 + row / 500) % 3;
          b = 40 + 30 * field + int(50 * wave);
          g = 90 + 25 * field + int(45 * wave);
          r = 70 + 40 * field + int(35 * wave);
        }
        px[0] = uint8_t(std::clamp(b + grain(random), 0, 255));
        px[1] = uint8_t(std::clamp(g + grain(random), 0, 255));
        px[2] = uint8_t(std::clamp(r + grain(random), 0, 255));
      }
    }
    return p;
  }();
  return picture;
}

// The view the tools work in: the document at 1:1, no window.
class CBenchView : public CToolView {
 public:
  CBenchView() { m_ctx = CtxCreate(); }
  ~CBenchView() override { CtxFree(m_ctx); }
  int ScrollBy(int, int, int, int) override { return 0; }
  void GetClientWithBars(RECT* rect) const override { *rect = {0, 0, DOC_W, DOC_H}; }
  int GetBarPos(int) const override { return 0; }
  void UpdateRulers() override {}
  int InvalidateDocRect(const RectL*, int) override { return 1; }
  void OnDraw(CDC*) override {}
};

// The document with the picture, in a view.
struct Scene {
  CImageDocument* doc = new CImageDocument;
  CBenchView view;
  Scene() {
    ImageHeader* bitmap = ImgCreate(IMG_RGB24, DOC_W, DOC_H, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    const std::vector<uint8_t>& p = Picture();
    // Rows bottom first.
    for (int y = 0; y < DOC_H; ++y)
      ImgWriteRect(bitmap, 0, y, DOC_W, 1, DOC_W * 3, &p[size_t(DOC_H - 1 - y) * DOC_W * 3], 0);
    doc->record = DocFromBitmap(bitmap);
    doc->record->document = doc;
    doc->m_bAutoDelete = FALSE;
    doc->AddView(&view);
  }
  ~Scene() {
    doc->RemoveView(&view);
    delete doc;
  }
};

// The mask top row first, 255 selected.
std::vector<uint8_t> MaskRows(const DocRecord* record) {
  std::vector<uint8_t> out(size_t(DOC_W) * DOC_H, 0);
  if (!record->mask) return out;
  const int stride = ImgRowBytesFor(DOC_W, 8);
  std::vector<uint8_t> bytes(size_t(stride) * DOC_H);
  const ImgReadRequest read = {record->mask, 0, 0, DOC_W, DOC_H, bytes.data()};
  ImgReadRect(&read);
  for (int y = 0; y < DOC_H; ++y)
    for (int x = 0; x < DOC_W; ++x)
      out[size_t(DOC_H - 1 - y) * DOC_W + x] = bytes[size_t(y) * stride + x] ? 255 : 0;
  return out;
}

std::vector<uint8_t> g_ours;  // the last selection without anti-aliasing

void BM_LimnerWand(benchmark::State& state) {
  const int antiAlias = int(state.range(0));
  ImgWorkersSetCount(1);
  Scene scene;
  ToolState s = {};
  s.toolId = TOOL_WAND;
  ToolStateSetToleranceMode(&s, 0);
  ToolStateSetTolerance(&s, TOLERANCE_PERCENT);
  ToolStateSetAntiAlias(&s, antiAlias);
  CMaskWandTool wand(5135);
  wand.m_toolState = &s;
  wand.m_view = &scene.view;
  const int32_t seedY = DOC_H - 1 - SEED_ROW;
  for (auto _ : state) {
    auto* command = new CToolCommand34506(scene.doc, &wand, SEED_X, seedY, SEED_X, seedY);
    const auto start = std::chrono::steady_clock::now();
    if (!command->Run(RUN_COMMIT)) delete command;
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  const std::vector<uint8_t> mask = MaskRows(scene.doc->record);
  size_t selected = 0;
  for (uint8_t v : mask) selected += v != 0;
  state.counters["selected_mpx"] = double(selected) / 1e6;
  if (!antiAlias) g_ours = mask;
  wand.m_view = nullptr;
}
BENCHMARK(BM_LimnerWand)->ArgName("aa")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TraceEdgeMap(benchmark::State& state) {
  ImgWorkersSetCount(1);
  Scene scene;
  CMaskTraceTool trace(7936);
  trace.m_view = &scene.view;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    trace.RebuildEdgeMap();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["built"] = trace.m_edgeMap != nullptr;
  trace.m_view = nullptr;
}
BENCHMARK(BM_TraceEdgeMap)->UseManualTime()->Unit(benchmark::kMillisecond);

#ifdef LIMNER_PEER_OPENCV
constexpr int TOLERANCE_LEVELS = 51;  // the tolerance in levels

void BM_OpenCvFloodFill(benchmark::State& state) {
  cv::setNumThreads(1);
  cv::Mat picture(DOC_H, DOC_W, CV_8UC3, const_cast<uint8_t*>(Picture().data()));
  cv::Mat selection(DOC_H, DOC_W, CV_8U, cv::Scalar(0));
  const cv::Scalar range(TOLERANCE_LEVELS, TOLERANCE_LEVELS, TOLERANCE_LEVELS);
  const int flags = 4 | cv::FLOODFILL_MASK_ONLY | cv::FLOODFILL_FIXED_RANGE | (255 << 8);
  for (auto _ : state) {
    selection.setTo(0);
    const auto start = std::chrono::steady_clock::now();
    cv::Mat mask(DOC_H + 2, DOC_W + 2, CV_8U, cv::Scalar(0));
    cv::floodFill(picture, mask, cv::Point(SEED_X, SEED_ROW), cv::Scalar(), nullptr, range, range,
                  flags);
    cv::bitwise_or(selection, mask(cv::Rect(1, 1, DOC_W, DOC_H)), selection);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  size_t selected = 0, differing = 0;
  for (int row = 0; row < DOC_H; ++row)
    for (int x = 0; x < DOC_W; ++x) {
      const uint8_t v = selection.at<uint8_t>(row, x);
      selected += v != 0;
      if (!g_ours.empty()) differing += (v != 0) != (g_ours[size_t(row) * DOC_W + x] != 0);
    }
  state.counters["selected_mpx"] = double(selected) / 1e6;
  state.counters["differing_px"] = g_ours.empty() ? -1.0 : double(differing);
}
BENCHMARK(BM_OpenCvFloodFill)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
