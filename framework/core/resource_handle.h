// The resource module that the framework loads its strings and resources from. Start-up sets
// it once the module is loaded; 0 means none.
#pragma once
#include "platform/base/types.h"

HMODULE FwGetResourceHandle();
void FwSetResourceHandle(HMODULE module);
