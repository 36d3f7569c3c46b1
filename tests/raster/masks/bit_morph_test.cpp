// One-bit neighbourhood operations: the outline, difference and crack of a full source, rows
// written upside down, ORing into a destination, refused geometry, and every family and flag
// against a pixel-by-pixel reading of the rules over all bit alignments and widths 1 to 40.
#include "raster/masks/bit_morph.h"

#include <gtest/gtest.h>

#include <random>

#include "raster/cache/image_fill.h"
#include "raster/kernels/merge_codes.h"
#include "tests/raster/masks/mask_test_util.h"

namespace {

using namespace mask_test;

// Builds small tiled one-bit images, runs ImgBitMorph or ImgBitMorphMerge on them and reads the
// destination back pixel by pixel. Hand-drawn pictures fix what each family does to a solid block;
// Rules then works the same families out from single pixels, and the sweep holds the operation to
// it at shifting bit positions. Because ORing keeps old bits, the sweep copies the destination
// before the call and edits that copy into the expected result. Row 0 is the bottom row
// throughout, and rects list left, top, right, bottom with both ends included.
class BitMorph : public TiledMaskTest {};

// The tests count on a new image being clear: the merge test uses one as its empty image, and the
// reversed rows are also compared in columns outside the rect.
ImagePtr Bits(int32_t w, int32_t h) {
  return ImagePtr(ImgCreate(IMG_BITS1, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
}

std::vector<bool> Read(const ImageHeader* image) {
  std::vector<bool> out;
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) out.push_back(Bit(image, x, y));
  }
  return out;
}

template <class Fn>
void Write(ImageHeader* image, Fn fn) {
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) SetBit(image, x, y, fn(x, y));
  }
}

// The pixels of the full source's result that are set, as a picture of rows from the top.
std::vector<std::string> Picture(const ImageHeader* image) {
  std::vector<std::string> rows;
  for (int32_t y = image->height - 1; y >= 0; --y) {
    std::string row;
    for (int32_t x = 0; x < image->width; ++x) row += Bit(image, x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// Pixels beyond the image count as clear, and that decides these pictures: a solid block has no
// clear pixel to outline, its border differs from the outside, and the crack, which looks right
// and down only, marks the last column and the bottom row.
TEST_F(BitMorph, FullSource) {
  ImagePtr src = Bits(6, 4), dst = Bits(6, 4);
  ImgFill(src.get(), 255);
  struct Case {
    const char* what;
    int32_t flags;
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      {"outline", BIT_MORPH_OUTLINE, {"......", "......", "......", "......"}},
      {"outline, first-byte variant", BIT_MORPH_OUTLINE_ALT, {"......", "......", "......", "......"}},
      {"difference", BIT_MORPH_DIFFERENCE, {"######", "#....#", "#....#", "######"}},
      {"crack", 0, {".....#", ".....#", ".....#", "######"}},
      {"crack with the top", BIT_MORPH_CRACK_TOP, {"######", ".....#", ".....#", "######"}},
  };
  for (const Case& c : cases) {
    // A destination full of set bits shows that a call without the OR flag clears what it does not
    // set.
    ImgFill(dst.get(), 255);
    ASSERT_EQ(ImgBitMorph(src.get(), dst.get(), nullptr, 0, 0, c.flags), 1) << c.what;
    EXPECT_EQ(Picture(dst.get()), c.picture) << c.what;
  }
}

TEST_F(BitMorph, ReverseOrAndRefusals) {
  // A shape ORed with its outline grows by one pixel in every direction.
  ImagePtr src = Bits(9, 7), dst = Bits(9, 7);
  Write(src.get(), [](int32_t x, int32_t y) { return (x == 3 && y == 3) || (x == 4 && y == 2); });
  // The destination starts as a copy of the shape, since the outline alone leaves the shape's own
  // pixels clear.
  Write(dst.get(), [&](int32_t x, int32_t y) { return Bit(src.get(), x, y); });
  ASSERT_EQ(ImgBitMorph(src.get(), dst.get(), nullptr, 0, 0, BIT_MORPH_OUTLINE | BIT_MORPH_OR), 1);
  EXPECT_EQ(Picture(dst.get()), (std::vector<std::string>{".........", ".........", "..###....",
                                                           "..####...", "..####...", "...###...",
                                                           "........."}));
  // Upside down: the rect's lowest row lands on the highest row of the span.
  ImagePtr flipped = Bits(9, 7), upright = Bits(9, 7);
  // Columns 1 to 7 and rows 1 to 5 land on the same place in the destination, so mirrored row y
  // holds what upright row 6 - y holds: 1 pairs with 5, 2 with 4.
  const RectL rect = {1, 5, 7, 1};
  ASSERT_EQ(ImgBitMorph(src.get(), upright.get(), &rect, 1, 1, BIT_MORPH_DIFFERENCE), 1);
  ASSERT_EQ(ImgBitMorph(src.get(), flipped.get(), &rect, 1, 1,
                        BIT_MORPH_DIFFERENCE | BIT_MORPH_REVERSE),
            1);
  for (int32_t y = 1; y <= 5; ++y) {
    for (int32_t x = 0; x < 9; ++x) ASSERT_EQ(Bit(flipped.get(), x, y), Bit(upright.get(), x, 6 - y));
  }
  // Refusals write nothing.
  ImagePtr mask = Mask(9, 7);
  ImagePtr small = Bits(5, 5);
  ImgFill(small.get(), 255);
  const std::vector<bool> before = Read(small.get());
  const RectL outside = {5, 8, 8, 4};
  // This 5 by 5 rect fits the small image exactly, so an offset of 1 either way is the sole reason
  // for those two refusals.
  const RectL corner = {0, 4, 4, 0};
  EXPECT_EQ(ImgBitMorph(mask.get(), small.get(), nullptr, 0, 0, 0), 0);
  EXPECT_EQ(ImgBitMorph(src.get(), mask.get(), &corner, 0, 0, 0), 0);
  EXPECT_EQ(ImgBitMorph(src.get(), small.get(), nullptr, 0, 0, 0), 0);       // too large
  EXPECT_EQ(ImgBitMorph(src.get(), small.get(), &corner, 1, 0, 0), 0);       // far column out
  EXPECT_EQ(ImgBitMorph(src.get(), small.get(), &corner, 0, 1, 0), 0);       // far row out
  EXPECT_EQ(ImgBitMorph(src.get(), small.get(), &outside, 0, 0, 0), 0);      // past the source
  const RectL smaller = {0, 2, 2, 0};
  EXPECT_EQ(ImgBitMorph(src.get(), small.get(), &smaller, -1, 0, 0), 0);
  EXPECT_EQ(ImgBitMorph(src.get(), small.get(), &smaller, 0, -1, 0), 0);
  const RectL below = {0, 2, 2, -1};
  EXPECT_EQ(ImgBitMorph(src.get(), small.get(), &below, 0, 0, 0), 0);
  EXPECT_EQ(Read(small.get()), before);
  EXPECT_EQ(ImgBitMorphMerge(mask.get(), small.get()), 0);
}

// The result of every family and flag by the rules, pixel by pixel.
struct Rules {
  const ImageHeader* src;
  bool S(int32_t x, int32_t y) const {
    // The bounds are tested first, so Bit is never asked for a pixel outside the image; such
    // pixels read as clear.
    return x >= 0 && y >= 0 && x < src->width && y < src->height && Bit(src, x, y);
  }
  bool Pixel(int32_t family, int32_t x, int32_t y) const {
    const bool c = S(x, y);
    // Both crack families share the comparison with the pixels below, right and below right; the
    // extra that BIT_MORPH_CRACK_TOP brings depends on the rect, so the sweep adds it.
    if (family == BIT_MORPH_CRACK_TOP || family == 0) {
      return c != S(x, y - 1) || c != S(x + 1, y - 1) || c != S(x + 1, y);
    }
    bool any = false, differs = false;
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        any = any || S(x + dx, y + dy);
        differs = differs || S(x + dx, y + dy) != c;
      }
    }
    return family == BIT_MORPH_DIFFERENCE ? differs : !c && any;
  }
};

TEST_F(BitMorph, EveryAlignmentAndWidth) {
  std::mt19937 rng(17);
  ImagePtr src = Bits(64, 5), dst = Bits(64, 6);
  Write(src.get(), [&](int32_t, int32_t) { return rng() % 3 == 0; });
  const Rules rules = {src.get()};
  const int32_t families[] = {0, BIT_MORPH_OUTLINE_ALT, BIT_MORPH_OUTLINE, BIT_MORPH_DIFFERENCE,
                              BIT_MORPH_CRACK_TOP};
  int32_t index = 0;
  for (int32_t srcPhase = 0; srcPhase < 8; ++srcPhase) {
    for (int32_t dstPhase = 0; dstPhase < 8; ++dstPhase) {
      for (int32_t width = 1; width <= 40; ++width) {
        for (const int32_t family : families) {
          // The choices below repeat every 12 steps. With five families per width, and 5 and 12
          // sharing no factor, each family meets all 12 combinations.
          ++index;
          const int32_t flags = family | (index % 2 ? BIT_MORPH_OR : 0) |
                                (index % 3 == 0 ? BIT_MORPH_REVERSE : 0);
          const int32_t x0 = srcPhase + (index % 4 == 0 ? 0 : 8), dx = dstPhase + 8 * (index % 3);
          const int32_t bottom = index % 2, top = bottom + 1 + (index / 2) % 3;
          const RectL rect = {x0, top, x0 + width - 1, bottom};
          const int32_t dy = index % 2;
          Write(dst.get(), [&](int32_t, int32_t) { return rng() % 2 == 0; });
          std::vector<bool> expected = Read(dst.get());
          const auto put = [&](int32_t x, int32_t y, bool v, bool ors) {
            // Reversal swaps rows within the span: with bottom 1, top 3 and dy 1, source row 1
            // goes to row 3 instead of row 1.
            const int32_t ty = flags & BIT_MORPH_REVERSE ? dy + top - y : dy + y - bottom;
            const size_t at = size_t(ty) * dst->width + (dx + x - x0);
            expected[at] = ors ? expected[at] || v : v;
          };
          for (int32_t y = bottom; y <= top; ++y) {
            for (int32_t x = x0; x <= rect.x1; ++x) {
              put(x, y, rules.Pixel(family, x, y), flags & BIT_MORPH_OR);
            }
          }
          // When the rect reaches the source's top row, this puts the crack rule for the row just
          // above the image, whose own pixels are clear, onto the top row. It ORs, so it must
          // follow the loop that places the ordinary values.
          if (family == BIT_MORPH_CRACK_TOP && top == src->height - 1) {
            for (int32_t x = x0; x <= rect.x1; ++x) put(x, top, rules.S(x, top) || rules.S(x + 1, top), true);
          }
          ASSERT_EQ(ImgBitMorph(src.get(), dst.get(), &rect, dx, dy, flags), 1);
          ASSERT_EQ(Read(dst.get()), expected)
              << "x0 " << x0 << " dx " << dx << " width " << width << " flags " << flags;
        }
      }
    }
  }
}

TEST_F(BitMorph, MergeReplacesTheImage) {
  // An empty image has no outline, so the merge alone decides.
  ImagePtr empty = Bits(20, 10), other = Bits(20, 10), expected = Bits(20, 10);
  Write(other.get(), [](int32_t x, int32_t y) { return (x + y) % 3 == 0; });
  ASSERT_EQ(ImgComposite(nullptr, expected.get(), 0, 0, 20, 10, nullptr, other.get(), 0, 0, 20,
                         10, nullptr, MERGE_AND_NOT),
            1);
  ASSERT_EQ(ImgBitMorphMerge(empty.get(), other.get()), 1);
  EXPECT_EQ(Read(empty.get()), Read(expected.get()));
  // With nothing to merge, a shape becomes its outline.
  ImagePtr shape = Bits(20, 10), outline = Bits(20, 10), none = Bits(20, 10);
  // The block covers columns 6 to 11 and rows 3 to 6, away from the borders, so its outline fits
  // whole.
  Write(shape.get(), [](int32_t x, int32_t y) { return x > 5 && x < 12 && y > 2 && y < 7; });
  ASSERT_EQ(ImgBitMorph(shape.get(), outline.get(), nullptr, 0, 0, BIT_MORPH_OUTLINE), 1);
  ASSERT_EQ(ImgBitMorphMerge(shape.get(), none.get()), 1);
  EXPECT_EQ(Read(shape.get()), Read(outline.get()));
}

}  // namespace
