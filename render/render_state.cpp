/*
 * Keeps the records of the lenses in a drawing and works out which lenses show through which
 * others. A record holds a lens's shape, its bounds and the state items that produce its effect;
 * bitmap lenses also get a slot in a shared table. RenderStateListResolveOverlaps turns the single
 * records into pairs, then builds deeper stacks round by round, and merges the results into the
 * list only at the end. Records own their shape and items, so combining copies them, and the list
 * owns its records.
 */
#include "render/render_state.h"

#include <algorithm>

#include "color/filter.h"
#include "render/device_geometry.h"
#include "render/fill_desc.h"
#include "render/image_ref.h"

namespace {

// Combinations of one round after which the caller is asked whether to go on.
constexpr int kCombinationsPerQuestion = 100;

// A shape that is not a polygon, or has no points, gives the zero rectangle.
RectL ShapeBounds(const ClipShape& shape) {
  RectL bounds = {};
  if (shape.state == CLIP_POLYGON && shape.count > 0) BoundsOfPoints(shape.points, shape.count, &bounds);
  return bounds;
}

bool KeyIn(const std::vector<uint32_t>& keys, uint32_t key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The record's lens keys: its array, or its own key.
std::vector<uint32_t> LensKeys(const RenderStateRec* record) {
  return record->keys.empty() ? std::vector<uint32_t>{record->key} : record->keys;
}

// Copies just the matrices, leaving colour items out. Clones are needed because each record
// deletes its own items.
void CloneGeometryItems(StateItemList* list, const StateItemList* from) {
  for (const CStateItem* item : from->items)
    if (item->kind == STATE_MATRIX) StateListAdd(list, item->Clone());
}

// Records of the round: every record q of the list met with every record p of `lower` whose
// upper lens q covers.
std::vector<RenderStateRec*> NextRound(const RenderStateList* list, const std::vector<RenderStateRec*>& lower,
                                       RenderStateTable* table, RenderStateAsk ask, void* context, bool* stopped) {
  std::vector<RenderStateRec*> result;
  int combined = 0;
  for (RenderStateRec* q : list->records) {
    for (RenderStateRec* p : lower) {
      // Combinations made before the stop are returned and still reach the list.
      if (*stopped) return result;
      // The first key of a combined record is its upper lens, and only a lens that covers that one
      // can go on top of the stack.
      if (!KeyIn(q->covered, LensKeys(p).front())) continue;
      bool inside = true;
      // When every lens of the stack is in q's key stack, q's whole shape is used as it is;
      // otherwise the shapes have to be intersected.
      for (uint32_t key : LensKeys(p)) inside = inside && q->keyStack.Contains(RenderKeyItem(key));
      RenderStateRec* made = inside ? RenderStateRecCombine(q, p, table, &q->shape) : RenderStateRecIntersect(p, q, table);
      if (made == nullptr) continue;
      result.push_back(made);
      if (++combined % kCombinationsPerQuestion == 0 && ask != nullptr) {
        *stopped = ask(context);
        table->stop = *stopped ? 1 : 0;
      }
    }
  }
  return result;
}

// Each combined record goes after the last record of its upper lens, else at the end.
void Merge(RenderStateList* list, const std::vector<RenderStateRec*>& combined) {
  // The place is searched anew for each record because an insertion invalidates the iterators.
  // With single lenses 1, 2, 3 and pairs 2-1, 3-1, 3-2 the order becomes 1, 2, 2-1, 3, 3-1, 3-2.
  for (RenderStateRec* record : combined) {
    auto at = list->records.end();
    for (auto walk = list->records.begin(); walk != list->records.end(); ++walk)
      if ((*walk)->key == record->key) at = walk + 1;
    list->records.insert(at, record);
  }
}

}  // namespace

RenderStateRec::~RenderStateRec() {
  ClipShapeFree(&shape);
  StateListDeleteAll(&items);
  StateListDeleteAll(&second);
}

void RenderStateListClear(RenderStateList* list) {
  for (RenderStateRec* record : list->records) delete record;
  list->records.clear();
  list->cursor = 0;
}

void RenderStateListFree(RenderStateList* list) {
  if (list == nullptr) return;
  RenderStateListClear(list);
  delete list;
}

void RenderStateListRewind(RenderStateList* list) { list->cursor = 0; }

// Both keys must match, which picks the lens's single record: a combined one has its upper lens in
// `key` and its lowest in `key2`. `out` is left alone when nothing is found.
bool RenderStateListFindBounds(const RenderStateList* list, RectL* out, uint32_t key) {
  for (const RenderStateRec* record : list->records)
    if (record->key == key && record->key2 == key) {
      *out = record->bounds;
      return true;
    }
  return false;
}

RenderStateTable* RenderStateTableCreate(intptr_t value) {
  auto* table = new RenderStateTable;
  table->value = value;
  // Room for the first entries without reallocation, not a limit.
  table->entries.reserve(50);
  return table;
}

void RenderStateTableReleaseAll(RenderStateTable* table) {
  for (RenderStateEntry& entry : table->entries) {
    ImageRefRelease(entry.image);
    ImageRefRelease(entry.mask);
    // Clearing the pointers keeps a later call, such as the one in RenderStateTableFree, from
    // releasing the same images twice.
    entry.image = entry.mask = nullptr;
  }
}

void RenderStateTableFree(RenderStateTable* table) {
  if (table == nullptr) return;
  RenderStateTableReleaseAll(table);
  delete table;
}

// Hands out an index and not a pointer, since a later push_back may move the entries.
int32_t RenderStateTableAddSlot(RenderStateTable* table) {
  table->entries.push_back(RenderStateEntry{});
  return int32_t(table->entries.size() - 1);
}

void RenderStateTableUnionRect(RenderStateTable* table, int32_t slot, const RectL* rect) {
  if (slot < 0 || size_t(slot) >= table->entries.size()) return;
  RenderStateEntry& entry = table->entries[size_t(slot)];
  // The first rectangle is copied, as there is nothing yet to join it with; later ones widen it.
  if (entry.rectSet) RectUnion(&entry.rect, &entry.rect, rect);
  else entry.rect = *rect;
  entry.rectSet = 1;
}

void RenderStateTableCollectRects(RenderStateTable* table, const RenderStateList* list, const RectL* area) {
  table->marked = 1;
  for (const RenderStateRec* record : list->records) {
    RectL part;
    if (record->bitmap && RectIntersect(&part, &record->bounds, area))
      RenderStateTableUnionRect(table, record->slot, &part);
    // A bitmap lens lower in the stack is seen through the items above it, so the visible part is
    // mapped through them before it is added to the inner slot.
    if (record->containsBitmap && RectIntersect(&part, &record->bounds, area)) {
      StateListMapBounds(&record->items, &part);
      RenderStateTableUnionRect(table, record->innerSlot, &part);
    }
  }
}

RenderStateRec* RenderStateRecCreate(const StyleRec* style, const ClipShape* shape, uint32_t key,
                                     RenderStateTable* table, const RectL* bounds, int32_t nesting,
                                     const CRingList* keyStack) {
  const auto* lens = static_cast<const LensDesc*>(style->lens);
  auto* record = new RenderStateRec;
  if (!ClipShapeCopy(shape, &record->shape, 0)) {
    delete record;
    return nullptr;
  }
  record->key = record->key2 = key;
  record->nesting = nesting;
  record->itemFlags = lens->itemFlags;
  const bool fountainPolygon =
      style->fill != nullptr && style->fill->kind == FILL_DESC_FOUNTAIN && shape->state == CLIP_POLYGON;
  // A bitmap lens with a fountain fill and a polygon takes the polygon's own bounds even when the
  // caller gives others; `bitmapBounds` below still keeps the caller's.
  if (lens->kind == LENS_BITMAP) record->bounds = fountainPolygon || bounds == nullptr ? ShapeBounds(*shape) : *bounds;
  else record->bounds = bounds != nullptr ? *bounds : ShapeBounds(*shape);

  const RectL& b = record->bounds;
  // The sum is made in 64 bits because two large coordinates can overflow 32: 2,000,000,000 and
  // 2,100,000,000 add up to 4,100,000,000, yet their middle fits again.
  const auto cx = int32_t((int64_t{b.x0} + b.x1) / 2), cy = int32_t((int64_t{b.top} + b.bottom) / 2);
  Matrix2D matrix;
  MtxIdentity(&matrix);
  bool moved = false;
  if (lens->viewpointSet) {
    // Brings the viewpoint to the middle of the lens: with a middle of 50 and a viewpoint at 30
    // the shift is 20. The magnification after it scales about that same middle.
    MtxTranslate(&matrix, cx - lens->viewpointX, cy - lens->viewpointY);
    moved = true;
  }
  if (lens->kind == LENS_MAGNIFY) {
    const double scale = lens->amount * LENS_MAGNIFY_FACTOR;
    MtxScaleAbout(&matrix, scale, scale, cx, cy);
    moved = true;
  }
  if (moved) StateListAdd(&record->items, new CMatrixStateItem(key, &matrix, lens->itemFlags));

  if (lens->kind == LENS_COLOR) {
    ClrFilter* filter = ClrFilterCreate2(&lens->color, lens->rate, uint8_t(lens->amount), &lens->color2);
    if (filter != nullptr) StateListAdd(&record->items, new CColorStateItem(key, filter, lens->itemFlags));
  } else if (lens->kind == LENS_BITMAP) {
    record->bitmap = true;
    record->slot = RenderStateTableAddSlot(table);
    record->bitmapBounds = bounds != nullptr ? *bounds : record->bounds;
    record->ownBounds = record->bounds;
  }
  if (keyStack != nullptr) record->keyStack.Assign(*keyStack);
  return record;
}

// `p` is the upper lens and `q` the lower lens or stack. Both stay untouched, and the caller keeps
// `shape`, which is copied. Null when the copy fails.
RenderStateRec* RenderStateRecCombine(const RenderStateRec* p, const RenderStateRec* q, RenderStateTable* table,
                                      const ClipShape* shape) {
  auto* record = new RenderStateRec;
  if (!ClipShapeCopy(shape, &record->shape, 0)) {
    delete record;
    return nullptr;
  }
  record->keys.push_back(p->key);
  const std::vector<uint32_t> lower = LensKeys(q);
  record->keys.insert(record->keys.end(), lower.begin(), lower.end());
  // Counts the steps down to the nearest bitmap lens below: directly over one it is 1, over a
  // stack whose depth is 1 it is 2, and 0 means there is none.
  record->bitmapDepth = q->bitmap ? 1 : q->containsBitmap ? uint16_t(q->bitmapDepth + 1) : 0;
  record->nesting = std::max(p->nesting, q->nesting);
  record->keyStack.Assign(p->keyStack);
  record->itemFlags = p->itemFlags | q->itemFlags;
  record->bitmap = p->bitmap;
  if (p->bitmap) {
    record->slot = RenderStateTableAddSlot(table);
    record->bitmapBounds = p->bitmapBounds;
    record->ownBounds = p->ownBounds;
  }
  record->containsBitmap = q->bitmap || q->containsBitmap;
  record->innerSlot = q->bitmap ? q->slot : q->innerSlot;
  record->innerKey = q->bitmap ? q->key : q->innerKey;
  // Over a bitmap lens only the upper lens's items go into `items`, and the lower one's matrices
  // go to `second`. Otherwise the lower items come first and the upper ones after them.
  if (q->bitmap) {
    StateListAddClones(&record->items, &p->items);
    StateListAddClones(&record->second, &q->second);
    CloneGeometryItems(&record->second, &q->items);
  } else {
    StateListAddClones(&record->items, &q->items);
    StateListAddClones(&record->items, &p->items);
    StateListAddClones(&record->second, &q->second);
  }
  record->bounds = ShapeBounds(record->shape);
  record->key = p->key;
  record->key2 = q->key2;
  return record;
}

// Takes the lower record first, the reverse of RenderStateRecCombine. The lower shape is moved by
// the upper lens's matrices before it is cut, so the intersection is made where the lens shows it.
// Null when nothing remains.
RenderStateRec* RenderStateRecIntersect(const RenderStateRec* r, const RenderStateRec* q, RenderStateTable* table) {
  ClipShape seen;
  if (!ClipShapeCopy(&r->shape, &seen, 0)) return nullptr;
  if (seen.state == CLIP_POLYGON && q->items.geometry)
    seen.count = StateListTransformPoints(&q->items, seen.points, seen.types, seen.count, seen.count);
  RenderStateRec* made = nullptr;
  if (ClipShapeIntersect(&seen, &q->shape) && seen.state == CLIP_POLYGON && seen.count > 0)
    made = RenderStateRecCombine(q, r, table, &seen);
  ClipShapeFree(&seen);
  return made;
}

// A cheap test on rectangles that spares most pairs the polygon work; true does not yet mean that
// the shapes meet.
bool RenderStateRecOverlap(const RenderStateRec* r, const RenderStateRec* q) {
  RectL bounds = r->bounds, common;
  StateListMapBounds(&q->items, &bounds);
  return RectIntersect(&common, &bounds, &q->bounds);
}

bool RenderStateListResolveOverlaps(RenderStateList* list, RenderStateTable* table, RenderStateAsk ask,
                                    void* context) {
  if (list->records.size() < 2) return true;
  bool stopped = false;
  std::vector<std::vector<RenderStateRec*>> rounds(1);
  int combined = 0;
  for (size_t j = 0; j < list->records.size() && !stopped; ++j) {
    RenderStateRec* q = list->records[j];
    // Only earlier records are met with q, so each pair is tried once, with the later lens on top.
    // The list itself must not change during the search, which is why results wait in `rounds`.
    for (size_t i = 0; i < j && !stopped; ++i) {
      RenderStateRec* r = list->records[i];
      if (!RenderStateRecOverlap(r, q)) continue;
      const bool inside = r->container && q->keyStack.Contains(RenderKeyItem(r->key));
      RenderStateRec* made = inside ? RenderStateRecCombine(q, r, table, &q->shape) : RenderStateRecIntersect(r, q, table);
      if (made == nullptr) continue;
      rounds.back().push_back(made);
      if (!KeyIn(q->covered, r->key)) q->covered.push_back(r->key);
      if (++combined % kCombinationsPerQuestion == 0 && ask != nullptr) {
        stopped = ask(context);
        table->stop = stopped ? 1 : 0;
      }
    }
  }
  // Three lenses that all overlap give the pairs 2-1, 3-1 and 3-2; lens 3 covers 2, so the next
  // round makes 3-2-1 alone, and a round of one ends the search.
  while (!stopped && rounds.back().size() >= 2) {
    std::vector<RenderStateRec*> next = NextRound(list, rounds.back(), table, ask, context, &stopped);
    if (next.empty()) break;
    rounds.push_back(std::move(next));
  }
  // Runs after a stop as well, so the overlaps found so far are kept.
  for (const auto& round : rounds) Merge(list, round);
  return true;
}

int RenderStateRecApplyItems(const RenderStateRec* record, COutputDevice* device) {
  return record->items.items.empty() ? 0 : StateListInsertDevices(&record->items, device);
}
