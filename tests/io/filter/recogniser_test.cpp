// File-type recognition: one fixture per row the table must tell apart, the order of the rows,
// the ids taken untested, and that no test reads past the probe's length (each probe ends at a
// page that cannot be read, so a read past it ends the test).
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "io/filter/filter_manager.h"
#include "tests/io/io_fixture.h"

namespace {

// Bytes placed right before an unreadable page.
class GuardedBytes {
 public:
  explicit GuardedBytes(const std::string& bytes) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    span_ = (bytes.size() + page - 1) / page * page + page;
    base_ = static_cast<uint8_t*>(mmap(nullptr, span_, PROT_READ | PROT_WRITE,
                                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(base_ + span_ - page, page, PROT_NONE);
    data_ = base_ + span_ - page - bytes.size();
    std::memcpy(data_, bytes.data(), bytes.size());
  }
  ~GuardedBytes() { munmap(base_, span_); }
  const uint8_t* data() const { return data_; }

 private:
  uint8_t* base_;
  uint8_t* data_;
  size_t span_;
};

int32_t Scan(const std::string& bytes) {
  const GuardedBytes guarded(bytes);
  FormatProbe probe{};
  probe.data = guarded.data();
  probe.length = int32_t(bytes.size());
  return g_filterManager.ScanFormats(&probe);
}

std::string Le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Le16(uint32_t v) { return std::string{char(v), char(v >> 8)}; }
std::string Pad(std::string s, size_t n, char c = '\x07') {
  s.resize(std::max(s.size(), n), c);
  return s;
}

std::string Bmp(uint32_t headerSize) { return Pad("BM" + std::string(12, '\0') + Le32(headerSize), 64); }

// A GIF with `images` image descriptors of 4 x 4 and a trailer.
std::string Gif(int images) {
  std::string g = "GIF89a" + Le16(4) + Le16(4) + std::string{'\x80', 0, 0} + std::string(6, '\0');
  for (int i = 0; i < images; ++i)
    g += std::string{'\x2C', 0, 0, 0, 0} + Le16(4) + Le16(4) + std::string{0, 2, 2, 'L', 1, 0};
  return g + ";";
}

std::string Tiff(const std::string& at8) { return Pad(std::string("II*\0", 4) + Le32(8) + at8, 32); }

std::string Jpeg(uint8_t frame, uint8_t components) {
  std::string j = "\xFF\xD8\xFF\xE0" + std::string{0, 16} + std::string("JFIF\0", 5) + std::string(9, '\0');
  j += std::string{'\xFF', char(frame), 0, 11, 8, 0, 4, 0, 4, char(components)} + std::string(6, '\0');
  return j;
}

std::string Text(int crlf, int lf, size_t size) {
  std::string t;
  for (int i = 0; i < crlf; ++i) t += "a line of words\r\n";
  for (int i = 0; i < lf; ++i) t += "more words\n";
  return Pad(t, size, 'x');
}

std::string Riff(const char* form) { return std::string("RIFF") + Le32(100) + form + std::string(8, '\0'); }

struct RowCase {
  const char* what;
  std::string bytes;
  int32_t id;  // 0: no row claims it
};

TEST(Recogniser, RowsTellFilesApart) {
  const RowCase cases[] = {
      {"native container", Pad(std::string(reinterpret_cast<const char*>(FLT_NATIVE_SIGNATURE), 8), 16), 0x707},
      {"bitmap, 40-byte header", Bmp(40), 0x301},
      {"bitmap, 12-byte header", Bmp(12), 0x318},
      {"bitmap, 64-byte header", Bmp(64), 0x318},
      {"bitmap, 108-byte header", Bmp(108), 0},
      {"PCX version 0 is taken as TGA", Pad(std::string("\x0A\x00\x01", 3), 16), 0x303},
      {"PCX version 5", Pad(std::string("\x0A\x05\x01", 3), 16), 0x302},
      {"GIF of one image", Gif(1), 0x305},
      {"GIF of two equal images", Gif(2), 0x616},
      {"GIF shorter than 8 bytes is short text", "GIF89a", 0x800},
      {"TIFF", Tiff(std::string(10, '\x07')), 0x304},
      {"TIFF with the marker is taken by row 11", Tiff("MOVIEPACK1"), 0x306},
      {"baseline JPEG", Jpeg(0xC0, 3), 0x306},
      {"progressive JPEG", Jpeg(0xC2, 3), 0x306},
      {"JPEG of two components", Jpeg(0xC0, 2), 0},
      {"Photoshop", Pad("8BPS", 16), 0x314},
      {"PNG", Pad("\x89PNG\r\n\x1A\n", 16), 0x322},
      {"AVI", Riff("AVI "), 0x600},
      {"exchange metafile", Riff("QXF1"), 0x702},
      {"wave sound", Riff("WAVE"), 0x601},
      {"PDF 1.1", Pad("%PDF-1.1", 16), 0x535},
      {"PDF 1.4", Pad("%PDF-1.4", 16), 0},
      {"an icon header is taken by row 5", Pad(std::string("\0\0\1\0", 4), 16), 0x303},
      {"rich text", Pad("{\\rtf1", 16), 0x80a},
      {"MIDI", Pad("MThd" + std::string(10, '\0') + "MTrk", 20), 0x611},
      {"text: 12 CR LF, 2 LF in 3000 bytes", Text(12, 2, 3000), 0x800},
      {"text: 12 CR LF, 3 LF in 3000 bytes", Text(12, 3, 3000), 0},
      {"binary bytes", std::string(64, '\x07'), 0},
      {"no bytes at all is text", "", 0x800},
  };
  for (const RowCase& c : cases) EXPECT_EQ(Scan(c.bytes), c.id) << c.what;
}

// A Windows metafile without its placeable header: the 18-byte header (type, 9 words, version,
// size in words, objects, largest record, no parameters) over `records` and an end record.
std::string BareWmf(const std::string& records, uint32_t version = 0x0300, int32_t sizeSlack = 0) {
  const std::string end = Le32(3) + Le16(0);
  const uint32_t words = uint32_t((18 + records.size() + end.size()) / 2 + sizeSlack);
  return Le16(1) + Le16(9) + Le16(version) + Le32(words) + Le16(0) + Le32(5) + Le16(0) + records + end;
}

// A record of `words` words of the function, its parameters zero.
std::string WmfRecord(uint32_t words, uint16_t function) {
  return Le32(words) + Le16(function) + std::string(2 * words - 6, '\0');
}

const std::string SOME_RECORDS = WmfRecord(5, 0x020C) + WmfRecord(5, 0x020B) + WmfRecord(4, 0x012D);

TEST(Recogniser, BareWindowsMetafilesAreToldFromTgaFiles) {
  // A bitmap record that runs past the probe of a file larger than it.
  const std::string large = BareWmf(WmfRecord(30000, 0x0F43)).substr(0, FLT_PROBE_MAX);
  const RowCase cases[] = {
      {"version 3", BareWmf(SOME_RECORDS), 0x50e},
      {"version 1", BareWmf(SOME_RECORDS, 0x0100), 0x50e},
      {"type 2, kept on disk", "\x02" + BareWmf(SOME_RECORDS).substr(1), 0x50e},
      {"bytes after the size", BareWmf(SOME_RECORDS) + std::string(6, '\0'), 0x50e},
      {"larger than the probe", large, 0x50e},
      // Whatever does not walk to its end is left to the TGA row, which comes first.
      {"an unknown version", BareWmf(SOME_RECORDS, 0x0200), 0x303},
      {"a size past the file", BareWmf(SOME_RECORDS, 0x0300, 1), 0x303},
      {"a size short of the records", BareWmf(SOME_RECORDS, 0x0300, -3), 0x303},
      {"a record of 2 words", BareWmf(SOME_RECORDS + Le32(2) + Le16(0x0001)), 0x303},
      {"an end record of 4 words", BareWmf(SOME_RECORDS + Le32(4) + Le16(0) + Le16(0)), 0x303},
      {"an end record before the size", BareWmf(SOME_RECORDS + Le32(3) + Le16(0)), 0x303},
      {"cut inside its header", BareWmf(SOME_RECORDS).substr(0, 12), 0x303},
  };
  for (const RowCase& c : cases) EXPECT_EQ(Scan(c.bytes), c.id) << c.what;
  // TGA files of each kind a common converter writes stay TGA.
  for (const char* name : {"truecolor", "truecolor_rle", "truecolor_id2", "alpha", "grey", "grey_rle",
                           "palette", "palette_rle", "palette_rle_id1"}) {
    const std::string tga = IoReadFile(std::string(LIMNER_TEST_DATA) + "/io/tga/" + name + ".tga");
    ASSERT_FALSE(tga.empty()) << name;
    EXPECT_EQ(Scan(tga), 0x303) << name;
  }
}

TEST(Recogniser, NoTestReadsPastTheProbe) {
  // Every prefix of files that walk or scan far into their bytes.
  const std::string files[] = {Gif(2), Jpeg(0xC0, 3), Tiff("MOVIEPACK1"), Text(12, 2, 700), BareWmf(SOME_RECORDS),
                               Bmp(40), Riff("QXF1"), Pad(std::string("MZ") + std::string(58, '\0') + Le32(64) + "PE", 70)};
  for (const std::string& file : files)
    for (size_t n = 0; n <= file.size(); ++n) Scan(file.substr(0, n));
}

struct IdentifyCase {
  const char* what;
  int32_t given;
  std::string bytes;
  int32_t result;
  int32_t id;
};

TEST(Recogniser, GivenIdsAreTestedUnlessUntested) {
  const IdentifyCase cases[] = {
      {"805 untested", 805, Bmp(40), 1, 805},
      {"806 untested", 806, Bmp(40), 1, 806},
      {"1292 untested", 1292, Bmp(40), 1, 1292},
      {"plug-in ids untested", 0x3001, Bmp(40), 1, 0x3001},
      {"0x3000 untested", 0x3000, Bmp(40), 1, 0x3000},
      {"its own test passes", 0x301, Bmp(40), 1, 0x301},
      {"a failing test starts a full scan", 0x322, Bmp(40), 1, 0x301},
      {"the given id stands when none passes", 0x322, std::string(64, '\x07'), 1, 0x322},
      {"no id and no test passing", 0, std::string(64, '\x07'), 0, 0},
  };
  for (const IdentifyCase& c : cases) {
    FilterRequest r = IoRequest();
    r.view = c.bytes.data();
    r.fileSize = uint32_t(c.bytes.size());
    r.formatId = c.given;
    EXPECT_EQ(g_filterManager.IdentifyFormat(&r), c.result) << c.what;
    EXPECT_EQ(r.formatId, c.id) << c.what;
  }
}

}  // namespace
