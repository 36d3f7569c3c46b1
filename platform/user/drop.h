// Drops from other programs onto the program's windows, taken in two ways. Files go to the
// window under the pointer, or its nearest parent, that accepts them (DragAcceptFiles): it is
// posted WM_DROPFILES with an HDROP of their paths (drop_files.h). Any other data goes to the
// drop target registered for the window under the pointer or its nearest parent, with a data
// object of the formats the drag offers. A drag that offers file names goes the first way only,
// whatever else it offers. The targets are called on their window's thread, and the drag's data
// is read from the other program when a target asks for it.
#pragma once
#include "platform/base/types.h"
#include "platform/user/data_object.h"

#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4

// What a window registered for drops hears: `window` is the registered window, `keys` the MK_*
// bits held (MK_ALT for Alt), `point` the pointer on the screen. The data object lives from the
// enter to the leave or the end of the drop. Enter and over answer the effect a drop would have,
// the drop the effect it had.
class IDropTarget {
 public:
  virtual DWORD DragEnter(HWND window, const IDataObject* data, DWORD keys, POINT point) = 0;
  virtual DWORD DragOver(HWND window, const IDataObject* data, DWORD keys, POINT point) = 0;
  virtual void DragLeave(HWND window) = 0;
  virtual DWORD Drop(HWND window, const IDataObject* data, DWORD keys, POINT point) = 0;

 protected:
  ~IDropTarget() = default;
};

// The window takes drops through `target` until revoked or destroyed; FALSE for a window that
// already has a target or no window.
BOOL RegisterDragDrop(HWND window, IDropTarget* target);
BOOL RevokeDragDrop(HWND window);
// Sets or clears WS_EX_ACCEPTFILES.
void DragAcceptFiles(HWND window, BOOL accept);
