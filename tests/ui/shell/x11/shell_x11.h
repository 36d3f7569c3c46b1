// What the tests of the program on an X server share: waiting for its frame as a user sees
// it, painted through.
#pragma once
#include <string>

#include "platform/backend/x11/x11.h"
#include "tests/platform/backend/x11/x11_tools.h"

// Waits for the frame titled `pattern` to show with everything painted (the program marks its
// main frame so); the frame, or 0 at the deadline.
inline unsigned long WaitForFrame(const std::string& pattern) {
  unsigned long frame = 0;
  ServerUntil([&] {
    for (unsigned long w : WindowsNamed(pattern, true))
      if (HasProperty(w, X11_PAINTED_PROPERTY)) return (frame = w) != 0;
    return false;
  });
  return frame;
}
