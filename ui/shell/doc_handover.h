// The receiver of images another process hands over as temporary files. No process hands any
// over yet: the receiver takes no message and is never busy.
#pragma once
#include "platform/base/types.h"

struct MSG;

class CDocHandover {
 public:
  // Nonzero when the message was the receiver's.
  BOOL PreTranslateMessage(MSG*) { return FALSE; }
  bool IsBusy() const { return false; }
};
