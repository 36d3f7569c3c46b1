/*
 * Records lens objects as render states. DrawPath and DrawImage turn an object into a clip shape;
 * Record cuts it to the containers open at the time and appends the result to the shared list. A
 * container's outline and lens key stay on m_clips and m_keys while its contents are drawn, so
 * nested objects see both. Each change of m_clips needs a Recombine, because Record cuts against
 * the cached intersection.
 */
#include "render/clip_device.h"

#include "render/device_geometry.h"
#include "render/image_handle.h"
#include "render/image_ref.h"

bool ImageIsMask(ImageRef* image) {
  return image != nullptr && ImgHandleType(ImageRefBestHandle(image)) == IMG_MASK8;
}

CClipDevice::CClipDevice(COutputDevice* owner, COutputDevice* next, RenderStateList* list, RenderStateTable* table)
    : CFilterDevice(owner, next), m_list(list), m_table(table) {
  RenderStateListClear(m_list);
  m_table->entries.clear();
}

CClipDevice::~CClipDevice() {
  delete m_clips;
  ClipShapeFree(&m_combined);
}

// Rebuilds from the whole chain, since an intersection cannot be widened again when a container is
// popped.
void CClipDevice::Recombine() {
  ClipShapeFree(&m_combined);
  ClipEntryChainCombine(m_clips, &m_combined);
}

void CClipDevice::Record(const StyleRec* style, const ClipShape* shape, uint32_t key, const RectL* bounds) {
  ClipShape cut;
  // The cut is made on a copy because DrawPath still needs the whole outline as the container's
  // clip.
  if (!ClipShapeCopy(shape, &cut, 0)) return;
  int32_t nesting = 0;
  if (m_clips != nullptr) {
    nesting = ClipEntryChainDepth(m_clips);
    // An object wholly outside its containers gets no record.
    if (!ClipShapeIntersect(&cut, &m_combined) || (cut.state == CLIP_POLYGON && cut.count == 0)) {
      ClipShapeFree(&cut);
      return;
    }
  }
  RenderStateRec* record = RenderStateRecCreate(style, &cut, key, m_table, bounds, nesting, &m_keys);
  ClipShapeFree(&cut);
  if (record == nullptr) return;
  record->container = style->contents != nullptr;
  m_list->records.push_back(record);
}

int32_t CClipDevice::DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                              const RectL* bounds, int32_t) {
  if (style == nullptr) return RP_OK;
  const auto* lens = static_cast<const LensDesc*>(style->lens);
  ClipShape outline = {};
  if ((lens != nullptr || style->contents != nullptr) && !ClipShapeFromPath(&outline, points, types, count))
    return RP_NO_DEVICE;
  // Recorded before its own outline is pushed, so the lens is cut by the containers around it and
  // not nested in itself.
  if (lens != nullptr && HasClosedSubpath(count, types)) Record(style, &outline, lens->key, bounds);
  if (auto* contents = static_cast<ContentsRec*>(style->contents)) {
    // A container without a lens pushes null, which keeps one key entry per open container and the
    // Pop below balanced.
    m_keys.Push(lens != nullptr ? RenderKeyItem(lens->key) : nullptr);
    ClipEntryAppend(&m_clips, new CClipEntry(CLIP_MODE_INTERSECT, &outline, 0, CLIP_KIND_PLAIN, 0));
    Recombine();
    DrawContents(contents->id);
    ClipEntryPop(&m_clips);
    Recombine();
    m_keys.Pop();
    contents->pending = 0;
  }
  ClipShapeFree(&outline);
  return RP_OK;
}

int32_t CClipDevice::DrawImage(StyleRec* style, ImageRef* image, int32_t, const RectL*, const Matrix2D* placement,
                               const RectL* destination, intptr_t, intptr_t key) {
  const bool lens = style != nullptr && style->lens != nullptr;
  // CCollectDevice::DrawImage makes the same test; if they differed, records and replayed images
  // would no longer match.
  if (!lens && (!ImageIsMask(image) || (owner != nullptr && owner->GetTargetType() == 1))) return RP_OK;
  PointL corners[5];
  uint8_t types[5];
  RectToClosedPath(destination->x0, destination->top, destination->x1, destination->bottom, corners, types);
  if (placement != nullptr) MtxTransformPointsEx(corners, placement, 5, true);
  ClipShape outline;
  if (!ClipShapeFromPath(&outline, corners, types, 5)) return RP_NO_DEVICE;
  LensDesc bitmapLens = {};
  bitmapLens.kind = LENS_BITMAP;
  // The caller's style stays unchanged; the record's key comes from the argument, not from the
  // style's lens.
  StyleRec recorded = style != nullptr ? *style : StyleRec{};
  recorded.lens = &bitmapLens;
  RectL bounds;
  BoundsOfPoints(corners, 5, &bounds);
  Record(&recorded, &outline, uint32_t(key), &bounds);
  ClipShapeFree(&outline);
  return RP_OK;
}

int32_t CClipDevice::QueryCapability(int32_t capability, intptr_t parameter) {
  switch (capability) {
    case 1:
    case RP_CAP_CONTENTS: return 1;
    case RP_CAP_TRANSFORMS:
    case RP_CAP_VIEW_MAPS: return 0;
    default: return CFilterDevice::QueryCapability(capability, parameter);
  }
}
