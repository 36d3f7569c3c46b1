// What frames and templates need of the framework's resource module under their resource id:
// the document or title string, the menu, the accelerators. The loads are silent; a frame or
// template that cannot have one reports it through the reporter's box, naming it.
#pragma once
#include "platform/base/types.h"

enum FwResourceKind { FW_STRING, FW_MENU, FW_ACCELERATORS };

bool FwHasString(UINT id);
// The menu and the accelerator table `id`; 0 when missing or damaged.
HMENU FwLoadMenu(UINT id);
HACCEL FwLoadAccelerators(UINT id);
// Reports that the resource module has no usable resource of that kind and id.
void FwReportMissing(FwResourceKind kind, UINT id);
