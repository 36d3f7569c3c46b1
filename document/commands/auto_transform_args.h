// The call arguments a geometry method of the mask or of the objects takes in the same order,
// read into the command's fields of the same names; a position, a move, a corner or a mapping
// that the replay factors would take past overflow refuses the call.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "automation/auto_arguments.h"
#include "document/commands/auto_mapped_bounds.h"
#include "document/commands/auto_protocol.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"

// Argument `i`, a position or a move across (or, when `vertical`, up) that the replay factor
// scales: refused unless both it and its scaled value stay clear of overflow beside the image's
// side, or beside `side` pixels when that is wider.
template <class Command>
int32_t AutoTakeScaled(Command* command, AutoArgs& args, int i, bool vertical, int32_t side = 0) {
  const CImageDocument* doc = command->document;
  const double factor = vertical ? doc->scaleY : doc->scaleX;
  side = std::max(side, AutoImageSide(doc, vertical));
  return AutoScaledOffsetInRange(args.Int(i), factor, side, command);
}

// Refuses the call unless `fits` holds for the command's centre as given and as its replay takes
// it: x by the factor; y, counted down, by the factor from the image's top row.
template <class Command, class Fits>
void AutoRefuseUnlessCentreFits(Command* command, Fits fits) {
  const CImageDocument* doc = command->document;
  const int32_t height = doc->record ? doc->record->height : 0;
  const auto x = int32_t(std::lround(command->cx * doc->scaleX));
  const auto y = int32_t(std::lround(height - 1 - command->cy * doc->scaleY));
  AutoRefuseUnless(fits(command->cx, command->cy) && fits(x, y), command);
}

// The move across (0) and down (1); the command takes it upwards.
template <class Command>
void AutoTakeMove(Command* command, AutoArgs& args) {
  command->dx = AutoTakeScaled(command, args, 0, false);
  command->dy = -AutoTakeScaled(command, args, 1, true);
}

// An angle in tenths of a degree (argument `i`), refused past AUTO_MAX_ANGLE either way.
template <class Command>
int32_t AutoTakeAngle(Command* command, AutoArgs& args, int i) {
  return AutoInRange(args.Int(i), -AUTO_MAX_ANGLE, AUTO_MAX_ANGLE, command);
}

// The centre (0, 1), the angle in tenths of a degree (2) and anti-aliasing (3). A turn that
// would take the rect it maps past half the 32-bit range refuses the call.
template <class Command>
void AutoTakeRotation(Command* command, AutoArgs& args) {
  command->cx = AutoTakeScaled(command, args, 0, false);
  command->cy = AutoTakeScaled(command, args, 1, true);
  command->angle = AutoTakeAngle(command, args, 2);
  command->antiAlias = args.Int(3);
  const RectL rect = AutoTransformedRect(command);
  AutoRefuseUnlessCentreFits(command, [&](int32_t cx, int32_t cy) {
    return AutoRotationFits(rect, command->angle, cx, cy);
  });
}

// The centre (0, 1) and the two factors (2, 3). A factor the transform pages and the pick tool
// could not give, or a scale that would take the rect it maps past half the 32-bit range,
// refuses the call.
template <class Command>
void AutoTakeScale(Command* command, AutoArgs& args) {
  command->cx = AutoTakeScaled(command, args, 0, false);
  command->cy = AutoTakeScaled(command, args, 1, true);
  command->sx = AutoScaleFactorInRange(args.Real(2), command);
  command->sy = AutoScaleFactorInRange(args.Real(3), command);
  const RectL rect = AutoTransformedRect(command);
  AutoRefuseUnlessCentreFits(command, [&](int32_t cx, int32_t cy) {
    return AutoScaleFits(rect, command->sx, command->sy, cx, cy);
  });
}

// The two angles (0, 1) and anti-aliasing (2).
template <class Command>
void AutoTakeSkew(Command* command, AutoArgs& args) {
  command->skewX = AutoTakeAngle(command, args, 0);
  command->skewY = AutoTakeAngle(command, args, 1);
  command->antiAlias = args.Int(2);
}

// The target point (0, 1), the matrix's four coefficients (2 .. 5) and anti-aliasing (6). The
// translation of the matrix is the target point's. A coefficient that is not finite, or a
// matrix that would take the rect it maps, put at the target as given or as the replay factors
// take it, past half the 32-bit range, refuses the call.
template <class Command>
void AutoTakeMatrix(Command* command, AutoArgs& args) {
  command->x = AutoTakeScaled(command, args, 0, false);
  command->y = AutoTakeScaled(command, args, 1, true);
  command->matrix = {args.Real(2), args.Real(4), 0, args.Real(3), args.Real(5), 0};
  command->antiAlias = args.Int(6);
  const Matrix2D& m = command->matrix;
  const CImageDocument* doc = command->document;
  const RectL rect = AutoTransformedRect(command);
  const auto x = int32_t(std::lround(command->x * doc->scaleX));
  const auto y = int32_t(std::lround(command->y * doc->scaleY));
  AutoRefuseUnless(
      AutoMappedRectFits(m, rect, command->x, command->y) && AutoMappedRectFits(m, rect, x, y),
      command);
}

// The four corners, x then y (0 .. 7), anti-aliasing (8) and the kind (9). Each corner stays,
// given and scaled, within AUTO_HALF_RANGE, so that the span of any two corners stays in 32 bits.
template <class Command>
void AutoTakeCorners(Command* command, AutoArgs& args) {
  // Beside a side of the rest of the range, a corner reaches AUTO_HALF_RANGE.
  constexpr int32_t side = INT32_MAX - AUTO_HALF_RANGE;
  const auto corner = [&](int i, bool vertical) {
    return AutoTakeScaled(command, args, i, vertical, side);
  };
  for (int i = 0; i < 4; ++i) command->points[i] = {corner(2 * i, false), corner(2 * i + 1, true)};
  command->antiAlias = args.Int(8);
  // Scripts written before the kind was recorded leave it out: a perspective, as they played;
  // any other value is the envelope distortion.
  command->kind = args.Int(9);
}

// A method whose arguments `Take` reads alone: the command that `Make` makes (by default on the
// server's document alone), its arguments taken, then run.
template <class Command, void (*Take)(Command*, AutoArgs&),
          Command* (*Make)(CAutomationServer&) = AutoMakeOn<Command>>
void AutoTakeAndRun(CAutomationServer& server, AutoArgs& args) {
  Command* command = Make(server);
  Take(command, args);
  AutoRunCommand(server, command);
}
