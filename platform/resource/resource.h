// Resource modules: opening a module file, finding its resources by type and id, their bytes,
// and strings by id. Handles stay valid until the module is closed; the bytes that
// LockResource gives are read-only and live as long as the module.
#pragma once
#include "platform/base/types.h"
#include "platform/resource/format.h"

// Opens the module file at `path`; 0 with the last error set when it cannot be read
// (ERROR_FILE_NOT_FOUND, ...) or is damaged (ERROR_BAD_EXE_FORMAT).
HMODULE ResModuleOpen(LPCSTR path);

// The same for module bytes in memory (copied).
HMODULE ResModuleOpenMemory(LPCVOID data, SIZE_T bytes);

// Closes a module; its resource handles and data become invalid.
BOOL ResModuleClose(HMODULE module);

// The resource `id` of `type` (RT_DIALOG, 4096, ...), or 0 with the last error
// ERROR_INVALID_HANDLE for a bad module and ERROR_FILE_NOT_FOUND for a missing resource.
HRSRC FindResourceA(HMODULE module, UINT id, UINT type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPCVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Whether `data` points into the data of an open module, and then in `bytesLeft` the bytes from
// it to the end of the resource that holds it (0 outside every resource), so that a reader given
// only a pointer into locked resource data stays inside it.
BOOL ResDataExtent(LPCVOID data, DWORD* bytesLeft);

// Copies string `id` into `buffer` (UTF-8, at most `bufferMax` - 1 bytes, cut on a character
// boundary) and terminates it; returns the bytes copied. A missing string gives an empty text
// and 0. Nothing is written when `bufferMax` is 0 or less.
int LoadStringA(HMODULE module, UINT id, LPSTR buffer, int bufferMax);
