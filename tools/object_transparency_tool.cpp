/*
 * Lays a graded transparency into the masks of the selected objects. BeginEdit copies those masks
 * and makes a coverage image over their common bounds; ApplyFill draws the gradient into the
 * coverage and PaintInto carries it to each object, starting from the copy. RevertEdit puts the
 * copies back, Settle makes the result final and EndEdit frees copies and coverage, so it has to
 * come last. DrawKept runs the whole sequence in one go, with an undo record. m_rect, m_kept and
 * m_coverage belong together and are valid for one BeginEdit.
 */
#include "tools/object_transparency_tool.h"

#include <algorithm>
#include <new>

#include "document/commands/object_list_undo.h"
#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_strings.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/merge.h"
#include "document/node_fit.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "document/render.h"
#include "document/selection.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/mask_bounds.h"
#include "raster/masks/mask_utils.h"
#include "raster/runs/mask_rec.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CObjectTransparencyTool, CGradientToolBase)

namespace {

constexpr int TRANSPARENCY_CONTEXT_MENU = 3;
constexpr UINT TRANSPARENCY_UNDO_TEXT = 5225;

ColorRec Grey(int level) { return ClrPlain(CLR_GRAY, uint8_t(level), 0, 0, 0); }

// A transparency of the settings (a script may give any number) as a percentage.
int Percent(int value) { return std::clamp(value, 0, 100); }

// An object without a mask shows everything and is never empty; one whose mask yields no bounds
// is.
bool MaskEmpty(const ObjectNode* node) {
  RectL bounds;
  return node->nodeMask && !ImgMaskBounds(&bounds, node->nodeMask);
}

// The node's mask made the kept one again; with `toPaint` an object that had none gets the
// kept open mask to be painted. 1, or 0 when the copy fails.
int PutBack(ObjectNode* node, ImageHeader* kept, int hadMask, bool toPaint) {
  // An object that had no mask loses the one the preview gave it, instead of keeping an open one.
  if (!hadMask && !toPaint) {
    ImgFree(node->nodeMask);
    node->nodeMask = nullptr;
    return 1;
  }
  if (node->nodeMask == nullptr) {
    node->nodeMask = ImgDuplicate(kept);
    return node->nodeMask != nullptr;
  }
  // An existing mask is overwritten in place over its full size, so the node keeps the same image.
  return ImgComposite(nullptr, node->nodeMask, 0, 0, kept->width, kept->height, nullptr, kept, 0,
                      0, kept->width, kept->height, nullptr, COMP_PLAIN);
}

}  // namespace

CObjectTransparencyTool::CObjectTransparencyTool() { m_contextMenu = TRANSPARENCY_CONTEXT_MENU; }

CObjectTransparencyTool::~CObjectTransparencyTool() { EndEdit(); }

DocRecord* CObjectTransparencyTool::Record() const {
  return m_view ? ToolView()->GetRecord() : nullptr;
}

void CObjectTransparencyTool::OnAttachView(CView* view) {
  m_leaving = 0;
  CGradientToolBase::OnAttachView(view);
}

void CObjectTransparencyTool::OnDetach() {
  // Set before the base detaches: a commit made from there then asks no question. The copies are
  // freed only afterwards, as such a commit or a revert still needs them.
  m_leaving = 1;
  CGradientToolBase::OnDetach();
  EndEdit();
}

void CObjectTransparencyTool::OnCommandDone() {
  if (!m_view) return;
  HideHandles();
  // The copies date from before the other command, so the change is forgotten rather than
  // reverted; BeginEdit then replaces them.
  m_changed = 0;
  BeginEdit();
  SetKind(GRADIENT_NONE);
  LayOutHandles();
}

void CObjectTransparencyTool::GetTargetRect(RectL* rect) {
  *rect = {0, 0, -1, 0};
  // Without a record the rectangle stays empty, with x1 below x0, and BeginEdit stops there.
  if (const DocRecord* record = Record()) DocSelectionBounds(rect, record);
}

// Frees only the tool's own copies; the objects' masks stay as they are. With m_coverage null,
// IsPrepared is false and ApplyFill returns 0.
void CObjectTransparencyTool::EndEdit() {
  for (KeptMask& kept : m_kept) {
    ImgFree(kept.mask);
    MaskRecFree(kept.shape);
  }
  m_kept.clear();
  ImgFree(m_coverage);
  m_coverage = nullptr;
}

void CObjectTransparencyTool::BeginEdit() {
  EndEdit();
  // Stays 1 on each early return, and turns 0 only when the coverage and the copies are complete.
  m_busy = 1;
  DocRecord* record = Record();
  GetTargetRect(&m_rect);
  if (record == nullptr || RectIsEmpty(&m_rect)) return;
  m_coverage = ImgCreate(IMG_MASK8, RectWidth(m_rect), RectHeight(m_rect), 0, 0, IMG_STORE_STRIP,
                         nullptr, nullptr);
  if (m_coverage == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  const ColorRec open = Grey(255);
  // The list head is passed over: it is not an object to grade.
  for (const ObjectNode* node = record->objects->next; node; node = node->next) {
    if (!node->selected || node->bitmap == nullptr) continue;
    // An object without a mask shows all of itself: it is kept as an open mask to grade.
    KeptMask kept = {node->id, node->nodeMask != nullptr, nullptr, nullptr};
    kept.mask = node->nodeMask ? ImgDuplicate(node->nodeMask)
                               : ImgCreate(IMG_MASK8, node->bitmap->width, node->bitmap->height,
                                           0, 0, IMG_STORE_STRIP, &open, nullptr);
    kept.shape = kept.mask ? MaskRecFromGray(kept.mask, nullptr, 1) : nullptr;
    // Stored before the check, so that EndEdit also frees a mask whose shape could not be made.
    m_kept.push_back(kept);
    if (kept.shape == nullptr) {
      EndEdit();
      ReportNoMemoryAt(__FILE__, __LINE__);
      return;
    }
  }
  m_busy = 0;
}

// Objects are found by id, not by a kept pointer, since they may have been deleted meanwhile. The
// sizes must match because PutBack writes the copy over the mask at the copy's size. kept.mask is
// not null here: BeginEdit empties the list if a copy fails.
ObjectNode* CObjectTransparencyTool::NodeOf(const KeptMask& kept) const {
  ObjectNode* node = DocFindNodeById(Record(), kept.id);
  if (node == nullptr || node->bitmap == nullptr || node->bitmap->width != kept.mask->width ||
      node->bitmap->height != kept.mask->height)
    return nullptr;
  if (node->nodeMask && (node->nodeMask->width != kept.mask->width ||
                         node->nodeMask->height != kept.mask->height))
    return nullptr;
  return node;
}

int CObjectTransparencyTool::PaintInto(ObjectNode* node, const KeptMask& kept, int start) {
  DocRecord* record = Record();
  RectL meet;
  if (!RectIntersect(&meet, &m_rect, &node->rect)) return 1;
  // Starting from the copy keeps repeated previews from adding up: a fill at 20 percent after one
  // at 50 shows no trace of the first.
  if (!PutBack(node, kept.mask, kept.hadMask, true)) return 0;
  ImageHeader* mask = node->nodeMask;
  // The coverage's corner in the mask's own coordinates: with m_rect.x0 = 10 and an object at x0 =
  // 30, x is -20, so mask column 0 takes coverage column 20.
  const int32_t x = m_rect.x0 - node->rect.x0, y = m_rect.bottom - node->rect.bottom;
  const int32_t w = m_coverage->width, h = m_coverage->height;
  // The document mask keeps the change inside it.
  ImageHeader* previous = nullptr;
  RectL previousRect;
  if (record->mask) {
    // The document mask is shifted the other way: for an object at x0 = 30 it is placed at -30,
    // which brings document column 30 onto mask column 0.
    const RectL placed =
        RectOfBox(-node->rect.x0, -node->rect.bottom, record->mask->width, record->mask->height);
    ImgSetMask(&previous, &previousRect, mask, record->mask, &placed);
  }
  int ok;
  if (m_toolState && m_toolState->combineFlag) {
    // The transparency comes on top of the object's own.
    ok = ImgMergeRect(nullptr, mask, x, y, m_coverage, 0, 0, w, h, 0);
  } else {
    // The graded levels replace the mask wherever the object showed something; the pattern
    // and texture kinds lay theirs over it at the start transparency.
    MaskRec* shape = ImgSetTransparency(mask, kept.shape);
    // Null for the plain gradients, whose levels are already in the coverage.
    DrawContext* ctx = GradientUsesContextFill(m_kind) ? m_ctx : nullptr;
    const int level = ctx ? CtxSetTransparency(ctx, uint8_t(DocOpacityByte(start))) : 0;
    ok = ImgComposite(ctx, mask, x, y, w, h, nullptr, m_coverage, 0, 0, w, h, nullptr,
                      MERGE_NORMAL);
    // The context is the tool's and serves later fills too, so its former level is put back.
    if (ctx) CtxSetTransparency(ctx, uint8_t(level));
    // kept.shape belongs to m_kept and is freed by EndEdit, so the mask must not go on using it.
    ImgSetTransparency(mask, shape);
  }
  if (record->mask) ImgSetMask(nullptr, nullptr, mask, previous, &previousRect);
  return ok;
}

int CObjectTransparencyTool::ApplyFill() {
  if (!m_view || m_coverage == nullptr || m_kept.empty()) return 0;
  // Without settings the fill runs from 0 to 100 percent. A scripted 130 counts as 100, and a
  // transparency of 25 is written as the level for 75 percent opacity.
  const int start = Percent(m_toolState ? m_toolState->transparencyStart : 0);
  const int end = Percent(m_toolState ? m_toolState->transparencyEnd : 100);
  // Opaque where nothing is to show through: the coverage holds the mask levels to write.
  if (!PaintFill(m_coverage, m_kind, Grey(DocOpacityByte(100 - start)),
                 Grey(DocOpacityByte(100 - end))))
    return 0;
  // From here the masks differ from the kept ones, also when an object fails.
  m_changed = 1;
  int ok = 1;
  // PaintInto stands before `&& ok`, so the remaining objects are painted even after one has
  // failed. Objects that are gone or resized are skipped without counting as a failure.
  for (const KeptMask& kept : m_kept)
    if (ObjectNode* node = NodeOf(kept)) ok = PaintInto(node, kept, start) && ok;
  if (!ok) ReportNoMemoryAt(__FILE__, __LINE__);
  Refresh();
  return ok;
}

// Needs the copies, so it must run before EndEdit. Without a change it leaves the masks alone.
void CObjectTransparencyTool::RevertEdit() {
  if (m_view && m_changed) {
    for (const KeptMask& kept : m_kept)
      if (ObjectNode* node = NodeOf(kept)) PutBack(node, kept.mask, kept.hadMask, false);
    Refresh();
  }
  m_changed = 0;
}

void CObjectTransparencyTool::Refresh() {
  DocRecord* record = Record();
  CImageDocument* doc = Document();
  if (record == nullptr || doc == nullptr || RectIsEmpty(&m_rect)) return;
  DocAddDirtyRect(record, &m_rect);
  DocRefreshOutlines(DocHooksOf().activeView(doc), record, &m_rect);
  doc->InvalidateViews(&m_rect, 0);
}

bool CObjectTransparencyTool::EmptiesAnObject() const {
  for (const KeptMask& kept : m_kept)
    if (const ObjectNode* node = NodeOf(kept); node && MaskEmpty(node)) return true;
  return false;
}

void CObjectTransparencyTool::CommitEdit() {
  const DocRecord* record = Record();
  // The question is put only if the other conditions hold, and Cancel returns before the base
  // commits.
  if (!m_leaving && record && DocIsIdle(record) && EmptiesAnObject() &&
      DocHooksOf().msgOkCancel(ResLoadString(DOC_STR_REMOVE_EMPTY)) == IDCANCEL)
    return;
  CGradientToolBase::CommitEdit();
}

// Walks the kept copies and looks each object up by id, so unlinking and freeing a node does not
// disturb the loop. An emptied object goes even when it is the active one.
void CObjectTransparencyTool::Settle() {
  DocRecord* record = Record();
  ObjectNode* active = DocActiveObjectNode(record);
  bool removed = false;
  for (const KeptMask& kept : m_kept) {
    ObjectNode* node = NodeOf(kept);
    if (node == nullptr) continue;
    if (MaskEmpty(node)) {
      DocUnlinkObject(record, node);
      NodeFree(&node);
      removed = true;
    } else if (node == active) {
      // The active object of object mode keeps the whole document.
      DocRefreshNodeBox(record, node);
    } else {
      DocFitNodeMask(record, node);
    }
  }
  // The panels are told once, after the loop, and only if an object went.
  if (removed && DocIsIdle(record)) DocHooksOf().notifyPanels1233();
  DocAddDirtyRect(record, &m_rect);
  DocUpdateCoverage(record, &m_rect);
}

int CObjectTransparencyTool::DrawKept() {
  CImageDocument* doc = Document();
  if (doc == nullptr) return 0;
  // The fill is drawn from the masks as they are now.
  BeginEdit();
  if (m_busy || m_coverage == nullptr) return 0;
  delete m_maskUndo;
  m_maskUndo = nullptr;
  if (IsUndoEnabled()) {
    auto* undo = new (std::nothrow) CObjectListUndo(doc, nullptr, TRANSPARENCY_UNDO_TEXT);
    if (undo == nullptr) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      EndEdit();
      return 0;
    }
    // A change that could not be undone is not made.
    if (!undo->Save()) {
      delete undo;
      EndEdit();
      return 0;
    }
    m_maskUndo = undo;
  }
  const int ok = ApplyFill();
  if (ok)
    Settle();
  else
    RevertEdit();
  Refresh();
  EndEdit();
  // The copies are gone, so a later RevertEdit must find nothing to put back.
  m_changed = 0;
  return ok;
}
