// Tile codecs: the LZW and residual streams bit by bit, prediction round trips for every type
// and mode, the choice of coding kind, the encoded tile form and decoders held to the output
// they are given.
#include "raster/cache/tile_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "raster/cache/tile_form.h"
#include "raster/image.h"

namespace {

// Reads an LSB-first bit stream on its own terms, to check what the coders write.
class Bits {
 public:
  explicit Bits(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  uint32_t Get(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++pos_) v |= uint32_t{(bytes_[pos_ / 8] >> (pos_ % 8)) & 1u} << i;
    return v;
  }
  size_t pos() const { return pos_; }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t pos_ = 0;
};

struct Codec {
  Codec() : state(TileCodecCreate()) {}
  ~Codec() { TileCodecFree(state); }
  TileCodecState* state;
};

// A sequence over 256 symbols in which no pair of neighbours repeats: every LZW step then
// writes one literal and assigns one new code.
std::vector<uint8_t> DistinctPairs(size_t length) {
  std::vector<uint8_t> out;
  std::vector<int> a(2 * 2 + 1, 0);
  // De Bruijn sequence of order 2 over 256 symbols (the Lyndon-word construction).
  std::function<void(int, int)> db = [&](int t, int p) {
    if (out.size() >= length) return;
    if (t > 2) {
      if (2 % p == 0) {
        for (int j = 1; j <= p; ++j) out.push_back(static_cast<uint8_t>(a[j]));
      }
      return;
    }
    a[t] = a[t - p];
    db(t + 1, p);
    for (int j = a[t - p] + 1; j < 256; ++j) {
      a[t] = j;
      db(t + 1, t);
    }
  };
  db(1, 1);
  out.resize(length);
  return out;
}

std::vector<uint8_t> Random(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

TEST(TileLzw, OneByteIsClearByteEndInFourBytes) {
  Codec codec;
  const uint8_t in[1] = {0x41};
  std::vector<uint8_t> out(8, 0xFF);
  ASSERT_EQ(TileLzwEncode(codec.state, out.data(), 8, in, 1), 4);
  Bits bits(out);
  EXPECT_EQ(bits.Get(9), 256u);
  EXPECT_EQ(bits.Get(9), 0x41u);
  EXPECT_EQ(bits.Get(9), 257u);
  EXPECT_EQ(out[3] >> 3, 0x1F) << "bits above the 27th stay as they were";
  std::vector<uint8_t> back(4);
  EXPECT_EQ(TileLzwDecode(codec.state, back.data(), 4, out.data(), 4), 1);
  EXPECT_EQ(back[0], 0x41);
}

TEST(TileLzw, WidthsGrowAfter511_1023_2047AndClearAfter4093) {
  Codec codec;
  // 3836 literals assign codes 258..4093; the next one is followed by a 12-bit clear.
  const std::vector<uint8_t> in = DistinctPairs(4000);
  std::vector<uint8_t> out(8000);
  const int n = TileLzwEncode(codec.state, out.data(), 8000, in.data(), 4000);
  ASSERT_GT(n, 0);
  Bits bits(out);
  ASSERT_EQ(bits.Get(9), 256u);
  size_t i = 0;
  int width = 9;
  for (int next = 258; next <= 4093; ++next, ++i) {
    ASSERT_EQ(bits.Get(width), in[i]) << "literal " << i << " at width " << width;
    if (next == 511 || next == 1023 || next == 2047) ++width;
  }
  EXPECT_EQ(width, 12);
  ASSERT_EQ(bits.Get(12), in[i++]);
  ASSERT_EQ(bits.Get(12), 256u) << "clear written with 12 bits";
  for (; i + 1 < in.size(); ++i) ASSERT_EQ(bits.Get(9), in[i]) << "9-bit codes again";
  EXPECT_EQ(bits.Get(9), in[i]);
  EXPECT_EQ(bits.Get(9), 257u);
  EXPECT_EQ(static_cast<size_t>(n), (bits.pos() + 7) / 8);

  std::vector<uint8_t> back(4000);
  ASSERT_EQ(TileLzwDecode(codec.state, back.data(), 4000, out.data(), n), 4000);
  EXPECT_EQ(back, in);
}

// A stream whose last string makes the reader's width grow ends with an end code of the
// narrower width, above which the last byte keeps its old bits: it still decodes.
TEST(TileLzw, AnEndCodeBeforeTheWidthGrowsEndsTheStream) {
  Codec codec;
  // Literals only: the entry of the last one makes the reader's next free code 511, 1023, 2047.
  for (const size_t length : {254u, 766u, 1790u}) {
    const std::vector<uint8_t> in = DistinctPairs(length);
    for (const uint8_t left : {uint8_t(0x00), uint8_t(0xFF)}) {
      std::vector<uint8_t> out(4000, left);
      const int n = TileLzwEncode(codec.state, out.data(), 4000, in.data(), int32_t(length));
      ASSERT_GT(n, 0);
      std::vector<uint8_t> back(length);
      EXPECT_EQ(TileLzwDecode(codec.state, back.data(), int32_t(length), out.data(), n),
                int(length))
          << length << " " << int(left);
      EXPECT_EQ(back, in) << length;
    }
  }
}

TEST(TileLzw, RoundTripsRepetitiveAndRandomData) {
  Codec codec;
  std::vector<uint8_t> runs(65536);
  for (size_t i = 0; i < runs.size(); ++i) runs[i] = static_cast<uint8_t>((i / 7) % 5);
  for (const auto& in : {runs, Random(65536, 7)}) {
    std::vector<uint8_t> out(100000);
    const int n = TileLzwEncode(codec.state, out.data(), 100000, in.data(), 65536);
    ASSERT_GT(n, 0);
    std::vector<uint8_t> back(65536);
    EXPECT_EQ(TileLzwDecode(codec.state, back.data(), 65536, out.data(), n), 65536);
    EXPECT_EQ(back, in);
  }
  // A coded form that does not fit the room given is refused.
  std::vector<uint8_t> small(1000);
  EXPECT_EQ(TileLzwEncode(codec.state, small.data(), 1000, Random(4000, 3).data(), 4000), -1);
}

TEST(TileLzw, DamagedDataAnswersZeroWithinTheOutput) {
  Codec codec;
  const std::vector<uint8_t> in = DistinctPairs(600);
  std::vector<uint8_t> good(2000);
  const int n = TileLzwEncode(codec.state, good.data(), 2000, in.data(), 600);

  // Output room for only part of the stream: refused, and nothing written past the room.
  std::vector<uint8_t> out(700, 0xEE);
  EXPECT_EQ(TileLzwDecode(codec.state, out.data(), 300, good.data(), n), 0);
  for (size_t i = 300; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE);

  // A code beyond the next free one, a code above 255 straight after a clear, too few bytes.
  std::vector<uint8_t> ahead(4, 0);
  {
    // clear, 'A', then code 400 while 258 is the next free one.
    uint32_t stream = 256 | 0x41u << 9 | 400u << 18;
    std::memcpy(ahead.data(), &stream, 4);
  }
  std::vector<uint8_t> afterClear(4, 0);
  {
    uint32_t stream = 256 | 300u << 9;
    std::memcpy(afterClear.data(), &stream, 4);
  }
  const std::vector<uint8_t> shortData = {0x00};
  const std::vector<uint8_t>* bads[] = {&ahead, &afterClear, &shortData};
  for (const std::vector<uint8_t>* bad : bads) {
    EXPECT_EQ(TileLzwDecode(codec.state, out.data(), 700, bad->data(),
                            static_cast<int32_t>(bad->size())),
              0);
  }
}

TEST(TileResiduals, BlocksOf32AndWideningRule) {
  // 32 equal values: one block; a 33rd: a second block.
  for (int count : {32, 33}) {
    std::vector<uint8_t> in(count, 5);
    std::vector<uint8_t> out(64);
    const int n = TileDeltaPack(out.data(), 64, in.data(), count);
    Bits bits(out);
    EXPECT_EQ(bits.Get(8), (3u << 5) | 31u);  // M[5] = 3, 4-bit fields
    for (int i = 0; i < 32; ++i) ASSERT_EQ(bits.Get(4), 5u);
    if (count == 33) {
      EXPECT_EQ(bits.Get(8), 3u << 5);
      EXPECT_EQ(bits.Get(4), 5u);
    }
    EXPECT_EQ(static_cast<size_t>(n), bits.pos() / 8 + 1);
  }
  // 1, 1, 1, 100: three 2-bit fields, then a block for 100, since 3 x (7 - 1) > 8.
  const uint8_t in[4] = {1, 1, 1, 100};
  std::vector<uint8_t> out(16);
  TileDeltaPack(out.data(), 16, in, 4);
  Bits bits(out);
  EXPECT_EQ(bits.Get(8), (1u << 5) | 2u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bits.Get(2), 1u);
  EXPECT_EQ(bits.Get(8), 7u << 5);
  EXPECT_EQ(bits.Get(8), 100u);
}

TEST(TileResiduals, UnpackRoundTripsAndStopsAtTheLength) {
  std::vector<uint8_t> in = Random(5000, 11);
  for (size_t i = 0; i < 2000; ++i) in[i] = static_cast<uint8_t>(static_cast<int>(i % 7) - 3);
  std::fill(in.begin() + 2000, in.begin() + 3000, 0);
  std::vector<uint8_t> out(8000);
  const int n = TileDeltaPack(out.data(), 8000, in.data(), 5000);
  std::vector<uint8_t> back(5000);
  ASSERT_EQ(TileDeltaUnpack(back.data(), out.data(), n, 5000), 1);
  EXPECT_EQ(back, in);

  // A shorter length never writes past it; coded data that ends early fails.
  std::vector<uint8_t> part(20, 0xEE);
  ASSERT_EQ(TileDeltaUnpack(part.data(), out.data(), n, 10), 1);
  for (size_t i = 10; i < 20; ++i) EXPECT_EQ(part[i], 0xEE);
  EXPECT_EQ(TileDeltaUnpack(back.data(), out.data(), n / 2, 5000), 0);
}

TEST(TileResiduals, AShortCapacityFailsAndNothingIsWrittenPastIt) {
  // Long blocks of small residuals, then short blocks of random ones, so that the stream ends
  // where the writer stores byte by byte.
  std::vector<uint8_t> in = Random(3000, 5);
  for (size_t i = 0; i < 1800; ++i) in[i] = static_cast<uint8_t>(static_cast<int>(i % 5) - 2);
  std::vector<uint8_t> whole(6000);
  const int n = TileDeltaPack(whole.data(), 6000, in.data(), 3000);
  ASSERT_GT(n, 0);
  for (int capacity = n - 12; capacity <= n + 12; ++capacity) {
    std::vector<uint8_t> out(size_t(capacity) + 16, 0x5A);
    const int got = TileDeltaPack(out.data(), capacity, in.data(), 3000);
    if (capacity >= n) {
      ASSERT_EQ(got, n);
      EXPECT_TRUE(std::equal(out.begin(), out.begin() + n, whole.begin())) << capacity;
    } else {
      EXPECT_EQ(got, -1) << capacity;
    }
    for (size_t k = size_t(capacity); k < out.size(); ++k) ASSERT_EQ(out[k], 0x5A) << capacity;
  }
}

struct PredictCase {
  int32_t type;
  int32_t stride;
};

TEST(TilePredict, EveryModeRestoresEveryType) {
  const PredictCase cases[] = {{IMG_RGB24, 432}, {IMG_CMYK32, 512}, {IMG_GRAY8, 256},
                               {IMG_BITS1, 96},  {IMG_PALETTED, 256}, {IMG_LAB24, 432},
                               {IMG_MASK8, 256}};
  for (const auto& c : cases) {
    const int32_t length = c.stride * 20 + 7;  // seven tail bytes
    const std::vector<uint8_t> original = Random(static_cast<size_t>(length), c.type);
    for (int16_t mode = 0; mode <= 3; ++mode) {
      std::vector<uint8_t> buffer = original;
      int16_t used = mode;
      TileCompress(buffer.data(), c.stride, c.type, length, &used);
      if (mode != 0 && !(mode == 3 && (c.type == IMG_BITS1 || c.type == IMG_PALETTED)) &&
          !(mode == 1 && c.type == IMG_BITS1)) {
        EXPECT_NE(buffer, original) << "type " << c.type << " mode " << mode;
      }
      TilePredict(buffer.data(), c.stride, c.type, length, used);
      const bool zeroedTail = used == TILE_PREDICT_COMBINED;
      for (int32_t i = 0; i < length; ++i) {
        const uint8_t want = (zeroedTail && i >= length - 7) ? 0 : original[i];
        ASSERT_EQ(buffer[i], want) << "type " << c.type << " mode " << mode << " byte " << i;
      }
    }
  }
}

TEST(TileCompress, ChoosesTheKind) {
  Codec codec;
  // One colour: kind 4; its form is 4, 0 and the record, and restores every pixel.
  std::vector<uint8_t> rgb(65536);
  for (int32_t i = 0; i + 3 <= 151 * 432; i += 3) {
    rgb[i] = 10;
    rgb[i + 1] = 20;
    rgb[i + 2] = 30;
  }
  std::vector<uint8_t> copy = rgb;
  int16_t mode = TILE_PREDICT_COMBINED;
  EXPECT_EQ(TileCompress(copy.data(), 432, IMG_RGB24, 65536, &mode), TILE_CODE_SOLID);
  std::vector<uint8_t> form(65536);
  int32_t length = 0;
  ColorRec color;
  TileEncodeForm(codec.state, form.data(), rgb.data(), 432, IMG_RGB24, &color, &length, 65536);
  ASSERT_EQ(length, 16);
  EXPECT_EQ(TileFormKind(form.data()), TILE_CODE_SOLID);
  EXPECT_EQ(TileFormMode(form.data()), 0);
  EXPECT_EQ(color.model, CLR_RGB);
  EXPECT_EQ(ClrRecordRead(form.data() + 4).comp[2], 30);
  std::vector<uint8_t> back(65536, 0);
  EXPECT_EQ(TileDecode(codec.state, back.data(), form.data() + 4, 12, 65536, IMG_RGB24, 432, 4), 1);
  EXPECT_EQ(std::memcmp(back.data(), rgb.data(), 151 * 432), 0);

  // 1-bit and paletted blocks are not predicted and go to LZW.
  for (int32_t type : {IMG_BITS1, IMG_PALETTED}) {
    std::vector<uint8_t> flat(4096, 0x5A);
    mode = TILE_PREDICT_COMBINED;
    EXPECT_EQ(TileCompress(flat.data(), 256, type, 4096, &mode), TILE_CODE_LZW);
    EXPECT_EQ(mode, TILE_PREDICT_NONE);
    EXPECT_EQ(flat, std::vector<uint8_t>(4096, 0x5A));
  }

  // Noise costs more than the stored limit; smooth data packs.
  std::vector<uint8_t> noise = Random(65536, 5);
  mode = TILE_PREDICT_COMBINED;
  EXPECT_EQ(TileCompress(noise.data(), 256, IMG_GRAY8, 65536, &mode), TILE_CODE_STORED);
  std::vector<uint8_t> ramp(65536);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i % 256 + i / 256);
  mode = TILE_PREDICT_COMBINED;
  EXPECT_EQ(TileCompress(ramp.data(), 256, IMG_GRAY8, 65536, &mode), TILE_CODE_RESIDUALS);
}

TEST(TileDecode, SolidKindsAndRefusals) {
  Codec codec;
  uint8_t record[12];
  std::vector<uint8_t> out(96);
  // Into a 1-bit buffer a non-zero colour word gives 0xFF bytes, a zero word 0 bytes.
  ColorRec color = {CLR_BW, CLR_KIND_PLAIN, nullptr, {0, 0, 1, 0}};
  ClrRecordWrite(color, record);
  ASSERT_EQ(TileDecode(codec.state, out.data(), record, 12, 96, IMG_BITS1, 96, 4), 1);
  EXPECT_EQ(out, std::vector<uint8_t>(96, 0xFF));
  color.comp[2] = 0;
  ClrRecordWrite(color, record);
  ASSERT_EQ(TileDecode(codec.state, out.data(), record, 12, 96, IMG_BITS1, 96, 4), 1);
  EXPECT_EQ(out, std::vector<uint8_t>(96, 0));

  EXPECT_EQ(TileDecode(codec.state, out.data(), record, 11, 96, IMG_BITS1, 96, 4), 0)
      << "short colour record";
  EXPECT_EQ(TileDecode(codec.state, out.data(), record, 12, 96, 77, 96, 4), 0) << "unknown type";
  EXPECT_EQ(TileDecode(codec.state, out.data(), record, 12, 96, IMG_GRAY8, 96, 1), 0)
      << "stored data shorter than the tile";
  EXPECT_EQ(TileDecode(codec.state, out.data(), record, 12, 12, IMG_GRAY8, 12, 1), -1);
  EXPECT_EQ(TileDecode(codec.state, out.data(), record, 12, 96, IMG_GRAY8, 96, 3), -1);
  for (int kind : {0, 6, 0x7FFF}) {
    EXPECT_EQ(TileDecode(codec.state, out.data(), record, 12, 96, IMG_GRAY8, 96, kind), 0)
        << "kind " << kind;
  }
}

// One grey row of `bytes` whose combined-mode residuals are 100 for the first `busy` bytes
// and 0 after them.
std::vector<uint8_t> RowWithResiduals(int32_t bytes, int32_t busy) {
  std::vector<uint8_t> row(static_cast<size_t>(bytes), 0);
  for (int32_t i = 0; i < busy; ++i) row[i] = 100;
  TilePredict(row.data(), bytes, IMG_GRAY8, bytes, TILE_PREDICT_COMBINED);
  return row;
}

int32_t CodedLength(const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> residuals = pixels;
  int16_t mode = TILE_PREDICT_COMBINED;
  TileCompress(residuals.data(), static_cast<int32_t>(pixels.size()), IMG_GRAY8,
               static_cast<int32_t>(pixels.size()), &mode);
  std::vector<uint8_t> out(pixels.size() * 2);
  return TileDeltaPack(out.data(), static_cast<int32_t>(out.size()), residuals.data(),
                       static_cast<int32_t>(pixels.size()));
}

TEST(TileForm, CodedFormsNotShortEnoughAreStoredRaw) {
  // The form keeps the code while code + 4 stays below the raw length - 4 (for a page of
  // 65,536: below 65,528 coded bytes); at 4096 bytes the limit is 4088.
  Codec codec;
  const int32_t bytes = 4096;
  bool kept = false, raw = false;
  for (int32_t busy = 3900; busy < bytes && !(kept && raw); ++busy) {
    std::vector<uint8_t> pixels = RowWithResiduals(bytes, busy);
    const int32_t coded = CodedLength(pixels);
    if (coded != bytes - 9 && coded != bytes - 8) continue;
    std::vector<uint8_t> form(bytes);
    int32_t length = 0;
    const std::vector<uint8_t> before = pixels;
    TileEncodeForm(codec.state, form.data(), pixels.data(), bytes, IMG_GRAY8, nullptr, &length,
                   bytes);
    EXPECT_EQ(pixels, before) << "pixels restored";
    if (coded == bytes - 9) {
      kept = true;
      EXPECT_EQ(length, coded + 4);
      EXPECT_EQ(TileFormKind(form.data()), TILE_CODE_RESIDUALS);
    } else {
      raw = true;
      EXPECT_EQ(length, bytes);
      EXPECT_EQ(form, pixels);
    }
  }
  EXPECT_TRUE(kept && raw) << "no residual row coded to the limit";
}

// FNV-1a of the bytes.
uint64_t Hash(const uint8_t* bytes, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

// Tiles of every predicted type and of the unpredicted ones, smooth, noisy and flat, coded
// whole: their forms keep the bytes they had when the coders were first written, bit for bit
// (including the bits of the LZW stream's last byte above its end, which stay as the output
// buffer held them), and decode back.
TEST(TileForm, FormsKeepTheirBytes) {
  struct Case {
    int32_t type, stride;
    int pattern;  // 0 smooth, 1 noisy, 2 flat areas
    uint64_t hash;
    int32_t length;
  };
  const Case cases[] = {
      {IMG_RGB24, 432, 0, 0xb21db3a56f8c7ff6ull, 39431},
      {IMG_RGB24, 432, 1, 0x1f54aa086bc32863ull, 65536},
      {IMG_LAB24, 432, 2, 0xabd21975ec5166bcull, 4005},
      {IMG_CMYK32, 512, 0, 0xd3631761f6c56e70ull, 39720},
      {IMG_GRAY8, 256, 0, 0x8a6a7f1388357ee5ull, 39652},
      {IMG_MASK8, 256, 2, 0x460b18b3d6c76e15ull, 3866},
      {IMG_PALETTED, 256, 2, 0x388a9b50466096dcull, 2440},
      {IMG_PALETTED, 256, 1, 0xda24a4ce2b107e6aull, 65536},
      {IMG_BITS1, 96, 2, 0x514cf5f12406d37cull, 3044},
  };
  Codec codec;
  for (const Case& c : cases) {
    std::mt19937 rng(uint32_t(c.type * 3 + c.pattern));
    std::vector<uint8_t> page(65536);
    for (int32_t i = 0; i < 65536; ++i) {
      const int32_t x = i % c.stride, y = i / c.stride;
      const uint32_t noise = rng();
      switch (c.pattern) {
        case 0: page[i] = uint8_t(x / 3 + 2 * y + (noise & 7)); break;
        case 1: page[i] = uint8_t(noise); break;
        default: page[i] = uint8_t((x / 40 + y / 30) % 6 * 41); break;
      }
    }
    const std::vector<uint8_t> original = page;
    std::vector<uint8_t> form(65536, 0xA5);  // bits above a stream's end stay as they were
    int32_t length = 0;
    TileEncodeForm(codec.state, form.data(), page.data(), c.stride, c.type, nullptr, &length,
                   65536);
    const size_t rows = size_t(65536 / c.stride * c.stride);
    EXPECT_TRUE(std::equal(page.begin(), page.begin() + rows, original.begin()));
    EXPECT_EQ(length, c.length) << "type " << c.type << " pattern " << c.pattern;
    EXPECT_EQ(Hash(form.data(), size_t(length)), c.hash)
        << "type " << c.type << " pattern " << c.pattern;
    // Decoded and unpredicted, the form gives the whole rows back.
    std::vector<uint8_t> back(65536);
    if (length == 65536) {
      back = form;
    } else {
      ASSERT_NE(TileDecode(codec.state, back.data(), form.data() + 4, length - 4, 65536, c.type,
                           c.stride, TileFormKind(form.data())),
                0);
      TilePredict(back.data(), c.stride, c.type, 65536, TileFormMode(form.data()));
    }
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + rows, original.begin()))
        << "type " << c.type << " pattern " << c.pattern;
  }
}

// Long streams of both coders over data whose magnitudes change in every way the block rules
// look at keep their bytes.
TEST(TileStreams, StreamsKeepTheirBytes) {
  std::mt19937 rng(77);
  std::vector<uint8_t> mixed(200000);
  for (size_t i = 0; i < mixed.size();) {
    // Stretches of one spread of magnitudes, of varied lengths.
    const int spread = int(rng() % 9);
    const size_t n = 1 + rng() % 70;
    for (size_t k = 0; k < n && i < mixed.size(); ++k, ++i) {
      const int v = spread == 0 ? 0 : int(rng() % (1u << spread)) - (1 << (spread - 1));
      mixed[i] = uint8_t(v);
    }
  }
  Codec codec;
  struct Stream {
    bool lzw;
    int32_t length;
    int coded;
    uint64_t hash;
  };
  const Stream streams[] = {{false, 200000, 115312, 0x59bf1daf46d80a68ull},
                            {false, 1001, 569, 0x2543d00d949dab73ull},
                            {true, 200000, 162962, 0xb32ab194a55d502full},
                            {true, 777, 656, 0x752cc8db2726f229ull}};
  for (const Stream& st : streams) {
    std::vector<uint8_t> out(400000, 0x5A);
    const int32_t capacity = int32_t(out.size());
    const int n = st.lzw ? TileLzwEncode(codec.state, out.data(), capacity, mixed.data(), st.length)
                         : TileDeltaPack(out.data(), capacity, mixed.data(), st.length);
    ASSERT_EQ(n, st.coded) << "lzw " << st.lzw << " length " << st.length;
    EXPECT_EQ(Hash(out.data(), size_t(n)), st.hash) << "lzw " << st.lzw << " length " << st.length;
    std::vector<uint8_t> back(size_t(st.length));
    if (st.lzw) {
      EXPECT_EQ(TileLzwDecode(codec.state, back.data(), st.length, out.data(), n), st.length);
    } else {
      EXPECT_EQ(TileDeltaUnpack(back.data(), out.data(), n, st.length), 1);
    }
    EXPECT_TRUE(std::equal(back.begin(), back.end(), mixed.begin()));
  }
}

}  // namespace
