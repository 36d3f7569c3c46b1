// Painting: update regions, the pixels of top-level windows and their presentation, paint
// contexts, window contexts and scrolling.
#include <algorithm>
#include <cstring>

#include "platform/base/lasterror.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/region.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/user_internal.h"

namespace {

// Each window carries an update region in its own client coordinates plus flags for erasing, a
// dirty frame and internal paints. The invalidating functions add to these and wake the window's
// queue, FindPaintWindow picks a window that has something pending, and BeginPaint takes the
// pending state and hands out a context clipped to it. Contexts draw into the pixels of the root
// window, and a record in the shared list of contexts remembers the box to present when the
// context is released. Functions ending in Locked expect the caller to hold the window layer's
// lock. A sent message can destroy windows, so a handle is looked up again before its window is
// used further.
RECT ClientBounds(const Window* w) {
  return {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

// UpdateNow and ContextRegion ask this for a single window. FindPaintIn compares with the locked
// window itself instead, because its walk comes down from the root and so never gets below it.
bool LockedOut(const Window* w) {
  const Window* locked = UserStateGet().locked;
  return locked && InTree(locked, w);
}

}  // namespace

// Shows what the calling thread has drawn through contexts that are still open. The records stay
// in the list, so the contexts remain usable and ReleaseContext still finds them.
void PresentDrawnContextsLocked() {
  const std::thread::id self = std::this_thread::get_id();
  for (const DcRecord& record : UserStateGet().dcs) {
    if (record.thread != self) continue;
    DeviceContext* d = DcGet(record.dc);
    if (d == nullptr || !d->clipUsed) continue;
    // Clearing the mark makes a later call skip this context until something has been drawn
    // through it again.
    d->clipUsed = false;
    if (record.overlay)
      OverlayPresentLocked(record.box);
    else if (Window* root = WindowGet(record.root))
      PresentLocked(root, record.box);
  }
}

// `area` is in the client coordinates of `w`. The part inside the client area joins the update
// region, then each visible child gets its share, moved into its own coordinates, by recursion.
void InvalidateRegionLocked(Window* w, const PixelRegion& area, bool erase, bool allChildren) {
  // The desktop is the window without a parent and takes no update region here; InvalidateLocked
  // handles it by going over its children.
  if (w == nullptr || w->parent == nullptr) return;
  PixelRegion part;
  PixelRegion bounds;
  RgnSetRect(&bounds, ClientBounds(w));
  RgnCombine(&part, area, bounds, RGN_AND);
  if (RgnKind(part) != NULLREGION) {
    RgnCombine(&w->update, w->update, part, RGN_OR);
    // The flag is only ever raised here. A later call without `erase` leaves an earlier request
    // standing until painting or validation clears it.
    if (erase) w->erase = true;
    WakeQueue(w->queue);
  }
  if (!allChildren && (w->style & WS_CLIPCHILDREN)) return;
  for (Window* c : w->children) {
    if (!(c->style & WS_VISIBLE)) continue;
    PixelRegion under;
    PixelRegion box;
    RgnSetRect(&box, c->rect);
    RgnCombine(&under, area, box, RGN_AND);
    if (RgnKind(under) == NULLREGION) continue;
    const RECT& b = under.box;
    // `under` already lies within the child's outer rectangle, so a box reaching past the client
    // rectangle means that some of the frame was hit and has to be drawn again too.
    if (b.left < c->client.left || b.top < c->client.top || b.right > c->client.right ||
        b.bottom > c->client.bottom)
      InvalidateFrameLocked(c);
    // From the parent's client coordinates to the child's. With a frameless child at {10, 20, 110,
    // 120} and the area {0, 0, 50, 50}, `under` is {10, 20, 50, 50} and becomes {0, 0, 40, 30}.
    RgnOffset(&under, -c->client.left, -c->client.top);
    InvalidateRegionLocked(c, under, erase, allChildren);
  }
}

namespace {

// A dirty frame counts even with an empty update region, because WM_NCPAINT is sent from
// BeginPaint. An internal paint asks for WM_PAINT with nothing invalid at all.
bool NeedsPaint(const Window* w) {
  return RgnKind(w->update) != NULLREGION || w->frameDirty || w->internalPaint;
}

// The walk goes down from the top: it passes over the locked window's tree at its root.
Window* FindPaintIn(Window* w, ThreadQueue* q, HWND filter, const Window* locked) {
  // Returning here drops the whole subtree: children of a hidden window are not painted, whatever
  // their own style says.
  if (!(w->style & WS_VISIBLE) || w == locked) return nullptr;
  // A window of another queue is passed over but its children are still searched, since they may
  // belong to `q`. The parent is tested before its children, so it paints first.
  if (w->queue == q && NeedsPaint(w) && FilterCovers(filter, w->handle)) return w;
  // The front of the list is the top of the Z order, so the reverse walk takes the lowest sibling
  // first.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (Window* found = FindPaintIn(*it, q, filter, locked)) return found;
  return nullptr;
}

// The region a window's context may draw in, in its root's pixel coordinates; nothing while
// the window is locked, unless the context draws `throughLock`.
void ContextRegion(const Window* w, bool client, bool throughLock, PixelRegion* out) {
  // The caller still gets a valid context, only with an empty region, so drawing through it
  // changes no pixels.
  if (LockedOut(w) && !throughLock) {
    RgnSetEmpty(out);
    return;
  }
  // The parent's visible region is taken without cutting out its children; otherwise the child
  // asking for the context would be cut out of its own drawing area.
  if (client && w->cls && (w->cls->style & CS_PARENTDC) && !IsTopLevel(w))
    VisibleRegion(w->parent, true, false, out);
  else
    VisibleRegion(w, client, (w->style & WS_CLIPCHILDREN) != 0, out);
}

// `limit` is in the root's pixel coordinates, like the region it is combined with, so callers
// shift a client region by SurfaceOffset first. The result is 0 when the root has no surface yet.
HDC MakeContext(Window* w, bool client, const PixelRegion* limit, bool throughLock = false) {
  Window* root = RootOf(w);
  if (root == nullptr || !root->top) return 0;
  PixelRegion region;
  ContextRegion(w, client, throughLock, &region);
  if (limit) RgnCombine(&region, region, *limit, RGN_AND);
  const HDC dc = GdiCreateSurfaceDC(&root->top->pixels, SurfaceOffset(w, client), &region);
  if (dc == 0) return 0;
  DcRecord record;
  record.dc = dc;
  record.window = w->handle;
  record.root = root->handle;
  record.box = region.box;
  // The record lets ReleaseContext find the box to present, and lets DropSurfaceLocked find the
  // contexts that would outlive their pixels.
  UserStateGet().dcs.push_back(record);
  return dc;
}

// Presents what a context could draw and forgets it; false for an unknown context.
bool ReleaseContext(HDC dc) {
  auto& dcs = UserStateGet().dcs;
  for (auto it = dcs.begin(); it != dcs.end(); ++it) {
    if (it->dc != dc) continue;
    if (it->overlay) {
      // A context of the screen that drew nothing (one that only made a compatible bitmap)
      // has nothing to show.
      const DeviceContext* d = DcGet(dc);
      if (d && d->clipUsed) OverlayPresentLocked(it->box);
    }
    else if (Window* root = WindowGet(it->root)) PresentLocked(root, it->box);
    // Erasing ends the life of the iterator, so the box is presented before this and DeleteDC
    // below takes the parameter rather than the record's field.
    dcs.erase(it);
    DeleteDC(dc);
    return true;
  }
  return false;
}

// The pixels of a region handle, or null for a handle that is not a region.
PixelRegion* RegionOf(HRGN region) {
  auto* r = GdiGet<RegionObject>(region, HK_REGION);
  return r ? &r->region : nullptr;
}

// Paints now what the window and its children have to paint, parents first.
void UpdateNow(UserGuard& lk, HWND hwnd, bool children) {
  Window* w = WindowGet(hwnd);
  // A hidden or locked window ends the recursion for its children as well. What they have pending
  // stays in their update regions for later.
  if (w == nullptr || !VisibleLocked(w) || LockedOut(w)) return;
  if (NeedsPaint(w)) {
    SendLocked(lk, hwnd, WM_PAINT, 0, 0);
    if ((w = WindowGet(hwnd)) == nullptr) return;
  }
  if (!children) return;
  // Handles are collected first because a WM_PAINT handler may create, destroy or reorder children
  // while the list is walked. A handle that has died by its turn is caught by the lookup at the
  // top.
  std::vector<HWND> list;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) list.push_back((*it)->handle);
  for (HWND c : list) UpdateNow(lk, c, true);
}

// Moves the pixels of `area` (surface coordinates) by (dx, dy) where both the source and the
// destination lie in `visible`; returns the destination pixels that were filled.
void ShiftPixels(Surface* s, const RECT& area, int dx, int dy, const PixelRegion& visible,
                 PixelRegion* filled) {
  RgnBuilder builder;
  const int h = area.bottom - area.top;
  for (int i = 0; i < h; ++i) {
    // Rows are taken from the end the pixels move towards, so a source row is read before it is
    // overwritten. With rows 0 to 9 and dy = 3, row 9 is filled from row 6 first; going down from
    // row 3 instead, row 6 would later read a row 3 that had already changed.
    const int y = dy > 0 ? area.bottom - 1 - i : area.top + i;
    const int sy = y - dy;
    // Rows whose source lies outside the area are left alone and not reported as filled. With dy =
    // 3 these are the top three rows, which the caller then counts as uncovered.
    if (y < 0 || y >= s->height || sy < area.top || sy >= area.bottom || sy < 0 || sy >= s->height)
      continue;
    // The source row is copied because with dy = 0 it is also the destination, and writing to the
    // right would overwrite pixels still to be read.
    std::vector<uint32_t> row(SurfaceRow(*s, sy), SurfaceRow(*s, sy) + s->width);
    uint32_t* dst = SurfaceRow(*s, y);
    for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, s->width); ++x) {
      const int sx = x - dx;
      if (sx < area.left || sx >= area.right || sx < 0 || sx >= s->width) continue;
      // Windows of one root share these pixels. Testing the source keeps a covering window's
      // pixels from being dragged along, and testing the destination keeps this window from
      // drawing over it.
      if (!RgnContains(visible, x, y) || !RgnContains(visible, sx, sy)) continue;
      dst[x] = row[(size_t)sx];
      builder.AddSpan(y, x, x + 1);
    }
  }
  builder.Finish(filled);
}

}  // namespace

void InvalidateLocked(Window* w, const RECT* rect, bool erase, bool children) {
  if (w == nullptr) return;
  // For the desktop `rect` is not used: each top-level window is invalidated whole, with its frame
  // and its children.
  if (w->parent == nullptr) {
    for (Window* top : w->children) {
      InvalidateLocked(top, nullptr, erase, true);
      InvalidateFrameLocked(top);
    }
    return;
  }
  PixelRegion area;
  RgnSetRect(&area, rect ? *rect : ClientBounds(w));
  InvalidateRegionLocked(w, area, erase, children);
}

void InvalidateFrameLocked(Window* w) {
  if (w == nullptr || w->parent == nullptr) return;
  const bool hasFrame = w->rect.left != w->client.left || w->rect.top != w->client.top ||
                        w->rect.right != w->client.right || w->rect.bottom != w->client.bottom;
  // A window whose client area fills its whole rectangle has no frame to draw, so it is neither
  // marked nor woken for one.
  if (!hasFrame) return;
  w->frameDirty = true;
  WakeQueue(w->queue);
}

void ValidateLocked(Window* w, const RECT* rect) {
  // Without a rectangle the erase flag and the internal paint go too, while a rectangle only cuts
  // its part out of the region. A dirty frame stays pending in both cases.
  if (rect == nullptr) {
    RgnSetEmpty(&w->update);
    w->erase = false;
    w->internalPaint = false;
    return;
  }
  PixelRegion cut;
  RgnSetRect(&cut, *rect);
  RgnCombine(&w->update, w->update, cut, RGN_DIFF);
  // Without this, a later invalidation that asks for no erasing would inherit the old request.
  if (RgnKind(w->update) == NULLREGION) w->erase = false;
}

Window* FindPaintWindow(ThreadQueue* q, HWND filter) {
  const UserState& u = UserStateGet();
  // Locking the desktop holds back all painting, so the search does not even start.
  if (u.locked == u.desktop) return nullptr;
  for (Window* top : u.desktop->children)
    if (Window* found = FindPaintIn(top, q, filter, u.locked)) return found;
  return nullptr;
}

// `surfaceRect` is in the root's pixel coordinates. It is cut to the pixel bounds, and a rectangle
// wholly outside them sends nothing to the display.
void PresentLocked(Window* root, const RECT& surfaceRect) {
  if (root == nullptr || !root->top || root->top->surface == 0) return;
  const Surface& p = root->top->pixels;
  RECT r;
  const RECT bounds = {0, 0, p.width, p.height};
  if (!IntersectRect(&r, &surfaceRect, &bounds)) return;
  BackendGet()->Present(root->top->surface, p, &r, 1);
}

// The first call creates the pixels and the surface, taking frame kind, title, owner and topmost
// state as they are at that moment. Later calls only fit the pixels to the window's size.
bool EnsureSurfaceLocked(Window* w) {
  if (!w->top) {
    auto top = std::make_unique<TopLevelSurface>();
    // `w->top` is set only at the end, so a failure here leaves the window without a surface and a
    // later call can try again.
    if (!BackendFitPixels(&top->pixels, w->rect)) return false;
    BackendSurfaceDesc desc;
    desc.rect = w->rect;
    // The display hears which windows are tool windows (roll-ups, floating bars).
    const bool framed = (w->style & WS_CAPTION) == WS_CAPTION || (w->style & WS_THICKFRAME);
    // WS_CAPTION is made of two style bits and the test above wants both, so a window with a plain
    // border and no sizing frame counts as a popup.
    desc.frame = !framed                             ? BF_POPUP
                 : (w->exStyle & WS_EX_TOOLWINDOW) ? BF_SELF_FRAMED
                                                   : BF_DECORATED;
    desc.title = w->text;
    desc.owner = w->owner && w->owner->top ? w->owner->top->surface : 0;
    desc.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
    top->surface = BackendGet()->CreateSurface(desc);
    if (w->dropAware) BackendGet()->AcceptDrops(top->surface);
    w->top = std::move(top);
    return true;
  }
  // The pixels keep their place: open contexts over them stay valid.
  return BackendFitPixels(&w->top->pixels, w->rect);
}

// The contexts go first because they draw into pixels that resetting `top` frees. The match is on
// the root, so contexts of child windows are deleted as well.
void DropSurfaceLocked(Window* w) {
  if (!w->top) return;
  auto& dcs = UserStateGet().dcs;
  for (auto it = dcs.begin(); it != dcs.end();) {
    if (it->root == w->handle) {
      DeleteDC(it->dc);
      it = dcs.erase(it);
    } else {
      ++it;
    }
  }
  BackendGet()->DestroySurface(w->top->surface);
  w->top.reset();
}

BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase) {
  UserGuard lk = UserLock();
  Window* w = window ? WindowGet(window) : UserStateGet().desktop;
  if (w == nullptr) return FALSE;
  InvalidateLocked(w, rect, erase != FALSE, false);
  return TRUE;
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return FALSE;
  if (region == 0) {
    InvalidateLocked(w, nullptr, erase != FALSE, false);
    return TRUE;
  }
  const PixelRegion* r = RegionOf(region);
  if (r == nullptr) return FALSE;
  InvalidateRegionLocked(w, *r, erase != FALSE, false);
  return TRUE;
}

BOOL ValidateRect(HWND window, LPCRECT rect) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return FALSE;
  ValidateLocked(w, rect);
  return TRUE;
}

BOOL ValidateRgn(HWND window, HRGN region) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return FALSE;
  if (region == 0) {
    ValidateLocked(w, nullptr);
    return TRUE;
  }
  const PixelRegion* r = RegionOf(region);
  if (r == nullptr) return FALSE;
  RgnCombine(&w->update, w->update, *r, RGN_DIFF);
  if (RgnKind(w->update) == NULLREGION) w->erase = false;
  return TRUE;
}

BOOL UpdateWindow(HWND window) {
  UserGuard lk = UserLock();
  if (WindowGet(window) == nullptr) return FALSE;
  UpdateNow(lk, window, true);
  return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return FALSE;
  const bool any = RgnKind(w->update) != NULLREGION;
  if (rect) *rect = any ? w->update.box : RECT{0, 0, 0, 0};
  // The flag is cleared before the message is sent, so BeginPaint does not erase a second time and
  // a handler that invalidates with erasing again keeps its new request.
  if (erase && any && w->erase) {
    w->erase = false;
    // The copy is shifted to surface coordinates for the context, while the window's own region
    // stays in client coordinates and stays invalid.
    PixelRegion limit = w->update;
    const POINT o = SurfaceOffset(w, true);
    RgnOffset(&limit, o.x, o.y);
    const HDC dc = MakeContext(w, true, &limit);
    SendLocked(lk, window, WM_ERASEBKGND, (WPARAM)dc, 0);
    ReleaseContext(dc);
  }
  return any;
}

int GetUpdateRgn(HWND window, HRGN region, BOOL erase) {
  RECT unused;
  // Erasing runs first, under the lock GetUpdateRect takes for itself. The window and the region
  // are looked up only afterwards, since the WM_ERASEBKGND handler may have changed either.
  if (erase) GetUpdateRect(window, &unused, TRUE);
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  PixelRegion* r = RegionOf(region);
  if (w == nullptr || r == nullptr) return RGN_ERROR;
  *r = w->update;
  return RgnKind(*r);
}

BOOL RedrawWindow(HWND window, LPCRECT rect, HRGN region, UINT flags) {
  UserGuard lk = UserLock();
  Window* w = window ? WindowGet(window) : UserStateGet().desktop;
  if (w == nullptr) return FALSE;
  PixelRegion area;
  if (region) {
    const PixelRegion* r = RegionOf(region);
    if (r == nullptr) return FALSE;
    area = *r;
  } else {
    RgnSetRect(&area, rect ? *rect : ClientBounds(w));
  }
  const bool all = (flags & RDW_ALLCHILDREN) != 0;
  // The flags are applied in a fixed order: invalidate, internal paint, validate, then the
  // clearing flags. When a call sets both RDW_INTERNALPAINT and RDW_NOINTERNALPAINT, the latter
  // therefore wins.
  auto apply = [&](Window* target) {
    if (flags & RDW_INVALIDATE) {
      // The area goes to this window alone, so the recursion in InvalidateRegionLocked is bypassed
      // and the clipping to the client area is done here.
      if (flags & RDW_NOCHILDREN) {
        PixelRegion part;
        PixelRegion bounds;
        RgnSetRect(&bounds, ClientBounds(target));
        RgnCombine(&part, area, bounds, RGN_AND);
        RgnCombine(&target->update, target->update, part, RGN_OR);
        if (flags & RDW_ERASE) target->erase = true;
        WakeQueue(target->queue);
      } else {
        InvalidateRegionLocked(target, area, (flags & RDW_ERASE) != 0, all);
      }
      if (flags & RDW_FRAME) InvalidateFrameLocked(target);
    }
    if (flags & RDW_INTERNALPAINT) {
      target->internalPaint = true;
      WakeQueue(target->queue);
    }
    if (flags & RDW_VALIDATE) {
      // With a given area only that part is cut out. Without one, ValidateLocked also clears the
      // erase flag and the internal paint.
      if (rect || region) {
        RgnCombine(&target->update, target->update, area, RGN_DIFF);
      } else {
        ValidateLocked(target, nullptr);
      }
      if (flags & RDW_NOFRAME) target->frameDirty = false;
    }
    if (flags & RDW_NOINTERNALPAINT) target->internalPaint = false;
    if (flags & RDW_NOERASE) target->erase = false;
  };
  std::vector<HWND> targets;
  if (w->parent == nullptr) {
    for (Window* top : w->children) targets.push_back(top->handle);
  } else {
    targets.push_back(window);
  }
  for (HWND h : targets)
    if (Window* t = WindowGet(h)) apply(t);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
    for (HWND h : targets) UpdateNow(lk, h, !(flags & RDW_NOCHILDREN));
  return TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  if (paint == nullptr) return 0;
  // Zeroing first means that each early return below leaves hdc at 0 and an empty rcPaint.
  std::memset(paint, 0, sizeof *paint);
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return 0;
  ThreadQueue* q = w->queue;
  // The caret is taken off before anything is drawn, and EndPaint puts it back once the new pixels
  // have been presented.
  CaretHideForPaint(lk, q, window);
  if ((w = WindowGet(window)) == nullptr) return 0;
  if (w->frameDirty) {
    // Cleared before WM_NCPAINT is sent, so a frame invalidated by the handler stays marked for
    // the next paint.
    w->frameDirty = false;
    SendLocked(lk, window, WM_NCPAINT, 1, 0);
    if ((w = WindowGet(window)) == nullptr) return 0;
  }
  // Taken after WM_NCPAINT, so what its handler invalidated is part of this paint. The region is
  // emptied before any client drawing, so anything invalidated from then on causes another
  // WM_PAINT.
  PixelRegion update = w->update;
  const bool erase = w->erase;
  RgnSetEmpty(&w->update);
  w->erase = false;
  w->internalPaint = false;
  // A window that does not clip its children paints over them: they paint again after it.
  if (!(w->style & WS_CLIPCHILDREN))
    for (Window* c : w->children) {
      if (!(c->style & WS_VISIBLE)) continue;
      PixelRegion under, box;
      RgnSetRect(&box, c->rect);
      RgnCombine(&under, update, box, RGN_AND);
      if (RgnKind(under) == NULLREGION) continue;
      InvalidateFrameLocked(c);
      RgnOffset(&under, -c->client.left, -c->client.top);
      InvalidateRegionLocked(c, under, erase, true);
    }
  // `update` stays in client coordinates for rcPaint; only this copy moves to surface coordinates
  // to clip the context.
  PixelRegion limit = update;
  const POINT o = SurfaceOffset(w, true);
  RgnOffset(&limit, o.x, o.y);
  const HDC dc = MakeContext(w, true, &limit);
  paint->hdc = dc;
  paint->rcPaint = RgnKind(update) == NULLREGION ? RECT{0, 0, 0, 0} : update.box;
  if (erase && dc) {
    paint->fErase = SendLocked(lk, window, WM_ERASEBKGND, (WPARAM)dc, 0) == 0;
  }
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint == nullptr) return FALSE;
  UserGuard lk = UserLock();
  // Releasing presents the painted box, which has to come before the caret is restored on top of
  // it.
  ReleaseContext(paint->hdc);
  if (Window* w = WindowGet(window)) CaretRestoreAfterPaint(lk, w->queue, window);
  return TRUE;
}

HDC WindowContextLocked(HWND window, bool client, bool throughLock) {
  Window* w = window ? WindowGet(window) : nullptr;
  if (window == 0 || w == UserStateGet().desktop) {
    if (const HDC overlay = OverlayContextLocked(throughLock)) return overlay;
    // A palette screen has no overlay: the display context draws where nobody sees it.
    const HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (dc) {
      // This record has no window or root. It exists so that ReleaseDC can find the context and
      // delete it.
      DcRecord record;
      record.dc = dc;
      UserStateGet().dcs.push_back(record);
    }
    return dc;
  }
  if (w == nullptr) return 0;
  return MakeContext(w, client, nullptr, throughLock);
}

HDC GetDC(HWND window) {
  UserGuard lk = UserLock();
  return WindowContextLocked(window, true, false);
}

HDC GetWindowDC(HWND window) {
  UserGuard lk = UserLock();
  return WindowContextLocked(window, false, false);
}

// The window is not looked at: the context alone identifies its record. A context that is not in
// the list gives 0.
int ReleaseDC(HWND, HDC dc) {
  UserGuard lk = UserLock();
  return ReleaseContext(dc) ? 1 : 0;
}

int ScrollWindowEx(HWND window, int dx, int dy, LPCRECT scroll, LPCRECT clip, HRGN update,
                   LPRECT updateRect, UINT flags) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr || w->parent == nullptr) return RGN_ERROR;
  Window* root = RootOf(w);
  const RECT bounds = ClientBounds(w);
  RECT area = scroll ? *scroll : bounds;
  IntersectRect(&area, &area, &bounds);
  if (clip) IntersectRect(&area, &area, clip);

  // Move the pixels that are on the window and stay on it.
  const POINT o = SurfaceOffset(w, true);
  PixelRegion visible;
  VisibleRegion(w, true, (w->style & WS_CLIPCHILDREN) != 0, &visible);
  PixelRegion filled;
  RECT onSurface = area;
  OffsetRect(&onSurface, o.x, o.y);
  // In a client area of 100 by 100 with dy = -10, rows 0 to 89 are filled from rows 10 to 99. Rows
  // 90 to 99 have no source and end up in `uncovered`. Pixels hidden by other windows count as
  // uncovered too.
  if (root->top) ShiftPixels(&root->top->pixels, onSurface, dx, dy, visible, &filled);
  RgnOffset(&filled, -o.x, -o.y);

  // What was not filled is uncovered; the update region moves along.
  PixelRegion uncovered;
  RgnSetRect(&uncovered, area);
  RgnCombine(&uncovered, uncovered, filled, RGN_DIFF);
  PixelRegion inArea, areaRegion;
  RgnSetRect(&areaRegion, area);
  // The invalid part inside the area is cut out, shifted and clipped to the area again, while the
  // part outside stays where it is. With dy = -10 an invalid {0, 50, 100, 60} becomes {0, 40, 100,
  // 50}, following the stale pixels that were just moved.
  RgnCombine(&inArea, w->update, areaRegion, RGN_AND);
  RgnCombine(&w->update, w->update, areaRegion, RGN_DIFF);
  RgnOffset(&inArea, dx, dy);
  RgnCombine(&inArea, inArea, areaRegion, RGN_AND);
  RgnCombine(&w->update, w->update, inArea, RGN_OR);

  if (flags & SW_SCROLLCHILDREN) {
    // Handles are kept because moving a child sends messages, which may destroy its siblings or
    // the scrolled window itself.
    std::vector<HWND> moved;
    for (Window* c : w->children) {
      RECT r;
      if (scroll == nullptr || IntersectRect(&r, &c->rect, scroll)) moved.push_back(c->handle);
    }
    for (HWND h : moved)
      if (Window* c = WindowGet(h))
        SetWindowPosLocked(lk, c, 0, c->rect.left + dx, c->rect.top + dy, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    if ((w = WindowGet(window)) == nullptr) return RGN_ERROR;
  }
  if (flags & SW_INVALIDATE) InvalidateRegionLocked(w, uncovered, (flags & SW_ERASE) != 0, false);
  // The uncovered part is reported even when SW_INVALIDATE is not set, so the caller can repaint
  // it without an update region.
  if (updateRect) *updateRect = RgnKind(uncovered) == NULLREGION ? RECT{0, 0, 0, 0} : uncovered.box;
  if (PixelRegion* r = update ? RegionOf(update) : nullptr) *r = uncovered;
  PresentLocked(root, onSurface);
  return RgnKind(uncovered);
}

BOOL ScrollWindow(HWND window, int dx, int dy, LPCRECT scroll, LPCRECT clip) {
  // Children move along only when the whole client area scrolls; with a given rectangle they stay
  // where they are.
  const UINT flags = SW_INVALIDATE | SW_ERASE | (scroll == nullptr ? SW_SCROLLCHILDREN : 0);
  return ScrollWindowEx(window, dx, dy, scroll, clip, 0, nullptr, flags) != RGN_ERROR;
}

BOOL LockWindowUpdate(HWND window) {
  UserGuard lk = UserLock();
  UserState& u = UserStateGet();
  if (window == 0) {
    Window* old = u.locked;
    u.locked = nullptr;
    // Contexts made during the lock had an empty region, so their drawing is lost. The whole tree
    // therefore has to paint again, not just what was invalidated meanwhile.
    if (old) InvalidateLocked(old, nullptr, true, true);
    return TRUE;
  }
  Window* w = WindowGet(window);
  // One window at most is locked at a time; a second request fails until the first lock is
  // released with a null window.
  if (w == nullptr || u.locked) return FALSE;
  u.locked = w;
  return TRUE;
}
