#include "document/composite.h"

#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_modes.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_strings.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/render.h"
#include "document/selection.h"
#include "foundation/res_string.h"
#include "raster/cache/tile.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/transfer.h"

namespace {

RectL WholeImage(const DocRecord* record) { return {0, record->height - 1, record->width - 1, 0}; }

bool CoversDocument(const DocRecord* record, const RectL& rect) {
  return RectWidth(rect) >= record->width && RectHeight(rect) >= record->height;
}

// Whether the base node is part of the scope: editable for scope 1, visible for scope 0.
bool BaseInScope(const DocRecord* record, int scope) {
  const ObjectNode* base = record->objects;
  return scope == 1 ? base->editable != 0 : base->visible != 0;
}

// Whether the composite, redrawn whole, would be a copy of the base bitmap alone that no
// drawing changes: the base is the only node, in the scope, with no floating object over it or
// object mask for the composite mask to follow, and the composite is of its type, palette and
// resolution.
bool CopiesLoneBase(const DocRecord* record, int scope) {
  const ObjectNode* base = record->objects;
  const ImageHeader* composite = record->composite;
  return !base->next && !record->floating && !base->nodeMask && BaseInScope(record, scope) &&
         composite->type == base->bitmap->type && composite->palette == base->bitmap->palette &&
         composite->resolutionX == base->bitmap->resolutionX &&
         composite->resolutionY == base->bitmap->resolutionY;
}

void Warn(const DocRecord* record, UINT id) {
  if (DocIsIdle(record)) DocHooksOf().frameWarning(ResLoadString(id));
}

// A new composite and how to draw into it: a copy of a node bitmap that is drawn anyway (and
// is then left out), or a new image whose background the rendering paints.
struct Start {
  ImageHeader* image;
  uint32_t renderFlags;
  uint32_t backFlags;
};

Start NewComposite(DocRecord* record, int scope) {
  ObjectNode* base = record->objects;
  const RectL whole = WholeImage(record);
  if (scope == 1 && (DocObjectModes(record) & DOC_OBJECTS_WHOLE)) {
    ObjectNode* top = DocObjectAtPoint(record, nullptr, 0);
    if (top && RectEqual(&top->rect, &whole)) {
      return {ImageCopyAlone(top->bitmap), DOC_RENDER_SKIP_TOP, DOC_BACK_NONE};
    }
  }
  if (BaseInScope(record, scope)) {
    return {ImageCopyAlone(base->bitmap), DOC_RENDER_SKIP_BASE, DOC_BACK_NONE};
  }
  return {CreateImageLike(base->bitmap, record->width, record->height), 0, 0};
}

// In object mode the composite mask mirrors the topmost editable object's mask over the dirty
// rect; false when that fails.
bool UpdateCompositeMask(DocRecord* record) {
  ObjectNode* top =
      (DocObjectModes(record) & DOC_OBJECTS_WHOLE) ? DocObjectAtPoint(record, nullptr, 0) : nullptr;
  if (!top || !top->nodeMask) {
    ImgFree(record->compositeMask);
    record->compositeMask = nullptr;
    return true;
  }
  if (record->compositeMask && CoversDocument(record, record->dirty)) {
    ImgFree(record->compositeMask);
    record->compositeMask = nullptr;
  }
  if (!record->compositeMask) {
    record->compositeMask = ImageCopyAlone(top->nodeMask);
    if (!record->compositeMask) Warn(record, DOC_STR_NO_COMPOSITE);
    return record->compositeMask != nullptr;
  }
  // The copy is of the node's mask, so the dirty area lies in it where it lies in the node.
  const RectL& d = record->dirty;
  const int32_t x = d.x0 - top->rect.x0, y = d.bottom - top->rect.bottom;
  if (!ImgCompositeOp(nullptr, record->compositeMask, x, y, RectWidth(d), RectHeight(d),
                      top->nodeMask, x, y, RectWidth(d), RectHeight(d), COMP_PLAIN)) {
    DocNoMemory();
    return false;
  }
  return true;
}

}  // namespace

void DocAddDirtyRect(DocRecord* record, const RectL* rect) {
  if (!record->composite) {
    if (rect) DocAddFlatDirtyRect(record, rect);
    return;
  }
  if (!rect) {
    record->dirty = WholeImage(record);
    return;
  }
  RectUnion(&record->dirty, &record->dirty, rect);
  DocAddFlatDirtyRect(record, rect);
}

void DocAddFlatDirtyRect(DocRecord* record, const RectL* rect) {
  if (!record->preview) return;
  if (!rect) {
    record->previewDirty = WholeImage(record);
  } else {
    RectUnion(&record->previewDirty, &record->previewDirty, rect);
  }
}

int DocBuildComposite(DocRecord* record, int scope) {
  const bool idle = DocIsIdle(record);
  const DocHooks& hooks = DocHooksOf();
  if (idle) hooks.setStatusTextId(DOC_STR_COMPOSITE_BUSY);
  ObjectNode* base = record->objects;
  const RectL whole = WholeImage(record);
  if (!record->composite || scope != record->compositeScope) record->dirty = whole;
  record->compositeScope = scope;

  // A composite redrawn whole is copied afresh from what is drawn anyway.
  const bool baseDrawnAnyway =
      scope == 1 ? (DocObjectModes(record) & DOC_OBJECTS_WHOLE) || base->editable : base->visible;
  if (record->composite && CoversDocument(record, record->dirty) && baseDrawnAnyway) {
    if (CopiesLoneBase(record, scope) && ImgShareStorage(record->composite, base->bitmap)) {
      record->dirty = {0, 0, -1, 0};
    } else {
      DocFreeComposite(record);
    }
  }
  ImageHeader* composite = record->composite;
  uint32_t renderFlags = 0, backFlags = 0;
  if (composite && composite->type == base->bitmap->type &&
      composite->palette == base->bitmap->palette) {
    if (!BaseInScope(record, scope)) backFlags = DOC_BACK_PAPER;
  } else {
    ImgFree(record->composite);
    const Start start = NewComposite(record, scope);
    record->composite = start.image;
    if (!record->composite) {
      Warn(record, DOC_STR_NO_COMPOSITE);
      if (idle) hooks.setStatusTextId(0);
      return 0;
    }
    renderFlags = start.renderFlags;
    backFlags = start.backFlags;
    record->dirty = whole;
  }

  int ok = 1;
  if (scope == 1) backFlags |= DOC_BACK_OPAQUE_OTHERS | DOC_BACK_OPAQUE_EDITABLE;
  if (!RectIsEmpty(&record->dirty)) {
    renderFlags |= scope == 1 ? DOC_RENDER_EDITABLE : DOC_RENDER_VISIBLE;
    const RectL& d = record->dirty;
    ok = DocRender(record->composite, d.x0, d.bottom, record, &d, renderFlags, backFlags);
  }
  ok = ok && UpdateCompositeMask(record);
  if (ok) record->dirty = {0, 0, -1, 0};
  if (idle) hooks.setStatusTextId(0);
  return ok;
}

void DocFreeComposite(DocRecord* record) {
  ImgFree(record->composite);
  ImgFree(record->compositeMask);
  record->composite = nullptr;
  record->compositeMask = nullptr;
}

ImageHeader* DocGetOutputImage(DocRecord* record, int* compositeUsed, int* callerFrees) {
  *compositeUsed = 0;
  *callerFrees = 0;
  ObjectNode* base = record->objects;
  if (!base->next && !record->floating) return DocNodeShownImage(record, base);
  if (record->editMode == DOC_EDIT_IMAGE && record->shownChannel == -1) {
    *compositeUsed = 1;
    return DocBuildComposite(record, 0) ? record->composite : nullptr;
  }
  if (record->composite) {
    DocFreeComposite(record);
    *compositeUsed = 1;
  }
  ImageHeader* like = base->fullColor ? base->fullColor : base->bitmap;
  ImageHeader* image = CreateImageLike(like, record->width, record->height);
  if (!image) return nullptr;
  if (!DocRender(image, 0, 0, record, nullptr, DOC_RENDER_VISIBLE | DOC_RENDER_FULL_COLOR, 0)) {
    ImgFree(image);
    return nullptr;
  }
  *callerFrees = 1;
  return image;
}
