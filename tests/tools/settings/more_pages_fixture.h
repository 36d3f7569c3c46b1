// The tool settings roll-up over an active document of the caller's size, with a mask when
// asked, and a current tool the test makes; for the pages that act on the document.
#pragma once
#include <memory>

#include "color/color_rec.h"
#include "document/docclass/image_document.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "foundation/units.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_rect.h"
#include "tests/tools/settings/tool_panel_fixture.h"
#include "tools/tool_base.h"
#include "ui/controls/value_field_api.h"

class DocumentPages : public ToolPanel {
 protected:
  void SetUp() override {
    ToolPanel::SetUp();
    active_ = nullptr;
    tool_ = nullptr;
    hooks_.activeDocument = [] { return active_; };
    hooks_.currentTool = []() -> CCommandTool* { return tool_; };
    ShellSetHooks(&hooks_);
  }
  void TearDown() override {
    ToolPanel::TearDown();
    delete doc_;  // with its record
    active_ = nullptr;
    tool_ = nullptr;
  }
  // The active document: a 24-bit image of `width` x `height`, 255 in the mask over `masked`
  // when given.
  void ActiveDocument(int width, int height, const RectL* masked = nullptr) {
    doc_ = new CImageDocument;
    doc_->record = DocCreate(nullptr, DOC_FORMAT_DEFAULT, 0, 3, 3, width, height, 24, 1,
                             int32_t(ImgRowBytesFor(width, 24)), 2834646, 2834646, nullptr,
                             nullptr);
    ASSERT_NE(doc_->record, nullptr);
    doc_->record->document = doc_;
    doc_->record->editMode = 2;
    if (masked) {
      DrawContext* ctx = CtxCreate();
      const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
      ImgPaintRect(ctx, DocGetMask(doc_->record, 1, 0), masked, &open);
      CtxFree(ctx);
      DocRedrawMaskAnew(nullptr, doc_->record, 0);
      DocMaskChanged(doc_->record);
    }
    active_ = doc_;
  }
  // A value field's notice `code` as the field sends it.
  void Notice(HWND page, int id, UINT code) {
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, code), LPARAM(GetDlgItem(page, id)));
  }
  void Type(HWND page, int id, double value, UINT code) {
    VfSetValue(page, id, value, UNIT_COUNT_WHOLE);
    Notice(page, id, code);
  }
  int Shown(HWND page, int id) { return int(VfGetValue(page, id, UNIT_COUNT_WHOLE)); }
  void Click(HWND page, int id) {
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(page, id)));
  }

  CImageDocument* doc_ = nullptr;
  static inline CImageDocument* active_ = nullptr;
  static inline CCommandTool* tool_ = nullptr;
};
