// The program's instance handle and the resource module the framework loads resources from,
// as the framework's module state holds them.
#pragma once
#include "platform/base/types.h"

HINSTANCE AppGetInstance();
HMODULE AppGetResourceModule();
