// The masked-area distortions: the piece walk (masked mode, failures, row order, kernel answers,
// locks, piece positions, sampled runs at each vector level), the mask rules, and the cases that
// show each kernel's character. A source whose pixels name their own position shows where each
// output pixel was read from.
#include <cmath>
#include <random>

#include "distort_util.h"
#include "effects/engine/curve_wave.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/ripple.h"
#include "effects/engine/scatter_drip.h"
#include "effects/engine/spherize_offset.h"
#include "effects/engine/twirl.h"
#include "effects/engine/vignette.h"
#include "raster/composite/composite.h"
#include "raster/painting/paint_region.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace {

// An RGB source whose pixel (x, y) holds x and y (12 bits each), with an all-255 mask when
// asked, so that a masked run reads positions without smoothing.
Plain Coded(int32_t w, int32_t h, bool masked) {
  Plain p = RandomPlain(IMG_RGB24, w, h, false, 1);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* px = p.at(x, y);
      px[0] = uint8_t(x);
      px[1] = uint8_t((x >> 8) | ((y >> 8) << 4));
      px[2] = uint8_t(y);
    }
  if (masked) p.mask.assign(size_t(w) * h, 255);
  return p;
}
struct Pos {
  int32_t x, y;
};
Pos From(const Plain& p, int32_t x, int32_t y) {
  const uint8_t* px = p.at(x, y);
  return {px[0] | (px[1] & 15) << 8, px[2] | (px[1] >> 4) << 8};
}

// A run over the whole image with the area given, into a copy of the source in other tiles:
// what a masked run leaves shows its own position.
Plain RunOver(const DistortRun& run, const Plain& src, const RectL& area, int* result = nullptr) {
  return RunDistort(run, src, src, area, 0, 0, 64, 48, result);
}

RectL Whole(const Plain& p) { return {0, p.h - 1, p.w - 1, 0}; }

DistortRun Twirl(int32_t angle) {
  return [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
    return FxTwirlRun(d, dr, s, sr, a, nullptr, angle);
  };
}
DistortRun Ripple(int32_t waves, int32_t amp, int32_t damp, int32_t kind) {
  return [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
    return FxRippleRun(d, dr, s, sr, a, nullptr, waves, amp, damp, kind);
  };
}
DistortRun Curve(const uint8_t* curve, int32_t strength, int32_t direction, int32_t edge) {
  return [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
    return FxCurveShiftRun(d, dr, s, sr, a, nullptr, strength, direction, edge, curve,
                           ClrPlain(CLR_RGB, 10, 20, 30, 0));
  };
}
DistortRun Wave(int32_t mode, int32_t wavelength, int32_t amp, int32_t angle) {
  return [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
    return FxWaveRun(d, dr, s, sr, a, nullptr, mode, 0, wavelength, amp, angle);
  };
}
DistortRun Spherize(int32_t strength) {
  return [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
    return FxSpherizeRun(d, dr, s, sr, a, nullptr, strength);
  };
}
const uint8_t FILL[4] = {10, 20, 30, 0};
DistortRun Offset(int32_t dx, int32_t dy, int32_t edge) {
  return [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
    return FxOffsetRun(d, dr, s, sr, a, nullptr, dx, dy, 0, edge, FILL);
  };
}
DistortRun Vignette(int32_t shape, int32_t size, int32_t softness) {
  return [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
    return FxVignetteRun(d, dr, s, sr, a, nullptr, 1, shape, size, softness, ColorRec{});
  };
}
constexpr uint64_t SEED = 4242;
DistortRun Scatter(int32_t percent, int32_t background) {
  return [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
    return FxScatterRun(d, dr, s, sr, a, nullptr, 10, 10, percent, background,
                        ClrPlain(CLR_RGB, 10, 20, 30, 0), SEED);
  };
}
DistortRun Drip(int32_t strength, int32_t setting) {
  return [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
    return FxDripRun(d, dr, s, sr, a, nullptr, strength, setting, SEED);
  };
}

// The paint colour the runs get, as an RGB pixel.
Bytes Paint() {
  Bytes out(4);
  FxColorToPixelByType(ClrPlain(CLR_RGB, 10, 20, 30, 0), out.data(), IMG_RGB24);
  return out;
}

// ---- The piece walk

struct Seen {
  std::vector<std::pair<int32_t, int32_t>> at;
  int32_t failOn = -1;
};
Seen* g_seen = nullptr;
int Recorder(const FxPieceArgs* piece, const void*) {
  g_seen->at.push_back({piece->x, piece->y});
  return int32_t(g_seen->at.size()) - 1 == g_seen->failOn ? 7 : FX_DONE;
}

TEST(PieceWalk, PositionsAreRelativeOrAbsoluteAndAKernelAnswerEndsTheWalk) {
  ThreadCount one(1);
  auto dst = Grid(IMG_RGB24, 200, 100, 64, 64);
  auto src = Grid(IMG_RGB24, 200, 100, 64, 64);
  const RectL to = Box(20, 10, 100, 80), from = Box(30, 15, 100, 80), area = Box(25, 12, 150, 85);
  for (bool relative : {false, true}) {
    Seen seen;
    g_seen = &seen;
    EXPECT_EQ(FxPieceWalk(dst->image(), &to, src->image(), &from, &area, nullptr, relative,
                          Recorder, nullptr),
              FX_DONE);
    // The first piece starts at the destination rect's corner; tiles of 64 cut it.
    ASSERT_EQ(seen.at.size(), 4u);
    EXPECT_EQ(seen.at[0].first, 30 - (relative ? 25 : 0));
    EXPECT_EQ(seen.at[0].second, 15 - (relative ? 12 : 0));
    EXPECT_EQ(seen.at[1].first, 30 + 44 - (relative ? 25 : 0));
  }
  Seen seen;
  seen.failOn = 1;
  g_seen = &seen;
  EXPECT_EQ(FxPieceWalk(dst->image(), &to, src->image(), &from, &area, nullptr, true, Recorder,
                        nullptr),
            7);
  EXPECT_EQ(seen.at.size(), 2u);
  g_seen = nullptr;
}

TEST(PieceWalk, MaskedModeOnlyWhenBothImagesCarryMasks) {
  Plain src = Coded(80, 60, false);
  Plain dst = RandomPlain(IMG_RGB24, 80, 60, true, 3);
  const RectL area = Box(5, 5, 60, 40);
  // Only the destination has a mask: the run is unmasked (held to the area) and the mask stays.
  const Plain got = RunDistort(Wave(1, 50, 30, 90), src, dst, area, 0, 0, 64, 64);
  Plain plainDst = dst;
  plainDst.mask.clear();
  const Plain unmasked = RunDistort(Wave(1, 50, 30, 90), src, plainDst, area, 0, 0, 64, 64);
  EXPECT_EQ(got.px, unmasked.px);
  EXPECT_EQ(got.mask, dst.mask);
}

TEST(PieceWalk, AWalkThatCannotBeMadeGivesOutOfMemoryAndChangesNothing) {
  for (int32_t threads : {1, 8}) {
    ThreadCount count(threads);
    const Plain src = RandomPlain(IMG_RGB24, 300, 200, true, 5);
    Tiled s = MakeTiled(src, 64), d = MakeTiled(RandomPlain(IMG_RGB24, 300, 200, true, 6), 64);
    const Plain before = ReadPlain(d.image());
    const RectL whole = Whole(src);
    int result;
    {
      MemoryCeiling ceiling;
      ceiling.Take({1 << 20, 65536, 4096, 1024, 256, 64, 16});
      result = FxTwirlRun(d.image(), &whole, s.image(), &whole, &whole, nullptr, 90);
    }
    EXPECT_EQ(result, FX_NO_MEMORY);
    EXPECT_EQ(ReadPlain(d.image()).px, before.px);
  }
}

int StopAtOnce(uint32_t, uint32_t, uint32_t, void* calls) {
  ++*static_cast<int*>(calls);
  return 0;
}

// A kernel's rows run from the bottom: stopped at its first report, only the bottom row is
// written.
TEST(PieceWalk, RowsRunFromTheBottomAndAStopEndsTheKernel) {
  const Plain src = Coded(40, 30, false);
  Tiled s = MakeTiled(src, 0);
  Plain zero = src;
  std::fill(zero.px.begin(), zero.px.end(), 0);
  Tiled d = MakeTiled(zero, 0);
  int calls = 0;
  FxProgress progress = {};
  progress.callback = StopAtOnce;
  progress.userData = &calls;
  progress.stepCount = 30;
  const int32_t angle = 0;
  FxPieceArgs piece = {d.image()->tileRows[0][0].data, 40, 30, d.image()->rowBytes, IMG_RGB24,
                       Whole(src), s.image(), 0, 0, nullptr, 0, &progress};
  EXPECT_EQ(FxTwirlPiece(&piece, &angle), FX_CANCELLED);
  EXPECT_EQ(calls, 1);
  const Plain got = ReadPlain(d.image());
  EXPECT_TRUE(std::equal(got.px.begin(), got.px.begin() + 40 * 3, src.px.begin()));
  EXPECT_TRUE(std::all_of(got.px.begin() + 40 * 3, got.px.end(), [](uint8_t b) { return !b; }));
}

void ExpectNothingLocked(const ImageHeader* image) {
  for (const ImageHeader* i : {image, static_cast<const ImageHeader*>(image->mask)}) {
    if (!i || !ImgIsTiled(i)) continue;
    for (int32_t r = 0; r < i->tilesDown; ++r)
      for (int32_t c = 0; c < i->tilesAcross; ++c)
        ASSERT_FALSE(TileIsLocked(&i->tileRows[r][c])) << r << " " << c;
  }
}

// In the tile cache, after a run, a stopped run and one that ran out of memory, of every run
// function and on one thread or eight, no tile of either image stays locked.
TEST(PieceWalk, NoTileStaysLockedAfterAnyEnd) {
  ScratchTileCache cache;
  ASSERT_TRUE(cache.Start("distortlocks"));
  static uint8_t curve[256];
  std::fill(std::begin(curve), std::end(curve), 100);
  const std::vector<DistortRun> runs = {Twirl(200), Ripple(10, 50, 80, 2), Curve(curve, 90, 0, 0),
                                        Wave(3, 20, 30, 40), Spherize(-80), Offset(40, 30, 1),
                                        Vignette(1, 90, 50), Scatter(100, 2), Drip(80, 20)};
  for (int32_t threads : {1, 8}) {
    ThreadCount count(threads);
    for (bool masked : {false, true}) {
      const Plain plain = RandomPlain(IMG_RGB24, 700, 500, masked, 8);
      auto make = [&] {
        ImagePtr image(ImgCreate(IMG_RGB24, 700, 500, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
        WriteAll(image.get(), plain.px);
        if (masked) {
          ImagePtr mask(ImgCreate(IMG_MASK8, 700, 500, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
          WriteAll(mask.get(), plain.mask);
          ImgSetMask(nullptr, nullptr, image.get(), mask.release(), nullptr);
        }
        return image;
      };
      ImagePtr src = make(), dst = make();
      ASSERT_TRUE(ImgIsTiled(src.get()) && ImgIsTiled(dst.get()));
      const RectL whole = {0, 499, 699, 0};
      for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i](dst.get(), &whole, src.get(), &whole, &whole), FX_DONE) << i;
        ExpectNothingLocked(src.get());
        ExpectNothingLocked(dst.get());
        int calls = 0;
        FxProgress progress = {};
        progress.callback = StopAtOnce;
        progress.userData = &calls;
        progress.stepCount = 10;
        progress.span = 100;
        progress.granularity = 1;
        const int stopped = [&] {
          // The run functions with the progress record, by their own arguments.
          switch (i) {
            case 0: return FxTwirlRun(dst.get(), &whole, src.get(), &whole, &whole, &progress, 90);
            case 7: return FxScatterRun(dst.get(), &whole, src.get(), &whole, &whole, &progress,
                                        10, 10, 100, 2, ColorRec{}, SEED);
            case 8: return FxDripRun(dst.get(), &whole, src.get(), &whole, &whole, &progress, 80, 20,
                                     SEED);
            default: return FxSpherizeRun(dst.get(), &whole, src.get(), &whole, &whole, &progress, 50);
          }
        }();
        EXPECT_EQ(stopped, FX_CANCELLED) << i;
        ExpectNothingLocked(src.get());
        ExpectNothingLocked(dst.get());
        {
          MemoryCeiling ceiling;
          ceiling.Take({1 << 20, 65536, 4096, 1024, 256, 64, 16});
          EXPECT_EQ(runs[i](dst.get(), &whole, dst.get(), &whole, &whole), FX_NO_MEMORY) << i;
        }
        ExpectNothingLocked(dst.get());
      }
    }
  }
}

// ---- Mask rules

// A source whose mask is 0 everywhere over a destination of pixels 9 and mask 77: rule zero
// writes 0 with mask 0, rule skip leaves both, the copying kernels take the pixels with the
// mask byte 0.
TEST(MaskRules, ZeroSkipAndCopyOnAnUnmaskedSource) {
  static uint8_t flat[256];
  std::fill(std::begin(flat), std::end(flat), 128);
  Plain src = RandomPlain(IMG_RGB24, 90, 70, true, 11);
  std::fill(src.mask.begin(), src.mask.end(), 0);
  Plain dst = src;
  std::fill(dst.px.begin(), dst.px.end(), 9);
  std::fill(dst.mask.begin(), dst.mask.end(), 77);
  const RectL area = Whole(src);
  enum { ZERO, SKIP, COPY };
  const struct {
    const char* name;
    DistortRun run;
    int rule;
  } rows[] = {{"twirl", Twirl(120), ZERO},      {"ripple", Ripple(8, 60, 80, 0), SKIP},
              {"wave", Wave(3, 30, 10, 45), SKIP}, {"spherize", Spherize(70), SKIP},
              {"curve shift", Curve(flat, 100, 0, 0), COPY}, {"offset", Offset(0, 0, 1), COPY}};
  for (const auto& row : rows) {
    const Plain got = RunDistort(row.run, src, dst, area, 0, 0, 64, 64);
    const Plain want = row.rule == SKIP ? dst : src;
    if (row.rule == ZERO) {
      EXPECT_TRUE(std::all_of(got.px.begin(), got.px.end(), [](uint8_t b) { return !b; }))
          << row.name;
    } else {
      EXPECT_EQ(got.px, want.px) << row.name;
    }
    EXPECT_EQ(got.mask, row.rule == SKIP ? dst.mask : src.mask) << row.name;
  }
}

// Unmasked, positions beyond the area are held to it: nothing outside it shows.
TEST(MaskRules, UnmaskedPositionsAreHeldToTheArea) {
  // Paletted pixels are read nearest, so that no neighbour beyond the area is mixed in.
  Plain src = RandomPlain(IMG_PALETTED, 120, 100, false, 12);
  const RectL area = Box(20, 15, 80, 70);
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 120; ++x) *src.at(x, y) = FxInArea(area, x, y) ? 200 : 7;
  for (const DistortRun& run : {Wave(3, 10, 100, 30), Spherize(100), Ripple(2, 100, 80, 0),
                                Twirl(3000)}) {
    const Plain got = RunDistort(run, src, src, area, 0, 0, 64, 64);
    EXPECT_EQ(got.px, src.px);
  }
}

// The sampled run's vector loops give the bytes of its plain one: stretches of positions in a
// tile with fractions 0..1000, broken by positions across tile edges and off the area, at the
// position whose neighbour up and right is a tile's last pixel, with fractions beyond 0..1000
// and with none.
TEST(PieceWalk, SampledRunsGiveTheSameBytesAtEachVectorLevel) {
  const Plain src = RandomPlain(IMG_RGB24, 200, 150, false, 21);
  const Tiled tiled = MakeTiled(src, 64);
  const RectL area = Whole(tiled.image());
  std::mt19937 random(5);
  FxMappedRun run;
  const int32_t n = FX_MAP_CHUNK;
  auto within = [&](int32_t k) { return int32_t(random() % uint32_t(2 * k + 1)) - k; };
  for (int32_t round = 0; round < 300; ++round) {
    const int32_t cx = int32_t(random() % 200), cy = int32_t(random() % 150);
    for (int32_t i = 0; i < n; ++i) {
      run.x[i] = cx + within(4);
      run.y[i] = cy + within(4);
      run.fx[i] = int32_t(random() % 1001);
      run.fy[i] = int32_t(random() % 1001);
      switch (random() % 128) {
        case 0: run.fx[i] = 1001 + int32_t(random() % 500); break;
        case 1: run.fy[i] = -1 - int32_t(random() % 5); break;
        case 2: run.fx[i] = run.fy[i] = 0; break;
        case 3:
          run.x[i] = std::min(cx / 64 * 64 + 62, 198);
          run.y[i] = std::min(cy / 64 * 64 + 62, 148);
          break;
      }
    }
    for (const bool dropHeld : {false, true}) {
      Bytes want;
      for (const FxSampleLevel level : {FX_SAMPLE_PLAIN, FX_SAMPLE_AVX2, FX_SAMPLE_AVX512}) {
        Bytes got(size_t(n) * 3, 7);
        FxSourceFetch f;
        FxFetchBegin(&f, tiled.image(), false);
        ASSERT_EQ(FxPutSampledRun(&f, area, dropHeld, run, n, got.data(), level), FX_DONE);
        ASSERT_EQ(FxFetchEnd(&f, FX_DONE), FX_DONE);
        if (level == FX_SAMPLE_PLAIN)
          want = got;
        else
          EXPECT_EQ(got, want) << "round " << round << " level " << level;
      }
    }
  }
}

// ---- Kernels

TEST(Twirl, TurnsTheEllipseByAnAngleThatFallsOffToTheRim) {
  const Plain src = Coded(1001, 1001, true);
  const RectL area = Whole(src);
  const int32_t c = 500;
  EXPECT_EQ(RunOver(Twirl(0), src, area).px, src.px);
  const Plain turned = RunOver(Twirl(90), src, area);
  // Near the centre the turn is nearly the whole angle, and the other way when negative.
  Pos p = From(turned, c + 20, c);
  EXPECT_NEAR(p.x, c, 2);
  EXPECT_NEAR(p.y, c + 20, 2);
  p = From(RunOver(Twirl(-90), src, area), c + 20, c);
  EXPECT_NEAR(p.x, c, 2);
  EXPECT_NEAR(p.y, c - 20, 2);
  // On and outside the ellipse pixels keep their place.
  for (Pos q : {Pos{0, 0}, Pos{1000, 1000}, Pos{0, c}, Pos{c, 1000}, Pos{c + 354, c + 354}}) {
    EXPECT_EQ(From(turned, q.x, q.y).x, q.x);
    EXPECT_EQ(From(turned, q.x, q.y).y, q.y);
  }
  EXPECT_NE(RunOver(Twirl(360), src, area).px, src.px);
  EXPECT_EQ(RunOver(Twirl(5000), src, area).px, RunOver(Twirl(3959), src, area).px);
}

TEST(Ripple, WaveTableHasRaisedCosineBumpsFallingOutward) {
  double table[100];
  FxRippleTable(table, 100, 1, 60);
  EXPECT_DOUBLE_EQ(table[0], 0);
  EXPECT_EQ(std::max_element(table, table + 100) - table, 50);
  EXPECT_NEAR(table[50], 60, 1e-9);
  FxRippleTable(table, 100, 4, 60);
  for (int32_t i = 0; i < 100; ++i) {
    const int32_t k = i / 25, r = i % 25;
    EXPECT_NEAR(table[i], (1 + std::sin(2 * 3.14159265358979 * r / 25 - 3.14159265358979 / 2)) *
                              (4.0 - k) / 4 * 60 * 0.5, 1e-9);
  }
}

TEST(Ripple, KindsMoveDiagonallyTowardTheCentreOrTurnAboutIt) {
  const Plain src = Coded(201, 161, true);
  const RectL area = Whole(src);
  const int32_t cx = 100, cy = 80;
  EXPECT_EQ(RunOver(Ripple(10, 0, 80, 0), src, area).px, src.px);
  EXPECT_EQ(RunOver(Ripple(10, 0, 80, 1), src, area).px, src.px);
  const Plain diagonal = RunOver(Ripple(6, 5, 80, 0), src, area);
  const Plain radial = RunOver(Ripple(6, 5, 80, 1), src, area);
  int32_t moved = 0, nearer = 0;
  for (int32_t y = 0; y < 161; ++y)
    for (int32_t x = 0; x < 201; ++x) {
      const Pos d = From(diagonal, x, y), r = From(radial, x, y);
      // Along (+D, -D): the two steps cancel but for the rounding down.
      EXPECT_GE((d.x - x) + (d.y - y), -1);
      EXPECT_LE((d.x - x) + (d.y - y), 1);
      moved += d.x != x;
      const double before = std::hypot(x - cx, y - cy), after = std::hypot(r.x - cx, r.y - cy);
      EXPECT_LE(after, before + 1.5);
      nearer += after < before - 1;
    }
  EXPECT_GT(moved, 500);
  EXPECT_GT(nearer, 500);
  // Corners lie outside the ellipse.
  for (Pos q : {Pos{0, 0}, Pos{200, 160}, Pos{0, 160}}) {
    EXPECT_EQ(From(diagonal, q.x, q.y).x, q.x);
    EXPECT_EQ(From(radial, q.x, q.y).y, q.y);
  }
  const Plain turned = RunOver(Ripple(12, 100, 30, 2), src, area);
  EXPECT_EQ(From(turned, cx, cy).x, cx);
  EXPECT_EQ(From(turned, cx, cy).y, cy);
  EXPECT_NE(turned.px, src.px);
}

TEST(CurveShift, ShiftsRowsByTheCurveWithWrapHoldOrFill) {
  uint8_t flat[256], ten[256];
  std::fill(std::begin(flat), std::end(flat), 128);
  // (128 - 118) x 255 x 100 / 25500: a shift of 10 over a width of 255.
  std::fill(std::begin(ten), std::end(ten), 118);
  for (bool masked : {false, true}) {
    const Plain src = Coded(255, 40, masked);
    const RectL area = Whole(src);
    for (int32_t edge : {0, 1, 2})
      for (int32_t direction : {0, 1}) {
        EXPECT_EQ(RunOver(Curve(flat, 100, direction, edge), src, area).px, src.px);
        EXPECT_EQ(RunOver(Curve(ten, 0, direction, edge), src, area).px, src.px);
      }
    const Plain wrapped = RunOver(Curve(ten, 100, 0, 0), src, area);
    const Plain filled = RunOver(Curve(ten, 100, 0, 2), src, area);
    for (int32_t x = 0; x < 255; ++x) {
      EXPECT_EQ(From(wrapped, x, 7).x, x < 245 ? x + 10 : x - 245);
      if (x < 245) continue;
      const uint8_t* f = filled.at(x, 7);
      if (masked) {
        EXPECT_TRUE(!f[0] && !f[1] && !f[2] && !filled.m(x, 7));
      } else {
        EXPECT_TRUE(std::equal(f, f + 3, Paint().data())) << x;
      }
    }
  }
}

TEST(CurveShift, APieceBeyondTheAreaReadsNoFurtherThanTheCurve) {
  static uint8_t curve[256];
  for (int32_t i = 0; i < 256; ++i) curve[i] = uint8_t(i);
  const Plain src = RandomPlain(IMG_RGB24, 100, 100, false, 3);
  Tiled s = MakeTiled(src, 64), d = MakeTiled(src, 64);
  const RectL whole = Whole(src), area = Box(10, 10, 30, 30);
  EXPECT_EQ(FxCurveShiftRun(d.image(), &whole, s.image(), &whole, &area, nullptr, 100, 0, 1,
                            curve, ColorRec{}),
            FX_DONE);
}

TEST(Wave, OneWavelengthOverTheSpanShiftsRowsOrColumns) {
  const int32_t amp = 20;
  // Mode 1 takes the height as span and moves rows sideways by a sine of their height.
  {
    const Plain src = Coded(300, 200, true);
    const Plain got = RunOver(Wave(1, 100, amp, 0), src, Whole(src));
    // (At 100 the sine is a hair off 0, which truncation may take a pixel down.)
    for (auto [y, shift] : {std::pair{0, 0}, {50, -amp}, {100, 0}, {150, amp}}) {
      EXPECT_NEAR(From(got, 150, y).x - 150, shift, y == 100) << y;
      EXPECT_EQ(From(got, 150, y).y, y);
    }
  }
  // Mode 2 the width, and moves columns up and down by a sine of their x.
  {
    const Plain src = Coded(200, 300, true);
    const Plain got = RunOver(Wave(2, 100, amp, 90), src, Whole(src));
    for (auto [x, shift] : {std::pair{0, 0}, {50, amp}, {100, 0}, {150, -amp}}) {
      EXPECT_NEAR(From(got, x, 150).y - 150, shift, x == 100) << x;
      EXPECT_EQ(From(got, x, 150).x, x);
    }
  }
  // A wavelength shorter than a pixel is one pixel: the sine is 0 at every whole position.
  const Plain small = Coded(50, 50, false);
  EXPECT_EQ(RunOver(Wave(3, 1, amp, 30), small, Whole(small)).px, small.px);
}

TEST(Spherize, MovesPositionsAlongTheRadiusWithinTheEllipse) {
  const Plain src = Coded(201, 151, true);
  const RectL area = Whole(src);
  const int32_t cx = 100, cy = 75;
  EXPECT_EQ(RunOver(Spherize(0), src, area).px, src.px);
  for (int32_t strength : {100, -100}) {
    const Plain got = RunOver(Spherize(strength), src, area);
    int32_t moved = 0;
    for (int32_t y = 0; y < 151; ++y)
      for (int32_t x = 0; x < 201; ++x) {
        const Pos p = From(got, x, y);
        const double u = (x - cx) / 100.0, v = (y - cy) / 75.0, q = u * u + v * v;
        if (q >= 1 || (x == cx && y == cy)) {
          EXPECT_TRUE(p.x == x && p.y == y) << x << " " << y;
        } else if (q >= 0.9) {
          // Both profiles vanish at the rim.
          EXPECT_LE(std::abs(p.x - x) + std::abs(p.y - y), 2) << strength;
        }
        const double before = std::hypot(x - cx, y - cy), after = std::hypot(p.x - cx, p.y - cy);
        if (strength < 0) {
          EXPECT_LE(after, before + 1e-9);
        }
        moved += after != before;
      }
    EXPECT_GT(moved, 5000) << strength;
  }
}

// The twirl and the spherize share the work of the pixels mirrored about the centre: a run
// over only part of the area (on one side of the centre, around it, a quadrant, a narrow
// column across the centre) writes there exactly what the run over the whole area writes,
// and nothing outside it.
TEST(Spherize, APartOfTheAreaGetsThePixelsOfTheWholeRun) {
  const Plain src = RandomPlain(IMG_RGB24, 200, 150, false, 21);
  const Plain dst = RandomPlain(IMG_RGB24, 200, 150, false, 22);
  const RectL area = Box(10, 5, 181, 137);  // centre (100, 73)
  const struct {
    const char* name;
    DistortRun run;
  } runs[] = {{"twirl", Twirl(150)}, {"twirl -400", Twirl(-400)}, {"spherize", Spherize(100)},
              {"spherize -70", Spherize(-70)}};
  const RectL parts[] = {Box(10, 5, 60, 137), Box(60, 50, 80, 40), Box(100, 73, 91, 69),
                         Box(99, 5, 3, 137)};
  for (const auto& r : runs) {
    const Plain whole = RunDistort(r.run, src, dst, area, 0, 0, 64, 64);
    for (const RectL& part : parts) {
      Tiled s = MakeTiled(src, 64), d = MakeTiled(dst, 64);
      ASSERT_EQ(r.run(d.image(), &part, s.image(), &part, &area), FX_DONE) << r.name;
      const Plain got = ReadPlain(d.image());
      int32_t wrong = 0;
      for (int32_t y = 0; y < 150; ++y)
        for (int32_t x = 0; x < 200; ++x) {
          const Plain& want = FxInArea(part, x, y) ? whole : dst;
          wrong += !std::equal(got.at(x, y), got.at(x, y) + 3, want.at(x, y));
        }
      EXPECT_EQ(wrong, 0) << r.name << " over " << part.x0 << ", " << part.bottom;
    }
  }
}

// The tables' block is kept from one run for the next, whatever distortion filled it: a run
// whose table lies in a block that another distortion's table left writes what it wrote in a
// block of its own.
TEST(Spherize, ATableInAKeptBlockGivesThePixelsOfANewOne) {
  const Plain src = RandomPlain(IMG_RGB24, 300, 220, false, 23);
  const RectL area = Whole(src);
  const DistortRun runs[] = {Twirl(150), Spherize(100), Spherize(-70), Ripple(6, 40, 80, 1)};
  std::vector<Plain> first;
  for (const DistortRun& run : runs) first.push_back(RunOver(run, src, area));
  // In the other order each run takes the block that the one before it left.
  for (size_t i = std::size(runs); i-- > 0;)
    EXPECT_EQ(RunOver(runs[i], src, area).px, first[i].px) << i;
}

TEST(Offset, MovesTheContentWithWrapHoldOrFill) {
  for (bool masked : {false, true}) {
    const Plain src = Coded(120, 80, masked);
    const RectL area = Whole(src);
    EXPECT_EQ(RunOver(Offset(0, 0, 3), src, area).px, src.px);
    EXPECT_EQ(RunOver(Offset(120, 0, 1), src, area).px, src.px);
    EXPECT_EQ(RunOver(Offset(0, -80, 1), src, area).px, src.px);
    const Plain filled = RunOver(Offset(30, 0, 3), src, area);
    for (int32_t x = 0; x < 120; ++x) {
      const uint8_t* p = filled.at(x, 5);
      if (x >= 30) {
        EXPECT_EQ(From(filled, x, 5).x, x - 30);
      } else if (masked) {
        EXPECT_TRUE(!p[0] && !p[1] && !p[2] && !filled.m(x, 5)) << x;
      } else {
        EXPECT_TRUE(p[0] == 10 && p[1] == 20 && p[2] == 30) << x;
      }
    }
  }
}

TEST(Vignette, KeepsTheShapeAndColoursTheRest) {
  for (bool masked : {false, true}) {
    Plain src = RandomPlain(IMG_RGB24, 200, 100, masked, 13);
    std::fill(src.px.begin(), src.px.end(), 200);
    if (masked) std::fill(src.mask.begin(), src.mask.end(), 255);
    const RectL area = Whole(src);
    // Size 0 with the rectangle colours all (masked: all mask 0).
    const Plain none = RunOver(Vignette(3, 0, 50), src, area);
    if (masked)
      EXPECT_TRUE(std::all_of(none.mask.begin(), none.mask.end(), [](uint8_t b) { return !b; }));
    else
      EXPECT_TRUE(std::all_of(none.px.begin(), none.px.end(), [](uint8_t b) { return !b; }));
  }
  Plain src = RandomPlain(IMG_RGB24, 200, 100, false, 13);
  const RectL area = Whole(src);
  // Softness 0: every pixel the source or the colour.
  for (int32_t shape : {1, 2, 3, 4}) {
    const Plain hard = RunOver(Vignette(shape, 80, 0), src, area);
    for (size_t i = 0; i < hard.px.size(); i += 3) {
      const bool black = !hard.px[i] && !hard.px[i + 1] && !hard.px[i + 2];
      EXPECT_TRUE(black || std::equal(&hard.px[i], &hard.px[i] + 3, &src.px[i])) << shape;
    }
  }
  std::fill(src.px.begin(), src.px.end(), 200);
  // Softness 100 on the ellipse: the blend grows from the centre to the edge.
  const Plain soft = RunOver(Vignette(1, 100, 100), src, area);
  EXPECT_EQ(*soft.at(99, 49), 200);
  for (int32_t x = 100; x < 199; ++x) EXPECT_LE(*soft.at(x + 1, 49), *soft.at(x, 49));
  EXPECT_LT(*soft.at(198, 49), 10);
  // The circle takes the smaller half axis: the sides of a wide area are coloured.
  EXPECT_EQ(*RunOver(Vignette(1, 100, 0), src, area).at(170, 49), 200);
  EXPECT_EQ(*RunOver(Vignette(2, 100, 0), src, area).at(170, 49), 0);
  // Size 140 colours only the far corners.
  const Plain large = RunOver(Vignette(1, 140, 0), src, area);
  for (Pos q : {Pos{199, 0}, Pos{199, 99}, Pos{0, 99}}) EXPECT_EQ(*large.at(q.x, q.y), 0);
  for (Pos q : {Pos{0, 49}, Pos{99, 0}, Pos{199, 49}, Pos{99, 99}}) EXPECT_EQ(*large.at(q.x, q.y), 200);
}

TEST(Scatter, PastesBlocksRightAndUpOverTheBackground) {
  const Plain src = Coded(120, 90, false);
  const RectL whole = Whole(src), area = Box(10, 10, 100, 70);
  // Offset 0 pastes in place.
  EXPECT_EQ(RunOver(Scatter(0, 1), src, whole).px, src.px);
  // Blocks move only right and up: every pixel shows a position at or left of and below it,
  // or the background.
  const Plain moved = RunOver(Scatter(200, 2), src, whole);
  int32_t away = 0;
  for (int32_t y = 0; y < 90; ++y)
    for (int32_t x = 0; x < 120; ++x) {
      const uint8_t* p = moved.at(x, y);
      if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
      const Pos q = From(moved, x, y);
      EXPECT_TRUE(q.x <= x && q.y <= y) << x << " " << y;
      away += q.x != x || q.y != y;
    }
  EXPECT_GT(away, 1000);
  // Outside the area only the background shows: black, white, the colour, the source from the
  // origin, the source merged from the corner.
  Plain dst = RandomPlain(IMG_RGB24, 120, 90, false, 21);
  // The colour as the painter lays it down.
  ImagePtr one = Strip(IMG_RGB24, 1, 1);
  const ColorRec colour = ClrPlain(CLR_RGB, 10, 20, 30, 0);
  ASSERT_TRUE(ImgPaintRegion(nullptr, one.get(), 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr,
                             &colour, 0xC0000));
  const Bytes painted = ReadAll(one.get());
  for (int32_t background = 1; background <= 5; ++background) {
    Plain want = dst;
    if (background == 4) want = src;
    if (background == 5) {
      Tiled merged = MakeTiled(dst, 0), s = MakeTiled(src, 0);
      ASSERT_TRUE(ImgComposite(nullptr, merged.image(), 0, 0, 120, 90, nullptr, s.image(), 0, 0,
                               120, 90, nullptr, 0xC0006));
      want = ReadPlain(merged.image());
    }
    Tiled s = MakeTiled(src, 64), d = MakeTiled(dst, 48);
    ASSERT_EQ(FxScatterRun(d.image(), &whole, s.image(), &whole, &area, nullptr, 10, 10, 100,
                           background, ClrPlain(CLR_RGB, 10, 20, 30, 0), SEED),
              FX_DONE);
    const Plain out = ReadPlain(d.image());
    for (int32_t y = 0; y < 90; ++y)
      for (int32_t x = 0; x < 120; ++x) {
        if (FxInArea(area, x, y)) continue;
        const uint8_t* p = out.at(x, y);
        const uint8_t expected[3][3] = {{0, 0, 0}, {255, 255, 255}, {painted[0], painted[1], painted[2]}};
        if (background <= 3)
          ASSERT_TRUE(std::equal(p, p + 3, expected[background - 1]))
              << background << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
        else
          ASSERT_TRUE(std::equal(p, p + 3, want.at(x, y))) << background << " " << x << " " << y;
      }
  }
  // Masked, the destination mask starts at 0 and only pasted blocks carry mask bytes.
  Plain masked = RandomPlain(IMG_RGB24, 120, 90, true, 22);
  Plain maskedDst = masked;
  std::fill(maskedDst.mask.begin(), maskedDst.mask.end(), 77);
  Tiled s = MakeTiled(masked, 64), d = MakeTiled(maskedDst, 48);
  ASSERT_EQ(FxScatterRun(d.image(), &whole, s.image(), &whole, &area, nullptr, 10, 10, 100, 1,
                         ColorRec{}, SEED),
            FX_DONE);
  const Plain out = ReadPlain(d.image());
  for (int32_t y = 0; y < 90; ++y)
    for (int32_t x = 0; x < 120; ++x)
      if (!FxInArea(area, x, y)) {
        ASSERT_EQ(out.m(x, y), 0) << x << " " << y;
      }
}

// The tile cache with a budget of 20 pages, all held by locked tiles: a destination tile that
// is not in memory cannot be locked, so the background and the blocks cannot be written. The
// block scatter and the drip answer -108 for it, and leave nothing locked.
TEST(Scatter, ATileThatCannotBeWrittenGivesOutOfMemory) {
  BudgetTileCache cache(20 * 65536);
  ASSERT_TRUE(cache.started() && cache.TakeEveryPage());
  {
    ImagePtr dst(ImgCreate(IMG_GRAY8, 512, 512, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
    ImagePtr src = Strip(IMG_GRAY8, 512, 512);
    ASSERT_TRUE(dst && src && ImgIsTiled(dst.get()));
    FillRandom(src.get(), 3);
    const RectL whole = {0, 511, 511, 0};
    for (int32_t background : {1, 4, 5})
      EXPECT_EQ(FxScatterRun(dst.get(), &whole, src.get(), &whole, &whole, nullptr, 10, 10, 50,
                             background, ColorRec{}, SEED),
                FX_NO_MEMORY)
          << background;
    EXPECT_EQ(FxDripRun(dst.get(), &whole, src.get(), &whole, &whole, nullptr, 50, 30, SEED),
              FX_NO_MEMORY);
    for (int32_t r = 0; r < dst->tilesDown; ++r)
      for (int32_t c = 0; c < dst->tilesAcross; ++c)
        EXPECT_FALSE(TileIsLocked(&dst->tileRows[r][c])) << r << "," << c;
  }
}

TEST(Drip, RunsBrighterPixelsDownAndLeavesTheTopRow) {
  const Plain src = RandomPlain(IMG_RGB24, 90, 70, false, 31);
  const RectL whole = Whole(src);
  EXPECT_EQ(RunOver(Drip(0, 50), src, whole).px, src.px);
  // Run setting 0 acts only where the draw is a multiple of 51.
  const Plain rare = RunOver(Drip(100, 0), src, whole);
  int32_t changed = 0;
  for (int32_t y = 0; y < 70; ++y)
    for (int32_t x = 0; x < 90; ++x) {
      if (std::equal(rare.at(x, y), rare.at(x, y) + 3, src.at(x, y))) continue;
      ++changed;
      EXPECT_EQ(FxPositionHash(SEED, x, y) % 32768 % 51, 0u) << x << " " << y;
    }
  EXPECT_GT(changed, 10);
  // The image's top row never changes; masked, the area's top row neither.
  const Plain full = RunOver(Drip(100, 50), src, whole);
  EXPECT_NE(full.px, src.px);
  EXPECT_TRUE(std::equal(full.at(0, 69), full.at(0, 69) + 90 * 3, src.at(0, 69)));
  Plain masked = src;
  masked.mask.assign(size_t(90) * 70, 255);
  const RectL area = Box(5, 5, 80, 50);
  const Plain inArea = RunDistort(Drip(100, 50), masked, masked, area, 0, 0, 64, 48);
  EXPECT_TRUE(std::equal(inArea.at(5, 54), inArea.at(5, 54) + 80 * 3, src.at(5, 54)));
  EXPECT_FALSE(std::equal(inArea.at(5, 30), inArea.at(5, 30) + 80 * 3, src.at(5, 30)));
}

// An area one pixel wide or high has no ellipse: the twirl and the spherize copy it.
TEST(Radial, AnAreaOnePixelAcrossIsCopied) {
  const Plain src = RandomPlain(IMG_RGB24, 40, 30, false, 41);
  const Plain dst = RandomPlain(IMG_RGB24, 40, 30, false, 42);
  for (const RectL& area : {Box(7, 2, 1, 25), Box(3, 9, 30, 1)}) {
    Plain want = dst;
    for (int32_t y = area.bottom; y <= area.top; ++y)
      for (int32_t x = area.x0; x <= area.x1; ++x) std::memcpy(want.at(x, y), src.at(x, y), 3);
    for (const DistortRun& run : {Twirl(300), Spherize(-100), Spherize(100)})
      EXPECT_EQ(RunDistort(run, src, dst, area, 0, 0, 64, 64).px, want.px);
  }
}

}  // namespace
