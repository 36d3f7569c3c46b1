// PNG bytes in memory: what the encoder writes decodes to the same pixels, the decoder reads
// the other colour types and depths, and refuses what is not a whole picture within the
// surface limits.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <sys/resource.h>

#include <cstring>

#include "platform/gdi/png.h"
#include "platform/gdi/png_codec.h"

namespace {

Surface Picture(int width, int height) {
  Surface s;
  SurfaceInit(&s, width, height, 32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      SurfaceRow(s, y)[x] = (uint32_t)(x * 40 & 0xFF) << 16 | (uint32_t)(y * 60 & 0xFF) << 8 |
                             (uint32_t)((x ^ y) & 0xFF);
  return s;
}

std::vector<uint32_t> Pixels(const Surface& s) {
  std::vector<uint32_t> out;
  for (int y = 0; y < s.height; ++y)
    out.insert(out.end(), SurfaceRow(s, y), SurfaceRow(s, y) + s.width);
  return out;
}

TEST(Png, EncodedPixelsAndAlphaDecodeUnchanged) {
  const Surface s = Picture(5, 3);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(PngEncode(s, nullptr, &bytes));
  Surface back;
  std::vector<uint8_t> alpha = {1};
  ASSERT_TRUE(PngDecode(bytes.data(), bytes.size(), &back, &alpha));
  EXPECT_EQ(Pixels(back), Pixels(s));
  EXPECT_TRUE(alpha.empty()) << "an opaque picture has no alpha";

  const std::vector<uint8_t> levels = {0,  10, 20,  30,  40,  50,  60, 70,
                                       80, 90, 100, 110, 120, 130, 255};
  ASSERT_TRUE(PngEncode(s, levels.data(), &bytes));
  ASSERT_TRUE(PngDecode(bytes.data(), bytes.size(), &back, &alpha));
  EXPECT_EQ(Pixels(back), Pixels(s));
  EXPECT_EQ(alpha, levels);
}

// Other writers' colour types and depths, through libpng's own writer.
TEST(Png, OtherColourTypesAndDepthsDecodeToColours) {
  struct Case {
    png_uint_32 format;
    std::vector<uint8_t> pixels;  // two pixels in the format
    std::vector<uint32_t> colours;
    std::vector<uint8_t> alpha;  // empty: opaque
  };
  const uint8_t map[] = {255, 0, 0, 0, 0, 255};  // a colour map of red and blue
  const Case cases[] = {
      {PNG_FORMAT_GRAY, {0x40, 0xC0}, {0x404040, 0xC0C0C0}, {}},
      {PNG_FORMAT_GA, {0x40, 0x80, 0xC0, 0xFF}, {0x404040, 0xC0C0C0}, {0x80, 0xFF}},
      {PNG_FORMAT_RGB | PNG_FORMAT_FLAG_COLORMAP, {1, 0}, {0x0000FF, 0xFF0000}, {}},
  };
  for (const Case& c : cases) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = c.format;
    image.colormap_entries = 2;
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, c.pixels.data(), 0, map));
    std::vector<uint8_t> bytes(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, c.pixels.data(), 0, map));
    Surface out;
    std::vector<uint8_t> alpha;
    ASSERT_TRUE(PngDecode(bytes.data(), size, &out, &alpha)) << c.format;
    EXPECT_EQ(Pixels(out), c.colours) << c.format;
    EXPECT_EQ(alpha, c.alpha) << c.format;
  }
  // 16 bits a channel keep their high bytes.
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = 1;
  image.height = 1;
  image.format = PNG_FORMAT_RGB | PNG_FORMAT_FLAG_LINEAR;
  const png_uint_16 wide[] = {0xFFFF, 0, 0xFFFF};
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, wide, 0, nullptr));
  std::vector<uint8_t> bytes(size);
  ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, wide, 0, nullptr));
  Surface out;
  ASSERT_TRUE(PngDecode(bytes.data(), size, &out, nullptr));
  EXPECT_EQ(Pixels(out), std::vector<uint32_t>{0xFF00FF});
}

// A PNG signature and header chunk of any size, with its checksum, and nothing after it.
std::vector<uint8_t> HeaderOnly(uint32_t width, uint32_t height) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                            0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (uint32_t v : {width, height})
    for (int shift : {24, 16, 8, 0}) b.push_back((uint8_t)(v >> shift));
  b.insert(b.end(), {8, 2, 0, 0, 0});
  const uLong crc = crc32(0, b.data() + 12, 17);
  for (int shift : {24, 16, 8, 0}) b.push_back((uint8_t)(crc >> shift));
  return b;
}

TEST(Png, DecoderRefusesBrokenDataAndPicturesBeyondTheLimits) {
  std::vector<uint8_t> good;
  ASSERT_TRUE(PngEncode(Picture(40, 30), nullptr, &good));
  Surface out;
  ASSERT_TRUE(SurfaceInit(&out, 3, 3, 32));
  for (size_t cut : {size_t{0}, size_t{7}, size_t{33}, good.size() / 2, good.size() - 1})
    EXPECT_FALSE(PngDecode(good.data(), cut, &out, nullptr)) << "cut at " << cut;
  std::vector<uint8_t> damaged = good;
  damaged[damaged.size() / 2] ^= 0x55;
  EXPECT_FALSE(PngDecode(damaged.data(), damaged.size(), &out, nullptr));
  const char text[] = "GIF89a not a png at all";
  EXPECT_FALSE(PngDecode(text, sizeof text, &out, nullptr));
  std::vector<uint8_t> wide = HeaderOnly(SURFACE_MAX_SIDE + 1, 1);
  EXPECT_FALSE(PngDecode(wide.data(), wide.size(), &out, nullptr)) << "a side beyond the limit";
  std::vector<uint8_t> many = HeaderOnly(SURFACE_MAX_SIDE, SURFACE_MAX_SIDE);
  EXPECT_FALSE(PngDecode(many.data(), many.size(), &out, nullptr)) << "too many pixels";
  std::vector<uint8_t> small = HeaderOnly(4, 4);
  EXPECT_FALSE(PngDecode(small.data(), small.size(), &out, nullptr)) << "no picture data";
  EXPECT_EQ(out.width, 3) << "a refused picture leaves the surface as it was";
}

// A picture of more than a megabyte of rows is decoded on a thread of its own while the rows
// are handed over: the same pixels in the same order, a damaged or cut picture refused after
// the rows before the damage, and a reader that stops gets no row after it.
TEST(Png, LargePictureDecodesAlongsideItsReader) {
  const Surface s = Picture(700, 600);
  std::vector<uint8_t> good;
  ASSERT_TRUE(PngEncode(s, nullptr, &good));
  Surface back;
  ASSERT_TRUE(PngDecode(good.data(), good.size(), &back, nullptr));
  EXPECT_EQ(Pixels(back), Pixels(s));
  std::vector<uint8_t> damaged = good;
  damaged[damaged.size() / 2] ^= 0x55;
  for (const auto& [bytes, size] : {std::pair{good.data(), good.size() / 2},
                                    std::pair{good.data(), good.size() - 1},
                                    std::pair{damaged.data(), damaged.size()}})
    EXPECT_FALSE(PngDecode(bytes, size, &back, nullptr)) << size;

  struct Seen {
    uint32_t rows = 0, stopAt = 0;
    bool inOrder = true;
  };
  PngReader reader{};
  reader.begin = [](void*, const PngHeader&) { return int(PNG_ROWS_BGRA8); };
  reader.row = [](void* c, uint32_t y, const uint8_t*) {
    auto* seen = static_cast<Seen*>(c);
    seen->inOrder = seen->inOrder && y == seen->rows;
    return ++seen->rows <= seen->stopAt;
  };
  for (uint32_t stopAt : {0u, 250u, 599u}) {
    Seen seen;
    seen.stopAt = stopAt;
    reader.context = &seen;
    EXPECT_EQ(PngReadRows(good.data(), good.size(), 10000, reader), -1) << stopAt;
    EXPECT_EQ(seen.rows, stopAt + 1);
    EXPECT_TRUE(seen.inOrder);
  }
  Seen cut;
  cut.stopAt = 600;
  reader.context = &cut;
  EXPECT_EQ(PngReadRows(good.data(), good.size() / 2, 10000, reader), 0);
  EXPECT_GT(cut.rows, 0u) << "the rows before the end of the data come first";
  EXPECT_LT(cut.rows, 600u);
  EXPECT_TRUE(cut.inOrder);
}

// What a reader saw: the answer, every row's bytes in order, and the header's width.
struct Seen {
  int form;
  uint32_t stopAfter = UINT32_MAX;
  int result = 9;
  uint32_t width = 0;
  std::vector<uint8_t> bytes{};
};

PngReader Collector(Seen* seen) {
  PngReader reader{};
  reader.context = seen;
  reader.begin = [](void* c, const PngHeader& h) {
    auto* s = static_cast<Seen*>(c);
    s->width = h.width;
    return s->form;
  };
  reader.row = [](void* c, uint32_t y, const uint8_t* row) {
    auto* s = static_cast<Seen*>(c);
    const int perPixel = s->form == PNG_ROWS_BGRA8 ? 4 : s->form == PNG_ROWS_BGR8 ? 3 : 1;
    s->bytes.insert(s->bytes.end(), row, row + size_t(perPixel) * s->width);
    return y < s->stopAfter;
  };
  return reader;
}

// A chunk with its length, type and CRC (spoilt when `goodCrc` is false).
std::vector<uint8_t> Chunk(const char* type, const std::vector<uint8_t>& data, bool goodCrc = true) {
  std::vector<uint8_t> c;
  for (int shift : {24, 16, 8, 0}) c.push_back((uint8_t)(data.size() >> shift));
  c.insert(c.end(), type, type + 4);
  c.insert(c.end(), data.begin(), data.end());
  const uLong crc = crc32(0, c.data() + 4, uInt(data.size() + 4)) ^ (goodCrc ? 0 : 1);
  for (int shift : {24, 16, 8, 0}) c.push_back((uint8_t)(crc >> shift));
  return c;
}

// The file with its picture data in two chunks and a text chunk between them.
std::vector<uint8_t> SplitData(const std::vector<uint8_t>& file) {
  std::vector<uint8_t> data, out(file.begin(), file.begin() + 8), rest;
  for (size_t at = 8; at + 12 <= file.size();) {
    const size_t length = size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 | size_t(file[at + 2]) << 8 | file[at + 3];
    const auto chunk = file.begin() + long(at);
    if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
      data.insert(data.end(), chunk + 8, chunk + 8 + long(length));
    else
      (data.empty() ? out : rest).insert((data.empty() ? out : rest).end(), chunk, chunk + 12 + long(length));
    at += 12 + length;
  }
  const std::vector<uint8_t> half(data.begin(), data.begin() + long(data.size() / 2)),
      other(data.begin() + long(data.size() / 2), data.end()), text = Chunk("tEXt", {'A', 0, 'b'});
  for (const std::vector<uint8_t>& part : {Chunk("IDAT", half), text, Chunk("IDAT", other), rest})
    out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A decode started before its reader gives the reader what a plain read of the same bytes
// gives: the same answer and rows, for a reader of the started form, of another form (read
// anew), that stops, or of a damaged or cut picture, one whose end chunk's CRC is wrong, one
// with a spoilt text chunk after its data, and one whose data another chunk splits; no decode
// starts for bytes that are no PNG, and one freed unread stops.
TEST(Png, DecodeStartedAheadGivesWhatAPlainReadGives) {
  const Surface big = Picture(700, 600), small = Picture(5, 3);
  std::vector<uint8_t> alpha(size_t(big.width) * big.height);
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t(i * 7);
  std::vector<uint8_t> opaque, clear, tiny;
  ASSERT_TRUE(PngEncode(big, nullptr, &opaque));
  ASSERT_TRUE(PngEncode(big, alpha.data(), &clear));
  ASSERT_TRUE(PngEncode(small, nullptr, &tiny));
  std::vector<uint8_t> damaged = opaque, badEnd = opaque, badText = opaque;
  damaged[damaged.size() / 2] ^= 0x55;
  badEnd.back() ^= 1;
  const std::vector<uint8_t> text = Chunk("tEXt", {'A', 0, 'b'}, false), split = SplitData(opaque);
  badText.insert(badText.end() - 12, text.begin(), text.end());
  struct Input {
    const std::vector<uint8_t>* bytes;
    size_t size;
  };
  const Input inputs[] = {{&opaque, opaque.size()},   {&clear, clear.size()},
                          {&tiny, tiny.size()},       {&damaged, damaged.size()},
                          {&opaque, opaque.size() / 2}, {&badEnd, badEnd.size()},
                          {&badText, badText.size()}, {&split, split.size()}};
  struct Ask {
    int form;
    uint32_t stopAfter;
  };
  const Ask asks[] = {{-1, 0}, {PNG_ROWS_BGR8, UINT32_MAX}, {PNG_ROWS_BGRA8, UINT32_MAX},
                      {PNG_ROWS_GREY8, UINT32_MAX}, {PNG_ROWS_ALPHA8, UINT32_MAX},
                      {PNG_ROWS_BGR8, 250}};
  for (size_t i = 0; i < std::size(inputs); ++i) {
    for (const Ask& ask : asks) {
      Seen plain{ask.form, ask.stopAfter}, ahead{ask.form, ask.stopAfter};
      plain.result = PngReadRows(inputs[i].bytes->data(), inputs[i].size, 10000, Collector(&plain));
      PngAhead* started = PngAheadStart(inputs[i].bytes->data(), inputs[i].size, 10000);
      ASSERT_NE(started, nullptr);
      ahead.result = PngAheadRead(started, 10000, Collector(&ahead));
      PngAheadFree(started);
      EXPECT_EQ(ahead.result, plain.result) << "input " << i << ", form " << ask.form;
      EXPECT_TRUE(ahead.bytes == plain.bytes) << "input " << i << ", form " << ask.form;
    }
  }
  // Another side limit is the plain read's too.
  Seen plain{PNG_ROWS_BGR8}, ahead{PNG_ROWS_BGR8};
  plain.result = PngReadRows(opaque.data(), opaque.size(), 100, Collector(&plain));
  PngAhead* started = PngAheadStart(opaque.data(), opaque.size(), 10000);
  ahead.result = PngAheadRead(started, 100, Collector(&ahead));
  PngAheadFree(started);
  EXPECT_EQ(plain.result, 0);
  EXPECT_EQ(ahead.result, 0);

  const char gif[] = "GIF89a not a png at all";
  EXPECT_EQ(PngAheadStart(gif, sizeof gif, 10000), nullptr);
  PngAheadFree(PngAheadStart(opaque.data(), opaque.size(), 10000));
}

// A palette chunk whose length field claims 1.9 GB ahead of a two-by-two picture: refused
// without the decoder making room for the claim.
TEST(Png, ChunkClaimingMoreThanTheFileHoldsCostsNoMemory) {
  std::vector<uint8_t> bytes = HeaderOnly(2, 2);
  bytes[24] = 8;  // 8-bit palette indices
  bytes[25] = 3;
  const uLong crc = crc32(0, bytes.data() + 12, 17);
  for (int i = 0; i < 4; ++i) bytes[29 + i] = (uint8_t)(crc >> (24 - 8 * i));
  bytes.insert(bytes.end(), {0x73, 0x73, 0x73, 0x73, 's', 'P', 'L', 'T'});
  // The chunk with a few bytes of its data, and with less than its CRC's room.
  for (size_t tail : {4, 1}) {
    std::vector<uint8_t> file = bytes;
    file.insert(file.end(), tail, 0);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    Surface out;
    EXPECT_FALSE(PngDecode(file.data(), file.size(), &out, nullptr)) << tail;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024)
        << "kilobytes more at the peak, " << tail;
  }
}

}  // namespace
