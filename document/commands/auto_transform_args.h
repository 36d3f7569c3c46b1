// The call arguments a geometry method of the mask or of the objects takes in the same order,
// read into the command's fields of the same names.
#pragma once

#include "automation/auto_arguments.h"
#include "document/commands/auto_protocol.h"
#include "document/docclass/image_document.h"

// The centre (0, 1), the angle in tenths of a degree (2) and anti-aliasing (3).
template <class Command>
void AutoTakeRotation(Command* command, AutoArgs& args) {
  command->cx = args.Int(0);
  command->cy = args.Int(1);
  command->angle = args.Int(2);
  command->antiAlias = args.Int(3);
}

// The centre (0, 1) and the two factors (2, 3). A centre that the replay factors would scale, or
// move by the image's side, past overflow, and a factor the transform pages and the pick tool
// could not give, refuse the call.
template <class Command>
void AutoTakeScale(Command* command, AutoArgs& args) {
  const CImageDocument* doc = command->document;
  const auto centre = [&](int i, double factor, bool vertical) {
    return AutoScaledOffsetInRange(args.Int(i), factor, AutoImageSide(doc, vertical), command);
  };
  command->cx = centre(0, doc->scaleX, false);
  command->cy = centre(1, doc->scaleY, true);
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
