/*
 * Decides whether a mouse gesture moves the present selection or draws a new area, and carries out
 * the moves itself. OnHover keeps m_overSelection, StartAtImagePoint latches it into
 * m_dragSelection, TrackSelectionDrag shows the drag, and EndImagePoints finishes with a drop or
 * with the derived tool's FinishMask. Drops, Alt copies and nudges meet in CommitSelectionMove,
 * which runs a command. BeginMaskEdit and EndMaskEdit bracket a derived tool's change to the mask.
 * Image y grows upward and image rects include both ends, while device y grows downward.
 */
#include "tools/mask_tool_base.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "color/color_rec.h"
#include "document/commands/floating_commands.h"
#include "document/commands/mask_commands.h"
#include "document/commands/mask_undo.h"
#include "document/commands/pending_paste.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/interaction/drag_feedback.h"
#include "document/mask_edit.h"
#include "foundation/report.h"
#include "platform/base/tick.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/pixel.h"
#include "raster/pixel_grid.h"
#include "raster/view_map.h"
#include "tools/constraints.h"
#include "tools/tool_cursor.h"
#include "tools/tool_shell.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CMaskToolBase, CToolBase)

namespace {

constexpr UINT STR_OVER_SELECTION = 405;


// The value of an 8-bit image at an image point of the document (0 outside it).
int ValueAt(const ImageHeader* image, POINT at) {
  if (!image) return 0;
  ColorRec c = {};
  return ImgGetPixel(&c, image, at.x, at.y) ? c.comp[0] : 0;
}

// The pixels of an 8-bit mask's rect that are not 0, as a new 1-bit image.
ImageHeader* BitsOfPart(ImageHeader* mask, const RectL& rect) {
  // The part is cut out first, so the result's (0, 0) is the rect's corner and its size the
  // rect's. This intermediate copy is freed whether or not the conversion succeeds.
  ImageHeader* part = ImageCopyPart(nullptr, mask, rect);
  if (!part) return nullptr;
  ImageHeader* bits = ImgCreate(IMG_BITS1, part->width, part->height, 0, 0, IMG_STORE_TILES,
                                nullptr, nullptr);
  if (bits && !ImgComposite(nullptr, bits, 0, 0, part->width, part->height, nullptr, part, 0, 0,
                            part->width, part->height, nullptr, MERGE_NORMAL)) {
    ImgFree(bits);
    bits = nullptr;
  }
  ImgFree(part);
  return bits;
}

// A 1-bit image with one blank column before the image's first, which it frees: the crack of
// a shape that reaches its picture's left edge runs in that column.
ImageHeader* WithBlankLeftColumn(ImageHeader* image) {
  // An 8 by 5 image becomes 9 by 5, with its old column 0 at column 1. The given image is freed on
  // failure as well, so the caller must not use it afterwards.
  const ColorRec blank = ClrPlain(CLR_BW, 0, 0, 0, 0);
  const int32_t w = image->width, h = image->height;
  ImageHeader* wider = ImgCreate(IMG_BITS1, w + 1, h, 0, 0, IMG_STORE_TILES, &blank, nullptr);
  if (wider && !ImgComposite(nullptr, wider, 1, 0, w, h, nullptr, image, 0, 0, w, h, nullptr,
                             MERGE_NORMAL)) {
    ImgFree(wider);
    wider = nullptr;
  }
  ImgFree(image);
  return wider;
}

// The outline of the mask over the rect at the view's scale, as the drag's 1-bit picture; its
// hot spot is the picture's point over the rect's corner.
DragShape* OutlinePicture(DrawContext* viewCtx, ImageHeader* mask, const RectL& rect) {
  ImageHeader* part = BitsOfPart(mask, rect);
  if (!part) return nullptr;
  ImageHeader* scaled = ImgScaleToDevice(viewCtx, part);
  // The scaling can answer the very image it was given; freeing that one would leave `scaled`
  // pointing at freed memory.
  if (scaled != part) ImgFree(part);
  ImageHeader* padded = WithBlankLeftColumn(scaled);
  if (!padded) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return nullptr;
  }
  ImageHeader* outline = ImgOutlineImage(viewCtx, padded, 1);
  if (!outline) return nullptr;
  // The hot spot starts at (1, 0) to allow for the blank column. TrackSelectionDrag adds the
  // pointer's distance from the rect's corner.
  auto* shape = new (std::nothrow) DragShape{1, 0, ImageToDragBitmap(outline)};
  ImgFree(outline);
  // The caller gets a shape with a bitmap or null, never a shape without its picture.
  if (shape && !shape->bitmap) {
    delete shape;
    return nullptr;
  }
  return shape;
}

}  // namespace

CMaskToolBase::CMaskToolBase(int undoTextId) : CToolBase(undoTextId) {
  m_contextMenu = MASK_TOOL_MENU;
  m_rightButton = 1;
  // The general undo record is turned off because a mask tool keeps its own, made in
  // BeginMaskEdit.
  m_makesUndo = 0;
  m_nibCursor = 0;
  m_stepImagePoints = 0;
}

CMaskToolBase::~CMaskToolBase() {
  CloseFeedback();
  delete m_maskUndo;
}

CImageDocument* CMaskToolBase::Document() const {
  return m_view ? ToolView()->GetImageDocument() : nullptr;
}

DocRecord* CMaskToolBase::Record() const { return m_view ? ToolView()->GetRecord() : nullptr; }

// May be called with no drag going on, and twice in a row, since the pointer is cleared. The
// feedback is ended before its picture is freed.
void CMaskToolBase::CloseFeedback() {
  if (!m_feedback) return;
  m_feedback->End();
  m_feedback->FreePicture();
  delete m_feedback;
  m_feedback = nullptr;
}

bool CMaskToolBase::OverPaste(POINT image) const {
  const CImageDocument* doc = Document();
  const PendingPaste* paste = doc ? doc->pendingPaste : nullptr;
  if (!paste || !paste->node) return false;
  const RectL& r = paste->node->rect;
  if (image.x < r.x0 || image.x > r.x1 || image.y < r.bottom || image.y > r.top) return false;
  // The node's mask is addressed from the lower left corner of its rect: with x0 40 and bottom 20,
  // the document point (45, 22) reads its pixel (5, 2). The document's mask in OverMask needs no
  // such shift.
  return ValueAt(paste->node->nodeMask, {image.x - r.x0, image.y - r.bottom}) != 0;
}

bool CMaskToolBase::OverMask(POINT image) const {
  const DocRecord* record = Record();
  return record && record->mask && ValueAt(record->mask, image) != 0;
}

// The order matters: a pending paste under the pointer comes before a floating object, and that
// before the mask's bounds. The rect is left untouched when the answer is false.
bool CMaskToolBase::DraggedRect(RectL* rect) const {
  const CImageDocument* doc = Document();
  const DocRecord* record = Record();
  if (!record) return false;
  if (m_overPaste && doc->pendingPaste && doc->pendingPaste->node)
    *rect = doc->pendingPaste->node->rect;
  else if (record->floating)
    *rect = record->floating->rect;
  else if (record->mask && !RectIsEmpty(&record->maskBounds))
    *rect = record->maskBounds;
  else
    return false;
  return true;
}

// Judged at the view's scale, so a rect of a few pixels can count as drawn when zoomed in and as a
// mere click when zoomed out. Without a view context the image rect is measured as it is.
bool CMaskToolBase::IsTinyOnScreen(const RectL& imageRect) const {
  RectL device = imageRect;
  if (m_view && ToolView()->m_ctx) {
    CtxImageRectToDeviceCover(&device, ToolView()->m_ctx, &imageRect);
    // The covered device pixels, as an image rect of the same size.
    device = {device.x0, device.bottom, device.x1, device.top};
  }
  RectL ordered;
  RectNormalize(&ordered, &device);
  return IsTinyDrag(m_view ? ToolView()->m_ctx : nullptr, &ordered);
}

// Answers 1 when the action was dealt with as part of moving the selection; a derived tool such as
// CMaskShapeTool stops there, and goes on with its own handling on 0.
int CMaskToolBase::OnAction(int code) {
  CImageDocument* doc = Document();
  if (!doc || doc->IsBusy()) return 0;
  const DrawContext* ctx = ToolView()->m_ctx;
  switch (code) {
    case TOOL_PRESSED: {
      m_pressPoint = m_currentPoint = GetCurrentDevicePoint();
      CtxSnapPointCenter(&m_pressPoint, ctx);
      m_stepImagePoints = 1;
      m_pressTick = GetTickCount();
      m_pressRight = m_moved = m_cancelled = 0;
      // The hover state is worked out afresh at the press point, because the mask or the mode may
      // have changed since the pointer last moved.
      OnHover(m_pressPoint.x, m_pressPoint.y);
      if (!m_overSelection) return 0;
      if (m_modifiers & TOOL_MOD_RIGHT)
        m_pressRight = 1;
      else
        m_overPaste = OverPaste(ToImage(m_pressPoint));
      return 1;
    }
    case TOOL_RELEASED:
      if (m_overSelection) return 1;
      m_stepImagePoints = 0;
      return 0;
    case TOOL_MOVED:
      m_currentPoint = GetCurrentDevicePoint();
      CtxSnapPointCenter(&m_currentPoint, ctx);
      if (!m_dragSelection) return 0;
      if (m_imagePointsLive) TrackSelectionDrag();
      return 1;
    case TOOL_KEY_LEFT:
    case TOOL_KEY_RIGHT:
    case TOOL_KEY_UP:
    case TOOL_KEY_DOWN:
      NudgeSelection(1, m_keyRepeat, code);
      return 1;
    case TOOL_KEY_RELEASED:
      NudgeSelection(0, 0, code);
      return 1;
    case TOOL_KEY_ESCAPE:
      // OnRefresh clears the drag flags, so the end of the gesture no longer finds a selection to
      // drop. A right-button drag is not ended here. The answer is 0 in either case, which lets
      // the derived tool handle Escape as well.
      if (m_overSelection && m_dragSelection && !m_pressRight) {
        CloseFeedback();
        OnRefresh(m_toolState);
        m_stepImagePoints = 0;
        // The release that follows ends nothing.
        m_buttonState = 2;
        if (ToolViewCaptured(m_view)) ::ReleaseCapture();
      }
      return 0;
    default:
      return 0;
  }
}

void CMaskToolBase::StartAtImagePoint(POINT point) {
  // A replayed stroke asks for the tool's own record: the mask's, made when the edit begins,
  // never one of the image.
  const int makesUndo = m_makesUndo;
  m_makesUndo = 0;
  CToolBase::StartAtImagePoint(point);
  m_makesUndo = makesUndo;
  // Latched for the whole gesture: what the press began on decides between moving and drawing,
  // wherever the pointer goes later.
  m_dragSelection = m_overSelection;
}

void CMaskToolBase::EndImagePoints() {
  CToolBase::EndImagePoints();
  if (m_cancelled) return;
  if (m_dragSelection) {
    const POINT from = ToImage(m_pressPoint), to = ToImage(m_currentPoint);
    // Set before the right-button return, because the drop handlers read it after the menu. A
    // press at image (100, 80) released at (112, 75) gives (12, -5).
    m_dragOffset = {to.x - from.x, to.y - from.y};
    // The drop menu decides, as the context menu of the release.
    if (m_pressRight) return;
    // The XOR picture comes off the screen before the command changes what lies under it.
    CloseFeedback();
    if (m_modifiers & TOOL_MOD_ALT)
      OnDropCopy();
    else
      OnDropMove();
    return;
  }
  if (m_modifiers & TOOL_MOD_RIGHT) return;
  // A floating object is merged by the command the tool runs, whose undo entry then gives it
  // back together with the mask.
  FinishMask();
}

// A selection can be picked up in replace mode only; in the other modes a press inside the mask
// has to draw, so that areas can be combined with it.
void CMaskToolBase::OnHover(int x, int y) {
  const DocRecord* record = Record();
  const POINT image = ToImage({x, y});
  bool over = false, paste = false;
  if (record && record->mask && DocHooksOf().maskMode() == MASK_MODE_NEW) {
    paste = OverPaste(image);
    over = paste || OverMask(image);
  }
  if (over) {
    m_overSelection = 1;
    m_overPaste = paste;
    ToolShowCursor(m_view ? m_view->m_hWnd : 0, TOOL_CURSOR_MOVE);
  } else if (m_overSelection) {
    m_overSelection = m_overPaste = 0;
    ToolShell().updateViewCursor(0);
  }
}

void CMaskToolBase::OnActionFeedback(int code) {
  if (!m_overSelection || !m_view) {
    CToolBase::OnActionFeedback(code);
    return;
  }
  ToolShell().statusPointPrompt(ToImage(GetCurrentDevicePoint()), STR_OVER_SELECTION);
}

// The flags are cleared after the commit, because CommitSelectionMove reads m_overPaste to choose
// its command.
void CMaskToolBase::OnDropCopy() {
  CommitSelectionMove(m_dragOffset.x, m_dragOffset.y, 1);
  m_dragSelection = m_pressRight = m_overPaste = 0;
}

void CMaskToolBase::OnDropMove() {
  CommitSelectionMove(m_dragOffset.x, m_dragOffset.y, 0);
  m_dragSelection = m_pressRight = m_overPaste = 0;
}

int CMaskToolBase::OnDropCancel() {
  m_dragSelection = m_pressRight = m_overPaste = 0;
  return 0;
}

// The Alt arrows commit a copy for each call, without gathering an offset as NudgeSelection does.
// Up is a positive dy.
void CMaskToolBase::OnAltLeft() { CommitSelectionMove(-ToolShell().nudgeStep(), 0, 1); }
void CMaskToolBase::OnAltUp() { CommitSelectionMove(0, ToolShell().nudgeStep(), 1); }
void CMaskToolBase::OnAltRight() { CommitSelectionMove(ToolShell().nudgeStep(), 0, 1); }
void CMaskToolBase::OnAltDown() { CommitSelectionMove(0, -ToolShell().nudgeStep(), 1); }

// A right-button drag that really moved gets the drop menu, and leaving that menu without a choice
// cancels the drop. A right click in place gets the ordinary menu. The drag flags and the feedback
// are cleared on both ways.
int CMaskToolBase::OnContextMenu(HWND window, LPARAM point) {
  if (m_pressRight && m_moved) {
    if (!TrackToolMenu(MASK_DROP_MENU, point)) OnDropCancel();
  } else {
    CToolBase::OnContextMenu(window, point);
  }
  m_dragSelection = m_pressRight = 0;
  ToolShell().updateViewCursor(0);
  CloseFeedback();
  return 0;
}

void CMaskToolBase::HideToolFeedback() {
  CToolBase::HideToolFeedback();
  // Locked and unlocked under the same conditions, so the two calls stay paired around a redraw.
  if (m_feedback && ToolViewCaptured(m_view) && m_imagePointsLive) m_feedback->Lock();
}

void CMaskToolBase::ShowToolFeedback() {
  CToolBase::ShowToolFeedback();
  if (m_feedback && ToolViewCaptured(m_view) && m_imagePointsLive) m_feedback->Unlock();
}

int CMaskToolBase::OnApplyState(ToolState* state) {
  const int result = CToolBase::OnApplyState(state);
  // These flags describe the last hover and gesture and do not hold for a new state; the next
  // OnHover works out the first of them again.
  m_dragSelection = m_overSelection = m_overPaste = m_cancelled = 0;
  return result;
}

void CMaskToolBase::OnRefresh(ToolState* state) {
  CToolBase::OnRefresh(state);
  m_dragSelection = m_overSelection = m_overPaste = m_cancelled = 0;
}

void CMaskToolBase::OnAttachView(CView* view) {
  CToolBase::OnAttachView(view);
  m_dragSelection = m_overSelection = m_overPaste = m_cancelled = 0;
}

// A pending paste is moved by its offset, while anything else is lifted or placed by its absolute
// corner. A copy with no offset still runs, since it makes a new floating piece. The answer 1 does
// not tell whether the command ran through.
int CMaskToolBase::CommitSelectionMove(int dx, int dy, int copy) {
  CImageDocument* doc = Document();
  DocRecord* record = Record();
  if (!doc || !record) return 0;
  // Dropped where it was picked up, a move changes nothing: nothing is cut out under it.
  if (dx == 0 && dy == 0 && !copy) return 1;
  CCommand* command = nullptr;
  if (m_overPaste && doc->pendingPaste && record->floating) {
    auto* move = new (std::nothrow) CMovePasteCommand(doc);
    if (move) move->dx = dx, move->dy = dy;
    command = move;
  } else {
    auto* lift = new (std::nothrow) CFloatSelectionCommand(doc);
    if (lift) {
      const RectL& from = record->floating ? record->floating->rect : record->maskBounds;
      lift->copy = copy;
      // The lower left corner after the move: bounds with x0 40 and bottom 20, moved by (12, -5),
      // go to (52, 15).
      lift->x = from.x0 + dx;
      lift->y = from.bottom + dy;
    }
    command = lift;
  }
  if (!command) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return 0;
  }
  if (!command->Run(RUN_INTERACTIVE | RUN_COMMIT)) delete command;
  return 1;
}

int CMaskToolBase::BeginMaskEdit(ColorRec* color, int* mergeMode, RectL* oldRect) {
  CImageDocument* doc = Document();
  DocRecord* record = Record();
  if (!doc || !record) return 0;
  // The record must be saved before DocPrepareMaskRect, which readies the mask for the new area
  // and may change it. A record left from an earlier edit is replaced, so at most one is held.
  if (IsUndoEnabled()) {
    delete m_maskUndo;
    auto* undo = new (std::nothrow) CMaskUndo(doc, nullptr, (UINT)m_undoTextId);
    // Without a record of the mask the edit goes on, not undoable.
    if (undo && !undo->Save()) {
      delete undo;
      undo = nullptr;
    }
    m_maskUndo = undo;
  }
  return DocPrepareMaskRect(record, color, mergeMode, oldRect);
}

void CMaskToolBase::EndMaskEdit(const RectL& newRect, const RectL& oldRect) {
  CImageDocument* doc = Document();
  if (!doc) return;
  // Both rects are passed because the old marquee has to disappear even where the new area does
  // not reach.
  ViewMaskChanged(DocHooksOf().activeView(doc), &newRect, &oldRect);
}

void CMaskToolBase::RemoveMask() {
  CImageDocument* doc = Document();
  // Without a mask no command is run, so clicking in a document that has no selection does
  // nothing.
  if (!doc || !doc->record || !doc->record->mask) return;
  auto* remove = new (std::nothrow) CMaskRemoveCommand(doc, DocHooksOf().activeView(doc));
  if (!remove) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  if (!remove->Run(RUN_COMMIT)) delete remove;
}

void CMaskToolBase::TrackSelectionDrag() {
  // An offset of 3 pixels is still a click and 4 is a drag. Once set, m_moved stays set until the
  // next press, even when the pointer comes back.
  if (std::abs(m_currentPoint.x - m_pressPoint.x) > MASK_DRAG_SLOP ||
      std::abs(m_currentPoint.y - m_pressPoint.y) > MASK_DRAG_SLOP)
    m_moved = 1;
  // A right press waits for a real movement, since it may only be asking for the context menu; a
  // left drag shows its feedback at once.
  if (m_pressRight && !m_moved) return;
  DocRecord* record = Record();
  RectL rect;
  if (!record || !DraggedRect(&rect)) return;
  DrawContext* ctx = ToolView()->m_ctx;
  if (!m_feedback) {
    RECT client;
    m_view->GetClientRect(&client);
    // Chosen once, when the feedback is made: a drag begun 200 ms after the press shows the
    // outline, one begun after 800 ms the pixels.
    m_feedbackIsOutline = GetTickCount() - m_pressTick < MASK_DRAG_IMAGE_MS;
    if (m_feedbackIsOutline)
      m_feedback = new (std::nothrow) CXorOutlineFeedback(m_view->m_hWnd, client);
    else
      m_feedback = new (std::nothrow) CXorImageFeedback(m_view->m_hWnd, client);
    if (!m_feedback) {
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
      return;
    }
    RectL device;
    CtxImageRectToDeviceCover(&device, ctx, &rect);
    const POINT corner = {std::min(device.x0, device.x1), std::min(device.top, device.bottom)};
    ImageHeader* source = record->floating && !m_overPaste ? record->floating->nodeMask
                                                             : record->mask;
    RectL part = rect;
    // A floating object's mask starts at its own (0, 0), so a rect with x0 40 and bottom 20 is
    // moved back to the origin. The document's mask is read at the rect as it lies.
    if (source != record->mask) RectOffset(&part, -rect.x0, -rect.bottom);
    if (m_feedbackIsOutline) {
      if (DragShape* shape = source ? OutlinePicture(ctx, source, part) : nullptr) {
        // Keeps the grabbed spot under the pointer: a press at x 130 with the corner at 100 makes
        // the hot spot 1 + 30 = 31.
        shape->hotX += m_pressPoint.x - corner.x;
        shape->hotY += m_pressPoint.y - corner.y;
        static_cast<CXorOutlineFeedback*>(m_feedback)->SetPicture(shape);
      }
    }
  }
  POINT at = m_currentPoint;
  if ((m_modifiers & TOOL_MOD_CTRL) && !ToolView()->m_snapGrid && !ToolView()->m_snapGuides)
    ConstrainLine45(&at, &m_pressPoint);
  m_feedback->Move(&at);
}

// Key presses only add to m_nudgeOffset, and letting go of the key commits the sum, so holding an
// arrow down gives one move and not a series of commands. A sum of zero, as after equal steps left
// and right, commits nothing.
void CMaskToolBase::NudgeSelection(int active, int repeat, int code) {
  if (!active) {
    if (m_nudgeOffset.x || m_nudgeOffset.y)
      CommitSelectionMove(m_nudgeOffset.x, m_nudgeOffset.y, 0);
    m_nudgeOffset = {0, 0};
    return;
  }
  int step = ToolShell().nudgeStep();
  if (m_modifiers & TOOL_MOD_SHIFT) step *= ToolShell().superNudge();
  if (step == 0) return;
  // A missing repeat count stands for one press. With a step of 1, a Shift factor of 10 and 5
  // repeats the offset grows by 50.
  const int count = repeat > 0 ? repeat : 1;
  switch (code) {
    case TOOL_KEY_LEFT: m_nudgeOffset.x -= count * step; break;
    case TOOL_KEY_RIGHT: m_nudgeOffset.x += count * step; break;
    case TOOL_KEY_UP: m_nudgeOffset.y += count * step; break;
    case TOOL_KEY_DOWN: m_nudgeOffset.y -= count * step; break;
    default: break;
  }
}
