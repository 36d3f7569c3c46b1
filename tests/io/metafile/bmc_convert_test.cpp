/*
 * Checks the conversion between Windows bitmaps (BM) and pixel maps (PM), the plain byte copy to
 * and from RI, and the detection of a file's kind. The cases build their files as byte strings,
 * run them through memory files, and compare the result by offset. Pixel maps hold their numbers
 * big-endian and bitmaps little-endian, so each side is read with its own helpers.
 */
#include "io/metafile/bmc_convert.h"

#include <gtest/gtest.h>

#include <string>

#include "metafile_fixture.h"
#include "platform/base/bytes.h"

namespace {

// Takes the length from the array, so zero bytes inside the literal are kept; N - 1 drops only the
// closing zero.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

const uint8_t* U(const std::string& s, size_t at) { return reinterpret_cast<const uint8_t*>(s.data()) + at; }
// Puts the higher byte first: 0x80, 0x14 reads as 0x8014.
uint32_t Be16(const std::string& s, size_t at) { return uint32_t(U(s, at)[0]) << 8 | U(s, at)[1]; }
uint32_t Be32(const std::string& s, size_t at) { return Be16(s, at) << 16 | Be16(s, at + 2); }

// Converts the whole of `bytes`; the result code, and the destination's bytes in *out.
int Convert(const std::string& bytes, uint16_t from, uint16_t to, uint32_t flags,
            std::string* out = nullptr) {
  HMMIO src = MemoryWith(bytes);
  HMMIO dst = EmptyMemory();
  const BmcEnd source{from, src, int32_t(bytes.size())};
  // The size starts at -1, so a successful conversion has to set it to the number of bytes
  // written.
  BmcEnd dest{to, dst, -1};
  const int result = BmcConvert(&source, &dest, flags);
  // The bytes are fetched before the memory file is closed, and also after a refusal, when `out`
  // holds whatever was written by then.
  const std::string written = Written(dst);
  if (result == 0) {
    EXPECT_EQ(dest.size, int32_t(written.size()));
  }
  if (out) *out = written;
  CloseMemory(src);
  CloseMemory(dst);
  return result;
}

// A pixel map: header, 52-byte pixel-map header, optional colour table, rows.
std::string Pixmap(int32_t width, int32_t height, int pixelType, int pixelSize, int pack,
                   int32_t rowBytes, const std::string& table, const std::string& rows) {
  // The size field in bytes 2 to 5 stays zero, so a case that needs it must fill it in. Byte 13 is
  // the low byte of the offset to the pixel-map header, 14.
  std::string pm(14 + 52, '\0');
  auto* p = reinterpret_cast<uint8_t*>(pm.data());
  p[0] = 'P';
  p[1] = 'M';
  p[13] = 14;
  uint8_t* h = p + 14;
  h[3] = 68;
  // The row bytes are stored with the top bit set: 20 becomes 0x8014.
  h[4] = uint8_t((rowBytes | 0x8000) >> 8);
  h[5] = uint8_t(rowBytes);
  // Height comes before width here, the reverse of their order in the parameters.
  h[10] = uint8_t(height >> 8);
  h[11] = uint8_t(height);
  h[12] = uint8_t(width >> 8);
  h[13] = uint8_t(width);
  h[17] = uint8_t(pack);
  h[27] = 72;
  h[31] = 72;
  h[33] = uint8_t(pixelType);
  h[35] = uint8_t(pixelSize);
  return pm + table + rows;
}

TEST(BitmapContainers, DibToPixmapLayout) {
  // 24 bits, 5 pixels wide: DIB rows of 16 bytes become rows of 20 bytes 0, R, G, B, top first.
  std::string rows = RandomRows(5, 3, 24, 1);
  std::string pm;
  ASSERT_EQ(Convert(BmFile(5, 3, 24, "", rows, 48), BMC_MARK_BM, BMC_MARK_PM, BMC_SOURCE_HEADER, &pm), 0);
  // The file header of 14 bytes and the pixel-map header of 52 put the first row at 66, as direct
  // pixels have no colour table.
  ASSERT_EQ(pm.size(), 14u + 52 + 3 * 20);
  EXPECT_EQ(pm.substr(0, 2), "PM");
  EXPECT_EQ(Be32(pm, 2), pm.size());
  EXPECT_EQ(Be32(pm, 10), 14u);
  EXPECT_EQ(Be16(pm, 14 + 4), 0x8014u);
  EXPECT_EQ(Be16(pm, 14 + 10), 3u);
  EXPECT_EQ(Be16(pm, 14 + 12), 5u);
  EXPECT_EQ(Be32(pm, 14 + 24), 72u);  // 2835 pixels per metre
  EXPECT_EQ(Be16(pm, 14 + 32), 16u);
  EXPECT_EQ(Be16(pm, 14 + 34), 32u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      // The bitmap's last row is the picture's top, so row y of the map comes from row 2 - y. A
      // pixel's blue, green, red bytes turn round behind a leading zero.
      const std::string dib = rows.substr(size_t(2 - y) * 16 + size_t(x) * 3, 3);
      const std::string px = pm.substr(66 + size_t(y) * 20 + size_t(x) * 4, 4);
      EXPECT_EQ(px, std::string(1, '\0') + dib[2] + dib[1] + dib[0]) << x << "," << y;
    }
  // 1 bit, 33 pixels, no image size: rows of 8 bytes; a colour table of two entries.
  ASSERT_EQ(Convert(BmFile(33, 2, 1, RandomTable(2, 2), RandomRows(33, 2, 1, 3), 0), BMC_MARK_BM,
                    BMC_MARK_PM, BMC_SOURCE_HEADER, &pm),
            0);
  EXPECT_EQ(Be16(pm, 14 + 4), 0x8008u);
  // The table's count field holds the number of entries less one, so two entries give 1.
  EXPECT_EQ(Be16(pm, 66 + 6), 1u);
  // The table takes a head of 8 bytes and 8 per entry, 8 + 16; then come two rows of 8 bytes,
  // since 33 bits need 5 bytes, padded to 8.
  EXPECT_EQ(pm.size(), 14u + 52 + 8 + 16 + 16);
  // Without a header the pixel map starts at the destination's position.
  ASSERT_EQ(Convert(BmFile(5, 3, 24, "", rows, 48), BMC_MARK_BM, BMC_MARK_PM,
                    BMC_SOURCE_HEADER | BMC_NO_HEADER, &pm),
            0);
  EXPECT_EQ(Be32(pm, 0), 68u);
}

TEST(BitmapContainers, PixmapToDibLayout) {
  // An 8-bit map whose table count field says 255: 256 RGBQUADs of the high bytes.
  std::string table(8, '\0');
  table[6] = 0;
  table[7] = char(255);
  for (int i = 0; i < 256; ++i) {
    // An entry is four 16-bit numbers: index, red, green, blue. The low bytes 0x11, 0x22 and 0x33
    // must be dropped, so a reader that took the wrong half would show them.
    const char e[8] = {0, char(i), char(i), char(0x11), char(255 - i), char(0x22), char(i / 2), char(0x33)};
    table.append(e, 8);
  }
  std::string dib;
  ASSERT_EQ(Convert(Pixmap(3, 2, 0, 8, 0, 4, table, std::string(8, '\x05')), BMC_MARK_PM, BMC_MARK_BM,
                    BMC_SOURCE_HEADER, &dib),
            0);
  // 54 bytes of headers, 256 entries of 4 bytes, and two rows of 3 pixels padded to 4 bytes.
  ASSERT_EQ(dib.size(), 54u + 1024 + 8);
  EXPECT_EQ(LeGetU32(U(dib, 10)), 54u + 1024);
  EXPECT_EQ(LeGetU32(U(dib, 2)), dib.size());
  EXPECT_EQ(LeGetU32(U(dib, 38)), 2835u);  // 72 dots per inch
  // Steps of 51 touch both ends of the table, 0 and 255. The bitmap's entry is blue, green, red,
  // so i / 2 comes first.
  for (int i = 0; i < 256; i += 51) {
    EXPECT_EQ(uint8_t(dib[54 + 4 * i]), uint8_t(i / 2)) << i;
    EXPECT_EQ(uint8_t(dib[54 + 4 * i + 1]), uint8_t(255 - i)) << i;
    EXPECT_EQ(uint8_t(dib[54 + 4 * i + 2]), uint8_t(i)) << i;
  }
  // 24-bit rows aligned to 2 bytes with flag 8, to 4 without.
  const std::string direct = Pixmap(3, 1, 16, 32, 0, 12, "", std::string(12, '\x07'));
  for (uint32_t flags : {uint32_t(BMC_SOURCE_HEADER), uint32_t(BMC_SOURCE_HEADER | BMC_ROWS_ALIGN_2)}) {
    ASSERT_EQ(Convert(direct, BMC_MARK_PM, BMC_MARK_BM, flags, &dib), 0);
    // Three pixels take 9 bytes: 10 when rounded up to 2, 12 when rounded up to 4.
    const uint32_t row = (flags & BMC_ROWS_ALIGN_2) ? 10 : 12;
    EXPECT_EQ(LeGetU32(U(dib, 34)), row);
    EXPECT_EQ(dib.size(), 54 + row);
  }
}

TEST(BitmapContainers, RoundTripIsLossless) {
  for (int bits : {1, 4, 8, 24}) {
    const int32_t width = 37, height = 11;
    const std::string table = bits == 24 ? "" : RandomTable(1 << bits, uint32_t(bits));
    const std::string rows = RandomRows(width, height, bits, uint32_t(bits) + 9);
    // The image size is filled in with the real row bytes because the converter writes it too, and
    // the files are compared whole, headers included.
    const std::string bm = BmFile(width, height, bits, table, rows, uint32_t(rows.size()));
    std::string pm, back;
    ASSERT_EQ(Convert(bm, BMC_MARK_BM, BMC_MARK_PM, BMC_SOURCE_HEADER, &pm), 0) << bits;
    ASSERT_EQ(Convert(pm, BMC_MARK_PM, BMC_MARK_BM, BMC_SOURCE_HEADER, &back), 0) << bits;
    EXPECT_EQ(back, bm) << bits;
  }
  // A top-down DIB comes back bottom-up with the same picture.
  const std::string rows = RandomRows(4, 3, 8, 5), table = RandomTable(256, 6);
  std::string flipped;
  // Puts the rows in the opposite order, which together with the height of -3 describes the same
  // picture as `rows` with a height of 3.
  for (int y = 2; y >= 0; --y) flipped += rows.substr(size_t(y) * 4, 4);
  std::string pm, back;
  ASSERT_EQ(Convert(BmFile(4, -3, 8, table, flipped, 0), BMC_MARK_BM, BMC_MARK_PM, BMC_SOURCE_HEADER, &pm), 0);
  ASSERT_EQ(Convert(pm, BMC_MARK_PM, BMC_MARK_BM, BMC_SOURCE_HEADER, &back), 0);
  // The height comes back positive and the image size, given as 0, comes back as 3 * 4 = 12.
  EXPECT_EQ(back, BmFile(4, 3, 8, table, rows, 12));
}

TEST(BitmapContainers, RefusedInputs) {
  const std::string rows = RandomRows(4, 2, 8, 7), table = RandomTable(256, 8);
  std::string badInfo = BmFile(4, 2, 8, table, rows, 0);
  // Offset 14 holds the size of the info header.
  LePutU32(reinterpret_cast<uint8_t*>(badInfo.data()) + 14, 12);
  std::string pastEnd = BmFile(4, 2, 8, table, rows, 0);
  // Offset 10 holds the start of the pixel data; here it points just behind the last byte.
  LePutU32(reinterpret_cast<uint8_t*>(pastEnd.data()) + 10, uint32_t(pastEnd.size()));
  // Each case breaks one rule. "table above the depth" says 2 in its count field, so three
  // entries, where 1 bit allows two; all three are present, so it is the count that is refused.
  // "rows cut short" keeps 5 of the 8 row bytes, and the image size of 8 is too small for two rows
  // of 12.
  const struct {
    const char* what;
    std::string bytes;
    uint16_t from, to;
  } cases[] = {
      {"BM to BM", BmFile(4, 2, 8, table, rows, 0), BMC_MARK_BM, BMC_MARK_BM},
      {"PM to PM", Pixmap(1, 1, 16, 32, 0, 4, "", "1234"), BMC_MARK_PM, BMC_MARK_PM},
      {"PM to RI", Pixmap(1, 1, 16, 32, 0, 4, "", "1234"), BMC_MARK_PM, BMC_MARK_RI},
      {"pixel type 4", Pixmap(1, 1, 4, 32, 0, 4, "", "1234"), BMC_MARK_PM, BMC_MARK_BM},
      {"pack type 1", Pixmap(1, 1, 16, 32, 1, 4, "", "1234"), BMC_MARK_PM, BMC_MARK_BM},
      {"pixel size 16", Pixmap(1, 1, 16, 16, 0, 4, "", "1234"), BMC_MARK_PM, BMC_MARK_BM},
      {"rows past the map", Pixmap(1, 2, 16, 32, 0, 4, "", "1234"), BMC_MARK_PM, BMC_MARK_BM},
      {"table above the depth", Pixmap(1, 1, 0, 1, 0, 4, std::string("\0\0\0\0\0\0\0\x02", 8) + std::string(24, '\0'), "1234"), BMC_MARK_PM, BMC_MARK_BM},
      {"not PM", "XM" + Pixmap(1, 1, 16, 32, 0, 4, "", "1234").substr(2), BMC_MARK_PM, BMC_MARK_BM},
      {"height 0", BmFile(4, 0, 8, table, rows, 0), BMC_MARK_BM, BMC_MARK_PM},
      {"colours above 2^bits", BmFile(4, 2, 1, RandomTable(3, 1), rows, 0, 2835, 3), BMC_MARK_BM, BMC_MARK_PM},
      {"info header of 12 bytes", badInfo, BMC_MARK_BM, BMC_MARK_PM},
      {"data offset past the end", pastEnd, BMC_MARK_BM, BMC_MARK_PM},
      {"rows cut short", BmFile(4, 2, 8, table, rows, 0).substr(0, 54 + 1024 + 5), BMC_MARK_BM, BMC_MARK_PM},
      {"16 bits", BmFile(4, 2, 16, "", rows, 0), BMC_MARK_BM, BMC_MARK_PM},
      {"an image size too small for the rows", BmFile(4, 2, 24, "", rows, 8), BMC_MARK_BM, BMC_MARK_PM},
      {"a short copy", "BM", BMC_MARK_BM, BMC_MARK_RI},
  };
  for (const auto& c : cases) {
    HMMIO src = MemoryWith(c.bytes);
    HMMIO dst = EmptyMemory();
    // One byte more than the source holds: the copy falls short.
    const BmcEnd source{c.from, src, int32_t(c.bytes.size()) + (c.to == BMC_MARK_RI ? 1 : 0)};
    BmcEnd dest{c.to, dst, 0};
    EXPECT_EQ(BmcConvert(&source, &dest, BMC_SOURCE_HEADER), BMC_REFUSED) << c.what;
    CloseMemory(src);
    CloseMemory(dst);
  }
}

TEST(BitmapContainers, ByteCopyBetweenBmAndRi) {
  const std::string bm = BmFile(2, 1, 24, "", std::string(8, 'p'), 8);
  std::string out;
  ASSERT_EQ(Convert(bm, BMC_MARK_BM, BMC_MARK_RI, BMC_SOURCE_HEADER, &out), 0);
  EXPECT_EQ(out, bm);
  ASSERT_EQ(Convert(bm, BMC_MARK_RI, BMC_MARK_BM, BMC_SOURCE_HEADER | BMC_NO_HEADER, &out), 0);
  // The flag drops the first 14 bytes, the file header, and copies the rest unchanged.
  EXPECT_EQ(out, bm.substr(14));
}

TEST(BitmapContainers, Detect) {
  const std::string bm = BmFile(2, 1, 24, "", std::string(8, 'p'), 8);
  const std::string pm = Pixmap(1, 1, 16, 32, 0, 4, "", "1234");
  std::string pmSized = pm;
  // The size is big-endian in bytes 2 to 5, and the map's 14 + 52 + 4 = 70 bytes fit in the last
  // of them.
  pmSized[5] = char(pm.size());
  // The size reported leaves out the 14 bytes of the file header and comes from the header's own
  // field, so the "tail" behind the bitmap is not counted. A size is refused when it runs past the
  // data, when it is below 14, or when the data offset, 54 against 14, lies beyond it.
  const struct {
    const char* what;
    std::string bytes;
    int32_t kind, size;
  } cases[] = {
      {"BM", bm + "tail", BMC_KIND_BM, int32_t(bm.size()) - 14},
      {"PM", pmSized, BMC_KIND_PM, int32_t(pm.size()) - 14},
      {"RIFF", Bytes("RIFF\x10\0\0\0WAVEfmt \x10\0\0\0"), 0, 0},
      {"size past the data", bm.substr(0, 40), 0, 0},
      {"size below the header", Bytes("BM\x02\0\0\0\0\0\0\0\x0E\0\0\0"), 0, 0},
      {"offset past the size", Bytes("BM\x0E\0\0\0\0\0\0\0\x36\0\0\0"), 0, 0},
      {"too short", Bytes("BM\x0E\0"), 0, 0},
  };
  for (const auto& c : cases) {
    HMMIO file = MemoryWith(c.bytes);
    mmioSeek(file, 0, SEEK_SET);
    // An input that is not recognised must set the size to 0, which the -1 makes visible.
    int32_t size = -1;
    EXPECT_EQ(BmcDetect(file, &size), c.kind) << c.what;
    EXPECT_EQ(size, c.size) << c.what;
    // Detection must leave the file where it was, so that a reader can start from the same place.
    EXPECT_EQ(mmioSeek(file, 0, SEEK_CUR), 0) << c.what;
    CloseMemory(file);
  }
}

TEST(BitmapContainers, ResolutionsRoundToNearest) {
  const struct {
    int32_t ppm, dpi;
  } toDpi[] = {{2835, 72}, {0, 72}, {-5, 72}, {3780, 96}, {11811, 300}};
  // An inch is 0.0254 metres: 11811 * 0.0254 = 299.9994, which must give 300 where cutting off
  // would give 299. Zero and negative values fall back to 72.
  for (const auto& c : toDpi) EXPECT_EQ(BmcDpiFromPpm(c.ppm), c.dpi) << c.ppm;
  const struct {
    int32_t dpi, ppm;
  } toPpm[] = {{72, 2835}, {0, 2835}, {-1, 2835}, {96, 3780}, {300, 11811}};
  // 72 / 0.0254 = 2834.6 rounds up to 2835, which is also the value for zero and negative input.
  for (const auto& c : toPpm) EXPECT_EQ(BmcPpmFromDpi(c.dpi), c.ppm) << c.dpi;
}

}  // namespace
