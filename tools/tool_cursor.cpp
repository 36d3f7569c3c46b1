#include "tools/tool_cursor.h"

#include "foundation/app_handles.h"
#include "platform/user/cursor.h"
#include "platform/user/window.h"

namespace {

constexpr UINT FIRST_STANDARD_CURSOR = 32512;

}  // namespace

void ToolShowCursor(HWND view, UINT id) {
  if (!view) return;
  const HMODULE module = id >= FIRST_STANDARD_CURSOR ? 0 : AppGetResourceModule();
  const HCURSOR cursor = LoadCursorA(module, MAKEINTRESOURCEA(id));
  if (!cursor) return;
  SetCursor(cursor);
  // The class cursor would put its own back at the next move.
  const HCURSOR previous = (HCURSOR)GetClassLongPtrA(view, GCL_HCURSOR);
  SetClassLongPtrA(view, GCL_HCURSOR, 0);
  if (previous && previous != cursor) DestroyCursor(previous);
}
