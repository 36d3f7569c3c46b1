// The settings call that opens a recorded stroke: one row a tool (its dispatch id, how its
// arguments are laid out, the first variant id of a brush family and the calls that follow
// it), the values a tool state gives the call and their way back into a tool state when a
// script plays it.
#pragma once
#include <cstdint>

#include "platform/ole/dispatch.h"

class CStrokeCommand;
struct ToolState;

enum StrokeSettingsArgs {
  STROKE_ARGS_MASK,        // mask mode, key 7137, anti-alias
  STROKE_ARGS_MASK_COLOR,  // mask mode, anti-alias
  STROKE_ARGS_MASK_NIB,    // mask mode, then the nib values, then the nib's anti-alias
  STROKE_ARGS_NIB,         // size, keys 7108, 7109, 7101, 7102, 7122, the nib's anti-alias
  STROKE_ARGS_LINE,        // size, key 7102, style, merge index, anti-alias, key 7155
  STROKE_ARGS_POLYGON,     // the line's, then key 7141
  STROKE_ARGS_BRUSH,       // variant index, brush type, merge index, preset, keys 7101, 7100,
                           // 7102, 7109, 7108, 7122, the nib's anti-alias
  STROKE_ARGS_STAMP,       // the sheet's file name, its columns and rows, size, merge index,
                           // key 7102
  STROKE_ARGS_OBJECT,      // the nib values, keys 7173, 7176
};
enum : unsigned {
  STROKE_THEN_PAPER = 1,
  STROKE_THEN_PAINT = 2,
  STROKE_THEN_TOLERANCES = 4,
  STROKE_THEN_NIB = 8,  // the nib shape and the nib values
  STROKE_THEN_PAINT_WITH_SIZE = 16,
  STROKE_THEN_FILL = 32,
  STROKE_THEN_STAMP_VALUES = 64,
  STROKE_THEN_SEED = 128,
};

struct StrokeSettingsRow {
  int toolId;
  DISPID id;
  StrokeSettingsArgs args;
  int variantFirst;
  unsigned then;
};

inline constexpr int STROKE_SETTINGS_MAX_VALUES = 11;

// The row of a tool (the paint family's for every tool without one), and of a dispatch id (null
// for an id that opens no stroke).
const StrokeSettingsRow& StrokeSettingsRowOf(int toolId);
const StrokeSettingsRow* StrokeSettingsRowById(DISPID id);
// The integer values of the row's call from the state (the stamp row's after its file name),
// with the mask mode as an index from 0; their count.
int StrokeSettingsValues(const StrokeSettingsRow& row, const ToolState* state, int32_t maskMode,
                         int32_t* values);
// The first `given` values of a played call back into the state (a script of an older version
// leaves the nib's anti-alias out, which then stays as the state has it); answers the mask mode
// index the call carries, or -1 for a row without one.
int StrokeSettingsApply(const StrokeSettingsRow& row, ToolState* state, const int32_t* values,
                        int given);
// The brush family options that the ten-value option block (dispatch id 181) carries, which
// the settings and nib calls leave out: amount, live source, pickup, colour mix, fade, airbrush
// on and rate, minimum step, texture edge and core depth. Taken from a state, and put back into
// one when a script plays the block.
inline constexpr int STROKE_OPTION_VALUES = 10;
void StrokeOptionValues(const ToolState* state, int32_t* values);
void StrokeOptionsApply(ToolState* state, const int32_t* values);
// The settings calls of the command's tool state (the private one, else its tool's), points or
// none: the calls a stroke records before its points, and that a stroke along a shape worked
// out when it runs records alone.
void StrokeRecordToolSettings(CStrokeCommand* command);
