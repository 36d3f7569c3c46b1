/*
 * Makes a fill record from a frame's handles and two colours and paints it into an image the size
 * of the frame's rectangle. GradientPaint gets the record from GradientBuildFill, or borrows the
 * context's own for the pattern and texture kinds. For the centred kinds it first paints the area
 * outside their box in the end colour, then the box itself. The context's fill and quality mode
 * are swapped during the work and put back before it returns, and records made here are freed
 * here.
 */
#include "tools/gradient_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/commands/tool_command.h"
#include "foundation/report.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/image.h"
#include "tools/gradient_fill.h"

namespace {

uint32_t Stops(int hueWay, int32_t startPad, int32_t endPosition, const ColorRec& startColour,
               const ColorRec& endColour, int32_t endPad, uint32_t* positions,
               ColorRec* colours) {
  if (hueWay == GRADIENT_HUE_NONE)
    return GradientStops(startPad, endPosition, startColour, endColour, endPad, positions,
                         colours);
  return GradientHueStops(startPad, endPosition, startColour, endColour, endPad,
                          hueWay == GRADIENT_HUE_RISING, positions, colours);
}

FillRec* UniformFill(const ColorRec& colour) {
  return ImgFillCreate(FILL_UNIFORM, 0, 1, &colour, nullptr, nullptr, nullptr, 0, 0, 0, 0,
                       nullptr, nullptr, 0);
}

// The fill of kinds 3 to 7 from the handles.
FillRec* BuildCentredFill(const GradientFrame& frame, const ColorRec& startColour,
                          const ColorRec& endColour) {
  const int kind = frame.kind;
  const RectL& rect = frame.rect;
  const POINT up = frame.handles[0], c = frame.handles[1], last = frame.handles[2];
  int32_t startPad = 0, endPosition = 255, angle = 0, offsetX = 50, offsetY = 50;
  uint32_t fillKind = FILL_RADIAL;
  if (kind == GRADIENT_CIRCLE) {
    // The rim at the radius, solid end colour from there to the box's corners.
    const int32_t r = std::max(std::abs(up.y - c.y), std::abs(last.x - c.x));
    // With r = 50 the offset is 5000 / 101 = 49. For a level right handle a is 50 and the corner
    // round(51 * 1.414) = 72, so endPosition is 72 and startPad 22: the outer 22 units stay in the
    // end colour, and the ramp takes the 50 of the radius.
    offsetX = offsetY = std::clamp(int32_t(int64_t(r) * 100 / (2 * int64_t(r) + 1)), 0, 100);
    const int32_t a = ToolRoundHalfAway(std::hypot(double(r), double(last.y - c.y)));
    const int32_t corner = ToolRoundHalfAway((r + 1) * std::sqrt(2.0));
    endPosition = std::max(a, corner);
    startPad = corner > a ? corner - a : 0;
  } else if (kind == GRADIENT_BOX_FITTED || kind == GRADIENT_BOX_CENTERED) {
    fillKind = kind == GRADIENT_BOX_FITTED ? FILL_BOX_FITTED : FILL_BOX_CENTERED;
  } else if (kind == GRADIENT_CONICAL) {
    fillKind = FILL_CONICAL;
    angle = GradientAngle(up, last);
    // The centre becomes a percentage of the rectangle: 25 pixels in from the left of a width of
    // 100 gives 25. The lower limit of 1 keeps the divisions from meeting zero.
    const int w = std::max(1, RectWidth(rect)), h = std::max(1, RectHeight(rect));
    offsetX = std::clamp(int32_t(int64_t(c.x - rect.x0) * 100 / w), 0, 100);
    offsetY = std::clamp(int32_t(int64_t(c.y - rect.bottom) * 100 / h), 0, 100);
  }
  // The centred ramps run from the outside in: the end colour first.
  uint32_t positions[FILL_MAX_STOPS];
  ColorRec colours[FILL_MAX_STOPS];
  // The colours are passed swapped, so a hue sweep too runs from the end colour to the start
  // colour, and its rising or falling applies in that order.
  const uint32_t n = Stops(frame.hueWay, startPad, endPosition, endColour, startColour, 0,
                           positions, colours);
  // The offsets go in relative to the middle, so 50 is passed as 0 and 25 as -25.
  return ImgFillCreate(fillKind, GRADIENT_STEPS, n, colours, positions, nullptr, nullptr,
                       ((angle % 360) + 360) % 360, offsetX - 50, offsetY - 50, 0, nullptr,
                       nullptr, 0);
}

}  // namespace

FillRec* GradientBuildFill(const GradientFrame& frame, const ColorRec& startColour,
                           const ColorRec& endColour) {
  const int kind = frame.kind;
  FillRec* fill = nullptr;
  if (kind == GRADIENT_UNIFORM) {
    fill = UniformFill(startColour);
  } else if (kind == GRADIENT_LINEAR) {
    const LinearFillPlan plan = GradientPlanLinear(frame.rect, frame.handles[0], frame.handles[1],
                                                   startColour, endColour);
    const LinearGradient& g = plan.geometry;
    if (plan.uniform) {
      fill = UniformFill(plan.start);
    } else {
      uint32_t positions[FILL_MAX_STOPS];
      ColorRec colours[FILL_MAX_STOPS];
      const uint32_t n = Stops(frame.hueWay, g.startPad, g.endPosition, plan.start, plan.end,
                               g.endPad, positions, colours);
      fill = ImgFillCreate(FILL_LINEAR, GRADIENT_STEPS, n, colours, positions, nullptr, nullptr,
                           g.angle, 0, 0, 0, nullptr, nullptr, 0);
    }
  } else if (GradientHandleCount(kind) == 3) {
    fill = BuildCentredFill(frame, startColour, endColour);
  } else {
    // A kind without handles has no fill to build; this null is an ordinary answer and goes back
    // without the memory report below. Any other record returned belongs to the caller.
    return nullptr;
  }
  if (fill == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  return fill;
}

int GradientPaint(DrawContext* ctx, ImageHeader* image, const GradientFrame& frame,
                  const ColorRec& startColour, const ColorRec& endColour) {
  const int kind = frame.kind;
  if (!ctx || RectIsEmpty(&frame.rect)) return 0;
  // The pattern and texture kinds paint with the context's own fill, which stays its own.
  const bool owned = !GradientUsesContextFill(kind);
  FillRec* fill = owned ? GradientBuildFill(frame, startColour, endColour) : CtxGetFill(ctx);
  if (fill == nullptr) return 0;
  // The image holds the target rectangle, its lower-left pixel at the rectangle's.
  RectL whole, box;
  RectOfImage(&whole, image);
  box = whole;
  const POINT up = frame.handles[0], c = frame.handles[1], last = frame.handles[2];
  // The image has its own origin at the rectangle's lower-left pixel: for a rectangle starting at
  // (100, 50), a centre at (130, 90) becomes (30, 40).
  const POINT centre = {c.x - frame.rect.x0, c.y - frame.rect.bottom};
  double radii[2] = {0, 0}, rotation = 0;
  int ok = 1;
  if (GradientIsCentred(kind)) {
    // The centred fills cover a box about the centre; the rest of the image takes the end
    // colour, strip by strip.
    int hw = std::abs(last.x - c.x), hh = std::abs(up.y - c.y);
    if (kind == GRADIENT_ELLIPSE) {
      radii[0] = std::hypot(double(last.x - c.x), double(last.y - c.y));
      radii[1] = std::hypot(double(up.x - c.x), double(up.y - c.y));
      const bool upper = radii[1] > radii[0];
      const POINT far = upper ? up : last;
      // The tilt is taken from the longer radius, whose direction is the less coarse in whole
      // pixels. An upright upper radius stands at 90 degrees, so 90 is taken off to make an
      // untilted ellipse 0 either way.
      rotation =
          std::atan2(double(far.y - c.y), double(far.x - c.x)) * 180 / M_PI - (upper ? 90 : 0);
      // Half the box is the longer radius in both directions, so it holds the ellipse at any tilt.
      hw = hh = int(std::max(radii[0], radii[1]));
    }
    const RectL around = {centre.x - hw, centre.y + hh, centre.x + hw, centre.y - hh};
    if (!RectIntersect(&box, &around, &whole)) box = {0, 0, -1, 0};
    FillRec* rest = UniformFill(endColour);
    ok = rest != nullptr;
    if (ok) {
      FillRec* own = CtxSetFill(ctx, rest);
      const bool empty = RectIsEmpty(&box);
      // Edges are inclusive, hence the steps by 1. The strips below and above take the full width,
      // those at the sides just the box's height, so none overlap: for an image of 0 to 99 and a
      // box of 20 to 79 they cover rows 0 to 19 and 80 to 99, then columns 0 to 19 and 80 to 99.
      // With an empty box the first strip is the whole image.
      const RectL strips[4] = {
          empty ? whole : RectL{whole.x0, box.bottom - 1, whole.x1, whole.bottom},
          {whole.x0, whole.top, whole.x1, box.top + 1},
          {whole.x0, box.top, box.x0 - 1, box.bottom},
          {box.x1 + 1, box.top, whole.x1, box.bottom}};
      for (int i = 0; ok && i < (empty ? 1 : 4); ++i)
        if (!RectIsEmpty(&strips[i]))
          ok = ImgFillGradedRect(ctx, image, &strips[i], &strips[i], nullptr, nullptr, nullptr,
                                 nullptr);
      // The context gets its own fill back before the temporary one is freed, or it would be left
      // pointing at released memory.
      CtxSetFill(ctx, own);
      ImgFillFree(rest);
      if (empty) {
        ImgFillFree(fill);
        return ok;
      }
    }
  }
  // For a borrowed fill this sets the one already there, so previous is the same record and the
  // restore changes nothing. If the surround failed, the painting is skipped, but the restoring
  // and freeing below still run.
  FillRec* previous = CtxSetFill(ctx, fill);
  const int quality = ctx->qualityMode;
  if (kind == GRADIENT_LINEAR || kind == GRADIENT_CIRCLE) ctx->qualityMode = 1;
  if (ok)
    ok = ImgFillGradedRect(ctx, image, &box, &box, &centre, radii[0] > 0 ? &radii[0] : nullptr,
                           radii[0] > 0 ? &radii[1] : nullptr, radii[0] > 0 ? &rotation : nullptr);
  ctx->qualityMode = quality;
  CtxSetFill(ctx, previous);
  if (owned) ImgFillFree(fill);
  return ok;
}
