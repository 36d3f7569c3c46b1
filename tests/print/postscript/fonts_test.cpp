#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "foundation/temp_storage.h"
#include "print/font_list.h"
#include "print/postscript/ps_fonts.h"
#include "print/postscript/ps_job.h"
#include "print/postscript/ps_text.h"
#include "print/postscript/ps_type1.h"
#include "print/print_job.h"
#include "render/fonts/font_service.h"
#include "render/output_device.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

constexpr char kFace[] = "DejaVu Sans";

// The published eexec and charstring decryption.
std::string Decrypt(const std::string& cipher, uint16_t key) {
  uint16_t r = key;
  std::string plain;
  for (unsigned char c : cipher) {
    plain += char(c ^ (r >> 8));
    r = uint16_t((c + r) * 52845u + 22719u);
  }
  return plain;
}

// A scratch file for the PFB writer and reader, removed at the end.
struct ScratchFile {
  std::string path = ::testing::TempDir() + "/font_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pfb";
  HMMIO file = mmioOpenA(const_cast<char*>(path.c_str()), nullptr, MMIO_CREATE | MMIO_READWRITE);
  ~ScratchFile() {
    if (file) mmioClose(file, 0);
    std::remove(path.c_str());
  }
  std::string Bytes() {
    mmioFlush(file, 0);
    const LONG size = mmioSeek(file, 0, SEEK_END);
    std::string out(size_t(std::max<LONG>(size, 0)), '\0');
    mmioSeek(file, 0, SEEK_SET);
    mmioRead(file, out.data(), LONG(out.size()));
    mmioSeek(file, 0, SEEK_SET);
    return out;
  }
  void Write(const std::string& bytes) {
    mmioWrite(file, bytes.data(), LONG(bytes.size()));
    mmioSeek(file, 0, SEEK_SET);
  }
};

std::string Segment(uint8_t type, const std::string& body) {
  const uint32_t n = uint32_t(body.size());
  std::string head = {char(0x80), char(type), char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
  return head + body;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

struct PfbSegment {
  int type;
  std::string body;
};

std::vector<PfbSegment> Segments(const std::string& pfb) {
  std::vector<PfbSegment> out;
  size_t at = 0;
  while (at + 6 <= pfb.size() && uint8_t(pfb[at]) == 0x80) {
    uint32_t n = 0;
    std::memcpy(&n, pfb.data() + at + 2, 4);
    out.push_back({pfb[at + 1], pfb.substr(at + 6, n)});
    if (pfb[at + 1] == 3) break;
    at += 6 + n;
  }
  return out;
}

void AddFont(PrintJob* job, int32_t size, const char* codes) {
  if (!job->outputState->fontUsage) job->outputState->fontUsage = PrnFontListCreate();
  FsFaceId(kFace);  // as the text's layout would have
  const PsFontKey key{PsFontNameHash(kFace), size, 0};
  for (const char* c = codes; *c; ++c)
    ASSERT_EQ(PrnFontListAddChar(job->outputState->fontUsage, &key, uint8_t(*c), 0, 0, kFace), 1);
}

const PsFontEntry& Entry(PrintJob* job, int i) {
  return static_cast<FontUsageData*>(MemBlockLock(job->outputState->fontUsage))->entries[i];
}

}  // namespace

TEST(Type1, NumbersAndTheCipher) {
  struct Case {
    int32_t value;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {{0, {139}},         {107, {246}},          {-107, {32}},
                        {108, {247, 0}},    {1131, {250, 255}},    {-108, {251, 0}},
                        {-1131, {254, 255}}, {1132, {255, 0, 0, 4, 108}},
                        {-1132, {255, 255, 255, 251, 148}}};
  for (const Case& c : cases) {
    uint8_t out[5];
    const int n = T1EncodeNumber(out, c.value);
    EXPECT_EQ(std::vector<uint8_t>(out, out + n), c.bytes) << c.value;
  }
  uint8_t text[] = {'a', 'b', 'c'};
  uint16_t state = 0;
  T1Encrypt(text, 3, &state, T1_EEXEC_KEY, 1);
  const std::string cipher(reinterpret_cast<char*>(text), 3);
  EXPECT_NE(cipher, "abc");
  EXPECT_EQ(Decrypt(cipher, T1_EEXEC_KEY), "abc");
  // A fresh state restarts the stream; a continued one does not.
  uint16_t again = 1234;
  EXPECT_EQ(T1EncryptByte(&again, 'a', T1_EEXEC_KEY, 1), uint8_t(cipher[0]));
  EXPECT_EQ(T1EncryptByte(&again, 'b', T1_EEXEC_KEY, 0), uint8_t(cipher[1]));
}

// Two contours, a square whose last line returns to its start and a curved one: each ends
// with one closepath, the return line is not written, and every move is relative to where the
// previous command left the current point.
TEST(Type1, CharStringsCloseEachContour) {
  const int32_t points[] = {10, 0,  50, 0,  50, 40, 10, 0,    // square (as a triangle)
                            20, 10, 25, 20, 30, 20, 35, 10, 25, 5};
  const uint8_t types[] = {NODE_MOVE | NODE_GROUP, NODE_LINE, NODE_LINE, NODE_LINE | NODE_CLOSED,
                           NODE_MOVE, NODE_CONTROL, NODE_CONTROL, NODE_CURVE_END,
                           NODE_LINE | NODE_CLOSED};
  uint8_t out[T1_CHARSTRING_MAX];
  const int n = T1BuildCharString(points, types, 9, 60, out);
  auto v = [](int x) { return uint8_t(x + 139); };
  const std::vector<uint8_t> expected = {
      20, 21, 22, 23, v(10), v(60), 13,          // lead bytes, hsbw at the smallest x
      v(0), v(0), 21,                            // to (10, 0)
      v(40), v(0), 5, v(0), v(40), 5, 9,         // two lines, then the return by closepath
      v(-30), v(-30), 21,                        // from (50, 40) to (20, 10)
      v(5), v(10), v(5), v(0), v(5), v(-10), 8,  // the curve
      v(-10), v(-5), 5, 9,                       // its last line ends elsewhere
      14};
  EXPECT_EQ(std::vector<uint8_t>(out, out + n), expected);

  // A curve that ends its contour is followed by closepath directly.
  const int32_t curve[] = {0, 0, 10, 10, 20, 10, 0, 0};
  const uint8_t curveTypes[] = {NODE_MOVE, NODE_CONTROL, NODE_CONTROL, NODE_CURVE_END | NODE_CLOSED};
  const int m = T1BuildCharString(curve, curveTypes, 4, 30, out);
  ASSERT_GE(m, 3);
  EXPECT_EQ(out[m - 3], 8);
  EXPECT_EQ(out[m - 2], 9);

  // A charstring over the limit is refused.
  std::vector<int32_t> many;
  std::vector<uint8_t> manyTypes;
  for (int i = 0; i < 1000; ++i) {
    many.push_back(i % 2 ? 5000 : -5000);
    many.push_back(i * 3);
    manyTypes.push_back(i ? NODE_LINE : NODE_MOVE);
  }
  EXPECT_EQ(T1BuildCharString(many.data(), manyTypes.data(), 1000, 100, out), 0);
}

// The PFB of two characters: a clear-text segment with their encoding, an eexec segment that
// decrypts to the private part and four charstrings, the trailer of eight zero lines and the
// end marker.
TEST(Type1, PfbHoldsTheUsedCharacters) {
  FsFont* font = FsCreateFont(FsFaceId(kFace), 0, 1000);
  ASSERT_NE(font, nullptr);
  ScratchFile scratch;
  ASSERT_TRUE(scratch.file);
  const uint16_t codes[] = {'L', 233};
  ASSERT_EQ(PfbWrite("DejaVuSans", font, 2, codes, 0, scratch.file), 1);
  FsReleaseFont(font);
  const std::vector<PfbSegment> s = Segments(scratch.Bytes());
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].type, 1);
  EXPECT_EQ(s[0].body.rfind("%!PS-AdobeFont-1.0: DejaVuSans", 0), 0u);
  EXPECT_NE(s[0].body.find("dup 76 /L put\ndup 233 /eacute put\n"), std::string::npos);
  EXPECT_EQ(s[1].type, 2);
  const std::string priv = Decrypt(s[1].body, T1_EEXEC_KEY).substr(4);
  EXPECT_EQ(priv.rfind("dup /Private", 0), 0u);
  EXPECT_NE(priv.find("/CharStrings 4 dict"), std::string::npos);
  for (const char* name : {"/.notdef ", "/space ", "/L ", "/eacute "})
    EXPECT_NE(priv.find(name), std::string::npos) << name;
  EXPECT_EQ(s[2].type, 1);
  EXPECT_EQ(s[2].body.size(), 8u * 65 + 12);
  EXPECT_EQ(s[2].body.substr(0, 65), std::string(64, '0') + "\r");
  EXPECT_EQ(s[3].type, 3);
}

// A PFB's text segments go out as they are, its binary ones as hexadecimal lines of at most 128
// digits (20 bytes: one line of 40); a PFA is copied whole; a segment running past the file's
// end fails.
TEST(PsFonts, SendFontFileCopiesSegments) {
  const std::string binary(20, '\xAB');
  struct Case {
    const char* name;
    std::string file;
    int result;
    std::string body;
  };
  const Case cases[] = {
      {"pfb", Segment(1, "%!PS-AdobeFont-1.0: F 1\n") + Segment(2, binary) + Segment(1, "x\n") +
                  Segment(3, ""),
       1, "%!PS-AdobeFont-1.0: F 1\n" + Repeat("AB", 20) + "\nx\n"},
      {"long hex", Segment(1, "%!PS-AdobeFont-1.0: F 1\n") + Segment(2, std::string(65, '\x01')) +
                       Segment(3, ""),
       1, "%!PS-AdobeFont-1.0: F 1\n" + Repeat("01", 64) + "\n" + "01\n"},
      {"pfa", "%!PS-AdobeFont-1.0: F 1\n/F findfont pop\n", 1,
       "%!PS-AdobeFont-1.0: F 1\n/F findfont pop\n"},
      {"overrun", Segment(1, "%!PS-AdobeFont-1.0: F 1\n/F findfont pop\n").replace(3, 1, 1, '\x10'), 0, ""},
  };
  for (const Case& c : cases) {
    PsTestJob job;
    ScratchFile scratch;
    scratch.Write(c.file);
    EXPECT_EQ(PsSendFontFile(job.get(), scratch.file, "F"), c.result) << c.name;
    const std::string text = job.Text();
    EXPECT_EQ(text.rfind("%%BeginResource: font F\n", 0), 0u) << c.name << text;
    EXPECT_NE(text.find("%%EndResource"), std::string::npos) << c.name;
    if (c.result) {
      EXPECT_NE(text.find(c.body), std::string::npos) << c.name << text;
    }
  }
}

// The pass converts a face only when the job allows it and the font shows printable
// characters; a second size of the face reuses the first's definition, whose characters
// include the second's.
TEST(PsFonts, DownloadPassDecidesEachFont) {
  ASSERT_EQ(TempStorageStartup(), 1);
  constexpr uint32_t kAll = (1u << 2) | (1u << 4) | (1u << 5);
  struct Case {
    const char* name;
    int outputMode;
    uint32_t colorFlags;
    const char* codes;
    int mode;
    const char* secondCodes = "y";
  };
  const Case cases[] = {
      {"file, converted", PRN_MODE_FILE, kAll, "Lx", PS_FONT_BY_NAME},
      {"file, fonts not handled", PRN_MODE_FILE, kAll & ~(1u << 4), "Lx", PS_FONT_OUTLINES},
      {"file, no conversion", PRN_MODE_FILE, kAll & ~(1u << 5), "Lx", PS_FONT_OUTLINES},
      {"no TrueType conversion", PRN_MODE_FILE, kAll & ~(1u << 2), "Lx", PS_FONT_OUTLINES},
      {"printer without downloads", PRN_MODE_PASS_THROUGH, kAll, "Lx", PS_FONT_OUTLINES},
      {"only blanks", PRN_MODE_FILE, kAll, " ", PS_FONT_OUTLINES, " "},
  };
  for (const Case& c : cases) {
    PsTestJob job;
    PrnSetOutputMode(job.get(), c.outputMode);
    job->colorFlags = c.colorFlags;
    AddFont(job.get(), 100000, c.codes);
    AddFont(job.get(), 200000, c.secondCodes);
    ASSERT_EQ(PsDownloadFonts(job.get()), 1) << c.name;
    PsWriteFontComments(job.get());
    const std::string text = job.Text();
    // Both sizes are listed once, as a font the job supplies.
    const size_t listed = text.find("%%+ font DejaVuSans\n");
    EXPECT_EQ(listed != std::string::npos, c.mode == PS_FONT_BY_NAME) << c.name << text;
    EXPECT_EQ(listed, text.rfind("%%+ font DejaVuSans\n")) << c.name;
    const PsFontEntry& first = Entry(job.get(), 0);
    const PsFontEntry& second = Entry(job.get(), 1);
    EXPECT_EQ(first.mode, c.mode) << c.name;
    if (c.mode == PS_FONT_BY_NAME) {
      EXPECT_STREQ(first.resourceName, "DejaVuSans") << c.name;
      EXPECT_EQ(first.nameKind, FONT_NAME_SUPPLIED) << c.name;
      EXPECT_EQ(std::string(first.selectionName).rfind("Lre-", 0), 0u) << c.name;
      EXPECT_EQ(second.mode, PS_FONT_BY_NAME) << c.name;
      EXPECT_STREQ(second.selectionName, first.selectionName) << c.name;
      EXPECT_EQ(text.find("%%BeginResource: font DejaVuSans"),
                text.rfind("%%BeginResource: font DejaVuSans"))
          << c.name;
      EXPECT_NE(text.find(std::string("/") + first.selectionName + " /DejaVuSans Ltdf"),
                std::string::npos)
          << c.name << text;
      EXPECT_TRUE(GsAccepts(PsPage(text))) << c.name;
    } else {
      EXPECT_NE(first.nameKind, FONT_NAME_SUPPLIED) << c.name;
      EXPECT_EQ(text.find("%%BeginResource"), std::string::npos) << c.name;
    }
  }
  TempStorageShutdown();
}
