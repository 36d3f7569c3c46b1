/*
 * Draws one object through the devices that a recorded render state adds to the chain. The
 * constructor keeps the old next device as m_remembered before RenderStateRecApplyItems changes
 * the chain. A draw then asks m_remembered about visibility and clips there, but sends the object
 * to next, so it passes the state's devices before it reaches the clipped one.
 */
#include "render/devices/render_state_device.h"

#include "render/devices/clip_entry.h"

CRenderStateDevice::CRenderStateDevice(COutputDevice* owner, COutputDevice* next, const RenderStateRec* record)
    : CFilterDevice(owner, next), m_record(record), m_remembered(next) {
  // m_remembered already holds the old next here; the destructor and the clip calls depend on
  // that.
  RenderStateRecApplyItems(record, this);
}

// Deletes the devices between this one and m_remembered, which itself stays alive.
CRenderStateDevice::~CRenderStateDevice() {
  while (next != nullptr && next != m_remembered) delete UnlinkNext();
  next = nullptr;
}

int32_t CRenderStateDevice::BeginClip() {
  ClipShape shape = m_record->shape;
  return m_remembered->PushClip(&shape, CLIP_MODE_INTERSECT, 1, CLIP_KIND_LIMIT, m_record->nesting);
}

void CRenderStateDevice::EndClip() { m_remembered->PopClip(); }

int32_t CRenderStateDevice::DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                                     const RectL* bounds, int32_t flag) {
  if (m_remembered->IsVisible(&m_record->bounds) == 0) return RP_OK;
  const int32_t clipped = BeginClip();
  if (clipped != RP_OK) return clipped;
  // The lens is cleared in a copy, so the caller's style keeps it.
  StyleRec plain = *style;
  plain.lens = nullptr;
  const int32_t result = next->DrawPath(&plain, count, points, types, bounds, flag);
  EndClip();
  return result;
}

int32_t CRenderStateDevice::DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                                      const Matrix2D* placement, const RectL* destination, intptr_t a, intptr_t b) {
  if (m_remembered->IsVisible(&m_record->bounds) == 0) return RP_OK;
  const int32_t clipped = BeginClip();
  if (clipped != RP_OK) return clipped;
  // A null style becomes a value-initialised one.
  StyleRec plain = style != nullptr ? *style : StyleRec{};
  plain.lens = nullptr;
  const int32_t result = next->DrawImage(&plain, image, mode, source, placement, destination, a, b);
  EndClip();
  return result;
}
