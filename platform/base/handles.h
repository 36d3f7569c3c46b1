// Typed 32-bit handle tables. A handle carries its kind, a generation and a slot index, so a
// stale handle (its slot freed or reused) and a handle of another kind are refused. The table
// keeps a pointer to the object; the caller owns the object. CloseHandle closes any kind
// that registered a close procedure.
#pragma once
#include "platform/base/types.h"

// Kinds are fixed here so that every layer agrees on them; a value of 0 is no kind.
enum HandleKind : uint32_t {
  HK_NONE = 0,
  // Kernel objects
  HK_FILE,
  HK_FIND,
  HK_MAPPING,
  HK_EVENT,
  HK_SEMAPHORE,
  HK_MUTEX,
  HK_THREAD,
  HK_PROCESS,
  HK_MODULE,
  HK_GLOBAL,
  HK_HEAP,
  HK_MMIO,
  HK_REGKEY,
  HK_RESOURCE,
  HK_RESDATA,
  HK_SERIAL,
  // Window level
  HK_WINDOW = 24,
  HK_DC,
  HK_PEN,
  HK_BRUSH,
  HK_FONT,
  HK_BITMAP,
  HK_REGION,
  HK_PALETTE,
  HK_MENU,
  HK_CURSOR,
  HK_ICON,
  HK_ACCEL,
  HK_IMAGELIST,
  HK_METAFILE,
  HK_ENHMETAFILE,
  HK_HOOK,
  HK_PRINTER,
  HK_TREEITEM,
  HK_PROPSHEETPAGE,
  HK_KIND_COUNT = 63  // a handle of kind 63 (INVALID_HANDLE_VALUE, pseudo handles) is never issued
};

// Enters `object` into the table of `kind`; 0 when the table is full (ERROR_NOT_ENOUGH_MEMORY).
HANDLE HandleAlloc(HandleKind kind, void* object);

// The object of a live handle of `kind`, or null (ERROR_INVALID_HANDLE). When `retain` is
// given it is called on the object while the table is locked, so that a reference can be
// taken before another thread frees the handle.
void* HandleGet(HANDLE handle, HandleKind kind, void (*retain)(void*) = nullptr);

// Removes a live handle and returns its object, or null when the handle is not live.
void* HandleFree(HANDLE handle, HandleKind kind);

// The kind of a live handle, or HK_NONE.
HandleKind HandleKindOf(HANDLE handle);
// The kind a handle names, whether it is live or not (its top six bits).
constexpr HandleKind HandleKindBits(HANDLE handle) { return static_cast<HandleKind>(handle >> 26); }

// Number of live handles of a kind.
int HandleCount(HandleKind kind);

// Procedure that CloseHandle calls with the object after removing the handle.
typedef BOOL (*HandleCloseProc)(void* object);
void HandleSetCloser(HandleKind kind, HandleCloseProc close);

// Closes a handle of any kind with a close procedure; FALSE with ERROR_INVALID_HANDLE for a
// stale, foreign or unknown handle.
BOOL CloseHandle(HANDLE handle);
