/*
 * Turns a mode code into a mode and a mode into the handle style the tool state keeps, and writes
 * the style and neutral transform values back after a transform, leaving settingsPage as it was.
 */
#include "tools/pick_mode.h"

#include <cmath>

#include "tools/tool_state.h"

int PickModeOfCode(int code) {
  const int mode = code - PICK_MODE_CODE_FIRST;
  // Code 250 gives 250 - 245 = 5; code 252 gives 7, which is out of range and becomes 0.
  return mode >= 0 && mode < PICK_MODES ? mode : 0;
}

int PickHandleStyle(int mode) {
  switch (mode) {
    case 1:
    case 4:
      return 3;
    case 5:
      return 6;
    case 6:
      return 7;
    default:
      return 1;
  }
}

int ToolStateSetPickMode(ToolState* state, int code) {
  if (g_currentToolId != TOOL_OBJECT_PICK && g_currentToolId != TOOL_MASK_PICK) return 0;
  state->settingsPage = PickModeOfCode(code);
  state->pickMode = PickHandleStyle(state->settingsPage);
  return 1;
}

void ToolStateMoved(ToolState* state) { state->pickMode = 1; }

void ToolStateScaled(ToolState* state, double sx, double sy) {
  // A size of 200 with sx = 1.5 becomes 300; the percentages then restart at 100, so the factor is
  // not applied twice.
  state->transformSizeX = int(std::lround(state->transformSizeX * sx));
  state->transformSizeY = int(std::lround(state->transformSizeY * sy));
  state->transformScaleX = state->transformScaleY = 100;
  state->pickMode = 1;
}

void ToolStateRotated(ToolState* state) {
  state->transformRotate = 0;
  state->pickMode = 3;
}

void ToolStateSkewed(ToolState* state) {
  state->transformSkewX = state->transformSkewY = 0;
  state->pickMode = 3;
}

void ToolStateReshaped(ToolState* state) { state->pickMode = 6; }
