/*
 * Simulates a display in memory, so that a window layer can run and be inspected without a screen.
 * One process-wide object keeps the surfaces, their stacking order, the pointer and the tablet
 * behind a mutex; the window layer drives it through Backend, and the free functions drive the
 * same object from the display's side. Injected keys and pointer actions become a BackendEvent
 * that Emit hands to the registered sink on the caller's thread. Key state lives outside the
 * object, in g_locks and g_mods. Pixels arrive through Present and are read back per surface or
 * composed by Screenshot.
 */
#include "platform/backend/headless/headless.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/backend/keys.h"
#include "platform/base/tick.h"
#include "platform/gdi/png.h"
#include "platform/gdi/screen.h"

namespace {

// The lock keys that are on, turned by their presses and by SetLockKeys.
std::atomic<UINT> g_locks{0};

// Held by unique_ptr in surfaces_, so its address stays the same until it is destroyed; Pixels
// returns a pointer into it.
struct HeadlessSurface {
  HeadlessSurfaceState state;
  Surface pixels;
};

// Methods that touch the surfaces, the pointer or the tablet take lock_ themselves, while the
// private helpers expect it to be held already. The mutex is not recursive, so a method holding it
// must not call another one that locks.
class Headless : public Backend {
 public:
  SIZE ScreenSize() override { return GdiScreenSize(); }

  RECT WorkArea() override {
    const SIZE s = GdiScreenSize();
    return {0, 0, s.cx, s.cy};
  }

  BackendSurface CreateSurface(const BackendSurfaceDesc& desc) override {
    std::lock_guard<std::mutex> guard(lock_);
    auto made = std::make_unique<HeadlessSurface>();
    made->state.rect = desc.rect;
    made->state.frame = desc.frame;
    made->state.owner = desc.owner;
    made->state.topmost = desc.topmost;
    made->state.title = desc.title;
    BackendFitPixels(&made->pixels, desc.rect);
    // Ids count up from 1 and are not reused, which leaves 0 free to mean no surface.
    const BackendSurface id = ++lastId_;
    surfaces_[id] = std::move(made);
    stack_.insert(stack_.begin() + TopIndex(desc.topmost), id);
    return id;
  }

  void DestroySurface(BackendSurface surface) override {
    std::lock_guard<std::mutex> guard(lock_);
    surfaces_.erase(surface);
    // The id has to leave both containers under the same lock: TopIndex and Screenshot use what
    // Find returns for a stacked id without a null check.
    stack_.erase(std::remove(stack_.begin(), stack_.end(), surface), stack_.end());
    if (grab_ == surface) grab_ = 0;
  }

  // Changes neither the stack nor the pixels, so a surface shown again comes back at its old place
  // with its old contents.
  void ShowSurface(BackendSurface surface, bool show, bool) override {
    std::lock_guard<std::mutex> guard(lock_);
    if (HeadlessSurface* s = Find(surface)) s->state.visible = show;
  }

  void MoveSurface(BackendSurface surface, const RECT& rect) override {
    std::lock_guard<std::mutex> guard(lock_);
    if (HeadlessSurface* s = Find(surface)) {
      s->state.rect = rect;
      BackendFitPixels(&s->pixels, rect);  // what was presented stays where it fits
    }
  }

  void SetSurfaceTitle(BackendSurface surface, const std::string& title) override {
    std::lock_guard<std::mutex> guard(lock_);
    if (HeadlessSurface* s = Find(surface)) s->state.title = title;
  }

  void StackSurface(BackendSurface surface, BackendSurface above) override {
    std::lock_guard<std::mutex> guard(lock_);
    HeadlessSurface* s = Find(surface);
    // Stacking a surface on itself must stop here: once it is erased from the list, the search for
    // above would fail and it would jump to the top of its kind.
    if (s == nullptr || surface == above) return;
    stack_.erase(std::remove(stack_.begin(), stack_.end(), surface), stack_.end());
    // Searched after the erase, which shifts the elements and would invalidate an earlier
    // iterator.
    auto at = std::find(stack_.begin(), stack_.end(), above);
    // The list runs top first, so at + 1 is the place directly below above: in {7, 5, 3}, stacking
    // 3 against 7 gives {7, 3, 5}.
    if (above == 0 || at == stack_.end())
      stack_.insert(stack_.begin() + TopIndex(s->state.topmost), surface);
    else
      stack_.insert(at + 1, surface);
  }

  void Present(BackendSurface surface, const Surface& pixels, const RECT* rects,
               int count) override {
    std::lock_guard<std::mutex> guard(lock_);
    HeadlessSurface* s = Find(surface);
    // Pixels of another depth are dropped and not counted as a present, whereas a call with no
    // rectangles still counts.
    if (s == nullptr || pixels.bits != 32) return;
    ++s->state.presents;
    for (int i = 0; i < count; ++i) BackendCopyPixels(pixels, {0, 0}, &s->pixels, rects[i]);
  }

  void SetCursor(const BackendCursor* cursor) override {
    cursorShown_ = cursor != nullptr;
    cursorId_ = cursor ? cursor->systemId : 0;
  }

  // The grab is only recorded for reading back; Emit does not route events by it.
  void GrabPointer(BackendSurface surface) override {
    std::lock_guard<std::mutex> guard(lock_);
    grab_ = surface;
  }

  // Does not move the pointer: a new confinement takes effect at the next move or warp.
  void ConfinePointer(const RECT* rect) override {
    std::lock_guard<std::mutex> guard(lock_);
    confined_ = rect != nullptr;
    if (rect) confinement_ = *rect;
  }

  void WarpPointer(POINT point) override {
    std::lock_guard<std::mutex> guard(lock_);
    pointer_ = Confine(point);
  }

  void SetEventSink(BackendEventSink sink) override { sink_ = sink; }

  UINT LockKeys() override { return g_locks; }
  // Other bits are masked off. No key event goes out, unlike a press of a lock key through
  // HeadlessKey.
  void SetLockKeys(UINT locks) override { g_locks = locks & (LOCK_CAPS | LOCK_NUM | LOCK_SCROLL); }
  void SynthesizeKey(UINT vk, bool down) override { HeadlessKey(vk, down); }

  bool OpenTablet(BackendSurface surface, BackendTabletInfo* info) override {
    std::lock_guard<std::mutex> guard(lock_);
    if (!tabletAttached_ || Find(surface) == nullptr) return false;
    *info = tablet_;
    tabletOpen_ = true;
    pens_.clear();
    return true;
  }
  void CloseTablet() override {
    std::lock_guard<std::mutex> guard(lock_);
    tabletOpen_ = false;
    pens_.clear();
  }
  // The caller's array needs room for BACKEND_PEN_QUEUE packets, the most that Pen lets gather.
  int TakePenPackets(BackendPenPacket* out) override {
    std::lock_guard<std::mutex> guard(lock_);
    const int n = (int)pens_.size();
    std::copy(pens_.begin(), pens_.end(), out);
    pens_.clear();
    return n;
  }
  void AttachTablet(const BackendTabletInfo* info) {
    std::lock_guard<std::mutex> guard(lock_);
    // Taking the tablet away only makes later opens fail; one already open stays open until
    // CloseTablet.
    tabletAttached_ = info != nullptr;
    if (info) tablet_ = *info;
  }
  void Pen(const BackendPenPacket& packet) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!tabletOpen_) return;
    // A full queue loses its oldest packet, so the newest reports survive when nobody collects
    // them.
    if (pens_.size() == (size_t)BACKEND_PEN_QUEUE) pens_.pop_front();
    pens_.push_back(packet);
  }

  // Hands an event to the window layer, with pointer positions held in the confinement.
  void Emit(BackendEvent event) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      // A move updates pointer_ first, then the pointer events below take their position from it,
      // so any point a button or wheel event came with is overwritten.
      if (event.kind == BE_POINTER_MOVE) pointer_ = Confine(event.point);
      if (event.kind == BE_BUTTON_DOWN || event.kind == BE_BUTTON_UP ||
          event.kind == BE_WHEEL || event.kind == BE_HWHEEL || event.kind == BE_POINTER_MOVE)
        event.point = pointer_;
    }
    // Called with lock_ released, since a sink that calls back into this backend would otherwise
    // deadlock. Loading the sink once ensures that the pointer tested is the one called.
    if (BackendEventSink sink = sink_.load()) sink(event);
  }

  bool GetState(BackendSurface surface, HeadlessSurfaceState* out) {
    std::lock_guard<std::mutex> guard(lock_);
    const HeadlessSurface* s = Find(surface);
    if (s == nullptr) return false;
    *out = s->state;
    return true;
  }

  // The result is used after lock_ is released: it is valid until the surface is destroyed, and
  // its contents change with later presents and moves.
  const Surface* Pixels(BackendSurface surface) {
    std::lock_guard<std::mutex> guard(lock_);
    const HeadlessSurface* s = Find(surface);
    return s ? &s->pixels : nullptr;
  }

  bool Copy(BackendSurface surface, Surface* out) {
    std::lock_guard<std::mutex> guard(lock_);
    const HeadlessSurface* s = Find(surface);
    if (s == nullptr) return false;
    *out = s->pixels;
    // The assignment copied the source's pixel pointer too; this points the copy at its own
    // storage, so it no longer depends on the surface.
    out->pixels = out->storage.data();
    return true;
  }

  std::vector<BackendSurface> Stack() {
    std::lock_guard<std::mutex> guard(lock_);
    return stack_;
  }

  bool Screenshot(Surface* out) {
    std::lock_guard<std::mutex> guard(lock_);
    const SIZE size = GdiScreenSize();
    if (!SurfaceInit(out, size.cx, size.cy, 32)) return false;
    // Painted from the bottom of the stack up, so higher surfaces cover lower ones.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
      const HeadlessSurface* s = Find(*it);
      const RECT& r = s->state.rect;
      if (s->state.visible && s->state.frame != BF_OVERLAY)
        BackendCopyPixels(s->pixels, {r.left, r.top}, out, r);
    }
    // Overlays show above everything, where their pixels are not 0.
    for (const auto& [id, s] : surfaces_) {
      if (!s->state.visible || s->state.frame != BF_OVERLAY) continue;
      const RECT& r = s->state.rect;
      for (int y = 0; y < s->pixels.height; ++y) {
        const int sy = r.top + y;
        if (sy < 0 || sy >= out->height) continue;
        const uint32_t* from = SurfaceRow(s->pixels, y);
        uint32_t* to = SurfaceRow(*out, sy);
        for (int x = 0; x < s->pixels.width; ++x) {
          const int sx = r.left + x;
          if (from[x] != 0 && sx >= 0 && sx < out->width) to[sx] = from[x];
        }
      }
    }
    return true;
  }

  POINT Pointer() {
    std::lock_guard<std::mutex> guard(lock_);
    return pointer_;
  }
  // A hidden pointer reports 0.
  UINT CursorId() const { return cursorShown_ ? cursorId_.load() : 0; }
  bool CursorShown() const { return cursorShown_; }
  BackendSurface Grab() {
    std::lock_guard<std::mutex> guard(lock_);
    return grab_;
  }
  // Leaves rect untouched when there is no confinement; a null rect just asks whether there is
  // one.
  bool Confinement(RECT* rect) {
    std::lock_guard<std::mutex> guard(lock_);
    if (confined_ && rect) *rect = confinement_;
    return confined_;
  }

 private:
  HeadlessSurface* Find(BackendSurface id) {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? nullptr : it->second.get();
  }

  // Where a surface of its kind goes on top: above everything for topmost ones, else below
  // the topmost ones.
  size_t TopIndex(bool topmost) {
    if (topmost) return 0;
    // Counts the topmost surfaces at the head of the list: with two of them above three ordinary
    // ones, the result is 2.
    size_t i = 0;
    while (i < stack_.size() && Find(stack_[i])->state.topmost) ++i;
    return i;
  }

  // Right and bottom edges are exclusive, hence the - 1. On an 800-pixel-wide screen with a
  // confinement from 100 to 200, x = 900 becomes 799 and then 199. The screen must be at least one
  // pixel each way, as std::clamp needs low <= high.
  POINT Confine(POINT p) const {
    const SIZE size = GdiScreenSize();
    p.x = std::clamp<LONG>(p.x, 0, size.cx - 1);
    p.y = std::clamp<LONG>(p.y, 0, size.cy - 1);
    // An empty or inverted rectangle is ignored, because it would give std::clamp a low bound
    // above the high one.
    if (confined_ && confinement_.right > confinement_.left &&
        confinement_.bottom > confinement_.top) {
      p.x = std::clamp<LONG>(p.x, confinement_.left, confinement_.right - 1);
      p.y = std::clamp<LONG>(p.y, confinement_.top, confinement_.bottom - 1);
    }
    return p;
  }

  std::mutex lock_;
  std::map<BackendSurface, std::unique_ptr<HeadlessSurface>> surfaces_;
  // Holds exactly the ids that are keys of surfaces_, each once.
  std::vector<BackendSurface> stack_;  // top first
  BackendSurface lastId_ = 0;
  std::atomic<BackendEventSink> sink_{nullptr};
  POINT pointer_ = {0, 0};
  std::atomic<UINT> cursorId_{0};
  std::atomic<bool> cursorShown_{true};
  BackendSurface grab_ = 0;
  bool confined_ = false;
  RECT confinement_ = {0, 0, 0, 0};
  bool tabletAttached_ = false;
  bool tabletOpen_ = false;
  BackendTabletInfo tablet_;
  std::deque<BackendPenPacket> pens_;
};

Headless& Instance() {
  // Never deleted, so no destructor runs at exit and code in static destructors can still reach
  // it.
  static Headless* headless = new Headless;  // lives until the process ends
  return *headless;
}

// The injected state of the keys that change what a key types.
struct Modifiers {
  // Left, right and neutral codes share one flag, so the last event for any of them decides it.
  std::atomic<bool> shift{false}, control{false}, alt{false};
};
Modifiers g_mods;

}  // namespace

Backend* HeadlessBackend() { return &Instance(); }

// State changes come before the event is built, so the character and the sink both see the key's
// effect. Locks turn on the press alone; turning on the release as well would undo it.
void HeadlessKey(UINT vk, bool down) {
  switch (vk) {
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: g_mods.shift = down; break;
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: g_mods.control = down; break;
    case VK_MENU: case VK_LMENU: case VK_RMENU: g_mods.alt = down; break;
    case VK_CAPITAL: if (down) g_locks ^= LOCK_CAPS; break;
    case VK_NUMLOCK: if (down) g_locks ^= LOCK_NUM; break;
    case VK_SCROLL: if (down) g_locks ^= LOCK_SCROLL; break;
    default: break;
  }
  BackendEvent e;
  e.kind = down ? BE_KEY_DOWN : BE_KEY_UP;
  e.key = vk;
  e.scanCode = KeymapScanCode(vk);
  e.extended = KeymapIsExtended(vk);
  if (down) e.text[0] = (char)KeymapCharOf(vk, g_mods.shift, g_mods.control, (g_locks & LOCK_CAPS) != 0);
  Instance().Emit(e);
}

void HeadlessPress(UINT vk) {
  HeadlessKey(vk, true);
  HeadlessKey(vk, false);
}

void HeadlessType(LPCSTR text) {
  for (LPCSTR p = text; *p; ++p) {
    UINT vk;
    bool shift;
    if (!KeymapKeyOf((BYTE)*p, &vk, &shift)) continue;
    // A Shift that is already held is left alone, so the release below cannot drop the caller's
    // own.
    const bool press = shift && !g_mods.shift;
    if (press) HeadlessKey(VK_SHIFT, true);
    HeadlessPress(vk);
    if (press) HeadlessKey(VK_SHIFT, false);
  }
}

void HeadlessMouseMove(int x, int y) {
  BackendEvent e;
  e.kind = BE_POINTER_MOVE;
  e.point = {x, y};
  Instance().Emit(e);
}

void HeadlessButton(int button, bool down) {
  BackendEvent e;
  e.kind = down ? BE_BUTTON_DOWN : BE_BUTTON_UP;
  e.button = button;
  Instance().Emit(e);
}

void HeadlessClick(int x, int y, int button) {
  // The move must come first, because button events take the stored pointer position; a confined
  // pointer therefore clicks at the clamped point.
  HeadlessMouseMove(x, y);
  HeadlessButton(button, true);
  HeadlessButton(button, false);
}

void HeadlessWheel(int delta, bool tilted) {
  BackendEvent e;
  e.kind = tilted ? BE_HWHEEL : BE_WHEEL;
  e.wheel = delta;
  Instance().Emit(e);
}

void HeadlessFocus(BackendSurface surface, bool in) {
  BackendEvent e;
  e.kind = in ? BE_FOCUS_IN : BE_FOCUS_OUT;
  e.surface = surface;
  Instance().Emit(e);
}

void HeadlessRequestClose(BackendSurface surface) {
  BackendEvent e;
  e.kind = BE_CLOSE;
  e.surface = surface;
  Instance().Emit(e);
}

void HeadlessReportMoved(BackendSurface surface, const RECT& rect) {
  BackendEvent e;
  e.kind = BE_MOVED;
  e.surface = surface;
  e.rect = rect;
  Instance().Emit(e);
}

void HeadlessUserMove(BackendSurface surface, const RECT& rect) {
  // Moved before it is reported, so a sink that asks for the surface's state finds the new
  // rectangle.
  Instance().MoveSurface(surface, rect);
  HeadlessReportMoved(surface, rect);
}

void HeadlessAttachTablet(const BackendTabletInfo* info) { Instance().AttachTablet(info); }

void HeadlessPen(const BackendPenPacket& packet) { Instance().Pen(packet); }

void HeadlessClockStart(DWORD now) { TickSetVirtual(now); }

void HeadlessClockAdvance(DWORD ms) {
  // The tick count moves before the event, so the sink sees the new time. One call sends one
  // BE_CLOCK, however many milliseconds it covers.
  TickAdvance(ms);
  BackendEvent e;
  e.kind = BE_CLOCK;
  Instance().Emit(e);
}

void HeadlessClockStop() { TickUseRealClock(); }

BOOL HeadlessGetSurface(BackendSurface surface, HeadlessSurfaceState* state) {
  return Instance().GetState(surface, state);
}

std::vector<BackendSurface> HeadlessStack() { return Instance().Stack(); }

const Surface* HeadlessPixels(BackendSurface surface) { return Instance().Pixels(surface); }

BOOL HeadlessScreenshot(Surface* out) { return Instance().Screenshot(out); }

BOOL HeadlessWritePng(BackendSurface surface, LPCSTR path) {
  Surface copy;
  // Writes from a copy, so lock_ is not held during file output; an unknown surface returns false
  // before the path is used.
  return Instance().Copy(surface, &copy) && SurfaceWritePng(copy, path);
}

BOOL HeadlessWriteScreenPng(LPCSTR path) {
  Surface screen;
  return HeadlessScreenshot(&screen) && SurfaceWritePng(screen, path);
}

POINT HeadlessPointer() { return Instance().Pointer(); }
UINT HeadlessCursorId() { return Instance().CursorId(); }
bool HeadlessCursorShown() { return Instance().CursorShown(); }
BackendSurface HeadlessGrab() { return Instance().Grab(); }
bool HeadlessConfinement(RECT* rect) { return Instance().Confinement(rect); }
