// The frame-sequence commands' dialogs, run modal on the active window. Each writes its values
// only on OK. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

inline constexpr int DLG_FRAME_INSERT = 12045;
inline constexpr int DLG_FRAME_DELETE = 12046;
inline constexpr int DLG_FRAME_GOTO = 12047;
inline constexpr int DLG_FRAME_MOVE = 12048;
inline constexpr int DLG_FRAME_INSERT_FILE = 12091;
inline constexpr int32_t FRAME_INSERT_MAX = 100;

struct FrameInsertChoice {
  int32_t number, count, copy, before;
};
struct FrameMoveChoice {
  int32_t first, last, destination, before;
};

// The rule of the range fields when one of them was edited: a last number below the first is
// raised to it (the first edited) or the first lowered to the last (the last edited); with
// `keepOne`, a range of every one of the `count` frames moves the other field so that one frame
// stays (the last below the end, or the first to the second frame).
void FrameRangeHold(int32_t range[2], int32_t firstNumber, int32_t count, bool editedFirst,
                    bool keepOne);
// Dialog 12045: count 1..100, the frame, copies or blank, before or after; 1 for OK.
int FrameInsertDialog(int32_t first, int32_t last, FrameInsertChoice* choice);
// Dialog 12091: where the frames of a file go (the frame, before or after); number and before
// only. 1 for OK.
int FrameInsertFileDialog(int32_t first, int32_t last, FrameInsertChoice* choice);
// Dialog 12046: the range to delete, never every frame; 1 for OK.
int FrameDeleteDialog(int32_t first, int32_t last, int32_t range[2]);
// Dialog 12048: the range, the destination and before or after; 1 for OK.
int FrameMoveDialog(int32_t first, int32_t last, FrameMoveChoice* choice);

// A frame number of the sequence whose numbers run first .. last (field 121, four digits),
// starting at *number; 1 for OK with the number stored, 0 for Cancel.
int FrameGotoDialog(int32_t first, int32_t last, int32_t* number);
