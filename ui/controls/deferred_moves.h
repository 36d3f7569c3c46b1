// A batch of child window moves: a child is queued only when its rectangle changes, and the
// batch moves them all at once. Frames with scroll bars lay their children out through it.
#pragma once
#include "platform/base/types.h"

// One batch of child moves: a child is queued only when its rectangle changes; Apply moves them.
class CDeferredMoves {
 public:
  // With `scrollBar` a child narrower or lower than 2 pixels gets the thin border and any
  // other loses it; a child with the sunken client edge grows by the doubled border.
  void Move(HWND child, int x, int y, int width, int height, bool scrollBar);
  void Apply();

 private:
  struct Entry {
    HWND window;
    RECT rect;
  };
  Entry m_entries[10];
  int m_count = 0;
};
