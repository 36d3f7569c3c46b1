// The call arguments a geometry method of the mask or of the objects takes in the same order,
// read into the command's fields of the same names.
#pragma once

#include "automation/auto_arguments.h"

// The centre (0, 1), the angle in tenths of a degree (2) and anti-aliasing (3).
template <class Command>
void AutoTakeRotation(Command* command, AutoArgs& args) {
  command->cx = args.Int(0);
  command->cy = args.Int(1);
  command->angle = args.Int(2);
  command->antiAlias = args.Int(3);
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
  command->x = args.Int(0);
  command->y = args.Int(1);
  command->matrix = {args.Real(2), args.Real(4), 0, args.Real(3), args.Real(5), 0};
  command->antiAlias = args.Int(6);
}

// The four corners, x then y (0 .. 7), and anti-aliasing (8).
template <class Command>
void AutoTakeCorners(Command* command, AutoArgs& args) {
  for (int i = 0; i < 4; ++i) command->points[i] = {args.Int(2 * i), args.Int(2 * i + 1)};
  command->antiAlias = args.Int(8);
}
