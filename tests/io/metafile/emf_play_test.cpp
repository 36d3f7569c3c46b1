// Enhanced metafiles imported into a traced hook chain: found by content, progress, stock and
// indexed objects, region clips, the marked mode, the header's mapping, text, bitmaps, and
// damaged records fed to the interpreter.
#include <gtest/gtest.h>

#include <cstring>

#include "io/metafile/emf_play.h"
#include "record_trace.h"

namespace {

// Logical units are device pixels of the header's 100 x 100 bounds: (x, y) lands on
// (10 x, 1000 - 10 y).
const RectL kDest = {0, 1000, 1000, 0};
// The high bit tells a stock object from a table index in a select record; the cast is there
// because record values are signed.
constexpr int32_t kStock = static_cast<int32_t>(0x80000000u);

std::vector<int32_t> Box(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }
// Four zeros stand where the record keeps its bounds, followed by the point count and the points.
std::vector<int32_t> Poly(const std::vector<GeoPoint>& points) {
  std::vector<int32_t> v = {0, 0, 0, 0, static_cast<int32_t>(points.size())};
  for (const GeoPoint& p : points) v.push_back(p.x), v.push_back(p.y);
  return v;
}
// The first value is the byte count of the region data, a 32-byte header and 16 bytes a rectangle;
// mode 5 replaces the current clip. One rectangle gives 48, 5, 32, 1, 1, 16, then four zeros for
// the region's bounds.
std::vector<int32_t> Region(const std::vector<std::vector<int32_t>>& rects) {
  const int32_t n = static_cast<int32_t>(rects.size());
  std::vector<int32_t> v = {32 + 16 * n, 5, 32, 1, n, 16 * n, 0, 0, 0, 0};
  for (const auto& r : rects) v.insert(v.end(), r.begin(), r.end());
  return v;
}
// Red goes in the lowest byte, as in the colour values of the records, so 0x0000FF is pure red.
uint32_t Rgb(const TraceEvent& e) { return e.fillRgb[0] | (e.fillRgb[1] << 8) | (e.fillRgb[2] << 16); }

TEST(EmfImport, FoundByContentWithProgress) {
  EmfBytes emf;
  emf.Rec(EMR_RECTANGLE, Box(10, 10, 20, 20));
  Trace t = TraceImport(emf.Bytes(), kDest, -1, "picture.wmf");
  EXPECT_EQ(t.result, 0);
  ASSERT_EQ(t.Of('P').size(), 1u);
  EXPECT_EQ(t.Of('P')[0].bounds.x0, 100);
  // The destination's y grows upward, so the box's upper edge at 10 becomes 1000 - 10 * 10 = 900.
  EXPECT_EQ(t.Of('P')[0].bounds.top, 900);
  EXPECT_FALSE(t.progress.empty());
  EXPECT_EQ(t.progress.back(), 100);

  Trace quiet = TraceImport(emf.Bytes(0), kDest, -1, "quiet.emf");
  EXPECT_EQ(quiet.result, 0);
  EXPECT_TRUE(quiet.progress.empty());

  // Passing 1 where the other imports pass -1 stops the import early, and the stop shows as result
  // 1.
  Trace cancelled = TraceImport(emf.Bytes(), kDest, 1, "cancel.emf");
  EXPECT_EQ(cancelled.result, 1);
  EXPECT_TRUE(cancelled.Of('P').empty());  // only the header came
}

TEST(EmfImport, StockAndIndexedObjects) {
  // Stock 5, the null brush: unfilled.
  EmfBytes hollow;
  hollow.Rec(EMR_SELECTOBJECT, {kStock | 5}).Rec(EMR_RECTANGLE, Box(0, 0, 10, 10));
  EXPECT_EQ(TraceImport(hollow.Bytes(), kDest, -1, "o.emf").Of('P')[0].fillKind, 0);

  // Deleting a pen that is not selected makes the default pen current.
  EmfBytes revert;
  // Pen 1 is selected and pen 2 never is, yet deleting pen 2 still takes pen 1 out of use. The
  // first rectangle shows pen 1 at 5 * 10 = 50 wide.
  revert.Rec(EMR_CREATEPEN, {1, 0, 5, 0, 0x0000FF})
      .Rec(EMR_CREATEPEN, {2, 2, 5, 0, 0x00FF00})
      .Rec(EMR_SELECTOBJECT, {1})
      .Rec(EMR_RECTANGLE, Box(0, 0, 10, 10))
      .Rec(EMR_DELETEOBJECT, {2})
      .Rec(EMR_RECTANGLE, Box(0, 0, 10, 10));
  Trace r = TraceImport(revert.Bytes(), kDest, -1, "o.emf");
  ASSERT_EQ(r.Of('P').size(), 2u);
  EXPECT_EQ(r.Of('P')[0].penFlags, 2 | 0x20) << "a pen wider than 0 is scaled";
  EXPECT_EQ(r.Of('P')[0].penWidth, 50);
  EXPECT_EQ(r.Of('P')[1].penFlags, 2) << "the stock black pen of width 0";
  EXPECT_EQ(r.Of('P')[1].penWidth, 10);

  // After the stock null pen, deleting any pen leaves it current.
  EmfBytes nullPen;
  nullPen.Rec(EMR_CREATEPEN, {1, 0, 5, 0, 0x0000FF})
      .Rec(EMR_SELECTOBJECT, {kStock | 8})
      .Rec(EMR_DELETEOBJECT, {1})
      .Rec(EMR_RECTANGLE, Box(0, 0, 10, 10));
  // The low three bits of penFlags describe the outline: 1 is none, 2 is a drawn one.
  EXPECT_EQ(TraceImport(nullPen.Bytes(), kDest, -1, "o.emf").Of('P')[0].penFlags & 7, 1);

  // An index above the header's handle count is refused.
  EmfBytes beyond;
  beyond.handles = 3;
  // Creating and selecting index 4 has no effect, but the import goes on: it answers 0 and the
  // rectangle is still drawn.
  beyond.Rec(EMR_CREATEBRUSHINDIRECT, {4, 0, 0x0000FF, 0})
      .Rec(EMR_SELECTOBJECT, {4})
      .Rec(EMR_RECTANGLE, Box(0, 0, 10, 10));
  Trace b = TraceImport(beyond.Bytes(), kDest, -1, "o.emf");
  EXPECT_EQ(b.result, 0);
  EXPECT_EQ(Rgb(b.Of('P')[0]), 0xFFFFFFu) << "the white stock brush stays";

  // A hatch over the opaque background tints the brush colour itself.
  EmfBytes hatch;
  hatch.Rec(EMR_CREATEBRUSHINDIRECT, {1, 2, 0x000080, 1})
      .Rec(EMR_SELECTOBJECT, {1})
      .Rec(EMR_RECTANGLE, Box(0, 0, 10, 10));
  const TraceEvent h = TraceImport(hatch.Bytes(), kDest, -1, "o.emf").Of('P')[0];
  // In integers 16 * (128 - 255) / 100 is -20, so red becomes 108. The same sum gives -40 for
  // green, which is expected to be held at 0.
  EXPECT_EQ(h.fillRgb[0], 128 + 16 * (128 - 255) / 100);
  EXPECT_EQ(h.fillRgb[1], 0);
}

TEST(EmfImport, ShapesKeepTheirPoints) {
  EmfBytes emf;
  emf.Rec(EMR_POLYGON, Poly({{0, 0}, {10, 0}, {0, 10}, {0, 0}}))
      .Rec(EMR_BITBLT, std::vector<int32_t>(20, 0))
      .Rec(EMR_ELLIPSE, Box(0, 0, 10, 10));
  Trace t = TraceImport(emf.Bytes(), kDest, -1, "o.emf");
  // The blit of zeros leaves no event and does not hold up the ellipse behind it.
  ASSERT_EQ(t.events.size(), 2u);
  // The polygon already ends on its first point, so no fifth point is added to close it.
  EXPECT_EQ(t.events[0].points.size(), 4u);
  EXPECT_EQ(t.events[0].types.back(), 0x4C);
  const TraceEvent& ellipse = t.events[1];
  // The 13 points in the middle are a start and four curves of three points each; one lone point
  // before them and one after make 15.
  ASSERT_EQ(ellipse.points.size(), 15u);
  EXPECT_EQ(ellipse.types[0], 0x04);
  EXPECT_EQ(ellipse.types[1], 0x0C);
  EXPECT_EQ(ellipse.types[13], 0x8C);
  EXPECT_EQ(ellipse.types[14], 0x04);
}

TEST(EmfImport, PathBracketsAreFilledOrStrokedWhole) {
  auto bezier = [](const std::vector<int>& xy) {
    // The 16-bit record still has 32-bit bounds and count; only the coordinates shrink to two
    // bytes. Six numbers make a count of 3.
    std::string b = Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(static_cast<int64_t>(xy.size() / 2));
    for (int v : xy) b += Le16(v);
    return b;
  };
  EmfBytes emf;
  emf.Rec(EMR_BEGINPATH, {})
      .Rec(EMR_MOVETOEX, {10, 10})
      .Rec(EMR_LINETO, {50, 10})
      .Raw(EMR_POLYBEZIERTO16, bezier({60, 20, 60, 40, 50, 50}))
      .Rec(EMR_CLOSEFIGURE, {})
      .Rec(EMR_ENDPATH, {})
      .Rec(EMR_FILLPATH, std::vector<int32_t>(4, 0))
      .Rec(EMR_BEGINPATH, {})
      .Rec(EMR_MOVETOEX, {0, 0})
      .Rec(EMR_LINETO, {5, 5})
      .Rec(EMR_ENDPATH, {})
      .Rec(EMR_STROKEPATH, std::vector<int32_t>(4, 0));
  // An extended pen with a null brush draws no outline.
  emf.Rec(EMR_EXTCREATEPEN, {1, 0, 0, 0, 0, 0x10000, 30, 1, 0xFF, 0, 0})
      .Rec(EMR_SELECTOBJECT, {1})
      .Rec(EMR_RECTANGLE, Box(0, 0, 10, 10));
  Trace t = TraceImport(emf.Bytes(), kDest, -1, "o.emf");
  // Lines and curves inside a bracket draw nothing by themselves: each bracket gives one path when
  // it is filled or stroked, and the rectangle is the third.
  ASSERT_EQ(t.Of('P').size(), 3u);
  const TraceEvent filled = t.Of('P')[0];
  // Here 0x04 starts a figure, 0x44 is a line, 0xC4 a control point and 0x84 the end of a curve.
  // The 0x08 bit is added on the first and last points of a closed figure, giving 0x0C and 0x4C;
  // the stroked path below is open and lacks it.
  EXPECT_EQ(filled.types, (std::vector<uint8_t>{0x0C, 0x44, 0xC4, 0xC4, 0x84, 0x4C}));
  EXPECT_EQ(filled.points.back().x, 100) << "closed by its first point";
  EXPECT_EQ(filled.fillKind, 1);
  EXPECT_EQ(filled.penFlags & 7, 1);
  const TraceEvent stroked = t.Of('P')[1];
  EXPECT_EQ(stroked.types, (std::vector<uint8_t>{0x04, 0x44}));
  EXPECT_EQ(stroked.fillKind, 0);
  EXPECT_EQ(stroked.penFlags & 7, 2);
  EXPECT_EQ(t.Of('P')[2].penFlags & 7, 1);
}

TEST(EmfImport, RegionClipsAndTheMarkedMode) {
  EmfBytes emf;
  // The clip is set before the save, so the first restore returns to a state that still has it and
  // pops nothing. The second restore has no save to match and takes the clip away.
  emf.Rec(EMR_EXTSELECTCLIPRGN, Region({Box(0, 0, 10, 10), Box(20, 0, 30, 10)}))
      .Rec(EMR_SAVEDC, {})
      .Rec(EMR_RESTOREDC, {-1})
      .Rec(EMR_RECTANGLE, Box(0, 0, 5, 5))
      .Rec(EMR_RESTOREDC, {-1});
  Trace t = TraceImport(emf.Bytes(), kDest, -1, "o.emf");
  ASSERT_EQ(t.events.size(), 3u);
  EXPECT_EQ(t.events[0].kind, 'C');
  EXPECT_EQ(t.events[0].clipMode, 0);
  // Each rectangle is a closed outline of five points.
  EXPECT_EQ(t.events[0].points.size(), 10u);
  EXPECT_EQ(t.events[1].kind, 'P');
  EXPECT_EQ(t.events[2].kind, 'O') << "the second restore pops the clip";

  // Marked: the region announces that the ellipse is the clip; the rectangle is drawn in it.
  EmfBytes marked;
  // The length is passed because the text holds zeros, the first of which would otherwise end it:
  // 6 + 1 + 7 + 1 = 15 units.
  marked.Description(std::u16string(u"Limner\0drawing\0", 15));
  marked.Rec(EMR_EXTSELECTCLIPRGN, Region({Box(0, 0, 10, 10)}))
      .Rec(EMR_ELLIPSE, Box(0, 0, 50, 50))
      .Rec(EMR_RECTANGLE, Box(0, 0, 5, 5))
      .Rec(EMR_RESTOREDC, {-1});
  Trace m = TraceImport(marked.Bytes(), kDest, -1, "o.emf");
  ASSERT_EQ(m.events.size(), 3u);
  EXPECT_EQ(m.events[0].kind, 'C');
  EXPECT_EQ(m.events[0].clipMode, 0);
  EXPECT_EQ(m.events[0].points.size(), 15u) << "the ellipse's path";
  EXPECT_EQ(m.events[1].kind, 'P');
  EXPECT_EQ(m.events[1].points.size(), 5u);
  EXPECT_EQ(m.events[2].kind, 'O');

  // Another application's description reads the region.
  EmfBytes other;
  // The name has to match whole: with one letter more, the ellipse is drawn as a shape instead of
  // becoming the clip.
  other.Description(std::u16string(u"Limnerx\0", 8));
  other.Rec(EMR_EXTSELECTCLIPRGN, Region({Box(0, 0, 10, 10)})).Rec(EMR_ELLIPSE, Box(0, 0, 50, 50));
  Trace o = TraceImport(other.Bytes(), kDest, -1, "o.emf");
  ASSERT_EQ(o.events.size(), 2u);
  EXPECT_EQ(o.events[0].points.size(), 5u);
  EXPECT_EQ(o.events[1].kind, 'P');
}

TEST(EmfImport, HeaderMapping) {
  // The frame's corner (in 0.01 mm) moves the picture by 100 units per step.
  EmfBytes emf;
  // The frame is 2646 long both ways, and the expected box keeps its width of 100, so only its
  // place changes: 30 steps move x by 3000.
  emf.frame = {30, 20, 2676, 2666};
  emf.Rec(EMR_RECTANGLE, Box(10, 10, 20, 20));
  const TraceEvent e = TraceImport(emf.Bytes(), kDest, -1, "o.emf").Of('P')[0];
  EXPECT_EQ(e.bounds.x0, 100 - 3000);
  EXPECT_EQ(e.bounds.x1, 200 - 3000);
  // Keep-aspect over a window of 100 x 50 units in a viewport of 100 x 100.
  EmfBytes aspect;
  // Mode 8 scales each axis by itself, x by 100 / 100 = 1 and y by 100 / 50 = 2, which would make
  // the box 100 x 200. The import's last argument, 1, holds both axes to the smaller scale, hence
  // 100 x 100.
  aspect.Rec(EMR_SETMAPMODE, {8})
      .Rec(EMR_SETWINDOWEXTEX, {100, 50})
      .Rec(EMR_SETVIEWPORTEXTEX, {100, 100})
      .Rec(EMR_RECTANGLE, Box(0, 0, 10, 10));
  const TraceEvent a = TraceImport(aspect.Bytes(), kDest, -1, "o.emf", 1).Of('P')[0];
  EXPECT_EQ(a.bounds.x1 - a.bounds.x0, 100);
  EXPECT_EQ(a.bounds.top - a.bounds.bottom, 100);
  // Bounds of no width: nothing drawn.
  EmfBytes flat;
  flat.bounds = {0, 0, 0, 100};
  flat.Rec(EMR_RECTANGLE, Box(0, 0, 10, 10));
  EXPECT_TRUE(TraceImport(flat.Bytes(), kDest, -1, "o.emf").Of('P').empty());
}

// EXTTEXTOUTW of the text at (x, y) with options and a rectangle.
std::string TextRecord(const std::u16string& text, int32_t x, int32_t y, uint32_t options) {
  std::string r;
  // These 17 values follow the 8-byte record header, 76 bytes in all, so the text offset of 76,
  // counted from the record's start, points right behind them.
  for (int32_t v : {0, 0, 0, 0, 1, 0, 0, x, y, static_cast<int32_t>(text.size()), 76,
                    static_cast<int32_t>(options), 0, 0, 40, 20, 0})
    r += Le32(v);
  for (char16_t c : text) r += Le16(c);
  return r;
}

TEST(EmfImport, TextRuns) {
  auto run = [](int align, uint32_t options, const std::u16string& text, int escapement) {
    EmfBytes emf;
    std::string font = Le32(1) + Le32(12) + Le32(0) + Le32(escapement) + Le32(0) + Le32(400) +
                       std::string(8, '\0');
    for (char c : std::string("Arial")) font += Le16(c);
    // The face name takes 32 UTF-16 units, or 64 bytes; five letters use 10 and zeros fill the
    // rest.
    font += std::string(64 - 10, '\0');
    emf.Raw(EMR_EXTCREATEFONTINDIRECTW, font).Rec(EMR_SELECTOBJECT, {1});
    emf.Rec(EMR_SETBKMODE, {1}).Rec(EMR_SETTEXTALIGN, {align});
    emf.Raw(EMR_EXTTEXTOUTW, TextRecord(text, 50, 50, options));
    return TraceImport(emf.Bytes(), kDest, -1, "t.emf");
  };
  // Alignment 24 places the baseline at the given point with the text running right from it;
  // adding 2 aligns the text's right end there, and adding 6 its centre.
  const Trace left = run(24, 0, u"Hi there", 0);
  ASSERT_EQ(left.Of('T').size(), 1u);
  const TraceEvent l = left.Of('T')[0];
  ASSERT_EQ(l.points.size(), 8u);
  for (size_t i = 1; i < l.points.size(); ++i) EXPECT_GT(l.points[i].x, l.points[i - 1].x);
  EXPECT_EQ(l.matrix.m2, 500);
  EXPECT_EQ(l.size, 120);
  // A right-aligned run starts one text width further left, so this difference is negative.
  // Centring moves the start half as far, give or take one logical unit, which is 10 in the
  // destination.
  const int32_t width = static_cast<int32_t>(
      run(24 | 2, 0, u"Hi there", 0).Of('T')[0].matrix.m2 - l.matrix.m2);
  EXPECT_LT(width, 0);
  const int32_t half = static_cast<int32_t>(
      run(24 | 6, 0, u"Hi there", 0).Of('T')[0].matrix.m2 - l.matrix.m2);
  EXPECT_NEAR(half, width / 2, 10);

  // ETO_OPAQUE fills the rectangle with the background first.
  const Trace opaque = run(24, 2, u"Hi", 0);
  ASSERT_EQ(opaque.events.size(), 2u);
  EXPECT_EQ(opaque.events[0].kind, 'P');
  EXPECT_EQ(Rgb(opaque.events[0]), 0xFFFFFFu);
  EXPECT_EQ(opaque.events[1].kind, 'T');
  // The escapement is the angle of a single character.
  EXPECT_EQ(run(24, 0, u"H", 450).Of('T')[0].angle, 45000000);
  // The event's angle is in millionths of a degree: 450 tenths are 45 degrees, or 45000000. With
  // two letters it stays 0.
  EXPECT_EQ(run(24, 0, u"Hi", 450).Of('T')[0].angle, 0);
}

// An output table that draws nothing.
int32_t NoPath(void*, const GeoPoint*, const uint8_t*, int32_t, FillDesc*, PenDesc*, const RectL*,
               int32_t, ClipShape*, int32_t) { return 0; }
int32_t NoText(void*, int32_t, uint32_t, int32_t, int32_t, Matrix2D*, GeoPoint*, const uint16_t*,
               int32_t, FillDesc*, PenDesc*, const RectL*) { return 0; }
int32_t NoImage(void*, ImageRef*, FillDesc*, PenDesc*, const RectL*, const Matrix2D*, const RectL*,
                int32_t) { return 0; }
int32_t NoClip(void*, ClipShape*, int32_t) { return 0; }
int32_t NoPop(void*) { return 0; }

TEST(EmfImport, DamagedRecordsAreRefusedWithinTheirBytes) {
  struct Case {
    const char* what;
    uint32_t type;
    std::vector<int32_t> values;
    int result;
  };
  // The record size is truthful in each case; the contents do not fit it. The text of 100
  // characters would start at 76, where its 76-byte record ends, and the bitmap header at 80 in a
  // record of 80 bytes. Zero denominators are the one case that is accepted.
  const std::vector<Case> cases = {
      {"polygon count past the record", EMR_POLYGON, {0, 0, 0, 0, 50, 1, 1}, 1},
      {"polygon16 count past the record", EMR_POLYGON16, {0, 0, 0, 0, 3, 1}, 1},
      {"polypolygon counts past the record", EMR_POLYPOLYGON, {0, 0, 0, 0, 1000, 4, 4}, 1},
      {"polypolygon sum past the record", EMR_POLYPOLYGON, {0, 0, 0, 0, 1, 9, 9, 1, 1}, 1},
      {"short rectangle", EMR_RECTANGLE, {1, 2}, 1},
      {"huge object index", EMR_CREATEPEN, {0x7FFFFFF0, 0, 1, 0, 0}, 1},
      {"object index 0", EMR_CREATEBRUSHINDIRECT, {0, 0, 0, 0}, 1},
      {"select past the table", EMR_SELECTOBJECT, {5000}, 1},
      {"region rectangles past the record", EMR_EXTSELECTCLIPRGN, {48, 5, 32, 1, 3, 48, 0, 0, 0, 0, 1, 1, 2, 2}, 1},
      {"text past the record", EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 100, 76, 0, 0, 0, 0, 0, 0}, 1},
      {"text offset past the record", EMR_EXTTEXTOUTA, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 9999, 0, 0, 0, 0, 0, 0}, 1},
      {"bitmap offsets past the record", EMR_STRETCHDIBITS, {0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 80, 40, 120, 64, 0, 0, 0, 0}, 1},
      {"font cut short", EMR_EXTCREATEFONTINDIRECTW, {1, 12, 0}, 1},
      {"zero scale denominators", EMR_SCALEWINDOWEXTEX, {1, 0, 1, 0}, 0},
      {"a second header", EMR_HEADER, std::vector<int32_t>(30, 0), 1},
  };
  // The callbacks all answer 0, so a result of 1 comes from the interpreter and not from the
  // output.
  const MfOutput output = {NoPath, NoText, NoImage, NoClip, NoPop, nullptr};
  const RectL dest = {0, 100, 100, 0};
  for (const Case& c : cases) {
    // Each case gets a fresh state, so nothing a damaged record leaves behind reaches the next.
    // The header is played first, and a second one is refused.
    EmfPlayState state;
    ASSERT_TRUE(EmfPlayInit(&state, &dest, 0, &output));
    std::vector<uint8_t> header(108, 0);
    header[0] = 1, header[4] = 108;
    header[48] = 10;  // handles
    ASSERT_EQ(EmfPlayRecord(header.data(), 108, &state), 0);
    std::string bytes = Le32(c.type) + Le32(8 + 4 * c.values.size());
    for (int32_t v : c.values) bytes += Le32(v);
    // An exact copy, so that a read past the record leaves the block.
    std::vector<uint8_t> record(bytes.begin(), bytes.end());
    EXPECT_EQ(EmfPlayRecord(record.data(), static_cast<uint32_t>(record.size()), &state), c.result)
        << c.what;
    EmfPlayFinish(&state, 1);
  }
}

}  // namespace
