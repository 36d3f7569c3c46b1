// Automatic saving: the main frame's timer 118 saves each modified document to its own file (or
// writes a checkpoint of each) every few minutes while the preferences switch it on, asking
// first when they say so. A document busy with a job, or that no command may change now, is
// left alone; one without a file of its own, or whose file is read-only, asks for a path.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT AUTO_SAVE_TIMER = 118;
// Run flags of an automatic save: in the background, without undo, silent; interactive too
// when the save must ask for a path.
inline constexpr int AUTO_SAVE_RUN_FLAGS = 0x2C;
inline constexpr int AUTO_SAVE_ASK_RUN_FLAGS = 0x2D;

// Starts the frame's timer with the interval of the preferences when auto-save is on.
void AutoSaveStart(HWND frame);
// The timer's tick.
void AutoSaveOnTimer(HWND frame);
