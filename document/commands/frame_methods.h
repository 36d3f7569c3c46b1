// The automation methods of the frame commands: insert, delete, move and go to frames (their
// numbers, or asked in the dialog when the call gives none), the previous, next, first and
// last frame, the frames of a file inserted, another range of the file's frames loaded, and a
// document made a frame sequence.
#pragma once

// Registers their rows in the dispatch map.
void FrameRegisterMethods();
