// What frames and templates need of the framework's resource module under their resource id:
// the document or title string, the menu, the accelerators. A missing one is reported through
// the reporter's box, naming the id.
#pragma once
#include "platform/base/types.h"

enum FwResourceNeeds : UINT {
  FW_NEED_STRING = 1,
  FW_NEED_MENU = 2,
  FW_NEED_ACCELERATORS = 4,
};

// False, after the report, when one of `needs` is missing.
bool FwCheckResources(UINT id, UINT needs);
