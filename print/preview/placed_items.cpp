/*
 * Keeps the placed items of the preview's edit state: fills the item array, lays out the handles,
 * finds the one under the mouse and moves the selection. A rebuild calls ClearPlacedItems, appends
 * through AddImageItem and AddColourBarItem, then UpdateReferenceRects before UpdateHandleStates,
 * which reads the refRect written there. Records are reused by index, so the selection carries
 * over when items come back in the same order. Rectangles change between centred sheet units with
 * y up, corner-based units with y down, and device pixels.
 */
#include "print/preview/placed_items.h"

#include <algorithm>

#include "foundation/memory/memory.h"
#include "print/page_table.h"
#include "print/plate_list.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"
#include "render/dev/dev_calls.h"

namespace {

// Corners stand before edges because HitHandle takes the first match: on an item narrower than a
// handle the middle squares overlap the corner squares, and the corner wins. The last eight are
// the codes after the body plus 16, such as 28 for 12.
constexpr int32_t kHandleCodes[ITEM_HANDLES] = {15, 12, 6, 3, 9, 8, 2, 4, 1,
                                                28, 22, 19, 25, 24, 18, 20, 17};
constexpr int kGrowBy = 8;

bool IsCorner(int32_t code) { return code == 12 || code == 6 || code == 3 || code == 9; }
bool IsMarker(int32_t code) { return code > HANDLE_MARKER; }

bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Goes from position to page, to record index, to the placement numbered by PrnPageOccurrence,
// checking each step, so a position out of range gives null.
const PagePlacement* PlacementOf(const PrintJob* job, int32_t position) {
  if (!job->pageList || position < 0 || position >= job->pageListCount || !job->pageRecs)
    return nullptr;
  const int32_t index = PrnPageIndexOf(job, job->pageList[position]);
  if (index < 0 || index >= job->pageRecCount) return nullptr;
  const PrintPageRec& rec = job->pageRecs[index];
  const int32_t n = PrnPageOccurrence(job, position);
  return rec.placements && n >= 0 && n < rec.placementCount ? &rec.placements[n] : nullptr;
}

bool Grow(PreviewEditState* state) {
  if (state->count < state->capacity) return true;
  // An empty state gets 8 records, then 16. Growing may move the array, so item pointers handed
  // out earlier must not be kept across an append.
  const int32_t capacity = std::max(state->count + 1, state->capacity + kGrowBy);
  auto* items = static_cast<PlacedItemRec*>(
      MemRealloc(state->items, sizeof(PlacedItemRec) * size_t(capacity)));
  if (!items) return false;
  // Only the new records are initialised; those already there keep their selection. The very first
  // record starts selected.
  for (int32_t i = state->capacity; i < capacity; ++i) {
    PlacedItemRec& item = items[i];
    item = {};
    item.selected = i == 0 ? 1 : 0;
    for (int k = 0; k < ITEM_HANDLES; ++k) item.handles[k].code = kHandleCodes[k];
  }
  state->items = items;
  state->capacity = capacity;
  return true;
}

// The record at count may still hold an item of the previous pass: selected, lastOutline and the
// handles' enabled flags are left as they were.
PlacedItemRec* Append(PreviewEditState* state, const PrnRect& layoutRect, DevRecord* device,
                      int32_t kind) {
  if (!Grow(state)) return nullptr;
  PlacedItemRec& item = state->items[state->count];
  POINT corners[2] = {{layoutRect.left, layoutRect.top}, {layoutRect.right, layoutRect.bottom}};
  DevLPtoDP(device, corners, corners, 2);
  // Device y may run against sheet y, so the corners are sorted before 1 is added to make right
  // and bottom exclusive: (10,50) and (40,20) give 10, 20, 41, 51.
  const RECT pixels = {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                       std::max(corners[0].x, corners[1].x) + 1,
                       std::max(corners[0].y, corners[1].y) + 1};
  item.pixelRect = pixels;
  // While a drag moves the item, the outline keeps the place it was drawn at.
  if (!state->dragMoved && !state->tracking) item.outlineRect = pixels;
  item.layoutRect = layoutRect;
  item.kind = kind;
  PlacedItemPlaceHandles(&item);
  ++state->count;
  return &item;
}

void Select(PreviewEditState* state, int32_t only) {
  for (int32_t i = 0; i < state->count; ++i) state->items[i].selected = i == only ? 1 : 0;
  state->current = only;
}

}  // namespace

// On a sheet 200 by 300, left -100 and top 150 become 0 and 0. PreviewFromSheetCorner halves the
// size the same way, so a round trip is exact even for odd sizes.
PrnRect PreviewToSheetCorner(const PrintJob* job, const PrnRect& r) {
  ImposeSize size = {};
  PrnSheetSize(job, &size);
  const int32_t hw = size.width / 2, hh = size.height / 2;
  return {r.left + hw, hh - r.top, r.right + hw, hh - r.bottom};
}

uint32_t PreviewPagePlacementFlags(const PrintJob* job, int32_t position) {
  const PagePlacement* p = PlacementOf(job, position);
  return p ? p->flags : 0;
}

PrnRect PreviewFromSheetCorner(const PrintJob* job, const PrnRect& r) {
  ImposeSize size = {};
  PrnSheetSize(job, &size);
  const int32_t hw = size.width / 2, hh = size.height / 2;
  return {r.left - hw, hh - r.top, r.right - hw, hh - r.bottom};
}

const PrintPageRec* PreviewPageRecAt(const PrintJob* job, int32_t position) {
  const int32_t index = job->pageList && position >= 0 && position < job->pageListCount
                            ? PrnPageIndexOf(job, job->pageList[position])
                            : -1;
  if (!job->pageRecs || index < 0 || index >= job->pageRecCount) return nullptr;
  return &job->pageRecs[index];
}

PrnRect PreviewPagePlacement(const PrintJob* job, int32_t position) {
  PrnRect r = {};
  // Placements are stored from the sheet's top-left corner and need converting; the page record's
  // own rectangle is already centred with y up. A tiling job then uses only the width and height
  // of the result.
  if (const PagePlacement* p = PlacementOf(job, position); p && !RectIsZero(&p->rect)) {
    r = PreviewFromSheetCorner(job, p->rect);
  } else {
    const PrintPageRec* rec = PreviewPageRecAt(job, position);
    if (!rec) return r;
    r = rec->rect;
  }
  // A tiled image shows where its tiles print it.
  if (job->outputFlags & OUT_TILING)
    r = PrnPosterImageRect(job, int64_t(r.right) - r.left, int64_t(r.top) - r.bottom);
  return r;
}

PreviewEditState* PreviewEditStateCreate() {
  auto* state = static_cast<PreviewEditState*>(MemCalloc(1, sizeof(PreviewEditState)));
  // Zero would name the first item as current.
  if (state) state->current = -1;
  return state;
}

void PreviewEditStateFree(PreviewEditState* state) {
  if (!state) return;
  MemFree(state->items);
  MemFree(state);
}

void ClearPlacedItems(PreviewEditState* state) { state->count = 0; }

PlacedItemRec* AddImageItem(PreviewEditState* state, const PrnRect& layoutRect, DevRecord* device,
                            int32_t tag, int32_t pageIndex) {
  PlacedItemRec* item = Append(state, layoutRect, device, ITEM_IMAGE);
  if (item) {
    item->tag = tag;
    item->pageIndex = pageIndex;
  }
  return item;
}

PlacedItemRec* AddColourBarItem(PreviewEditState* state, PrintJob* job, DevRecord* device,
                                int32_t plateIndex) {
  PrnRect bar = {};
  PrnPlateBarGet(job, plateIndex, &bar, nullptr);
  PlacedItemRec* item = Append(state, bar, device, ITEM_COLOUR_BAR);
  if (!item) return nullptr;
  item->plateIndex = plateIndex;
  // HitHandle ignores markers, so the bar can be caught by its body alone. UpdateHandleStates
  // skips bars, which leaves these flags in force.
  for (ItemHandle& h : item->handles) h.enabled = h.code == HANDLE_BODY || IsMarker(h.code);
  return item;
}

void PlacedItemPlaceHandles(PlacedItemRec* item) {
  const RECT& r = item->pixelRect;
  const int32_t s = ITEM_HANDLE_SIZE;
  // The squares touch the item from outside. For left 100 and right 200 the middle ones run from
  // 145 to 154, which is 9 pixels.
  const int32_t midX0 = (r.left + r.right - s) / 2, midX1 = (r.left + r.right + s) / 2;
  const int32_t midY0 = (r.top + r.bottom - s) / 2, midY1 = (r.top + r.bottom + s) / 2;
  for (ItemHandle& h : item->handles) {
    switch (h.code & ~HANDLE_MARKER) {
      case HANDLE_BODY: h.rect = r; break;
      case 12: h.rect = {r.left - s, r.top - s, r.left, r.top}; break;
      case 6: h.rect = {r.right, r.top - s, r.right + s, r.top}; break;
      case 3: h.rect = {r.right, r.bottom, r.right + s, r.bottom + s}; break;
      case 9: h.rect = {r.left - s, r.bottom, r.left, r.bottom + s}; break;
      case 8: h.rect = {r.left - s, midY0, r.left, midY1}; break;
      case 2: h.rect = {r.right, midY0, r.right + s, midY1}; break;
      case 4: h.rect = {midX0, r.top - s, midX1, r.top}; break;
      case 1: h.rect = {midX0, r.bottom, midX1, r.bottom + s}; break;
    }
  }
}

void UpdateReferenceRects(PreviewEditState* state, PrintJob* job) {
  // After a rebuild with fewer items, current can lie past the end; unless item 0 can take over,
  // the old rectangles stay.
  if (state->current < 0 || state->current >= state->count) {
    if (!PrnJobIsSinglePage(job) || state->count == 0) return;
    Select(state, 0);
  }
  const PlacedItemRec& item = state->items[state->current];
  state->refRect = PreviewToSheetCorner(job, item.layoutRect);
  // Stays in use for an image item when the sheet holds several pages and CALLER_OWN_RECTS is not
  // set.
  PrnRect native = job->imageRect;
  if (item.kind == ITEM_COLOUR_BAR) {
    PrnPlateBarGet(job, item.plateIndex, &native, nullptr);
  } else if ((job->request && (job->request->callerOptions & CALLER_OWN_RECTS)) ||
             PrnJobIsSinglePage(job)) {
    native = PreviewPagePlacement(job, item.pageIndex);
  }
  state->nativeRect = PreviewToSheetCorner(job, native);
}

void UpdateHandleStates(PreviewEditState* state, PrintJob* job) {
  const bool single = PrnJobIsSinglePage(job);
  const bool oneByOne = single && job->rows <= 1 && job->columns <= 1;
  const bool grid = job->layoutKind == 9;
  const PrnRect& ref = state->refRect;
  // With y down, a normal refRect has bottom no smaller than top. It describes the current item,
  // yet an inverted one stops sizing for all image items.
  const bool inverted = ref.right < ref.left || ref.bottom < ref.top;
  for (int32_t i = 0; i < state->count; ++i) {
    PlacedItemRec& item = state->items[i];
    if (item.kind != ITEM_IMAGE) continue;
    const uint32_t flags = PreviewPagePlacementFlags(job, item.pageIndex);
    // For a single page in one row and column, PLACE_CENTRE alone leaves sizing on and moving off,
    // while PLACE_FIT turns both off.
    bool sizes = !(flags & PLACE_FIT);
    bool moves = !(flags & (PLACE_CENTRE | PLACE_FIT)) && oneByOne;
    if (grid) sizes = moves = true;
    bool edgeMarkers = false, cornerMarkers = false;
    if (!single && !grid) {
      sizes = moves = false;
      edgeMarkers = cornerMarkers = true;
    }
    // Tested last so that it overrides the grid's sizing too; moving stays as decided above.
    if (inverted) {
      sizes = false;
      cornerMarkers = true;
    }
    for (ItemHandle& h : item.handles) {
      const int32_t base = h.code & ~HANDLE_MARKER;
      if (h.code == HANDLE_BODY)
        h.enabled = moves;
      else if (!IsMarker(h.code))
        h.enabled = sizes;
      else
        h.enabled = IsCorner(base) ? cornerMarkers : edgeMarkers;
    }
  }
}

int32_t HitHandle(const PreviewEditState* state, POINT point) {
  // Runs from the first item up, unlike SelectAtPoint, so where handles of two selected items
  // overlap, the earlier item answers.
  for (int32_t i = 0; i < state->count; ++i) {
    const PlacedItemRec& item = state->items[i];
    if (!item.selected) continue;
    for (const ItemHandle& h : item.handles)
      if (h.enabled && !IsMarker(h.code) && Contains(h.rect, point)) return h.code;
  }
  return 0;
}

int SelectAtPoint(PreviewEditState* state, POINT point, int toggle) {
  int32_t hit = -1;
  // Items appended later count as lying on top. A miss leaves the selection alone.
  for (int32_t i = state->count - 1; i >= 0 && hit < 0; --i)
    if (Contains(state->items[i].pixelRect, point)) hit = i;
  if (hit < 0) return 0;
  PlacedItemRec* items = state->items;
  if (toggle) {
    items[hit].selected = !items[hit].selected;
    if (items[hit].selected) {
      state->current = hit;
    } else if (state->current == hit) {
      // The current item was just deselected, so the first one still selected takes its place:
      // with 0 and 2 selected, toggling 2 off makes 0 current.
      state->current = -1;
      for (int32_t i = 0; i < state->count && state->current < 0; ++i)
        if (items[i].selected) state->current = i;
    }
    return 1;
  }
  int changed = 0;
  for (int32_t i = 0; i < state->count; ++i) {
    const int32_t want = i == hit ? 1 : 0;
    if (items[i].selected != want) changed = 1;
    items[i].selected = want;
  }
  state->current = hit;
  return changed;
}

int SelectInBand(PreviewEditState* state, const RECT& band) {
  // The band may be dragged in any direction, hence the sorting. Items found join the existing
  // selection, and the last one added becomes current.
  const RECT b = {std::min(band.left, band.right), std::min(band.top, band.bottom),
                  std::max(band.left, band.right), std::max(band.top, band.bottom)};
  auto inside = [&b](int32_t x, int32_t y) {
    return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
  };
  int any = 0;
  for (int32_t i = 0; i < state->count; ++i) {
    PlacedItemRec& item = state->items[i];
    const RECT& r = item.pixelRect;
    if (item.selected || !inside(r.left, r.top) || !inside(r.right, r.bottom)) continue;
    item.selected = 1;
    state->current = i;
    any = 1;
  }
  return any;
}

int SelectNext(PreviewEditState* state, int backwards) {
  const int32_t n = state->count;
  if (n == 0) return 0;
  int32_t next;
  if (state->current < 0 || state->current >= n) {
    next = backwards ? n - 1 : 0;
  } else {
    if (n < 2) return 0;
    // Adding n - 1 steps back without a negative remainder: with three items, 0 goes to 2.
    next = (state->current + (backwards ? n - 1 : 1)) % n;
  }
  Select(state, next);
  return 1;
}

void DeselectAll(PreviewEditState* state) { Select(state, -1); }
