/*
 * Records a freehand drag as a track of image points, fits a path to it, lets that path be edited
 * by mouse, keys and panel commands, and finally paints it or makes it an object. m_phase decides
 * what a press, move or release does: DRAWING until a fit succeeds, then EDITING. The action
 * methods work in device points and draw the feedback, while the image-point methods keep the
 * track and decide when to commit. The feedback is XOR, so m_shown and m_feedbackShown must match
 * the screen, and marks are erased before the data behind them is freed.
 */
#include "tools/curve_tool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "document/commands/curve_tool_command.h"
#include "document/commands/object_redraw.h"
#include "document/commands/rect_undo.h"
#include "document/composite.h"
#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/doc_modes.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/merge_names.h"
#include "foundation/report.h"
#include "foundation/ui/wait_cursor.h"
#include "geometry/paths/freehand.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/path_points.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/masks/mask_bounds.h"
#include "raster/masks/mask_utils.h"
#include "raster/nib_rec.h"
#include "raster/painting/mask_stamp.h"
#include "raster/painting/paint_region.h"
#include "raster/pixel_grid.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"
#include "raster/view_map.h"
#include "tools/constraints.h"
#include "tools/curve_raster.h"
#include "tools/nib_helpers.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CCurveTool, CShapeToolBase)

namespace {

constexpr int CONTEXT_MENU = 15;
constexpr int TRACK_CAPACITY = 50, TRACK_GROWTH = 50;
// The fit's flatness, error tolerance and smoothness.
constexpr int FIT_FLATNESS = 1, FIT_TOLERANCE = 1, FIT_SMOOTHNESS = 5;
constexpr int NODE_HIT = 4, CONTROL_HIT = 3;  // device pixels around the press
constexpr float REDUCE_TOLERANCE = 4.0f;  // within which one cubic replaces selected nodes
constexpr int CLICK_SIZE = 5;  // a rubber band up to this many device pixels is a click

// The node commands of the node-editing panel.
enum NodeCommand {
  COMMAND_ADD = 357,
  COMMAND_DELETE = 358,
  COMMAND_JOIN = 359,
  COMMAND_BREAK = 360,
  COMMAND_REDUCE = 361,
  COMMAND_TO_LINES = 362,
  COMMAND_TO_CURVES = 363,
  COMMAND_CUSP = 364,
  COMMAND_SMOOTH = 365,
  COMMAND_SYMMETRIC = 367,
};


RectL Ordered(POINT a, POINT b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

CCurveTool::CCurveTool(int undoTextId) : CShapeToolBase(undoTextId) {
  m_makesUndo = 0;  // the command keeps the stroke's area
  m_contextMenu = CONTEXT_MENU;
  m_usePaintCtx = 0;
  m_drawer = PathMarkCallbacks(&m_marks);
  Init();
}

CCurveTool::~CCurveTool() { FreeAll(); }

// Frees nothing, so a caller that may hold a track, path or image runs FreeAll first. It also
// overwrites m_spacing and m_stamp, which ReadSettings must then fill again.
void CCurveTool::Init() {
  m_stepImagePoints = 1;
  m_nibCursor = 1;
  m_phase = DRAWING;
  m_rememberedCommand = CURVE_NODE_COMMAND_NONE;
  m_spacing = 1;
  m_stamp = 0;
  m_ready = 1;
  m_shown = m_feedbackShown = 0;
  m_insertPending = 0;
  m_insertIndex = -1;
  m_insertParam = -1.0;
  m_moved = m_rubberBand = 0;
}

// Pointers are nulled, so a second call, such as the destructor's after OnFinish, finds nothing
// left. Marks still on the screen need HideCurve beforehand, as it draws from these objects.
void CCurveTool::FreeAll() {
  FreehandFree(m_track);
  m_track = nullptr;
  if (m_path) m_path->FreeEditState();
  delete m_path;
  m_path = nullptr;
  ImgFree(m_stampNib);
  m_stampNib = nullptr;
  ImgFree(m_rendered);
  m_rendered = nullptr;
}

void CCurveTool::ReadSettings() {
  ToolState* s = m_toolState;
  if (!s) return;
  m_spacing = s->nib.spacing;
  // An image nib: its one-bit record for the outline cursor and the nib image.
  if (ToolStateGetAttr7101(s) == NIB_IMAGE && s->nibImage) {
    // What ToolStateSetNibMask hands back is freed here, not the new record, which the state now
    // holds.
    if (MaskRec* mask = MaskRecFromGray(s->nibImage, nullptr, 1))
      MaskRecFree(ToolStateSetNibMask(s, mask));
    else
      ReportNoMemoryAt(__FILE__, __LINE__);
  }
  ImgFree(m_stampNib);
  m_stampNib = MakeNibImage(s);
  // A 1 by 1 nib counts as no nib: Rasterize then passes null and the curve is drawn as a
  // polyline.
  m_stamp = m_stampNib && !(m_stampNib->width == 1 && m_stampNib->height == 1);
}

int CCurveTool::OnApplyState(ToolState* state) {
  const int result = CShapeToolBase::OnApplyState(state);
  m_usePaintCtx = 0;
  ReadSettings();
  return result;
}

void CCurveTool::OnRefresh(ToolState* state) {
  CShapeToolBase::OnRefresh(state);
  m_usePaintCtx = 0;
  ReadSettings();
  if (!m_view || !m_toolState || !m_ctx) return;
  m_makesUndo = 0;
  if (!m_path) return;
  // The node commands and RenderFeedback draw through m_marks, so its device context must be in
  // place for the rest of the method.
  CPathMarkDc dc(&m_marks);
  RunNodeCommand();
  // The nib may have changed.
  if (m_rendered) RenderFeedback();
}

void CCurveTool::OnAttachView(CView* view) {
  if (view) {
    FreeAll();
    Init();
  }
  CShapeToolBase::OnAttachView(view);
  m_usePaintCtx = 0;
  if (view) ReadSettings();
}

void CCurveTool::OnDetach() {
  // A curve still being edited is committed rather than lost, and before the base class detaches,
  // since Commit needs the view's document.
  if (m_phase == EDITING && m_view && ToolView()->GetRecord()) Commit();
  m_phase = DRAWING;
  CShapeToolBase::OnDetach();
}

void CCurveTool::OnFinish() {
  HideCurve();
  FreeAll();
}

// --- the points ---

void CCurveTool::StartAtImagePoint(POINT point) {
  CShapeToolBase::StartAtImagePoint(point);
  if (m_phase != DRAWING) return;
  FreehandFree(m_track);
  m_track = FreehandCreate(TRACK_CAPACITY, TRACK_GROWTH);
  if (!m_track) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  FreehandAppend(m_track, point.x, point.y);
}

void CCurveTool::MoveToImagePoint(POINT point) {
  CShapeToolBase::MoveToImagePoint(point);
  if (m_phase == DRAWING && m_track && !FreehandAppend(m_track, point.x, point.y))
    ReportNoMemoryAt(__FILE__, __LINE__);
}

// In DRAWING the track is fitted and freed. In EDITING the order of the tests matters: a finished
// drag only frees its edit state and renders the stroke again; with m_ready 0, as after a new
// curve or a band selection, editing goes on; with m_ready 1, as after a click on empty space, the
// curve is committed.
void CCurveTool::EndImagePoints() {
  CShapeToolBase::EndImagePoints();
  if (m_phase == DRAWING) {
    if (!m_track) return;
    FitTrack();
    FreehandFree(m_track);
    m_track = nullptr;
    return;
  }
  if (!m_path) return;
  if (m_path->editState) {
    m_path->FreeEditState();
    CPathMarkDc dc(&m_marks);
    RenderFeedback();
    return;
  }
  if (!m_ready) return;
  Commit();
  ReturnToDrawing();
}

// A fit that fails or gives fewer than two nodes leaves m_path and the DRAWING phase as they were;
// the old path is deleted only once the new one is good.
void CCurveTool::FitTrack() {
  const int room = FreehandNodeCount(m_track);
  auto* path = room > 0 ? new (std::nothrow) CPathPoints(room) : nullptr;
  if (!path || !path->points || path->capacity < room) {
    delete path;
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  const int n =
      FreehandFit(m_track, path->points, path->types, room, FIT_FLATNESS, FIT_TOLERANCE,
                  FIT_SMOOTHNESS);
  path->count = std::clamp(n, 0, room);
  if (path->count < 2) {
    delete path;
    return;
  }
  delete m_path;
  m_path = path;
  m_phase = EDITING;
}

void CCurveTool::OnTrack(POINT* start, POINT*, POINT* current) {
  if (!m_view) return;
  RECT client;
  m_view->GetClientRect(&client);
  // The inner max keeps the upper bound from falling below the lower in an empty client area,
  // which std::clamp requires. A client 800 wide allows x from 0 to 799.
  current->x = std::clamp<LONG>(current->x, client.left, std::max(client.left, client.right - 1));
  current->y = std::clamp<LONG>(current->y, client.top, std::max(client.top, client.bottom - 1));
  ConstrainPoint(current, start, 7);
  CtxSnapPointCenter(current, ToolView()->m_ctx);
}

// --- the actions ---

int CCurveTool::OnAction(int code) {
  if (!m_view) return 0;
  CPathMarkDc dc(&m_marks);
  switch (code) {
    case TOOL_PRESSED:
      Press();
      return 1;
    case TOOL_MOVED:
      Move();
      return 1;
    case TOOL_RELEASED:
      Release();
      return 1;
    case TOOL_KEY_DELETE:
    case TOOL_KEY_MINUS:
      // An edit state means a drag is under way, and adding or deleting nodes would change the
      // path beneath it.
      if (m_path && !m_path->editState) {
        m_path->DeleteSelected(&m_drawer);
        RenderFeedback();
      }
      return 1;
    case TOOL_KEY_PLUS:
      if (m_path && !m_path->editState) {
        AddNodes();
        RenderFeedback();
      }
      return 1;
    case TOOL_KEY_LEFT:
    case TOOL_KEY_RIGHT:
    case TOOL_KEY_UP:
    case TOOL_KEY_DOWN:
      return 1;
    case TOOL_KEY_ESCAPE:
      Reset();
      return 1;
    default:
      return 0;
  }
}

void CCurveTool::Press() {
  if (m_phase == DRAWING) {
    // Hidden while the marks still describe the screen; once a new track exists, HideCurve could
    // toggle a point that was never drawn.
    HideCurve();
    SetStartPoint(m_curDevice.x, m_curDevice.y, 0);
    // The round trip through image pixels gives the device point that ToggleMarks later works out
    // from the track, so the XOR pixel cancels. The raw press point may lie elsewhere in a
    // magnified pixel.
    const POINT at = ToDevice(ToImage(m_startDevice));
    DrawXorPixel(m_marks.dc, at.x, at.y);
    m_shown = 1;
    m_nibCursor = 1;
    return;
  }
  if (!m_path) return;
  m_pressDevice = m_curDevice;
  GeoRect nodeBox, controlBox;
  PathMarkHitRect(&m_marks, m_pressDevice, NODE_HIT, NODE_HIT, &nodeBox);
  PathMarkHitRect(&m_marks, m_pressDevice, CONTROL_HIT, CONTROL_HIT, &controlBox);
  const POINT image = ToImage(m_pressDevice);
  const bool shift = (m_modifiers & TOOL_MOD_SHIFT) != 0;
  const bool ctrl = (m_modifiers & TOOL_MOD_CTRL) != 0;
  int drag = 0;
  GeoPoint at = {image.x, image.y};
  if (m_path->EditClick(&m_drawer, at, shift, ctrl, false, &nodeBox, &controlBox, &drag, &at)) {
    // A click on a segment is where the next added node goes.
    if (m_path->hitSegment >= 0) {
      m_insertPending = 1;
      m_insertIndex = m_path->hitSegment;
      m_insertParam = m_path->hitParam;
    }
    if (drag) m_path->BeginEdit(0);
    return;
  }
  // Nothing was hit, so a band starts as a single point, drawn at once because Move begins by
  // erasing the previous band.
  m_rubberBand = 1;
  m_band = Ordered(m_pressDevice, m_pressDevice);
  DrawXorRect(m_marks.dc, m_band.x0, m_band.top, m_band.x1, m_band.bottom, 0);
  if (!shift) m_path->ClearSelection(&m_drawer);
}

void CCurveTool::Move() {
  if (!ToolViewCaptured(m_view)) return;
  if (m_phase == DRAWING) {
    GeoPoint last;
    if (!m_track || !FreehandLastPoint(m_track, &last)) return;
    // The point the move appends, when it is a new one.
    const POINT to = ToImage(m_curDevice);
    // Motion within one image pixel draws no line, as it would have no counterpart in the track
    // and would survive the erase.
    if (to.x == last.x && to.y == last.y) return;
    const POINT a = ToDevice(POINT{last.x, last.y}), b = ToDevice(to);
    DrawXorLine(m_marks.dc, a.x, a.y, b.x, b.y);
    return;
  }
  if (!m_path) return;
  if (m_path->editState) {
    const POINT from = ToImage(m_pressDevice), to = ToImage(m_curDevice);
    // The offset runs from the press, not from the last move: pressed at image x 100 and now at
    // 130, it is 30 even if the move before gave 25.
    m_path->ApplyEdit(&m_drawer, to.x - from.x, to.y - from.y);
    m_moved = 1;
  }
  if (m_rubberBand) {
    DrawXorRect(m_marks.dc, m_band.x0, m_band.top, m_band.x1, m_band.bottom, 0);
    m_band = Ordered(m_pressDevice, m_curDevice);
    DrawXorRect(m_marks.dc, m_band.x0, m_band.top, m_band.x1, m_band.bottom, 0);
  }
}

void CCurveTool::Release() {
  if (m_phase == DRAWING) {
    if (!m_track) return;
    // Must precede EndImagePoints, which frees the track and may switch to EDITING; ToggleMarks
    // can erase the drawn line only while it has the points.
    HideCurve();
    EndImagePoints();
    if (!m_path) return;
    ShowCurve();
    // Keeps a following EndImagePoints from committing the curve before it can be edited.
    m_ready = 0;
    // The refresh after drawing carries out no node command.
    const int kept = m_toolState ? m_toolState->nodeCommand : CURVE_NODE_COMMAND_NONE;
    if (m_toolState) m_toolState->nodeCommand = CURVE_NODE_COMMAND_NONE;
    OnRefresh(m_toolState);
    if (m_toolState) m_toolState->nodeCommand = kept;
    m_nibCursor = 0;
    return;
  }
  // A drag may have reshaped the clicked segment, so the place remembered for a new node no longer
  // holds; a plain click keeps it for AddNodes.
  if (m_path && m_path->editState && m_moved) {
    m_insertPending = 0;
    m_insertIndex = -1;
  }
  if (m_path && m_rubberBand) {
    DrawXorRect(m_marks.dc, m_band.x0, m_band.top, m_band.x1, m_band.bottom, 0);
    m_rubberBand = 0;
    // One long side is enough: a band of 6 by 0 selects, one of 5 by 5 is a click, and m_ready
    // then lets EndImagePoints commit.
    if (m_band.x1 - m_band.x0 > CLICK_SIZE || m_band.bottom - m_band.top > CLICK_SIZE) {
      const POINT a = ToImage(POINT{m_band.x0, m_band.top});
      const POINT b = ToImage(POINT{m_band.x1, m_band.bottom});
      // Image y runs up and device y down, so the band's top gives the larger y; min and max
      // restore the order.
      m_path->SelectInRect(&m_drawer, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                           std::max(a.y, b.y));
      m_ready = 0;
    } else {
      m_ready = 1;
      ToolShell().updateViewCursor(0);
    }
  }
  m_moved = 0;
}

// Drops the track or path without painting it. HideCurve comes first because it draws from what
// FreeAll frees; ReadSettings comes after Init because it rebuilds the nib and the values Init
// overwrote.
void CCurveTool::Reset() {
  HideCurve();
  FreeAll();
  Init();
  ReadSettings();
  ToolShell().updateViewCursor(0);
  // A mouse move follows, so that the cursor and outline come back where the pointer is.
  POINT at;
  ::GetCursorPos(&at);
  ::SetCursorPos(at.x, at.y);
  if (ToolViewCaptured(m_view)) ::ReleaseCapture();
}

// --- node commands ---

void CCurveTool::AddNodes() {
  if (m_insertPending) {
    m_path->AddNodeAt(&m_drawer, m_insertIndex, m_insertParam);
    m_insertPending = 0;
    m_insertIndex = -1;
    m_insertParam = -1.0;
  } else {
    m_path->AddNodesAtMidpoints(&m_drawer);
  }
}

void CCurveTool::RunNodeCommand() {
  // Remembered for ReturnToDrawing, which writes it back. A code the switch does not know stays in
  // both fields; one carried out leaves NONE in both.
  m_rememberedCommand = m_toolState->nodeCommand;
  switch (m_rememberedCommand) {
    case COMMAND_ADD: AddNodes(); break;
    case COMMAND_DELETE: m_path->DeleteSelected(&m_drawer); break;
    case COMMAND_JOIN: m_path->JoinSelectedEnds(&m_drawer); break;
    case COMMAND_BREAK: m_path->BreakAtSelected(&m_drawer); break;
    case COMMAND_REDUCE: m_path->ReduceSelected(&m_drawer, REDUCE_TOLERANCE); break;
    case COMMAND_TO_LINES: m_path->CurvesToLines(&m_drawer); break;
    case COMMAND_TO_CURVES: m_path->LinesToCurves(&m_drawer); break;
    case COMMAND_CUSP: m_path->SetSelectedCusp(&m_drawer); break;
    case COMMAND_SMOOTH: m_path->SetSelectedSmooth(&m_drawer); break;
    case COMMAND_SYMMETRIC: m_path->SetSelectedSymmetric(&m_drawer); break;
    default: return;
  }
  // Carried out once: a later refresh must not repeat it.
  m_rememberedCommand = m_toolState->nodeCommand = CURVE_NODE_COMMAND_NONE;
}

// --- finishing ---

void CCurveTool::Commit() {
  if (!m_path) return;
  HideCurve();
  // The member is given up before the command runs, so a refresh of this tool in the meantime
  // finds no path to edit or commit again. HideCurve had to come earlier, as it still needs
  // m_path.
  CPathPoints* path = m_path;
  m_path = nullptr;
  path->FreeEditState();
  ImgFree(m_rendered);
  m_rendered = nullptr;
  if (CImageDocument* doc = m_view ? ToolView()->GetImageDocument() : nullptr) {
    auto* command = new (std::nothrow) CToolCommand34519(doc, this, *path);
    if (!command)
      ReportNoMemoryAt(__FILE__, __LINE__);
    else if (!command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND))
      delete command;
  }
  delete path;
}

// Follows Commit, which has cleared m_path, so OnRefresh stops before RunNodeCommand and the
// command put back is not carried out.
void CCurveTool::ReturnToDrawing() {
  if (m_toolState) m_toolState->nodeCommand = m_rememberedCommand;
  m_nibCursor = 1;
  OnRefresh(m_toolState);
  m_phase = DRAWING;
}

// Works on the path it is given, as m_path is null while Commit runs its command. A curve wholly
// outside the image counts as success with nothing painted.
int CCurveTool::StrokeCurve(const CPathPoints& curve) {
  DocRecord* record = Record();
  CImageDocument* doc = m_view ? ToolView()->GetImageDocument() : nullptr;
  if (!record || !doc || !m_ctx || !m_toolState || curve.count < 2) return 0;
  // Image y runs up, so top is the last row: 640 by 480 pixels give {0, 479, 639, 0}.
  const RectL whole = {0, record->height - 1, record->width - 1, 0};
  const RectL bounds = CurveStrokeBounds(curve, ToolStateGetSize(m_toolState));
  RectL rect;
  if (!RectIntersect(&rect, &whole, &bounds)) return 1;
  ImageHeader* bits = ImageNewFilled(IMG_BITS1, record->width, record->height, 0);
  if (!bits) return ReportNoMemoryAt(__FILE__, __LINE__);
  WaitCursorBegin();
  int ok = Rasterize(curve, bits);
  const bool asObject = ok && m_toolState->asObject;
  if (asObject) {
    ok = MakeCurveObject(bits, &rect);
  } else if (ok) {
    DocAddDirtyRect(record, &rect);
    ok = PaintNibThroughMask(record, m_ctx, &rect, bits, m_toolState);
    DocSetModified(record, 1);
  }
  WaitCursorEnd();
  // A new object is outlined as the selected one.
  if (asObject && ok)
    ObjectsRedraw(doc, rect);
  else if (!doc->IsBusy())
    doc->InvalidateViews(&rect, 0);
  ImgFree(bits);
  return ok;
}

// Makes a mask that carries the stroke's opacity and an image painted in the fore colour, both cut
// to the stroke's bounds. An empty mask returns 1 with no object made.
int CCurveTool::MakeCurveObject(ImageHeader* bits, RectL* changed) {
  DocRecord* record = Record();
  const ImageHeader* base = record->objects ? record->objects->bitmap : nullptr;
  if (!base) return 0;
  // The object's mask: the stroke at the level of its opacity, cut to what it covers.
  const bool opaque = base->type == IMG_BITS1 ||
                      (record->editMode == DOC_EDIT_IMAGE && record->colorMode == DOC_MODE_INKS);
  const int transparency = opaque ? 0 : std::clamp(ToolStateGetAttr7102(m_toolState), 0, 100);
  MaskRec* runs = MaskRecFromBitImage(bits);
  // Integer arithmetic: a transparency of 30 gives 70 * 255 / 100 = 178, and 0 gives 255.
  ImageHeader* levels = runs ? ImgFromMaskRec(runs, (100 - transparency) * 255 / 100) : nullptr;
  MaskRecFree(runs);
  if (!levels) return ReportNoMemoryAt(__FILE__, __LINE__);
  RectL rect;
  if (!ImgMaskBounds(&rect, levels) || RectIsEmpty(&rect)) {
    ImgFree(levels);
    return 1;
  }
  const int32_t w = RectWidth(rect), h = RectHeight(rect);
  ImageHeader* mask = UndoCopyPart(IMG_MASK8, levels, rect.x0, rect.bottom, w, h);
  ImgFree(levels);
  ImageHeader* image = mask ? CreateImageLike(base, w, h) : nullptr;
  ColorRec paint;
  CtxGetForeColor(&paint, m_ctx);
  if (!image || !ImgPaintBitMask(m_ctx, image, 0, 0, w, h, bits, rect.x0, rect.bottom, &paint, 0)) {
    ImgFree(image);
    ImgFree(mask);
    return ReportNoMemoryAt(__FILE__, __LINE__);
  }
  const int merge = MergeModeFromStringId(ToolStateGetMergeModeId(m_toolState));
  // Image and mask are passed on and not freed here afterwards, unlike on the failure path above.
  return MakeShapeObject(image, mask, rect, merge, changed);
}

int CCurveTool::Rasterize(const CPathPoints& path, ImageHeader* bits) {
  const int size = m_toolState ? ToolStateGetSize(m_toolState) : 1;
  // Size 20 at spacing 25 gives a step of 5; size 3 gives 0, which is raised to 1 so that the
  // stamps advance.
  return CurveRasterize(path, bits, m_stamp ? m_stampNib : nullptr,
                        std::max(1, size * m_spacing / 100));
}

// --- feedback ---

void CCurveTool::ToggleMarks() {
  // Repeats what Press and Move drew, the first pixel and then each line from the same start to
  // the same end; other end points would leave stray pixels after the XOR.
  if (m_phase == DRAWING) {
    if (!m_track || m_track->count < 1) return;
    POINT a = ToDevice(POINT{m_track->points[0].x, m_track->points[0].y});
    DrawXorPixel(m_marks.dc, a.x, a.y);
    for (int i = 1; i < m_track->count; ++i) {
      const POINT b = ToDevice(POINT{m_track->points[i].x, m_track->points[i].y});
      DrawXorLine(m_marks.dc, a.x, a.y, b.x, b.y);
      a = b;
    }
  } else if (m_path) {
    m_path->Redraw(&m_drawer);
  }
}

void CCurveTool::ToggleRendered() {
  if (!m_rendered || !m_view) return;
  DrawNibImageXor(m_marks.dc, nullptr, ToolView(), m_rendered);
  m_feedbackShown ^= 1;
}

// Each layer is toggled only if it is on the screen, so a repeated call draws nothing.
// ToggleRendered keeps m_feedbackShown itself.
void CCurveTool::HideCurve() {
  CPathMarkDc dc(&m_marks);
  if (m_feedbackShown) ToggleRendered();
  if (m_shown) ToggleMarks();
  m_shown = 0;
}

void CCurveTool::ShowCurve() {
  CPathMarkDc dc(&m_marks);
  if (m_phase == EDITING && m_stamp && !m_feedbackShown) ToggleRendered();
  if (!m_shown) ToggleMarks();
  m_shown = 1;
}

// The caller must hold a CPathMarkDc, as ToggleRendered draws into m_marks.dc. The old image is
// erased before it is freed; on failure no stroke image remains.
void CCurveTool::RenderFeedback() {
  const DocRecord* record = Record();
  if (!m_path || !record) return;
  if (m_feedbackShown) ToggleRendered();
  ImgFree(m_rendered);
  m_rendered = ImageNewFilled(IMG_BITS1, record->width, record->height, 0);
  if (!m_rendered || !Rasterize(*m_path, m_rendered)) {
    if (!m_rendered) ReportNoMemoryAt(__FILE__, __LINE__);
    ImgFree(m_rendered);
    m_rendered = nullptr;
    return;
  }
  // Without a stamping nib the image is kept but not drawn, and the path's own marks are the
  // feedback.
  if (m_shown && m_stamp) ToggleRendered();
}

void CCurveTool::HideToolFeedback() {
  HideCurve();
  CShapeToolBase::HideToolFeedback();
}

// The reverse order of HideToolFeedback: the base feedback comes up first and goes away last.
void CCurveTool::ShowToolFeedback() {
  CShapeToolBase::ShowToolFeedback();
  ShowCurve();
}
