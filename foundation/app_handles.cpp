/*
 * Forwards both queries to the framework, keeping no handle itself.
 */
#include "foundation/app_handles.h"

#include "framework/core/module_state.h"

HINSTANCE AppGetInstance() { return AfxGetInstanceHandle(); }

HMODULE AppGetResourceModule() { return AfxGetResourceHandle(); }
