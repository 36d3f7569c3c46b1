// Moving an object of the program from one window to another with the mouse: the source runs a
// capture loop until a button is let go of, and the window under the pointer, when it was
// registered as a drop target and takes the dragged block, gets the drop. A block names its
// object by an id within a sender (a serial) of one process, so a target checks that the
// block is its own kind and looks the object up before it uses it.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "platform/comctl/imagelist.h"

struct DragBlock {
  uint32_t process = 0;  // the sending process's id
  uint32_t serial = 0;   // the sender within the process
  uint64_t object = 0;   // the dragged object's id with the sender
};

inline constexpr DWORD DRAG_EFFECT_NONE = 0;
inline constexpr DWORD DRAG_EFFECT_MOVE = 2;

// While the pointer rests, a drag looks at its target this often; near the target window's
// edges (this close) it asks the target to scroll.
inline constexpr UINT DRAG_SCROLL_INTERVAL = 50;
inline constexpr int DRAG_SCROLL_INSET = 11;
// The directions of DragScroll.
inline constexpr UINT DRAG_SCROLL_UP = 1, DRAG_SCROLL_DOWN = 2, DRAG_SCROLL_LEFT = 4,
                      DRAG_SCROLL_RIGHT = 8;

class CDragDropTarget {
 public:
  virtual ~CDragDropTarget() = default;
  virtual bool AcceptsData(const DragBlock& block) = 0;
  // The drop at `screen`; the source's outcome is a move.
  virtual void Drop(const DragBlock& block, POINT screen) = 0;
  // A drag the target accepts moved over its window or rests there: the effect a drop at
  // `screen` would have. By default a move.
  virtual DWORD DragOver(POINT screen);
  // The drag left the window, or is about to drop or end.
  virtual void DragLeave() {}
  // The pointer rests near the window's edges: scroll by a step in the DRAG_SCROLL_*
  // directions; whether anything moved. By default nothing.
  virtual int DragScroll(UINT directions);
};

// `window` takes drops through `target` until revoked (at the latest when it is destroyed).
void DragRegisterTarget(HWND window, CDragDropTarget* target);
void DragRevokeTarget(HWND window);
// The target of the window under the point, or of the nearest parent of that child window.
CDragDropTarget* DragTargetAt(POINT screen, HWND* window = nullptr);

struct DragOutcome {
  DWORD effect = DRAG_EFFECT_NONE;
  bool outside = false;  // let go of over no target
  POINT point = {};      // where it was let go of (screen)
};

// A picture that follows the pointer during a drag (the first image of the list, which stays
// the caller's), its hot spot under the pointer.
struct DragPicture {
  HIMAGELIST images = 0;
  POINT hotSpot = {};
};

// The id of this process in a block.
uint32_t DragProcessId();
// Counts the drags run in this process; the present or last one's number.
uint32_t DragSerial();
// Holds the capture for `source` (with `cursor` when given) until a button is let go of: over
// a target that accepts the block, the target's drop runs and the outcome is a move. Targets
// that accept the block hear of the pointer over them, resting and near their edges. The
// picture, when given, shows on the screen above every window while the drag lasts. Esc, a
// lost capture or a quit message (posted again) cancel: no effect, not outside.
DragOutcome DragRun(HWND source, const DragBlock& block, HCURSOR cursor,
                    const DragPicture* picture = nullptr);
