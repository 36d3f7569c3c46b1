// A command for the tests of pixel undo: it keeps a rect of the base bitmap in a rectangle
// record, then paints the rect one colour.
#pragma once
#include "document/commands/command.h"
#include "document/commands/rect_undo.h"
#include "document/composite.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "raster/draw_context.h"
#include "raster/painting/paint_rect.h"

class CRectPaintCommand : public CDocCommand {
 public:
  CRectPaintCommand(CImageDocument* doc, const RectL& rect, const ColorRec& color)
      : CDocCommand(doc), rect_(rect), color_(color) {}
  int Do() override {
    if (ReleaseUndo()) {
      undoRecord = new CRectUndo(document, "Fill", 0, rect_, UNDO_CAPTURE_AREA, nullptr, nullptr);
      if (!PrepareUndo()) return 0;
    }
    DrawContext* ctx = CtxCreate();
    const int ok = ImgPaintBox(ctx, document->record->objects->bitmap, rect_.x0, rect_.bottom,
                               RectWidth(rect_), RectHeight(rect_), &color_);
    CtxFree(ctx);
    DocAddDirtyRect(document->record, &rect_);
    document->InvalidateViews(&rect_, 0);
    return ok;
  }

 private:
  RectL rect_;
  ColorRec color_;
};
