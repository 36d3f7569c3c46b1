// The automation methods of the frame commands: go to a frame (its number, or asked in the
// dialog when the call gives none), and the previous, next, first and last frame.
#pragma once

// Registers their rows in the dispatch map.
void FrameRegisterMethods();
