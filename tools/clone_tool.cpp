/*
 * Paints with pixels read at an offset from a marked source point, or at the same place in the
 * file as last saved. OnApplyState selects between the two through m_useSourceView. With a source
 * view, a stroke made while m_choosing is set places the marker, the following one fixes the
 * offset, and MapDabPosition applies it to dabs. For the saved version, CheckSavedVersion gets the
 * record that StrokeSource returns. A timer blinks the cross at the marker, and replayed strokes
 * bring their own offset.
 */
#include "tools/clone_tool.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "platform/gdi/region.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "raster/view_map.h"
#include "tools/brushes/clone_stroke_engine.h"
#include "tools/brushes/pickup_stroke_engine.h"
#include "tools/clone_source_load.h"
#include "tools/tool_cursor.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CCloneTool, CEffectBrushTool)

namespace {

inline constexpr UINT STR_CLONE_PICK = 454;
inline constexpr UINT STR_CLONE_PAINT = 455;
inline constexpr int CLONE_CONTEXT_MENU = 18;

// An image point of the paint context (1/256 pixel) in whole pixels.
POINT WholePixel(POINT p) { return {p.x >> 8, p.y >> 8}; }

}  // namespace

CCloneTool::CCloneTool(int undoTextId) : CEffectBrushTool(undoTextId) {
  m_contextMenu = CLONE_CONTEXT_MENU;
  m_rightButton = 1;
  m_compositeFlag = 0;
}

CCloneTool::~CCloneTool() {
  if (m_savedRecord) DocFree(&m_savedRecord);
}

int CCloneTool::ClonesSavedVersion() const {
  return m_toolState && m_toolState->variantId == CLONE_VARIANT_SAVED;
}

CStrokeEngine* CCloneTool::CreateEngine(int brushType) {
  CStrokeEngine* engine = nullptr;
  // The saved version is cloned, never picked up from.
  if (ClonesSavedVersion() && brushType == BRUSH_TYPE_PICKUP) brushType = 0;
  switch (brushType) {
    case BRUSH_TYPE_CLONE:
      engine = new (std::nothrow) CCloneStrokeEngine;
      break;
    case BRUSH_TYPE_PICKUP:
      engine = new (std::nothrow) CPickupStrokeEngine;
      break;
    default:
      engine = new (std::nothrow) CStrokeEngine;
      break;
  }
  if (engine == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  return engine;
}

DocRecord* CCloneTool::StrokeSource() {
  return m_useSourceView ? CEffectBrushTool::StrokeSource() : m_savedRecord;
}

void CCloneTool::MapDabPosition(int* sourceX, int* sourceY, int targetX, int targetY) {
  // Offsets are whole pixels and positions 1/256 pixel, so the target's fraction carries over:
  // target x 2624 with offset 10 reads from 5184. The saved version has the document's size and
  // needs no offset.
  const POINT offset = m_useSourceView ? m_strokeOffset : POINT{0, 0};
  *sourceX = targetX + offset.x * 256;
  *sourceY = targetY + offset.y * 256;
}

int CCloneTool::GetSourceOffset(POINT* offset) {
  // The caller's point is left untouched when 0 is returned.
  if (!m_sourceFixed && !m_replayPainting) return 0;
  *offset = m_strokeOffset;
  return 1;
}

// Serves one stroke: StartReplayStroke clears the flag, so the next replayed stroke needs its own
// call.
void CCloneTool::ReplayFromOffset(POINT offset) {
  m_replayOffset = offset;
  m_replayOffsetDue = 1;
}

void CCloneTool::StartReplayStroke(POINT point) {
  m_replayOffsetDue = 0;
  m_replayPainting = 1;
  m_strokeOffset = m_replayOffset;
  // The stroke reads from the document it paints; the engine takes the source at its start.
  m_replayKeptSource = m_sourceView;
  m_sourceView = m_view;
  m_painting = 1;
  CEffectBrushTool::StartAtImagePoint(point);
}

void CCloneTool::EndReplayStroke() {
  m_painting = 0;
  CEffectBrushTool::EndImagePoints();
  m_replayPainting = 0;
  // Mirrors the switch made at the start: the clone engine is given the kept source's document
  // again, or null when there was no source view.
  if (m_sourceView != m_replayKeptSource && m_engine && m_brushType == BRUSH_TYPE_CLONE)
    m_engine->Hook(m_replayKeptSource
                       ? static_cast<CToolView*>(m_replayKeptSource)->GetImageDocument()
                       : nullptr);
  m_sourceView = m_replayKeptSource;
  m_replayKeptSource = nullptr;
  // The offset picked with the mouse holds again.
  m_strokeOffset = {m_sourceStart.x - m_destinationStart.x, m_sourceStart.y - m_destinationStart.y};
}

// XOR drawing makes the same call draw and erase. m_marker and m_sourceView must therefore stay
// unchanged while the cross is on screen, or the erase lands elsewhere and leaves the old cross
// behind.
void CCloneTool::DrawCross(HDC dc) {
  auto* view = static_cast<CToolView*>(m_sourceView);
  if (view == nullptr || view->m_ctx == nullptr || m_view == nullptr) return;
  POINT at;
  CtxImageToDevice(&at, view->m_ctx, &m_marker);
  // The cross lies in the source view's window, which need not be the tool's.
  const bool own = dc == 0 && m_sourceView != m_view;
  if (own) dc = ::GetDC(m_sourceView->m_hWnd);
  DrawXorLine(dc, at.x - CLONE_CROSS_ARM, at.y, at.x + CLONE_CROSS_ARM + 1, at.y);
  DrawXorLine(dc, at.x, at.y - CLONE_CROSS_ARM, at.x, at.y + CLONE_CROSS_ARM + 1);
  if (own) ::ReleaseDC(m_sourceView->m_hWnd, dc);
}

void CCloneTool::ShowCross(HDC dc) {
  // A second draw would erase the cross, so m_markerDrawn has to match what the screen shows.
  if (m_markerDrawn) return;
  DrawCross(dc);
  m_markerDrawn = 1;
}

void CCloneTool::HideCross(HDC dc) {
  if (!m_markerDrawn) return;
  DrawCross(dc);
  m_markerDrawn = 0;
}

void CCloneTool::SetSourceView(CView* view) {
  // A null view is let through even when the source is already null, so m_sourceWnd is cleared as
  // well.
  if (m_sourceView == view && view) return;
  if (m_sourceView) ::KillTimer(m_sourceView->m_hWnd, CLONE_TIMER_MARKER);
  m_sourceView = view;
  // Kept apart from the view so that OnViewReleased can stop the timer, and OnFinish can test
  // whether the view still exists, without reading the view object.
  m_sourceWnd = view ? view->m_hWnd : 0;
  if (view == nullptr) return;
  ::SetTimer(view->m_hWnd, CLONE_TIMER_MARKER, CLONE_MARKER_MS, nullptr);
  if (m_engine && m_brushType == BRUSH_TYPE_CLONE)
    m_engine->Hook(static_cast<CToolView*>(view)->GetImageDocument());
}

void CCloneTool::ChooseAgain() {
  // Has to precede SetSourceView, as the cross must be erased in the window it was drawn in.
  HideCross(0);
  SetSourceView(m_view);
  m_sourceFixed = 0;
  m_choosing = 1;
  m_markerFollows = 1;
  ShowSourceSet();
}

int CCloneTool::ResetSource() {
  ChooseAgain();
  return 1;
}

void CCloneTool::ShowSourceSet() {
  if (m_toolState == nullptr) return;
  // With a source view the source counts as set once picking is over; for the saved version, once
  // a record is held.
  m_toolState->cloneSource = m_useSourceView ? !m_choosing : m_savedRecord != nullptr;
}

void CCloneTool::FreeSavedRecord() {
  if (m_savedRecord) DocFree(&m_savedRecord);
  ShowSourceSet();
}

// Owns the record from the call on, whether it is kept or freed.
void CCloneTool::TakeSavedRecord(DocRecord* record, const char* path) {
  FreeSavedRecord();
  const DocRecord* own = m_view ? ToolView()->GetRecord() : nullptr;
  // Saved pixels are read at the coordinates being painted, so a record of another size, or one
  // arriving when the tool has no view, is refused.
  if (own == nullptr || record->width != own->width || record->height != own->height) {
    DocFree(&record);
    m_savedMessage = CLONE_SAVED_OTHER_SIZE;
    m_savedPath[0] = 0;
    return;
  }
  m_savedRecord = record;
  std::snprintf(m_savedPath, sizeof m_savedPath, "%s", path);
  m_savedMessage = 0;
  ShowSourceSet();
}

void CCloneTool::CheckSavedVersion() {
  CImageDocument* doc = m_view ? ToolView()->GetImageDocument() : nullptr;
  if (doc == nullptr || doc->record == nullptr) return;
  m_savedMessage = doc->m_bEmbedded         ? CLONE_EMBEDDED
                   : !doc->record->savedToFile ? CLONE_NEVER_SAVED
                                               : 0;
  if (m_savedMessage) {
    FreeSavedRecord();
    m_savedPath[0] = 0;
    return;
  }
  // The path tells which file the kept record came from. A different name drops that record and
  // reads the file, and the result arrives through the command's Done.
  if (std::strcmp(doc->record->fileName, m_savedPath) != 0) {
    FreeSavedRecord();
    CCloneSourceLoadCommand load(doc, this);
    load.Run(RUN_NO_PUSH);
  } else if (m_savedRecord) {
    DocRecord* record = m_savedRecord;
    // Detached first, because TakeSavedRecord begins by freeing m_savedRecord and would free the
    // very record being checked against the current view.
    m_savedRecord = nullptr;
    TakeSavedRecord(record, m_savedPath);
  }
}

void CCloneTool::FollowPointer() {
  if (m_choosing && m_view) ToolShowCursor(m_view->m_hWnd, CLONE_CURSOR_PICK);
  const POINT p = WholePixel(GetCurrentImagePoint());
  // While picking, the cross sits on the pointer. With the source fixed it runs parallel to it:
  // source start (100, 50), destination start (200, 80) and pointer (210, 90) put it at (110, 60).
  // Otherwise it stays where it is.
  POINT to = m_marker;
  if (m_markerFollows)
    to = p;
  else if (m_sourceFixed && m_view == m_offsetView)
    to = {m_sourceStart.x + p.x - m_destinationStart.x,
          m_sourceStart.y + p.y - m_destinationStart.y};
  if (to.x == m_marker.x && to.y == m_marker.y) return;
  // Erased at the old place before m_marker changes.
  HideCross(0);
  m_marker = to;
  // Restarting the phase and the timer keeps the cross visible for a full interval after a move.
  m_markerPhase = 1;
  ShowCross(0);
  if (m_sourceView) ::SetTimer(m_sourceView->m_hWnd, CLONE_TIMER_MARKER, CLONE_MARKER_MS, nullptr);
}

int CCloneTool::OnAction(int code) {
  if (!m_useSourceView) return CEffectBrushTool::OnAction(code);
  switch (code) {
    case TOOL_PRESSED:
      // Runs before the base sees the press, so the press is handled with m_choosing already set
      // and picks a point instead of painting.
      if (m_modifiers & (TOOL_MOD_RIGHT | TOOL_MOD_SHIFT)) ChooseAgain();
      break;
    case TOOL_MOVED:
      FollowPointer();
      break;
    case TOOL_KEY_S:
      // Read by EndImagePoints when the stroke ends, so the key has to be down at that moment.
      m_holdSource = 1;
      return 1;
    case TOOL_KEY_RELEASED:
      m_holdSource = 0;
      break;
    default:
      break;
  }
  return CEffectBrushTool::OnAction(code);
}

void CCloneTool::OnHover(int x, int y) {
  CEffectBrushTool::OnHover(x, y);
  // Between picking and the first stroke neither flag is set, and the cross stays on the picked
  // point.
  if (m_useSourceView && (m_offsetSet || m_choosing)) FollowPointer();
}

void CCloneTool::OnActionFeedback(int) {
  ShowPointStatus(m_painting ? STR_CLONE_PAINT : STR_CLONE_PICK);
}

void CCloneTool::StartAtImagePoint(POINT point) {
  if (!m_useSourceView) {
    // The saved version at the same place, or why there is none.
    if (m_savedMessage) {
      FrameWarning(ResLoadString(m_savedMessage));
      return;
    }
    // Reached with no message to show and no record to read from: the stroke paints nothing.
    if (m_savedRecord == nullptr) return;
    m_painting = 1;
    CEffectBrushTool::StartAtImagePoint(point);
    return;
  }
  if (m_replaying && m_replayOffsetDue) {
    StartReplayStroke(point);
    return;
  }
  // Picking goes to CPaintToolBase, past the effect brush, and m_painting is not set, so the moves
  // and the end of this stroke take the plain path too.
  if (m_choosing) {
    HideCross(0);
    SetSourceView(m_view);
    m_marker = WholePixel(point);
    ShowCross(0);
    CPaintToolBase::StartAtImagePoint(point);
    return;
  }
  // The first stroke after picking ties the marker to its own starting point. Later strokes keep
  // that pair, so they stay aligned with each other wherever they begin.
  if (!m_offsetSet) {
    m_offsetSet = 1;
    m_sourceFixed = 1;
    m_destinationStart = WholePixel(point);
    m_sourceStart = m_marker;
    m_offsetView = m_view;
  }
  // The pair holds for the view it was made in; a stroke in another view paints nothing.
  if (m_view != m_offsetView) {
    CPaintToolBase::StartAtImagePoint(point);
    return;
  }
  m_painting = 1;
  // Remembered for EndImagePoints, which returns the cross here when the source is held.
  m_strokeSourceStart = m_marker;
  // Source start (100, 50) and destination start (200, 80) give (-100, -30), so painting at x 210
  // reads x 110.
  m_strokeOffset = {m_sourceStart.x - m_destinationStart.x, m_sourceStart.y - m_destinationStart.y};
  CEffectBrushTool::StartAtImagePoint(point);
}

void CCloneTool::MoveToImagePoint(POINT point) {
  // Has to follow the branch StartAtImagePoint took, which m_painting records.
  if (m_painting)
    CEffectBrushTool::MoveToImagePoint(point);
  else
    CPaintToolBase::MoveToImagePoint(point);
}

void CCloneTool::EndImagePoints() {
  // Tested first, because a replayed stroke also sets m_painting and may run while m_choosing is
  // set.
  if (m_replayPainting) {
    EndReplayStroke();
    return;
  }
  if (m_choosing && m_useSourceView) {
    m_choosing = 0;
    m_markerFollows = 0;
    // Makes the next stroke pair the new marker with its own start.
    m_offsetSet = 0;
    ShowSourceSet();
    if (!m_replaying) ToolShell().updateViewCursor(0);
    CPaintToolBase::EndImagePoints();
    return;
  }
  if (!m_painting) {
    CPaintToolBase::EndImagePoints();
    return;
  }
  m_painting = 0;
  CEffectBrushTool::EndImagePoints();
  if (m_holdSource && m_useSourceView) {
    // Not aligned: the next stroke starts from this one's source point again.
    HideCross(0);
    m_marker = m_strokeSourceStart;
    // The next stroke then pairs its start with the restored marker.
    m_offsetSet = 0;
    ShowCross(0);
  }
}

int CCloneTool::OnApplyState(ToolState* state) {
  // Set before the base call, so overrides the base may reach already see the new mode.
  m_useSourceView = !(state && state->variantId == CLONE_VARIANT_SAVED);
  if (!m_useSourceView) {
    m_offsetSet = 0;
    HideCross(0);
    const int result = CEffectBrushTool::OnApplyState(state);
    if (m_view) CheckSavedVersion();
    ShowSourceSet();
    return result;
  }
  FreeSavedRecord();
  // Forgetting the path makes a later return to the saved version read the file again.
  m_savedPath[0] = 0;
  m_savedMessage = 0;
  const int result = CEffectBrushTool::OnApplyState(state);
  ChooseAgain();
  return result;
}

void CCloneTool::OnAttachView(CView* view) {
  if (!m_useSourceView) {
    CEffectBrushTool::OnAttachView(view);
    m_sourceWnd = m_sourceView ? m_sourceView->m_hWnd : 0;
    m_painting = 0;
    CheckSavedVersion();
    return;
  }
  CView* source = m_sourceView;
  CEffectBrushTool::OnAttachView(view);
  // The stroke tool's attach made the view the source: the source stays unless choosing.
  if (!m_choosing && source) m_sourceView = source;
  if (m_choosing && m_view) {
    // The previous source is put back first, so that SetSourceView stops the timer on its window
    // and does not return early because the base already made m_view the source.
    m_sourceView = source;
    SetSourceView(m_view);
  }
  m_painting = 0;
}

void CCloneTool::OnDetach() {
  // DrawCross does nothing without m_view, so the cross is erased before the base detaches.
  HideCross(0);
  CEffectBrushTool::OnDetach();
}

void CCloneTool::OnViewReleased() {
  if (m_sourceView && m_sourceView == m_detachedView) {
    // The view is going: the window kept with it is the one to tell.
    if (m_sourceWnd) ::KillTimer(m_sourceWnd, CLONE_TIMER_MARKER);
    // The flag is reset without drawing, as the window that showed the cross is going away.
    m_markerDrawn = 0;
  }
  CEffectBrushTool::OnViewReleased();
}

void CCloneTool::OnFinish() {
  // The source view may have closed without the tool being told.
  if (m_sourceView && CWnd::FromHandlePermanent(m_sourceWnd) != m_sourceView) m_sourceView = nullptr;
  // If the source view was just dropped, DrawCross returns at once and this merely resets the
  // flag.
  HideCross(0);
  if (m_sourceView) ::KillTimer(m_sourceView->m_hWnd, CLONE_TIMER_MARKER);
  m_choosing = m_sourceFixed = m_offsetSet = 0;
  FreeSavedRecord();
  CEffectBrushTool::OnFinish();
}

void CCloneTool::OnTimer(UINT id) {
  if (id != CLONE_TIMER_MARKER) {
    CEffectBrushTool::OnTimer(id);
    return;
  }
  // Ticks alternate between hiding and showing. A picked point not yet used by a stroke blinks
  // wherever the pointer is; in the other states the cross comes back only while the pointer is
  // over the source view.
  m_markerPhase = !m_markerPhase;
  if (!m_markerPhase)
    HideCross(0);
  else if ((!m_sourceFixed && !m_markerFollows) || PointerInSourceView())
    ShowCross(0);
}

bool CCloneTool::PointerInSourceView() const {
  if (m_sourceView == nullptr) return false;
  POINT screen;
  ::GetCursorPos(&screen);
  POINT at = screen;
  ::ScreenToClient(m_sourceView->m_hWnd, &at);
  HDC dc = ::GetDC(m_sourceView->m_hWnd);
  // PtVisible takes client coordinates and tests the clipping region; WindowFromPoint takes screen
  // coordinates and rules out another window lying on top.
  const bool visible =
      ::PtVisible(dc, at.x, at.y) && ::WindowFromPoint(screen) == m_sourceView->m_hWnd;
  ::ReleaseDC(m_sourceView->m_hWnd, dc);
  return visible;
}

void CCloneTool::HideFeedback(CToolView* view, HDC dc) {
  if (view && view == m_sourceView && m_markerDrawn) {
    HideCross(dc);
    // Notes that the cross was removed here, so ShowFeedback does not bring back one that was
    // already blinked off.
    m_crossHidden = 1;
  }
  CEffectBrushTool::HideFeedback(view, dc);
}

void CCloneTool::ShowFeedback(CToolView* view, HDC dc) {
  // The reverse of the order in HideFeedback: base feedback first, then the cross.
  CEffectBrushTool::ShowFeedback(view, dc);
  if (view && view == m_sourceView && m_crossHidden) {
    m_crossHidden = 0;
    ShowCross(dc);
  }
}
