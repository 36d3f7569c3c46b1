// Pixel-type conversion: the routes ImgConvert takes by pair and dither mode, the intermediate
// images, the converters that decline, progress and cancellation, the formulas, conversions of
// an image onto itself, and the bit tables on worker threads.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "raster/cache/tile.h"
#include "raster/composite/composite.h"
#include "raster/convert/convert.h"
#include "raster/convert/threshold.h"
#include "raster/image_duplicate.h"
#include "raster/kernels/bit_tables.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"
#include "tests/raster/convert/convert_fixture.h"

namespace {

using Routing = ConvertTest;

// A pattern of every byte of every pixel.
int Pattern(int32_t x, int32_t y, int k) { return (x * 37 + y * 11 + k * 71 + x * y) & 0xFF; }

// Bits get 0 or 1, since Pattern's bytes do not fit one bit: (1, 1) gives 3 % 3 == 0 and is set,
// (2, 1) gives 4 and is clear. IMG_STORE_STRIP suits the tests that pass tileRows[0][0] as the
// whole picture.
ImagePtr Patterned(int32_t type, int32_t w, int32_t h, int32_t storage = IMG_STORE_TILES) {
  ImagePtr image(ImgCreate(type, w, h, 0, 0, storage, nullptr, nullptr));
  Fill(image.get(), [type](int32_t x, int32_t y, int k) {
    return type == IMG_BITS1 ? (x + 2 * y) % 3 == 0 : Pattern(x, y, k);
  });
  return image;
}

// Records each progress report as done and total.
struct Reports {
  std::vector<std::pair<uint32_t, uint32_t>> seen;
  // What the callback answers to each report; 0 asks the conversion to stop.
  int answer = 1;
  static int Callback(uint32_t done, uint32_t total, void* data) {
    auto* r = static_cast<Reports*>(data);
    r->seen.emplace_back(done, total);
    return r->answer;
  }
  // The context keeps a bare pointer to this object, so it must stay in place and outlive the
  // conversions run with that context.
  void Attach(DrawContext* ctx) {
    ctx->progress = Callback;
    ctx->progressData = this;
  }
};

TEST_F(Routing, RectMissingEitherClipAnswersOneAndWritesNothing) {
  struct Case {
    int32_t to;
    int32_t mode;
    const char* route;
  };
  // One case for each path through ImgConvert, as each of them has to deal with an empty area
  // itself.
  const Case cases[] = {{IMG_CMYK32, 0, "tile walk"},
                        {IMG_BITS1, 2, "whole-rect diffusion"},
                        {IMG_RGB24, 0, "compositor"}};
  for (const Case& c : cases) {
    for (bool clipSource : {false, true}) {
      ImagePtr src = Patterned(IMG_GRAY8, 300, 120);
      ImagePtr dst = Tiled(c.to, 300, 120);
      // The clip holds only coordinates 0 to 9, while the area starts at 50, 40 in both images, so
      // nothing is left to convert whichever image carries it.
      const RectL corner = {0, 9, 9, 0};
      ImgSetClipRect(nullptr, clipSource ? src.get() : dst.get(), &corner);
      const std::vector<int> before = Values(dst.get());
      CtxPtr ctx = Context(c.mode);
      // An area clipped away counts as success. 0 is kept for conversions that are declined or
      // stopped.
      EXPECT_EQ(ImgConvert(ctx.get(), dst.get(), 50, 40, src.get(), 50, 40, 30, 30), 1) << c.route;
      ImgSetClipRect(nullptr, dst.get(), nullptr);
      EXPECT_EQ(Values(dst.get()), before) << c.route << " " << clipSource;
    }
  }
}

TEST_F(Routing, SameClassPairsArePlainCompositorCopies) {
  for (int32_t type : {IMG_RGB24, IMG_GRAY8, IMG_CMYK32, IMG_BITS1, IMG_LAB24}) {
    // Source x = 1 goes to destination x = 3, so the 1-bit case has to shift its bits and cannot
    // copy whole bytes.
    ImagePtr src = Patterned(type, 300, 160);
    ImagePtr dst = Tiled(type, 300, 160);
    ImagePtr expected = Tiled(type, 300, 160);
    CtxPtr ctx = Context(2);  // a diffusing mode must not touch a copy
    ASSERT_EQ(ImgConvert(ctx.get(), dst.get(), 3, 2, src.get(), 1, 5, 250, 150), 1) << type;
    // The reference is the compositor called directly without a context, with the same size on
    // both sides so that nothing is scaled.
    ASSERT_EQ(ImgComposite(nullptr, expected.get(), 3, 2, 250, 150, nullptr, src.get(), 1, 5, 250,
                           150, nullptr, COMP_PLAIN),
              1);
    EXPECT_EQ(Values(dst.get()), Values(expected.get())) << type;
  }
}

TEST_F(Routing, CmykToBitsGoesThroughGreyWithThreeFifthsAfterTheFirstStep) {
  ImagePtr cmyk = Patterned(IMG_CMYK32, 40, 30, IMG_STORE_STRIP);
  ImagePtr bits = Strip(IMG_BITS1, 40, 30);
  CtxPtr ctx = Context(3);
  Reports reports;
  reports.Attach(ctx.get());
  // Calls the tile step directly, with strips whose first tile holds the whole picture, so the
  // reports are those of the two steps and not of a walk over tiles.
  ASSERT_EQ(ImgConvertTile(ctx.get(), bits.get(), &bits->tileRows[0][0], 0, 0, cmyk.get(),
                           &cmyk->tileRows[0][0], 0, 0, 40, 30),
            1);
  // Guards the access to seen[0] below.
  ASSERT_FALSE(reports.seen.empty());
  // Tests done / total == 3 / 5 by cross multiplication, which avoids rounding: 60 of 100 gives
  // 300 on both sides. The 64-bit operands keep the products from overflowing.
  EXPECT_EQ(uint64_t{reports.seen[0].first} * 5, uint64_t{reports.seen[0].second} * 3);

  // The same bits as grey first, then the ordered rows.
  ImagePtr grey = Strip(IMG_GRAY8, 40, 30);
  ImagePtr expected = Strip(IMG_BITS1, 40, 30);
  // A context of its own, so the reference conversions add nothing to the reports.
  CtxPtr plain = Context(3);
  ASSERT_EQ(ImgConvert(plain.get(), grey.get(), 0, 0, cmyk.get(), 0, 0, 40, 30), 1);
  ASSERT_EQ(ImgConvert(plain.get(), expected.get(), 0, 0, grey.get(), 0, 0, 40, 30), 1);
  EXPECT_EQ(Values(bits.get()), Values(expected.get()));
}

TEST_F(Routing, BitsToPaletteGoesThroughRgbDitheredByTheMode) {
  PalettePtr greys(PalCreate(PAL_GRAYS, 3));
  // Neither black nor white is an entry, so every pixel misses its colour and the dither modes
  // have an error to work with.
  PalSetEntry(greys.get(), 0, 40, 40, 40);
  PalSetEntry(greys.get(), 1, 150, 150, 150);
  PalSetEntry(greys.get(), 2, 230, 230, 230);
  ImagePtr bits = Patterned(IMG_BITS1, 24, 20, IMG_STORE_STRIP);
  for (int32_t mode : {1, 2, 3}) {
    ImagePtr dst = PalettedImage(greys.get(), 8, 24, 20, IMG_STORE_STRIP);
    ImagePtr rgb = Strip(IMG_RGB24, 24, 20);
    ImagePtr expected = PalettedImage(greys.get(), 8, 24, 20, IMG_STORE_STRIP);
    CtxPtr ctx = Context(mode);
    ASSERT_EQ(ImgConvertTile(ctx.get(), dst.get(), &dst->tileRows[0][0], 0, 0, bits.get(),
                             &bits->tileRows[0][0], 0, 0, 24, 20),
              1);
    // The same route by hand, through an RGB image and with the same context. If the direct call
    // dropped the mode on its second step, the indices would differ.
    ASSERT_EQ(ImgConvert(ctx.get(), rgb.get(), 0, 0, bits.get(), 0, 0, 24, 20), 1);
    ASSERT_EQ(ImgConvert(ctx.get(), expected.get(), 0, 0, rgb.get(), 0, 0, 24, 20), 1);
    EXPECT_EQ(Values(dst.get()), Values(expected.get())) << mode;
  }
}

TEST_F(Routing, ColourIntoLowDepthPalettesOnlyWhereARowHandlesIt) {
  PalettePtr bw(PalCreate(PAL_BW, 0));
  PalettePtr std16(PalCreate(PAL_STD16, 0));
  PalettePtr custom(PalCreate(PAL_COLORS, 16));
  // The components stay in range up to the last entry: i = 15 gives 240, 15, 75.
  for (int i = 0; i < 16; ++i) PalSetEntry(custom.get(), i, i * 16, 255 - i * 16, i * 5);
  struct Target {
    PaletteRec* palette;
    int32_t bits;
    std::vector<int32_t> handledModes;
  };
  // The modes that must answer 1; the other values from 0 to 6 must answer 0. Mode 0 is handled by
  // none of these targets, and the custom palette lacks modes 2 and 3, which the standard 16
  // colours have. A new row converter for one of these pairs needs its mode added here.
  const Target targets[] = {
      {bw.get(), 1, {1}}, {std16.get(), 4, {1, 2, 3, 6}}, {custom.get(), 4, {1, 6}}};
  for (int32_t from : {IMG_RGB24, IMG_GRAY8}) {
    ImagePtr src = Patterned(from, 20, 10, IMG_STORE_STRIP);
    for (const Target& t : targets) {
      for (int32_t mode = 0; mode <= 6; ++mode) {
        ImagePtr dst = PalettedImage(t.palette, t.bits, 20, 10, IMG_STORE_STRIP);
        CtxPtr ctx = Context(mode);
        const bool handled = std::count(t.handledModes.begin(), t.handledModes.end(), mode) > 0;
        EXPECT_EQ(ImgConvert(ctx.get(), dst.get(), 0, 0, src.get(), 0, 0, 20, 10), handled ? 1 : 0)
            << from << " into " << t.bits << " bits, kind " << t.palette->kind << ", mode " << mode;
      }
    }
  }
}

// Dither mode 6 picks among the standard 16 colours; an 8-bit palette that holds them in another
// order (and more colours beside them) gets the indices of its own entries of those colours.
TEST_F(Routing, TheSixteenColourDitherIntoAnEightBitPaletteTakesItsEntries) {
  PalettePtr std16(PalCreate(PAL_STD16, 0));
  PalettePtr reversed(PalCreate(PAL_COLORS, 20));
  for (int i = 0; i < 16; ++i) {
    int r, g, b;
    ASSERT_EQ(PalGetEntry(std16.get(), &r, &g, &b, i), 1);
    // Entry i of the standard palette lands at 15 - i, which is what the expected indices are
    // mirrored by below.
    PalSetEntry(reversed.get(), 15 - i, r, g, b);
  }
  for (int i = 16; i < 20; ++i) PalSetEntry(reversed.get(), i, 90, 20 * i, 7);
  CtxPtr ctx = Context(6);
  for (int32_t from : {IMG_RGB24, IMG_GRAY8}) {
    ImagePtr src = Patterned(from, 24, 10, IMG_STORE_STRIP);
    ImagePtr expected = PalettedImage(std16.get(), 4, 24, 10, IMG_STORE_STRIP);
    ImagePtr dst = PalettedImage(reversed.get(), 8, 24, 10, IMG_STORE_STRIP);
    ASSERT_EQ(ImgConvert(ctx.get(), expected.get(), 0, 0, src.get(), 0, 0, 24, 10), 1);
    ASSERT_EQ(ImgConvert(ctx.get(), dst.get(), 0, 0, src.get(), 0, 0, 24, 10), 1);
    std::vector<int> want = Values(expected.get());
    // Translates standard indices into those of the reversed palette: 0 becomes 15 and 9 becomes
    // 6. Indices written without this translation would show the wrong colours.
    for (int& v : want) v = 15 - v;
    EXPECT_EQ(Values(dst.get()), want) << from;
  }
}

TEST_F(Routing, NearestIntoABitPaletteOfThreeEntriesAnswersZero) {
  // A 1-bit index can name entries 0 and 1 only, so the third entry could never be chosen. The
  // two-entry black and white palette is accepted in this same mode.
  PalettePtr three(PalCreate(PAL_COLORS, 3));
  ImagePtr dst = PalettedImage(three.get(), 1, 16, 4, IMG_STORE_STRIP);
  CtxPtr ctx = Context(1);
  for (int32_t from : {IMG_RGB24, IMG_GRAY8}) {
    ImagePtr src = Patterned(from, 16, 4, IMG_STORE_STRIP);
    EXPECT_EQ(ImgConvert(ctx.get(), dst.get(), 0, 0, src.get(), 0, 0, 16, 4), 0) << from;
  }
}

TEST_F(Routing, SolidGreyTilesThresholdWithoutBeingExpanded) {
  // An image created with a colour starts with tiles that hold that colour and no pixel storage,
  // which the zero byte count below confirms.
  ColorRec light = {CLR_GRAY, CLR_KIND_PLAIN, nullptr, {200}};
  ImagePtr grey(ImgCreate(IMG_GRAY8, 600, 300, 0, 0, IMG_STORE_TILES, &light, nullptr));
  ImagePtr bits = Tiled(IMG_BITS1, 600, 300);
  ASSERT_EQ(TileStorageBytes(grey.get(), 1), 0);
  EXPECT_EQ(ImgThresholdToBits(bits.get(), 0, 0, grey.get(), 0, 0, 600, 300, 128), 1);
  EXPECT_EQ(TileStorageBytes(grey.get(), 1), 0);  // every tile still a colour alone
  const std::vector<int> v = Values(bits.get());
  EXPECT_EQ(std::count(v.begin(), v.end(), 1), 600 * 300);
  // One above the level, so each bit set by the first call must now be cleared. With 200 against
  // 201 the result is 0.
  EXPECT_EQ(ImgThresholdToBits(bits.get(), 0, 0, grey.get(), 0, 0, 600, 300, 201), 1);
  EXPECT_EQ(RowValues(bits.get(), 299), std::vector<int>(600, 0));
}

TEST_F(Routing, ThresholdPacksLevelsAtTheDestinationBitOffset) {
  ImagePtr grey = Strip(IMG_GRAY8, 12, 2);
  Fill(grey.get(), [](int32_t x, int32_t, int) { return x * 20; });
  ImagePtr bits = Strip(IMG_BITS1, 16, 2);
  // Ones beforehand show two things: bits outside the area must be kept, and levels below the
  // threshold must clear their bits rather than skip them.
  Fill(bits.get(), [](int32_t, int32_t, int) { return 1; });
  // Levels 0, 20, ..., 220 from x = 3: set from 120 (x = 6) at threshold 120.
  ASSERT_EQ(ImgThresholdToBits(bits.get(), 3, 0, grey.get(), 0, 0, 12, 2, 120), 1);
  // Bits 0 to 2 and 15 lie outside the area and keep their ones. Source pixel 6 lands on bit 9,
  // and its level of 120 equals the threshold, so equality sets the bit.
  EXPECT_EQ(RowValues(bits.get(), 1),
            (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(Routing, CallbackThatStopsAfterTheFirstTileLeavesTheRest) {
  ImagePtr rgb = Patterned(IMG_RGB24, 300, 60);
  ImagePtr cmyk = Tiled(IMG_CMYK32, 300, 60);
  // With a single tile there would be nothing left to stop before.
  ASSERT_GT(cmyk->tilesAcross, 1);
  CtxPtr ctx = Context(0);
  Reports stop;
  stop.answer = 0;
  stop.Attach(ctx.get());
  // A stopped conversion answers 0, yet what it wrote before the stop stays in the destination.
  EXPECT_EQ(ImgConvert(ctx.get(), cmyk.get(), 0, 0, rgb.get(), 0, 0, 300, 60), 0);
  ImagePtr all = Tiled(IMG_CMYK32, 300, 60);
  ASSERT_EQ(ImgConvert(nullptr, all.get(), 0, 0, rgb.get(), 0, 0, 300, 60), 1);
  const std::vector<int> got = Values(cmyk.get()), want = Values(all.get());
  const TileRec& first = cmyk->tileRows[0][0];
  for (int32_t y = 0; y < 60; ++y) {
    for (int32_t x = 0; x < 300; x += 7) {
      // The rectangle's x1 and top belong to the tile, hence <= and not <.
      const bool inFirst = x <= first.rect.x1 && y <= first.rect.top;
      // Four bytes per CMYK pixel, of which only the first is compared: (7, 1) is at (300 + 7) * 4
      // = 1228. Outside the first tile the new image must still read 0.
      const size_t at = (size_t(y) * 300 + x) * 4;
      EXPECT_EQ(got[at], inFirst ? want[at] : 0) << x << " " << y;
    }
  }
}

TEST_F(Routing, GreyAndEntryBitsFollowTheirFormulas) {
  PalettePtr palette(PalCreate(PAL_COLORS, 4));
  PalSetEntry(palette.get(), 0, 30, 20, 10);  // (10 + 120 + 90) / 10 = 22
  PalSetEntry(palette.get(), 1, 0, 0, 255);   // blue: 25
  PalSetEntry(palette.get(), 2, 26, 200, 1);  // 6G + 3R + B = 1279: clear
  PalSetEntry(palette.get(), 3, 26, 200, 2);  // 1280: set
  ImagePtr indices = PalettedImage(palette.get(), 8, 4, 1, IMG_STORE_STRIP);
  Fill(indices.get(), [](int32_t x, int32_t, int) { return x; });
  ImagePtr grey = Strip(IMG_GRAY8, 4, 1);
  ASSERT_EQ(ImgConvert(nullptr, grey.get(), 0, 0, indices.get(), 0, 0, 4, 1), 1);
  // Grey is (6G + 3R + B) / 10 with the fraction dropped, so 255 gives 25 and 1279 gives 127.
  EXPECT_EQ(RowValues(grey.get(), 0), (std::vector<int>{22, 25, 127, 128}));
  ImagePtr bits = Strip(IMG_BITS1, 4, 1);
  CtxPtr nearest = Context(1);
  ASSERT_EQ(ImgConvert(nearest.get(), bits.get(), 0, 0, indices.get(), 0, 0, 4, 1), 1);
  // Bits go by the same weighted sum: 220, 255 and 1279 stay below 1280 and are clear, and only
  // 1280 sets the bit. That agrees with a grey of 128 or more.
  EXPECT_EQ(RowValues(bits.get(), 0), (std::vector<int>{0, 0, 0, 1}));
  // Grey from CMYK goes through its RGB: blue 255, green 0, red 0 gives 25.
  ImagePtr cmyk = Strip(IMG_CMYK32, 1, 1);
  // Full cyan takes away red and full magenta takes away green, which leaves pure blue.
  Fill(cmyk.get(), [](int32_t, int32_t, int k) { return k == 0 || k == 1 ? 255 : 0; });
  ASSERT_EQ(ImgConvert(nullptr, grey.get(), 0, 0, cmyk.get(), 0, 0, 1, 1), 1);
  EXPECT_EQ(RowValues(grey.get(), 0)[0], 25);
}

TEST_F(Routing, ContextIsLeftAsItWas) {
  PalettePtr std16(PalCreate(PAL_STD16, 0));
  PalettePtr custom(PalCreate(PAL_COLORS, 16));
  ImagePtr src = PalettedImage(std16.get(), 4, 8, 2, IMG_STORE_STRIP);
  ImagePtr dst = PalettedImage(custom.get(), 8, 8, 2, IMG_STORE_STRIP);
  // Indices into a different palette need a change of colours on the way. Whatever the route does
  // with the context, the caller must find its mode unchanged afterwards.
  CtxPtr ctx = Context(3);
  CtxSetOpacity(ctx.get(), 100);
  ASSERT_EQ(ImgConvert(ctx.get(), dst.get(), 0, 0, src.get(), 0, 0, 8, 2), 1);
  EXPECT_EQ(ctx->ditherMode, 3);
  // A conversion copies whatever the context's opacity.
  ImagePtr grey = Patterned(IMG_GRAY8, 8, 2, IMG_STORE_STRIP);
  ImagePtr rgb = Strip(IMG_RGB24, 8, 2);
  ASSERT_EQ(ImgConvert(ctx.get(), rgb.get(), 0, 0, grey.get(), 0, 0, 8, 2), 1);
  // One byte of each RGB pixel is compared with the grey level. Had the opacity of 100 been
  // applied, the levels would have been mixed with the empty destination.
  EXPECT_EQ(RowValues(rgb.get(), 1, 2), RowValues(grey.get(), 1));
}

TEST_F(Routing, AnImageOntoItselfEqualsTheCopyFromADuplicate) {
  PalettePtr palette(PalCreate(PAL_STD236, 0));
  struct Shift {
    int32_t dx, dy;
  };
  for (int32_t type : {IMG_RGB24, IMG_GRAY8, IMG_PALETTED}) {
    // The image overlaps itself, so the order of the copy matters: a shift up and right needs the
    // opposite order from one down and left, or pixels are overwritten before they are read. The
    // part pushed past the edge is clipped.
    for (Shift s : {Shift{1, 1}, Shift{-1, -1}, Shift{7, 0}, Shift{0, 0}}) {
      ImagePtr image =
          type == IMG_PALETTED ? PalettedImage(palette.get(), 8, 300, 300) : Tiled(type, 300, 300);
      // The remainder keeps each byte a valid index of the 236-entry palette; the other types
      // simply use the same values.
      Fill(image.get(), [](int32_t x, int32_t y, int k) { return Pattern(x, y, k) % 236; });
      // One tile's step in place of the zero shift.
      if (s.dx == 0) s.dx = image->tileWidth;
      // `before` is a source that the copy cannot overwrite. `expected` starts from the same
      // pixels too, so the strip a shift does not reach, such as columns 0 to 6 for a shift of 7,
      // also compares equal.
      ImagePtr before(ImgDuplicate(image.get()));
      ImagePtr expected(ImgDuplicate(image.get()));
      CtxPtr ctx = Context(2);
      ASSERT_EQ(ImgConvert(ctx.get(), image.get(), s.dx, s.dy, image.get(), 0, 0, 300, 300), 1);
      ASSERT_EQ(ImgConvert(ctx.get(), expected.get(), s.dx, s.dy, before.get(), 0, 0, 300, 300), 1);
      EXPECT_EQ(Values(image.get()), Values(expected.get()))
          << type << " by " << s.dx << ", " << s.dy;
    }
  }
}

TEST_F(Routing, ThreadsTracingBitAreasAfterTheEngineStartAgree) {
  // The engine start has built the tables the 1-bit scans read.
  ASSERT_NE(g_highBitTable, nullptr);
  ImagePtr grey = Patterned(IMG_GRAY8, 300, 200);
  // Each call makes its own bit image and record; the threads share only the grey source, which
  // they read. A failure gives an empty or short vector instead of an assertion inside a thread.
  auto runsOf = [&]() {
    ImagePtr bits = Tiled(IMG_BITS1, 300, 200);
    std::vector<bool> set;
    if (ImgConvert(nullptr, bits.get(), 0, 0, grey.get(), 0, 0, 300, 200) != 1) return set;
    RecordPtr record(MaskRecFromBitImage(bits.get()));
    if (!record || !record->runs) return set;
    for (int32_t y = 0; y < 200; ++y) {
      for (int32_t x = 0; x < 300; ++x) set.push_back(CovIsSet(record->runs, x, y));
    }
    return set;
  };
  const std::vector<bool> alone = runsOf();
  // Without this check, a failure common to all the calls would compare empty vectors and pass.
  ASSERT_EQ(alone.size(), 300u * 200u);
  // Sized before the threads start, so the references they hold stay valid. Each thread fills a
  // separate vector<bool>, so no two of them write to the same packed bits.
  std::vector<std::vector<bool>> results(4);
  std::vector<std::thread> threads;
  for (auto& r : results) threads.emplace_back([&r, &runsOf] { r = runsOf(); });
  // All threads must be joined before the results are read and before the locals they hold by
  // reference go out of scope.
  for (auto& t : threads) t.join();
  for (const auto& r : results) EXPECT_EQ(r, alone);
}

}  // namespace
