/*
 * Checks tone curve sets from creation to storage: how points become 256-level tables, how inks
 * and their overprints mix into display colours, and how sets are copied, written and read back. A
 * channel keeps its points in a doubly linked list between two fixed ends, and its table follows a
 * change of points only when it is rebuilt, which the helper SetPoints does after each edit. The
 * storage tests write a known set, compare sizes and offsets, read it back, then damage one value
 * at a time and expect a refusal. Sets are held by SetPtr, so they are freed even when an ASSERT
 * leaves a test early.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "color/tone_curve_files.h"
#include "color/tone_curves.h"
#include "foundation/memory/memory.h"
#include "platform/base/bytes.h"
#include "tests/color/color_test_util.h"

namespace {

// Owns one set and frees it at scope end. Give each set to a single SetPtr, since two holding the
// same pointer would free it twice.
struct SetPtr {
  ToneCurveSet* set;
  explicit SetPtr(ToneCurveSet* s) : set(s) {}
  ~SetPtr() { ToneCurvesFree(set); }
  ToneCurveSet* operator->() const { return set; }
};

std::string TempPath(const char* name) {
  const char* tmp = std::getenv("TEST_TMPDIR");
  return std::string(tmp ? tmp : "/tmp/") + name;
}

// A file that can't be opened gives an empty vector rather than an error, so a size check on the
// result also catches a missing file.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream closes on return, so the bytes are complete before a
// caller reads the path again.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The channel's points, in list order.
std::vector<std::pair<int, int>> Points(const ToneCurveChannel& c) {
  // Follows only the next links, so equal results say nothing about prev, last or pointCount;
  // tests that care check those separately.
  std::vector<std::pair<int, int>> out;
  for (const ToneCurvePoint* p = c.first; p; p = p->next) out.emplace_back(p->x, p->y);
  return out;
}

// The channel with the points given, its table rebuilt.
void SetPoints(ToneCurveChannel* c, const std::vector<std::pair<int, int>>& points) {
  while (c->first->next != c->last) ToneCurveRemovePoint(c, c->first->next);
  // The two ends can't be removed, so they are moved in place. This has to come before the inserts
  // below, because a point at or outside the ends' x is refused.
  c->first->x = int16_t(points.front().first);
  c->first->y = int16_t(points.front().second);
  c->last->x = int16_t(points.back().first);
  c->last->y = int16_t(points.back().second);
  // Only the inner points are inserted; with two points the loop does nothing. A failed ASSERT
  // here leaves this helper, not the test that called it.
  for (size_t i = 1; i + 1 < points.size(); ++i)
    ASSERT_NE(ToneCurveInsertPoint(c, {int16_t(points[i].first), int16_t(points[i].second), nullptr, nullptr}), nullptr);
  // Inserting and moving points leaves the old table in place, so without this step the tests
  // would read levels of the previous curve.
  ASSERT_EQ(ToneCurveBuildTable(c), 1);
}

ToneCurvePoint At(int x, int y) { return {int16_t(x), int16_t(y), nullptr, nullptr}; }

TEST(ToneCurves, NewSetIsLinearOneInkWithSpotInks) {
  SetPtr s(ToneCurvesCreate());
  ASSERT_NE(s.set, nullptr);
  EXPECT_EQ(s->inkCount, 1);
  EXPECT_EQ(s->useOverprints, 1);
  // The first channel starts with spot ink 4 and the next three with 1, 2 and 3, so a channel's
  // index is not its ink number.
  const int spots[] = {4, 1, 2, 3};
  for (int i = 0; i < TONE_MAX_INKS; ++i) {
    const ToneCurveChannel& c = s->channels[i];
    EXPECT_EQ(Points(c), (std::vector<std::pair<int, int>>{{0, 0}, {255, 100}}));
    EXPECT_EQ(c.inkColor.model, CLR_CATALOG);
    EXPECT_EQ(c.inkColor.kind, CLR_KIND_CATALOG);
    EXPECT_EQ(ClrGetWord(c.inkColor, 0), spots[i]);
    EXPECT_EQ(ClrGetWord(c.inkColor, 2), 100);
    // The division truncates: level 2 gives 200 / 255 = 0, level 3 gives 300 / 255 = 1, and 100 is
    // reached only at level 255.
    for (int k = 0; k < TONE_LEVELS; ++k) ASSERT_EQ(c.table[k], k * 100 / 255) << k;
  }
  EXPECT_EQ(s->channels[0].table[3], 1);
  EXPECT_EQ(s->channels[0].table[255], 100);
}

TEST(ToneCurves, TablesFollowTheirPoints) {
  SetPtr s(ToneCurvesCreate());
  ToneCurveChannel* c = &s->channels[0];
  // Two points: a line.
  SetPoints(c, {{0, 20}, {255, 80}});
  EXPECT_EQ(c->table[0], 20);
  // 20 + 60 * 128 / 255 is 50.1, stored as 50.
  EXPECT_EQ(c->table[128], 50);
  EXPECT_EQ(c->table[255], 80);
  // Three points: one parabola through all three, y = 100 - 100 (k - 128)^2 / 128^2 about.
  SetPoints(c, {{0, 0}, {128, 100}, {255, 0}});
  EXPECT_EQ(c->table[0], 0);
  EXPECT_EQ(c->table[128], 100);
  EXPECT_EQ(c->table[255], 0);
  // Both ends have y 0, so only the middle point's Lagrange term counts: (64 * -191) / (128 *
  // -127) is about 0.752, and times 100 it truncates to 75.
  const double n = (64.0 - 0) * (64 - 255), d = (128.0 - 0) * (128 - 255);
  EXPECT_EQ(c->table[64], int(n / d * 100));
  // Four or more: a sliding window through every point, clamped to 0..100.
  SetPoints(c, {{0, 0}, {40, 100}, {80, 0}, {160, 100}, {200, 0}, {255, 100}});
  // Whatever windows meet at a point, the table must hold that point's exact y, with no rounding
  // loss.
  for (const auto& [x, y] : Points(*c)) EXPECT_EQ(c->table[x], y) << x;
  for (int k = 0; k < TONE_LEVELS; ++k) {
    EXPECT_GE(c->table[k], 0) << k;
    EXPECT_LE(c->table[k], 100) << k;
  }
  // A parabola overshooting either way is held to 0..100.
  SetPoints(c, {{0, 0}, {30, 100}, {255, 100}});
  // Unclamped, the parabola would reach about 263 at level 128.
  EXPECT_EQ(c->table[128], 100);
  SetPoints(c, {{0, 100}, {30, 0}, {255, 0}});
  // The mirrored curve would fall to about -163 here.
  EXPECT_EQ(c->table[128], 0);
}

TEST(ToneCurves, PointRules) {
  SetPtr s(ToneCurvesCreate());
  ToneCurveChannel* c = &s->channels[0];
  EXPECT_EQ(ToneCurveInsertPoint(c, At(0, 50)), nullptr);    // at an end's x
  EXPECT_EQ(ToneCurveInsertPoint(c, At(255, 50)), nullptr);
  EXPECT_EQ(ToneCurveInsertPoint(c, At(300, 50)), nullptr);  // outside the ends
  ToneCurvePoint* inner = ToneCurveInsertPoint(c, At(100, 30));
  ASSERT_NE(inner, nullptr);
  // Equal x is refused only at the ends; between inner points it is allowed, and the newcomer goes
  // in front.
  ToneCurvePoint* same = ToneCurveInsertPoint(c, At(100, 60));  // before the equal x
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->next, inner);
  EXPECT_EQ(c->pointCount, 4);
  // The ends are permanent: removal returns 0 and the count stays, which keeps the list from
  // dropping below two points.
  EXPECT_EQ(ToneCurveRemovePoint(c, c->first), 0);
  EXPECT_EQ(ToneCurveRemovePoint(c, c->last), 0);
  EXPECT_EQ(c->pointCount, 4);
  EXPECT_EQ(ToneCurveRemovePoint(c, same), 1);
  EXPECT_EQ(c->pointCount, 3);

  // Finding within 7 in x (and 2 in y); placing needs 7..248 and 7 from both neighbours.
  EXPECT_EQ(ToneCurveFindPointX(c, At(107, 0)), inner);
  EXPECT_EQ(ToneCurveFindPointX(c, At(108, 0)), nullptr);
  EXPECT_EQ(ToneCurveFindPoint(c, At(93, 32)), inner);
  EXPECT_EQ(ToneCurveFindPoint(c, At(93, 33)), nullptr);
  struct Case { int x, y; bool can; };
  // The ends at 0 and 255 make 7 and 248 the outermost places, and the inner point at 100 makes 93
  // and 107 the nearest ones. At x 50 there is room on both sides, so the last two cases fail on y
  // alone.
  const Case cases[] = {{6, 10, false}, {7, 10, true}, {248, 10, true}, {249, 10, false},
                        {93, 10, true}, {94, 10, false}, {107, 10, true}, {106, 10, false},
                        {50, 101, false}, {50, -1, false}};
  for (const Case& k : cases) EXPECT_EQ(ToneCurveCanInsert(c, At(k.x, k.y)), k.can) << k.x << "," << k.y;
}

TEST(ToneCurves, OverprintsAreSumsOfTheirInks) {
  SetPtr s(ToneCurvesCreate());
  const ColorRec inks[] = {Rec(CLR_CMYK_PERCENT, 100, 0, 0, 0), Rec(CLR_CMYK_PERCENT, 0, 90, 0, 0),
                           Rec(CLR_CMYK_PERCENT, 0, 0, 80, 0), Rec(CLR_CMYK_PERCENT, 0, 0, 0, 70)};
  for (int i = 0; i < 4; ++i) s->channels[i].inkColor = inks[i];
  // The second argument names the ink whose entries are rebuilt, with 4 meaning the whole table;
  // the third names a single entry when the ink is -1.
  ToneCurvesResetOverprints(s.set, 4, -1);
  // Entries 0 to 5 are the pairs 01, 02, 03, 12, 13, 23; 6 to 9 are the triples 012, 013, 023,
  // 123; 10 is all four inks. Each ink fills its own component with its own amount, so a wrong ink
  // in an entry shows at once.
  const int expected[TONE_OVERPRINTS][4] = {{100, 90, 0, 0}, {100, 0, 80, 0}, {100, 0, 0, 70},
                                            {0, 90, 80, 0},  {0, 90, 0, 70},  {0, 0, 80, 70},
                                            {100, 90, 80, 0}, {100, 90, 0, 70}, {100, 0, 80, 70},
                                            {0, 90, 80, 70}, {100, 90, 80, 70}};
  for (int e = 0; e < TONE_OVERPRINTS; ++e)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(s->overprints[e].cmyk[c], expected[e][c]) << e;
  // Ink 1 changed: the entries holding it, and 10, change; the others stay.
  s->channels[1].inkColor = Rec(CLR_CMYK_PERCENT, 0, 10, 0, 0);
  // Assigning inkColor doesn't touch the overprints; they hold the old sums until this call.
  ToneCurvesResetOverprints(s.set, 1, -1);
  EXPECT_EQ(s->overprints[0].cmyk[1], 10);
  EXPECT_EQ(s->overprints[10].cmyk[1], 10);
  EXPECT_EQ(s->overprints[1].cmyk[0], 100);
  // One entry alone.
  s->overprints[5].cmyk[3] = 1;
  // Entry 5 is inks 2 and 3, so rebuilding it replaces the hand-set 1 with ink 3's 70.
  ToneCurvesResetOverprints(s.set, -1, 5);
  EXPECT_EQ(s->overprints[5].cmyk[3], 70);
  ColorRec color;
  ToneCurveOverprintToColor(s->overprints[10], &color);  // 100, 10, 80, 70: each held to 100
  EXPECT_COLOR(color, Rec(CLR_CMYK_PERCENT, 100, 10, 80, 70));
  // An entry itself may exceed 100; the limit is applied only on conversion to a colour.
  InkOverprint big = {{150, 0, 0, 0}};
  ToneCurveOverprintToColor(big, &color);
  EXPECT_EQ(color.comp[0], 100);
}

TEST(ToneCurves, DisplayColours) {
  SetPtr s(ToneCurvesCreate());
  uint8_t rgb[TONE_LEVELS][3];
  // One black ink: full ink is entry 0, black; no ink is entry 255, white.
  s->channels[0].inkColor = Rgb(0, 0, 0);
  ToneCurvesDisplayColors(s.set, rgb);
  EXPECT_EQ(std::vector<int>(rgb[0], rgb[0] + 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(std::vector<int>(rgb[255], rgb[255] + 3), (std::vector<int>{255, 255, 255}));

  // Two inks at 60: cyan (100 %) and half cyan (50 %). Without overprints they add:
  // C = 60 + 30 = 90 -> 230, red 25.
  s->inkCount = 2;
  s->channels[0].inkColor = Rgb(0, 255, 255);
  s->channels[1].inkColor = Rgb(128, 255, 255);
  // The tables are made flat, so the rows of the result are alike and row 100 stands for any of
  // them.
  for (int i = 0; i < 2; ++i)
    for (int32_t& v : s->channels[i].table) v = 60;
  s->useOverprints = 0;
  ToneCurvesDisplayColors(s.set, rgb);
  EXPECT_EQ(std::vector<int>(rgb[100], rgb[100] + 3), (std::vector<int>{25, 255, 255}));
  // With overprints the overlap 36 takes entry 0's colour (black here): each ink keeps 24,
  // C = 24 + 12 = 36 -> 92, K = 36 -> 92.
  s->useOverprints = 1;
  s->overprints[0] = {{0, 0, 0, 100}};
  ToneCurvesDisplayColors(s.set, rgb);
  // The overlap is 60 * 60 / 100 = 36. Red loses 92 to cyan and 92 to black, leaving 71; green and
  // blue lose only the black 92, leaving 163.
  EXPECT_EQ(std::vector<int>(rgb[100], rgb[100] + 3), (std::vector<int>{255 - 184, 255 - 92, 255 - 92}));
  // Three inks use entries 0, 1, 3 and 6 only: a colour in entry 2 changes nothing.
  s->inkCount = 3;
  s->channels[2].inkColor = Rgb(255, 255, 255);
  for (int32_t& v : s->channels[2].table) v = 50;
  ToneCurvesDisplayColors(s.set, rgb);
  uint8_t again[TONE_LEVELS][3];
  // Entry 2 is the overlap of inks 0 and 3, and the fourth ink is not in use with an ink count of
  // 3.
  s->overprints[2] = {{100, 100, 100, 100}};
  ToneCurvesDisplayColors(s.set, again);
  EXPECT_EQ(std::memcmp(rgb, again, sizeof rgb), 0);
  // Entry 6 is the overlap of the three inks in use. Their tables are above 0, so it has a share
  // in the result and its colour must show.
  s->overprints[6] = {{0, 100, 0, 0}};
  ToneCurvesDisplayColors(s.set, again);
  EXPECT_NE(std::memcmp(rgb, again, sizeof rgb), 0);
}

TEST(ToneCurves, InkPercentagesForMixing) {
  struct Case { ColorRec ink; int c, m, y, k; };
  // Black comes out as K alone, not as full C, M and Y. A component of 128 leaves 127 / 255 = 49.8
  // %, rounded to 50.
  const Case cases[] = {{Rgb(0, 0, 0), 0, 0, 0, 100},       {Rgb(255, 255, 255), 0, 0, 0, 0},
                        {Rgb(0, 255, 255), 100, 0, 0, 0},   {Rgb(128, 255, 255), 50, 0, 0, 0},
                        {Rgb(255, 0, 128), 0, 100, 50, 0}};
  for (const Case& k : cases) {
    ColorRec out;
    ToneCurveInkToCmyk(k.ink, &out);
    EXPECT_EQ(std::vector<int>(out.comp, out.comp + 4), (std::vector<int>{k.c, k.m, k.y, k.k})) << Show(k.ink);
  }
}

TEST(ToneCurves, CopyIsEqualAndApart) {
  SetPtr s(ToneCurvesCreate());
  s->inkCount = 3;
  s->useOverprints = 0;
  SetPoints(&s->channels[2], {{0, 10}, {50, 40}, {100, 60}, {255, 90}});
  SetPtr copy(ToneCurvesCopy(s.set));
  ASSERT_NE(copy.set, nullptr);
  EXPECT_EQ(copy->inkCount, 3);
  EXPECT_EQ(copy->useOverprints, 0);
  EXPECT_EQ(Points(copy->channels[2]), Points(s->channels[2]));
  EXPECT_EQ(copy->channels[2].pointCount, 4);
  EXPECT_EQ(std::memcmp(copy->channels[2].table, s->channels[2].table, sizeof s->channels[2].table), 0);
  EXPECT_EQ(std::memcmp(copy->overprints, s->overprints, sizeof s->overprints), 0);
  // The points must be separate nodes, since each set frees its own list; a shared list would be
  // freed twice when the two holders go.
  EXPECT_NE(copy->channels[2].first, s->channels[2].first);
}

TEST(ToneCurveFiles, WholeSetAndSingleCurveRoundTrip) {
  SetPtr s(ToneCurvesCreate());
  s->inkCount = 2;
  s->channels[1].inkColor = Rgb(10, 20, 30);
  SetPoints(&s->channels[1], {{0, 5}, {60, 50}, {255, 95}});
  s->overprints[3] = {{1, 2, 3, 400}};
  const std::string path = TempPath("inks.crv");
  ASSERT_EQ(ToneCurvesWrite(s.set, path.c_str()), 1);
  // 176 bytes of overprints, 1 of ink count, four channel heads of 13 and 4 bytes for each of the
  // 9 points: 265 in all.
  EXPECT_EQ(FileBytes(path).size(), size_t(176 + 1 + 52 + 4 * (2 + 3 + 2 + 2)));

  SetPtr back(ToneCurvesCreate());
  // Set away from the default of 1, so that a read which wrote this field would be noticed.
  back->useOverprints = 0;
  ASSERT_EQ(ToneCurvesRead(back.set, path.c_str()), 1);
  EXPECT_EQ(back->inkCount, 2);
  EXPECT_EQ(back->useOverprints, 0);  // not stored
  EXPECT_EQ(Points(back->channels[1]), Points(s->channels[1]));
  EXPECT_EQ(back->channels[1].pointCount, 3);
  // Points walks forward only; this confirms that the backward links were rebuilt too.
  EXPECT_EQ(back->channels[1].last->prev->prev, back->channels[1].first);
  EXPECT_COLOR(back->channels[1].inkColor, Rgb(10, 20, 30));
  EXPECT_EQ(back->overprints[3].cmyk[3], 400);

  const std::string one = TempPath("ink.cv1");
  ASSERT_EQ(ToneCurveWrite(&s->channels[1], one.c_str()), 1);
  // A single curve is one 13-byte head and its points, without overprints or ink count: 25 bytes
  // here.
  EXPECT_EQ(FileBytes(one).size(), size_t(13 + 4 * 3));
  ToneCurveChannel* c = &back->channels[0];
  ASSERT_EQ(ToneCurveRead(c, one.c_str()), 1);
  EXPECT_EQ(Points(*c), Points(s->channels[1]));
  std::remove(path.c_str());
  std::remove(one.c_str());
}

TEST(ToneCurveFiles, BadFilesChangeNothing) {
  SetPtr s(ToneCurvesCreate());
  SetPoints(&s->channels[3], {{0, 0}, {30, 30}, {90, 70}, {255, 100}});
  const std::string path = TempPath("bad.crv");
  ASSERT_EQ(ToneCurvesWrite(s.set, path.c_str()), 1);
  const std::vector<uint8_t> good = FileBytes(path);
  // 177 skips the overprints and the ink count, and each of the three default channels takes a
  // 13-byte head and two 4-byte points. The record starts at 240, its count byte is at 252 and its
  // points begin at 253.
  const size_t last = 177 + 3 * (13 + 8);  // the fourth channel record
  // A value of -1 changes no byte, leaving only the cut to the given size. Offset 5 after a
  // point's start is the high byte of the second x, so 1 there turns 30 into 286.
  struct Case { const char* what; size_t at; int value; size_t size; };
  const Case cases[] = {
      {"a count byte of 1", last + 12, 1, good.size()},
      {"short", 0, -1, good.size() - 1},
      {"equal x", last + 13 + 4, 0, good.size()},  // the second point's x 30 -> 0
      {"x past 255", last + 13 + 5, 1, good.size()},
      {"y past 100", last + 13 + 6, 101, good.size()},
      {"no inks", 176, 0, good.size()},
      {"five inks", 176, 5, good.size()},
  };
  for (const Case& k : cases) {
    std::vector<uint8_t> bytes = good;
    if (k.value >= 0) bytes[k.at] = uint8_t(k.value);
    bytes.resize(k.size);
    WriteBytes(path, bytes);
    SetPtr into(ToneCurvesCreate());
    // Channel 0 is stored ahead of the damaged fourth record. If the read filled the set as it
    // went, this colour would be lost before the fault was found.
    into->channels[0].inkColor = Rgb(1, 2, 3);
    EXPECT_EQ(ToneCurvesRead(into.set, path.c_str()), 0) << k.what;
    // A failed read leaves the set as it was.
    EXPECT_COLOR(into->channels[0].inkColor, Rgb(1, 2, 3));
    EXPECT_EQ(into->channels[3].pointCount, 2) << k.what;
  }
  EXPECT_EQ(ToneCurvesRead(s.set, TempPath("none.crv").c_str()), 0);
  std::remove(path.c_str());
}

TEST(ToneCurveFiles, BlockLayoutAndRoundTrip) {
  SetPtr s(ToneCurvesCreate());
  s->inkCount = 4;
  s->useOverprints = 0;
  s->channels[2].inkColor = Rgb(7, 8, 9);
  SetPoints(&s->channels[2], {{0, 3}, {20, 10}, {200, 90}, {250, 99}});
  s->overprints[10] = {{11, 12, 13, 14}};
  // The block is four channel records of 2064 bytes, the overprints at 8256, the ink count at 8432
  // and the overprint flag at 8436. In a record the point count is at 0, the points at 2, the
  // table at 1028 and the ink colour at 2052.
  uint8_t* block = ToneCurvesToBlock(s.set);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0], 2);
  EXPECT_EQ(block[2064], 2);
  EXPECT_EQ(block[4128], 4);
  EXPECT_EQ(block[6192], 2);
  EXPECT_EQ(LeGetU16(block + 4128 + 2 + 4), 20);  // the second point's x
  EXPECT_EQ(LeGetU16(block + 4128 + 2 + 6), 10);
  // Table entries take 4 bytes, so level 20 is at 4 * 20; its value is the y of the point at x 20.
  EXPECT_EQ(LeGetU32(block + 4128 + 1028 + 4 * 20), 10u);
  EXPECT_EQ(LeGetU16(block + 4128 + 2052), uint16_t(CLR_RGB));
  EXPECT_EQ(block[4128 + 2052 + 8], 9);  // blue first
  EXPECT_EQ(LeGetU32(block + 8256 + 16 * 10 + 12), 14u);
  EXPECT_EQ(block[8432], 4);
  // Unlike the file, the block stores the overprint flag, so the round trip below must return 0
  // and not the default 1.
  EXPECT_EQ(LeGetU32(block + 8436), 0u);

  SetPtr back(ToneCurvesFromBlock(block));
  ASSERT_NE(back.set, nullptr);
  EXPECT_EQ(back->inkCount, 4);
  EXPECT_EQ(back->useOverprints, 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Points(back->channels[i]), Points(s->channels[i])) << i;
    EXPECT_EQ(std::memcmp(back->channels[i].table, s->channels[i].table, sizeof s->channels[i].table), 0) << i;
    EXPECT_TRUE(Same(back->channels[i].inkColor, s->channels[i].inkColor)) << i;
  }
  EXPECT_EQ(back->channels[2].last->prev->x, 200);
  EXPECT_EQ(std::memcmp(back->overprints, s->overprints, sizeof s->overprints), 0);

  struct Case { const char* what; uint32_t at; uint32_t value; bool word; };
  const Case cases[] = {
      {"ink count 0", 8432, 0, false},      {"ink count 5", 8432, 5, false},
      {"overprint flag 2", 8436, 2, true},  {"one point", 2064, 1, false},
      {"equal x", 4128 + 2 + 4, 0, false},  {"x past 255", 4128 + 2 + 8, 256, true},
      {"y past 100", 4128 + 2 + 6, 101, false},
      {"table past 100", 6192 + 1028 + 40, 101, true},
  };
  for (const Case& k : cases) {
    std::vector<uint8_t> bad(block, block + TONE_BLOCK_BYTES);
    // Single-byte cases change the low byte only. The value 256 needs two bytes, and it is written
    // as 16 bits because a 32-bit write would also overwrite the y that follows the x.
    if (k.word) {
      if (k.at == 4128 + 2 + 8) LePutU16(&bad[k.at], k.value);
      else LePutU32(&bad[k.at], k.value);
    } else {
      bad[k.at] = uint8_t(k.value);
    }
    ToneCurveSet* none = ToneCurvesFromBlock(bad.data());
    EXPECT_EQ(none, nullptr) << k.what;
    ToneCurvesFree(none);
  }
  EXPECT_EQ(ToneCurvesFromBlock(nullptr), nullptr);
  // The block belongs to the caller and is released separately from the set it was made from.
  MemFree(block);
}

}  // namespace
