/*
 * Carries points, rectangles and device chains through a list of lens effects. The list functions
 * visit the items in order, each item working on what the one before it left. A geometry flag,
 * raised by StateListAdd, lets point and bounds mapping skip lists in which no item moves points.
 * Colour items own their filter chain and hand out clones of it.
 */
#include "render/devices/state_items.h"

#include "render/color_convert_device.h"
#include "render/mapping_device.h"

namespace {

void MapRect(RectL* rect, const Matrix2D* matrix) {
  PointL corners[2] = {{rect->x0, rect->top}, {rect->x1, rect->bottom}};
  MtxTransformPointsEx(corners, matrix, 2, true);
  // A mirroring matrix swaps the order of the corners, so the mapped values go through
  // RectNormalize rather than straight into rect.
  const RectL mapped = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  RectNormalize(rect, &mapped);
}

int InsertBehind(COutputDevice* device, COutputDevice* inserted) {
  device->InsertAfter(inserted);
  return 1;
}

}  // namespace

CMatrixStateItem::CMatrixStateItem(intptr_t key, const Matrix2D* m, uint32_t value)
    : CStateItem(STATE_MATRIX, key, value), matrix(*m) {}

CStateItem* CMatrixStateItem::Clone() const { return new CMatrixStateItem(key, &matrix, value); }

int32_t CMatrixStateItem::TransformPoints(PointL* points, uint8_t*, int32_t count, int32_t) {
  MtxTransformPointsEx(points, &matrix, count, true);
  return count;
}

int CMatrixStateItem::InsertDevice(COutputDevice* device) {
  if (device == nullptr) return 1;
  // The new device is built with the current next, before InsertBehind changes that link.
  return InsertBehind(device, new CMappingDevice(device->owner, device->next, &matrix, int32_t(key)));
}

int CMatrixStateItem::MapBounds(RectL* rect) const {
  MapRect(rect, &matrix);
  return 1;
}

CColorStateItem::CColorStateItem(intptr_t key, ClrFilter* filter, uint32_t value)
    : CStateItem(STATE_COLOR, key, value), chain(ClrFilterChainCreate()) {
  if (filter == nullptr) return;
  filter->key = int32_t(key);
  // The item has taken the filter, so one that no chain accepts is freed here and the caller has
  // nothing to clean up.
  if (chain == nullptr || !ClrFilterChainAdd(chain, filter)) ClrFilterFree(filter);
}

CColorStateItem::CColorStateItem(intptr_t key, ClrFilterChain* adopted, uint32_t value)
    : CStateItem(STATE_COLOR, key, value), chain(adopted) {}

CColorStateItem::~CColorStateItem() { ClrFilterChainFree(chain); }

CStateItem* CColorStateItem::Clone() const { return new CColorStateItem(key, ClrFilterChainClone(chain), value); }

int CColorStateItem::InsertDevice(COutputDevice* device) {
  if (device == nullptr) return 1;
  // The device gets a clone because the item's destructor frees its own chain.
  return InsertBehind(device, new CColorConvertDevice(device->owner, device->next, ClrFilterChainClone(chain)));
}

void StateListAdd(StateItemList* list, CStateItem* item) {
  if (item->AffectsGeometry()) list->geometry = true;
  list->items.push_back(item);
}

void StateListAddClones(StateItemList* list, const StateItemList* other) {
  for (const CStateItem* item : other->items) StateListAdd(list, item->Clone());
}

void StateListDeleteAll(StateItemList* list) {
  // The list owns its items; the reset that follows also lowers the geometry flag.
  for (CStateItem* item : list->items) delete item;
  *list = StateItemList{};
}

int StateListMapBounds(const StateItemList* list, RectL* rect) {
  if (!list->geometry) return 0;
  int mapped = 0;
  // The bitwise or keeps calling MapBounds after a first 1, so later items still map the
  // rectangle.
  for (const CStateItem* item : list->items) mapped |= item->MapBounds(rect);
  return mapped;
}

int StateListInsertDevices(const StateItemList* list, COutputDevice* device) {
  int inserted = 0;
  for (CStateItem* item : list->items) {
    COutputDevice* before = device->next;
    // InsertDevice may answer 1 without inserting, so a changed next link is checked as well.
    // Stepping onto the new device keeps list order: items A and B give device, A, B, old next;
    // without the step B would come before A.
    if (item->InsertDevice(device) && device->next != before) {
      device = device->next;
      inserted = 1;
    }
  }
  return inserted;
}

int32_t StateListTransformPoints(const StateItemList* list, PointL* points, uint8_t* types, int32_t count,
                                 int32_t capacity) {
  if (!list->geometry) return count;
  // Each item receives the count returned by the one before it, since an item may change the
  // number of points.
  for (CStateItem* item : list->items) count = item->TransformPoints(points, types, count, capacity);
  return count;
}
