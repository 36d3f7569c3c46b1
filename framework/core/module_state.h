// The framework's module state: the program's instance handle, the resource module that the
// framework loads its strings, menus, dialogs and icons from, and the application object.
// Start-up sets them (the resource handle from the loaded resource module); any thread may
// read them.
#pragma once
#include "platform/base/types.h"

class CWinApp;

// The program's instance handle: the module the framework registers its window classes for.
// Until start-up sets it, the program module itself.
HINSTANCE AfxGetInstanceHandle();
void AfxSetInstanceHandle(HINSTANCE instance);

// The resource module; 0 until start-up sets it.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// The one application object, set by its constructor and cleared by its destructor; null
// before and after.
CWinApp* AfxGetApp();
void AfxSetApp(CWinApp* app);
