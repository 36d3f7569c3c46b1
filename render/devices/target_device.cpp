/*
 * Supplies the default behaviour of a device that ends a chain. Text is broken into passes, each
 * bracketed by a text object and a group, while rectangles and ellipses are handed to path helpers
 * along with this target. Colour filters sit in one chain with a parallel array of ownership
 * flags, and a suspension count can switch them off without emptying it. View maps are saved on a
 * stack before being replaced. Changes of filter or map go through the virtual SetColorFilters and
 * SetViewMap, where a derived target can react.
 */
#include "render/devices/target_device.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "color/filter.h"
#include "foundation/memory/memory.h"
#include "render/device_geometry.h"

namespace {

// A step of a break-down that no device handles is passed over, not taken for a failure.
bool Failed(int32_t result) { return result != RP_OK && result != RP_UNHANDLED; }

}  // namespace

CTargetDevice::CTargetDevice(COutputDevice* owner)
    : COutputDevice(owner), m_viewMaps(new CViewMapStack) {}

// The ring list frees only its nodes, so the saved maps are popped and freed before the stack
// goes.
CTargetDevice::~CTargetDevice() {
  while (void* map = m_viewMaps->Pop()) MemDelete(map);
  delete m_viewMaps;
  while (ClrFilterChainCount(m_filters) > 0) RemoveLastFilter();
  // The filters were popped one by one first, so the chain is empty here and filters merely lent
  // to it are left to their pushers.
  ClrFilterChainFree(m_filters);
}

int32_t CTargetDevice::IsVisible(const RectL*) { return 1; }

int32_t CTargetDevice::DrawCharCodes(int32_t count, const uint16_t* codes,
                                     const PointL* positions) {
  int32_t result = RP_OK;
  // Any answer other than RP_OK ends the run, RP_UNHANDLED included.
  for (int32_t i = 0; i < count && result == RP_OK; ++i)
    result = DrawCharCode(codes[i], positions ? positions + i : nullptr);
  return result;
}

int32_t CTargetDevice::DrawTextPass(StyleRec* passStyle, StyleRec* style, int32_t a, int32_t b,
                                    int32_t c, int32_t d, const Matrix2D* matrix,
                                    const PointL* positions, const uint16_t* codes,
                                    int32_t count, const RectL* bounds) {
  int32_t handle = 0;
  int32_t result = BeginTextObject(&handle);
  // Opening the text object must give RP_OK exactly; the group and attribute steps below also go
  // on after RP_UNHANDLED.
  if (result != RP_OK) return result;
  result = BeginTextGroup(passStyle, matrix, bounds);
  if (Failed(result)) {
    EndTextObject();
    return result;
  }
  // The group was opened with the style of this pass, but the attributes come from the full style.
  // Each exit from here on closes the group before the object, the reverse of how they were
  // opened.
  result = SetCharAttributes(style, a, b, c, d);
  if (Failed(result)) {
    EndTextGroup();
    EndTextObject();
    return result;
  }
  // Null codes, as DrawTextNarrow passes when its block could not be allocated, give RP_NO_DEVICE,
  // and the two end calls still run.
  result = codes ? DrawCharCodes(count, codes, positions) : RP_NO_DEVICE;
  EndTextGroup();
  EndTextObject();
  return result;
}

int32_t CTargetDevice::DrawTextNarrow(StyleRec* style, int32_t a, int32_t b, int32_t c,
                                      int32_t d, const Matrix2D* matrix,
                                      const int32_t* positions, const char* text, int32_t length,
                                      const RectL* bounds) {
  // A negative length means the text ends at its zero byte.
  const int32_t count = length < 0 ? int32_t(std::strlen(text)) : length;
  MemBlock* block = nullptr;
  void* data = nullptr;
  uint16_t* codes = nullptr;
  // Each code takes two bytes; the minimum of 2 keeps the request above zero for empty text.
  if (MemBlockAllocLock(&block, &data, std::max<size_t>(size_t(count) * 2, 2))) {
    codes = static_cast<uint16_t*>(data);
    // Bytes become character codes of the text's font, without sign.
    for (int32_t i = 0; i < count; ++i) codes[i] = static_cast<unsigned char>(text[i]);
  }
  // Style serves as pass style too, so fill and outline go out in a single pass, unlike in
  // DrawText. Positions are read as pairs: values 0 and 1 belong to the first character, 2 and 3
  // to the second.
  const int32_t result = DrawTextPass(style, style, a, b, c, d, matrix,
                                      reinterpret_cast<const PointL*>(positions), codes, count,
                                      bounds);
  MemBlockRelease(&block);
  return result;
}

int32_t CTargetDevice::DrawText(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d,
                                const Matrix2D* matrix, const int32_t* positions,
                                const uint16_t* text, int32_t length, const RectL* bounds) {
  int32_t count = length;
  if (count < 0)
    for (count = 0; text[count] != 0;) ++count;
  const bool outline = PenHasOutline(style->pen);
  const bool behind = outline && (style->pen->flags & PEN_BEHIND);
  const bool fill = style->fill && style->fill->kind != FILL_DESC_NONE;
  // Each pass gets a shallow copy with the other part nulled, so fill and outline can be ordered
  // separately and the caller's style stays as it was.
  StyleRec outlineOnly = *style;
  outlineOnly.fill = nullptr;
  StyleRec fillOnly = *style;
  fillOnly.pen = nullptr;
  const auto* points = reinterpret_cast<const PointL*>(positions);

  // The outline behind the fill comes first, one in front of it last.
  StyleRec* passes[3] = {behind ? &outlineOnly : nullptr, fill ? &fillOnly : nullptr,
                         outline && !behind ? &outlineOnly : nullptr};
  // With neither fill nor outline no pass runs, and the answer stays RP_OK.
  int32_t result = RP_OK;
  for (StyleRec* pass : passes)
    if (pass)
      result = DrawTextPass(pass, style, a, b, c, d, matrix, points, text, count, bounds);
  return result;
}

int32_t CTargetDevice::DrawRectangle(StyleRec* style, int32_t cx, int32_t cy, int32_t width,
                                     int32_t height, int32_t radius, int32_t angle,
                                     const RectL* bounds, int32_t flag) {
  return DrawRectAsPath(this, style, cx, cy, width, height, radius, angle, bounds, flag);
}

int32_t CTargetDevice::DrawEllipse(StyleRec* style, int32_t cx, int32_t cy, int32_t width,
                                   int32_t height, int32_t start, int32_t end, int32_t pie,
                                   int32_t angle, const RectL* bounds, int32_t flag) {
  return DrawEllipseAsPath(this, style, cx, cy, width, height, start, end, pie, angle, bounds,
                           flag);
}

bool CTargetDevice::AppendFilter(ClrFilter* filter, bool owned) {
  // The count before the add is the index the new filter will get, so its ownership flag lands in
  // the matching slot. With two filters in the chain, the new flag goes to index 2.
  const int32_t at = ClrFilterChainCount(m_filters);
  if (!ClrFilterChainAdd(m_filters, filter)) return false;
  m_ownsFilter[at] = owned;
  return true;
}

// The chain must hold at least one filter, or the index would be -1; both callers check the count.
// The flag is read before the pop lowers that count.
void CTargetDevice::RemoveLastFilter() {
  const bool owned = m_ownsFilter[ClrFilterChainCount(m_filters) - 1];
  ClrFilter* removed = ClrFilterChainPop(m_filters);
  if (owned) ClrFilterFree(removed);
}

void CTargetDevice::ApplyFilters() {
  // An emptied chain is dropped, so SetColorFilters receives null instead of a chain without
  // filters; the next push creates a new one.
  if (m_filters && ClrFilterChainCount(m_filters) == 0) {
    ClrFilterChainFree(m_filters);
    m_filters = nullptr;
  }
  SetColorFilters(m_filters);
}

int32_t CTargetDevice::PushColorFilter(const ClrFilter* filter) {
  if (!m_filters && !(m_filters = ClrFilterChainCreate())) return RP_NO_DEVICE;
  // A null filter suspends filtering: the target is told to use none, but m_filters keeps its
  // contents for when the suspension ends.
  if (!filter) {
    SetColorFilters(nullptr);
    ++m_suspension;
    return RP_OK;
  }
  // The pusher keeps its filter; the target only lends it to its chain.
  AppendFilter(const_cast<ClrFilter*>(filter), false);
  SetColorFilters(m_filters);
  return RP_OK;
}

int32_t CTargetDevice::PopColorFilter() { return PopColorFilters(1); }

int32_t CTargetDevice::PushColorFilters(const ClrFilterChain* chain) {
  // While suspended, the filters are only counted, so a later PopColorFilters with the same count
  // balances the push. For example, a null push gives depth 1 and a chain of two makes it 3;
  // popping two leaves 1, and one more pop reaches 0 and puts the kept filters back in force.
  if (m_suspension > 0) {
    m_suspension += ClrFilterChainCount(chain);
    return RP_OK;
  }
  if (!m_filters && !(m_filters = ClrFilterChainCreate())) return RP_NO_DEVICE;
  for (int32_t i = 0; i < ClrFilterChainCount(chain); ++i) {
    ClrFilter* copy = ClrFilterClone(chain->filters[i]);
    // Clones are marked as owned so that RemoveLastFilter frees them; one the chain refuses is
    // freed at once.
    if (copy && !AppendFilter(copy, true)) ClrFilterFree(copy);
  }
  SetColorFilters(m_filters);
  return RP_OK;
}

int32_t CTargetDevice::PopColorFilters(int32_t count) {
  if (m_suspension > 0) {
    m_suspension = std::max(0, m_suspension - count);
    // Filters stay off until the depth reaches 0; only then does control fall through to
    // ApplyFilters.
    if (m_suspension > 0) return RP_OK;
  } else {
    for (int32_t i = 0; i < count && ClrFilterChainCount(m_filters) > 0; ++i) RemoveLastFilter();
  }
  ApplyFilters();
  return RP_OK;
}

int32_t CTargetDevice::SetOp32(intptr_t) { return RP_UNHANDLED; }
int32_t CTargetDevice::SetOp33(intptr_t) { return RP_UNHANDLED; }
int32_t CTargetDevice::Op65() { return RP_UNHANDLED; }
int32_t CTargetDevice::Op93() { return RP_STOPPED; }

int32_t CTargetDevice::PushViewMap(const RectL* source, const RectL* destination) {
  const int32_t sourceWidth = source->x1 - source->x0, sourceHeight = source->top - source->bottom;
  if (sourceWidth == 0 || sourceHeight == 0) return RP_FAILED;  // nothing to map from
  auto* saved = static_cast<ViewMap*>(MemNew(sizeof(ViewMap)));
  // The current map is saved before anything changes; if it cannot be read, the record is freed
  // and the map in force stays.
  if (!GetViewMap(saved)) {
    MemDelete(saved);
    return RP_FAILED;
  }
  m_viewMaps->Push(saved);
  const PointL corners[2] = {{destination->x0, destination->top},
                             {destination->x1, destination->bottom}};
  PointL mapped[2];
  // The corners are mapped before SetViewMap runs, so a target whose MapPoints uses the current
  // map reads the destination in the outer coordinates.
  MapPoints(2, corners, mapped);
  // Both vertical origins are the bottom edges, with heights measured up to the top. With the base
  // MapPoints, a source of x 0 to 100, y 0 to 100 and a destination of x 10 to 60, y 20 to 70 give
  // destX 10, destY 20 and both sizes 50, so x = 40 maps to 40 * 50 / 100 + 10 = 30.
  const ViewMap map = {source->x0,  source->bottom, sourceWidth,
                       sourceHeight, mapped[0].x,   mapped[1].y,
                       mapped[1].x - mapped[0].x,   mapped[0].y - mapped[1].y};
  SetViewMap(&map);
  return RP_OK;
}

int32_t CTargetDevice::PopViewMap() {
  auto* saved = static_cast<ViewMap*>(m_viewMaps->Pop());
  // With nothing saved the current map is left alone.
  if (!saved) return RP_FAILED;
  SetViewMap(saved);
  MemDelete(saved);
  return RP_OK;
}

int32_t CTargetDevice::ViewMapDepth() const {
  CRingListIter iter(*m_viewMaps);
  iter.Start();
  int32_t depth = 0;
  while (iter.Next()) ++depth;
  return depth;
}

// The exchange reader is not part of the program yet, so no stream can be opened.
int32_t CTargetDevice::PlayExchangeStream(void*) { return RP_EXCHANGE_ERROR; }

// The base mapping is the identity in both directions, whatever view map is set.
int32_t CTargetDevice::MapPoints(int32_t count, const PointL* in, PointL* out) {
  std::copy(in, in + count, out);
  return RP_OK;
}

int32_t CTargetDevice::UnmapPoints(int32_t count, const PointL* in, PointL* out) {
  std::copy(in, in + count, out);
  return RP_OK;
}

int32_t CTargetDevice::ExactFills() { return m_quality; }
// Like the two setters below, this returns the previous value, so a caller can put it back
// afterwards.
int32_t CTargetDevice::SetTargetFlagA(int32_t value) { return std::exchange(m_quality, value); }
int32_t CTargetDevice::GetFillRule() { return m_fillRule; }
int32_t CTargetDevice::SetFillRule(int32_t rule) { return std::exchange(m_fillRule, rule); }
int32_t CTargetDevice::GetTargetLevel() { return m_imageResolution; }
int32_t CTargetDevice::SetTargetLevel(int32_t value) {
  return std::exchange(m_imageResolution, value);
}

void CTargetDevice::SetViewMap(const ViewMap* map) { m_viewMap = *map; }

int32_t CTargetDevice::GetViewMap(ViewMap* out) {
  *out = m_viewMap;
  // A target that overrides this and answers 0 makes PushViewMap fail.
  return 1;
}

// The base ignores the chain; a target that filters colours overrides this.
void CTargetDevice::SetColorFilters(ClrFilterChain*) {}
