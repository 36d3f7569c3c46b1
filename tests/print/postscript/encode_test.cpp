/*
 * Checks the row encoders for PostScript image data: ASCII85, hexadecimal, run length, and the two
 * pixel conversions. Small helpers turn rows into encoded text, and the first tests compare it
 * with literal results worked out by the formats' rules. The last test goes the other way and lets
 * Ghostscript's own filters decode what the writers made. The ASCII85 writer carries unfinished
 * groups from one row to the next, so its rows must be sent in order, with the first and last ones
 * flagged.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "print/postscript/ps_encode.h"
#include "print/print_job.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(uint8_t(v));
  return out;
}

// The buffer gets the worst-case size before packing, and the result is cut to the count the
// packer returns. A nonzero `last` ends the data with the marker 128.
std::string Packed(const std::vector<uint8_t>& row, int last) {
  std::vector<uint8_t> out(size_t(PsRunLengthBound(int(row.size()))));
  const int n = PsPackRunLength(row.data(), int(row.size()), out.data(), last);
  return std::string(reinterpret_cast<const char*>(out.data()), size_t(n));
}

// Rows through the ASCII85 encoder as one stream.
std::string Ascii85(const std::vector<std::vector<uint8_t>>& rows) {
  PsTestJob job;
  for (size_t r = 0; r < rows.size(); ++r)
    PsWriteAscii85(job.get(), rows[r].data(), int(rows[r].size()), r == 0, r + 1 == rows.size());
  return job.Text();
}

struct A85Case {
  std::vector<std::vector<uint8_t>> rows;
  const char* text;
};

TEST(PsEncode, Ascii85Groups) {
  // Four bytes become five characters, or a single z when all are zero. A final group of n bytes
  // becomes n + 1 characters, so the lone M after "Man " adds just two, and five zero bytes give z
  // and then "!!".
  const A85Case cases[] = {
      {{Bytes({0, 0, 0, 0})}, "z~>\n"},
      {{Bytes({0, 0, 0})}, "!!!!~>\n"},  // a short zero group in full characters
      {{Bytes({0, 0, 0, 0, 0})}, "z!!~>\n"},
      {{Bytes({'M', 'a', 'n', ' '})}, "9jqo^~>\n"},
      // A row of odd length carries its last bytes into the next row.
      {{Bytes({'M', 'a'}), Bytes({'n', ' ', 'M'})}, "9jqo^9`~>\n"},
      {{Bytes({'M'}), Bytes({'a'}), Bytes({'n'}), Bytes({' '})}, "9jqo^~>\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Ascii85(c.rows), c.text);
}

TEST(PsEncode, Ascii85LinesAndFirstRowDropsTheCarry) {
  std::vector<uint8_t> data(1000);
  std::mt19937 random(7);
  for (auto& b : data) b = uint8_t(random() % 7 == 0 ? 0 : random());
  const std::string text = Ascii85({data});
  std::istringstream lines(text);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  ASSERT_GT(all.size(), 3u);
  // The last line is left out, as it holds whatever remains and may be short.
  for (size_t i = 0; i + 1 < all.size(); ++i) {
    EXPECT_GE(all[i].size(), 75u) << i;
    EXPECT_LE(all[i].size(), 79u) << i;
  }

  PsTestJob job;
  const auto two = Bytes({'M', 'a'});
  const auto man = Bytes({'M', 'a', 'n', ' '});
  // This call leaves two bytes of an unfinished group behind. The next one is flagged as a first
  // row again and must drop them; if they were kept, six bytes would be encoded instead of four.
  PsWriteAscii85(job.get(), two.data(), 2, 1, 0);
  PsWriteAscii85(job.get(), man.data(), 4, 1, 1);
  EXPECT_EQ(job.Text(), "9jqo^~>\n");
}

TEST(PsEncode, HexRowsInUpperCaseLinesOf120) {
  PsTestJob job;
  std::vector<uint8_t> row(61, 0xAB);
  row[0] = 0x0f;
  // 61 bytes make 122 digits: the line breaks after 60 bytes, and the last byte's two digits
  // follow at index 121.
  PsWriteHexRow(job.get(), row.data(), int(row.size()));
  const std::string text = job.Text();
  EXPECT_EQ(text.substr(0, 4), "0FAB");
  EXPECT_EQ(text.find('\n'), 120u);
  EXPECT_EQ(text.substr(121), "AB") << "the rest stays open for the row's end";
}

struct RunCase {
  std::vector<uint8_t> row;
  int last;
  std::vector<uint8_t> packed;
};

TEST(PsEncode, RunLengthRepeatsAndLiterals) {
  std::vector<uint8_t> long128(128, 9), long129(129, 9), lit130(130);
  for (int i = 0; i < 130; ++i) lit130[size_t(i)] = uint8_t(i);
  // A literal stretch is led by its length less one, and the packer ends one at 127 bytes. The 130
  // bytes therefore split into 126 with 127 bytes and 2 with the remaining 3.
  std::vector<uint8_t> lit130Packed = {126};
  lit130Packed.insert(lit130Packed.end(), lit130.begin(), lit130.begin() + 127);
  lit130Packed.push_back(2);
  lit130Packed.insert(lit130Packed.end(), lit130.begin() + 127, lit130.end());
  // A repeat of n bytes is written as 257 - n and the byte: three fives give 254, 5. The longest
  // repeat is 128, so the 129th nine follows as a literal of one.
  const RunCase cases[] = {
      {Bytes({5, 5, 5}), 0, Bytes({254, 5})},
      {Bytes({5, 5, 5}), 1, Bytes({254, 5, 128})},
      {Bytes({1, 2, 3}), 0, Bytes({2, 1, 2, 3})},
      {Bytes({1, 2, 2, 3}), 0, Bytes({0, 1, 255, 2, 0, 3})},
      {Bytes({7}), 1, Bytes({0, 7, 128})},
      {long128, 0, Bytes({129, 9})},
      {long129, 0, Bytes({129, 9, 0, 9})},
      {lit130, 0, lit130Packed},
  };
  for (const auto& c : cases) {
    const std::string packed = Packed(c.row, c.last);
    EXPECT_EQ(std::vector<uint8_t>(packed.begin(), packed.end()), c.packed) << c.row.size();
  }
}

TEST(PsEncode, RunLengthStaysInItsBound) {
  // Lone bytes between pairs cost two bytes for every three.
  std::vector<uint8_t> row;
  for (int i = 0; i < 300; ++i) row.insert(row.end(), {uint8_t(i), uint8_t(i + 1), uint8_t(i + 1)});
  for (size_t width : {size_t(1), size_t(2), size_t(3), row.size()}) {
    const std::vector<uint8_t> part(row.begin(), row.begin() + long(width));
    // The end marker counts towards the bound: a single byte already packs to three.
    EXPECT_LE(int(Packed(part, 1).size()), PsRunLengthBound(int(width))) << width;
  }
}

TEST(PsEncode, RowConversions) {
  uint8_t row[] = {10, 20, 200, 0, 0, 255};  // B, G, R pixels
  uint8_t grey[6];
  std::copy(row, row + 6, grey);
  // Works in place and leaves one byte per pixel at the front, hence the copy. The division
  // truncates: 7290 / 100 gives 72.
  PsRgbRowToGrey(grey, 2);
  EXPECT_EQ(grey[0], (200 * 30 + 20 * 59 + 10 * 11) / 100);
  EXPECT_EQ(grey[1], 255 * 30 / 100);
  PsSwapRgbRow(row, 2);
  EXPECT_EQ(std::vector<uint8_t>(row, row + 6), Bytes({200, 20, 10, 255, 0, 0}));
}

// Every form decodes back byte for byte through Ghostscript's filters.
TEST(PsEncode, GhostscriptDecodesEveryForm) {
  std::mt19937 random(11);
  std::vector<std::vector<uint8_t>> rows;
  std::string plain;
  // The lengths run from 37 to 141 in steps of 13, so rows end at differing places within a group
  // of four.
  for (int r = 0; r < 9; ++r) {
    std::vector<uint8_t> row(size_t(37 + r * 13));
    for (size_t i = 0; i < row.size(); ++i)
      row[i] = (i / 9) % 3 == 0 ? uint8_t(r) : (i % 5 == 0 ? 0 : uint8_t(random()));
    if (r == 4) std::fill(row.begin(), row.end(), 0);
    rows.push_back(row);
    plain.append(reinterpret_cast<const char*>(row.data()), row.size());
  }

  {
    PsTestJob job;
    for (size_t r = 0; r < rows.size(); ++r)
      PsWriteHexRow(job.get(), rows[r].data(), int(rows[r].size()));
    // The hex writer puts out no end marker, so the test adds it.
    EXPECT_EQ(GsDecode("/ASCIIHexDecode filter", job.Text() + ">\n"), plain);
  }
  {
    PsTestJob job;
    for (size_t r = 0; r < rows.size(); ++r)
      PsWriteRowData(job.get(), rows[r].data(), int(rows[r].size()), 1, r == 0,
                     r + 1 == rows.size());
    EXPECT_EQ(GsDecode("/ASCII85Decode filter", job.Text()), plain);
  }
  {
    PsTestJob job;
    for (size_t r = 0; r < rows.size(); ++r) {
      // Only the last row gets the marker 128, because the run length filter stops reading there.
      const std::string packed = Packed(rows[r], r + 1 == rows.size());
      PsWriteAscii85(job.get(), reinterpret_cast<const uint8_t*>(packed.data()),
                     int(packed.size()), r == 0, r + 1 == rows.size());
    }
    // The filters undo the encodings from the outside in, ASCII85 first.
    EXPECT_EQ(GsDecode("/ASCII85Decode filter /RunLengthDecode filter", job.Text()), plain);
  }
}

}  // namespace
