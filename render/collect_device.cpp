/*
 * Replays the recorded render states by moving a cursor forward through the shared list. Replay
 * puts a render-state device in place of next for each matching record and calls the draw again.
 * m_nesting is above zero meanwhile, so lens objects met inside a replay start no replay of their
 * own and leave the cursor alone.
 */
#include "render/collect_device.h"

#include "render/clip_device.h"
#include "render/device_geometry.h"
#include "render/devices/render_state_device.h"

CCollectDevice::CCollectDevice(COutputDevice* owner, COutputDevice* next, RenderStateList* list,
                               RenderStateTable* table)
    : CFilterDevice(owner, next), m_list(list), m_table(table) {}

CCollectDevice::~CCollectDevice() {
  if (m_table->replay[1]) RenderStateTableReleaseAll(m_table);
  // A non-zero value means the list and table outlive this device, so the table is just marked
  // free for use.
  if (m_table->value != 0) {
    m_table->inUse = 0;
    return;
  }
  RenderStateListFree(m_list);
  RenderStateTableFree(m_table);
}

// With keys 7, 7, 9 and the cursor at 0, key 7 draws records 0 and 1 and leaves the cursor at 2.
// Key 8 would then find nothing and leave it there. The result is that of the last draw.
template <typename Draw>
int32_t CCollectDevice::Replay(uint32_t key, Draw draw) {
  const auto& records = m_list->records;
  size_t at = m_list->cursor;
  while (at < records.size() && records[at]->key != key) ++at;
  // An object the first pass did not see leaves the cursor for the objects that follow.
  if (at == records.size()) return RP_OK;
  int32_t result = RP_OK;
  for (; at < records.size() && records[at]->key == key; ++at) {
    COutputDevice* saved = next;
    CRenderStateDevice device(owner, saved, records[at]);
    next = &device;
    ++m_nesting;
    result = draw(&device);
    --m_nesting;
    // Must come before the local device goes out of scope, or next would dangle.
    next = saved;
  }
  m_list->cursor = at;
  return result;
}

int32_t CCollectDevice::DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                                 const RectL* bounds, int32_t flag) {
  const auto* lens = style != nullptr ? static_cast<const LensDesc*>(style->lens) : nullptr;
  if (lens == nullptr || !HasClosedSubpath(count, types)) return next->DrawPath(style, count, points, types, bounds, flag);
  // A nested lens path is drawn once, through the render state already in place.
  if (m_nesting > 0) {
    ++m_nesting;
    const int32_t result = next->DrawPath(style, count, points, types, bounds, flag);
    --m_nesting;
    return result;
  }
  return Replay(lens->key, [&](COutputDevice* device) { return device->DrawPath(style, count, points, types, bounds, flag); });
}

int32_t CCollectDevice::DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                                  const Matrix2D* placement, const RectL* destination, intptr_t a, intptr_t key) {
  const bool lens = style != nullptr && style->lens != nullptr;
  if (!lens && (!ImageIsMask(image) || (owner != nullptr && owner->GetTargetType() == 1)))
    return next->DrawImage(style, image, mode, source, placement, destination, a, key);
  // Unlike nested paths, nested lens images are not drawn at all.
  if (m_nesting > 0) return RP_OK;
  return Replay(uint32_t(key), [&](COutputDevice* device) {
    return device->DrawImage(style, image, mode, source, placement, destination, a, key);
  });
}
