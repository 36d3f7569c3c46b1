// The custom stops of a fountain as the stop bar edits them: placing merges onto an occupied
// position in the moved colour and keeps the order, adding takes the ramp's colour, deleting
// spares the ends; the bar's hits and positions.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "color/fill_desc.h"
#include "tools/settings/fountain_dialog_stops.h"

namespace {

ColorRec Grey(int level) { return ClrPlain(5, level, level, level, 0); }

// Custom stops at the positions, stop i in grey i * 10.
FountainDesc Stops(std::initializer_list<int> positions) {
  FountainDesc f = {};
  f.type = FOUNTAIN_LINEAR;
  f.blend = FILL_BLEND_STOPS;
  f.midpoint = 50;
  for (int p : positions) {
    // stopCount is both the index of the stop being written and the source of its grey, so it goes
    // up last: Stops({0, 50, 100}) gives greys 0, 10 and 20.
    f.stops[f.stopCount].position = int16_t(p);
    f.stops[f.stopCount].color = Grey(f.stopCount * 10);
    ++f.stopCount;
  }
  return f;
}

std::vector<int> Positions(const FountainDesc& f) {
  std::vector<int> out;
  for (int i = 0; i < f.stopCount; ++i) out.push_back(f.stops[i].position);
  return out;
}

std::vector<int> Selected(const FountainDesc& f, const FountainStopSelection& s) {
  std::vector<int> out;
  for (int i = 0; i < f.stopCount; ++i)
    if (s.on[i]) out.push_back(i);
  return out;
}

TEST(FountainStops, PlacingKeepsTheOrderAndMergesOntoAnOccupiedPosition) {
  // The grey tells which stop survived, as indexes shift: in the second row stop 1 (grey 10) goes
  // from 30 past 60 to 80 and ends as index 2, still grey 10.
  const struct {
    std::initializer_list<int> before;
    int moved, to;
    std::vector<int> after;
    int selected, colourOf;  // the stop selected and the grey it carries
  } cases[] = {
      {{0, 50, 100}, 1, 70, {0, 70, 100}, 1, 10},
      {{0, 30, 60, 100}, 1, 80, {0, 60, 80, 100}, 2, 10},
      {{0, 30, 60, 100}, 2, 30, {0, 30, 100}, 1, 20},  // merged, the dragged colour
      {{0, 50, 100}, 1, 100, {0, 100}, 1, 10},         // onto the end: the end stays, recoloured
      {{0, 50, 100}, 1, 0, {0, 100}, 0, 10},
  };
  for (const auto& c : cases) {
    FountainDesc f = Stops(c.before);
    FountainStopSelection s = {};
    FountainSelectOnly(&s, c.moved);
    FountainPlaceStop(&f, &s, c.to);
    EXPECT_EQ(Positions(f), c.after) << c.moved << " to " << c.to;
    EXPECT_EQ(Selected(f, s), std::vector<int>{c.selected}) << c.moved << " to " << c.to;
    EXPECT_EQ(f.stops[c.selected].color.comp[0], c.colourOf) << c.moved << " to " << c.to;
  }
}

TEST(FountainStops, AddingTakesTheRampsColourAndRefusesFullOrEndPositions) {
  FountainDesc f = Stops({0, 100});
  // Stops gave this end grey 10; 200 puts the halfway colour well clear of both ends.
  f.stops[1].color = Grey(200);
  FountainStopSelection s = {};
  // The 1 means that a stop was added and is not its index: the filling loop below gets 1 for the
  // stops at 1, 2, 3 and on.
  ASSERT_EQ(FountainAddStop(&f, &s, 50, 256), 1);
  EXPECT_EQ(Positions(f), (std::vector<int>{0, 50, 100}));
  EXPECT_EQ(Selected(f, s), std::vector<int>{1});
  EXPECT_NEAR(f.stops[1].color.comp[0], 100, 2) << "halfway from 0 to 200";
  EXPECT_EQ(f.stops[1].color.model, f.stops[2].color.model) << "the last stop's data";
  for (int p : {0, 100, -5})
    EXPECT_EQ(FountainAddStop(&f, &s, p, 256), 0) << p;
  FountainDesc full = Stops({0, 100});
  // p goes up by one with each add, so no add meets an occupied position and a refusal can come
  // only from a full table.
  for (int p = 1; full.stopCount < FOUNTAIN_MAX_STOPS; ++p)
    ASSERT_EQ(FountainAddStop(&full, &s, p, 256), 1) << p;
  EXPECT_EQ(FountainAddStop(&full, &s, 50, 256), 0);
  EXPECT_EQ(full.stopCount, FOUNTAIN_MAX_STOPS);
}

TEST(FountainStops, DeletingSparesTheEnds) {
  FountainDesc f = Stops({0, 30, 60, 100});
  FountainStopSelection s = {};
  // The ends are selected too, so the 2 returned counts just the stops at 30 and 60.
  for (int i = 0; i < f.stopCount; ++i) s.on[i] = 1;
  EXPECT_EQ(FountainDeleteStops(&f, &s), 2);
  EXPECT_EQ(Positions(f), (std::vector<int>{0, 100}));
  EXPECT_EQ(f.stops[1].color.comp[0], 30) << "the last stop is the old last";
  EXPECT_EQ(Selected(f, s), std::vector<int>{0});
  EXPECT_EQ(FountainDeleteStops(&f, &s), 0);
}

TEST(FountainStops, TheBarsHitsAndPositions) {
  // On this track positions 0 and 1 lie about two pixels apart, and so do 50 and 51, so the hits
  // below also settle which of two overlapping stops is taken: x = 0 gives stop 0, x = 2 gives
  // stop 1.
  const FountainStopBar bar = {{0, 0, 208, 8}, 4};  // track 4..203
  const FountainDesc f = Stops({0, 1, 50, 51, 100});
  const struct {
    POINT point;
    int hit;
  } hits[] = {
      {{103, 4}, 2}, {{106, 4}, 3}, {{0, 4}, 0}, {{2, 4}, 1}, {{7, 4}, 1},
      {{205, 4}, 4}, {{150, 4}, -1}, {{103, 20}, -1},
  };
  for (const auto& h : hits)
    EXPECT_EQ(FountainStopHit(bar, f, h.point), h.hit) << h.point.x << "," << h.point.y;
  // The results stay within 1 to 99, even at the track's end pixels 4 and 203, so a point on the
  // bar does not yield an end's position. x = 103 lies 99 of 199 pixels along, 49.7 percent, and
  // gives 49.
  const struct {
    int x, position;
  } positions[] = {{-10, 1}, {4, 1}, {103, 49}, {203, 99}, {500, 99}};
  for (const auto& p : positions)
    EXPECT_EQ(FountainStopPosition(bar, {p.x, 4}), p.position) << p.x;
}

}  // namespace
