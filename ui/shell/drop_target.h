// The main frame's drop target for images dragged onto it. Drag and drop is not built yet:
// registering succeeds and nothing is ever dropped.
#pragma once
#include "platform/base/types.h"

class CWnd;

class CImageDropTarget {
 public:
  BOOL Register(CWnd*) { return TRUE; }
};
