// Painting a colour through mask images read from their tiles (by spans of equal bytes, solid
// tiles as one run) and read from their coverage runs: both give the same image, for masks of
// solid tiles, long spans, alternating bytes, random bytes and stored tiles of one level each,
// placed across tile edges, under several codes and opacities, with and without 0 bytes ending
// runs; and a plain paint gives the exact blend of each pixel toward the colour by its mask
// byte.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "raster/kernels/kernel_math.h"
#include "raster/kernels/merge_codes.h"
#include "raster/painting/paint_region.h"
#include "raster/runs/coverage.h"
#include "tests/raster/painting/paint_fixture.h"

namespace painting_test {
namespace {

using Level = std::function<uint8_t(int32_t x, int32_t y)>;

// Every byte of a tiled image from fn(byte index in the row, y), tile by tile.
void Write(ImageHeader* image, const Level& fn) {
  const int n = ImgBytesPerPixel(image->type);
  for (int32_t r = 0; r < image->tilesDown; ++r) {
    for (int32_t c = 0; c < image->tilesAcross; ++c) {
      TileRec* tile = &image->tileRows[r][c];
      ASSERT_EQ(TileLockForWrite(tile), 1);
      for (int32_t y = tile->rect.bottom; y <= tile->rect.top; ++y) {
        uint8_t* row = TileRowAddress(tile, y);
        for (int32_t b = 0; b < (tile->rect.x1 - tile->rect.x0 + 1) * n; ++b) {
          row[b] = fn(tile->rect.x0 * n + b, y);
        }
      }
      TileUnlock(tile);
    }
  }
}

std::vector<uint8_t> Read(ImageHeader* image) {
  const int n = ImgBytesPerPixel(image->type);
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) {
      TileRec* tile = ImgTileAt(image, x, y);
      EXPECT_EQ(TileLockForRead(tile), 1);
      const uint8_t* p = TileRowAddress(tile, y) + (x - tile->rect.x0) * n;
      out.insert(out.end(), p, p + n);
      TileUnlock(tile);
    }
  }
  return out;
}

struct MaskKind {
  const char* name;
  Level level;
  bool solid;  // tiles made solid of 0, 255 and 100 after the levels are written
};

class MaskSpans : public CachedPaintTest {};

TEST_F(MaskSpans, TilesAndCoverageRunsPaintAlike) {
  constexpr int32_t kWidth = 600, kHeight = 330, kMaskWidth = 560, kMaskHeight = 300;
  std::mt19937 rng(21);
  std::vector<uint8_t> noise(size_t(kMaskWidth) * kMaskHeight);
  for (auto& b : noise) b = rng() % 4 == 0 ? 0 : rng() % 3 == 0 ? 255 : uint8_t(rng());
  const MaskKind kinds[] = {
      // Tiles of 0, 255 and 100; the last tile of each row keeps a gradient.
      {"solid tiles", [](int32_t x, int32_t y) { return uint8_t(x + y); }, true},
      {"long spans",
       [](int32_t x, int32_t y) {
         const int32_t k = (x + 7 * y) / 37 % 4;
         return uint8_t(k == 0 ? 0 : k == 1 ? 255 : k == 2 ? 90 + x % 7 : 255);
       },
       false},
      {"alternating bytes",
       [](int32_t x, int32_t y) { return uint8_t(x % 2 ? (y % 2 ? 255 : 77) : (y % 3 ? 0 : 255)); },
       false},
      {"random bytes", [&](int32_t x, int32_t y) { return noise[size_t(y) * kMaskWidth + x]; },
       false},
      // Stored tiles of one level each (255, 0, 90, 140), one of them broken by a byte; a tile
      // of 255 covers whole image tiles.
      {"one-level tiles",
       [](int32_t x, int32_t y) {
         static constexpr uint8_t kLevels[4] = {255, 0, 90, 140};
         return x == 300 && y == 200 ? uint8_t(7) : kLevels[(x / 256 * 3 + y / 256) % 4];
       },
       false},
  };
  struct Paint {
    int code;
    int opacity;
    int skipZero;
  };
  const Paint paints[] = {{MERGE_NORMAL, 255, 1},
                          {MERGE_NORMAL, 128, 1},
                          {MERGE_MULTIPLY, 255, 1},
                          {MERGE_HUE, 200, 1},
                          {MERGE_NORMAL, 255, 0}};
  const ColorRec colour = Rgb(250, 120, 9);
  const RectL maskAt = {23, 17 + kMaskHeight - 1, 23 + kMaskWidth - 1, 17};
  for (const MaskKind& kind : kinds) {
    for (const Paint& paint : paints) {
      std::vector<uint8_t> painted[2];
      for (int fromRuns = 0; fromRuns < 2; ++fromRuns) {
        ImagePtr mask = Tiled(IMG_MASK8, kMaskWidth, kMaskHeight);
        Write(mask.get(), kind.level);
        for (int32_t t = 0; kind.solid && t < mask->tilesAcross * mask->tilesDown; ++t) {
          const int32_t c = t % mask->tilesAcross, r = t / mask->tilesAcross;
          if (c == mask->tilesAcross - 1) continue;
          const int k = (c + r) % 3;
          const ColorRec level = Gray(k == 0 ? 0 : k == 1 ? 255 : 100);
          ASSERT_EQ(TileSetSolid(&mask->tileRows[r][c], &level), 1);
        }
        if (fromRuns) {
          ASSERT_EQ(ImgBuildCoverage(mask.get()), 1);
        }
        ImagePtr image = Tiled(IMG_RGB24, kWidth, kHeight);
        Write(image.get(), [](int32_t b, int32_t y) { return uint8_t(b * 5 + y * 3); });
        CtxSetMergeMode(ctx_, paint.code);
        CtxSetOpacity(ctx_, uint8_t(paint.opacity));
        ctx_->maskImageFlag = paint.skipZero;
        ASSERT_EQ(ImgPaintRegion(ctx_, image.get(), 5, 3, kWidth - 9, kHeight - 8, nullptr,
                                 nullptr, mask.get(), &maskAt, &colour,
                                 uint32_t(paint.code) | PAINT_EXTRA_MASK),
                  1);
        painted[fromRuns] = Read(image.get());
        // Read from its tiles, a solid tile of any level stays solid.
        if (kind.solid && !fromRuns) {
          EXPECT_NE(TileSolidColor(&mask->tileRows[1][1]), nullptr);
        }

        // A plain paint blends each pixel toward the colour by its mask byte.
        if (paint.code != MERGE_NORMAL || paint.opacity != 255) continue;
        const std::vector<uint8_t> levels = Read(mask.get());
        const uint8_t bgr[3] = {colour.comp[0], colour.comp[1], colour.comp[2]};
        for (int32_t y = 0; y < kHeight; ++y) {
          for (int32_t x = 0; x < kWidth; ++x) {
            const bool inside = x >= 23 && x < 23 + kMaskWidth && y >= 17 &&
                                y < 17 + kMaskHeight && x >= 5 && x < kWidth - 4 && y >= 3 &&
                                y < kHeight - 5;
            const uint32_t a =
                inside ? levels[size_t(y - 17) * kMaskWidth + size_t(x - 23)] : 0;
            for (int c = 0; c < 3; ++c) {
              const uint32_t b = uint32_t(x) * 3 + c;
              const uint32_t before = uint8_t(b * 5 + y * 3);
              ASSERT_EQ(painted[fromRuns][(size_t(y) * kWidth + x) * 3 + c],
                        KrnExactBlend(before, bgr[c], a))
                  << kind.name << " runs " << fromRuns << " at " << x << "," << y;
            }
          }
        }
      }
      EXPECT_EQ(painted[0], painted[1]) << kind.name << " code " << paint.code << " opacity "
                                        << paint.opacity << " skip zero " << paint.skipZero;
    }
  }
}

}  // namespace
}  // namespace painting_test
