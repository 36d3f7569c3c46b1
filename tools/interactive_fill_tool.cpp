/*
 * Paints the pending fill into a work image of the target rectangle's size and copies that image
 * into the document. Each preview first reloads the work image from the document's composite,
 * which BeginEdit builds before anything is painted, so repeated previews replace one another
 * instead of piling up. A revert writes the reloaded pixels back alone. A kept fill takes the same
 * path in DrawKept, with an undo record around it, and then ends the edit so that the next one
 * builds a new composite.
 */
#include "tools/interactive_fill_tool.h"

#include <new>

#include "document/commands/apply_masked.h"
#include "document/commands/image_undo.h"
#include "document/commands/tool_command.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/mask_edit.h"
#include "document/merge_names.h"
#include "document/render.h"
#include "foundation/report.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/masks/mask_utils.h"
#include "tools/gradient_fill.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CInteractiveFillTool, CGradientToolBase)

namespace {

constexpr int FILL_CONTEXT_MENU = 20;
constexpr int FILL_UNDO_TEXT = 5252;

ImageHeader* BaseImage(const DocRecord* record) {
  return record && record->objects ? record->objects->bitmap : nullptr;
}

// Where the document-sized image lies in an image of the rectangle.
RectL DocumentInRect(const DocRecord* record, const RectL& rect) {
  // Edges are inclusive and y runs up. For a 100 by 80 document and a rectangle with x0 = 10 and
  // bottom = 20 this gives {-10, 59, 89, -20}, still 100 by 80.
  return {-rect.x0, record->height - 1 - rect.bottom, record->width - 1 - rect.x0, -rect.bottom};
}

}  // namespace

CInteractiveFillTool::CInteractiveFillTool() : CGradientToolBase(FILL_UNDO_TEXT) {
  m_contextMenu = FILL_CONTEXT_MENU;
}

CInteractiveFillTool::~CInteractiveFillTool() { ImgFree(m_workImage); }

void CInteractiveFillTool::TakeSettings() {
  const DocRecord* record = m_view ? ToolView()->GetRecord() : nullptr;
  if (record == nullptr || m_toolState == nullptr) return;
  // With this off StartAtImagePoint sets no timer, so a drag is previewed only when it ends.
  m_toolState->livePreview = 0;
  const ImageHeader* base = BaseImage(record);
  const bool bits = base && base->type == IMG_BITS1;
  const bool paletted =
      record->editMode == DOC_EDIT_IMAGE && record->colorMode == DOC_MODE_PALETTED;
  // One-bit images and paletted documents in image editing are held to the normal merge mode.
  if (bits || paletted) ToolStateSetMergeModeId(m_toolState, MERGE_NAME_NORMAL);
}

void CInteractiveFillTool::OnRefresh(ToolState* state) {
  // The state is stored and adjusted ahead of the base call, because the base's refresh may
  // already paint a preview with it.
  m_toolState = state;
  TakeSettings();
  CGradientToolBase::OnRefresh(state);
}

void CInteractiveFillTool::OnAttachView(CView* view) {
  CGradientToolBase::OnAttachView(view);
  TakeSettings();
}

int CInteractiveFillTool::OnColorChanged(int which, LPARAM data) {
  const int answer = CGradientToolBase::OnColorChanged(which, data);
  // Only a fill already applied is repainted. ApplyFill starts again from the composite, so the
  // old colours do not show through.
  if (m_kind != GRADIENT_NONE && m_changed) {
    HideHandles();
    ApplyFill();
    ShowHandles();
  }
  return answer;
}

int CInteractiveFillTool::StopsHueWay() const {
  const int mode = m_toolState ? m_toolState->fillColorMode : FILL_COLORS_GRADED;
  if (mode == FILL_COLORS_HUE_FALLING) return GRADIENT_HUE_FALLING;
  return mode == FILL_COLORS_HUE_RISING ? GRADIENT_HUE_RISING : GRADIENT_HUE_NONE;
}

void CInteractiveFillTool::GetTargetRect(RectL* rect) {
  *rect = {0, 0, -1, 0};
  DocRecord* record = m_view ? ToolView()->GetRecord() : nullptr;
  if (record == nullptr) return;
  if (record->mask)
    DocGetMaskRect(rect, record);
  else if (ImageHeader* base = BaseImage(record))
    RectOfImage(rect, base);
}

void CInteractiveFillTool::BeginEdit() {
  DocRecord* record = m_view ? ToolView()->GetRecord() : nullptr;
  ImageHeader* base = BaseImage(record);
  if (base == nullptr) return;
  GetTargetRect(&m_rect);
  if (RectIsEmpty(&m_rect)) return;
  // Frees the image of an earlier edit, since BeginEdit may run again with a different rectangle.
  ImgFree(m_workImage);
  m_workImage = CreateImageLike(base, RectWidth(m_rect), RectHeight(m_rect));
  if (m_workImage == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  // The composite keeps the document as it was before the edit: previews and their reverts
  // start from it.
  DocBuildComposite(record, 1);
}

void CInteractiveFillTool::EndEdit() {
  ImgFree(m_workImage);
  m_workImage = nullptr;
}

int CInteractiveFillTool::LoadOriginal() {
  DocRecord* record = ToolView()->GetRecord();
  if (m_workImage == nullptr || record->composite == nullptr) return 0;
  // Copies the rectangle's part of the document-sized composite to the work image's origin,
  // without scaling.
  if (!ImgCompositeOp(nullptr, m_workImage, 0, 0, RectWidth(m_rect), RectHeight(m_rect),
                      record->composite, m_rect.x0, m_rect.bottom, RectWidth(m_rect),
                      RectHeight(m_rect), COMP_PLAIN)) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
  return 1;
}

int CInteractiveFillTool::PaintWork() {
  DocRecord* record = ToolView()->GetRecord();
  ColorRec paint, paper;
  DocHooksOf().getCurrentColor(1, &paint);
  DocHooksOf().getCurrentColor(0, &paper);
  const int w = RectWidth(m_rect), h = RectHeight(m_rect);
  const RectL documentAt = DocumentInRect(record, m_rect);
  // The fading modes grade a mask from the paint colour's full strength to none (or back) and
  // paint the paint colour through it.
  const int mode = m_toolState ? m_toolState->fillColorMode : FILL_COLORS_GRADED;
  ImageHeader* graded = nullptr;
  // A uniform fill has no direction to fade along, so it takes the plain path even in the fading
  // modes.
  if ((mode == FILL_COLORS_FADE_OUT || mode == FILL_COLORS_FADE_IN) && m_kind != GRADIENT_UNIFORM) {
    graded = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    const ColorRec shut = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
    const int ok = graded && (mode == FILL_COLORS_FADE_OUT ? PaintFill(graded, m_kind, open, shut)
                                                           : PaintFill(graded, m_kind, shut, open));
    if (!ok) {
      ImgFree(graded);
      ReportNoMemoryAt(__FILE__, __LINE__);
      return 0;
    }
    if (record->mask)
      ImgMergeRect(nullptr, graded, 0, 0, record->mask, m_rect.x0, m_rect.bottom, w, h, 0);
  }
  // The painting goes only inside the mask, under the tool's merge mode and transparency.
  ImageHeader* previous = nullptr;
  // Holds the placement of the mask found on the work image, for putting it back below.
  RectL previousRect;
  if (graded)
    ImgSetMask(&previous, &previousRect, m_workImage, graded, nullptr);
  else if (record->mask)
    ImgSetMask(&previous, &previousRect, m_workImage, record->mask, &documentAt);
  const int transparency = m_toolState ? ToolStateGetAttr7102(m_toolState) : 0;
  // Set only after the mask was graded, so merge mode and transparency act once, on the colour
  // painted through it.
  const int merge = CtxSetMergeMode(
      m_ctx, MergeModeFromStringId(m_toolState ? ToolStateGetMergeModeId(m_toolState)
                                               : MERGE_NAME_NORMAL));
  const int kept = CtxSetTransparency(m_ctx, uint8_t(DocOpacityByte(transparency)));
  // With a graded mask both stops are the paint colour, and the mask alone makes the fade.
  const int ok = graded ? PaintFill(m_workImage, GRADIENT_UNIFORM, paint, paint)
                        : PaintFill(m_workImage, m_kind, paint, paper);
  // Restored whether or not the painting succeeded, since m_ctx outlives this call.
  CtxSetMergeMode(m_ctx, merge);
  CtxSetTransparency(m_ctx, uint8_t(kept));
  // The previous mask goes back before the graded one is freed, so the work image does not keep a
  // dangling pointer.
  if (graded || record->mask) ImgSetMask(nullptr, nullptr, m_workImage, previous, &previousRect);
  ImgFree(graded);
  return ok;
}

int CInteractiveFillTool::WriteBack() {
  // The work image already holds the unmasked pixels as they were: it goes in whole.
  return DocApplyMasked(ToolView()->GetRecord(), m_workImage, &m_rect, 0, 1);
}

void CInteractiveFillTool::Invalidate() {
  DocAddFlatDirtyRect(ToolView()->GetRecord(), &m_rect);
  if (CImageDocument* doc = Document()) doc->InvalidateViews(&m_rect, 0);
}

int CInteractiveFillTool::ApplyFill() {
  if (!m_view || RectIsEmpty(&m_rect)) return 0;
  // Each step runs only if the one before it succeeded, so a failed load or paint never reaches
  // the document.
  const int ok = LoadOriginal() && PaintWork() && WriteBack();
  Invalidate();
  if (ok) m_changed = 1;
  return ok;
}

void CInteractiveFillTool::RevertEdit() {
  // Without an applied preview the document is left untouched and only the flag is cleared.
  if (m_view && m_changed && LoadOriginal()) {
    WriteBack();
    Invalidate();
  }
  m_changed = 0;
}

// The document must be free of previews here, as the composite serves both as the starting image
// and as the undo source; CommitEdit reverts before it runs the command.
int CInteractiveFillTool::DrawKept() {
  DocRecord* record = m_view ? ToolView()->GetRecord() : nullptr;
  if (record == nullptr || RectIsEmpty(&m_rect)) return 0;
  // A replayed command can arrive with no edit prepared, and then the work image and composite are
  // made now.
  if (!IsPrepared()) BeginEdit();
  delete m_undo;  // one a press may have left
  m_undo = nullptr;
  if (IsUndoEnabled()) {
    // Created before any painting, so running out of memory here leaves the document unchanged.
    m_undo = new (std::nothrow) CImageUndo(Document(), nullptr, (UINT)m_undoTextId, 3);
    if (m_undo == nullptr) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      return 0;
    }
    m_undo->AddRect(m_rect);
  }
  const int ok = LoadOriginal() && PaintWork() && WriteBack();
  // The record keeps the area from the composite, which it then brings up to date.
  if (m_undo) m_undo->Finish();
  DocAddDirtyRect(record, &m_rect);
  Invalidate();
  // Dropping the work image makes IsPrepared() false, so the next fill rebuilds the composite with
  // this one included.
  EndEdit();
  return ok;
}
