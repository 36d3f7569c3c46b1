/*
 * Runs a chain of output devices with the pipeline at its head and `next` as the first device
 * behind it. The constructor looks up a maker in a process-wide table and stacks emulation devices
 * in front of the target by its answers to capability queries, so a maker has to be registered
 * before a pipeline of its type is built. Drawing calls test `stopped` and then go on to the base
 * class, while push and pop calls may insert and remove devices instead. Lenses take two passes:
 * InsertClipDevice begins the recording, and RemoveClipDevice resolves the overlaps and leaves a
 * collect device for the second pass.
 */
#include "render/pipeline.h"

#include <iterator>

#include "platform/user/msgbox.h"
#include "render/clip_device.h"
#include "render/collect_device.h"
#include "render/color_convert_device.h"
#include "render/contents_clip_device.h"
#include "render/filter_device.h"
#include "render/hook_target.h"
#include "render/mapping_device.h"
#include "render/targets/gdi16_target.h"
#include "render/targets/raster_target.h"

// Expands to two statements, so it has to stand as the whole rest of a body and cannot follow an
// `if` without braces. The qualified call matters: an unqualified one would dispatch back to the
// same override and recurse without end.
#define GUARDED(call)                   \
  if (stopped) return RP_STOPPED;       \
  return COutputDevice::call

namespace {

// A null maker means no target can be built for the type yet; a null reader means the target data
// gives no angle and RP_DEFAULT_ANGLE applies.
struct TargetEntry {
  int32_t type;
  RpTargetMaker maker;
  RpAngleReader reader;
};

// The target types that have a target device; a type's maker is null until its library starts.
TargetEntry g_targets[] = {
    {1, GdiTargetMake, GdiTargetAngle}, {2, Gdi16TargetMake, GdiTargetAngle},  {9, nullptr, nullptr},
    {10, nullptr, nullptr}, {11, RasterTargetMake, RasterTargetAngle}, {12, HookTargetMake, nullptr},
    {13, nullptr, nullptr}, {14, nullptr, nullptr}, {15, nullptr, nullptr},
    {16, nullptr, nullptr}, {18, nullptr, nullptr}, {19, nullptr, nullptr},
    {20, nullptr, nullptr}, {21, GdiTarget21Make, GdiTargetAngle},
};

// The result points into the table itself, so RpRegisterTarget can write through it. Types that
// are not listed, such as 3 or 17, give null.
TargetEntry* FindTarget(int32_t type) {
  for (auto& entry : g_targets)
    if (entry.type == type) return &entry;
  return nullptr;
}

// The capabilities whose lack puts the emulation device in front, in the order they are asked.
constexpr int32_t kEmulatedCapabilities[] = {
    RP_CAP_TEXT_MATRIX,  RP_CAP_TEXT_OUTLINE,  RP_CAP_TEXT_FILLS,     RP_CAP_TEXTURE_FILLS,
    RP_CAP_IMAGE_MASKS,  RP_CAP_IMAGE_TYPES,   RP_CAP_FILL_KIND,      RP_CAP_CHAR_STYLES,
    RP_CAP_WIN_METAFILES, RP_CAP_ENH_METAFILES,
};

bool SameRect(const RectL& a, const RectL& b) {
  return a.x0 == b.x0 && a.top == b.top && a.x1 == b.x1 && a.bottom == b.bottom;
}

}  // namespace

// A second registration for a type replaces the first. Pipelines already built keep their target,
// since the table is read only in the constructor.
int RpRegisterTarget(int32_t type, RpTargetMaker maker, RpAngleReader reader) {
  TargetEntry* entry = FindTarget(type);
  if (!entry) return 0;
  entry->maker = maker;
  entry->reader = reader;
  return 1;
}

CDevicePipeline::CDevicePipeline() = default;

// The chain is built from the back: the target first, then the clip emulation, then the general
// emulation, so calls meet them in the opposite order. Failure is not reported by an exception; it
// shows as a pipeline without a target.
CDevicePipeline::CDevicePipeline(int32_t type, void* targetData) : targetType(type) {
  owner = this;
  const TargetEntry* entry = FindTarget(type);
  // Leaving here means there is no device behind the pipeline, which is why methods such as
  // IsVisible and GetTargetType test `next`.
  if (!entry || !entry->maker) return;
  next = entry->maker(this, targetData);
  if (!next) return;
  // The reader sees the target data only after the maker has succeeded with it.
  const int32_t angle = entry->reader ? entry->reader(targetData) : RP_DEFAULT_ANGLE;

  // A target without a clip stack gets the clip-emulation device in front.
  if (next->QueryCapability(RP_CAP_CLIP_STACK, 0) == 0) {
    // The device starts with the default angle and gets the target's own angle from the call that
    // follows.
    auto* clip = new CCapability6Device(this, next, 1, RP_DEFAULT_ANGLE);
    clip->SetAngle(angle);
    next = clip;
  }
  // One lacking any emulated capability gets the emulation device in front of that.
  for (int32_t capability : kEmulatedCapabilities) {
    // The question goes to the front of the chain as built so far, so the clip device, when there
    // is one, answers before the target.
    if (next->QueryCapability(capability, 0) != 0) continue;
    auto* emulation = new CEmulationDevice(this, next);
    next = emulation;
    emulation->SetDefaultAngle(angle);
    // One emulation device serves the whole list of capabilities, so the first one lacking settles
    // it and the rest are not asked.
    break;
  }
}

CDevicePipeline::~CDevicePipeline() {
  // A clip device still in leaves the pipeline's own records behind; a collect device frees its.
  if (clipInserted && ownsRenderRecords) {
    RenderStateListFree(renderList);
    RenderStateTableFree(renderTable);
  }
}

void CDevicePipeline::RemoveCollectDevice() {
  if (m_collectDevice == nullptr) return;
  if (next == m_collectDevice) {
    // Ownership has to be asked before the delete, as the device cannot answer afterwards. When it
    // owned the records they went with it, and the pipeline's pointers must be cleared so that
    // they do not dangle.
    const bool owned = m_collectDevice->OwnsRecords();
    delete UnlinkNext();
    if (owned) renderList = nullptr, renderTable = nullptr;
  }
  m_collectDevice = nullptr;
}

// Both refusals come before any change, so a refused call leaves the chain and an earlier collect
// device as they were.
int32_t CDevicePipeline::InsertClipDevice(RenderStateList* list, RenderStateTable* table) {
  if ((table != nullptr && table->inUse) || clipInserted) return RP_MISSING;
  if ((list == nullptr) != (table == nullptr)) return RP_MISSING;
  // This has to run before the new list and table are stored, because it may set both pointers to
  // null.
  RemoveCollectDevice();
  if (list != nullptr) {
    // The caller's records stay the caller's to free; the cleared flag keeps the destructor and
    // RemoveClipDevice away from them.
    renderList = list, renderTable = table, ownsRenderRecords = 0;
  } else {
    renderList = new RenderStateList;
    renderTable = RenderStateTableCreate(0);
    ownsRenderRecords = 1;
  }
  clipDevice = new CClipDevice(this, next, renderList, renderTable);
  next = clipDevice;
  clipInserted = 1;
  // The mark makes a further InsertClipDevice with the same table fail, also from another
  // pipeline. A table of the pipeline's own is not marked.
  if (table != nullptr) table->inUse = 1;
  return RP_OK;
}

namespace {

// True means stop, which is the answer Yes. The message box is modal, so the search waits inside
// this call.
bool AskToStopSearch(void* window) {
  return MessageBoxA(HWND(reinterpret_cast<intptr_t>(window)),
                     "Many lenses overlap in this drawing. Working out every overlap can take a long time.\n"
                     "Stop here and draw the overlaps found so far?",
                     "Lenses", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

int32_t CDevicePipeline::RemoveClipDevice(int32_t key, intptr_t window) {
  const int32_t type = GetTargetType();
  // A device inserted in front of the clip device and not yet popped also ends here, so pushes
  // made during the first pass must be undone first.
  if (!clipInserted || next != clipDevice) return RP_MISSING;
  delete UnlinkNext();
  clipDevice = nullptr;
  clipInserted = 0;
  // Decides the rest of the method: an empty list needs no second pass, and no collect device is
  // put in.
  const bool recorded = !renderList->records.empty();
  if (recorded) {
    RenderStateListResolveOverlaps(renderList, renderTable, window != 0 ? AskToStopSearch : nullptr,
                                   reinterpret_cast<void*>(window));
  } else if (ownsRenderRecords) {
    // Nothing was recorded and the records are the pipeline's own, so they are freed at once and
    // the pointers cleared.
    RenderStateListFree(renderList);
    RenderStateTableFree(renderTable);
    renderList = nullptr, renderTable = nullptr;
    return RP_OK;
  }
  // Has to come before the rectangles are collected, since RenderStateTableCollectRects sets the
  // mark again when an area was found.
  renderTable->marked = 0;
  if (!recorded) {
    // The empty list and table belong to the caller here; clearing the mark lets the table be
    // given to InsertClipDevice again. With records present the mark stays set.
    renderTable->inUse = 0;
    return RP_OK;
  }
  // The second pass walks the records from the first one, so the cursor goes back before the
  // collect device is made.
  RenderStateListRewind(renderList);
  m_collectDevice = new CCollectDevice(this, next, renderList, renderTable);
  next = m_collectDevice;
  renderTable->replay[0] = renderTable->replay[1] = 1;
  RectL area;
  bool found;
  // With a key the area is the bounds of that one lens and the second replay flag is cleared;
  // without one it is the visible bounds. For target types other than 1 no area is found and no
  // rectangles are collected.
  if (type == 1 && key != 0) {
    found = RenderStateListFindBounds(renderList, &area, uint32_t(key));
    renderTable->replay[1] = 0;
  } else {
    found = type == 1 && GetVisibleBounds(&area) != 0;
  }
  if (found) RenderStateTableCollectRects(renderTable, renderList, &area);
  return RP_OK;
}

// The pop methods pass the result of their search straight in, so null simply means that nothing
// was pushed. The device is unlinked through the one in front of it before it is deleted, which
// keeps the chain whole.
int32_t CDevicePipeline::RemoveDevice(COutputDevice* device) {
  if (!device) return RP_MISSING;
  COutputDevice* previous = device->FindPrev();
  if (!previous) return RP_MISSING;
  delete previous->UnlinkNext();
  return RP_OK;
}

// Needs a non-null `next`; callers test that first. All three conditions must hold, so a single
// blocking device sends view maps to a mapping device.
bool CDevicePipeline::ViewMapsNative() {
  return next->BlocksViewMapB() == 0 && next->BlocksViewMapA() == 0 &&
         next->QueryCapability(RP_CAP_VIEW_MAPS, 0) != 0;
}

// Only sets the flag; a call already under way goes on, and the guarded methods return RP_STOPPED
// from the next call on.
void CDevicePipeline::Abort() { stopped = 1; }

// Copies the chain but none of the pipeline's own state: the copy starts with a count of 0, not
// stopped, without lens records and with target type 0.
COutputDevice* CDevicePipeline::Clone(int flag) {
  auto* copy = new CDevicePipeline;
  copy->next = next ? next->Clone(flag) : nullptr;
  return copy;
}

// Without a device to ask, everything counts as visible.
int32_t CDevicePipeline::IsVisible(const RectL* bounds) {
  return next ? next->IsVisible(bounds) : 1;
}
int32_t CDevicePipeline::GetItemCount() { return itemCount; }
int32_t CDevicePipeline::SetItemCount(int32_t count) { return itemCount = count; }

int32_t CDevicePipeline::BeginTextObject(void* textObject) {
  GUARDED(BeginTextObject(textObject));
}
int32_t CDevicePipeline::BeginTextGroup(StyleRec* style, const Matrix2D* matrix,
                                        const RectL* rect) {
  GUARDED(BeginTextGroup(style, matrix, rect));
}
int32_t CDevicePipeline::EndTextGroup() { GUARDED(EndTextGroup()); }
int32_t CDevicePipeline::SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits,
                                           int32_t size, int32_t angle) {
  GUARDED(SetCharAttributes(style, font, styleBits, size, angle));
}

// Counted before the device is called, so a character whose drawing fails counts too.
int32_t CDevicePipeline::DrawCharCode(uint16_t code, const PointL* position) {
  if (stopped) return RP_STOPPED;
  ++itemCount;
  return COutputDevice::DrawCharCode(code, position);
}

int32_t CDevicePipeline::DrawCharCodes(int32_t count, const uint16_t* codes,
                                       const PointL* positions) {
  if (stopped) return RP_STOPPED;
  const int32_t result = COutputDevice::DrawCharCodes(count, codes, positions);
  // Text counts by character, not by call: a run of 5 adds 5, while a path or an image adds 1. The
  // result of the draw does not matter.
  itemCount += count;
  return result;
}

int32_t CDevicePipeline::DrawTextNarrow(StyleRec* style, int32_t a, int32_t b, int32_t c,
                                        int32_t d, const Matrix2D* matrix,
                                        const int32_t* advances, const char* text,
                                        int32_t length, const RectL* bounds) {
  if (stopped) return RP_STOPPED;
  // Goes to the first device directly instead of through the base class, hence the test for null
  // here.
  const int32_t result =
      next ? next->DrawTextNarrow(style, a, b, c, d, matrix, advances, text, length, bounds)
           : 0;
  itemCount += length;
  return result;
}

int32_t CDevicePipeline::DrawText(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d,
                                  const Matrix2D* matrix, const int32_t* advances,
                                  const uint16_t* text, int32_t length, const RectL* bounds) {
  if (stopped) return RP_STOPPED;
  const int32_t result =
      COutputDevice::DrawText(style, a, b, c, d, matrix, advances, text, length, bounds);
  itemCount += length;
  return result;
}

int32_t CDevicePipeline::DrawPath(StyleRec* style, uint16_t count, const PointL* points,
                                  const uint8_t* types, const RectL* bounds, int32_t flag) {
  if (stopped) return RP_STOPPED;
  ++itemCount;
  // Contents inside a shape the first device cannot hold: a contents-clip device for this call.
  if (next && style && style->contents && !clipInserted &&
      next->QueryCapability(RP_CAP_CONTENTS, 0) == 0) {
    // Made without a successor, as InsertAfter links it in behind the pipeline.
    auto* device = new CContentsClipDevice(this, nullptr);
    InsertAfter(device);
    const int32_t result = COutputDevice::DrawPath(style, count, points, types, bounds, flag);
    // The predecessor is looked up afresh after the draw. Unlinking must come before the delete,
    // or the chain would keep a pointer to a dead device.
    if (COutputDevice* previous = device->FindPrev()) previous->UnlinkNext();
    delete device;
    return result;
  }
  return COutputDevice::DrawPath(style, count, points, types, bounds, flag);
}

int32_t CDevicePipeline::DrawImage(StyleRec* style, ImageRef* image, int32_t mode,
                                   const RectL* source, const Matrix2D* placement,
                                   const RectL* destination, intptr_t a, intptr_t b) {
  if (stopped) return RP_STOPPED;
  ++itemCount;
  return COutputDevice::DrawImage(style, image, mode, source, placement, destination, a, b);
}

int32_t CDevicePipeline::DrawRectangle(StyleRec* style, int32_t cx, int32_t cy, int32_t width,
                                       int32_t height, int32_t radius, int32_t angle,
                                       const RectL* bounds, int32_t flag) {
  if (stopped) return RP_STOPPED;
  ++itemCount;
  return COutputDevice::DrawRectangle(style, cx, cy, width, height, radius, angle, bounds, flag);
}

int32_t CDevicePipeline::DrawEllipse(StyleRec* style, int32_t cx, int32_t cy, int32_t width,
                                     int32_t height, int32_t start, int32_t end, int32_t pie,
                                     int32_t angle, const RectL* bounds, int32_t flag) {
  if (stopped) return RP_STOPPED;
  ++itemCount;
  return COutputDevice::DrawEllipse(style, cx, cy, width, height, start, end, pie, angle, bounds,
                                    flag);
}

int32_t CDevicePipeline::DrawWinMetafile(void* metafile, int32_t a, const RectL* rect,
                                         int32_t b) {
  if (stopped) return RP_STOPPED;
  ++itemCount;
  return COutputDevice::DrawWinMetafile(metafile, a, rect, b);
}

int32_t CDevicePipeline::DrawEnhMetafile(void* metafile, int32_t a, const RectL* rect,
                                         int32_t b) {
  if (stopped) return RP_STOPPED;
  ++itemCount;
  return COutputDevice::DrawEnhMetafile(metafile, a, rect, b);
}

int32_t CDevicePipeline::PushClip(ClipShape* shape, int32_t mode, int32_t a, int32_t b,
                                  int32_t c) {
  GUARDED(PushClip(shape, mode, a, b, c));
}
int32_t CDevicePipeline::PopClip() { GUARDED(PopClip()); }
int32_t CDevicePipeline::ResetClipShape() { GUARDED(ResetClipShape()); }

int32_t CDevicePipeline::PushColorFilter(const ClrFilter* filter) {
  if (stopped) return RP_STOPPED;
  if (!next || next->QueryCapability(RP_CAP_COLOR_FILTERS, 0) != 0)
    return COutputDevice::PushColorFilter(filter);
  auto* device = new CColorConvertDevice(this, nullptr, filter);
  // The check runs before the device is linked, so a failure leaves the chain unchanged. Such a
  // push must not be popped, as the pop would take out the filter of an earlier push.
  if (device->Filters() == nullptr) {
    delete device;
    return RP_NO_DEVICE;
  }
  InsertAfter(device);
  return RP_OK;
}

int32_t CDevicePipeline::PopColorFilter() {
  if (stopped) return RP_STOPPED;
  if (!next || next->QueryCapability(RP_CAP_COLOR_FILTERS, 0) != 0)
    return COutputDevice::PopColorFilter();
  // Takes out the colour filter device that the search from the first device finds; with none in
  // the chain the result is RP_MISSING.
  return RemoveDevice(next->FindColorFilterDevice());
}

// Does not test `stopped`, nor does PopTransform, so transforms can still be pushed and popped
// after Abort.
int32_t CDevicePipeline::PushTransform(const Matrix2D* matrix) {
  if (!next || next->QueryCapability(RP_CAP_TRANSFORMS, 0) != 0)
    return COutputDevice::PushTransform(matrix);
  InsertAfter(new CMappingDevice(this, nullptr, matrix, 0));
  return RP_OK;
}

int32_t CDevicePipeline::PopTransform() {
  if (!next || next->QueryCapability(RP_CAP_TRANSFORMS, 0) != 0)
    return COutputDevice::PopTransform();
  // View maps use mapping devices as well and are found by the same search, so transforms and view
  // maps must be popped in the reverse order of their pushes.
  return RemoveDevice(next->FindMappingDevice());
}

int32_t CDevicePipeline::PushViewMap(const RectL* source, const RectL* destination) {
  if (SameRect(*source, *destination)) {
    // The entry lets PopViewMap tell this push from a real one. Pushing an equal pair and then a
    // different one leaves {true, false}: the first pop removes the device, the second only drops
    // its entry.
    m_viewMapPushes.push_back(true);
    return RP_OK;
  }
  if (!next || ViewMapsNative()) {
    m_viewMapPushes.push_back(false);
    return COutputDevice::PushViewMap(source, destination);
  }
  // A source without width or height maps nothing anywhere.
  if (source->x1 == source->x0 || source->top == source->bottom) return RP_FAILED;
  InsertAfter(new CMappingDevice(this, nullptr, source, destination));
  // Recorded only once the device is in. A push refused for its empty source has no entry and must
  // not be popped.
  m_viewMapPushes.push_back(false);
  return RP_OK;
}

// The entry is dropped before anything else, so the record stays in step with the pushes even when
// the removal fails. With no entry left the call still tries the chain.
int32_t CDevicePipeline::PopViewMap() {
  if (!m_viewMapPushes.empty()) {
    const bool nothingPushed = m_viewMapPushes.back();
    m_viewMapPushes.pop_back();
    if (nothingPushed) return RP_OK;
  }
  if (!next || ViewMapsNative()) return COutputDevice::PopViewMap();
  return RemoveDevice(next->FindMappingDevice());
}

// Closing calls are held back like opening ones: after Abort an EndPage, EndGroup or PopClip
// returns RP_STOPPED and goes no further.
int32_t CDevicePipeline::BeginPage() { GUARDED(BeginPage()); }
int32_t CDevicePipeline::EndPage() { GUARDED(EndPage()); }
int32_t CDevicePipeline::EndLayer() { GUARDED(EndLayer()); }
int32_t CDevicePipeline::BeginGroup() { GUARDED(BeginGroup()); }
int32_t CDevicePipeline::EndGroup() { GUARDED(EndGroup()); }
int32_t CDevicePipeline::Comment(const void* data, uint16_t length) {
  GUARDED(Comment(data, length));
}
int32_t CDevicePipeline::Op48(intptr_t a, intptr_t b) { GUARDED(Op48(a, b)); }
int32_t CDevicePipeline::PlayExchangeStream(void* stream) { GUARDED(PlayExchangeStream(stream)); }
int32_t CDevicePipeline::LookupProcedure(int32_t id, int32_t* handle) {
  GUARDED(LookupProcedure(id, handle));
}
int32_t CDevicePipeline::ReleaseProcedure(int32_t handle) { GUARDED(ReleaseProcedure(handle)); }

int32_t CDevicePipeline::GetTargetType() {
  if (!next) return 0;
  const int32_t type = next->GetTargetType();
  // A 0 from the chain means it names no type, and the type given to the constructor stands in:
  // built for 12 with a chain that answers 0, the result is 12.
  return type != 0 ? type : targetType;
}

int32_t CDevicePipeline::BeginTextStream(intptr_t value) { GUARDED(BeginTextStream(value)); }
int32_t CDevicePipeline::EndTextStream() { GUARDED(EndTextStream()); }
int32_t CDevicePipeline::TextFrameFull(intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                                       intptr_t e, intptr_t f, intptr_t g) {
  GUARDED(TextFrameFull(a, b, c, d, e, f, g));
}
int32_t CDevicePipeline::TextFrameMid(intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                                      intptr_t e, intptr_t f) {
  GUARDED(TextFrameMid(a, b, c, d, e, f));
}
int32_t CDevicePipeline::TextFrameSimple(intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  GUARDED(TextFrameSimple(a, b, c, d));
}
int32_t CDevicePipeline::BeginParagraph(void* paragraph) { GUARDED(BeginParagraph(paragraph)); }
int32_t CDevicePipeline::EndParagraph() { GUARDED(EndParagraph()); }
// Characters handed over in a text stream do not add to `itemCount`, unlike those of DrawText.
int32_t CDevicePipeline::AddCharactersEx(int32_t count, const uint16_t* chars,
                                         const int32_t* values, intptr_t extra) {
  GUARDED(AddCharactersEx(count, chars, values, extra));
}
int32_t CDevicePipeline::AddCharacters(int32_t count, const uint16_t* chars,
                                       const int32_t* values) {
  GUARDED(AddCharacters(count, chars, values));
}
