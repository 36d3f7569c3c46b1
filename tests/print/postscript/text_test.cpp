#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "color/color_rec.h"
#include "geometry/matrix.h"
#include "print/font_list.h"
#include "foundation/temp_storage.h"
#include "print/postscript/ps_fonts.h"
#include "print/postscript/ps_target.h"
#include "print/postscript/ps_text.h"
#include "print/print_job.h"
#include "render/fill_desc.h"
#include "render/fonts/font_service.h"
#include "render/pipeline.h"
#include "render/rp_calls.h"
#include "render/style_rec.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

constexpr int32_t kSize = 180000;  // about 51 points
// The face that Ghostscript has under the name "NimbusSans-Regular".
constexpr char kFace[] = "Nimbus Sans";

FillDesc Black() {
  FillDesc fill{};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100);
  return fill;
}

PenDesc NoPen() {
  PenDesc pen{};
  pen.flags = PEN_NO_OUTLINE;
  return pen;
}

// A font usage list of one entry for the face as the target lists it (by its name's hash),
// handled in `mode` under the selection name `name`.
void ListFont(PrintJob* job, int mode, const char* name, const char* face = kFace) {
  job->outputState->fontUsage = PrnFontListCreate();
  const PsFontKey key{PsFontNameHash(face), kSize, 0};
  ASSERT_EQ(PrnFontListAddChar(job->outputState->fontUsage, &key, 'L', 0, 0, name), 1);
  auto* list = static_cast<FontUsageData*>(MemBlockLock(job->outputState->fontUsage));
  list->entries[0].mode = uint16_t(mode);
  std::snprintf(list->entries[0].selectionName, sizeof list->entries[0].selectionName, "%s", name);
}

// The show strings a text holds, in order.
std::vector<std::string> Strings(const std::string& text) {
  static const std::regex line(R"(^-?[0-9]+ -?[0-9]+ \((.*)\) Ltc$)");
  std::vector<std::string> out;
  std::istringstream in(text);
  std::smatch m;
  for (std::string l; std::getline(in, l);)
    if (std::regex_match(l, m, line)) out.push_back(m[1]);
  return out;
}

}  // namespace

// Characters of a font selected by name gather into show strings while they follow each other
// on one baseline; gaps of up to 32 whole spaces become spaces, any other gap, a step back, a
// quotation mark or a turn starts a new string.
TEST(PsText, ShowStringsGatherCharactersOnABaseline) {
  FsFont* font = FsCreateFont(FsFaceId(kFace), 0, kSize);
  ASSERT_NE(font, nullptr);
  int32_t space = 0, advanceA = 0;
  ASSERT_EQ(FsCharAdvance(font, ' ', &space), 1);
  ASSERT_EQ(FsCharAdvance(font, 'A', &advanceA), 1);
  const int32_t afterA = advanceA;  // where a character right after "A" stands
  struct Case {
    const char* name;
    std::vector<GeoPoint> at;
    std::vector<uint16_t> codes;
    int32_t angle;
    std::vector<std::string> strings;
  };
  const Case cases[] = {
      {"consecutive", {{0, 0}, {afterA, 0}}, {'A', 'B'}, 0, {"AB"}},
      {"two spaces", {{0, 0}, {afterA + 2 * space, 0}}, {'A', 'B'}, 0, {"A  B"}},
      {"32 spaces", {{0, 0}, {afterA + 32 * space, 0}}, {'A', 'B'}, 0, {"A" + std::string(32, ' ') + "B"}},
      {"33 spaces", {{0, 0}, {afterA + 33 * space, 0}}, {'A', 'B'}, 0, {"A", "B"}},
      {"one and a half spaces", {{0, 0}, {afterA + 3 * space / 2, 0}}, {'A', 'B'}, 0, {"A", "B"}},
      {"back by a space", {{0, 0}, {afterA - space, 0}}, {'A', 'B'}, 0, {"A", "B"}},
      {"within a unit", {{0, 0}, {afterA + 1, 1}}, {'A', 'B'}, 0, {"AB"}},
      {"another line", {{0, 0}, {afterA, 2}}, {'A', 'B'}, 0, {"A", "B"}},
      {"quotation mark", {{0, 0}, {afterA, 0}}, {'A', 39}, 0, {"A", "'"}},
      {"turned", {{0, 0}, {afterA, 0}}, {'A', 'B'}, 30000000, {"A", "B"}},
      {"spaces skipped", {{0, 0}, {afterA, 0}, {afterA + space, 0}}, {'A', ' ', 'B'}, 0, {"A B"}},
      {"escapes", {{0, 0}, {0, 9000}, {0, 18000}, {0, 27000}}, {'(', '\\', '{', 0xE9}, 0,
       {"\\050", "\\134", "\\173", "\\351"}},
  };
  for (const Case& c : cases) {
    PsTestJob job;
    ListFont(job.get(), PS_FONT_BY_NAME, "Helvetica");
    const FillDesc fill = Black();
    const PenDesc pen = NoPen();
    Matrix2D identity;
    MtxIdentity(&identity);
    const RectL bounds{0, 100000, 100000, 0};
    PsBeginTextObject(job.get(), &identity, &fill, &pen, &bounds);
    const PsFontKey key{PsFontNameHash(kFace), kSize, 0};
    for (size_t i = 0; i < c.codes.size(); ++i)
      EXPECT_EQ(PsDrawCharacter(job.get(), font, &key, &fill, &pen, c.codes[i], c.at[i], c.angle), 1);
    PsEndTextObject(job.get());
    const std::string text = job.Text();
    EXPECT_EQ(Strings(text), c.strings) << c.name << "\n" << text;
    EXPECT_EQ(text.find("Lti"), std::string::npos) << c.name;
  }
  FsReleaseFont(font);
}

namespace {

constexpr int kPageW = 200, kPageH = 100;  // pixels at 100 dpi, 2540 units each
constexpr int32_t kUnit = 2540;

// "Lx" drawn through a type-15 chain from `originX` pixels right of the corner and 20 above it,
// rendered as grey pixels.
std::string RenderText(PsTestJob& test, int32_t angle, std::string* stream, int originX = 20,
                       const char* face = kFace) {
  PrintJob* job = test.get();
  job->imageRect = PrnRect{0, 0, 0, 0};
  FillDesc fill = Black();
  StyleRec style{};
  style.fill = &fill;
  {
    CDevicePipeline chain(PS_TARGET_TYPE, job);
    EXPECT_NE(chain.next, nullptr);
    job->deviceChain = &chain;
    Matrix2D identity;
    MtxIdentity(&identity);
    const RectL bounds{0, kPageH * kUnit, kPageW * kUnit, 0};
    const uint16_t codes[2] = {'L', 'x'};
    FsFont* font = FsCreateFont(FsFaceId(face), 0, kSize);
    int32_t advance = 0;
    FsCharAdvance(font, 'L', &advance);
    FsReleaseFont(font);
    const PointL at[2] = {{originX * kUnit, 20 * kUnit}, {originX * kUnit + advance, 20 * kUnit}};
    EXPECT_EQ(RpBeginTextGroup(&chain, &style, &identity, &bounds), RP_OK);
    EXPECT_EQ(RpSetCharAttributes(&chain, &style, FsFaceId(face), 0, kSize, angle), RP_OK);
    EXPECT_EQ(RpDrawCharCodes(&chain, 2, codes, at), RP_OK);
    EXPECT_EQ(RpEndTextGroup(&chain), RP_OK);
    job->deviceChain = nullptr;
  }
  std::string out, err;
  *stream = test.Text();
  const std::string program = PsPage(*stream);
  EXPECT_TRUE(GsAccepts(program));
  EXPECT_EQ(RunGhostscript({"-sDEVICE=pgmraw", "-r100", "-dFIXEDMEDIA",
                            "-dDEVICEWIDTHPOINTS=" + std::to_string(kPageW * 0.72),
                            "-dDEVICEHEIGHTPOINTS=" + std::to_string(kPageH * 0.72),
                            "-dGraphicsAlphaBits=1", "-sOutputFile=-"},
                           program, &out, &err),
            0)
      << err;
  EXPECT_GE(out.size(), size_t(kPageW * kPageH));
  return out.size() >= size_t(kPageW * kPageH) ? out.substr(out.size() - kPageW * kPageH) : "";
}

}  // namespace

namespace {

struct Box {
  int left = kPageW, top = kPageH, right = -1, bottom = -1;
};

Box InkBox(const std::string& grey) {
  Box b;
  for (int y = 0; y < kPageH; ++y)
    for (int x = 0; x < kPageW; ++x)
      if (uint8_t(grey[size_t(y * kPageW + x)]) < 128) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// The bounds of a glyph's outline points in drawing units.
RectL GlyphBounds(FsFont* font, uint16_t code) {
  MemBlock* block = FsGlyphOutline(font, code);
  const auto* data = static_cast<const uint8_t*>(MemBlockLock(block));
  RectL r{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
  uint16_t n = 0;
  if (data) std::memcpy(&n, data, 2);
  for (int i = 0; i < n; ++i) {
    int32_t x, y;
    std::memcpy(&x, data + 2 + i * 8, 4);
    std::memcpy(&y, data + 6 + i * 8, 4);
    r.x0 = std::min(r.x0, x);
    r.x1 = std::max(r.x1, x);
    r.bottom = std::min(r.bottom, y);
    r.top = std::max(r.top, y);
  }
  MemBlockFree(block);
  return r;
}

}  // namespace

// "Lx" through the target: as glyph outlines when the job lists no font, by name when the list
// says so, and by name in a font the job carries; Ghostscript draws each where the outlines
// say, the foot of the "L" inked and the room above it clear.
TEST(PsText, GhostscriptDrawsTheCharacters) {
  ASSERT_EQ(PsRegisterTarget(), 1);
  struct Case {
    const char* name;
    const char* face;
    int mode;
    double tolerance;
    const char* expected;
    const char* absent;
  };
  // Carried fonts: the installed Type 1 file of a face, or the job's own Type 1 copy of the
  // outlines of a face without one.
  const Case cases[] = {
      {"outlines", kFace, 0, 1.0, "Ltg\n", "Ltf\n"},
      {"by name", kFace, PS_FONT_BY_NAME, 2.0, "Ltf\n", "Ltg\n"},
      {"font file", kFace, PS_FONT_OUTLINES, 2.0, "%%BeginResource: font NimbusSans-Regular\n", "Ltg\n"},
      {"converted", "DejaVu Sans", PS_FONT_OUTLINES, 1.0, "%%BeginResource: font DejaVuSans\n", "Ltg\n"}};
  ASSERT_EQ(TempStorageStartup(), 1);
  for (const Case& c : cases) {
    FsFont* font = FsCreateFont(FsFaceId(c.face), 0, kSize);
    ASSERT_NE(font, nullptr);
    int32_t advance = 0;
    FsCharAdvance(font, 'L', &advance);
    const RectL l = GlyphBounds(font, 'L'), x = GlyphBounds(font, 'x');
    FsReleaseFont(font);
    // Pixel rows count from the top; the baseline is 20 pixels above the bottom.
    const double left = 20 + l.x0 / double(kUnit), right = 20 + (advance + x.x1) / double(kUnit);
    const double top = kPageH - 20 - l.top / double(kUnit), bottom = kPageH - 20 - l.bottom / double(kUnit);
    const double lRight = 20 + l.x1 / double(kUnit);

    PsTestJob job;
    if (c.mode) ListFont(job.get(), c.mode, "NimbusSans-Regular", c.face);
    if (c.mode == PS_FONT_OUTLINES) {
      const PsFontKey key{PsFontNameHash(c.face), kSize, 0};
      ASSERT_EQ(PrnFontListAddChar(job->outputState->fontUsage, &key, 'x', 0, 0, nullptr), 1);
      job->colorFlags |= (1u << 2) | (1u << 4) | (1u << 5);
      ASSERT_EQ(PsDownloadFonts(job.get()), 1);
      const auto* list = static_cast<const FontUsageData*>(MemBlockLock(job->outputState->fontUsage));
      EXPECT_EQ(list->entries[0].mode, PS_FONT_BY_NAME);
      EXPECT_EQ(list->entries[0].nameKind, FONT_NAME_SUPPLIED);
    }
    std::string stream;
    const std::string grey = RenderText(job, 0, &stream, 20, c.face);
    ASSERT_FALSE(grey.empty()) << c.name;
    EXPECT_NE(stream.find(c.expected), std::string::npos) << c.name << stream;
    EXPECT_EQ(stream.find(c.absent), std::string::npos) << c.name << stream;
    const Box ink = InkBox(grey);
    EXPECT_NEAR(ink.left, left, c.tolerance) << c.name;
    EXPECT_NEAR(ink.right + 1, right, c.tolerance) << c.name;
    EXPECT_NEAR(ink.top, top, c.tolerance) << c.name;
    EXPECT_NEAR(ink.bottom + 1, bottom, c.tolerance) << c.name;
    const auto at = [&](double px, double py) {
      return uint8_t(grey[size_t(int(py) * kPageW + int(px))]);
    };
    EXPECT_EQ(at(lRight - 3, bottom - 2), 0) << c.name;    // the foot
    EXPECT_EQ(at(lRight - 3, top + 3), 255) << c.name;     // above it
  }
  TempStorageShutdown();
}

// A bitmap font is kept only for plain text: a uniform fill, no outline and a text matrix
// without a linear part; a font selected by name gives way to outlines under a clip fill.
TEST(PsText, FontModesFallBackToOutlines) {
  FsFont* font = FsCreateFont(FsFaceId(kFace), 0, kSize);
  ASSERT_NE(font, nullptr);
  FillDesc clip{};
  clip.kind = FILL_DESC_TEXTURE_WHOLE;
  PenDesc outline{};
  outline.width = 254;
  struct Case {
    const char* name;
    int listed;  // the entry's mode, 0 for no entry
    bool clipFill, withOutline, scaled;
    int mode;
  };
  const Case cases[] = {
      {"bitmap, plain", PS_FONT_BITMAP, false, false, false, PS_FONT_BITMAP},
      {"bitmap, outlined", PS_FONT_BITMAP, false, true, false, PS_FONT_OUTLINES},
      {"bitmap, scaled", PS_FONT_BITMAP, false, false, true, PS_FONT_OUTLINES},
      {"bitmap, clip fill", PS_FONT_BITMAP, true, false, false, PS_FONT_OUTLINES},
      {"by name", PS_FONT_BY_NAME, false, true, true, PS_FONT_BY_NAME},
      {"by name, clip fill", PS_FONT_BY_NAME, true, false, false, PS_FONT_OUTLINES},
      {"not listed", 0, false, false, false, PS_FONT_OUTLINES},
  };
  for (const Case& c : cases) {
    PsTestJob job;
    job->dpiX = 300;
    ListFont(job.get(), c.listed ? c.listed : PS_FONT_BY_NAME, "Helvetica");
    const FillDesc fill = c.clipFill ? clip : Black();
    const PenDesc pen = c.withOutline ? outline : NoPen();
    Matrix2D matrix;
    MtxIdentity(&matrix);
    if (c.scaled) MtxScaleAbout(&matrix, 2, 2, 0, 0);
    PsBeginTextObject(job.get(), &matrix, &fill, &pen, nullptr);
    const PsFontKey key{c.listed ? PsFontNameHash(kFace) : 1, kSize, 0};
    EXPECT_EQ(PsSelectFont(job.get(), font, &key, &fill, &pen), c.mode) << c.name;
  }
  FsReleaseFont(font);
}

// A font the service cannot make fails the attributes; the text object is still ended, and
// the stream stays one Ghostscript reads.
TEST(PsText, AnUnknownFontFailsItsAttributes) {
  ASSERT_EQ(PsRegisterTarget(), 1);
  PsTestJob job;
  FillDesc fill = Black();
  StyleRec style{};
  style.fill = &fill;
  {
    CDevicePipeline chain(PS_TARGET_TYPE, job.get());
    Matrix2D identity;
    MtxIdentity(&identity);
    const RectL bounds{0, 1000, 1000, 0};
    const uint16_t code = 'A';
    const PointL at{0, 0};
    EXPECT_EQ(RpBeginTextGroup(&chain, &style, &identity, &bounds), RP_OK);
    EXPECT_EQ(RpSetCharAttributes(&chain, &style, 999999, 0, kSize, 0), RP_FAILED);
    EXPECT_EQ(RpDrawCharCodes(&chain, 1, &code, &at), RP_OK);
    EXPECT_EQ(RpEndTextGroup(&chain), RP_OK);
  }
  const std::string text = job.Text();
  EXPECT_NE(text.find("Lte\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Ltc"), std::string::npos) << text;
  EXPECT_TRUE(GsAccepts(PsPage(text)));
}

// Characters turned a quarter to the left stand on their own positions: the "L" reaches left
// of its origin by its height, and the text rises by the characters' widths.
TEST(PsText, TurnedOutlinesTurnAboutTheirOrigins) {
  ASSERT_EQ(PsRegisterTarget(), 1);
  FsFont* font = FsCreateFont(FsFaceId(kFace), 0, kSize);
  ASSERT_NE(font, nullptr);
  int32_t advance = 0;
  FsCharAdvance(font, 'L', &advance);
  const RectL l = GlyphBounds(font, 'L'), x = GlyphBounds(font, 'x');
  FsReleaseFont(font);
  PsTestJob job;
  std::string stream;
  const std::string grey = RenderText(job, 90000000, &stream, 70);
  ASSERT_FALSE(grey.empty());
  const Box ink = InkBox(grey);
  EXPECT_NEAR(ink.left, 70 - l.top / double(kUnit), 1.0);
  EXPECT_NEAR(ink.right + 1, 70 + (advance - x.bottom) / double(kUnit), 1.0);
  EXPECT_NEAR(ink.top, kPageH - 20 - std::max(l.x1, x.x1) / double(kUnit), 1.0);
  EXPECT_NEAR(ink.bottom + 1, kPageH - 20 - std::min(l.x0, x.x0) / double(kUnit), 1.0);
}

// Text with an outline and no fill: its characters are stroked, as outlines and by name.
TEST(PsText, OutlinedTextWithoutAFillIsStroked) {
  ASSERT_EQ(PsRegisterTarget(), 1);
  for (const int mode : {0, PS_FONT_BY_NAME}) {
    PsTestJob job;
    if (mode) ListFont(job.get(), mode, "NimbusSans-Regular");
    PenDesc pen{};
    pen.width = 2540;
    pen.color = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100);
    StyleRec style{};
    style.pen = &pen;
    {
      CDevicePipeline chain(PS_TARGET_TYPE, job.get());
      Matrix2D identity;
      MtxIdentity(&identity);
      const RectL bounds{0, 100000, 100000, 0};
      const uint16_t code = 'L';
      const PointL at{10000, 10000};
      EXPECT_EQ(RpBeginTextGroup(&chain, &style, &identity, &bounds), RP_OK);
      EXPECT_EQ(RpSetCharAttributes(&chain, &style, FsFaceId(kFace), 0, kSize, 0), RP_OK);
      EXPECT_EQ(RpDrawCharCodes(&chain, 1, &code, &at), RP_OK);
      EXPECT_EQ(RpEndTextGroup(&chain), RP_OK);
    }
    const std::string text = job.Text();
    EXPECT_NE(text.find("\nr\n"), std::string::npos) << text;
    if (!mode) { EXPECT_NE(text.find("Ltu S\n"), std::string::npos) << text; }
    EXPECT_TRUE(GsAccepts(PsPage(text))) << mode;
  }
}
