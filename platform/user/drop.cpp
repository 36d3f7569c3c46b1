// Drops from other programs: the backend's drag events are queued for the thread of the
// surface's window and handled there, one at a time, with the layer's lock released around
// every call of a target and every read of the drag's data (which waits for the other program).
#include "platform/user/drop.h"

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/clipboard_formats.h"
#include "platform/user/drop_files.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/user_internal.h"

namespace {

constexpr char MIME_URI_LIST[] = "text/uri-list";

// The data of a drag, read from the other program when a target first asks for a format and
// kept until the drag ends.
class DropData final : public IDataObject {
 public:
  explicit DropData(const std::vector<std::string>& types)
      : types_(types), names_(ClipRegisteredNames()) {}
  ~DropData() {
    for (const auto& [format, data] : read_)
      if (format == CF_BITMAP) DeleteObject(data);
      else GlobalFree(data);
  }
  bool Offers(UINT format) const override {
    const std::vector<UINT> formats = ClipFormatsOfTypes(types_, names_);
    return std::find(formats.begin(), formats.end(), format) != formats.end();
  }
  HANDLE Get(UINT format) const override {
    for (const auto& [f, data] : read_)
      if (f == format) return data;
    if (!Offers(format)) return 0;
    const HANDLE data = ClipReadForeign(BSEL_DROP, types_, names_, format);
    if (data) read_.push_back({format, data});
    return data;
  }

 private:
  std::vector<std::string> types_;
  std::vector<std::string> names_;
  mutable std::vector<std::pair<UINT, HANDLE>> read_;
};

struct DropState {
  std::deque<BackendDropEvent> pending;  // for the threads of their surfaces' windows
  // The drag under way.
  BackendSurface surface = 0;
  bool files = false;  // it offers file names
  std::unique_ptr<DropData> data;
  HWND over = 0;  // the window that takes it, under the pointer
  UINT effect = DROPEFFECT_NONE;  // what a drop there would do
};

DropState& Drops() {
  static DropState* state = new DropState;  // lives until the process ends, under the lock
  return *state;
}

// Whether the window or one of its parents is disabled (a frame under a modal dialog).
bool DisabledOrInDisabled(const Window* w) {
  for (; w && w->parent; w = w->parent) {
    if (w->style & WS_DISABLED) return true;
    if (!(w->style & WS_CHILD)) break;
  }
  return false;
}

// The window under the point, or its nearest parent, that takes the drag: one that accepts
// files for a drag of files, else one with a target. A disabled window takes nothing.
Window* TakerAt(const DropState& d, POINT point) {
  Window* under = WindowAtPoint(point);
  if (DisabledOrInDisabled(under)) return nullptr;
  for (Window* w = under; w && w->parent; w = w->parent) {
    if (d.files ? (w->exStyle & WS_EX_ACCEPTFILES) != 0 : w->dropTarget != nullptr) return w;
    if (!(w->style & WS_CHILD)) break;
  }
  return nullptr;
}

// Tells the target the drag left its window.
void LeaveTarget(UserGuard& lk, DropState& d) {
  const HWND over = d.over;
  d.over = 0;
  Window* w = over ? WindowGet(over) : nullptr;
  if (d.files || w == nullptr || w->dropTarget == nullptr) return;
  IDropTarget* target = w->dropTarget;
  lk.unlock();
  target->DragLeave(over);
  lk.lock();
}

void EndDrag(DropState& d) {
  d.surface = 0;
  d.files = false;
  d.data.reset();
  d.over = 0;
  d.effect = DROPEFFECT_NONE;
}

// The effect of a drag over the point, the target told of it as it entered or moved.
UINT DragOverPoint(UserGuard& lk, DropState& d, POINT point, DWORD keys) {
  Window* w = TakerAt(d, point);
  const HWND taker = w ? w->handle : 0;
  if (taker != d.over) LeaveTarget(lk, d);
  if (taker == 0) return DROPEFFECT_NONE;
  if (d.files) {
    d.over = taker;
    return DROPEFFECT_COPY;
  }
  if ((w = WindowGet(taker)) == nullptr || w->dropTarget == nullptr) return DROPEFFECT_NONE;
  IDropTarget* target = w->dropTarget;
  const bool entering = d.over != taker;
  d.over = taker;
  const DropData* data = d.data.get();
  lk.unlock();
  const DWORD effect = entering ? target->DragEnter(taker, data, keys, point)
                                : target->DragOver(taker, data, keys, point);
  lk.lock();
  return effect;
}

// The drop: the files posted to their window, or the data to the target; the effect it had.
UINT DropAtPoint(UserGuard& lk, DropState& d, POINT point, DWORD keys) {
  if (d.over == 0 || d.effect == DROPEFFECT_NONE) {
    LeaveTarget(lk, d);
    return DROPEFFECT_NONE;
  }
  const HWND over = d.over;
  d.over = 0;
  if (d.files) {
    lk.unlock();
    std::vector<uint8_t> list;
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    const std::vector<std::string> paths =
        BackendGet()->ReadSelection(BSEL_DROP, MIME_URI_LIST, &list)
            ? DropPathsFromUriList(list.data(), list.size(), host)
            : std::vector<std::string>();
    POINT at = point;
    ScreenToClient(over, &at);
    const HDROP drop = paths.empty() ? 0 : DropFilesMake(paths, at);
    const bool posted = drop && PostMessageA(over, WM_DROPFILES, (WPARAM)drop, 0);
    if (drop && !posted) DragFinish(drop);
    lk.lock();
    return posted ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
  Window* w = WindowGet(over);
  if (w == nullptr || w->dropTarget == nullptr) return DROPEFFECT_NONE;
  IDropTarget* target = w->dropTarget;
  const DropData* data = d.data.get();
  lk.unlock();
  const DWORD effect = target->Drop(over, data, keys, point);
  lk.lock();
  return effect;
}

// Drags from other programs may come to the window's top-level surface from now on.
void MarkDropAware(Window* w) {
  while (w->parent && (w->style & WS_CHILD)) w = w->parent;
  w->dropAware = true;
  if (w->top) BackendGet()->AcceptDrops(w->top->surface);
}

}  // namespace

void OnBackendDrop(const BackendDropEvent& e) {
  UserGuard lk = UserLock();
  Window* w = WindowOfSurface(e.surface);
  if (w == nullptr) {
    // A surface gone: the drag is refused.
    lk.unlock();
    if (e.kind == BD_DROP) BackendGet()->FinishDrop(e.surface, DROPEFFECT_NONE);
    else if (e.kind != BD_LEAVE) BackendGet()->AnswerDrop(e.surface, DROPEFFECT_NONE);
    return;
  }
  Drops().pending.push_back(e);
  PostLayer(w->queue, WM_LAYER_DROP, 0, 0);
}

void DropHandleLocked(UserGuard& lk) {
  DropState& d = Drops();
  if (d.pending.empty()) return;
  const BackendDropEvent e = d.pending.front();
  d.pending.pop_front();
  switch (e.kind) {
    case BD_ENTER: {
      LeaveTarget(lk, d);
      EndDrag(d);
      // The answers come with the moves that follow.
      lk.unlock();
      auto data = std::make_unique<DropData>(e.types);
      lk.lock();
      d.surface = e.surface;
      // File names go the files' way, unless a picture comes with them: a browser offers the
      // picture's address beside the picture itself.
      d.files = std::find(e.types.begin(), e.types.end(), MIME_URI_LIST) != e.types.end() &&
                !data->Offers(CF_DIB);
      d.data = std::move(data);
      break;
    }
    case BD_OVER:
      if (d.surface != e.surface) break;
      d.effect = DragOverPoint(lk, d, e.point, e.keys);
      BackendGet()->AnswerDrop(e.surface, d.effect);
      break;
    case BD_LEAVE:
      if (d.surface != e.surface) break;
      LeaveTarget(lk, d);
      EndDrag(d);
      break;
    case BD_DROP: {
      if (d.surface != e.surface) {
        BackendGet()->FinishDrop(e.surface, DROPEFFECT_NONE);
        break;
      }
      const UINT effect = DropAtPoint(lk, d, e.point, e.keys);
      BackendGet()->FinishDrop(e.surface, effect);
      EndDrag(d);
      break;
    }
  }
}

BOOL RegisterDragDrop(HWND window, IDropTarget* target) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr || target == nullptr || w->dropTarget) return FALSE;
  w->dropTarget = target;
  MarkDropAware(w);
  return TRUE;
}

BOOL RevokeDragDrop(HWND window) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr || w->dropTarget == nullptr) return FALSE;
  w->dropTarget = nullptr;
  return TRUE;
}

void DragAcceptFiles(HWND window, BOOL accept) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return;
  if (!accept) {
    w->exStyle &= ~(DWORD)WS_EX_ACCEPTFILES;
    return;
  }
  w->exStyle |= WS_EX_ACCEPTFILES;
  MarkDropAware(w);
}
