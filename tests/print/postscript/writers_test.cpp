/*
 * Runs the PostScript writers for colours, pens, screens, fills, paths, patterns and arrowheads on
 * a PsTestJob and checks the text that the job collects, either against literal PostScript or by
 * letting Ghostscript read and render it. The writers take their context from the job, such as
 * procDepth, plateColor, psPathLimit and the output flags, so a case sets these before it calls
 * them. ArrowBlock and PatternBlock own the memory that pens and fills point to, so they have to
 * outlive the descriptors built on them. The rendering tests take the pixels from the end of
 * Ghostscript's output and compare them with positions, shades or dot counts worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "color/catalog.h"
#include "foundation/install.h"
#include "foundation/memory/mem_block.h"
#include "color/color_rec.h"
#include "geometry/geo_types.h"
#include "platform/kernel/memory.h"
#include "print/postscript/ps_arrow.h"
#include "print/postscript/ps_fill.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_path.h"
#include "print/postscript/ps_state.h"
#include "print/postscript/tex_file.h"
#include "print/print_job.h"
#include "render/fill_desc.h"
#include "render/output_device.h"
#include "render/style_rec.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

// Word 0 of the record takes the catalogue index and word 2 the tint in percent, so Spot(7, 40) is
// written with a tint of 0.4000.
ColorRec Spot(int index, int tint = 100) {
  ColorRec c = {CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {0, 0, 0, 0}};
  ClrSetWord(&c, 0, index);
  ClrSetWord(&c, 2, tint);
  return c;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  // The search goes on one byte after a hit, so overlapping hits count too: "\nB\nB\n" holds
  // "\nB\n" twice, with the middle line end shared. Stepping by the length of `part` would miss
  // the second one.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A straight polyline (or closed polygon) of n points.
struct TestPath {
  std::vector<GeoPoint> points;
  std::vector<uint8_t> types;
  TestPath(int n, bool closed) {
    for (int i = 0; i < n; ++i) {
      // Points stand in rows of seven, with odd indices raised by half a step so that neighbours
      // don't merge into one straight run. Point 8 is at (25400, 25400) and point 9 at (50800,
      // 38100).
      points.push_back(GeoPoint{(i % 7) * 25400, (i / 7) * 25400 + (i % 2) * 12700});
      // Closing is marked on the first node, not the last. An open path starts with type 0 instead
      // of NODE_MOVE.
      types.push_back(i == 0 ? uint8_t(closed ? NODE_CLOSED : 0) : uint8_t(NODE_LINE));
    }
  }
};

PenDesc Pen(int width, bool dashed) {
  PenDesc pen{};
  pen.flags = uint16_t(PEN_PLAIN | (dashed ? PEN_DASHED : 0));
  pen.width = width;
  pen.stretch = 100;
  pen.color = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100);
  // The dash list is filled in for solid pens as well, so a solid pen also shows that PEN_DASHED,
  // and not the list, decides whether dashes are written.
  pen.dashCount = 2;
  pen.dashes[0] = 3;
  pen.dashes[1] = 1;
  return pen;
}

// An arrowhead block: a closed, lopsided triangle with its tip at the origin, pointing along +x
// (length 1000: as long as its scale), or the block cut to `size` bytes.
class ArrowBlock {
 public:
  explicit ArrowBlock(size_t size = 0) {
    const uint8_t types[3] = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE};
    const GeoPoint points[3] = {{0, 0}, {-1000, 500}, {-1000, 0}};
    // The header gives the length 1000, three nodes and the byte offset 12 of the points. The
    // three type bytes lie between, at offsets 8 to 10, so the offset has to change if the number
    // of nodes does.
    const PsArrowHeader header{1000, 3, 12};
    const size_t full = 12 + sizeof points;
    // GHND makes a movable block filled with zeros. It has to be locked to get an address, and a
    // `size` above the full length would leave zeros at its end.
    handle_ = GlobalAlloc(GHND, size ? size : full);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(handle_));
    std::vector<uint8_t> all(full);
    std::memcpy(all.data(), &header, sizeof header);
    std::memcpy(all.data() + 8, types, 3);
    std::memcpy(all.data() + 12, points, sizeof points);
    std::memcpy(bytes, all.data(), std::min(full, size ? size : full));
    GlobalUnlock(handle_);
  }
  ~ArrowBlock() { GlobalFree(handle_); }
  // This is the handle itself, not a locked address, passed as the pointer type that the pen's
  // arrow fields hold.
  void* get() const { return reinterpret_cast<void*>(uintptr_t(handle_)); }

 private:
  HGLOBAL handle_;
};

// A two-colour pattern block of `width` x `height` bits from `rows` (each padded to 16 bits),
// cut to `size` bytes when it is given.
class PatternBlock {
 public:
  PatternBlock(int width, int height, const std::vector<uint16_t>& rows, size_t size = 0) {
    // A row is rounded up to whole 16-bit units: 2 bits take (2 + 15) / 16 * 2 = 2 bytes and 2000
    // bits take 250. Header bytes after the first four stay zero.
    std::vector<uint8_t> bytes(PS_PATTERN_HEADER + rows.size() * size_t((width + 15) / 16 * 2));
    bytes[0] = uint8_t(width), bytes[1] = uint8_t(width >> 8);
    bytes[2] = uint8_t(height), bytes[3] = uint8_t(height >> 8);
    size_t at = PS_PATTERN_HEADER;
    // The high byte goes first, so the top bit of a row value is its leftmost pixel. Rows wider
    // than 16 bits repeat the low byte, which for 0xA5A5 gives 250 equal bytes at a width of 2000.
    for (uint16_t row : rows)
      for (int b = 0; b < (width + 15) / 16 * 2; ++b) bytes[at++] = uint8_t(b == 0 ? row >> 8 : row);
    // The header keeps the width and height it was given, so a block can claim more rows than it
    // holds. The same happens without `size` when `rows` has fewer entries than `height`. A `size`
    // above the built length adds zero bytes.
    if (size) bytes.resize(size);
    block_ = MemBlockAlloc(bytes.size());
    std::memcpy(MemBlockLock(block_), bytes.data(), bytes.size());
  }
  ~PatternBlock() { MemBlockFree(block_); }
  MemBlock* get() const { return block_; }

 private:
  MemBlock* block_;
};

FillDesc Pattern(MemBlock* block, int tileSize, int shift = 0, uint16_t flags = 0) {
  FillDesc fill{};
  fill.kind = FILL_DESC_PATTERN;
  fill.pattern.pattern = block;
  // One size serves as width and height, and a negative one makes a mirrored tile. `shift` is in
  // percent of a tile, so 50 moves alternate rows by half a tile, or alternate columns with
  // TILE_SHIFT_COLUMNS.
  fill.pattern.tile = TileSpec{tileSize, tileSize, 0, 0, int16_t(shift), flags};
  fill.pattern.color1 = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100);
  fill.pattern.color0 = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 50);
  return fill;
}

// `setup` may be null, which leaves the job as the fixture made it. `which` is 0 for the stroke
// colour and 1 for the fill colour, and the operators follow it: K and X stroke, k and x fill.
struct ColorCase {
  const char* what;
  std::function<void(PrintJob*)> setup;
  ColorRec color;
  int which;
  std::string expected;
};

TEST(PsWriters, ColoursAsTheCurrentPlateSeesThem) {
  char spotName[40];
  // The name is looked up at run time, so the expected strings follow whatever catalogue entry 7
  // is called in the test installation.
  SpotColorName(7, spotName, sizeof spotName);
  auto separations = [](PrintJob* job) { job->outputFlags |= OUT_SEPARATIONS; };
  const ColorCase cases[] = {
      {"process stroke", nullptr, ClrPlain(CLR_CMYK_PERCENT, 10, 20, 30, 40), 0,
       "0.1000 0.2000 0.3000 0.4000 K\n"},
      {"process fill", nullptr, ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100), 1,
       "0.0000 0.0000 0.0000 1.0000 k\n"},
      {"spot fill names the spot", nullptr, Spot(7, 40), 1, std::string("(") + spotName + ") 0.4000 x\n"},
      {"spot stroke", nullptr, Spot(7, 40), 0, std::string("(") + spotName + ") 0.4000 X\n"},
      {"registration on a spot plate is that spot in full",
       [&](PrintJob* job) {
         separations(job);
         // The plate's own tint of 30 must not show up in the result: registration colour is
         // written at 1.0000, whatever tint the plate colour carries.
         job->outputState->plateColor = Spot(7, 30);
       },
       ClrPlain(CLR_REGISTRATION, 0, 0, 0, 0), 1, std::string("(") + spotName + ") 1.0000 x\n"},
      {"registration on a composite page", nullptr, ClrPlain(CLR_REGISTRATION, 0, 0, 0, 0), 1,
       "1.0000 1.0000 1.0000 1.0000 k\n"},
      {"six-ink plates write the plate's ink as black",
       [&](PrintJob* job) {
         separations(job);
         job->markFlags |= MARK_SIX_COLOUR;
         // Ink plate kind 4 (catalogue entry 4, ink 3 in full in the test installation).
         ColorRec ink = {CLR_SPOT_LAB, CLR_KIND_SPOT_LAB, nullptr, {0, 0, 0, 0}};
         ClrSetWord(&ink, 0, 4);
         ClrSetWord(&ink, 2, 100);
         job->outputState->plateColor = ink;
       },
       [] {
         // ClrSetWord needs a record that already exists, so a lambda called on the spot builds
         // the colour inside the initialiser. Its tint of 50 on the plate's ink becomes 0.5000 in
         // the black position, with the other three at zero.
         ColorRec ink = {CLR_SPOT_LAB, CLR_KIND_SPOT_LAB, nullptr, {0, 0, 0, 0}};
         ClrSetWord(&ink, 0, 4);
         ClrSetWord(&ink, 2, 50);
         return ink;
       }(),
       1, "0.0000 0.0000 0.0000 0.5000 k\n"},
  };
  for (const auto& c : cases) {
    // The setups change flags and the plate colour, so a job shared between cases would carry one
    // case's separation state into the next.
    PsTestJob job;
    if (c.setup) c.setup(job.get());
    PsWriteColor(job.get(), &c.color, 1, c.which);
    const std::string text = job.Text();
    EXPECT_NE(text.find(c.expected), std::string::npos) << c.what << ": " << text;
    // A line with a spot name may stand among other text, so it is only searched for. Process
    // colours have to match the whole output, which also catches anything extra.
    if (c.expected.find('(') == std::string::npos) {
      EXPECT_EQ(text, c.expected) << c.what;
    }
  }
}

TEST(PsWriters, NamesAreEscapedPostScriptStrings) {
  PsTestJob job;
  PsWriteString(job.get(), "a(b)c\\d\n\xc3\xa9");  // the program's text is UTF-8
  const std::string text = job.Text();
  // Parentheses and the backslash get a backslash in front, while the line end and the accented
  // letter become octal. The two UTF-8 bytes C3 A9 turn into the single code E9, which is 351 in
  // octal.
  EXPECT_EQ(text, "(a\\(b\\)c\\\\d\\012\\351)");
  EXPECT_TRUE(GsAccepts(PsPage(text + " length 7 ne { stop } if")));
}

TEST(PsWriters, PensAndMatrices) {
  {
    PsTestJob job;
    // An inch is 254000 units or 72 points, so a width of 100 is 100 * 72 / 254000 = 0.0283
    // points. The solid pen below is written with that width, but the dashed one is raised to
    // 0.2160.
    const PenDesc thin = Pen(100, true);
    PsWritePen(job.get(), &thin);
    EXPECT_NE(job.Text().find("0.2160 0.2160 0.0000 Pw"), std::string::npos) << "dashed hairline";
  }
  {
    PsTestJob job;
    const PenDesc thin = Pen(100, false);
    PsWritePen(job.get(), &thin);
    const std::string text = job.Text();
    EXPECT_NE(text.find("0.0283 0.0283 0.0000 Pw"), std::string::npos) << text;
    EXPECT_NE(text.find("[] 0 Pd"), std::string::npos);
  }
  {
    PsTestJob job;
    // The fields stand row by row, x' = 2.5x + 0.5y + 254000 and y' = -y, while a PostScript
    // matrix goes column by column. That is why 0.5 comes third in the text and the offsets last.
    const Matrix2D identity{1, 0, 0, 0, 1, 0}, scaled{2.5, 0.5, 254000, 0, -1, 0};
    PsWriteMatrix(job.get(), &identity, 0);
    PsWriteMatrix(job.get(), &scaled, 0);
    EXPECT_EQ(job.Text(),
              "[1. 0.000000 0.000000 1. 0.0000 0.0000] "
              "[2.5 0.000000 0.500000 -1 254000.0000 0.0000] ");
  }
}

TEST(PsWriters, ScreensByKind) {
  PsTestJob job;
  // The frequency is written before the angle, and the angle changes its sign: {45, 60} becomes
  // "60.0000 -45.0000". For the printer's screen, 'g' writes the bare operator without numbers.
  const PsScreenSpec printer{PS_SCREEN_PRINTER, 45, 60, 0}, round{PS_SCREEN_ROUND, 15, 80, 0};
  PsWriteScreen(job.get(), &printer, 'D');
  PsWriteScreen(job.get(), &printer, 'g');
  PsWriteScreen(job.get(), &round, 'G');
  // Mirrored output keeps the sign of the angle, so the same screen of 15 degrees now gives
  // 15.0000 where -15.0000 stood before.
  job->outputFlags |= OUT_MIRROR;
  PsWriteScreen(job.get(), &round, 'D');
  EXPECT_EQ(job.Text(),
            "60.0000 -45.0000 D\ng\n80.0000 -15.0000 { dup mul exch dup mul add 1 exch sub } true "
            "G\n80.0000 15.0000 { dup mul exch dup mul add 1 exch sub } D\n");
}

// Stop i gets i * 10 percent of the first ink and nothing of the other three, and FountainStops
// counts stops by those three zeros. An empty position list leaves the stops for the caller to
// fill in.
FillDesc Fountain(int blend, int steps, std::vector<int> positions) {
  FillDesc fill{};
  fill.kind = FILL_DESC_FOUNTAIN;
  fill.fountain.type = FOUNTAIN_LINEAR;
  fill.fountain.blend = int16_t(blend);
  fill.fountain.steps = int16_t(steps);
  fill.fountain.stopCount = int16_t(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    fill.fountain.stops[i].color = ClrPlain(CLR_CMYK_PERCENT, int(i * 10), 0, 0, 0);
    fill.fountain.stops[i].position = int16_t(positions[i]);
  }
  return fill;
}

TEST(PsWriters, FountainStops) {
  struct Case {
    FillDesc fill;
    const char* counts;  // stop count, steps, blend
    int stops;
  };
  // In the third case the spans of 10, 10 and 80 percent would get 0.2, 0.2 and 1.6 of the 2
  // steps. The first two don't reach a whole step, so two of the four stops remain.
  const Case cases[] = {
      {Fountain(0, 50, {0, 30, 100}), "] 2 50 0 ", 2},   // not through the stops: first and last
      {Fountain(3, 50, {0, 30, 100}), "] 3 50 3 ", 3},
      {Fountain(3, 2, {0, 10, 20, 100}), "] 2 2 3 ", 2},  // shares of 0 drop their stops
      {Fountain(3, 50, {0, 0, 100}), "] 2 50 3 ", 2},     // equal positions
  };
  for (const auto& c : cases) {
    PsTestJob job;
    PsWriteFill(job.get(), &c.fill);
    const std::string text = job.Text();
    EXPECT_NE(text.find(c.counts), std::string::npos) << text;
    EXPECT_EQ(Count(text, " 0.0000 0.0000 0.0000 "), c.stops) << text;
  }
}

TEST(PsWriters, TileProceduresNestAndTopLevelKind11WritesNothing) {
  FillDesc whole{};
  whole.kind = FILL_DESC_TEXTURE_WHOLE;
  whole.texture.rect = RectL{0, 254000, 254000, 0};
  whole.texture.tile.width = 127000;
  whole.texture.tile.height = 127000;
  PsTestJob job;
  // At procedure depth 0 this kind leaves the stream empty, and the call hands back the 7 it was
  // given.
  EXPECT_EQ(PsWriteFill(job.get(), &whole, 7), 7);
  EXPECT_EQ(job.Text(), "");

  PsTestJob nested;
  FillDesc tile = whole;
  tile.kind = FILL_DESC_TEXTURE;
  // The tile is 127000 units in a rectangle of 254000, and the text has that ratio as "0.5 0.5".
  // With the depth now at 1, the fill that wrote nothing above opens a tile procedure of its own,
  // hence two "Tp {" below.
  PsBeginTileProc(nested.get(), &tile.texture.tile, &tile.texture.rect);
  EXPECT_EQ(nested->outputState->procDepth, 1);
  PsWriteFill(nested.get(), &whole);
  EXPECT_EQ(nested->outputState->procDepth, 1);
  PsEndTileProc(nested.get());
  PsEndTileProc(nested.get());
  EXPECT_EQ(nested->outputState->procDepth, 0) << "never below 0";
  const std::string text = nested.Text();
  EXPECT_EQ(Count(text, "Tp {"), 2) << text;
  EXPECT_NE(text.find("0.5 0.5 Tp {"), std::string::npos) << text;
}

TEST(PsWriters, LongPathsAreSplitAndBrokenIntoGroups) {
  const PenDesc pen = Pen(2540, false);
  FillDesc fill{};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100);
  struct Case {
    int points;
    uint8_t firstExtra;
    bool whole;  // one "B", else strokes and fills of their own
  };
  // 1500 points just fit the limit set below. One more splits the path, and since the pieces can't
  // share one fill-and-stroke operator, the "B" gives way to separate "F" and "S" operators.
  // NODE_GROUP on the first node keeps the path whole.
  const Case cases[] = {{1500, 0, true}, {1501, 0, false}, {1501, NODE_GROUP, true}};
  for (const auto& c : cases) {
    TestPath path(c.points, true);
    path.types[0] |= c.firstExtra;
    PsTestJob job;
    job->psPathLimit = 1500;
    const PsShape shape{c.points, path.points.data(), path.types.data(), &fill, &pen};
    EXPECT_EQ(PsWritePath(job.get(), &shape), 1);
    const std::string text = job.Text();
    EXPECT_EQ(Count(text, "\nB\n"), c.whole ? 1 : 0) << c.points;
    EXPECT_EQ(Count(text, "\nF\n") > 0 && Count(text, "\nS\n") > 0, !c.whole) << c.points;
  }

  TestPath path(250, false);
  PsTestJob job;
  job->psPathLimit = 1500;
  // The depth is set by hand to make the writer believe it is inside a procedure. The 250 points
  // then fall into three groups with two breaks between them, and no segment gets lost: one move
  // and 249 lines.
  job->outputState->procDepth = 1;
  PsWritePathPoints(job.get(), 250, path.points.data(), path.types.data(), 0, 0, nullptr, &pen);
  const std::string text = job.Text();
  EXPECT_EQ(Count(text, "} exec {"), 2);
  EXPECT_EQ(Count(text, " L\n"), 249);
}

TEST(PsWriters, NodesAndPaintOperators) {
  // move, line, two controls, curve end (smooth), closed; an isolated move at the end.
  std::vector<GeoPoint> points = {{0, 0}, {254000, 0}, {254000, 127000}, {127000, 254000},
                                  {0, 254000}, {5, 5}};
  std::vector<uint8_t> types = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_CONTROL, NODE_CONTROL,
                                NODE_CURVE_END | NODE_SMOOTH, NODE_MOVE};
  PsTestJob job;
  EXPECT_EQ(PsWritePathPoints(job.get(), 6, points.data(), types.data(), 1, 0, nullptr, nullptr), 1);
  // The sixth node, the move to (5, 5), leaves no trace because nothing follows it. The `h` comes
  // from NODE_CLOSED on the first node, and the smooth flag on the curve's end changes nothing in
  // the text.
  EXPECT_EQ(job.Text(), "0 0 m\n254000 0 L\n254000 127000 127000 254000 0 254000 c\nh\n");

  // Damaged node lists: every curve operator gets its six operands and every line a point to
  // start from.
  struct Damaged {
    const char* what;
    std::vector<uint8_t> types;
    const char* text;
  };
  const Damaged damaged[] = {
      {"a curve end after one control point is a line",
       {NODE_MOVE, NODE_CONTROL, NODE_CURVE_END}, "0 0 m\n2 2 L\n"},
      {"a curve end after three is a line", {NODE_MOVE, NODE_CONTROL, NODE_CONTROL, NODE_CONTROL, NODE_CURVE_END},
       "0 0 m\n4 4 L\n"},
      {"control points before a line are dropped", {NODE_MOVE, NODE_CONTROL, NODE_CONTROL, NODE_LINE},
       "0 0 m\n3 3 L\n"},
      {"a path that starts with a line starts there", {NODE_LINE, NODE_LINE}, "0 0 m\n1 1 L\n"},
  };
  for (const auto& d : damaged) {
    std::vector<GeoPoint> at;
    // Node i stands at (i, i), so the numbers in the expected text tell which nodes survived: "4 4
    // L" is the curve end with index 4, and the three control points before it are gone.
    for (size_t i = 0; i < d.types.size(); ++i) at.push_back(GeoPoint{int32_t(i), int32_t(i)});
    PsTestJob written;
    PsWritePathPoints(written.get(), int(at.size()), at.data(), d.types.data(), 1, 0, nullptr, nullptr);
    EXPECT_EQ(written.Text(), d.text) << d.what;
  }

  FillDesc fill{};
  fill.kind = FILL_DESC_UNIFORM;
  // The three pens differ in their flags alone. PEN_NO_OUTLINE has to count as no pen at all, so a
  // closed shape with it gets "F" and not "B".
  PenDesc pen = Pen(2540, false), none = pen, behind = pen;
  none.flags = PEN_NO_OUTLINE;
  behind.flags |= PEN_BEHIND;
  EXPECT_STREQ(PsPaintOperator(nullptr, nullptr, 1, 0), "N");
  EXPECT_STREQ(PsPaintOperator(&fill, &none, 1, 0), "F");
  EXPECT_STREQ(PsPaintOperator(&fill, &pen, 0, 0), "S") << "an open path is never filled";
  EXPECT_STREQ(PsPaintOperator(&fill, &pen, 1, 0), "B");
  EXPECT_STREQ(PsPaintOperator(&fill, &behind, 1, 1), "@a");
}

TEST(PsWriters, NegativeAreaClipsAreReversed) {
  // A square whose area sum is negative.
  std::vector<GeoPoint> points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
  std::vector<uint8_t> types = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE, NODE_LINE};
  EXPECT_LT(PathSignedArea(points.data(), types.data(), 5), 0);
  PsTestJob job;
  PsWritePathNormalized(job.get(), 5, points.data(), types.data(), nullptr, nullptr, 1);
  EXPECT_EQ(job.Text(), "0 0 m\n0 100 L\n100 100 L\n100 0 L\n0 0 L\nh\n");
  // These are the same corners in the opposite order. The ring repeats its first point at the end,
  // so reading it backwards still starts at (0, 0) and one type list suits both directions. Both
  // jobs must therefore produce the same text.
  std::vector<GeoPoint> other = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};
  EXPECT_GT(PathSignedArea(other.data(), types.data(), 5), 0);
  PsTestJob kept;
  PsWritePathNormalized(kept.get(), 5, other.data(), types.data(), nullptr, nullptr, 1);
  EXPECT_EQ(kept.Text(), "0 0 m\n0 100 L\n100 100 L\n100 0 L\n0 0 L\nh\n");
}

}  // namespace

namespace {

// Shapes of every kind of fill and pen, and the extreme ones, through Ghostscript.
TEST(PsWriters, GhostscriptReadsEveryShape) {
  struct Case {
    const char* what;
    int points;
    bool closed;
    const FillDesc* fill;
    const PenDesc* pen;
    int depth;
    int pathLimit = 1500;
  };
  FillDesc uniform{}, many = Fountain(3, 300, {}), equal = Fountain(3, 50, {0, 0, 0, 100}),
                  radial = Fountain(0, 20, {0, 100}), tile{};
  uniform.kind = FILL_DESC_UNIFORM;
  uniform.uniform.color = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 25);
  uniform.uniform.screen = ScreenSpec{PS_SCREEN_ROUND, 0, 2000, 0, 0};
  // The helper was given no positions, so the stop count is set here and the loop fills the whole
  // array, one percent apart, with the first ink rising as the third falls.
  many.fountain.stopCount = FOUNTAIN_MAX_STOPS;
  for (int i = 0; i < FOUNTAIN_MAX_STOPS; ++i) {
    many.fountain.stops[i].color = ClrPlain(CLR_CMYK_PERCENT, i, 0, 100 - i, 0);
    many.fountain.stops[i].position = int16_t(i);
  }
  radial.fountain.type = FOUNTAIN_RADIAL;
  FillDesc clip{};
  clip.kind = FILL_DESC_TEXTURE_WHOLE;
  tile.kind = FILL_DESC_TEXTURE;
  tile.texture.rect = RectL{0, 254000, 254000, 0};
  tile.texture.tile.width = 127000;
  tile.texture.tile.height = 127000;
  PenDesc dashed = Pen(100, true), thick = Pen(254000, false), plain = Pen(2540, false);
  // PostScript doesn't accept a dash array made up of zeros, so the writer must not pass this list
  // on as it is.
  dashed.dashes[0] = dashed.dashes[1] = 0;  // a dash list of zeros
  thick.style = 7;                          // an end style out of range
  PenDesc noPen = plain;
  noPen.flags = PEN_NO_OUTLINE;
  ArrowBlock head;
  PenDesc arrows = plain, arrowsBehind = plain, thinArrows = Pen(1, false);
  arrows.startArrow = arrows.endArrow = head.get();
  arrowsBehind.startArrow = arrowsBehind.endArrow = head.get();
  arrowsBehind.flags |= PEN_BEHIND;
  thinArrows.endArrow = head.get();
  // `cut` claims 40 rows of 2 bytes, which is 80 bytes, but holds 3 after its header. `empty` has
  // a header and no rows. `wide` has a single row of 250 bytes.
  PatternBlock checker(2, 2, {0x8000, 0x4000}), cut(16, 40, {0xFFFF}, PS_PATTERN_HEADER + 3),
      empty(0, 0, {}), wide(2000, 1, {0xA5A5});
  const FillDesc pattern = Pattern(checker.get(), 63500, 50),
                 shortBlock = Pattern(cut.get(), 63500, 30, TILE_SHIFT_COLUMNS),
                 noBits = Pattern(empty.get(), 63500), tiny = Pattern(checker.get(), 1),
                 mirrored = Pattern(checker.get(), -63500), wideRow = Pattern(wide.get(), 254000),
                 noBlock = Pattern(nullptr, 63500);
  const Case cases[] = {
      {"pattern", 20, true, &pattern, &plain, 0},
      {"pattern of a short block", 20, true, &shortBlock, &plain, 0},
      {"pattern of 0 x 0 bits", 20, true, &noBits, &plain, 0},
      {"pattern of tiny tiles", 20, true, &tiny, &plain, 0},
      {"mirrored pattern", 20, true, &mirrored, &plain, 0},
      {"pattern of a 2000-bit row", 20, true, &wideRow, &plain, 0},
      {"pattern without a block", 20, true, &noBlock, &plain, 0},
      {"pattern inside a procedure", 20, true, &pattern, &plain, 1},
      {"arrowheads", 20, false, &uniform, &arrows, 0},
      {"arrowheads behind", 20, false, &uniform, &arrowsBehind, 0},
      {"a thin pen's arrowhead", 20, false, &uniform, &thinArrows, 0},
      {"arrowheads on a degenerate line", 2, false, &uniform, &arrows, 0},
      {"arrowheads inside a procedure", 250, false, &uniform, &arrows, 1},
      {"one point", 1, false, &uniform, &plain, 0},
      {"split path", 1501, true, &uniform, &plain, 0},
      {"40000 points", 40000, true, &uniform, &dashed, 0},
      {"zero-area rectangle", 5, true, &uniform, &thick, 0},
      {"101 stops", 20, true, &many, &plain, 0},
      {"equal positions", 20, true, &equal, &noPen, 0},
      {"radial", 20, true, &radial, &thick, 0},
      {"tile procedure", 20, true, &tile, &plain, 0},
      {"inside a procedure", 250, true, &uniform, &plain, 1},
      {"path limit 20, split", 101, true, &uniform, &plain, 0, 20},
      {"path limit 20, open and dashed", 101, false, &uniform, &dashed, 0, 20},
      {"path limit 20, a clip", 101, true, &clip, &plain, 0, 20},
      {"path limit 20000, whole", 20000, true, &uniform, &plain, 0, 20000},
      {"path limit 20000, split", 40000, true, &uniform, &dashed, 0, 20000},
  };
  for (const auto& c : cases) {
    TestPath path(c.points, c.closed);
    // These cases are picked by their text. Anyone who rewords `what` in the table has to change
    // it here too, or the points stay spread out and the degenerate shapes are no longer tested,
    // without a failure to show it.
    if (std::string(c.what) == "zero-area rectangle" ||
        std::string(c.what) == "arrowheads on a degenerate line")
      for (auto& p : path.points) p = GeoPoint{12700, 12700};
    PsTestJob job;
    job->psPathLimit = c.pathLimit;
    const RectL bounds{0, 254000, 254000, 0};
    std::string prefix, suffix;
    // With a depth of 1 the shape is written inside a real, open tile procedure, so the text that
    // Ghostscript reads has matching braces. Setting procDepth alone, as other tests do, would not
    // give that.
    if (c.depth) {
      PsBeginTileProc(job.get(), &tile.texture.tile, &bounds);
    }
    PsWriteShape(job.get(), c.points, path.points.data(), path.types.data(),
                 c.fill->kind ? c.fill : nullptr, c.pen, &bounds, 0);
    if (c.depth) {
      PsEndTileProc(job.get());
      PsPrintf(job.get(), "Ltpr\n");
    }
    EXPECT_TRUE(GsAccepts(PsPage(job.Text()))) << c.what;
  }
}

}  // namespace

namespace {

// A checkerboard of 2 x 2 bits in quarter-inch tiles over a one-inch square, rendered at 32 dpi:
// each bit is 4 x 4 pixels, its 1 bits black, its 0 bits half grey; every other row of tiles
// moves by half a tile (or every other column, with the flag).
TEST(PsWriters, PatternsTileTheirBits) {
  PatternBlock checker(2, 2, {0x8000, 0x4000});
  for (const uint16_t flags : {uint16_t(0), uint16_t(TILE_SHIFT_COLUMNS)}) {
    PsTestJob job;
    job->imageRect = PrnRect{0, 0, 0, 0};
    // 63500 units are a quarter inch, or 8 pixels at 32 dpi, so a tile of 2 x 2 bits has cells of
    // 4 pixels and the square holds 4 x 4 tiles.
    const FillDesc fill = Pattern(checker.get(), 63500, 50, flags);
    std::vector<GeoPoint> points = {{0, 0}, {254000, 0}, {254000, 254000}, {0, 254000}, {0, 0}};
    std::vector<uint8_t> types = {NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE, NODE_LINE};
    const RectL bounds{0, 254000, 254000, 0};
    PsWriteShape(job.get(), 5, points.data(), types.data(), &fill, nullptr, &bounds, 0);
    const std::string text = job.Text();
    EXPECT_NE(text.find("[<80> <40> ]\n2 -2 72 72 72 72 [1. 0.000000 0.000000 1. 0.0000 0.0000] Qi } Te\nQp "), std::string::npos) << text;
    std::string out, err;
    ASSERT_EQ(RunGhostscript({"-sDEVICE=pgmraw", "-r32", "-dFIXEDMEDIA", "-dDEVICEWIDTHPOINTS=72",
                              "-dDEVICEHEIGHTPOINTS=72", "-sOutputFile=-"},
                             PsPage(text), &out, &err),
              0)
        << err;
    const int side = 32;
    ASSERT_GE(out.size(), size_t(side * side));
    // The pixels are the last 32 * 32 = 1024 bytes, one per pixel. Counting from the end avoids
    // parsing the image header or anything printed before it.
    const std::string grey = out.substr(out.size() - size_t(side * side));
    int wrong = 0;
    for (int py = 0; py < side; ++py)
      for (int px = 0; px < side; ++px) {
        int x = px, y = side - 1 - py;  // y upwards
        // Of the 4 pixels across a cell, the two in the middle are compared, so rounding at the
        // borders can't fail the test.
        if (x % 4 == 0 || x % 4 == 3 || y % 4 == 0 || y % 4 == 3) continue;  // cell edges
        if (flags & TILE_SHIFT_COLUMNS) {
          // Odd columns of tiles are moved back by half a tile, 4 pixels. Adding `side` first
          // keeps the value from going negative: y = 1 gives (1 + 32 - 4) % 32 = 29. The wrap does
          // no harm, since 32 is a multiple of the tile's 8 pixels.
          if ((x / 8) % 2) y = (y + side - 4) % side;
        } else if ((y / 8) % 2) {
          x = (x + side - 4) % side;
        }
        // With y counted upwards, 4 to 7 within a tile is its upper half: y = 5 gives 1 - 5 / 4 =
        // 0, the top row. Its left bit is set by 0x8000, and 0x4000 sets the right bit of the
        // lower row, so black lies where row and column agree.
        const int row = 1 - (y % 8) / 4, column = (x % 8) / 4;  // row 0 at the tile's top
        const int expected = row == column ? 0 : 128;
        wrong += std::abs(uint8_t(grey[size_t(py * side + px)]) - expected) > 2;
      }
    EXPECT_EQ(wrong, 0) << "flags " << flags;
  }
}

// A row break follows every 30 rows; a block that does not hold its rows writes none; inside a
// procedure the paint text is a group of its own.
TEST(PsWriters, PatternRowsAndGroups) {
  // The header of `cut` claims 31 rows, but data for two is there. Its FFFF row occurs nowhere
  // else, and its 0F0F row would push the count below past 31, so either one would be noticed if
  // it were written.
  PatternBlock full(16, 31, std::vector<uint16_t>(31, 0x0F0F)), cut(16, 31, {0xFFFF, 0x0F0F});
  PsTestJob job;
  const FillDesc whole = Pattern(full.get(), 63500), shortBlock = Pattern(cut.get(), 63500);
  PsWriteFill(job.get(), &whole);
  job->outputState->procDepth = 1;
  PsWriteFill(job.get(), &shortBlock);
  const std::string text = job.Text();
  EXPECT_EQ(Count(text, "<0F0F> "), 31);
  EXPECT_EQ(Count(text, "> \n"), 1);
  EXPECT_EQ(Count(text, "<FFFF>"), 0);
  EXPECT_NE(text.find("[]\n0 0 72 72"), std::string::npos) << text;
  EXPECT_NE(text.find("} Te\n{ Qp } exec\n"), std::string::npos) << text;
}

// Spot functions and textures of the shipped definition file through Ghostscript.
TEST(PsWriters, DefinitionFileScreensAndTextures) {
  char folder[MAX_PATH];
  InstGetDataDir(folder, sizeof folder);
  // The copy has to be in place before `held` acquires the table. Overwriting lets it replace a
  // definition file that is already in the folder.
  std::filesystem::copy_file(std::string(LIMNER_INSTALL_DIR) + "/limner_textures.ps",
                             std::string(folder) + "/limner_textures.ps",
                             std::filesystem::copy_options::overwrite_existing);
  // A failed ASSERT returns from the test at once. The destructor still releases the table then,
  // which a plain call at the end would not do.
  struct Held {
    Held() { TexTableAcquire(); }
    ~Held() { TexTableRelease(); }
  } held;
  const ATOM diamond = TexFindDefinition("SDiamond"), grid = TexFindDefinition("FGrid");
  ASSERT_NE(diamond, 0);
  ASSERT_NE(grid, 0);
  PsTestJob job;
  // An ATOM is an unsigned 16-bit value, so one from 0x8000 up turns negative in this field while
  // its bits stay the same.
  const PsScreenSpec screen{PS_SCREEN_FILE, 30, 60, int16_t(diamond)};
  PsWriteScreen(job.get(), &screen, 'D');
  PsPrintf(job.get(), "0 ");  // the screen flag that "g" takes first
  PsWriteScreen(job.get(), &screen, 'g');
  FillDesc texture{};
  texture.kind = FILL_DESC_POSTSCRIPT;
  texture.postscript.texture = grid;
  texture.postscript.paramCount = 2;
  texture.postscript.params[0] = 20;
  texture.postscript.params[1] = 2;
  TestPath path(5, true);
  const RectL bounds{0, 254000, 254000, 0};
  PsWriteShape(job.get(), 5, path.points.data(), path.types.data(), &texture, nullptr, &bounds, 0);
  const std::string text = job.Text();
  // The S and F in front of the looked-up names mark the kind and are not part of the PostScript
  // names, so they are missing here. For the texture the parameters 20 and 2 come first and then
  // their count.
  EXPECT_NE(text.find("60.0000 -30.0000 /Diamond load D"), std::string::npos) << text;
  EXPECT_NE(text.find("20 2 2 0 /Grid Tt"), std::string::npos) << text;
  EXPECT_TRUE(GsAccepts(PsPage(text)));
}

}  // namespace

namespace {

struct DotCount {
  double coverage;
  int dots;
};

// A one-inch square of 25 % black under a round-dot screen, at 600 dpi in one bit.
DotCount ScreenedSquare(double frequency) {
  PsTestJob job;
  job->imageRect = PrnRect{0, 0, 0, 0};
  const PsScreenSpec screen{PS_SCREEN_ROUND, 45, frequency, 0};
  PsWriteScreen(job.get(), &screen, 'D');
  FillDesc fill{};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 25);
  std::vector<GeoPoint> points = {{0, 0}, {254000, 0}, {254000, 254000}, {0, 254000}, {0, 0}};
  std::vector<uint8_t> types = {NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE, NODE_LINE};
  const RectL bounds{0, 254000, 254000, 0};
  PsWriteShape(job.get(), 5, points.data(), types.data(), &fill, nullptr, &bounds, 0);
  std::string out, err;
  EXPECT_EQ(RunGhostscript({"-sDEVICE=pbmraw", "-r600", "-dFIXEDMEDIA", "-dDEVICEWIDTHPOINTS=72",
                            "-dDEVICEHEIGHTPOINTS=72", "-sOutputFile=-"},
                           PsPage(job.Text()), &out, &err),
            0)
      << err;
  const int side = 600, rowBytes = side / 8;
  // Without this check the subtraction below would wrap around on short output. The zeros make the
  // caller's comparisons fail instead.
  if (out.size() < size_t(side * rowBytes)) return {0, 0};
  const std::string bits = out.substr(out.size() - size_t(side * rowBytes));
  std::vector<uint8_t> black(size_t(side * side));
  int inked = 0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // A row is 600 / 8 = 75 bytes without padding, a 1 bit is black and the top bit is the
      // leftmost pixel. Pixel x = 10 is in byte 1, shifted right by 7 - 2 = 5.
      black[size_t(y * side + x)] = (uint8_t(bits[size_t(y * rowBytes + x / 8)]) >> (7 - x % 8)) & 1;
      inked += black[size_t(y * side + x)];
    }
  // Separate dots: groups of black pixels that touch at an edge.
  int dots = 0;
  std::vector<int> stack;
  for (int start = 0; start < side * side; ++start) {
    if (!black[size_t(start)]) continue;
    ++dots;
    // An explicit stack is used because a group may cover much of the 360000 pixels, too deep for
    // recursion.
    stack.assign(1, start);
    black[size_t(start)] = 0;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      const int x = p % side, y = p / side;
      // -1 stands for a neighbour outside the image. Without the test on x, pixel 599 at the end
      // of the first row would take pixel 600, the start of the second, for its neighbour.
      const int next[4] = {x > 0 ? p - 1 : -1, x + 1 < side ? p + 1 : -1, y > 0 ? p - side : -1,
                           y + 1 < side ? p + side : -1};
      for (int q : next)
        if (q >= 0 && black[size_t(q)]) {
          // Pixels are cleared when they are pushed, not when they are popped, so none gets onto
          // the stack twice and none starts a second group.
          black[size_t(q)] = 0;
          stack.push_back(q);
        }
    }
  }
  return {inked * 100.0 / (side * side), dots};
}

TEST(PsWriters, ScreensMakeDotsOfTheirFrequency) {
  // A square inch holds 60 * 60 = 3600 dots at a frequency of 60 and 900 at 30. The margin of a
  // tenth allows for dots cut off at the edges. The tint has to stay low enough for dots not to
  // touch, or groups would merge.
  const DotCount fine = ScreenedSquare(60), coarse = ScreenedSquare(30);
  EXPECT_NEAR(fine.coverage, 25, 2);
  EXPECT_NEAR(coarse.coverage, 25, 2);
  EXPECT_NEAR(fine.dots, 3600, 360);
  EXPECT_NEAR(coarse.dots, 900, 90);
}

}  // namespace

namespace {

struct LineCase {
  const char* what;
  std::vector<GeoPoint> points;
  std::vector<uint8_t> types;
};

// A two-point line from `a` to `b`.
LineCase Line(const char* what, GeoPoint a, GeoPoint b, uint8_t first = NODE_MOVE) {
  return LineCase{what, {a, b}, {first, NODE_LINE}};
}

TEST(PsWriters, ArrowheadsAtOpenEnds) {
  ArrowBlock head;
  PenDesc pen = Pen(25400, false);  // an arrowhead of scale 25400, as long
  pen.startArrow = pen.endArrow = head.get();

  // Where the ends go: pulled back under a long line's arrowheads, kept on a short or curved
  // line; closed figures and lone moves keep theirs.
  struct EndCase {
    LineCase line;
    std::vector<GeoPoint> ends;  // the points after the ends are pulled back
    int arrowheads;
  };
  const GeoPoint o{0, 0}, far{254000, 0}, near{12700, 0};
  // An end moves by one arrowhead length, 25400, so the long line runs from 25400 to 254000 -
  // 25400 = 228600. The short line of 12700 has no room for that and the curve isn't shortened,
  // but both still get two arrowheads. In the last case the line starts at the second node.
  const EndCase ends[] = {
      {Line("long line", o, far), {{25400, 0}, {228600, 0}}, 2},
      {Line("short line", o, near), {o, near}, 2},
      {{"curve", {o, {0, 254000}, {254000, 254000}, far},
        {NODE_MOVE, NODE_CONTROL, NODE_CONTROL, NODE_CURVE_END}},
       {o, {0, 254000}, {254000, 254000}, far}, 2},
      {{"closed", {o, far, {0, 254000}}, {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE}},
       {o, far, {0, 254000}}, 0},
      {{"lone move then a line", {o, o, far}, {NODE_MOVE, NODE_MOVE, NODE_LINE}},
       {o, {25400, 0}, {228600, 0}}, 2},
  };
  for (const auto& c : ends) {
    // PsWriteLineEnds moves the ends in the arrays that the shape points to, so the table's entry
    // is copied first and the copy is compared afterwards.
    auto points = c.line.points;
    auto types = c.line.types;
    PsShape shape{int(points.size()), points.data(), types.data(), nullptr, &pen};
    PsTestJob job;
    PsWriteLineEnds(job.get(), &shape, 1);
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(points[i].x, c.ends[i].x) << c.line.what << " " << i;
      EXPECT_EQ(points[i].y, c.ends[i].y) << c.line.what << " " << i;
    }
    EXPECT_EQ(Count(job.Text(), "Lah "), c.arrowheads) << c.line.what;
  }

  // The scale follows the width across the line, held to its range; a degenerate direction
  // points along +x.
  struct ScaleCase {
    const char* what;
    int width;
    int stretch;
    GeoPoint to;
    int32_t scale;
  };
  // A stretch of 200 doubles the width across a vertical line, 25400 * 200 / 100 = 50800, and
  // leaves it alone across a horizontal one. Widths of 10 and 1000000 fall outside the range and
  // come back as its limits.
  const ScaleCase scales[] = {
      {"width", 25400, 100, far, 25400},
      {"across a stretched nib", 25400, 200, {0, 254000}, 50800},
      {"along a stretched nib", 25400, 200, far, 25400},
      {"thin", 10, 100, far, PS_ARROW_MIN_SCALE},
      {"thick", 1000000, 100, far, PS_ARROW_MAX_SCALE},
      {"degenerate", 25400, 100, o, 25400},
  };
  for (const auto& c : scales) {
    PenDesc p = pen;
    p.width = c.width;
    p.stretch = uint16_t(c.stretch);
    std::vector<GeoPoint> points = {o, c.to};
    std::vector<uint8_t> types = {NODE_MOVE, NODE_LINE};
    PsShape shape{2, points.data(), types.data(), nullptr, &p};
    PsTestJob job;
    EXPECT_EQ(PsWriteArrowhead(job.get(), &shape, 1, head.get(), 0, double(c.to.x), double(c.to.y),
                               PS_ARROW_END, 0),
              c.scale)
        << c.what;
  }

  // The start arrowhead is the end one mirrored across the line: at (0, 0) on a line to
  // (254000, 0) the triangle's second corner is above the line, on the line back below it.
  auto corners = [&](int startOrEnd, GeoPoint a, GeoPoint b) {
    PenDesc p = pen;
    // One end alone gets an arrowhead, so a corner found in the text can't come from the other
    // end.
    p.startArrow = startOrEnd == PS_ARROW_START ? head.get() : nullptr;
    p.endArrow = startOrEnd == PS_ARROW_END ? head.get() : nullptr;
    std::vector<GeoPoint> points = {a, b};
    std::vector<uint8_t> types = {NODE_MOVE, NODE_LINE};
    PsShape shape{2, points.data(), types.data(), nullptr, &p};
    PsTestJob job;
    PsWriteLineEnds(job.get(), &shape, 1);
    return job.Text();
  };
  // The second corner (-1000, 500) at scale 25400 lies 25400 units along the line and 12700 beside
  // it, which is 7.2 and 3.6 points. Its sign on the y axis tells the mirrored start arrowhead
  // from the end one.
  EXPECT_NE(corners(PS_ARROW_START, o, far).find("7.2000 3.6000 L"), std::string::npos);
  EXPECT_NE(corners(PS_ARROW_END, far, o).find("7.2000 -3.6000 L"), std::string::npos);

  // With the outline behind the fill the arrowheads go out before the path, else after it.
  FillDesc fill{};
  fill.kind = FILL_DESC_UNIFORM;
  for (const bool behind : {true, false}) {
    PenDesc p = pen;
    if (behind) p.flags |= PEN_BEHIND;
    std::vector<GeoPoint> points = {o, far};
    std::vector<uint8_t> types = {NODE_MOVE, NODE_LINE};
    PsShape shape{2, points.data(), types.data(), &fill, &p};
    PsTestJob job;
    // Unlike PsWriteLineEnds, this call must leave the caller's arrays as they were, although the
    // written line is shortened. The last check in the loop holds it to that.
    PsWritePathWithEnds(job.get(), &shape);
    const std::string text = job.Text();
    EXPECT_EQ(Count(text, "Lah "), 2) << behind;
    EXPECT_EQ(text.find("Lah ") < text.find("\nS\n"), behind) << behind;
    EXPECT_EQ(points[1].x, 254000) << "the shape keeps its own points";
  }

  // Blocks whose counts or offset do not fit their size draw nothing and keep the ends.
  for (const size_t size : {size_t(4), size_t(10), size_t(30)}) {
    // 4 bytes end inside the header, 10 leave out the third type byte, and 30 break off within the
    // points. A block that is turned down must not shorten the line either, or a gap would be left
    // where no arrowhead is drawn.
    ArrowBlock cut(size);
    PenDesc p = pen;
    p.startArrow = p.endArrow = cut.get();
    std::vector<GeoPoint> points = {o, far};
    std::vector<uint8_t> types = {NODE_MOVE, NODE_LINE};
    PsShape shape{2, points.data(), types.data(), nullptr, &p};
    PsTestJob job;
    PsWriteLineEnds(job.get(), &shape, 1);
    EXPECT_EQ(Count(job.Text(), "Lah "), 0) << size;
    EXPECT_EQ(points[1].x, 254000) << size;
  }
}

}  // namespace
