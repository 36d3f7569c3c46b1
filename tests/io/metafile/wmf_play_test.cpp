// Windows metafiles imported into a traced hook chain: the import's results and progress, the
// DC state and object slots, the XOR-clip machine, shapes, pens and brushes, mapping, text and
// bitmaps, and damaged records.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "io/metafile/metafile_import.h"
#include "io/metafile/wmf_play.h"
#include "platform/gdi/dc.h"
#include "metafile_fixture.h"
#include "record_trace.h"

namespace {

// Logical (x, y) lands on (x, 1000 - y).
const RectL kDest = {0, 1000, 1000, 0};

// With Hi, splits a 32-bit value into two parameter words, which records hold low word first:
// 0x00FF0062 becomes 0x0062, 0x00FF.
int Lo(uint32_t v) { return static_cast<int>(v & 0xFFFF); }
int Hi(uint32_t v) { return static_cast<int>(v >> 16); }

// The count comes first, then each point as x, y. This differs from RECTANGLE, MOVETO and LINETO,
// whose parameters put y before x.
std::vector<int> Polygon(const std::vector<GeoPoint>& points) {
  std::vector<int> w = {static_cast<int>(points.size())};
  for (const GeoPoint& p : points) w.push_back(p.x), w.push_back(p.y);
  return w;
}
// CREATEBRUSHINDIRECT: style, colour, hatch.
std::vector<int> Brush(int style, uint32_t color, int hatch = 0) {
  return {style, Lo(color), Hi(color), hatch};
}
// The width is stored as a point whose y is 0, hence the extra word between width and colour.
std::vector<int> Pen(int style, int width, uint32_t color) {
  return {style, width, 0, Lo(color), Hi(color)};
}
// Left open on purpose of the point counts below: three points in, four expected once the path is
// closed.
const std::vector<GeoPoint> kTriangle = {{0, 0}, {100, 0}, {0, 100}};

// Counts the directory entries of the process's descriptors, with ".", ".." and the one opendir
// itself holds. The number therefore only means something when compared with another call's.
int OpenFiles() {
  int n = 0;
  DIR* d = opendir("/proc/self/fd");
  while (readdir(d) != nullptr) ++n;
  closedir(d);
  return n;
}

TEST(WmfImport, ResultsAndThePlaceableHeader) {
  const std::string plain = WmfBytes().Rec(META_POLYGON, Polygon(kTriangle)).Bytes();
  // The 18 bytes after the key are filler, the checksum among them. The first ten words XOR to
  // 0x5711 while the checksum field reads 0x1111, so the test also expects a mismatch to be
  // accepted.
  std::string placeable = Le32(0x9ac6cdd7) + std::string(18, '\x11') + plain;

  Trace bare = TraceImport(plain, kDest);
  EXPECT_EQ(bare.result, 0);
  ASSERT_EQ(bare.Of('P').size(), 1u);
  Trace keyed = TraceImport(placeable, kDest);
  EXPECT_EQ(keyed.result, 0);
  ASSERT_EQ(keyed.Of('P').size(), 1u);
  EXPECT_EQ(keyed.Of('P')[0].points.size(), bare.Of('P')[0].points.size());
  // The filler box and units-per-inch must not move the drawing either: the heights have to equal
  // those of the file without the key.
  for (size_t i = 0; i < bare.Of('P')[0].points.size(); ++i)
    EXPECT_EQ(keyed.Of('P')[0].points[i].y, bare.Of('P')[0].points[i].y);

  const int before = OpenFiles();
  // Cut 8 bytes into the metafile header that follows the 22-byte placeable one. The descriptor
  // count around it shows that a failed import closes its file too.
  EXPECT_EQ(TraceImport(placeable.substr(0, 30), kDest).result, 2);
  EXPECT_EQ(OpenFiles(), before);
  EXPECT_EQ(TraceImport("\x01\x00", kDest).result, 2);
  EXPECT_EQ(TraceImport(std::string(40, 'x'), kDest).result, 2);
  // A file that cannot be opened gives the same 2 as one with no usable header. A result of 1 is
  // kept for playback that began and then stopped.
  EXPECT_EQ(TraceImportPath(ScratchPath("missing.wmf"), kDest).result, 2);

  // An unusable record stops the playback with what came before drawn.
  const std::string stops = WmfBytes()
                                .Rec(META_POLYGON, Polygon(kTriangle))
                                .Rec(META_DELETEOBJECT, {7})
                                .Rec(META_POLYGON, Polygon(kTriangle))
                                .Bytes();
  // No object was ever created, so slot 7 does not exist and the delete ends the playback. The
  // second polygon is not reached.
  Trace stopped = TraceImport(stops, kDest);
  EXPECT_EQ(stopped.result, 1);
  EXPECT_EQ(stopped.Of('P').size(), 1u);
}

TEST(WmfImport, ProgressReportsAndCancelling) {
  // Two records of 50 words under a header of 200 words.
  const std::vector<int> padded(47, 1);
  const std::string fifty = WmfBytes()
                                .Rec(META_SETSTRETCHBLTMODE, padded)
                                .Rec(META_SETSTRETCHBLTMODE, padded)
                                .Bytes(200);
  Trace trace = TraceImport(fifty, kDest);
  EXPECT_EQ(trace.result, 0);
  ASSERT_GE(trace.progress.size(), 2u);
  // Percentages are words played over the header's size: 50 / 200 and 100 / 200. The 9 header
  // words do not count, as 59 / 200 would give 29.
  EXPECT_EQ(trace.progress[0], 25);
  EXPECT_EQ(trace.progress[1], 50);

  const std::string two = WmfBytes()
                              .Rec(META_POLYGON, Polygon(kTriangle))
                              .Rec(META_POLYGON, Polygon(kTriangle))
                              .Bytes(200);
  // The first report is answered with 0. One path in the trace means the report comes after its
  // record was played, and a cancelled import gives 1 like a damaged one.
  Trace cancelled = TraceImport(two, kDest, 1);
  EXPECT_EQ(cancelled.result, 1);
  EXPECT_EQ(cancelled.Of('P').size(), 1u);
}

// The fill colour of the rectangle drawn after the records, and the result.
struct StateCase {
  const char* what;
  std::vector<std::pair<uint16_t, std::vector<int>>> records;
  int result;
  // Held as in the brush records, with red in the low byte. 0 means the fill is not checked, so a
  // case cannot expect black this way.
  uint32_t fill;  // RGB of the last path's fill
};

TEST(WmfImport, SavedStatesAndObjectSlots) {
  const uint32_t red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
  const std::vector<int> rect = {50, 50, 10, 10};
  // Each save takes the brush selected at that moment: level 1 holds red and level 2 green, while
  // blue is only current. Restoring to 1 drops level 2 as well, so the RESTOREDC -1 that follows
  // finds nothing and gives 1; after -2 it is the same. A new object takes the lowest free slot,
  // which puts blue in slot 0. Selecting an emptied slot is ignored, but an index beyond the slots
  // stops the playback.
  const std::vector<StateCase> cases = {
      {"restore to level 1",
       {{META_CREATEBRUSHINDIRECT, Brush(0, red)}, {META_SELECTOBJECT, {0}}, {META_SAVEDC, {}},
        {META_CREATEBRUSHINDIRECT, Brush(0, green)}, {META_SELECTOBJECT, {1}}, {META_SAVEDC, {}},
        {META_CREATEBRUSHINDIRECT, Brush(0, blue)}, {META_SELECTOBJECT, {2}},
        {META_RESTOREDC, {1}}, {META_RECTANGLE, rect}, {META_RESTOREDC, {-1}}},
       1, red},
      {"-1 pops the top",
       {{META_CREATEBRUSHINDIRECT, Brush(0, red)}, {META_SELECTOBJECT, {0}}, {META_SAVEDC, {}},
        {META_CREATEBRUSHINDIRECT, Brush(0, green)}, {META_SELECTOBJECT, {1}}, {META_SAVEDC, {}},
        {META_CREATEBRUSHINDIRECT, Brush(0, blue)}, {META_SELECTOBJECT, {2}},
        {META_RESTOREDC, {-1}}, {META_RECTANGLE, rect}},
       0, green},
      {"-2 pops two",
       {{META_CREATEBRUSHINDIRECT, Brush(0, red)}, {META_SELECTOBJECT, {0}}, {META_SAVEDC, {}},
        {META_CREATEBRUSHINDIRECT, Brush(0, green)}, {META_SELECTOBJECT, {1}}, {META_SAVEDC, {}},
        {META_RESTOREDC, {-2}}, {META_RECTANGLE, rect}, {META_RESTOREDC, {-1}}},
       1, red},
      {"a deleted slot is reused",
       {{META_CREATEBRUSHINDIRECT, Brush(0, red)}, {META_CREATEBRUSHINDIRECT, Brush(0, green)},
        {META_DELETEOBJECT, {0}}, {META_CREATEBRUSHINDIRECT, Brush(0, blue)},
        {META_SELECTOBJECT, {0}}, {META_RECTANGLE, rect}},
       0, blue},
      {"selecting a deleted slot changes nothing",
       {{META_CREATEBRUSHINDIRECT, Brush(0, red)}, {META_CREATEBRUSHINDIRECT, Brush(0, green)},
        {META_SELECTOBJECT, {0}}, {META_DELETEOBJECT, {1}}, {META_SELECTOBJECT, {1}},
        {META_RECTANGLE, rect}},
       0, red},
      {"an index past the slots", {{META_SELECTOBJECT, {3}}}, 1, 0},
  };
  for (const StateCase& c : cases) {
    WmfBytes wmf;
    for (const auto& [function, words] : c.records) wmf.Rec(function, words);
    Trace t = TraceImport(wmf.Bytes(), kDest);
    EXPECT_EQ(t.result, c.result) << c.what;
    if (c.fill == 0) continue;
    ASSERT_FALSE(t.Of('P').empty()) << c.what;
    // The last path is the rectangle, drawn with whatever brush the restores and selections left.
    const TraceEvent e = t.Of('P').back();
    EXPECT_EQ(e.fillRgb[0] | (e.fillRgb[1] << 8) | (e.fillRgb[2] << 16), c.fill) << c.what;
  }
}

TEST(WmfImport, XorClipMachine) {
  // ROP2 7 is R2_XORPEN and 13 is R2_COPYPEN. On a device, painting a figure by XOR, a black mask
  // over it and the figure by XOR again leaves the figure only inside the mask, since outside it
  // the two XOR passes cancel. The import has to recognise the sequence and turn the mask into a
  // clip.
  const std::string wmf = WmfBytes()
                              .Rec(META_SETROP2, {7})
                              .Rec(META_POLYGON, Polygon(kTriangle))
                              .Rec(META_SETROP2, {13})
                              .Rec(META_POLYGON, Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}))
                              .Rec(META_SETROP2, {7})
                              .Rec(META_POLYGON, Polygon(kTriangle))
                              .Rec(META_SETROP2, {13})
                              .Bytes();
  Trace t = TraceImport(wmf, kDest);
  EXPECT_EQ(t.result, 0);
  // Three polygons give one clip, one path and one pop: the square is not painted and the triangle
  // is drawn once, not twice.
  ASSERT_EQ(t.events.size(), 3u);
  EXPECT_EQ(t.events[0].kind, 'C');
  EXPECT_EQ(t.events[0].clipMode, 1);
  EXPECT_EQ(t.events[0].points.size(), 5u);  // the square closed by its first point
  EXPECT_EQ(t.events[1].kind, 'P');
  // The return to ROP2 13 ends the sequence, so the pushed clip does not stay on for later
  // drawing.
  EXPECT_EQ(t.events[2].kind, 'O');
}

TEST(WmfImport, ShapesAsPaths) {
  // Polygons: closed by their first point only when it is not already last.
  Trace open = TraceImport(WmfBytes().Rec(META_POLYGON, Polygon(kTriangle)).Bytes(), kDest);
  ASSERT_EQ(open.Of('P').size(), 1u);
  const TraceEvent p = open.Of('P')[0];
  ASSERT_EQ(p.points.size(), 4u);
  // In these cases the first and last points of a closed figure carry 0x08; the open polyline at
  // the end of the test starts with 0x04 instead.
  EXPECT_EQ(p.types.front(), 0x0C);
  EXPECT_EQ(p.types.back(), 0x4C);
  EXPECT_EQ(p.points[1].x, 100);
  EXPECT_EQ(p.points[1].y, 1000);
  Trace closed = TraceImport(
      WmfBytes().Rec(META_POLYGON, Polygon({{0, 0}, {100, 0}, {0, 100}, {0, 0}})).Bytes(), kDest);
  EXPECT_EQ(closed.Of('P')[0].points.size(), 4u);

  // RECTANGLE (bottom, right, top, left): from (left, bottom) round to it again.
  Trace rect = TraceImport(WmfBytes().Rec(META_RECTANGLE, {60, 50, 20, 10}).Bytes(), kDest);
  const TraceEvent r = rect.Of('P')[0];
  ASSERT_EQ(r.points.size(), 5u);
  EXPECT_EQ(r.types.front(), 0x0C);
  EXPECT_EQ(r.types.back(), 0x4C);
  EXPECT_EQ(r.points[0].x, 10);
  EXPECT_EQ(r.points[0].y, 1000 - 60);
  // Nothing was selected, so the defaults draw: a uniform fill, and the pen kind that style 0
  // gives in PensAndBrushes.
  EXPECT_EQ(r.fillKind, 1);
  EXPECT_EQ(r.penFlags & 7, 2);

  // ROUNDRECT (corner height 10, corner width 20, box): the top edge starts 20 in.
  Trace round = TraceImport(WmfBytes().Rec(META_ROUNDRECT, {10, 20, 200, 300, 100, 100}).Bytes(), kDest);
  const TraceEvent rr = round.Of('P')[0];
  // One start point, then four times a line (1 point) and a corner curve (3 points): 1 + 4 * 4 =
  // 17.
  ASSERT_EQ(rr.points.size(), 17u);
  // The left edge 100 plus the corner width 20, at y = 1000 - 100. The next point ends the top
  // edge at 300 - 20 = 280.
  EXPECT_EQ(rr.points[0].x, 120);
  EXPECT_EQ(rr.points[0].y, 900);
  EXPECT_EQ(rr.points[1].x, 280);
  EXPECT_EQ(rr.types[0], 0x0C);
  // Points 2 to 4 are the first corner: the two control points come before the end point, which
  // has 0x84.
  EXPECT_EQ(rr.types[2], 0xC4);
  EXPECT_EQ(rr.types[4], 0x84);
  EXPECT_EQ(rr.types[16], 0x8C);

  // A full ellipse: a start and four cubic pieces, closed.
  Trace ellipse = TraceImport(WmfBytes().Rec(META_ELLIPSE, {100, 100, 0, 0}).Bytes(), kDest);
  const TraceEvent el = ellipse.Of('P')[0];
  ASSERT_EQ(el.points.size(), 13u);
  EXPECT_EQ(el.types[0], 0x0C);
  EXPECT_EQ(el.types[12], 0x8C);
  // The start is the rightmost point at half height: x = 100, y = 1000 - 50.
  EXPECT_EQ(el.points[0].x, 100);
  EXPECT_EQ(el.points[0].y, 950);
  EXPECT_EQ(el.points[12].x, el.points[0].x);

  // An arc in a box of no width draws nothing; a pie closes at the centre.
  Trace flat = TraceImport(WmfBytes().Rec(META_ARC, {0, 10, 0, 0, 100, 0, 0, 0}).Bytes(), kDest);
  // The skipped arc is no error; the result stays 0.
  EXPECT_EQ(flat.result, 0);
  EXPECT_TRUE(flat.Of('P').empty());
  Trace pie = TraceImport(WmfBytes().Rec(META_PIE, {0, 0, 50, 100, 100, 100, 0, 0}).Bytes(), kDest);
  const TraceEvent pi = pie.Of('P')[0];
  // The path runs from the centre (50, 50) along a line to the start of the arc and comes back by
  // a closing line, so both ends are line points.
  EXPECT_EQ(pi.types.front(), 0x0C);
  EXPECT_EQ(pi.types[1], 0x44);
  EXPECT_EQ(pi.types.back(), 0x4C);
  EXPECT_EQ(pi.points.front().x, 50);

  // 301 LINETOs gather one polyline of 302 points, drawn at the end.
  WmfBytes lines;
  lines.Rec(META_MOVETO, {5, 5});
  // The parameters are y, then x, so x runs from 1 to 301. With the MOVETO point that makes 302,
  // and nothing in between forces the line out early.
  for (int i = 1; i <= 301; ++i) lines.Rec(META_LINETO, {i % 7, i});
  Trace poly = TraceImport(lines.Bytes(), kDest);
  ASSERT_EQ(poly.Of('P').size(), 1u);
  EXPECT_EQ(poly.Of('P')[0].points.size(), 302u);
  EXPECT_EQ(poly.Of('P')[0].types[0], 0x04);
  EXPECT_EQ(poly.Of('P')[0].fillKind, 0);
}

TEST(WmfImport, PatBltByRasterOperation) {
  struct Case {
    uint32_t rop;
    int paths;
    uint32_t rgb;
  };
  // WHITENESS, BLACKNESS, PATCOPY and DSTINVERT. Only PATCOPY takes the selected red brush; the
  // first two have a fixed colour. DSTINVERT depends on the pixels already there, which a path
  // cannot express, so none is drawn.
  const std::vector<Case> cases = {
      {0x00FF0062, 1, 0xFFFFFF}, {0x00000042, 1, 0x000000}, {0x00F00021, 1, 0x0000FF},
      {0x00550009, 0, 0}};
  for (const Case& c : cases) {
    const std::string wmf = WmfBytes()
                                .Rec(META_CREATEBRUSHINDIRECT, Brush(0, 0x0000FF))
                                .Rec(META_SELECTOBJECT, {0})
                                .Rec(META_PATBLT, {Lo(c.rop), Hi(c.rop), 10, 20, 0, 0})
                                .Bytes();
    Trace t = TraceImport(wmf, kDest);
    ASSERT_EQ(static_cast<int>(t.Of('P').size()), c.paths) << std::hex << c.rop;
    if (c.paths == 0) continue;
    const TraceEvent e = t.Of('P')[0];
    EXPECT_EQ(e.fillRgb[0] | (e.fillRgb[1] << 8) | (e.fillRgb[2] << 16), c.rgb) << std::hex << c.rop;
    // The same pen kind that a null pen (style 5) gives.
    EXPECT_EQ(e.penFlags & 7, 1) << "no outline";
  }
}

TEST(WmfImport, PensAndBrushes) {
  struct PenCase {
    int style;
    int kind;
    std::vector<int> dashes;
  };
  // Styles 1 to 4 (dash, dot, dash-dot, dash-dot-dot) share kind 4 and differ in their dash lists.
  // PS_INSIDEFRAME (6) is drawn as a solid pen, and style 7 gives kind 0 but still draws the path.
  const std::vector<PenCase> pens = {{0, 2, {}},           {1, 4, {5, 5}}, {2, 4, {1, 5}},
                                     {3, 4, {1, 5, 4, 5}}, {4, 4, {1, 5, 1, 5, 4, 5}},
                                     {5, 1, {}},           {6, 2, {}},     {7, 0, {}}};
  for (const PenCase& c : pens) {
    const std::string wmf = WmfBytes()
                                .Rec(META_CREATEPENINDIRECT, Pen(c.style, 3, 0))
                                .Rec(META_SELECTOBJECT, {0})
                                .Rec(META_RECTANGLE, {50, 50, 10, 10})
                                .Bytes();
    const TraceEvent e = TraceImport(wmf, kDest).Of('P')[0];
    EXPECT_EQ(e.penFlags & 7, c.kind) << c.style;
    EXPECT_EQ(e.dashes, c.dashes) << c.style;
  }
  const std::string hairline = WmfBytes()
                                   .Rec(META_CREATEPENINDIRECT, Pen(0, 0, 0))
                                   .Rec(META_SELECTOBJECT, {0})
                                   .Rec(META_RECTANGLE, {50, 50, 10, 10})
                                   .Bytes();
  // Width 0 is not passed on as 0 but becomes a fixed thin line: 762 units, or 0.003 inch at
  // 254000 units to the inch.
  EXPECT_EQ(TraceImport(hairline, kDest).Of('P')[0].penWidth, 762);

  // A hatched black brush over the white background: k percent of black.
  const int percent[6] = {4, 16, 8, 12, 20, 24};
  for (int hatch = 0; hatch < 6; ++hatch) {
    const std::string wmf = WmfBytes()
                                .Rec(META_CREATEBRUSHINDIRECT, Brush(2, 0, hatch))
                                .Rec(META_SELECTOBJECT, {0})
                                .Rec(META_RECTANGLE, {50, 50, 10, 10})
                                .Bytes();
    const TraceEvent e = TraceImport(wmf, kDest).Of('P')[0];
    EXPECT_EQ(e.fillKind, 1);
    // The percentage is applied in whole numbers: hatch 1 has 16, 16 * 255 / 100 = 40, so the
    // channel is 215.
    EXPECT_EQ(e.fillRgb[0], 255 - percent[hatch] * 255 / 100) << hatch;
  }
  // Transparent background: no fill for a hatch.
  const std::string clear = WmfBytes()
                                .Rec(META_SETBKMODE, {1})
                                .Rec(META_CREATEBRUSHINDIRECT, Brush(2, 0, 1))
                                .Rec(META_SELECTOBJECT, {0})
                                .Rec(META_RECTANGLE, {50, 50, 10, 10})
                                .Bytes();
  EXPECT_EQ(TraceImport(clear, kDest).Of('P')[0].fillKind, 0);
}

TEST(WmfImport, MappingModes) {
  // Anisotropic: the window's 100 x 200 units onto the 1000 x 1000 destination.
  const std::string aniso = WmfBytes()
                                .Rec(META_SETMAPMODE, {8})
                                .Rec(META_SETWINDOWEXT, {200, 100})
                                .Rec(META_RECTANGLE, {200, 100, 0, 0})
                                .Bytes();
  // SETWINDOWEXT holds y first, so the window is 100 wide and 200 high and the rectangle covers
  // it. The scales are 10 across and 5 down.
  const TraceEvent a = TraceImport(aniso, kDest).Of('P')[0];
  EXPECT_EQ(a.bounds.x1, 1000);
  EXPECT_EQ(a.bounds.bottom, 0);
  // Keep-aspect: both by the smaller scale, 5.
  const TraceEvent k = TraceImport(aniso, kDest, -1, "aspect.wmf", 1).Of('P')[0];
  // 100 * 5 = 500 leaves the right half of the destination empty, while 200 * 5 = 1000 fills its
  // height from 1000 down to 0.
  EXPECT_EQ(k.bounds.x1, 500);
  EXPECT_EQ(k.bounds.bottom, 0);
  EXPECT_EQ(k.bounds.top, 1000);

  // MM_TEXT: one unit a screen pixel of a destination in 1/254000 inch.
  const HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  // The expected size depends on the machine's screen; without a display 72 is assumed, and the
  // import has to arrive at the same value.
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 72;
  if (screen) DeleteDC(screen);
  const RectL inch = {0, 254000, 254000, 0};
  const std::string text = WmfBytes()
                               .Rec(META_SETMAPMODE, {1})
                               .Rec(META_RECTANGLE, {dpi / 2, dpi / 2, 0, 0})
                               .Bytes();
  const TraceEvent t = TraceImport(text, inch).Of('P')[0];
  // Half an inch of pixels: at 96 dpi, 48 * 254000 / 96 = 127000. The tolerance of one pixel
  // covers an odd dpi, where dpi / 2 drops the half.
  EXPECT_NEAR(t.bounds.x1, 127000, 254000 / dpi);
  // A zero extent skips the drawing and stops nothing.
  const std::string zero = WmfBytes()
                               .Rec(META_SETMAPMODE, {8})
                               .Rec(META_SETWINDOWEXT, {0, 100})
                               .Rec(META_SCALEWINDOWEXT, {0, 1, 0, 1})
                               .Rec(META_RECTANGLE, {200, 100, 0, 0})
                               .Bytes();
  // The window height is 0, and both denominators of the scale record are 0 too. Neither may end
  // the import.
  Trace z = TraceImport(zero, kDest);
  EXPECT_EQ(z.result, 0);
  EXPECT_TRUE(z.Of('P').empty());
}

TEST(WmfImport, TextRunsInAHookChain) {
  // EXTTEXTOUT (y, x, count, options, string, widths) of "Abc" with widths 10, 20, 30.
  std::string ext = Le16(100) + Le16(40) + Le16(3) + Le16(0) + "Abc" + std::string(1, '\0') +
                    Le16(10) + Le16(20) + Le16(30);
  const std::string wmf = WmfBytes()
                              .Rec(META_SETBKMODE, {1})
                              .Rec(META_SETTEXTALIGN, {24})
                              .Raw(META_EXTTEXTOUT, ext)
                              .Bytes();
  Trace t = TraceImport(wmf, kDest);
  EXPECT_EQ(t.result, 0);
  ASSERT_EQ(t.Of('T').size(), 1u);
  const TraceEvent run = t.Of('T')[0];
  EXPECT_EQ(run.codes, (std::vector<uint16_t>{'A', 'b', 'c'}));
  // The hook target gets the start as the matrix's translation and positions of 0.
  EXPECT_EQ(run.matrix.m2, 40);
  // The reference point's y of 100 lands on 1000 - 100.
  EXPECT_EQ(run.matrix.m5, 900);
  for (const GeoPoint& p : run.points) EXPECT_EQ(p.x, 0);
  EXPECT_EQ(run.size, 333);
  // Text is filled and has no outline.
  EXPECT_EQ(run.fillKind, 1);
  EXPECT_EQ(run.penFlags & 7, 1);
}

// The interpreter's own text output, before the import prepares it for a chain.
struct TextSeen {
  std::vector<GeoPoint> positions;
  Matrix2D matrix;
  int angle = 0;
  int backgrounds = 0;
};
// The callbacks below ignore their context argument and write through this pointer, so it has to
// be set while records are played.
TextSeen* g_seen = nullptr;

int32_t SeenPath(void*, const GeoPoint*, const uint8_t*, int32_t, FillDesc*, PenDesc*, const RectL*,
                 int32_t, ClipShape*, int32_t) {
  ++g_seen->backgrounds;
  return 0;
}
// The matrix and positions are copied because the test reads them after the playback is finished.
// Another run would replace them, so PlayText plays a single text record.
int32_t SeenText(void*, int32_t, uint32_t, int32_t, int32_t angle, Matrix2D* matrix,
                 GeoPoint* positions, const uint16_t*, int32_t count, FillDesc*, PenDesc*,
                 const RectL*) {
  g_seen->positions.assign(positions, positions + count);
  g_seen->matrix = *matrix;
  g_seen->angle = angle;
  return 0;
}

// Plays records straight through WmfPlayRecord, with no file, header or hook chain, so the
// positions and matrix are seen as the interpreter hands them over. The records set the background
// mode and alignment, select a font with the given escapement and then write "Abc".
TextSeen PlayText(int align, int options, int escapement) {
  TextSeen seen;
  g_seen = &seen;
  const MfOutput output = {SeenPath, SeenText, nullptr, nullptr, nullptr, nullptr};
  WmfPlayState state;
  EXPECT_TRUE(WmfPlayInit(&state, &kDest, 0, &output));
  std::vector<std::string> records;
  // Size 4 is two words of size, one of function and one parameter.
  records.push_back(Le32(4) + Le16(META_SETBKMODE) + Le16(1));
  records.push_back(Le32(4) + Le16(META_SETTEXTALIGN) + Le16(align));
  // The face name always fills its 32 bytes: "Arial" plus 27 zeros.
  std::string font = Le16(20) + Le16(0) + Le16(escapement) + Le16(0) + Le16(400) + std::string(8, '\0') +
                     "Arial" + std::string(27, '\0');
  records.push_back(Le32(3 + font.size() / 2) + Le16(META_CREATEFONTINDIRECT) + font);
  // The font is the first object created, so it is in slot 0.
  records.push_back(Le32(4) + Le16(META_SELECTOBJECT) + Le16(0));
  std::string ext = Le16(100) + Le16(40) + Le16(3) + Le16(options);
  // With options set, a rectangle of four words stands between the options and the string; without
  // them it must be absent, or the text would be read from the wrong place.
  if (options) ext += Le16(0) + Le16(0) + Le16(50) + Le16(50);
  // The added zero byte brings the three characters to a whole number of words, so that the widths
  // start on a word.
  ext += std::string("Abc") + '\0' + Le16(10) + Le16(20) + Le16(30);
  records.push_back(Le32(3 + ext.size() / 2) + Le16(META_EXTTEXTOUT) + ext);
  for (const std::string& r : records)
    EXPECT_EQ(WmfPlayRecord(reinterpret_cast<const uint8_t*>(r.data()), static_cast<uint32_t>(r.size()), &state), 0);
  WmfPlayFinish(&state, 1);
  // The pointer refers to a local, so it is cleared once the last call that may draw has returned.
  g_seen = nullptr;
  return seen;
}

TEST(WmfImport, TextPositionsAlignmentAndAngle) {
  // One width per character: cumulative positions, the run 60 wide.
  const TextSeen left = PlayText(24, 0, 0);
  ASSERT_EQ(left.positions.size(), 3u);
  // Each position is the sum of the widths before it: 0, 10, 10 + 20 = 30. The last width counts
  // only towards the total of 60.
  EXPECT_EQ(left.positions[1].x, 10);
  EXPECT_EQ(left.positions[2].x, 30);
  EXPECT_EQ(left.matrix.m2, 40);
  EXPECT_EQ(left.backgrounds, 0);
  // The alignment moves the matrix's translation: right-aligned text starts the whole 60 before
  // the reference point, at -20, and centred text half of that, at 10.
  EXPECT_EQ(PlayText(24 | 2, 0, 0).matrix.m2, 40 - 60);
  EXPECT_EQ(PlayText(24 | 6, 0, 0).matrix.m2, 40 - 30);
  // ETO_OPAQUE fills the rectangle first; the angle comes from the escapement.
  EXPECT_EQ(PlayText(24, 2, 0).backgrounds, 1);
  const TextSeen turned = PlayText(24, 0, 450);
  // The escapement is in tenths of a degree and the angle in millionths: 450 is 45 degrees, or
  // 45000000.
  EXPECT_EQ(turned.angle, 45000000);
  EXPECT_NEAR(turned.matrix.m3, std::sin(3.14159265358979 / 4), 1e-6) << "rotated for more than one character";
}

TEST(WmfImport, BitmapsAndDamagedRecords) {
  const std::string dib = PackedDib(4, 2, 24, 0x00FF00);
  // DIBSTRETCHBLT: rop, source h, w, y, x, destination h, w, y, x, bitmap.
  std::string stretch = Le32(0xCC0020) + Le16(2) + Le16(4) + Le16(0) + Le16(0) + Le16(20) +
                        Le16(40) + Le16(10) + Le16(10) + dib;
  Trace t = TraceImport(WmfBytes().Raw(META_DIBSTRETCHBLT, stretch).Bytes(), kDest);
  EXPECT_EQ(t.result, 0);
  ASSERT_EQ(t.Of('I').size(), 1u);
  EXPECT_EQ(t.Of('I')[0].clipMode, 5);  // mode 5 for a colour bitmap
  // The destination starts at x = 10 and is 40 wide, so it ends at 50, whatever the bitmap's own
  // width of 4.
  EXPECT_EQ(t.Of('I')[0].bounds.x0, 10);
  EXPECT_EQ(t.Of('I')[0].bounds.x1, 50);

  struct Damaged {
    const char* what;
    std::string bytes;
    // 1 where the record stops the playback, 0 where the import puts up with it.
    int result;
  };
  // The 32 name bytes are all 'F' with no zero among them, so the reader has to stop at the
  // field's end.
  std::string font = Le16(12) + Le16(0) + Le16(0) + Le16(0) + Le16(400) + std::string(8, '\0') +
                     std::string(32, 'F');
  // The counts promise more than the record holds: 9 points where 2 follow, 3 + 40 points in the
  // polypolygon, 50 characters in one word. The refused bitmap keeps 10 bytes after its 20 bytes
  // of parameters, too few for a 40-byte header. A record size of 0 would never move on to the
  // next record, and 900 words run past the end of the file. An empty source rectangle is merely
  // nothing to draw, so it gives 0.
  const std::vector<Damaged> cases = {
      {"polygon count past the record", WmfBytes().Rec(META_POLYGON, {9, 0, 0, 1, 1}).Bytes(), 1},
      {"negative polygon count", WmfBytes().Rec(META_POLYGON, {-1, 0, 0}).Bytes(), 1},
      {"polypolygon sum past the record", WmfBytes().Rec(META_POLYPOLYGON, {2, 3, 40, 0, 0}).Bytes(), 1},
      {"text count past the record", WmfBytes().Rec(META_TEXTOUT, {50, 0x4141, 0, 0}).Bytes(), 1},
      {"huge object index", WmfBytes().Rec(META_SELECTOBJECT, {0xFFFF}).Bytes(), 1},
      {"bitmap offset past its record", WmfBytes().Rec(META_DIBSTRETCHBLT, {0, 0, 2, 4, 0, 0, 2, 4, 0, 0}).Bytes(), 1},
      {"a refused bitmap", WmfBytes().Raw(META_DIBSTRETCHBLT, stretch.substr(0, 30)).Bytes(), 1},
      {"device-dependent bitmap", WmfBytes().Rec(META_BITBLT, {0, 0, 0, 0, 0, 0, 0, 0}).Bytes(), 1},
      {"short record", WmfBytes().Rec(META_RECTANGLE, {1, 2}).Bytes(), 1},
      {"face name without terminator", WmfBytes().Raw(META_CREATEFONTINDIRECT, font).Bytes(), 0},
      {"font cut short", WmfBytes().Rec(META_CREATEFONTINDIRECT, {12, 0}).Bytes(), 1},
      {"zero source size", WmfBytes().Raw(META_DIBSTRETCHBLT, Le32(0) + Le16(0) + Le16(0) + std::string(12, '\0') + dib).Bytes(), 0},
      {"record size 0", WmfBytes().Sized(META_RECTANGLE, 0, {1, 2, 3, 4}).Bytes(), 1},
      {"record size past the end", WmfBytes().Sized(META_RECTANGLE, 900, {1, 2, 3, 4}).Bytes(), 1},
  };
  for (const Damaged& c : cases) EXPECT_EQ(TraceImport(c.bytes, kDest).result, c.result) << c.what;
}

}  // namespace
