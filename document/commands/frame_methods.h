// The automation methods of the frame commands: insert, delete, move and go to frames (their
// numbers, or asked in the dialog when the call gives none), and the previous, next, first and
// last frame.
#pragma once

// Registers their rows in the dispatch map.
void FrameRegisterMethods();
