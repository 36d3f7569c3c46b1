/*
 * Turns handle points into the numbers of a graded fill: one half lays out and drags the handles,
 * the other measures a linear vector against the rectangle and lists colour stops. Results go back
 * by value or into the caller's arrays, and no state is kept between calls. GradientPlanLinear
 * takes its figures from GradientLinearGeometry and trims them to the rectangle, ready for either
 * stop maker. A pad of 0 stands for "no extra stop", a meaning the plan and the stop makers share.
 */
#include "tools/gradient_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "color/convert.h"
#include "color/hue.h"
#include "document/commands/tool_command.h"
#include "raster/fill.h"

namespace {

// `from` moved toward `to` by the fraction, channel by channel in RGB.
ColorRec Toward(const ColorRec& from, const ColorRec& to, double fraction) {
  // Both colours are brought to RGB first, so the result is RGB whatever the models of the two. A
  // channel going from 200 to 100 by 0.25 becomes 175; a fraction within 0 to 1 keeps it in a
  // byte.
  ColorRec a, b;
  ClrConvert(&a, CLR_RGB, &from);
  ClrConvert(&b, CLR_RGB, &to);
  for (int i = 0; i < 3; ++i)
    a.comp[i] = uint8_t(ToolRoundHalfAway(a.comp[i] + (b.comp[i] - a.comp[i]) * fraction));
  return a;
}

}  // namespace

int GradientHandleCount(int kind) {
  if (kind == GRADIENT_LINEAR) return 2;
  return kind >= GRADIENT_ELLIPSE && kind <= GRADIENT_CONICAL ? 3 : 0;
}

int GradientLayOut(int kind, int previousKind, const RectL& rect, POINT* handles) {
  const int n = GradientHandleCount(kind);
  const int cx = (rect.x0 + rect.x1) / 2, cy = (rect.bottom + rect.top) / 2;
  int hw = RectWidth(rect) / 2, hh = RectHeight(rect) / 2;
  POINT centre = {cx, cy};
  // The handles are input as well as output here: they must still hold the previous kind's three
  // points, and are read before being overwritten. Any other change of kind starts from the
  // rectangle's middle.
  if (GradientIsCentred(kind) && GradientIsCentred(previousKind)) {
    centre = handles[1];
    hh = std::abs(handles[0].y - centre.y);
    hw = std::abs(handles[2].x - centre.x);
  }
  if (GradientHasEqualRadii(kind)) hw = hh = std::min(hw, hh);
  if (kind == GRADIENT_LINEAR) {
    handles[0] = {cx, cy};
    handles[1] = {cx + hw, cy};
  } else if (kind == GRADIENT_CONICAL) {
    handles[0] = {cx - hw, cy};
    handles[1] = {cx, cy};
    handles[2] = {cx + hw, cy};
  } else if (n == 3) {
    handles[0] = {centre.x, centre.y + hh};
    handles[1] = centre;
    handles[2] = {centre.x + hw, centre.y};
  }
  return n;
}

void GradientDragStep(int kind, POINT* h, int dragged, POINT pointer, POINT d, int newVector,
                      double radius) {
  auto move = [](POINT& p, int dx, int dy) { p = {p.x + dx, p.y + dy}; };
  if (kind == GRADIENT_LINEAR) {
    h[dragged] = pointer;
    return;
  }
  if (dragged == 1) {
    for (int i = 0; i < 3; ++i) move(h[i], d.x, d.y);
    return;
  }
  const int other = 2 - dragged;
  if (kind == GRADIENT_CONICAL) {
    h[dragged] = pointer;
    // The other end is the mirror image through the centre: with the centre at (10, 10) and the
    // pointer at (14, 7) it lands on (6, 13).
    h[other] = {2 * h[1].x - pointer.x, 2 * h[1].y - pointer.y};
  } else if (kind == GRADIENT_ELLIPSE) {
    // The two radii stay perpendicular about the centre; y grows downward here, so the upper
    // radius lies a quarter turn counter-clockwise of the right one on the screen.
    move(h[dragged], d.x, d.y);
    // The sign picks the side of the quarter turn. In a new vector a right radius dragged by (5,
    // 0) moves the upper one by (0, -5), which is up on the screen.
    const int turn = dragged == 2 ? -1 : 1;
    if (newVector) {
      move(h[other], -turn * d.y, turn * d.x);
    } else {
      const double a = std::atan2(double(h[dragged].y - h[1].y), double(h[dragged].x - h[1].x)) +
                       turn * M_PI / 2;
      // The point is computed afresh from the dragged handle's angle and the radius kept from the
      // press, not from its last rounded place, so rounding does not add up over a long drag.
      h[other] = {h[1].x + ToolRoundHalfAway(radius * std::cos(a)),
                  h[1].y + ToolRoundHalfAway(radius * std::sin(a))};
    }
  } else {
    // The upper radius moves up and down, the right one across; the other radius changes alike
    // in a new vector, and always for the kinds of equal radii.
    const int change = dragged == 0 ? -d.y : d.x;
    if (dragged == 0)
      move(h[0], 0, d.y);
    else
      move(h[2], d.x, 0);
    if (newVector || GradientHasEqualRadii(kind)) {
      if (other == 0)
        move(h[0], 0, -change);
      else
        move(h[2], change, 0);
    }
  }
}

int32_t GradientAngle(POINT from, POINT to) {
  const int dx = to.x - from.x, dy = to.y - from.y;
  // The axis cases come first and are exact; two equal points land here as well and give 90.
  if (dx == 0) return dy >= 0 ? 90 : 270;
  if (dy == 0) return dx > 0 ? 0 : 180;
  int32_t angle = ToolRoundHalfAway(std::atan2(double(dy), double(dx)) * 180.0 / M_PI);
  if (angle < 0) angle += 360;
  return angle % 360;
}

LinearGradient GradientLinearGeometry(const RectL& rect, POINT start, POINT end) {
  LinearGradient g = {GradientAngle(start, end), 0, 0, 0};
  const int w = RectWidth(rect), h = RectHeight(rect);
  const int dx = end.x - start.x, dy = end.y - start.y;
  // The starting corner: left when the vector points right, bottom when it points up.
  const double sx = dx > 0 || (dx == 0 && dy != 0) ? rect.x0 : rect.x0 + w;
  const double sy = dy > 0 || (dy == 0 && dx != 0) ? rect.bottom : rect.bottom + h;
  if (dx == 0 || dy == 0) {
    // Along an axis the offsets are exact.
    const bool horizontal = dy == 0;
    const double s0 = horizontal ? sx : sy;
    const double sign = (horizontal ? dx : dy) > 0 ? 1 : -1;
    // The sign makes distances grow along the vector whichever way it points. Over x from 0 to
    // 100, a vector from 80 to 20 starts at the right edge and gives startPad 20, endPosition 80
    // and endPad 100.
    g.startPad = ToolRoundHalfAway(sign * ((horizontal ? start.x : start.y) - s0));
    g.endPosition = ToolRoundHalfAway(sign * ((horizontal ? end.x : end.y) - s0));
    g.endPad = horizontal ? w : h;
    return g;
  }
  const double len = std::hypot(double(dx), double(dy));
  const double ux = dx / len, uy = dy / len;
  const double ex = sx == rect.x0 ? rect.x0 + w : rect.x0;
  const double ey = sy == rect.bottom ? rect.bottom + h : rect.bottom;
  // Each point is projected on the unit vector, and the starting corner's projection is taken off
  // as the zero point. For a 100 by 100 rectangle at the origin and a vector from (30, 40) to (60,
  // 80), the unit vector is (0.6, 0.8) and the results are 50, 100 and 140.
  const double foot = sx * ux + sy * uy;
  g.startPad = ToolRoundHalfAway(start.x * ux + start.y * uy - foot);
  g.endPosition = ToolRoundHalfAway(end.x * ux + end.y * uy - foot);
  g.endPad = ToolRoundHalfAway(ex * ux + ey * uy - foot);
  return g;
}

uint32_t GradientStops(int32_t startPad, int32_t endPosition, const ColorRec& startColour,
                       const ColorRec& endColour, int32_t endPad, uint32_t* positions,
                       ColorRec* colours) {
  uint32_t n = 0;
  auto add = [&](int32_t at, const ColorRec& c) {
    positions[n] = uint32_t(at < 0 ? 0 : at);
    colours[n++] = c;
  };
  add(0, startColour);
  // Without a pad the first stop already stands at the start handle, and a second one would share
  // its position. The caller's arrays need room for four.
  if (startPad) add(startPad, startColour);
  add(endPosition, endColour);
  if (endPad) add(endPad, endColour);
  return n;
}

uint32_t GradientHueStops(int32_t startPad, int32_t endPosition, const ColorRec& startColour,
                          const ColorRec& endColour, int32_t endPad, int rising,
                          uint32_t* positions, ColorRec* colours) {
  ColorRec a, b;
  ClrConvert(&a, CLR_HSB, &startColour);
  ClrConvert(&b, CLR_HSB, &endColour);
  int hueA = ClrGetWord(a, 0), hueB = ClrGetWord(b, 0);
  // Falling from the start hue, or rising to the end hue, the long way round when they meet.
  ClrHueRunWay(&hueA, &hueB, rising ? 2 : 1);
  uint32_t n = 0;
  auto add = [&](int32_t at, const ColorRec& c) {
    positions[n] = uint32_t(at < 0 ? 0 : at);
    colours[n++] = c;
  };
  const uint32_t pads = (startPad != 0) + (endPad != 0);
  // The pads' stops are set aside from the limit so that the total fits the arrays. Positions 10
  // to 20 give 11 steps, one a unit; the floor of 2 keeps the division by steps - 1 from meeting
  // zero, also when the end does not lie beyond the start.
  int64_t steps = int64_t(endPosition) - startPad + 1;
  if (steps > int64_t(FILL_MAX_STOPS - pads)) steps = FILL_MAX_STOPS - pads;
  if (steps < 2) steps = 2;
  if (startPad) add(0, startColour);
  for (int64_t i = 0; i < steps; ++i) {
    const double t = double(i) / double(steps - 1);
    ColorRec c = ClrPlain(CLR_HSB, 0, 0, 0, 0);
    // The modulo folds a hue that has run past the circle back onto it: halfway from 350 to 370 is
    // 360, stored as 0. The hue fills the first two bytes, so the other two components begin at
    // index 2.
    ClrSetWord(&c, 0, ToolRoundHalfAway(hueA + (hueB - hueA) * t) % 360);
    for (int k = 2; k < 4; ++k)
      c.comp[k] = uint8_t(ToolRoundHalfAway(a.comp[k] + (b.comp[k] - a.comp[k]) * t));
    add(ToolRoundHalfAway(startPad + (endPosition - startPad) * t), c);
  }
  if (endPad) add(endPad, endColour);
  return n;
}

LinearFillPlan GradientPlanLinear(const RectL& rect, POINT start, POINT end, ColorRec startColour,
                                  ColorRec endColour) {
  LinearFillPlan plan = {false, GradientLinearGeometry(rect, start, end), startColour, endColour};
  LinearGradient& g = plan.geometry;
  // Positions count from the starting corner. With both handles below 0 the vector is over before
  // the rectangle begins, and the end colour covers it all; with handles at 120 and 150 against an
  // endPad of 100 the rectangle lies before the vector and keeps the start colour.
  if (g.startPad < 0 && g.endPosition < 0) return {true, g, endColour, endColour};
  if (g.endPad < g.startPad && g.endPad < g.endPosition) return {true, g, startColour, startColour};
  if (g.startPad < 0) {
    const int32_t far = g.endPad > g.endPosition ? g.endPad : g.endPosition;
    plan.start = Toward(startColour, endColour, -double(g.startPad) / (far - g.startPad));
    g.startPad = 0;
  }
  if (g.endPosition > g.endPad) {
    plan.end = Toward(endColour, startColour, double(g.endPosition - g.endPad) / g.endPosition);
    g.endPosition = g.endPad;
  }
  // An end handle on the ending corner needs no further end stop.
  if (g.endPad == g.endPosition) g.endPad = 0;
  return plan;
}
