/*
 * Turns mouse, key and timer events into up to three handles and has the derived tool paint the
 * fill they describe. The handles are kept in image pixels, which survive scrolling, and in device
 * pixels, used for drawing and hit tests. A press takes a handle or starts a vector, drags move
 * it, and EndImagePoints applies the preview. Committing reverts that preview and runs a command
 * that comes back through DrawGradient. The outline is drawn by XOR, so handles are hidden before
 * they change and shown again afterwards.
 */
#include "tools/gradient_tool_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "document/commands/gradient_tool_command.h"
#include "document/commands/tool_command.h"
#include "document/doc_info.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "platform/user/input.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "tools/constraints.h"
#include "tools/gradient_fill.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CGradientToolBase, CToolBase)

namespace {

constexpr UINT STR_KEEP_GRADIENT = 296;
constexpr UINT STR_PREFS_SECTION = 2604;
constexpr UINT STR_KEY_KEEP_GRADIENT = 7189;
// The fill is kept in the foreground and recorded: its command calls the tool back.
constexpr int GRADIENT_RUN_FLAGS = RUN_INTERACTIVE | RUN_COMMIT;
// A press within this many device pixels of a handle takes it.
constexpr int HIT_BEFORE = 8, HIT_AFTER = 7;

}  // namespace

CGradientToolBase::CGradientToolBase(int undoTextId) : CToolBase(undoTextId) {
  m_makesUndo = 0;
  m_nibCursor = 0;
  m_stepImagePoints = 0;
}

CImageDocument* CGradientToolBase::Document() const {
  return m_view ? ToolView()->GetImageDocument() : nullptr;
}

// The kind is also written to the tool state, because OnRefresh reads it back from there and lays
// the handles out anew when it differs from m_kind.
void CGradientToolBase::SetKind(int kind) {
  m_kind = kind;
  if (!m_toolState) return;
  ToolStateSetIndex(m_toolState, kind);
  ToolShell().notifyPanelsToolSettingsChanged(0);
}

// m_kind must already hold the new kind, since the layout and the handle count both depend on it.
// The target rectangle is fetched again here, so later painting uses the current one.
void CGradientToolBase::LayOutHandles(int previousKind) {
  GetTargetRect(&m_rect);
  GradientLayOut(m_kind, previousKind, m_rect, m_imageHandles);
  Reproject();
}

// Only the handles in use are converted; device slots past HandleCount() keep older values. Call
// it after any change of the image handles or of the view's position.
void CGradientToolBase::Reproject() {
  for (int i = 0; i < HandleCount(); ++i) m_deviceHandles[i] = ToDevice(m_imageHandles[i]);
}

void CGradientToolBase::DrawHandles(HDC dc) {
  for (int i = 0; i < HandleCount(); ++i) {
    const POINT p = m_deviceHandles[i];
    DrawXorRect(dc, p.x - 4, p.y - 4, p.x + 3, p.y + 3, 0);
  }
  if (HandleCount() < 2) return;
  // The centred kinds close the triangle of their handles.
  POINT line[4] = {m_deviceHandles[0], m_deviceHandles[1], m_deviceHandles[2], m_deviceHandles[0]};
  DrawXorPolyline(dc, line, GradientIsCentred(m_kind) ? 4 : HandleCount());
}

// The shown flag stops a second XOR pass, which would erase the outline. After a commit
// m_handlesHidden also blocks it until the next press.
void CGradientToolBase::ShowHandles() {
  if (m_handlesShown || m_handlesHidden || !m_view || HandleCount() == 0) return;
  DrawHandles(0);
  m_handlesShown = 1;
}

// Call this before changing the kind or the device handles: the XOR pass erases the outline only
// when it repeats the same shape at the same place.
void CGradientToolBase::HideHandles() {
  if (!m_handlesShown) return;
  if (m_view) DrawHandles(0);
  m_handlesShown = 0;
}

void CGradientToolBase::DrawFeedback(HDC dc) {
  // The view painted afresh: the handles are drawn on the new image.
  if (!m_handlesShown) return;
  // The fresh image carries no outline, so this single pass makes the screen agree with
  // m_handlesShown, which stays set.
  DrawHandles(dc);
}

void CGradientToolBase::OnRefresh(ToolState* state) {
  HideHandles();
  CToolBase::OnRefresh(state);
  m_skipApply = 0;
  if (IsReplaying() || !m_toolState || !m_view) return;
  const int kind = ToolStateGetIndex(m_toolState);
  // Handles the user has placed survive a refresh as long as the kind is unchanged; otherwise the
  // defaults of the new kind replace them.
  if (kind != m_kind || HandleCount() == 0) {
    const int previous = m_kind;
    // An index outside the known kinds, such as -1 or GRADIENT_KIND_COUNT, becomes GRADIENT_NONE.
    // The member is set directly, so no panel notice goes out from within the refresh.
    m_kind = kind >= 0 && kind < GRADIENT_KIND_COUNT ? kind : GRADIENT_NONE;
    LayOutHandles(previous);
  }
  if (!IsPrepared()) BeginEdit();
  if (m_kind != GRADIENT_NONE) Apply();
  ShowHandles();
}

void CGradientToolBase::OnAttachView(CView* view) {
  CToolBase::OnAttachView(view);
  if (!m_view) return;
  BeginEdit();
  SetKind(GRADIENT_NONE);
  LayOutHandles();
}

void CGradientToolBase::OnDetach() {
  if (m_view) ::KillTimer(m_view->m_hWnd, GRADIENT_TIMER_PREVIEW);
  // Asks Yes or No without Cancel, so the answer needs no check. It runs before the base detaches
  // because keeping or reverting the fill reaches the document through m_view.
  ConfirmEdit(1, 0);
  HideHandles();
  CToolBase::OnDetach();
}

int CGradientToolBase::MayEnd(int force) {
  if (!m_changed) return 1;
  // A forced end keeps the user's fill rather than dropping it unasked.
  return ConfirmEdit(!force, !force);
}

int CGradientToolBase::ConfirmEdit(int ask, int withCancel) {
  if (m_kind == GRADIENT_NONE || !m_changed) return 1;
  int answer = IDYES;
  if (ask) {
    char section[64], key[64];
    std::snprintf(section, sizeof section, "%s", ResLoadString(STR_PREFS_SECTION));
    std::snprintf(key, sizeof key, "%s", ResLoadString(STR_KEY_KEEP_GRADIENT));
    answer = withCancel
                 ? ToolShell().askAgainYesNoCancel(nullptr, STR_KEEP_GRADIENT, section, key)
                 : ToolShell().askAgainYesNo(nullptr, STR_KEEP_GRADIENT, section, key);
  }
  // Cancel returns before anything is touched, so the fill stays pending with its handles. An
  // answer other than Yes or Cancel discards it.
  if (answer == IDCANCEL) return 0;
  if (answer == IDYES)
    CommitEdit();
  else
    CancelEdit();
  return 1;
}

void CGradientToolBase::CommitEdit() {
  HideHandles();
  if (CImageDocument* doc = Document()) {
    // The preview goes; the command draws the kept fill again with its own undo record.
    POINT points[3] = {m_imageHandles[0], m_imageHandles[1], m_imageHandles[2]};
    // Kind and points are copied because the command's run overwrites m_kind and the image handles
    // through DrawGradient.
    const int kind = m_kind;
    RevertEdit();
    auto* command = new (std::nothrow) CToolCommand34530(doc, this);
    if (command == nullptr) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      return;
    }
    command->kind = kind;
    for (int i = 0; i < 3; ++i) command->points[i] = points[i];
    command->Run(GRADIENT_RUN_FLAGS);
  }
  m_changed = 0;
  // Drops the prepared edit; the next Apply finds it unprepared and calls BeginEdit again, which
  // then starts from the document with the kept fill in it.
  EndEdit();
  SetKind(GRADIENT_NONE);
  LayOutHandles();
  m_handlesHidden = 1;
}

// Reads three points whatever the kind, so the caller must supply all of them. The kind is
// assigned directly for the drawing, then reset to none; the result of DrawKept is returned after
// that cleanup.
int CGradientToolBase::DrawGradient(int kind, const POINT* points) {
  HideHandles();
  m_kind = kind;
  GetTargetRect(&m_rect);
  for (int i = 0; i < 3; ++i) m_imageHandles[i] = points[i];
  const int done = DrawKept();
  // Kept: nothing is left pending, as after a commit.
  m_changed = 0;
  SetKind(GRADIENT_NONE);
  LayOutHandles();
  m_handlesHidden = 1;
  return done;
}

// Unlike a commit, this does not call EndEdit, so the prepared edit remains ready for the next
// fill.
void CGradientToolBase::CancelEdit() {
  if (m_kind == GRADIENT_NONE) return;
  HideHandles();
  RevertEdit();
  SetKind(GRADIENT_NONE);
  LayOutHandles();
}

int CGradientToolBase::OnAction(int code) {
  switch (code) {
    case TOOL_PRESSED:
      Press();
      return 1;
    case TOOL_RELEASED:
      Release();
      return 1;
    case TOOL_MOVED:
      Drag();
      return 1;
    case TOOL_KEY_DELETE:
    case TOOL_KEY_ESCAPE:
      // A busy tool still reports the key as handled, but leaves the fill alone.
      if (IsBusy()) return 1;
      CancelEdit();
      return 1;
    case TOOL_KEY_ENTER:
    case TOOL_DOUBLE_CLICK:
      ConfirmEdit(0, 0);
      return 1;
    case TOOL_VIEW_SIZED:
    case TOOL_VIEW_MOVED:
    case TOOL_VIEW_SCROLLED:
      HideHandles();
      Reproject();
      ShowHandles();
      return 1;
    default:
      return 0;
  }
}

void CGradientToolBase::Press() {
  if (IsBusy()) return;
  m_handlesHidden = 0;
  // Saved so that Release can put handles and kind back when the press turns out to be a mere
  // click.
  for (int i = 0; i < 3; ++i) m_savedHandles[i] = m_imageHandles[i];
  m_savedKind = m_kind;
  HideHandles();
  const POINT at = m_curDevice;
  m_dragHandle = -1;
  m_newVector = 0;
  if (HandleCount() > 0) {
    // Searched from the last handle down, so where handles overlap the one with the highest index
    // is taken.
    for (int i = HandleCount() - 1; i >= 0 && m_dragHandle < 0; --i) {
      const POINT h = m_deviceHandles[i];
      // For a handle at x = 100 the press is accepted from 92 to 107, and likewise in y.
      if (at.x >= h.x - HIT_BEFORE && at.x <= h.x + HIT_AFTER && at.y >= h.y - HIT_BEFORE &&
          at.y <= h.y + HIT_AFTER)
        m_dragHandle = i;
    }
    if (m_dragHandle >= 0) {
      if (m_kind == GRADIENT_ELLIPSE && m_dragHandle != 1) {
        // Handle 1 is the centre, so 2 - m_dragHandle swaps 0 and 2. If the other handle lies (3,
        // 4) from the centre, the radius handed to each drag step is 5.
        const POINT o = m_deviceHandles[2 - m_dragHandle], c = m_deviceHandles[1];
        m_radius = std::hypot(double(o.x - c.x), double(o.y - c.y));
      }
      // The constraint works from the end that stays, or from the centre.
      const POINT fixed = m_kind == GRADIENT_LINEAR ? m_deviceHandles[1 - m_dragHandle]
                                                    : m_deviceHandles[1];
      // OnTrack constrains the pointer relative to this start point.
      SetStartPoint(fixed.x, fixed.y, 0);
    }
  } else if (m_kind == GRADIENT_NONE || m_kind == GRADIENT_UNIFORM) {
    // Without a graded fill a press starts a linear one.
    SetKind(GRADIENT_LINEAR);
  }
  if (m_dragHandle < 0) {
    m_newVector = 1;
    // No handle was hit: all of them collapse onto the press point and the last is dragged out. A
    // kind without handles gets index -1, which Drag ignores.
    for (int i = 0; i < HandleCount(); ++i) m_deviceHandles[i] = at;
    m_dragHandle = HandleCount() - 1;
  }
  // Converting to image pixels and back keeps the device handles in step with the image positions
  // that will be painted.
  for (int i = 0; i < HandleCount(); ++i) m_imageHandles[i] = ToImage(m_deviceHandles[i]);
  Reproject();
  ShowHandles();
  m_stepImagePoints = 1;
}

void CGradientToolBase::Drag() {
  // Moves count only while the view holds the mouse capture and a press has chosen a handle.
  if (IsBusy() || m_dragHandle < 0 || !m_view || ::GetCapture() != m_view->m_hWnd) return;
  HideHandles();
  const POINT step = {m_curDevice.x - m_prevDevice.x, m_curDevice.y - m_prevDevice.y};
  GradientDragStep(m_kind, m_deviceHandles, m_dragHandle, m_curDevice, step, m_newVector,
                   m_radius);
  for (int i = 0; i < HandleCount(); ++i) m_imageHandles[i] = ToImage(m_deviceHandles[i]);
  Reproject();
  ShowHandles();
}

void CGradientToolBase::Release() {
  if (IsBusy()) return;
  m_skipApply = 0;
  if (m_newVector && HandleCount() > 1) {
    const POINT a = m_deviceHandles[0], b = m_deviceHandles[HandleCount() - 1];
    // Both distances must be below the minimum: a move of (2, 2) restores the saved handles, while
    // (3, 0) keeps the new vector.
    if (std::abs(b.x - a.x) < GRADIENT_MIN_VECTOR && std::abs(b.y - a.y) < GRADIENT_MIN_VECTOR) {
      HideHandles();
      // A click without a fill leaves none.
      for (int i = 0; i < 3; ++i) m_imageHandles[i] = m_savedHandles[i];
      if (m_savedKind != m_kind) SetKind(m_savedKind);
      Reproject();
      // Read by the Apply call in EndImagePoints, so a mere click does not repaint the document.
      m_skipApply = 1;
    }
  }
  m_dragHandle = -1;
}

void CGradientToolBase::OnTrack(POINT* start, POINT*, POINT* current) {
  ConstrainPoint(current, start, 3);
}

void CGradientToolBase::StartAtImagePoint(POINT point) {
  CToolBase::StartAtImagePoint(point);
  if (m_view && m_toolState && m_toolState->livePreview)
    ::SetTimer(m_view->m_hWnd, GRADIENT_TIMER_PREVIEW, GRADIENT_PREVIEW_MS, nullptr);
}

void CGradientToolBase::Apply() {
  // The edit may have been ended by a commit, so it is prepared again on demand.
  if (!IsPrepared()) BeginEdit();
  if (m_kind != GRADIENT_NONE && !m_skipApply) ApplyFill();
}

int CGradientToolBase::OnPageApply(int, int) {
  Apply();
  return 1;
}

void CGradientToolBase::EndImagePoints() {
  CToolBase::EndImagePoints();
  if (m_view) ::KillTimer(m_view->m_hWnd, GRADIENT_TIMER_PREVIEW);
  // Must precede the clearing of m_skipApply, which carries the verdict of Release into this call.
  Apply();
  m_skipApply = m_newVector = 0;
  m_stepImagePoints = 0;
  ShowHandles();
}

void CGradientToolBase::OnTimer(UINT id) {
  if (id != GRADIENT_TIMER_PREVIEW) return;
  Apply();
}

void CGradientToolBase::OnActionFeedback(int code) {
  if ((m_kind == GRADIENT_LINEAR || m_kind == GRADIENT_CONICAL) && m_view &&
      ::GetCapture() == m_view->m_hWnd) {
    // Device y grows downward: the vector is turned into image orientation first.
    const POINT a = m_deviceHandles[0], b = m_deviceHandles[1];
    // A device vector from (0, 0) to (10, -10) points up on screen and becomes (10, 10) here.
    ToolShell().statusAngle(int(GradientAngle({a.x, -a.y}, {b.x, -b.y})));
    return;
  }
  CToolBase::OnActionFeedback(code);
}

// The kind is a parameter apart from m_kind, so a caller can lay a uniform colour while a graded
// kind is being edited; rectangle and handles come from the current edit.
int CGradientToolBase::PaintFill(ImageHeader* image, int kind, const ColorRec& startColour,
                                 const ColorRec& endColour) {
  const GradientFrame frame = {kind, m_rect, {m_imageHandles[0], m_imageHandles[1], m_imageHandles[2]},
                               StopsHueWay()};
  return GradientPaint(m_ctx, image, frame, startColour, endColour);
}
