// The pixel rules of lines, shapes and fills, pinned by small golden images and pictures,
// with regions, clipping and mapping modes.
#include <gtest/gtest.h>

#include "canvas.h"
#include "golden.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/region.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
const std::vector<std::pair<COLORREF, char>> kLegend = {
    {kWhite, '.'}, {kBlack, '#'}, {kGrey, 'o'}, {RGB(255, 0, 0), 'r'}};

// Selects a solid brush of `color` for the life of the object.
struct BrushIn {
  HDC dc;
  HBRUSH brush;
  HGDIOBJ previous;
  BrushIn(HDC d, COLORREF color)
      : dc(d), brush(CreateSolidBrush(color)), previous(SelectObject(d, brush)) {}
  ~BrushIn() {
    SelectObject(dc, previous);
    DeleteObject(brush);
  }
};

TEST(Draw, RectangleLeavesOutRightAndBottom) {
  Canvas c(7, 6);
  BrushIn grey(c.dc, kGrey);
  Rectangle(c.dc, 0, 0, 4, 3);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  Rectangle(c.dc, 4, 3, 7, 6);  // without a pen one pixel smaller still
  EXPECT_EQ(DcPicture(c.dc, 0, 0, 7, 6, kLegend),
            "####...\n"
            "#oo#...\n"
            "####...\n"
            "....oo.\n"
            "....oo.\n"
            ".......\n");
  EXPECT_EQ(CompareGolden(c.dc, "rectangle"), "");
}

TEST(Draw, LineToLeavesOutItsEndPoint) {
  Canvas c(11, 11);
  // Eight directions from the centre, each to a point three pixels out.
  const POINT ends[] = {{8, 5}, {8, 2}, {5, 2}, {2, 2}, {2, 5}, {2, 8}, {5, 8}, {8, 8}};
  for (const POINT& e : ends) {
    MoveToEx(c.dc, 5, 5, nullptr);
    LineTo(c.dc, e.x, e.y);
    EXPECT_EQ(GetPixel(c.dc, e.x, e.y), kWhite) << e.x << "," << e.y;
    POINT at;
    GetCurrentPositionEx(c.dc, &at);
    EXPECT_EQ(at.x, e.x);
  }
  // A polyline leaves out only its last point: its corners are drawn once.
  const POINT path[] = {{1, 0}, {9, 0}, {9, 10}};
  Polyline(c.dc, path, 3);
  EXPECT_EQ(GetPixel(c.dc, 9, 0), kBlack);
  EXPECT_EQ(GetPixel(c.dc, 9, 10), kWhite);
  EXPECT_EQ(CompareGolden(c.dc, "lineto"), "");
}

TEST(Draw, EllipseFillsItsBoxWithoutRightAndBottom) {
  Canvas c(24, 14);
  BrushIn grey(c.dc, kGrey);
  Ellipse(c.dc, 1, 1, 15, 11);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  Ellipse(c.dc, 16, 2, 23, 9);
  // The outline touches all four sides of the box and nothing outside it.
  EXPECT_EQ(GetPixel(c.dc, 8, 1), kBlack);
  EXPECT_EQ(GetPixel(c.dc, 1, 6), kBlack);
  EXPECT_EQ(GetPixel(c.dc, 14, 6), kBlack);
  EXPECT_EQ(GetPixel(c.dc, 8, 10), kBlack);
  EXPECT_EQ(GetPixel(c.dc, 15, 6), kWhite);
  EXPECT_EQ(GetPixel(c.dc, 8, 11), kWhite);
  EXPECT_EQ(GetPixel(c.dc, 8, 6), kGrey);
  EXPECT_EQ(CompareGolden(c.dc, "ellipse"), "");
}

TEST(Draw, PolygonFillModes) {
  // A five-pointed star drawn in one stroke: its middle is inside twice.
  const POINT star[] = {{10, 1}, {16, 18}, {1, 7}, {19, 7}, {4, 18}};
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas c(21, 20);
    BrushIn grey(c.dc, kGrey);
    SetPolyFillMode(c.dc, mode);
    Polygon(c.dc, star, 5);
    EXPECT_EQ(GetPixel(c.dc, 10, 10), mode == ALTERNATE ? kWhite : kGrey);
    EXPECT_EQ(CompareGolden(c.dc, mode == ALTERNATE ? "polygon_alternate" : "polygon_winding"), "");
  }
  // A square polygon without a pen fills exactly the pixels inside its corners' span.
  Canvas c(5, 5);
  BrushIn grey(c.dc, kGrey);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  const POINT square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
  Polygon(c.dc, square, 4);
  EXPECT_EQ(DcPicture(c.dc, 0, 0, 5, 5, kLegend), ".....\n.ooo.\n.ooo.\n.ooo.\n.....\n");
}

TEST(Draw, DottedPenCarriesItsDashesAndFillsGapsWhenOpaque) {
  Canvas c(20, 9);
  const HPEN dotted = CreatePen(PS_DOT, 1, kBlack);
  SelectObject(c.dc, dotted);
  SetBkColor(c.dc, RGB(255, 0, 0));
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 10, 0);
  LineTo(c.dc, 19, 0);  // the dashes go on where the first line stopped
  SetBkMode(c.dc, TRANSPARENT);
  MoveToEx(c.dc, 0, 2, nullptr);
  LineTo(c.dc, 19, 2);
  SelectObject(c.dc, GetStockObject(NULL_BRUSH));
  Rectangle(c.dc, 2, 4, 18, 9);
  EXPECT_EQ(DcPicture(c.dc, 0, 0, 20, 3, kLegend),
            "###rrr###rrr###rrr#.\n"
            "....................\n"
            "###...###...###...#.\n");
  EXPECT_EQ(CompareGolden(c.dc, "dotted_pen"), "");
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(dotted);
}

TEST(Draw, PatternBrushFollowsTheBrushOrigin) {
  // An 8 x 8 pattern with one black L in its corner (mono bit 0 paints the text colour).
  uint8_t rows[16];
  for (int y = 0; y < 8; ++y) rows[2 * y] = y == 0 ? 0x0F : y < 4 ? 0x7F : 0xFF;
  const HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
  const HBRUSH pattern = CreatePatternBrush(bits);
  Canvas c(40, 10);
  // The same rectangle filled with the origin moved 0, 2 and 5 pixels right and 1 down.
  const int shifts[] = {0, 2, 5};
  for (int i = 0; i < 3; ++i) {
    SetBrushOrgEx(c.dc, shifts[i], shifts[i] ? 1 : 0, nullptr);
    UnrealizeObject(pattern);
    const RECT r = {i * 13, 0, i * 13 + 12, 10};
    FillRect(c.dc, &r, pattern);
  }
  // Pattern pixel (0, 0) lies at the origin and every 8 pixels from it, whatever the rectangle.
  EXPECT_EQ(GetPixel(c.dc, 0, 0), kBlack);
  EXPECT_EQ(GetPixel(c.dc, 18, 1), kBlack);
  EXPECT_EQ(GetPixel(c.dc, 29, 1), kBlack);
  EXPECT_EQ(GetPixel(c.dc, 13, 0), kWhite);
  EXPECT_EQ(CompareGolden(c.dc, "pattern_origin"), "");
  DeleteObject(pattern);
  DeleteObject(bits);
}

TEST(Draw, ArcsChordsPiesAndCurves) {
  Canvas c(48, 16);
  BrushIn grey(c.dc, kGrey);
  Arc(c.dc, 1, 1, 15, 15, 15, 8, 8, 0);    // quarter from the right to the top
  Chord(c.dc, 17, 1, 31, 15, 31, 8, 17, 8);  // the upper half, closed by its chord
  Pie(c.dc, 33, 1, 47, 15, 47, 8, 40, 0);  // a quarter pie
  EXPECT_EQ(GetPixel(c.dc, 24, 12), kWhite);  // below the chord
  EXPECT_EQ(GetPixel(c.dc, 24, 4), kGrey);
  EXPECT_EQ(GetPixel(c.dc, 36, 4), kWhite);  // outside the quarter
  EXPECT_EQ(GetPixel(c.dc, 43, 4), kGrey);
  EXPECT_EQ(CompareGolden(c.dc, "arcs"), "");

  Canvas d(30, 16);
  RoundRect(d.dc, 1, 1, 14, 15, 6, 6);
  const POINT curve[] = {{16, 14}, {18, 0}, {26, 0}, {28, 14}};
  PolyBezier(d.dc, curve, 4);
  EXPECT_EQ(GetPixel(d.dc, 1, 1), kWhite);  // a rounded corner
  EXPECT_EQ(GetPixel(d.dc, 7, 1), kBlack);
  EXPECT_EQ(CompareGolden(d.dc, "curves"), "");
}

TEST(Draw, FillsFramesAndInversions) {
  Canvas c(6, 4);
  const RECT r = {1, 1, 5, 4};
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FrameRect(c.dc, &r, black);
  EXPECT_EQ(DcPicture(c.dc, 0, 0, 6, 4, kLegend), "......\n.####.\n.#..#.\n.####.\n");
  InvertRect(c.dc, &r);
  EXPECT_EQ(DcPicture(c.dc, 0, 0, 6, 4, kLegend), "......\n......\n..##..\n......\n");
  // The focus frame inverts every other pixel, so drawing it twice leaves nothing.
  Canvas f(6, 5);
  const RECT fr = {0, 0, 6, 5};
  DrawFocusRect(f.dc, &fr);
  EXPECT_EQ(DcPicture(f.dc, 0, 0, 6, 5, kLegend), "#.#.#.\n.....#\n#.....\n.....#\n#.#.#.\n");
  DrawFocusRect(f.dc, &fr);
  EXPECT_EQ(DcPicture(f.dc, 0, 0, 6, 5, kLegend), "......\n......\n......\n......\n......\n");
  // An XOR outline drawn twice erases itself.
  SetROP2(f.dc, R2_NOT);
  SelectObject(f.dc, GetStockObject(NULL_BRUSH));
  Rectangle(f.dc, 1, 1, 5, 4);
  EXPECT_EQ(GetPixel(f.dc, 1, 1), kBlack);
  Rectangle(f.dc, 1, 1, 5, 4);
  EXPECT_EQ(DcPicture(f.dc, 0, 0, 6, 5, kLegend), "......\n......\n......\n......\n......\n");
}

TEST(Draw, PixelsAndFloodFill) {
  Canvas c(8, 6);
  EXPECT_EQ(SetPixel(c.dc, 2, 3, RGB(255, 0, 0)), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(c.dc, 2, 3), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(c.dc, 8, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(c.dc, -1, 0, kBlack), CLR_INVALID);
  // A closed black frame; the inside floods up to it, the outside stays.
  Canvas f(8, 6);
  SelectObject(f.dc, GetStockObject(NULL_BRUSH));
  Rectangle(f.dc, 1, 1, 7, 5);
  BrushIn grey(f.dc, kGrey);
  EXPECT_TRUE(ExtFloodFill(f.dc, 3, 2, kBlack, FLOODFILLBORDER));
  EXPECT_EQ(DcPicture(f.dc, 0, 0, 8, 6, kLegend),
            "........\n.######.\n.#oooo#.\n.#oooo#.\n.######.\n........\n");
  // A surface fill replaces the connected area of one colour: here the outside.
  EXPECT_TRUE(ExtFloodFill(f.dc, 0, 0, kWhite, FLOODFILLSURFACE));
  EXPECT_EQ(GetPixel(f.dc, 7, 5), kGrey);
  EXPECT_FALSE(ExtFloodFill(f.dc, 0, 0, kWhite, FLOODFILLSURFACE)) << "no such colour there";
}

TEST(Draw, WidePensAreRoundAndCentred) {
  Canvas c(13, 9);
  const HPEN wide = CreatePen(PS_SOLID, 5, kBlack);
  SelectObject(c.dc, wide);
  MoveToEx(c.dc, 3, 4, nullptr);
  LineTo(c.dc, 8, 4);
  EXPECT_EQ(DcPicture(c.dc, 0, 1, 13, 7, kLegend),
            ".............\n"
            "..########...\n"
            ".##########..\n"
            ".##########..\n"
            ".##########..\n"
            "..########...\n"
            ".............\n");
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(wide);
}

TEST(Region, CombineAndQuery) {
  const HRGN a = CreateRectRgn(0, 0, 10, 10);
  const HRGN b = CreateRectRgn(5, 5, 15, 15);
  const HRGN out = CreateRectRgn(0, 0, 0, 0);
  struct Case {
    int mode;
    int kind;
    RECT box;
    POINT inside, outside;
  };
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {5, 5}, {4, 5}},
      {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {14, 14}, {14, 0}},
      {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {0, 0}, {7, 7}},
      {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {9, 4}, {9, 9}},
      {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {9, 9}, {10, 10}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.mode;
    RECT box;
    GetRgnBox(out, &box);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.bottom, c.box.bottom) << c.mode;
    EXPECT_TRUE(PtInRegion(out, c.inside.x, c.inside.y)) << c.mode;
    EXPECT_FALSE(PtInRegion(out, c.outside.x, c.outside.y)) << c.mode;
  }
  EXPECT_EQ(CombineRgn(out, a, a, RGN_DIFF), NULLREGION);
  // Two ways to the same set are equal.
  const HRGN u = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(u, a, b, RGN_OR);
  const HRGN v = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(v, b, a, RGN_OR);
  EXPECT_TRUE(EqualRgn(u, v));
  EXPECT_EQ(OffsetRgn(v, 1, 0), COMPLEXREGION);
  EXPECT_FALSE(EqualRgn(u, v));
  // A polygon region keeps the same pixels as a filled polygon.
  const POINT triangle[] = {{0, 0}, {8, 0}, {0, 8}};
  const HRGN t = CreatePolygonRgn(triangle, 3, ALTERNATE);
  EXPECT_TRUE(PtInRegion(t, 3, 3));
  EXPECT_FALSE(PtInRegion(t, 4, 4));
  for (HRGN r : {a, b, out, u, v, t}) DeleteObject(r);
}

TEST(Region, FramesAndInversions) {
  // A frame is `width` columns wide at the sides and `height` rows high at the top and bottom.
  Canvas c(8, 5);
  const HRGN r = CreateRectRgn(1, 0, 7, 5);
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(FrameRgn(c.dc, r, black, 2, 1));
  EXPECT_EQ(DcPicture(c.dc, 0, 0, 8, 5, kLegend),
            ".######.\n.##..##.\n.##..##.\n.##..##.\n.######.\n");
  EXPECT_TRUE(InvertRgn(c.dc, r));
  EXPECT_EQ(DcPicture(c.dc, 0, 0, 8, 5, kLegend),
            "........\n...##...\n...##...\n...##...\n........\n");
  EXPECT_FALSE(FrameRgn(c.dc, r, black, 0, 1));
  EXPECT_FALSE(FillRgn(c.dc, r, 0)) << "not a brush";
  DeleteObject(r);
}

TEST(Region, ClippingLimitsDrawingAndIsSaved) {
  Canvas c(10, 6);
  BrushIn black(c.dc, kBlack);
  const int level = SaveDC(c.dc);
  EXPECT_EQ(IntersectClipRect(c.dc, 2, 1, 8, 5), SIMPLEREGION);
  EXPECT_EQ(ExcludeClipRect(c.dc, 4, 2, 6, 4), COMPLEXREGION);
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 8);
  PatBlt(c.dc, 0, 0, 10, 6, PATCOPY);
  EXPECT_FALSE(PtVisible(c.dc, 4, 2));
  EXPECT_EQ(GetPixel(c.dc, 0, 0), CLR_INVALID) << "outside the clip region";
  RestoreDC(c.dc, level);
  EXPECT_EQ(DcPicture(c.dc, 0, 0, 10, 6, kLegend),
            "..........\n"
            "..######..\n"
            "..##..##..\n"
            "..##..##..\n"
            "..######..\n"
            "..........\n");
  EXPECT_TRUE(PtVisible(c.dc, 4, 2));
  const HRGN clip = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(c.dc, clip), 0);
  // An elliptic clip region limits a blit.
  const HRGN ellipse = CreateEllipticRgn(0, 0, 10, 6);
  EXPECT_EQ(SelectClipRgn(c.dc, ellipse), COMPLEXREGION);
  DeleteObject(ellipse);  // the context keeps its own copy
  c.Fill(0, 0, 10, 6, kWhite);
  PatBlt(c.dc, 0, 0, 10, 6, PATCOPY);
  EXPECT_EQ(GetClipRgn(c.dc, clip), 1);
  SelectClipRgn(c.dc, 0);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(c.dc, 5, 3), kBlack);
  DeleteObject(clip);
}

TEST(Mapping, ModesOriginsAndExtents) {
  Canvas c(100, 100);
  struct Case {
    int mode;
    POINT windowExt, viewportExt;
    POINT logical, device;
  };
  const Case cases[] = {
      {MM_TEXT, {1, 1}, {1, 1}, {7, -3}, {7, -3}},
      {MM_ANISOTROPIC, {200, 100}, {100, -100}, {50, 50}, {25, -50}},
      {MM_ANISOTROPIC, {3, 3}, {2, 2}, {1, 1}, {1, 1}},  // 2/3 rounds to 1
      {MM_LOENGLISH, {0, 0}, {0, 0}, {100, 100}, {96, -96}},
      {MM_ISOTROPIC, {10, 10}, {100, 50}, {10, 10}, {50, 50}},  // x shrinks to y's scale
  };
  for (const Case& k : cases) {
    SetMapMode(c.dc, k.mode);
    if (k.windowExt.x) SetWindowExtEx(c.dc, k.windowExt.x, k.windowExt.y, nullptr);
    if (k.viewportExt.x) SetViewportExtEx(c.dc, k.viewportExt.x, k.viewportExt.y, nullptr);
    POINT p = k.logical;
    LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, k.device.x) << k.mode;
    EXPECT_EQ(p.y, k.device.y) << k.mode;
  }
  // Origins: logical (10, 10) lands at the viewport origin.
  SetMapMode(c.dc, MM_ANISOTROPIC);
  SetWindowExtEx(c.dc, 1, 1, nullptr);
  SetViewportExtEx(c.dc, 2, 2, nullptr);
  SetWindowOrgEx(c.dc, 10, 10, nullptr);
  SetViewportOrgEx(c.dc, 5, 5, nullptr);
  POINT p = {10, 10};
  LPtoDP(c.dc, &p, 1);
  EXPECT_EQ(p.x, 5);
  DPtoLP(c.dc, &p, 1);
  EXPECT_EQ(p.x, 10);
  // Drawing goes through the mapping: a logical 2 x 2 rectangle covers 4 x 4 pixels.
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT r = {10, 10, 12, 12};
  FillRect(c.dc, &r, black);
  SetMapMode(c.dc, MM_TEXT);
  SetWindowOrgEx(c.dc, 0, 0, nullptr);
  SetViewportOrgEx(c.dc, 0, 0, nullptr);
  EXPECT_EQ(GetPixel(c.dc, 5, 5), kBlack);
  EXPECT_EQ(GetPixel(c.dc, 8, 8), kBlack);
  EXPECT_EQ(GetPixel(c.dc, 9, 9), kWhite);
}

}  // namespace
