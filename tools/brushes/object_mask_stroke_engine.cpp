/*
 * Paints a grey level into the masks of the selected objects and can put those masks back as they
 * were before a series of strokes. Each entry holds an object's mask from when it joined the
 * snapshot, for Restore, and its mask and shape from the start of the current stroke, for the
 * dabs. BeginStroke renews the stroke part, PaintDab blends into each painted object, and
 * EndStroke refreshes the area touched. The snapshot belongs to one document record and is dropped
 * when a stroke begins on another.
 */
#include "tools/brushes/object_mask_stroke_engine.h"

#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/outlines.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/mask_utils.h"
#include "raster/painting/paint_region.h"
#include "raster/runs/mask_rec.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CObjectMaskStrokeEngine, CDabStrokeEngine)

namespace {

inline constexpr UINT STR_OBJECT_MASK_NO_MEMORY = 2081;

void FreeEntry(CObjectMaskStrokeEngine::Entry& entry) {
  ImgFree(entry.before);
  ImgFree(entry.atStroke);
  MaskRecFree(entry.shape);
  // The id survives while the pointers become null, so the entry no longer refers to freed images.
  entry = {entry.id, nullptr, nullptr, nullptr};
}

// The objects a dab paints into: selected, with a mask, not the base.
bool Painted(const DocRecord* record, const ObjectNode* node) {
  // The base is the first node of the list, hence the comparison with record->objects.
  return node != record->objects && node->selected && node->nodeMask != nullptr;
}

int NoMemory() {
  FrameWarning(ResLoadString(STR_OBJECT_MASK_NO_MEMORY));
  return 0;
}

}  // namespace

CObjectMaskStrokeEngine::~CObjectMaskStrokeEngine() { DropSnapshot(); }

CObjectMaskStrokeEngine::Entry* CObjectMaskStrokeEngine::EntryOf(int32_t id) {
  // The pointer returned leads into the vector, so it holds only until an entry is added or the
  // list is cleared.
  for (Entry& entry : m_entries)
    if (entry.id == id) return &entry;
  return nullptr;
}

bool CObjectMaskStrokeEngine::KeepStroke(Entry* entry, const ObjectNode* node) {
  // Replaces the stroke's part of the entry and leaves before alone, so Restore can still go back
  // past several strokes. False means that a copy or shape could not be made.
  ImgFree(entry->atStroke);
  MaskRecFree(entry->shape);
  entry->atStroke = ImgDuplicate(node->nodeMask);
  entry->shape = MaskRecFromGray(node->nodeMask, nullptr, 1);
  return entry->atStroke && entry->shape;
}

int CObjectMaskStrokeEngine::TakeSnapshot() {
  DropSnapshot();
  if (m_target == nullptr) return 1;
  m_snapshotRecord = m_target;
  for (ObjectNode* node = m_target->objects; node; node = node->next) {
    if (!Painted(m_target, node)) continue;
    // The entry joins the list before its copy is checked, so that DropSnapshot also frees a
    // half-built one.
    m_entries.push_back({node->id, ImgDuplicate(node->nodeMask), nullptr, nullptr});
    if (!m_entries.back().before || !KeepStroke(&m_entries.back(), node)) {
      DropSnapshot();
      return NoMemory();
    }
  }
  return 1;
}

void CObjectMaskStrokeEngine::DropSnapshot() {
  for (Entry& entry : m_entries) FreeEntry(entry);
  m_entries.clear();
  m_snapshotRecord = nullptr;
}

void CObjectMaskStrokeEngine::BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) {
  CDabStrokeEngine::BeginStroke(tool, source, target);
  m_strokeRect = {0, -1, -1, 0};
  if (m_snapshotRecord != nullptr && m_snapshotRecord != target) DropSnapshot();
  if (!HasSnapshot()) {
    TakeSnapshot();
    return;
  }
  // The stroke starts from what the strokes before left; the objects selected since join the
  // snapshot as they are now.
  for (ObjectNode* node = target ? target->objects : nullptr; node; node = node->next) {
    if (!Painted(target, node)) continue;
    Entry* entry = EntryOf(node->id);
    if (entry == nullptr) {
      m_entries.push_back({node->id, ImgDuplicate(node->nodeMask), nullptr, nullptr});
      // Taken after push_back, which may move the entries and invalidate earlier pointers.
      entry = &m_entries.back();
    }
    // One failed copy drops the snapshot for all objects, so a stroke does not go on with some of
    // them lacking a starting mask.
    if (!entry->before || !KeepStroke(entry, node)) {
      DropSnapshot();
      NoMemory();
      return;
    }
  }
}

void CObjectMaskStrokeEngine::EndStroke() {
  CDabStrokeEngine::EndStroke();
  if (!RectIsEmpty(&m_strokeRect)) Refresh(m_strokeRect);
}

void CObjectMaskStrokeEngine::PaintDab(POINT, const RectL&, POINT, const RectL& targetRect,
                                       ImageHeader* mask, const RectL& maskRect, int) {
  if (m_target == nullptr || !HasSnapshot()) return;
  for (ObjectNode* node = m_target->objects; node; node = node->next) {
    if (!Painted(m_target, node)) continue;
    const Entry* entry = EntryOf(node->id);
    if (entry == nullptr || entry->atStroke == nullptr) return;
    PaintInto(node, *entry, targetRect, mask, maskRect);
  }
  MarkChanged(targetRect);
  if (RectIsEmpty(&m_strokeRect))
    m_strokeRect = targetRect;
  else
    RectUnion(&m_strokeRect, &m_strokeRect, &targetRect);
}

void CObjectMaskStrokeEngine::PaintInto(ObjectNode* node, const Entry& entry,
                                        const RectL& targetRect, ImageHeader* mask,
                                        const RectL& maskRect) {
  const int32_t w = RectWidth(maskRect), h = RectHeight(maskRect);
  // The dab's corner in the object's mask: a target x of 120 in an object whose rect starts at 100
  // is column 20.
  const int32_t x = targetRect.x0 - node->rect.x0, y = targetRect.bottom - node->rect.bottom;
  const int combine = m_state && m_state->combineFlag;
  const int level = m_state ? m_state->transparencyStart : 128;
  const ColorRec none = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  ImageHeader* work = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_STRIP, &none, nullptr);
  if (work == nullptr) return;
  // The level over the mask under the dab: multiplied over the stroke start's mask, or laid
  // over the present one.
  ImgComposite(nullptr, work, 0, 0, w, h, nullptr, combine ? entry.atStroke : node->nodeMask, x, y,
               w, h, nullptr, COMP_PLAIN);
  const ColorRec grey = ClrPlain(CLR_GRAY, uint8_t(level < 0 ? 0 : level > 255 ? 255 : level), 0,
                                 0, 0);
  // With level 128 over a starting value of 200, multiplying gives about 100 and the normal mode
  // gives 128. This is the value a full dab leads to; softer parts of the nib blend towards it.
  ImgPaintRegion(nullptr, work, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr, &grey,
                 combine ? MERGE_MULTIPLY : MERGE_NORMAL);
  // Into the object's mask through the dab, where the mask showed something at the stroke's
  // start and inside the document's mask.
  ImageHeader* previousMask = nullptr;
  RectL previousRect;
  // The work image begins at the used part of the nib, so the nib is shifted back by that much:
  // with maskRect.x0 = 3 it starts at -3 and its column 3 meets work column 0.
  const RectL dab = RectOfBox(-maskRect.x0, -maskRect.bottom, mask->width, mask->height);
  ImgSetMask(&previousMask, &previousRect, work, mask, &dab);
  // The shape is lent by the entry, which still owns it; the previous one is put back below.
  MaskRec* previousShape = ImgSetTransparency(node->nodeMask, entry.shape);
  ImageHeader* nodePrevious = nullptr;
  RectL nodePreviousRect;
  const bool docMask = m_target->mask != nullptr;
  if (docMask) {
    // The document's mask in the object's coordinates: for an object at x = 40 it starts at -40.
    const RectL placed =
        RectOfBox(-node->rect.x0, -node->rect.bottom, m_target->mask->width, m_target->mask->height);
    ImgSetMask(&nodePrevious, &nodePreviousRect, node->nodeMask, m_target->mask, &placed);
  }
  ImgComposite(nullptr, node->nodeMask, x, y, w, h, nullptr, work, 0, 0, w, h, nullptr,
               COMP_SOURCE_MASK);
  // The borrowed masks and shape are detached before the work image is freed, leaving the object's
  // mask with the attachments it had before the dab.
  if (docMask) ImgSetMask(nullptr, nullptr, node->nodeMask, nodePrevious, &nodePreviousRect);
  ImgSetTransparency(node->nodeMask, previousShape);
  ImgSetMask(nullptr, nullptr, work, previousMask, &previousRect);
  ImgFree(work);
}

int CObjectMaskStrokeEngine::Restore() {
  DocRecord* record = m_snapshotRecord;
  int result = 1;
  RectL changed = {0, -1, -1, 0};
  for (const Entry& entry : m_entries) {
    ObjectNode* node = record ? DocFindNodeById(record, entry.id) : nullptr;
    // The copy is made before the present mask is freed, so an object whose copy fails keeps the
    // mask it has, and the loop goes on with the others.
    ImageHeader* copy = node ? ImgDuplicate(entry.before) : nullptr;
    if (copy == nullptr) {
      result = 0;
      continue;
    }
    ImgFree(node->nodeMask);
    node->nodeMask = copy;
    if (RectIsEmpty(&changed))
      changed = node->rect;
    else
      RectUnion(&changed, &changed, &node->rect);
  }
  if (record && !RectIsEmpty(&changed)) {
    DocAddDirtyRect(record, &changed);
    DocSetModified(record, 1);
    // Refresh works on m_target, which may be another record than the one the snapshot came from.
    m_target = record;
    Refresh(changed);
  }
  // The entries are used up whether or not every mask came back; a later stroke takes a new
  // snapshot.
  DropSnapshot();
  return result ? 1 : NoMemory();
}

void CObjectMaskStrokeEngine::Refresh(const RectL& rect) {
  CToolView* view = m_owner ? static_cast<CToolView*>(m_owner->m_view) : nullptr;
  CImageDocument* doc = view ? view->GetImageDocument() : nullptr;
  // Without a tool view that has a document there is nothing to redraw, though the mask data has
  // already changed.
  if (doc == nullptr || m_target == nullptr) return;
  DocRefreshOutlines(DocHooksOf().activeView(doc), m_target, &rect);
  doc->InvalidateViews(&rect, 0);
}
