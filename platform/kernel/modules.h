// Modules: shared objects loaded by name with their entry points looked up by name. A name
// without a folder is looked for in the program's folder first, then where the system looks;
// a name without an extension gets ".so". Loading a module twice gives the same handle.
#pragma once
#include "platform/base/types.h"

HMODULE LoadLibraryA(LPCSTR name);
// The entry point of that name; null (ERROR_PROC_NOT_FOUND) when missing. Entry points by
// number are not supported.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
// A loaded module by its name (as given to LoadLibraryA, or its file name); null gives the
// program itself.
HMODULE GetModuleHandleA(LPCSTR name);
// The file of a module (null: the running executable). A path that does not fit the buffer
// answers 0 with ERROR_INSUFFICIENT_BUFFER, never a cut path. Returns the length.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
