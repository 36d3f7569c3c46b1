// One paint-brush stroke of 2000 pixels, from (1000, 800) to (2600, 2000), with a soft round nib
// of size 100 (softness 50, anti-aliased) at spacing 25 % (81 dabs) and 1 % (2001 dabs): through
// the paint engine into a tiled 4000 x 3000 RGB document whose undo record keeps every dab's
// area, beside pixman (per dab a 256-stop radial gradient of the nib's profile as the mask of an
// OVER of solid black onto x8r8g8b8) and cairo (cairo_mask of the same radial pattern onto an
// RGB24 surface), at the same dab centres. Each reports ms per stroke; the peers also the mean
// difference of their picture from ours, as a check that all three paint the same stroke.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/commands/image_undo.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/transfer.h"
#include "tools/brushes/nib_shapes.h"
#include "tools/brushes/paint_stroke_engine.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"

#ifdef LIMNER_BENCH_PIXMAN
#include <pixman.h>
#endif
#ifdef LIMNER_BENCH_CAIRO
#include <cairo.h>
#endif

namespace {

constexpr int DOC_W = 4000, DOC_H = 3000;
constexpr int SIZE = 100, SOFTNESS = 50;
constexpr double X0 = 1000, Y0 = 800, X1 = 2600, Y1 = 2000;

// The dab centres of a spacing, in pixels with y down (the peers' rows), first to last.
std::vector<std::pair<double, double>> Centres(int spacingPercent) {
  const double length = std::hypot(X1 - X0, Y1 - Y0);
  const int steps = int(std::lround(length / (SIZE * spacingPercent / 100.0)));
  std::vector<std::pair<double, double>> c;
  for (int i = 0; i <= steps; ++i)
    c.push_back({X0 + (X1 - X0) * i / steps, Y0 + (Y1 - Y0) * i / steps});
  return c;
}

// The document's rows top first as 0xRRGGBB, for the checks.
std::vector<uint32_t> RowsOf(ImageHeader* image) {
  const int stride = ImgRowBytesFor(image->width, 24);
  std::vector<uint8_t> bytes(size_t(stride) * image->height);
  const ImgReadRequest read = {image, 0, 0, image->width, image->height, bytes.data()};
  ImgReadRect(&read);
  std::vector<uint32_t> out(size_t(image->width) * image->height);
  for (int y = 0; y < image->height; ++y) {
    const uint8_t* row = bytes.data() + size_t(image->height - 1 - y) * stride;
    for (int x = 0; x < image->width; ++x)
      out[size_t(y) * image->width + x] =
          uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
  }
  return out;
}

std::vector<uint32_t> g_ours[2];  // the last stroke of each spacing

// The engine with every dab's area kept by the stroke's undo record.
class CUndoPaintEngine : public CPaintStrokeEngine {
 public:
  void PaintDab(POINT source, const RectL& sourceRect, POINT target, const RectL& targetRect,
                ImageHeader* mask, const RectL& maskRect, int bristle) override {
    undo->AddRect(targetRect);
    CPaintStrokeEngine::PaintDab(source, sourceRect, target, targetRect, mask, maskRect, bristle);
  }
  CImageUndo* undo = nullptr;
};

class CBlackOwner : public CToolBase {
 public:
  CBlackOwner() {
    m_ctx = CtxCreate();
    const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0);
    CtxSetForeColor(nullptr, m_ctx, &black);
  }
};

void BM_LimnerStroke(benchmark::State& state) {
  const int spacing = int(state.range(0));
  const auto centres = Centres(spacing);
  ToolState s = {};
  s.toolId = TOOL_PAINT_FAMILY;
  s.nib.size = SIZE;
  s.nib.roundness = 100;
  s.nib.softness = SOFTNESS;
  s.nib.antiAlias = 1;
  s.nib.spacing = spacing;
  s.nib.bristles = 1;
  s.nib.brushType = 1;
  s.nib.mergeModeId = MERGE_NAME_NORMAL;
  CBlackOwner owner;
  CUndoPaintEngine engine;
  engine.Setup(&s);
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  for (auto _ : state) {
    auto* doc = new CImageDocument;
    doc->record =
        DocFromBitmap(ImgCreate(IMG_RGB24, DOC_W, DOC_H, 0, 0, IMG_STORE_TILES, &white, nullptr));
    doc->record->document = doc;
    const auto start = std::chrono::steady_clock::now();
    engine.undo = new CImageUndo(doc, "Stroke", 0, UNDO_CAPTURE_AREA);
    engine.BeginStroke(&owner, doc->record, doc->record);
    for (const auto& [x, y] : centres) {
      const int tx = int(std::lround(x * 256)), ty = int(std::lround((DOC_H - y) * 256));
      engine.SetDabPosition(tx, ty, tx, ty);
      engine.PaintDabs();
    }
    engine.EndStroke();
    engine.undo->Finish();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    g_ours[spacing == 1] = RowsOf(doc->record->objects->bitmap);
    delete engine.undo;
    delete doc;
  }
  state.counters["dabs"] = double(centres.size());
}
BENCHMARK(BM_LimnerStroke)->Arg(25)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The nib's soft profile as 256 stops at radii sqrt(i / 255) of the nib's radius.
void ProfileStops(double* offsets, double* alphas) {
  int32_t profile[NIB_PROFILE_STEPS];
  NibSoftProfile(profile, SOFTNESS);
  for (int i = 0; i < NIB_PROFILE_STEPS; ++i) {
    offsets[i] = std::sqrt(i / 255.0);
    alphas[i] = profile[i] / 255.0;
  }
}

// Mean absolute difference per channel from our last stroke of the spacing.
double MeanDifference(const uint32_t* pixels, ptrdiff_t stride, int spacing) {
  const std::vector<uint32_t>& ours = g_ours[spacing == 1];
  if (ours.empty()) return -1;
  double sum = 0;
  for (int y = 0; y < DOC_H; ++y)
    for (int x = 0; x < DOC_W; ++x) {
      const uint32_t a = ours[size_t(y) * DOC_W + x], b = pixels[y * stride + x];
      for (int shift : {0, 8, 16}) sum += std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF));
    }
  return sum / (3.0 * DOC_W * DOC_H);
}

#ifdef LIMNER_BENCH_PIXMAN
void BM_PixmanStroke(benchmark::State& state) {
  const int spacing = int(state.range(0));
  const auto centres = Centres(spacing);
  double offsets[NIB_PROFILE_STEPS], alphas[NIB_PROFILE_STEPS];
  ProfileStops(offsets, alphas);
  pixman_gradient_stop_t stops[NIB_PROFILE_STEPS];
  for (int i = 0; i < NIB_PROFILE_STEPS; ++i)
    stops[i] = {pixman_double_to_fixed(offsets[i]), {0, 0, 0, uint16_t(alphas[i] * 0xFFFF)}};
  const pixman_color_t black = {0, 0, 0, 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&black);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, DOC_W, DOC_H, nullptr, 0);
  const int side = SIZE + 2;
  for (auto _ : state) {
    auto* data = pixman_image_get_data(dst);
    std::fill(data, data + size_t(DOC_W) * DOC_H, 0xFFFFFFFFu);
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [x, y] : centres) {
      const int left = int(std::floor(x)) - side / 2, top = int(std::floor(y)) - side / 2;
      const pixman_point_fixed_t centre = {pixman_double_to_fixed(x - left),
                                           pixman_double_to_fixed(y - top)};
      pixman_image_t* gradient = pixman_image_create_radial_gradient(
          &centre, &centre, 0, pixman_double_to_fixed(SIZE / 2.0), stops, NIB_PROFILE_STEPS);
      pixman_image_composite32(PIXMAN_OP_OVER, solid, gradient, dst, 0, 0, 0, 0, left, top, side,
                               side);
      pixman_image_unref(gradient);
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["dabs"] = double(centres.size());
  state.counters["mean_diff"] = MeanDifference(pixman_image_get_data(dst),
                                               pixman_image_get_stride(dst) / 4, spacing);
  pixman_image_unref(dst);
  pixman_image_unref(solid);
}
BENCHMARK(BM_PixmanStroke)->Arg(25)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

#ifdef LIMNER_BENCH_CAIRO
void BM_CairoStroke(benchmark::State& state) {
  const int spacing = int(state.range(0));
  const auto centres = Centres(spacing);
  double offsets[NIB_PROFILE_STEPS], alphas[NIB_PROFILE_STEPS];
  ProfileStops(offsets, alphas);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, DOC_W, DOC_H);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_surface_flush(surface);
    const auto start = std::chrono::steady_clock::now();
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const auto& [x, y] : centres) {
      cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, SIZE / 2.0);
      for (int i = 0; i < NIB_PROFILE_STEPS; ++i)
        cairo_pattern_add_color_stop_rgba(p, offsets[i], 0, 0, 0, alphas[i]);
      cairo_save(cr);
      cairo_rectangle(cr, x - SIZE / 2.0 - 1, y - SIZE / 2.0 - 1, SIZE + 2, SIZE + 2);
      cairo_clip(cr);
      cairo_mask(cr, p);
      cairo_restore(cr);
      cairo_pattern_destroy(p);
    }
    cairo_surface_flush(surface);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["dabs"] = double(centres.size());
  state.counters["mean_diff"] = MeanDifference(
      reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)),
      cairo_image_surface_get_stride(surface) / 4, spacing);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoStroke)->Arg(25)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!ImgEngineStart()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  ImgEngineStop();
  benchmark::Shutdown();
  return 0;
}
