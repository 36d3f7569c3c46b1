// The call arguments a geometry method of the mask or of the objects takes in the same order,
// read into the command's fields of the same names; a position, a move or a corner that the
// replay factors would take past overflow refuses the call.
#pragma once

#include <algorithm>
#include <cstdint>

#include "automation/auto_arguments.h"
#include "document/commands/auto_protocol.h"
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

// The move across (0) and down (1); the command takes it upwards.
template <class Command>
void AutoTakeMove(Command* command, AutoArgs& args) {
  command->dx = AutoTakeScaled(command, args, 0, false);
  command->dy = -AutoTakeScaled(command, args, 1, true);
}

// The centre (0, 1), the angle in tenths of a degree (2) and anti-aliasing (3).
template <class Command>
void AutoTakeRotation(Command* command, AutoArgs& args) {
  command->cx = AutoTakeScaled(command, args, 0, false);
  command->cy = AutoTakeScaled(command, args, 1, true);
  command->angle = args.Int(2);
  command->antiAlias = args.Int(3);
}

// The centre (0, 1) and the two factors (2, 3). A factor the transform pages and the pick tool
// could not give refuses the call.
template <class Command>
void AutoTakeScale(Command* command, AutoArgs& args) {
  command->cx = AutoTakeScaled(command, args, 0, false);
  command->cy = AutoTakeScaled(command, args, 1, true);
  command->sx = AutoScaleFactorInRange(args.Real(2), command);
  command->sy = AutoScaleFactorInRange(args.Real(3), command);
}

// The two angles (0, 1) and anti-aliasing (2).
template <class Command>
void AutoTakeSkew(Command* command, AutoArgs& args) {
  command->skewX = args.Int(0);
  command->skewY = args.Int(1);
  command->antiAlias = args.Int(2);
}

// The target point (0, 1), the matrix's four coefficients (2 .. 5) and anti-aliasing (6). The
// translation of the matrix is the target point's.
template <class Command>
void AutoTakeMatrix(Command* command, AutoArgs& args) {
  command->x = AutoTakeScaled(command, args, 0, false);
  command->y = AutoTakeScaled(command, args, 1, true);
  command->matrix = {args.Real(2), args.Real(4), 0, args.Real(3), args.Real(5), 0};
  command->antiAlias = args.Int(6);
}

// The four corners, x then y (0 .. 7), and anti-aliasing (8). Each stays, given and scaled,
// within half the 32-bit range, so that the span of any two corners stays in it.
template <class Command>
void AutoTakeCorners(Command* command, AutoArgs& args) {
  constexpr int32_t halfRange = INT32_MAX - INT32_MAX / 2;
  const auto corner = [&](int i, bool vertical) {
    return AutoTakeScaled(command, args, i, vertical, halfRange);
  };
  for (int i = 0; i < 4; ++i) command->points[i] = {corner(2 * i, false), corner(2 * i + 1, true)};
  command->antiAlias = args.Int(8);
}
