// The transform modes of the object pick tool (34501) and the mask pick tool (34509): the mode of
// a mode code and the handles each mode shows, kept in the tool state, and the transform
// settings put back after a transform ran, so that the property bar starts from its result.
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

// After a transform of the mask or the objects: the handle style the pick tools show next (1
// after a move or a scale, 3 after a rotation or a skew, 6 after a free transform or a
// distortion) and the values the transform took set back: the angle 0, the skews 0, or the
// sizes times the scale factors (rounded) with both percentages 100.
void ToolStateMoved(ToolState* state);
void ToolStateScaled(ToolState* state, double sx, double sy);
void ToolStateRotated(ToolState* state);
void ToolStateSkewed(ToolState* state);
void ToolStateReshaped(ToolState* state);
