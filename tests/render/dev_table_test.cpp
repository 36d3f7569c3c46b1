/*
 * Exercises a layer over GDI device contexts that keeps mapping, position and saved states in its
 * own record and runs its calls through one of two tables. With the clipping table the layer
 * converts and clips coordinates itself and leaves the DC at unit extents; with the direct table
 * the mapping is handed to the DC. The table belongs to the layer and not to a record, so a test
 * that switches it must have it switched back before the next one. The record's display flag picks
 * the coordinate limit, 6000 when set and 32767 when clear.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/memory/memory.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "render/dev/dev_calls.h"
#include "render/dev/dev_clip.h"

namespace {

// A record over a 64 x 64 memory DC with the layer open; `display` chooses the limit.
class DevTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DevOpen();
    rec = DevCreateCompatibleDC(nullptr);
    ASSERT_NE(rec, nullptr);
    bitmap = CreateBitmap(64, 64, 1, 32, nullptr);
    old = SelectObject(rec->dc, bitmap);
  }
  // The clipping table comes back first, while the record is still whole. The bitmap must leave
  // the DC before it is deleted, since GDI does not delete a bitmap that is selected.
  void TearDown() override {
    if (DevGetTable() == DEV_TABLE_DIRECT) DevSelectTable(rec, DEV_TABLE_CLIP);
    SelectObject(rec->dc, old);
    DeleteObject(bitmap);
    DevDeleteDC(rec);
    DevClose();
  }
  // Gives both axes the same scale, for example 254000 logical units onto 300 device units.
  void Map(int winExt, int vpExt) {
    ASSERT_TRUE(DevSetWindowExt(rec, winExt, winExt, nullptr));
    ASSERT_TRUE(DevSetViewportExt(rec, vpExt, vpExt, nullptr));
  }
  DevRecord* rec = nullptr;
  HBITMAP bitmap = 0;
  HGDIOBJ old = 0;
};

TEST_F(DevTableTest, ExactConversionRoundsHalfAwayOnBothTables) {
  Map(254000, 300);
  // At 300 / 254000, 423 gives 0.4996 and rounds to 0, while 424 gives 0.5008 and rounds to 1;
  // -424 mirrors this to -1.
  const POINT in[] = {{423, 0}, {424, 0}, {-424, 0}, {254000, -254000}};
  const int expected[] = {0, 1, -1, 300};
  POINT clip[4], direct[4];
  ASSERT_TRUE(DevLPtoDP(rec, in, clip, 4));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(clip[i].x, expected[i]) << in[i].x;
  EXPECT_EQ(clip[3].y, -300);
  ASSERT_EQ(DevSelectTable(rec, DEV_TABLE_DIRECT), DEV_TABLE_CLIP);
  ASSERT_TRUE(DevLPtoDP(rec, in, direct, 4));
  // On the direct table the DC does the conversion, and its rounding may differ by one unit.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(direct[i].x, clip[i].x, 1) << in[i].x;
}

TEST_F(DevTableTest, ExtentSettersRefuseZero) {
  Map(254000, 300);
  EXPECT_EQ(DevSetWindowExt(rec, 0, 5, nullptr), 0);
  EXPECT_EQ(DevSetViewportExt(rec, 5, 0, nullptr), 0);
  // A refused call changes neither axis, so the extents set by Map are still there.
  EXPECT_EQ(rec->winExtX, 254000);
  EXPECT_EQ(rec->vpExtY, 300);
  EXPECT_EQ(DevSetWindowExt(nullptr, 1, 1, nullptr), 0);
}

TEST_F(DevTableTest, RectOutOfRangeAtTheDisplayLimit) {
  ASSERT_TRUE(rec->display);
  // The limit itself is already out of range: 5999 passes and 6000 does not.
  const RECT inside = {-5999, -5999, 5999, 5999}, edge = {0, 0, 6000, 10};
  EXPECT_EQ(DevRectOutOfRange(rec, &inside), 0);
  EXPECT_EQ(DevRectOutOfRange(rec, &edge), 1);
  // With the flag clear the limit is 32767, so the same edge is in range.
  rec->display = 0;
  EXPECT_EQ(DevRectOutOfRange(rec, &edge), 0);
}

// minCount is the least number of points wanted back: a shorter result is filled up by repeating a
// point, except that empty input stays empty.
struct ClipCase {
  int display;
  std::vector<POINT> in;
  int minCount;
  std::vector<POINT> out;
};

TEST_F(DevTableTest, ClipPolylineAtTheLimitSquare) {
  // In the fourth case the line has slope 2 and meets y = 6000 at x = 3000; its end, outside on
  // both axes, is then held to the corner (6000, 6000).
  const ClipCase cases[] = {
      {0, {{-100000, 0}, {100000, 0}}, 2, {{-32767, 0}, {32767, 0}}},
      {0, {{0, 0}, {65536, 65536}}, 2, {{0, 0}, {32767, 32767}}},  // the corner is not repeated
      {0, {{5, 5}, {5, 5}}, 2, {{5, 5}, {5, 5}}},
      {1, {{0, 0}, {10000, 20000}}, 2, {{0, 0}, {3000, 6000}, {6000, 6000}}},
      {1, {{9000, 0}}, 3, {{6000, 0}, {6000, 0}, {6000, 0}}},
      {1, {}, 3, {}},
  };
  for (const ClipCase& c : cases) {
    rec->display = c.display;
    // Clipping can turn one segment into three points, and the extra element keeps the array from
    // being empty when the input is.
    std::vector<POINT> out(3 * c.in.size() + 1);
    const int n = DevClipPolyline(rec, c.in.data(), out.data(), static_cast<int>(c.in.size()), c.minCount);
    ASSERT_EQ(n, static_cast<int>(c.out.size())) << c.in.size();
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(out[i].x, c.out[i].x) << i;
      EXPECT_EQ(out[i].y, c.out[i].y) << i;
    }
  }
}

TEST_F(DevTableTest, NoCoordinateBeyondTheLimitReachesTheDc) {
  // A zigzag far outside the display square on every side: the clipped course stays inside.
  std::vector<POINT> in;
  // x changes sign at each step while its distance grows, and y cycles through -90000, 0 and
  // 90000, so the segments cross the square's sides at many angles.
  for (int i = 0; i < 40; ++i) in.push_back({(i % 2 ? 1 : -1) * 50000 * i, (i % 3 - 1) * 90000});
  std::vector<POINT> out(3 * in.size() + 1);
  for (int display : {1, 0}) {
    rec->display = display;
    const int limit = display ? 6000 : 32767;
    const int n = DevClipPolyline(rec, in.data(), out.data(), static_cast<int>(in.size()), 2);
    ASSERT_GE(n, 2);
    ASSERT_LE(n, static_cast<int>(out.size()));
    for (int i = 0; i < n; ++i) {
      EXPECT_LE(std::abs(out[i].x), limit);
      EXPECT_LE(std::abs(out[i].y), limit);
    }
  }
  // The line slot moves the DC only within the limit and keeps the true position.
  rec->display = 1;
  DevMoveTo(rec, 0, 0, nullptr);
  // If the record kept the clipped 6000 instead of 100000, a following line would start from the
  // wrong point and run at the wrong slope.
  DevLineTo(rec, 100000, 0);
  POINT at;
  GetCurrentPositionEx(rec->dc, &at);
  EXPECT_EQ(at.x, 6000);
  EXPECT_EQ(rec->curX, 100000);
}

TEST_F(DevTableTest, ClippedOutputHoldsThreePointsASegment) {
  // Every segment runs between corners outside the square on both axes, so each adds its two
  // clipped ends and a corner: the output arrays must hold three points a segment.
  std::vector<POINT> zigzag;
  for (int i = 0; i < 3000; ++i) zigzag.push_back(i % 2 ? POINT{90000, -70000 + i} : POINT{-80000, 60000 - i});
  int count = static_cast<int>(zigzag.size());
  // count goes in as the number of input points and comes back as the number written. The array
  // belongs to the caller, who releases it with MemFree.
  POINT* out = DevLPtoDPCopy(rec, zigzag.data(), &count);
  ASSERT_NE(out, nullptr);
  EXPECT_GT(count, 2 * static_cast<int>(zigzag.size()));
  for (int i = 0; i < count; ++i) ASSERT_LE(std::abs(out[i].x), 6000);
  MemFree(out);
  // The polyline call has to cope with the same growth in its own storage.
  EXPECT_NE(DevPolyline(rec, zigzag.data(), static_cast<int>(zigzag.size())), 0);
}

TEST_F(DevTableTest, LPtoDPCopyOfOnePointAddsAUnitToTheRight) {
  const POINT one = {7, 9};
  int count = 1;
  // A single point makes no line, so the copy gets a second point one unit along x.
  POINT* out = DevLPtoDPCopy(rec, &one, &count);
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(out[0].x, 7);
  EXPECT_EQ(out[1].x, 8);
  EXPECT_EQ(out[1].y, 9);
  MemFree(out);
  // A closed path clipped off its first point is closed again.
  rec->display = 1;
  const POINT closed[] = {{0, 0}, {9000, 0}, {0, 9000}, {0, 0}};
  count = 4;
  out = DevLPtoDPCopy(rec, closed, &count);
  ASSERT_NE(out, nullptr);
  // Clipping may move or add points at either end, so the ends are compared with each other and
  // not with fixed values.
  EXPECT_EQ(out[count - 1].x, out[0].x);
  EXPECT_EQ(out[count - 1].y, out[0].y);
  MemFree(out);
}

TEST_F(DevTableTest, PatBltTrimmedToNothingDrawsNothing) {
  rec->display = 0;
  // The block ends at -35000, still left of -32767, so nothing remains to draw.
  EXPECT_EQ(DevPatBlt(rec, -40000, 0, 5000, 10, BLACKNESS), 0);
  // This block ends at -30000; cutting its left side to -32767 leaves a width of 2767.
  int x = -40000, y = 0, w = 10000, h = 10;
  ASSERT_TRUE(DevFitPatBlt(&x, &y, &w, &h));
  EXPECT_EQ(x, -32767);
  EXPECT_EQ(w, 2767);
  EXPECT_NE(DevPatBlt(rec, 0, 0, 10, 10, BLACKNESS), 0);
  EXPECT_EQ(GetPixel(rec->dc, 5, 5), RGB(0, 0, 0));
}

TEST_F(DevTableTest, StretchBltLimitedOnTheDirectTableIgnoresItsLimits) {
  DevRecord* src = DevCreateCompatibleDC(rec);
  HBITMAP srcBitmap = CreateBitmap(8, 8, 1, 32, nullptr);
  HGDIOBJ srcOld = SelectObject(src->dc, srcBitmap);
  // A red diagonal shows both where the stretch lands and which way round it is.
  for (int i = 0; i < 8; ++i) SetPixel(src->dc, i, i, RGB(255, 0, 0));
  DevSelectTable(rec, DEV_TABLE_DIRECT);
  PatBlt(rec->dc, 0, 0, 64, 64, WHITENESS);
  ASSERT_TRUE(DevStretchBlt(rec, 10, 10, 32, 32, src, 0, 0, 8, 8, SRCCOPY));
  std::vector<COLORREF> plain;
  for (int i = 0; i < 64 * 64; ++i) plain.push_back(GetPixel(rec->dc, i % 64, i / 64));
  // The target is whitened before each of the two stretches, so that equal pixels cannot be left
  // over from the first.
  PatBlt(rec->dc, 0, 0, 64, 64, WHITENESS);
  ASSERT_TRUE(DevStretchBltLimited(rec, 10, 10, 32, 32, src, 0, 0, 8, 8, SRCCOPY, 0, 6000));
  for (int i = 0; i < 64 * 64; ++i) ASSERT_EQ(GetPixel(rec->dc, i % 64, i / 64), plain[i]) << i;
  // The scale is 4 and the origin 10, so target pixel (12, 12) comes from source pixel (0, 0).
  // This keeps two blank results from passing as equal.
  EXPECT_EQ(plain[12 * 64 + 12], RGB(255, 0, 0));
  DevSelectTable(rec, DEV_TABLE_CLIP);
  SelectObject(src->dc, srcOld);
  DeleteObject(srcBitmap);
  DevDeleteDC(src);
}

TEST_F(DevTableTest, RectanglesFollowEachTablesConvention) {
  const RECT upright = {0, 0, 10, 10}, flipped = {0, 10, 10, 0};
  // The clipping table takes y as growing upwards: a rectangle whose top is below its bottom in
  // value is empty, the reverse of GDI's rule.
  EXPECT_EQ(DevIsRectEmpty(&upright), 1);
  EXPECT_EQ(DevIsRectEmpty(&flipped), 0);
  RECT r;
  // The empty rectangle is crossed on both axes, with left above right and bottom above top.
  DevSetRectEmpty(&r);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, -1);
  EXPECT_EQ(r.right, -1);
  EXPECT_EQ(r.bottom, 1);
  r = {1, 2, 3, 4};
  DevOffsetRect(&r, 10, 20);
  EXPECT_EQ(r.left, 11);
  EXPECT_EQ(r.top, 22);
  EXPECT_EQ(r.right, 13);
  EXPECT_EQ(r.bottom, 24);
  // On the direct table GDI's convention holds, and the two answers swap.
  DevSelectTable(rec, DEV_TABLE_DIRECT);
  EXPECT_EQ(DevIsRectEmpty(&upright), 0);
  EXPECT_NE(DevIsRectEmpty(&flipped), 0);
}

TEST_F(DevTableTest, SavedStatesStackTenDeep) {
  for (int i = 1; i <= 10; ++i) {
    DevSetWindowOrg(rec, i, 0, nullptr);
    EXPECT_EQ(DevSaveDC(rec), i);
  }
  DevSetWindowOrg(rec, 11, 0, nullptr);
  // The eleventh save is refused with 0. saveDepth is the index of the newest state, so ten states
  // read as 9.
  EXPECT_EQ(DevSaveDC(rec), 0);
  EXPECT_EQ(rec->saveDepth, 9);
  EXPECT_EQ(DevRestoreDC(rec, -1), 1);
  // The origin 11 was never saved; the newest state is the tenth, which holds 10.
  EXPECT_EQ(rec->winOrgX, 10);
  EXPECT_EQ(DevRestoreDC(rec, 0), 0);
  EXPECT_EQ(DevRestoreDC(rec, 10), 0);  // above the depth now
  while (rec->saved != nullptr) DevRestoreDC(rec, -1);
  // Unwinding ends with the first state, saved while the origin was 1.
  EXPECT_EQ(rec->winOrgX, 1);

  for (int i = 0; i < 3; ++i) DevSaveDC(rec);
  // Restoring state 2 of 3 drops the third as well and leaves one state, at index 0.
  EXPECT_EQ(DevRestoreDC(rec, 2), 1);
  EXPECT_EQ(rec->saveDepth, 0);
  EXPECT_EQ(DevRestoreDC(rec, -1), 1);
  EXPECT_EQ(rec->saved, nullptr);
  EXPECT_EQ(DevRestoreDC(rec, -1), 0);
}

TEST_F(DevTableTest, SelectTableMovesTheMappingToTheDcOnlyForTheDirectTable) {
  Map(254000, 300);
  SIZE ext;
  EXPECT_EQ(DevGetTable(), DEV_TABLE_CLIP);
  EXPECT_EQ(DevSelectTable(rec, DEV_TABLE_CLIP), DEV_TABLE_CLIP);
  GetWindowExtEx(rec->dc, &ext);
  // With the clipping table the DC never sees the mapping, so its extent is still 1.
  EXPECT_EQ(ext.cx, 1);
  EXPECT_EQ(DevSelectTable(rec, DEV_TABLE_DIRECT), DEV_TABLE_CLIP);
  EXPECT_EQ(DevGetTable(), DEV_TABLE_DIRECT);
  GetWindowExtEx(rec->dc, &ext);
  EXPECT_EQ(ext.cx, 254000);
  // A nested open keeps the table in use; only the first open installs the clipping table.
  DevOpen();
  EXPECT_EQ(DevGetTable(), DEV_TABLE_DIRECT);
  DevClose();
  // An unknown table number changes nothing and answers with the table in use.
  EXPECT_EQ(DevSelectTable(rec, 7), DEV_TABLE_DIRECT);
  EXPECT_EQ(DevGetTable(), DEV_TABLE_DIRECT);
  EXPECT_EQ(DevSelectTable(rec, DEV_TABLE_CLIP), DEV_TABLE_DIRECT);
  GetWindowExtEx(rec->dc, &ext);
  EXPECT_EQ(ext.cx, 1);
  EXPECT_EQ(GetMapMode(rec->dc), MM_ANISOTROPIC);
}

TEST_F(DevTableTest, MetafileFrameFromTheWindowExtent) {
  rec->metafile = 1;
  struct {
    int x, y, vx, vy;
  } cases[] = {
      {846 * 100, -846 * 50, 100, 50},
      {846 * 32000, 846 * 8000, 16000, 4000},  // held to 16000, the aspect kept
      {846 * 8000, -846 * 64000, 2000, 16000},
  };
  // The viewport is the window extent divided by 846 with the sign dropped. When the larger side
  // passes 16000 both are scaled alike: 32000 by 8000 is halved to 16000 by 4000, and 8000 by
  // 64000 is quartered to 2000 by 16000.
  for (const auto& c : cases) {
    ASSERT_TRUE(DevSetWindowExt(rec, c.x, c.y, nullptr));
    EXPECT_EQ(rec->vpExtX, c.vx) << c.x;
    EXPECT_EQ(rec->vpExtY, c.vy) << c.y;
    SIZE ext;
    GetWindowExtEx(rec->dc, &ext);
    EXPECT_EQ(ext.cx, c.vx);
  }
}

TEST_F(DevTableTest, FixedMapModeBringsItsExtentsAndLeavesTheDcAnisotropic) {
  EXPECT_EQ(DevSetMapMode(rec, MM_LOMETRIC), MM_ANISOTROPIC);
  EXPECT_EQ(DevGetMapMode(rec), MM_LOMETRIC);
  // The expected extents are read from a plain DC in the same mode, because they depend on the
  // device and cannot be written as constants.
  HDC probe = CreateCompatibleDC(0);
  SetMapMode(probe, MM_LOMETRIC);
  SIZE win, vp;
  GetWindowExtEx(probe, &win);
  GetViewportExtEx(probe, &vp);
  DeleteDC(probe);
  EXPECT_EQ(rec->winExtX, win.cx);
  EXPECT_EQ(rec->vpExtY, vp.cy);
  // The record remembers the fixed mode while the DC stays anisotropic at unit extents, so the
  // mapping is not applied twice.
  EXPECT_EQ(GetMapMode(rec->dc), MM_ANISOTROPIC);
  SIZE dcExt;
  GetViewportExtEx(rec->dc, &dcExt);
  EXPECT_EQ(dcExt.cx, 1);
}

TEST_F(DevTableTest, MetafileDcsCannotBeMadeYet) {
  EXPECT_EQ(DevCreateMetaFile(nullptr), nullptr);
  EXPECT_EQ(DevCreateEnhMetaFile(nullptr, "x.emf", nullptr, nullptr), nullptr);
}

}  // namespace
