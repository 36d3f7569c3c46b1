/*
 * Filters the colours of what is drawn and hands it to the next device. FilterStyle builds a
 * changed copy of the style, so the caller's records keep their colours; images get a temporary
 * filter chain instead. Rectangles and ellipses come back to this device as paths. A null m_chain
 * is the pass-through state that the drawing and text methods test first.
 */
#include "render/color_convert_device.h"

#include "render/device_geometry.h"
#include "render/image_ref.h"
#include "render/style_convert.h"

namespace {

// A null filter or a failed step gives a null chain, so the device passes everything through. The
// copy is freed separately on failure because the chain has not taken it over.
ClrFilterChain* ChainOf(const ClrFilter* filter) {
  ClrFilterChain* chain = ClrFilterChainCreate();
  ClrFilter* copy = filter != nullptr ? ClrFilterClone(filter) : nullptr;
  if (chain == nullptr || copy == nullptr || !ClrFilterChainAdd(chain, copy)) {
    ClrFilterFree(copy);
    ClrFilterChainFree(chain);
    return nullptr;
  }
  return chain;
}

}  // namespace

CColorConvertDevice::CColorConvertDevice(COutputDevice* owner, COutputDevice* next, const ClrFilter* filter)
    : CFilterDevice(owner, next), m_chain(ChainOf(filter)) {}

CColorConvertDevice::CColorConvertDevice(COutputDevice* owner, COutputDevice* next, ClrFilterChain* chain)
    : CFilterDevice(owner, next), m_chain(chain) {}

CColorConvertDevice::~CColorConvertDevice() { ClrFilterChainFree(m_chain); }

// The style in out points at the fill and pen inside out itself, so out must stay in place for as
// long as the style is used. With keepFill the style goes on pointing at the caller's fill. The
// style must not be null.
bool CColorConvertDevice::FilterStyle(const StyleRec* style, FilteredStyle* out, bool keepFill) const {
  out->style = *style;
  if (style->fill != nullptr && !keepFill) {
    if (!FillDescFiltered(style->fill, &out->fill, m_chain)) return false;
    out->style.fill = &out->fill;
  }
  if (style->pen != nullptr) {
    PenDescFiltered(style->pen, &out->pen, m_chain);
    out->style.pen = &out->pen;
  }
  return true;
}

int32_t CColorConvertDevice::BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* rect) {
  if (m_chain == nullptr) return next->BeginTextGroup(style, matrix, rect);
  // Fill and pen alone are passed on for the group; the other fields are null or zero.
  const StyleRec bare = {style->fill, style->pen, nullptr, 0, nullptr, nullptr};
  if (!FilterStyle(&bare, &m_text, false)) return RP_NO_DEVICE;
  // The style lives in m_text and not on the stack, so the pointer given to the next device stays
  // valid after this call.
  return next->BeginTextGroup(&m_text.style, matrix, rect);
}

int32_t CColorConvertDevice::EndTextGroup() {
  const int32_t result = next->EndTextGroup();
  // Cleared after the next device has ended the group, since it was given pointers into m_text.
  m_text = {};
  return result;
}

int32_t CColorConvertDevice::SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits, int32_t size,
                                               int32_t angle) {
  if (m_chain == nullptr) return next->SetCharAttributes(style, font, styleBits, size, angle);
  // Overwrites the style held since BeginTextGroup, at the same address.
  if (!FilterStyle(style, &m_text, false)) return RP_NO_DEVICE;
  return next->SetCharAttributes(&m_text.style, font, styleBits, size, angle);
}

int32_t CColorConvertDevice::DrawText(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d,
                                      const Matrix2D* matrix, const int32_t* advances, const uint16_t* text,
                                      int32_t length, const RectL* bounds) {
  if (m_chain == nullptr) return next->DrawText(style, a, b, c, d, matrix, advances, text, length, bounds);
  // A local record is enough for a single call and leaves the group's style in m_text untouched.
  FilteredStyle filtered;
  if (!FilterStyle(style, &filtered, false)) return RP_NO_DEVICE;
  return next->DrawText(&filtered.style, a, b, c, d, matrix, advances, text, length, bounds);
}

int32_t CColorConvertDevice::DrawPath(StyleRec* style, uint16_t count, const PointL* points,
                                      const uint8_t* types, const RectL* bounds, int32_t flag) {
  if (m_chain == nullptr) return next->DrawPath(style, count, points, types, bounds, flag);
  FilteredStyle filtered;
  // A fill of this kind goes on unfiltered, while the pen is still filtered.
  const bool colourless = style->fill != nullptr && style->fill->kind == FILL_DESC_TEXTURE_OPAQUE;
  if (!FilterStyle(style, &filtered, colourless)) return RP_NO_DEVICE;
  return next->DrawPath(&filtered.style, count, points, types, bounds, flag);
}

int32_t CColorConvertDevice::DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                                       const Matrix2D* placement, const RectL* destination, intptr_t a,
                                       intptr_t b) {
  if (m_chain == nullptr || image == nullptr)
    return next->DrawImage(style, image, mode, source, placement, destination, a, b);
  FilteredStyle filtered;
  if (!FilterStyle(style, &filtered, false)) return RP_NO_DEVICE;
  // The image's own filters, then this device's, for this drawing only.
  ClrFilterChain* combined = ClrFilterChainCreate();
  if (combined == nullptr) return RP_NO_DEVICE;
  // The order matters: the device's filters work on colours the image's own filters have already
  // changed.
  ClrFilterChainAppendCopies(combined, ImageRefGetFilter(image));
  ClrFilterChainAppendCopies(combined, m_chain);
  // The chain is swapped on the image itself, so the image's own chain is kept and put back
  // whatever the draw answers. That must happen before the combined chain is freed, or the image
  // would be left with a freed one.
  ClrFilterChain* own = ImageRefSetFilter(image, combined);
  const int32_t result = next->DrawImage(&filtered.style, image, mode, source, placement, destination, a, b);
  ImageRefSetFilter(image, own);
  ClrFilterChainFree(combined);
  return result;
}

int32_t CColorConvertDevice::DrawRectangle(StyleRec* style, int32_t cx, int32_t cy, int32_t width,
                                           int32_t height, int32_t radius, int32_t angle, const RectL* bounds,
                                           int32_t flag) {
  if (m_chain == nullptr) return next->DrawRectangle(style, cx, cy, width, height, radius, angle, bounds, flag);
  // The style goes in unfiltered because DrawPath of this device filters it; doing it here as well
  // would apply the chain twice.
  return DrawRectAsPath(this, style, cx, cy, width, height, radius, angle, bounds, flag);
}

int32_t CColorConvertDevice::DrawEllipse(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                                         int32_t start, int32_t end, int32_t pie, int32_t angle,
                                         const RectL* bounds, int32_t flag) {
  if (m_chain == nullptr)
    return next->DrawEllipse(style, cx, cy, width, height, start, end, pie, angle, bounds, flag);
  return DrawEllipseAsPath(this, style, cx, cy, width, height, start, end, pie, angle, bounds, flag);
}

void CColorConvertDevice::ReleaseKey(int32_t key) {
  if (m_chain != nullptr) {
    ClrFilterChainRemoveKey(m_chain, key);
    // An emptied chain is replaced by null, not kept, because null is what the other methods test
    // for. The key is passed on below in either case, so devices further along can release it too.
    if (ClrFilterChainCount(m_chain) == 0) {
      ClrFilterChainFree(m_chain);
      m_chain = nullptr;
    }
  }
  next->ReleaseKey(key);
}

int32_t CColorConvertDevice::SetCurrentChain(COutputDevice* chain) {
  const int32_t answer = next->SetCurrentChain(chain);
  // A non-zero answer is returned as it is, and no device is inserted then.
  if (answer != 0 || chain == nullptr || m_chain == nullptr) return answer;
  // The new device adopts its chain and frees it on destruction, so it needs a clone; sharing
  // m_chain would free it twice. Keys released here later do not change the clone.
  ClrFilterChain* copy = ClrFilterChainClone(m_chain);
  if (copy == nullptr) return RP_NO_DEVICE;
  chain->InsertAfter(new CColorConvertDevice(chain, nullptr, copy));
  return RP_OK;
}
