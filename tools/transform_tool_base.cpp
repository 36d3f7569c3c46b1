/*
 * Lets the user move and reshape a selection by handles round its bounds. A press is classified
 * into a drag mode, moves draw feedback for it, and the release applies the result. The first
 * reshaping step leaves the transform pending, and later steps add to the same totals until a
 * commit puts the originals back and runs one command, or a cancel just puts them back. Handles,
 * drag outline and marquee vanish by being drawn a second time, so the values they were drawn from
 * must hold until they are erased.
 */
#include "tools/transform_tool_base.h"

#include <algorithm>
#include <cstdlib>

#include "document/commands/mask_transform_commands.h"
#include "document/doc_record.h"
#include "document/doc_owner.h"
#include "document/docclass/image_document.h"
#include "document/docclass/marker_view.h"
#include "document/docclass/shell_hooks.h"
#include "document/handle_geometry.h"
#include "document/interaction/handles.h"
#include "document/node_groups.h"
#include "document/selection.h"
#include "document/transform_steps.h"
#include "platform/user/input.h"
#include "raster/draw_context.h"
#include "raster/view_map.h"
#include "tools/constraints.h"
#include "tools/tool_cursor.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CTransformToolBase, CToolBase)

namespace {

constexpr UINT STR_POINT_PROMPT = 404;
// A pending transform: the pointer on the shape or its handles, or off it.
constexpr UINT STR_ON_SHAPE = 459, STR_OFF_SHAPE = 460;
// What a drag does in each mode of the property bar: position, rotation centre, scale, size,
// skew and the two corner modes.
constexpr UINT STR_MODE_STEPS[] = {418, 420, 419, 419, 421, 422, 423};
constexpr int SNAP_NEARER = 16;  // snapping to the nearer guide or grid line

// The device coordinate halfway between two, rounded down.
int32_t Halfway(int32_t a, int32_t b) { return int32_t((int64_t{a} + b) >> 1); }

// The modes for which Press takes a backup of the originals. A plain move is not among them, since
// it runs a command of its own.
bool IsTransformMode(int mode) {
  return mode == PICK_SCALE || mode == PICK_ROTATE || mode == PICK_SKEW || mode == PICK_CORNER ||
         mode == PICK_PERSPECTIVE;
}

// Relies on the numeric order of the PICK_ constants: a mode placed between the two ends counts as
// a selection mode, and Press turns it to idle while a transform is pending.
bool IsSelectionMode(int mode) {
  return (mode >= PICK_SELECT_ONE && mode <= PICK_ON_NOTHING) || mode == PICK_IDLE;
}

// The used flag of a handle kind.
uint32_t UsedFlag(int kind) { return kind == 0 ? 0x10 : kind == 1 ? 0x100 : 0x1000; }

int HandleStyle(int kind) {
  switch (kind) {
    case 1: return HANDLE_STYLE_RING;
    case 2: return HANDLE_STYLE_CORNER_ARROWS;
    case 3: return HANDLE_STYLE_CORNER_MARKS;
    default: return HANDLE_STYLE_SQUARES;
  }
}

}  // namespace

int PickHandleKindOfMode(int pickMode) {
  switch (pickMode) {
    case 3: return 1;
    case 6: return 2;
    case 7: return 3;
    case 8: return PICK_HANDLES_NONE;
    default: return 0;
  }
}

// Undoes PickHandleKindOfMode for modes 1, 3, 6, 7 and 8. Other modes do not survive the round
// trip: mode 2 gives kind 0, which comes back as mode 1.
int PickModeOfHandleKind(int kind) {
  static constexpr int MODES[] = {1, 3, 6, 7};
  return kind >= 0 && kind < 4 ? MODES[kind] : 8;
}

CTransformToolBase::CTransformToolBase() : CToolBase(0) {
  m_nibCursor = 0;
  m_makesUndo = 0;
  m_stepImagePoints = 0;
}

CTransformToolBase::~CTransformToolBase() = default;

CImageDocument* CTransformToolBase::Document() const {
  return m_view ? ToolView()->GetImageDocument() : nullptr;
}

bool CTransformToolBase::ReadBounds() {
  // Both edges of a RectL belong to it, so a right edge of -1 beside a left edge of 0 makes a
  // width of 0. This is the empty state that the handle and hit code tests for.
  RectL bounds = {0, 0, -1, 0};
  const bool has = Record() && GetTransformBounds(&bounds);
  m_bounds = has ? bounds : RectL{0, 0, -1, 0};
  return has;
}

bool CTransformToolBase::IsAffineStep() const {
  return m_dragMode == PICK_SCALE || m_dragMode == PICK_ROTATE || m_dragMode == PICK_SKEW;
}

// A scale, turn or skew of corners that are already distorted is previewed as a distortion as
// well, in step with RunTransformCommand, which then commits by the corners instead of the matrix.
PickPreview CTransformToolBase::PreviewKind() const {
  if (m_dragMode == PICK_MOVE) return PICK_PREVIEW_MOVE;
  if (m_dragMode == PICK_CORNER || m_dragMode == PICK_PERSPECTIVE ||
      (IsAffineStep() && IsDistorted()))
    return PICK_PREVIEW_DISTORT;
  return IsAffineStep() ? PICK_PREVIEW_TRANSFORM : PICK_PREVIEW_NONE;
}

// Gives upper-left, upper-right, lower-right and lower-left, while m_corners starts at the
// lower-left. Image y grows upwards: bounds of x 10..19 and y 0..9 have the corners (10, 0), (20,
// 0), (20, 10) and (10, 10), which become (10, 9), (19, 9), (19, 0) and (10, 0).
void CTransformToolBase::DistortPoints(POINT* out) const {
  // The outer edges back to the pixels inside them.
  const GeoPoint* c = m_corners;
  out[0] = {c[3].x, c[3].y - 1};
  out[1] = {c[2].x - 1, c[2].y - 1};
  out[2] = {c[1].x - 1, c[1].y};
  out[3] = {c[0].x, c[0].y};
}

void CTransformToolBase::TellObjectsChanged() { ToolShell().notifyPanelsObjectsChanged(1); }

RECT CTransformToolBase::DeviceRect(const RectL& image) const {
  RectL cover = {0, 0, 0, 0};
  if (m_view) CtxImageRectToDeviceCover(&cover, ToolView()->m_ctx, &image);
  RectOrder(&cover);
  // A RECT leaves out its right and bottom edges where a RectL includes them, hence the added
  // ones. HandlePoints and ShowDragRect take them off again.
  return {cover.x0, cover.top, cover.x1 + 1, cover.bottom + 1};
}

// --- handles ---

void CTransformToolBase::HandlePoints(POINT* points) const {
  const RECT d = DeviceRect(m_bounds);
  const RectL window = {d.left, d.top, d.right - 1, d.bottom - 1};
  RectHandlePoints(points, &window);
  if ((m_handleKind == 2 || m_handleKind == 3) && m_pending) {
    // Upper-left, upper-right, lower-right, lower-left at the even places, the middles between.
    static constexpr int AT[4] = {3, 2, 1, 0};
    for (int i = 0; i < 4; ++i)
      points[2 * i] = ToDevice(POINT{m_corners[AT[i]].x, m_corners[AT[i]].y});
    for (int i = 0; i < 4; ++i) {
      // The remainder closes the ring: the last middle, at place 7, lies between places 6 and 0.
      const POINT a = points[2 * i], b = points[(2 * i + 2) % 8];
      points[2 * i + 1] = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    }
  }
  // The centre mark where the turns go round: on a side of even length halfway between the
  // centre pixel and the one before it.
  POINT& mark = points[HANDLE_CENTRE];
  mark = ToDevice(m_centre);
  // For x 10..19 the centre pixel is 15 and the true middle is the edge between 14 and 15, so the
  // mark goes halfway between those two. For 10..20 it stays on pixel 15.
  if (RectWidth(m_bounds) % 2 == 0)
    mark.x = Halfway(mark.x, ToDevice(POINT{m_centre.x - 1, m_centre.y}).x);
  if (RectHeight(m_bounds) % 2 == 0)
    mark.y = Halfway(mark.y, ToDevice(POINT{m_centre.x, m_centre.y - 1}).y);
}

// The pivot lies on the scale of pixel edges, where pixel 15 reaches from 15 to 16. Bounds of
// 10..20 turn about 15.5, the middle of pixel 15, and bounds of 10..19 about 15.0.
void CTransformToolBase::TurnPivot(double* x, double* y) const {
  *x = m_centre.x + (RectWidth(m_bounds) % 2 ? 0.5 : 0.0);
  *y = m_centre.y + (RectHeight(m_bounds) % 2 ? 0.5 : 0.0);
}

void CTransformToolBase::ResetCentre() {
  if (RectIsEmpty(&m_bounds)) return;
  // The halves round down: 10..19 gives 10 + 10 / 2 = 15 and 10..20 gives 10 + 11 / 2 = 15.
  // TurnPivot and the centre mark tell the two cases apart by the parity of the side.
  m_centre = {m_bounds.x0 + (m_bounds.x1 - m_bounds.x0 + 1) / 2,
              m_bounds.bottom + (m_bounds.top - m_bounds.bottom + 1) / 2};
  // The handles turn about the middle of the bounds itself (see TurnPivot); the numeric turns
  // take a whole pixel, the one that quarter turns of the bounds come back to.
  if (m_toolState) {
    const POINT pixel = RectTurnCentre(m_bounds);
    m_toolState->pickCentreX = pixel.x;
    m_toolState->pickCentreY = pixel.y;
  }
}

// The same call draws the handles and takes them off, so between two calls the kind, bounds,
// centre and corners have to stay as they were. With no kind or empty bounds nothing is drawn and
// the flag keeps its value.
void CTransformToolBase::ToggleHandles() {
  if (!m_view || m_handleKind == PICK_HANDLES_NONE || RectIsEmpty(&m_bounds)) return;
  POINT points[HANDLE_COUNT + 1];
  HandlePoints(points);
  DrawHandles(HandleStyle(m_handleKind), points, m_view->m_hWnd, 0);
  if (m_handleKind == 1) DrawCentreMark(&points[HANDLE_CENTRE], m_view->m_hWnd, 0);
  m_handlesShown = !m_handlesShown;
}

void CTransformToolBase::EraseHandles() {
  if (m_handlesShown) ToggleHandles();
  // ToggleHandles may return early, for instance on bounds that have become empty, and would leave
  // the flag set.
  m_handlesShown = 0;
}

void CTransformToolBase::ShowHandles() {
  // Taken off before ReadBounds, which replaces the bounds they were drawn from.
  EraseHandles();
  ReadBounds();
  // The centre stays where it was dragged, and through the steps of a pending transform.
  if (!m_pending && m_dragMode != PICK_CENTRE) ResetCentre();
  ToggleHandles();
}

void CTransformToolBase::DrawFeedback(HDC dc) {
  // The repaint covered what was drawn: the handles go on again where they were.
  if (!m_handlesShown || !m_view) return;
  POINT points[HANDLE_COUNT + 1];
  HandlePoints(points);
  DrawHandles(HandleStyle(m_handleKind), points, m_view->m_hWnd, dc);
  if (m_handleKind == 1) DrawCentreMark(&points[HANDLE_CENTRE], m_view->m_hWnd, dc);
}

void CTransformToolBase::ShowDragQuad(const POINT* quad) {
  // The outline on the screen is erased from the stored points, so this must come before they are
  // overwritten.
  HideDragRect();
  for (int i = 0; i < 4; ++i) m_feedbackQuad[i] = quad[i];
  DrawQuad();
  m_feedbackShown = 1;
}

void CTransformToolBase::ShowDragRect(const RECT& r) {
  // Lower-left, lower-right, upper-right, upper-left, the order of m_corners, on the last pixels
  // inside the rect.
  const POINT quad[4] = {{r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1},
                         {r.right - 1, r.top}, {r.left, r.top}};
  ShowDragQuad(quad);
}

void CTransformToolBase::DrawQuad() {
  const POINT closed[5] = {m_feedbackQuad[0], m_feedbackQuad[1], m_feedbackQuad[2],
                           m_feedbackQuad[3], m_feedbackQuad[0]};
  DrawXorPolyline(0, closed, 5);
}

void CTransformToolBase::HideDragRect() {
  if (!m_feedbackShown) return;
  DrawQuad();
  m_feedbackShown = 0;
}

void CTransformToolBase::DrawMarquee(const RectL& r) {
  DrawXorRect(0, r.x0, r.top, r.x1, r.bottom, 0);
}

// Takes the figures off the screen but leaves the flags alone, so that ShowToolFeedback can draw
// the same ones again. The two have to be called in pairs: a second hide would draw the figures
// instead of removing them.
void CTransformToolBase::HideToolFeedback() {
  if (m_dragMode == PICK_MARQUEE) DrawMarquee(m_marqueeOld);
  if (m_feedbackShown) DrawQuad();
  CToolBase::HideToolFeedback();
}

void CTransformToolBase::ShowToolFeedback() {
  if (m_dragMode == PICK_MARQUEE) DrawMarquee(m_marqueeOld);
  if (m_feedbackShown) DrawQuad();
  CToolBase::ShowToolFeedback();
}

// --- attaching and state ---

DocRecord* CTransformToolBase::Record() const { return m_view ? ToolView()->GetRecord() : nullptr; }

void CTransformToolBase::OnAttachView(CView* view) {
  CToolBase::OnAttachView(view);
  if (!Record()) return;
  if (m_toolState) m_handleKind = PickHandleKindOfMode(m_toolState->pickMode);
  ShowHandles();
}

void CTransformToolBase::OnDetach() {
  // The commit needs the view for its record and ends by showing the handles, so it comes before
  // they are erased and before the base class detaches. EndTransform then drops a backup that a
  // press took without a step following.
  if (m_view) CommitTransform();
  EndTransform();
  if (Record()) EraseHandles();
  HideDragRect();
  CToolBase::OnDetach();
}

void CTransformToolBase::OnRefresh(ToolState* state) {
  CToolBase::OnRefresh(state);
  if (!state || !Record()) return;
  // The handles follow the mode and whatever changed: the zoom, or the document's record.
  const int kind = PickHandleKindOfMode(state->pickMode);
  // Comes before the new kind is stored, since the old handles can be removed only in their own
  // style.
  EraseHandles();
  if (kind != m_handleKind) {
    m_handleKind = kind;
    m_usedFlags |= kind == PICK_HANDLES_NONE ? 0 : UsedFlag(kind);
  }
  ShowHandles();
}

// The device points move with the scrolled content while the image points stay, so a drag remains
// anchored to the pixel where it was pressed.
void CTransformToolBase::ScrollPoints(int dx, int dy) {
  CToolBase::ScrollPoints(dx, dy);
  m_pressDevice.x += dx, m_pressDevice.y += dy;
  m_currentDevice.x += dx, m_currentDevice.y += dy;
  m_scrolled = 1;
}

void CTransformToolBase::OnCommandDone() {
  m_commitOnRelease = 0;
  // While a backup is held the transform is still under way, and its offsets and handles are left
  // as they are.
  if (!Record() || !HasNoBackup()) return;
  m_marqueeOld = m_marqueeNew = {0, 0, 0, 0};
  m_moveOffset = {0, 0};
  if (m_view && m_dragMode == PICK_IDLE) ShowHandles();
}

int CTransformToolBase::MayEnd(int flag) {
  if (!CToolBase::MayEnd(flag)) return 0;
  // The command that asks runs after the transform, which is on the undo list first.
  CommitTransform();
  return 1;
}

void CTransformToolBase::EndImagePoints() {
  HideDragRect();
  FinishStep();
}

// m_stepImagePoints is set by a press and cleared when its step is applied. If it is still set,
// the press came to nothing and is just closed; otherwise a commit asked for by a double click is
// carried out.
void CTransformToolBase::FinishStep() {
  if (m_stepImagePoints)
    m_stepImagePoints = 0;
  else if (m_commitOnRelease)
    CommitTransform();
}

bool CTransformToolBase::HitHandle(POINT device, int* handle) {
  *handle = -1;
  if (!m_view || RectIsEmpty(&m_bounds) || m_handleKind == PICK_HANDLES_NONE) return false;
  POINT points[HANDLE_COUNT + 1];
  // Worked out afresh from the same values the drawing uses, so a hit agrees with what is on the
  // screen.
  HandlePoints(points);
  return HandleHitTest(ToolView()->m_ctx, m_handleKind, points, &device, handle) != 0;
}

bool CTransformToolBase::HitTransform(POINT image) {
  int handle = -1;
  return HitHandle(ToDevice(image), &handle) || HitInside(image);
}

int CTransformToolBase::HandleModeAt(POINT device) {
  int handle = -1;
  m_hitHandle = -1;
  if (!HitHandle(device, &handle)) return 0;
  m_hitHandle = handle;
  switch (m_handleKind) {
    case 0: return PICK_SCALE;
    // The centre mark is tested first because the odd and even rule holds for the eight handles
    // round the bounds alone: corners at even places turn, side middles at odd places skew.
    case 1: return handle == HANDLE_CENTRE ? PICK_CENTRE : handle % 2 ? PICK_SKEW : PICK_ROTATE;
    case 2: return PICK_CORNER;
    default: return PICK_PERSPECTIVE;
  }
}

// Tells a guide from everything else and finds no object, so the node comes back null. The guide
// hit is kept in m_hitMarker for Press to start the edit.
int CTransformToolBase::ClassifyPress(ObjectNode** node) {
  if (node) *node = nullptr;
  CImageDocument* doc = Document();
  m_hitMarker = doc ? MarkerListHitTest(doc->markers, ToolView(), m_pressDevice.x, m_pressDevice.y)
                    : nullptr;
  return m_hitMarker ? PICK_GUIDE : PICK_IDLE;
}

// --- the protocol ---

int CTransformToolBase::OnAction(int code) {
  CImageDocument* doc = Document();
  // After a double click has asked for the commit, further actions are refused, so nothing alters
  // the transform before FinishStep carries it out.
  if (!doc || !Record() || m_commitOnRelease) return 0;
  switch (code) {
    case TOOL_PRESSED:
      // Opens the step. ApplyStep closes it and refuses to run without it, so a press yields one
      // step at the highest.
      m_stepImagePoints = 1;
      Press();
      return 1;
    case TOOL_RELEASED:
      // A reshaping step that changed the content leaves the transform pending (ApplyStepShown).
      Release();
      // A press on a handle has taken a backup even when no drag followed; with nothing pending it
      // is given up here.
      if (!m_pending) EndTransform();
      m_dragMode = PICK_IDLE;
      return 1;
    case TOOL_MOVED:
      Move();
      return 1;
    case TOOL_DOUBLE_CLICK:
      if (!m_pending) {
        // On a guide: the guide dialog.
        const POINT at = GetCurrentDevicePoint();
        if (MarkerListHitTest(doc->markers, ToolView(), at.x, at.y)) ToolShell().guideDialog(ToolView());
        return 1;
      }
      // On the shape the commit is put off until FinishStep, because the button's own press and
      // release are still being handled. Off the shape the transform is cancelled at once.
      if (HitTransform(GetCurrentImagePoint())) {
        m_commitOnRelease = 1;
      } else {
        CancelTransform();
        m_commitOnRelease = 0;
      }
      return 1;
    case TOOL_KEY_DELETE:
      OnDeleteKey();
      return 1;
    case TOOL_KEY_TAB:
      OnTabKey();
      return 1;
    case TOOL_KEY_ESCAPE:
      return OnEscapeKey();
    case TOOL_KEY_ENTER:
      if (m_pending) CommitTransform();
      return 1;
    case TOOL_KEY_LEFT:
    case TOOL_KEY_RIGHT:
    case TOOL_KEY_UP:
    case TOOL_KEY_DOWN:
      // Pressed arrows merely add to the offset; TOOL_KEY_RELEASED applies the sum.
      NudgeTransform(1, m_keyRepeat, code);
      return 1;
    case TOOL_KEY_RELEASED:
      NudgeTransform(0, 0, code);
      return 1;
    case TOOL_VIEW_SIZED:
    case TOOL_VIEW_SCROLLED:
      return 1;
    default:
      return 0;
  }
}

void CTransformToolBase::OnTrack(POINT* start, POINT* previous, POINT* current) {
  (void)start;
  (void)previous;
  if (m_dragMode != PICK_MARQUEE || !m_view) return;
  RECT client;
  m_view->GetClientRect(&client);
  // std::clamp needs its lower limit not to exceed the upper one, which the inner max ensures when
  // the client area is empty.
  current->x = std::clamp<LONG>(current->x, client.left, std::max(client.left, client.right - 1));
  current->y = std::clamp<LONG>(current->y, client.top, std::max(client.top, client.bottom - 1));
  // Sorted by coordinate, so the drag may go in any direction from the press.
  m_marqueeNew = {std::min(m_pressDevice.x, current->x), std::min(m_pressDevice.y, current->y),
                  std::max(m_pressDevice.x, current->x), std::max(m_pressDevice.y, current->y)};
}

void CTransformToolBase::OnHover(int x, int y) {
  if (!m_view || !Record()) return;
  const POINT image = ToImage({x, y});
  UINT cursor = 0;
  if (ReadBounds()) {
    int handle = -1;
    // Handles win over the inside of the shape. Off both, a pending transform shows the forbidding
    // cursor, whereas without one the move cursor appears anywhere as long as there are bounds.
    if (HitHandle({x, y}, &handle))
      cursor = CURSOR_CROSS;
    else if (!m_pending || HitInside(image))
      cursor = TOOL_CURSOR_MOVE;
    else
      cursor = CURSOR_NO;
  }
  if (cursor)
    ToolShowCursor(m_view->m_hWnd, cursor);
  else
    ToolShell().updateViewCursor(0);
}

void CTransformToolBase::OnActionFeedback(int code) {
  if (!m_view || m_dragMode == PICK_GUIDE) return;
  const POINT image = ToImage(GetCurrentDevicePoint());
  // Without the capture no drag is under way and the line prompts for what can be done; with it
  // the line reports the measure of the current drag.
  if (!ToolViewCaptured(m_view)) {
    // With no tool state, or a page outside 0..6, the prompt is the first of the seven.
    const int page = m_toolState ? m_toolState->settingsPage : 0;
    if (m_pending)
      ToolShell().statusPointPrompt2(image, HitTransform(image) ? STR_ON_SHAPE : STR_OFF_SHAPE);
    else if (!RectIsEmpty(&m_bounds) && code != -1)
      ToolShell().statusPointPrompt2(image, STR_MODE_STEPS[page >= 0 && page < 7 ? page : 0]);
    else
      ToolShell().statusPointPrompt(image, STR_POINT_PROMPT);
  } else if (RectIsEmpty(&m_bounds)) {
    ToolShell().statusLine(m_pressImage, image, 0);
  } else if (m_dragMode == PICK_CENTRE) {
    ToolShell().statusPointPrompt(m_centre, STR_POINT_PROMPT);
  } else if (m_dragMode == PICK_SCALE) {
    // Each reshaping step tells its own measure: the scaled box, the angle, the corner.
    ToolShell().statusRectArea(&m_bounds, m_stepValid ? &m_stepBox : &m_bounds, m_pressImage,
                               image);
  } else if (m_dragMode == PICK_ROTATE || m_dragMode == PICK_SKEW) {
    ToolShell().statusAngle(m_angle / 10);
  } else if (m_dragMode == PICK_CORNER || m_dragMode == PICK_PERSPECTIVE) {
    ToolShell().statusPointPrompt(image, STR_POINT_PROMPT);
  } else {
    // The bounds moved by the drag, from their upper-left to their lower-right pixel.
    const int dx = image.x - m_pressImage.x, dy = image.y - m_pressImage.y;
    ToolShell().statusLine({m_bounds.x0 + dx, m_bounds.top + dy},
                           {m_bounds.x1 + dx, m_bounds.bottom + dy}, 0);
  }
}

// --- press, move, release ---

void CTransformToolBase::Press() {
  m_marqueeOld = m_marqueeNew = {0, 0, 0, 0};
  m_scrolled = 0;
  m_pressDevice = m_currentDevice = GetCurrentDevicePoint();
  m_pressImage = m_currentImage = ToImage(m_pressDevice);
  m_rightClickOnObject = 0;
  ReadBounds();
  ObjectNode* node = nullptr;
  m_dragMode = ClassifyPress(&node);
  if (m_dragMode == PICK_GUIDE) {
    MarkerEditBegin(Document()->markers, m_hitMarker, m_pressImage.x, m_pressImage.y);
    return;
  }
  // The selection changes only while nothing is pending. The originals kept belong to the objects
  // selected at the first step, so during a pending transform a selecting press becomes idle.
  if (!m_pending) {
    switch (m_dragMode) {
      case PICK_ADD:
      case PICK_REMOVE:
        EraseHandles();
        NodeSelectGroup(node, m_dragMode == PICK_ADD);
        ShowHandles();
        break;
      case PICK_ON_NOTHING:
        EraseHandles();
        // A press on nothing clears the selection straight away, and the marquee then chooses a
        // new one at the release.
        DocSelectAll(Record(), 0);
        m_dragMode = PICK_MARQUEE;
        break;
      case PICK_SELECT_ONE:
      case PICK_RIGHT_ON_OBJECT:
        if (node) SelectOne(node);
        break;
      default:
        break;
    }
  } else if (IsSelectionMode(m_dragMode)) {
    m_dragMode = PICK_IDLE;
  }
  // Read again because the selection may have changed since the press was classified, and a
  // transform must start from the bounds of what is selected now.
  ReadBounds();
  // These belong to the single step and start afresh at each press. The total matrix and the
  // corners below are set when nothing is pending yet, so that later steps add to them.
  MtxIdentity(&m_stepAbout);
  MtxIdentity(&m_stepLinear);
  m_stepValid = 0;
  m_angle = 0;
  m_distortCorner = -1;
  if (!m_pending && IsTransformMode(m_dragMode)) {
    // Without the originals kept a transform could not be put back or committed once.
    if (RectIsEmpty(&m_bounds) || !BeginTransform()) {
      m_dragMode = PICK_IDLE;
      return;
    }
    m_startBounds = m_bounds;
    MtxIdentity(&m_totalMatrix);
    // The corners lie on the outer pixel edges, so right and top are one past the last pixel: x
    // 10..19 gives 10 and 20. They run from the lower-left to the lower-right, upper-right and
    // upper-left.
    const RectL& b = m_bounds;
    m_corners[0] = {b.x0, b.bottom};
    m_corners[1] = {b.x1 + 1, b.bottom};
    m_corners[2] = {b.x1 + 1, b.top + 1};
    m_corners[3] = {b.x0, b.top + 1};
    m_target = {b.x0, b.bottom};
  }
  if (m_dragMode == PICK_MARQUEE) {
    m_marqueeOld = m_marqueeNew = {m_pressDevice.x, m_pressDevice.y, m_pressDevice.x,
                                   m_pressDevice.y};
    // Drawn at once as a single point, since the first Move begins by drawing the old marquee
    // again to erase it.
    DrawMarquee(m_marqueeNew);
  }
}

void CTransformToolBase::SelectOne(ObjectNode* node) {
  EraseHandles();
  DocSelectAll(Record(), 0);
  if (node == Record()->objects) {
    // The base is not picked: a press there starts a marquee.
    m_dragMode = PICK_MARQUEE;
    return;
  }
  NodeSelectGroup(node, 1);
  ShowHandles();
}

void CTransformToolBase::Move() {
  m_currentDevice = GetCurrentDevicePoint();
  m_currentImage = ToImage(m_currentDevice);
  switch (m_dragMode) {
    case PICK_SCALE:
      ScaleMove();
      return;
    case PICK_ROTATE:
      RotateMove();
      return;
    case PICK_SKEW:
      SkewMove();
      return;
    case PICK_CENTRE:
      CentreMove();
      return;
    case PICK_CORNER:
    case PICK_PERSPECTIVE:
      CornerMove();
      return;
    case PICK_MARQUEE:
      // The first call removes what is on the screen, the second draws the rect that OnTrack has
      // worked out. From then on the old one is again the one shown, as HideToolFeedback and
      // MarqueeRelease expect.
      DrawMarquee(m_marqueeOld);
      DrawMarquee(m_marqueeNew);
      m_marqueeOld = m_marqueeNew;
      return;
    case PICK_GUIDE:
      MarkerEditMove(Document()->markers, ToolView(), m_currentImage.x, m_currentImage.y);
      return;
    case PICK_RIGHT_ON_OBJECT:
      // Tells MoveRelease to leave the move to the drop menu. A right press without a move keeps
      // it clear.
      m_rightClickOnObject = 1;
      [[fallthrough]];
    case PICK_MOVE:
    case PICK_ON_SELECTED:
    case PICK_SELECT_ONE: {
      if (RectIsEmpty(&m_bounds)) return;
      POINT at = m_currentDevice;
      // Snapping has precedence: the line is held to 45 degree steps only when no snap took place
      // and Ctrl is down.
      if (!SnapPoint(ToolView(), &at, SNAP_NEARER, 0) && (m_modifiers & TOOL_MOD_CTRL))
        ConstrainLine45(&at, &m_pressDevice);
      // Once the mode is PICK_MOVE it stays so, and dragging back to the start remains a move.
      // Below the slop the press still counts as a click, which Release treats as a selection or a
      // change of handles.
      if (std::abs(at.x - m_pressDevice.x) > PICK_DRAG_SLOP ||
          std::abs(at.y - m_pressDevice.y) > PICK_DRAG_SLOP)
        m_dragMode = PICK_MOVE;
      // Replaces the raw point with the snapped or constrained one, which Release then takes as
      // the end of the drag.
      m_currentImage = ToImage(at);
      if (m_dragMode != PICK_MOVE) return;
      RectL moved = m_bounds;
      RectOffset(&moved, m_currentImage.x - m_pressImage.x, m_currentImage.y - m_pressImage.y);
      ShowDragRect(DeviceRect(moved));
      ToolShowCursor(m_view->m_hWnd, TOOL_CURSOR_MOVE);
      return;
    }
    default:
      return;
  }
}

int CTransformToolBase::Release() {
  // The point comes from the last Move, with its snapping, and not from the pointer. Without a
  // Move it equals the press, which gives an offset of zero.
  m_releaseImage = m_currentImage;
  HideDragRect();
  switch (m_dragMode) {
    case PICK_GUIDE:
      m_hitMarker = nullptr;
      MarkerEditEnd(Document()->markers, ToolView(), m_pressDevice.x, m_pressDevice.y,
                    m_releaseImage.x, m_releaseImage.y);
      return 0;
    case PICK_MOVE:
      MoveRelease();
      return 1;
    case PICK_SCALE:
    case PICK_ROTATE:
    case PICK_SKEW:
      return StepRelease();
    case PICK_CORNER:
    case PICK_PERSPECTIVE: {
      HideDragRect();
      // Still -1 from the press when no corner was dragged, so there is no step to apply.
      if (m_distortCorner < 0) return 0;
      m_distortCorner = -1;
      // The corner handles are taken off where they stand before the corners move.
      EraseHandles();
      for (int i = 0; i < 4; ++i) m_corners[i] = m_stepCorners[i];
      m_envelope = m_dragMode == PICK_CORNER;
      return ApplyStepShown();
    }
    case PICK_CENTRE:
      // The centre mark is erased at the old centre, so this has to come before the centre
      // changes.
      EraseHandles();
      m_centre = m_releaseImage;
      if (m_toolState) {
        m_toolState->pickCentreX = m_centre.x;
        m_toolState->pickCentreY = m_centre.y;
      }
      // The mode is still PICK_CENTRE, which keeps ShowHandles from putting the centre back in the
      // middle of the bounds.
      ShowHandles();
      TellObjectsChanged();
      return 1;
    case PICK_ON_SELECTED:
      // Reached when a press on a selected object stayed within the slop: the click goes on to the
      // next kind of handles.
      CycleHandleKind();
      return 1;
    case PICK_SELECT_ONE:
    case PICK_ADD:
    case PICK_REMOVE:
    case PICK_RIGHT_ON_OBJECT:
      TellObjectsChanged();
      return 1;
    case PICK_MARQUEE:
      MarqueeRelease();
      return 1;
    default:
      return 0;
  }
}

void CTransformToolBase::CycleHandleKind() {
  if (m_handleKind == PICK_HANDLES_NONE) return;
  EraseHandles();
  // Runs 0, 1, 2, 3 and back to 0, which the tool state sees as modes 1, 3, 6, 7 and 1.
  m_handleKind = (m_handleKind + 1) % 4;
  if (m_toolState) m_toolState->pickMode = PickModeOfHandleKind(m_handleKind);
  ShowHandles();
}

void CTransformToolBase::MarqueeRelease() {
  // The marquee on the screen is the old one; the new one gives the area to select. They can
  // differ when OnTrack ran after the last Move.
  DrawMarquee(m_marqueeOld);
  const POINT a = ToImage({m_marqueeNew.x0, m_marqueeNew.top});
  const POINT b = ToImage({m_marqueeNew.x1, m_marqueeNew.bottom});
  // Image y grows upwards while device y grows downwards, so the larger y becomes the top. Sorting
  // both axes keeps the rect ordered.
  const RectL rect = {std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x),
                      std::min(a.y, b.y)};
  DocSelectAll(Record(), 0);
  DocSelectByRect(Record(), &rect, (m_modifiers & TOOL_MOD_ALT) != 0);
  m_marqueeOld = m_marqueeNew = {0, 0, 0, 0};
  // The release leaves the idle mode, so that the marquee is not drawn again.
  m_dragMode = PICK_IDLE;
  ShowHandles();
  TellObjectsChanged();
}

void CTransformToolBase::MoveRelease() {
  m_moveOffset = {m_releaseImage.x - m_pressImage.x, m_releaseImage.y - m_pressImage.y};
  // The offset is set aside in m_dropOffset and the live one cleared, so nothing is moved before
  // the menu is answered.
  if (m_rightClickOnObject) {
    // The drop menu of the right button's release decides.
    m_dropOffset = m_moveOffset;
    m_moveOffset = {0, 0};
    return;
  }
  if (!m_moveOffset.x && !m_moveOffset.y) return;
  EraseHandles();
  // During a pending transform a move is one more step, carried by the corners and shown as a
  // preview. Without one it is a command by itself.
  if (m_pending) {
    MoveCorners();
    ApplyStep();
  } else {
    // The command keeps its own copies; the backup of the press is not needed.
    EndTransform();
    RunMoveCommand(0);
  }
  m_moveOffset = {0, 0};
  ShowHandles();
}

int CTransformToolBase::ApplyStep() {
  // The step is closed before the preview runs, so a second call for the same press does nothing.
  if (!m_stepImagePoints) return 0;
  m_stepImagePoints = 0;
  if (m_handleKind != PICK_HANDLES_NONE) m_usedFlags |= UsedFlag(m_handleKind);
  const int done = ShowPreview();
  if (done) {
    m_stepValid = 0;
    m_moveOffset = {0, 0};
    TellObjectsChanged();
  } else if (!m_pending) {
    // A step that stopped part way leaves no object half transformed.
    RestoreOriginals();
  }
  return done;
}

int CTransformToolBase::ApplyStepShown() {
  const int done = ApplyStep();
  if (done && !m_pending) {
    // The first step: the centre goes to the middle of what it made, and from now on the corner
    // handles stand on the transformed corners rather than round the bounds.
    ReadBounds();
    ResetCentre();
    m_pending = 1;
  }
  // Runs after a failed step too, because the handles were taken off before the step began.
  ShowHandles();
  return done;
}

bool CTransformToolBase::ShowPreview() {
  const bool done = ApplyPreview();
  // No command runs around the step to end what the transform reported.
  if (DocIsIdle(Record())) ShellHooksOf().statusProgressEnd();
  return done;
}

// --- pending transform ---

int CTransformToolBase::CommitTransform() {
  // Lets OnDetach, MayEnd and the Enter key share this call: with nothing pending it has no
  // effect.
  if (!m_pending) return 0;
  EraseHandles();
  // Cleared before the command runs, so that a further call to CommitTransform in the meantime
  // returns at once. It also makes the closing ShowHandles put the centre back to the middle of
  // the new bounds.
  m_pending = 0;
  RestoreOriginals();
  // The originals are back: the command works on them with copies of its own.
  EndTransform();
  // The scale handles come back before the command runs, since its end shows the handles; the
  // tool state is told after it, over what the command set there.
  m_handleKind = m_handleKind == PICK_HANDLES_NONE ? m_handleKind : 0;
  const int done = RunTransformCommand();
  if (m_toolState && m_handleKind == 0) m_toolState->pickMode = PickModeOfHandleKind(0);
  m_usedFlags = 0;
  // Reset after the command, which reads the total matrix.
  MtxIdentity(&m_totalMatrix);
  ShowHandles();
  return done;
}

bool CTransformToolBase::RunTransformCommand() {
  if (!Record()) return false;
  // Distorted corners cannot be expressed by the matrix, so they go to the distort command as four
  // points. Otherwise the accumulated matrix and the target point describe the result.
  if (IsDistorted()) {
    POINT points[4];
    DistortPoints(points);
    return DocRunDistort(Record(), m_maskTarget, points, m_envelope) != 0;
  }
  // Steps that cancel out, such as a turn and its reverse, leave nothing to do: no command runs
  // and the commit returns 0.
  if (MtxIsIdentity(&m_totalMatrix)) return false;
  const Matrix2D& m = m_totalMatrix;
  return DocRunFreeTransform(Record(), m_maskTarget, m, m_target.x, m_target.y, 0) != 0;
}

// Follows the commit up to the return of the originals but runs no command and keeps the kind of
// handles. The corners need no reset, as the next first press sets them from the bounds.
bool CTransformToolBase::CancelTransform() {
  if (!m_pending) return false;
  EraseHandles();
  m_pending = 0;
  RestoreOriginals();
  EndTransform();
  m_usedFlags = 0;
  MtxIdentity(&m_totalMatrix);
  if (Record()) Record()->modified = 1;
  ShowHandles();
  TellObjectsChanged();
  return true;
}

int CTransformToolBase::OnEscapeKey() {
  if (m_pending) {
    CancelTransform();
    return 1;
  }
  if (m_dragMode == PICK_MARQUEE) {
    DrawMarquee(m_marqueeOld);
    // Idle before the capture goes, since ReleaseCapture notifies the window before it returns and
    // the marquee, already erased, must not be drawn again.
    m_dragMode = PICK_IDLE;
    m_stepImagePoints = 0;
    m_buttonState = 2;
    if (ToolViewCaptured(m_view)) ::ReleaseCapture();
    return 0;
  }
  return 1;
}

// --- nudging ---

void CTransformToolBase::NudgeTransform(int active, int repeat, int code) {
  CImageDocument* doc = Document();
  if (!doc || doc->IsBusy()) return;
  if (active) {
    const bool across = code == TOOL_KEY_LEFT || code == TOOL_KEY_RIGHT;
    CToolView* view = ToolView();
    int step = 0;
    // With the grid on, a nudge is one grid step along the key's axis and Shift has no influence.
    if (view->m_snapGrid) {
      step = GridStepPixels(view, across ? 0 : 1);
    } else {
      step = ToolShell().nudgeStep();
      if (m_modifiers & TOOL_MOD_SHIFT) step *= ToolShell().superNudge();
    }
    // A step of 5 repeated 3 times gives 15; a repeat count of 0 counts as one press.
    const int by = step * (repeat > 0 ? repeat : 1);
    switch (code) {
      case TOOL_KEY_LEFT: m_moveOffset.x -= by; break;
      case TOOL_KEY_RIGHT: m_moveOffset.x += by; break;
      // Up adds, because image y grows upwards.
      case TOOL_KEY_UP: m_moveOffset.y += by; break;
      default: m_moveOffset.y -= by; break;
    }
    return;
  }
  if (m_moveOffset.x || m_moveOffset.y) {
    EraseHandles();
    if (m_pending) {
      // PreviewKind answers by the drag mode, and a nudge has no press that would have set it to a
      // move.
      m_dragMode = PICK_MOVE;
      MoveCorners();
      // Called directly because ApplyStep works only within a step opened by a press.
      ShowPreview();
    } else {
      RunMoveCommand(0);
    }
    ShowHandles();
  }
  // The mode and the offset are cleared even when nothing moved, so the next nudge starts from
  // zero.
  m_dragMode = PICK_IDLE;
  m_moveOffset = {0, 0};
}
