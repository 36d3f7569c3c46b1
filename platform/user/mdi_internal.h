// What the MDI client keeps: its children in the order of their numbers, the active one, the
// first child id, the window menu and the frame. Not for callers outside platform/user.
#pragma once
#include <vector>

#include "platform/user/messages.h"

struct MdiClientState {
  HWND frame = 0;
  HMENU windowMenu = 0;
  UINT idFirst = 0;
  std::vector<HWND> children;  // child i has the id idFirst + i
  HWND active = 0;
};

// The state of an MDI client window; null for another window.
MdiClientState* MdiStateOf(HWND client);
