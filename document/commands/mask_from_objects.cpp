/*
 * Turns the coverage of the selected objects into mask and, unless they are kept, merges the
 * objects into the base image. Do clears a working mask of 255 where the objects lie, then makes
 * it the document's new mask or combines it with the existing one by the mask mode. The undo
 * record saves base pixels and mask beforehand and takes over the removed objects; its Restore
 * exchanges saved and current state, so it serves undo and redo alike. Done queues the view
 * refreshes.
 */
#include "document/commands/mask_from_objects.h"

#include <new>
#include <vector>

#include "automation/recording_driver.h"
#include "document/commands/rect_undo.h"
#include "document/commands/undo_settings.h"
#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_modes.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/mask_edit.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "document/tool_ids.h"
#include "foundation/report.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/image_rec.h"
#include "raster/masks/mask_utils.h"
#include "raster/painting/paint_rect.h"

IMPLEMENT_DYNAMIC(CObjectMergeMaskUndo, CRestoreObjectsUndo)
IMPLEMENT_DYNAMIC(CMaskFromObjectsCommand, CMaskCommand)

namespace {

constexpr UINT STR_MASK_FROM_OBJECTS = 5161;
constexpr int TOOL_NODE_PICK = 34515;

// The walk starts behind the first node, which is the base image. Do works from this list because
// it unlinks nodes on the way, which would break a walk along `next`.
std::vector<ObjectNode*> Selected(const DocRecord* record) {
  std::vector<ObjectNode*> nodes;
  for (ObjectNode* n = record->objects ? record->objects->next : nullptr; n; n = n->next) {
    if (n->selected) nodes.push_back(n);
  }
  return nodes;
}

}  // namespace

CObjectMergeMaskUndo::CObjectMergeMaskUndo(CImageDocument* doc, UINT id, DocRecord* holding,
                                           int keeps)
    : CRestoreObjectsUndo(doc, nullptr, id, holding), keepsObjects(keeps) {}

CObjectMergeMaskUndo::~CObjectMergeMaskUndo() {
  ImgFree(baseImage);
  ImgFree(maskCopy);
}

// Has to run before the command changes anything. Base pixels are saved when the objects will be
// merged into them; a null `maskCopy` means there was no mask.
bool CObjectMergeMaskUndo::Save() {
  DocRecord* record = document->record;
  DocSelectionBounds(&under, record);
  if (!keepsObjects && !RectIsEmpty(&under)) {
    ImageHeader* base = DocNodeShownImage(record, record->objects);
    baseImage = base ? UndoCopyPart(base->type, base, under.x0, under.bottom, RectWidth(under),
                                    RectHeight(under))
                     : nullptr;
    if (!baseImage) {
      UndoOutOfMemory(record);
      return false;
    }
  }
  if (record->mask && !(maskCopy = ImgDuplicate(record->mask))) {
    UndoOutOfMemory(record);
    return false;
  }
  return true;
}

// Exchanges the saved pixels with those in the image. The current ones are copied first, so that
// if the copy fails the image is still untouched. Without saved pixels there is nothing to
// exchange, which counts as success.
bool CObjectMergeMaskUndo::SwapBase() {
  DocRecord* record = document->record;
  ImageHeader* base = DocNodeShownImage(record, record->objects);
  if (!baseImage || !base) return true;
  ImageHeader* now = UndoCopyPart(base->type, base, under.x0, under.bottom, baseImage->width,
                                  baseImage->height);
  if (!now) {
    UndoOutOfMemory(record);
    return false;
  }
  ImgComposite(nullptr, base, under.x0, under.bottom, baseImage->width, baseImage->height,
               nullptr, baseImage, 0, 0, baseImage->width, baseImage->height, nullptr, COMP_PLAIN);
  ImgFree(baseImage);
  baseImage = now;
  return true;
}

// Exchanges the masks, null standing for no mask. For a command that made the mask, undo finds
// `maskCopy` null, parks the mask and keeps a duplicate; redo hands that duplicate to the record
// and leaves `maskCopy` null again.
bool CObjectMergeMaskUndo::SwapMask() {
  DocRecord* record = document->record;
  ImageHeader* now = nullptr;
  if (record->mask && !(now = ImgDuplicate(record->mask))) {
    UndoOutOfMemory(record);
    return false;
  }
  if (maskCopy && record->mask) {
    ImgComposite(nullptr, record->mask, 0, 0, maskCopy->width, maskCopy->height, nullptr,
                 maskCopy, 0, 0, maskCopy->width, maskCopy->height, nullptr, COMP_PLAIN);
    ImgFree(maskCopy);
    DocMaskAreaChanged(record, nullptr);
  } else if (maskCopy) {
    DocPrepareMaskOutline(record, maskCopy);
    DocMaskChanged(record);
  } else {
    DocParkMask(record);
    DocMaskChanged(record);
  }
  maskCopy = now;
  return true;
}

bool CObjectMergeMaskUndo::Restore(int fromState) {
  DocRecord* record = document->record;
  if (!CRestoreObjectsUndo::Restore(fromState) || !SwapBase() || !SwapMask()) return false;
  DocRedrawMaskAnew(DocGetActiveView(record), record, 0);
  DocUpdateCoverage(record, &under);
  DocAddDirtyRect(record, &under);
  if (DocIsIdle(record)) {
    DocHooksOf().notifyPanels1233();
    ShellHooksOf().maskChanged();
  }
  return true;
}

CMaskFromObjectsCommand::CMaskFromObjectsCommand(CImageDocument* doc, CImageView* target,
                                                 int32_t keep, int32_t mode)
    : CMaskCommand(doc, target), keepObjects(keep), maskMode(mode) {}

bool CMaskFromObjectsCommand::CanRun(CImageDocument* doc) {
  const int tool = DocHooksOf().currentToolId();
  return CanEditDocument(doc) && doc->record && tool != TOOL_NODE_PICK &&
         tool != TOOL_MASK_PICK && DocLastSelected(doc->record);
}

void CMaskFromObjectsCommand::Commit() {
  // The mode is recorded relative to MASK_MODE_NEW, so a new mask is written as 0 and a replay has
  // to add the base back.
  AutoInvoke(&document->recorder, AUTO_ID_MASK_FROM_OBJECTS, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4, keepObjects, maskMode - MASK_MODE_NEW);
  CMaskCommand::Commit();
}

int CMaskFromObjectsCommand::Do() {
  DocRecord* record = Record();
  if (!record || !record->objects) return 0;
  const std::vector<ObjectNode*> nodes = Selected(record);
  if (nodes.empty()) return 0;
  DrawContext* ctx = DocNewContext();
  if (!ctx) return 0;
  // The undo record holds the objects the command takes out.
  CObjectMergeMaskUndo* undo = nullptr;
  if (ReleaseUndo()) {
    DocRecord* holder = DocNewNodeHolder();
    undo = holder ? new (std::nothrow)
                        CObjectMergeMaskUndo(document, STR_MASK_FROM_OBJECTS, holder, keepObjects)
                  : nullptr;
    if (!undo) DocFree(&holder);
    undoRecord = undo;
    // A failed preparation clears the local pointer, so the merge below frees the objects instead
    // of handing them over.
    if (undo && !PrepareUndo()) undo = nullptr;
  }
  // The working mask: everything, from which each object's coverage is taken away.
  const bool made = record->mask == nullptr;
  // A new mask is worked on in place; with an existing one the work goes to a separate image, as
  // the old levels are still needed for the combination.
  ImageHeader* work = made ? DocGetMask(record, 1, 255)
                           : ImgCreate(IMG_MASK8, record->width, record->height, 0, 0,
                                       IMG_STORE_TILES, nullptr, nullptr);
  if (!work || (!made && !ImgFill(work, 255))) {
    if (!made) ImgFree(work);
    CtxFree(ctx);
    DocNoMemory();
    return 0;
  }
  const ColorRec none = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  for (ObjectNode* n : nodes) {
    if (n->nodeMask) {
      ImgMergeRect(ctx, work, n->rect.x0, n->rect.bottom, n->nodeMask, 0, 0, n->nodeMask->width,
                   n->nodeMask->height, 1);
    } else {
      ImgPaintRect(ctx, work, &n->rect, &none);
    }
  }
  // Without the keep-objects flag the objects are dropped onto the image and taken out.
  if (!keepObjects) {
    // Taken while the objects are still in the list; once they are out, the selection no longer
    // gives their bounds.
    DocSelectionBounds(&affected, record);
    ImageHeader* base = DocNodeShownImage(record, record->objects);
    for (ObjectNode* n : nodes) {
      // Percent to 0..255, rounded down: 50 gives 12750 / 100 = 127, and 100 gives 255.
      CtxSetOpacity(ctx, uint8_t(n->opacity * 255 / 100));
      if (base) {
        ImgComposite(ctx, base, n->rect.x0, n->rect.bottom, n->bitmap->width, n->bitmap->height,
                     nullptr, n->bitmap, 0, 0, n->bitmap->width, n->bitmap->height, nullptr,
                     uint32_t(n->mergeMode) | COMP_SOURCE_MASK | COMP_PLAIN);
      }
      // An object the undo record takes stays alive for undo; otherwise it is unlinked and freed
      // here. `n` must not be used after this.
      if (!undo || !undo->Take(n)) {
        ObjectNode* node = n;
        if (DocUnlinkObject(record, node)) NodeFree(&node);
      }
    }
    CtxSetOpacity(ctx, 255);
    DocUpdateCoverage(record, &affected);
    DocAddDirtyRect(record, &affected);
  }
  CtxFree(ctx);
  // The objects' coverage is the inverse of the working mask.
  if (made) {
    // With no earlier mask, subtracting means everything minus the objects, which the working mask
    // already is: 0 inside an object without a mask of its own, 255 outside. The other modes
    // invert that.
    if (maskMode != MASK_MODE_SUBTRACT) DocInvertImage(nullptr, work);
    DocMaskChanged(record);
  } else {
    DocInvertImage(nullptr, work);
    ImgComposite(nullptr, record->mask, 0, 0, work->width, work->height, nullptr, work, 0, 0,
                 work->width, work->height, nullptr, MaskModeMergeCode(maskMode) | COMP_PLAIN);
    ImgFree(work);
    DocMaskAreaChanged(record, nullptr);
  }
  DocRedrawMaskAnew(nullptr, record, 0);
  DocSetModified(record, 1);
  return 1;
}

void CMaskFromObjectsCommand::Done(int value) {
  DocRecord* record = Record();
  if (value) {
    QueueMaskRedraw(view, record, nullptr, 0);
    if (DocIsIdle(record)) {
      // Do sets `affected` when it merges objects; if they were kept, the image has not changed
      // and the mask redraw is enough.
      if (!RectIsEmpty(&affected)) {
        QueueOutlineRefresh(view, &affected, 0);
        QueueViewInvalidate(view, &affected, 0);
      }
      MaskTellChanged(record);
      DocHooksOf().notifyPanels1233();
    }
  }
  CCommand::Done(value);
  FlushRefreshes();
}
