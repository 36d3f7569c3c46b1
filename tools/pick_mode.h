// The transform modes of the object pick tool (34501) and the mask pick tool (34509): the mode of
// a mode code and the handles each mode shows, kept in the tool state.
#pragma once

struct ToolState;

inline constexpr int PICK_MODE_CODE_FIRST = 245;  // codes 245..251 name modes 0..6
inline constexpr int PICK_MODES = 7;

// The mode of a code; 0 for a code outside 245..251.
int PickModeOfCode(int code);
// The handle style of a mode: 1 scaling (modes 0, 2, 3), 3 rotating and skewing (1, 4), 6 free
// corners (5), 7 perspective (6).
int PickHandleStyle(int mode);
// The code's mode and its handle style into the tool state while one of the two pick tools is
// current: 1; 0 (nothing changed) for any other tool.
int ToolStateSetPickMode(ToolState* state, int code);
