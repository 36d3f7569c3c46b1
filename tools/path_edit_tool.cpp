/*
 * Turns pointer, key and property bar events into path commands on the record's current
 * collection, and keeps the XOR picture of the paths in step. OnAction takes a device context for
 * the marks and RunMode routes the event by the record's pathDisplayMode; OnRefresh reads the same
 * field and hands it to RunAction. Press, move and release share m_pressImage, the drag flags and
 * the collection's own tool state, so they depend on coming in that order. Drags change the live
 * path as a preview, which is put back before a command makes the change. XOR drawing erases by
 * repetition, so a path has to be drawn once more as it stands before its points change.
 */
#include "tools/path_edit_tool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "document/commands/path_command.h"
#include "document/commands/path_general_commands.h"
#include "document/commands/path_library_commands.h"
#include "document/commands/path_node_commands.h"
#include "document/commands/path_stroke_commands.h"
#include "document/commands/path_undo.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "foundation/report.h"
#include "foundation/shell_services.h"
#include "geometry/paths/edits.h"
#include "geometry/paths/node_select.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/path_points.h"
#include "geometry/plane.h"
#include "raster/draw_context.h"
#include "tools/constraints.h"
#include "tools/path_marks.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CPathEditTool, CToolBase)

namespace {

constexpr UINT STR_NODES_PROMPT = 461, STR_DRAW_PROMPT = 462;
constexpr int CONTEXT_MENU = 7;
constexpr int DRAG_THRESHOLD = 5;  // device pixels before a press becomes a handle drag
constexpr int RUN_FLAGS = RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND;
// Snapping towards a side (left, right, up, down on the view), or to the nearer line.
constexpr int SNAP_LEFT = 1, SNAP_RIGHT = 2, SNAP_UP = 4, SNAP_DOWN = 8, SNAP_NEARER = 16;
// Device pixels along a key's direction that tell which way the image's axes run on the view.
constexpr int DIRECTION_SPAN = 1 << 16;

// Puts a finished shape in place of the first used path: the end of a handle drag and the
// closing of a subpath, so that both undo and record as the path command base does.
class CPathShapeCommand : public CPathCommand {
 public:
  // The command owns shape from construction on and frees it in its destructor, so it also goes
  // when Run deletes a command that did not run. A caller must not use the pointer afterwards.
  CPathShapeCommand(CImageDocument* document, UINT textId, CPathPoints* shape)
      : CPathCommand(document, textId), m_shape(shape) {}
  ~CPathShapeCommand() override { delete m_shape; }

  // Every failure returns before the path's arrays are written, so a refused command leaves the
  // path as it was. The bounds are taken first, because once the points are copied over, the area
  // the old shape covered can no longer be worked out.
  int Do() override {
    CPathCollection* current = Paths();
    CPathPoints* path = current ? current->FirstUsedPath() : nullptr;
    if (!path || !m_shape) return 0;
    before = current->GetBoundsOpt(2);
    if (!BeginChange()) return 0;
    // The new shape may have more entries than the path, for instance after CloseSubpath made room
    // for another, so the arrays must grow before the copy.
    if (!path->Reserve(m_shape->count)) return 0;
    std::memcpy(path->points, m_shape->points, sizeof(GeoPoint) * m_shape->count);
    std::memcpy(path->types, m_shape->types, m_shape->count);
    path->count = m_shape->count;
    current->changed = 1;
    return 1;
  }
  // Passes on both the old and the new bounds: a shape that shrank leaves stale pixels in the old
  // area, one that grew needs the new.
  void Done(int result) override {
    if (const CPathCollection* current = Paths())
      PathsInvalidate(document, before, current->GetBoundsOpt(2));
    CCommand::Done(result);
  }

 private:
  CPathPoints* m_shape;
  // Right (-1) lies before left (0), so the rect covers nothing until Do has measured the paths.
  GeoRect before = {0, 0, -1, 0};
};

}  // namespace

// m_drawer keeps the address of m_marks, which in turn points back at this tool, so the object has
// to stay where it was built.
CPathEditTool::CPathEditTool(int undoTextId) : CToolBase(undoTextId) {
  m_contextMenu = CONTEXT_MENU;
  m_makesUndo = 0;
  m_nibCursor = 0;
  m_stepImagePoints = 0;
  m_drawer = PathMarkCallbacks(&m_marks);
}

// DrawRelease frees and nulls the copy when a handle drag ends; this catches a drag that never got
// that far.
CPathEditTool::~CPathEditTool() { delete m_beforeDrag; }

CImageDocument* CPathEditTool::Document() const {
  return m_view ? ToolView()->GetImageDocument() : nullptr;
}

// May make a collection as a side effect. Code that should just look, such as DrawFeedback and
// DeleteNodes, reads record->currentPaths instead.
CPathCollection* CPathEditTool::CurrentPathCollection() { return PathsCurrentOrMade(Document()); }

// Callers pass the result of a nothrow new straight in, so null simply counts as a command that
// did not run. A command that refuses is deleted here; after a successful run no caller keeps or
// deletes the pointer.
bool CPathEditTool::Run(CCommand* command) {
  if (!command) return false;
  if (!command->Run(RUN_FLAGS)) {
    delete command;
    return false;
  }
  return true;
}

// In the index fields -1 means none: with insertAt at -1 the next press in AddNode starts a new
// subpath. Setting word5 to 1 makes DrawMove wait for the drag threshold again.
void CPathEditTool::ResetEditState(CPathCollection* paths) {
  paths->tool.word0 = 0;
  paths->tool.word1 = -1;
  paths->tool.segment = -1;
  paths->tool.insertAt = -1;
  paths->tool.backwards = 0;
  paths->tool.word5 = 1;
}

// segment is the index of the end point of a curve that was pulled out of a node but whose end has
// not been placed by a click. Node editing, rendering and stroking drop it first, so that they do
// not work on a segment the user never finished. It goes in by address so that RemoveCurve can
// update it.
void CPathEditTool::RemoveHalfCurve(CPathCollection* paths) {
  CPathPoints* path = paths->FirstUsedPath();
  if (path && paths->tool.segment >= 0) path->RemoveCurve(&m_drawer, &paths->tool.segment);
}

// --- the protocol ---

int CPathEditTool::OnAction(int code) {
  if (!m_view) return 0;
  // Holds one device context for the whole action. Everything drawn through m_drawer further down
  // uses it, and a guard made deeper in finds it set and leaves it alone.
  CPathMarkDc dc(&m_marks);
  return RunMode(code);
}

// Returns 1 for a code the mode handles and 0 for the rest, including every code when the mode is
// neither nodes nor drawing.
int CPathEditTool::RunMode(int code) {
  const DocRecord* record = ToolView()->GetRecord();
  const int mode = record ? record->pathDisplayMode : 0;
  if (mode == PATH_TOOL_NODES) {
    switch (code) {
      case TOOL_PRESSED:
        NodePress();
        break;
      case TOOL_RELEASED:
        NodeRelease();
        break;
      case TOOL_MOVED:
        NodeMove();
        break;
      case TOOL_KEY_DELETE:
      case TOOL_KEY_MINUS:
        DeleteNodes();
        break;
      case TOOL_KEY_PLUS:
        Run(new (std::nothrow) CPathAddNodeCommand(Document(), &m_drawer));
        break;
      case TOOL_KEY_LEFT:
      case TOOL_KEY_RIGHT:
      case TOOL_KEY_UP:
      case TOOL_KEY_DOWN:
        Nudge(code);
        break;
      // The nudge already ran as its own command when the key went down, so nothing is left to
      // finish, but the key still counts as handled.
      case TOOL_KEY_RELEASED:
        break;
      default:
        return 0;
    }
    // OnTrack writes just the new rect, so the old one catches up here after each event. If the
    // view shows 10,10 to 30,20 and the pointer goes to 40,25, NodeMove erases the first and draws
    // 10,10 to 40,25, which then becomes the old rect for the next move.
    m_marqueeOld = m_marqueeNew;
    return 1;
  }
  if (mode == PATH_TOOL_DRAW) {
    switch (code) {
      case TOOL_PRESSED:
        DrawPress();
        break;
      case TOOL_RELEASED:
        DrawRelease();
        break;
      case TOOL_MOVED:
        DrawMove();
        break;
      case TOOL_KEY_DELETE:
      case TOOL_KEY_MINUS:
        DeleteNodes();
        break;
      default:
        return 0;
    }
    return 1;
  }
  return 0;
}

void CPathEditTool::OnTrack(POINT* start, POINT* previous, POINT* current) {
  RECT client = {0, 0, 0, 0};
  if (m_view) m_view->GetClientRect(&client);
  for (POINT* p : {previous, current}) {
    // In a client area 800 wide, x = 950 becomes 799. The inner max keeps the upper bound from
    // falling below the lower one when the client area is empty, since std::clamp is undefined for
    // such a range.
    p->x = std::clamp<LONG>(p->x, client.left, std::max<LONG>(client.left, client.right - 1));
    p->y = std::clamp<LONG>(p->y, client.top, std::max<LONG>(client.top, client.bottom - 1));
  }
  m_marqueeNew = {std::min(start->x, current->x), std::min(start->y, current->y),
                  std::max(start->x, current->x), std::max(start->y, current->y)};
  const DocRecord* record = m_view ? ToolView()->GetRecord() : nullptr;
  // In node mode the base's tracking is left out, because NodeMove draws the marquee itself.
  if (!record || record->pathDisplayMode != PATH_TOOL_NODES)
    CToolBase::OnTrack(start, previous, current);
}

void CPathEditTool::OnActionFeedback(int code) {
  const DocRecord* record = m_view ? ToolView()->GetRecord() : nullptr;
  const int mode = record ? record->pathDisplayMode : 0;
  if (mode != PATH_TOOL_NODES && mode != PATH_TOOL_DRAW) {
    CToolBase::OnActionFeedback(code);
    return;
  }
  ToolShell().statusPointPrompt2(ToImage(GetCurrentDevicePoint()),
                                 mode == PATH_TOOL_NODES ? STR_NODES_PROMPT : STR_DRAW_PROMPT);
}

void CPathEditTool::OnRefresh(ToolState* state) {
  CToolBase::OnRefresh(state);
  if (!m_view) return;
  DocRecord* record = ToolView()->GetRecord();
  if (!record) return;
  CPathMarkDc dc(&m_marks);
  RunAction(record->pathDisplayMode);
}

// pathDisplayMode carries both the lasting modes and the one-shot actions. A case that breaks
// reaches the last line and puts the tool into drawing mode; a case that returns keeps the mode as
// it is or has set it itself. A new action has to choose between the two.
void CPathEditTool::RunAction(int mode) {
  CImageDocument* doc = Document();
  DocRecord* record = doc ? doc->record : nullptr;
  CPathCollection* paths = CurrentPathCollection();
  if (!record || !paths) return;
  switch (mode) {
    case PATH_TOOL_NODES:
      RemoveHalfCurve(paths);
      m_editingNodes = 1;
      return;
    case PATH_TOOL_DRAW: {
      CPathPoints* used = paths->FirstUsedPath();
      paths->ClearNodeSelection(&m_drawer, used);
      // Drawing goes on from the node where it stopped: the selection made in node editing is
      // cleared and insertAt, if there is one, becomes the single selected node again.
      if (used && paths->tool.insertAt >= 0)
        used->SelectSingle(&m_drawer, 1, paths->tool.insertAt, -1);
      m_editingNodes = 0;
      return;
    }
    case PATH_ACTION_NEW_LIBRARY:
      Run(new (std::nothrow) CPathLibraryCommand296(doc));
      return;
    case PATH_ACTION_REBUILD:
      Run(new (std::nothrow) CPathCommand289(doc));
      // Taken from the record again, as the command may have put another collection there. Node
      // indices kept from before would refer to paths that have since changed.
      if (CPathCollection* now = record->currentPaths) ResetEditState(now);
      return;
    case PATH_ACTION_FROM_MASK:
      Run(new (std::nothrow) CPathCommand293(doc));
      record->pathDisplayMode = PATH_TOOL_NODES;
      if (CPathCollection* now = record->currentPaths) ResetEditState(now);
      return;
    case PATH_ACTION_RENDER:
      RemoveHalfCurve(paths);
      Run(new (std::nothrow) CPathRenderCommand(doc));
      return;
    case PATH_ACTION_LIBRARY_INDEX:
      Run(new (std::nothrow) CPathLibraryCommand5331(doc, record->currentPathIndex));
      return;
    case PATH_ACTION_ADD:
      Run(new (std::nothrow) CPathAddNodeCommand(doc, &m_drawer));
      break;
    case PATH_ACTION_DELETE:
      DeleteNodes();
      return;
    case PATH_ACTION_JOIN:
      Run(new (std::nothrow) CPathJoinCommand(doc, &m_drawer));
      break;
    case PATH_ACTION_BREAK:
      Run(new (std::nothrow) CPathBreakCommand(doc, &m_drawer));
      break;
    case PATH_ACTION_REFIT:
      // The command refits with a tolerance of its own; m_refitTolerance waits for one it takes.
      Run(new (std::nothrow) CPathRefitCommand(doc, &m_drawer));
      break;
    case PATH_ACTION_LINES:
      Run(new (std::nothrow) CPathToLineCommand(doc, &m_drawer));
      break;
    case PATH_ACTION_CURVES:
      Run(new (std::nothrow) CPathToCurveCommand(doc, &m_drawer));
      break;
    case PATH_ACTION_CUSP:
      Run(new (std::nothrow) CPathNodeKind0Command(doc, &m_drawer));
      break;
    case PATH_ACTION_SMOOTH:
      Run(new (std::nothrow) CPathNodeKind1Command(doc, &m_drawer));
      break;
    case PATH_ACTION_SYMMETRIC:
      Run(new (std::nothrow) CPathNodeKind2Command(doc, &m_drawer));
      break;
    case PATH_ACTION_OPEN_LIBRARY:
      Run(new (std::nothrow) CPathLibraryCommand6558(doc));
      return;
    case PATH_ACTION_SAVE_LIBRARY:
      Run(new (std::nothrow) CPathLibraryCommand285(doc));
      return;
    case PATH_ACTION_REFIT_TOLERANCE:
      if (m_toolState) m_refitTolerance = m_toolState->pathRefitTolerance;
      return;
    case PATH_ACTION_NODE_OPTION:
      if (m_toolState) m_nodeParams = &m_toolState->pathNodeOption;
      return;
    case PATH_ACTION_STROKE_PATH:
      // Along the mask's outline: the command asks where and with what brush.
      Run(new (std::nothrow) CMaskOutlineStrokeCommand(doc, nullptr, m_view));
      return;
    case PATH_ACTION_STROKE:
      RemoveHalfCurve(paths);
      Run(new (std::nothrow) CCurrentPathStrokeCommand(doc, nullptr, m_view));
      return;
    default:
      return;
  }
  // The node actions leave the tool drawing.
  record->pathDisplayMode = PATH_TOOL_DRAW;
}

void CPathEditTool::OnAttachView(CView* view) {
  // Worked out before the base call, which may change m_view. Attaching the same view again must
  // not toggle, because a second XOR drawing would wipe the paths off. The later test of m_view
  // makes sure that the base took the view.
  const bool arrives = view && view != m_view;
  CToolBase::OnAttachView(view);
  if (!view) return;
  CurrentPathCollection();
  if (arrives && m_view == view) TogglePaths();
}

// The toggle needs m_view for both the device context and the record, so it has to come before the
// base's detach.
void CPathEditTool::OnDetach() {
  // Only this tool draws the paths: they leave the view with it, marks and segments alike.
  if (m_view) TogglePaths();
  CToolBase::OnDetach();
}

void CPathEditTool::TogglePaths() {
  CPathMarkDc dc(&m_marks);
  DrawFeedback(m_marks.dc);
}

void CPathEditTool::DrawMarquee(const RectL& r) {
  DrawXorRect(m_marks.dc, r.x0, r.top, r.x1, r.bottom, 0);
}

// Between events m_marqueeOld is the rect on the view, since RunMode has copied the new one over
// it. Drawing it once takes it off, and the same drawing in ShowToolFeedback brings it back, so
// the two calls must come in pairs.
void CPathEditTool::HideToolFeedback() {
  if (m_state == 11) {
    CPathMarkDc dc(&m_marks);
    DrawMarquee(m_marqueeOld);
  }
  CToolBase::HideToolFeedback();
}

void CPathEditTool::ShowToolFeedback() {
  if (m_state == 11) {
    CPathMarkDc dc(&m_marks);
    DrawMarquee(m_marqueeOld);
  }
  CToolBase::ShowToolFeedback();
}

void CPathEditTool::DrawFeedback(HDC dc) {
  const DocRecord* record = m_view ? ToolView()->GetRecord() : nullptr;
  if (!record || !record->currentPaths) return;
  // The caller's context replaces the current one just for this drawing. Putting the earlier value
  // back matters when a CPathMarkDc is active, whose holder goes on drawing afterwards.
  const HDC before = m_marks.dc;
  m_marks.dc = dc;
  record->currentPaths->DrawAll(&m_drawer);
  m_marks.dc = before;
}

void CPathEditTool::HitRect(POINT device, GeoRect* out) const {
  PathMarkHitRect(&m_marks, device, m_hitTolerance.x, m_hitTolerance.y, out);
}

// --- drawing ---

void CPathEditTool::DrawPress() {
  CPathCollection* paths = CurrentPathCollection();
  if (!paths) return;
  m_stepImagePoints = 1;
  paths->tool.word5 = 1;
  // -1 means that no kind is chosen yet. AddNode sets 0 for the first node of a subpath and 2 for
  // a later one, and DrawMove applies the value once the node has a handle.
  m_newNodeKind = -1;
  m_handleDragged = 0;
  m_pressImage = GetCurrentImagePoint();
  const CPathPoints* used = paths->FirstUsedPath();
  if (!m_shown || !used || used->count == 0) DocHooksOf().notifyPanels1233();
  AddNode(paths);
  m_shown = 1;
}

// One press has three outcomes: without a current node it starts a subpath, on the first node of
// an open subpath it closes that subpath, and elsewhere it adds a segment from the current node.
// The first case is tested before the second, so a click on the start closes nothing unless a node
// is current.
void CPathEditTool::AddNode(CPathCollection* paths) {
  CPathPoints* path = paths->FirstUsedPath();
  if (!path) path = paths->AddNewPath();
  if (!path) return;
  // The selection changes after the command, whose undo keeps the paths as the user saw them.
  PathToolState& s = paths->tool;
  bool hitStart = false;
  if (path->count > 0 && !(path->types[0] & NODE_CLOSED)) {
    GeoRect r;
    HitRect(GetCurrentDevicePoint(), &r);
    const GeoPoint first = path->points[0];
    hitStart = GeoPtInRect(&r, first.x, first.y);
  }
  s.word1 = hitStart ? 0 : -1;
  CImageDocument* doc = Document();
  const POINT at = m_pressImage;
  // insertAt is the node the next segment starts from. An index beyond the end, left over from a
  // path that has become shorter, is treated like -1.
  if (s.insertAt < 0 || s.insertAt >= path->count) {
    if (!hitStart) path->DrawAllNodeMarks(&m_drawer);
    if (!Run(new (std::nothrow) CPathAppendCommand(doc, at.x, at.y, 1))) return;
    paths = CurrentPathCollection();
    path = paths->FirstUsedPath();
    // The first node of a subpath is its move.
    const int first = path->count - 1;
    path->types[first] = uint8_t((path->types[first] & ~NODE_ROLE_MASK) | NODE_MOVE);
    paths->tool.insertAt = first;
    m_newNodeKind = 0;
    path->DrawNodeMark(&m_drawer, first);
    paths->tool.backwards = 0;
    path->SelectSingle(&m_drawer, 1, first, -1);
    return;
  }
  if (hitStart) {
    CloseSubpath(paths, path);
    return;
  }
  if (m_newNodeKind == -1) m_newNodeKind = 2;
  // Read before the command runs, because s refers to the tool state of a collection that the
  // command may replace.
  const int control = s.segment;
  // The path leaves the view while it changes and comes back as it then is: placing the end of
  // a curve pulled out before moves its handle and its end, and the selection moves on.
  path->DrawAll(&m_drawer);
  const bool placed = Run(new (std::nothrow) CPathAppendCommand(doc, at.x, at.y, 0, control));
  // Read again: a command may have put another collection in the record.
  paths = CurrentPathCollection();
  path = paths ? paths->FirstUsedPath() : nullptr;
  if (!path) return;
  if (placed) {
    int node = 0;
    // With the current node at 4, a plain click puts the new node at 5. After a handle drag from 4
    // the entries 5, 6 and 7 already exist and segment is 7, so the click places entry 7 and
    // insertAt jumps there.
    if (control < 0) {
      node = ++paths->tool.insertAt;
    } else {
      // The end of the curve pulled out before is placed: it becomes a node of its own.
      node = paths->tool.insertAt = control;
      path->types[node] |= NODE_MARKED;
      paths->tool.segment = -1;
    }
    paths->tool.backwards = 0;
    // The path is off the view at this point. Selecting through callbacks that draw nothing
    // changes the flags alone; marks drawn now would be inverted by the DrawAll that follows.
    const PathEditCallbacks quiet = {&m_marks, nullptr, nullptr, nullptr, 0};
    path->SelectSingle(&quiet, 1, node, -1);
  }
  path->DrawAll(&m_drawer);
}

// Builds the closed shape on a copy, so that the live path stays untouched until the command runs
// and can record it. A failure on the way frees the copy and leaves the subpath open.
void CPathEditTool::CloseSubpath(CPathCollection* paths, CPathPoints* path) {
  auto* shape = new (std::nothrow) CPathPoints();
  if (!shape || !shape->points) {
    delete shape;
    ReportError(1000, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  const int last = path->count - 1;
  shape->Copy(*path);
  // PathConnectEnds gets bare arrays and cannot enlarge them, so the room for one more entry is
  // made beforehand.
  if (!shape->Reserve(shape->count + 1)) {
    delete shape;
    return;
  }
  const int n = PathConnectEnds(shape->points, shape->types, shape->count, last, 0, true);
  if (n < 0) {
    delete shape;
    return;
  }
  shape->count = n;
  path->DrawAll(&m_drawer);
  const bool closed = Run(new (std::nothrow) CPathShapeCommand(Document(), m_undoTextId, shape));
  paths = CurrentPathCollection();
  // Drawn whether or not the command ran: the path was taken off the view just before and has to
  // come back in either case.
  if (CPathPoints* now = paths->FirstUsedPath()) now->DrawAll(&m_drawer);
  if (!closed) return;
  // Makes DrawMove ignore the rest of this press and DrawRelease begin a fresh path.
  m_subpathClosed = 1;
  paths->tool.backwards = 0;
}

void CPathEditTool::DrawMove() {
  CPathCollection* paths = m_buttonState == 1 ? CurrentPathCollection() : nullptr;
  if (!paths) return;
  PathToolState& s = paths->tool;
  CPathPoints* path = paths->FirstUsedPath();
  if (!path || s.insertAt < 0 || s.insertAt >= path->count || m_subpathClosed) return;
  if (s.word5) {
    const POINT d = GetCurrentDevicePoint(), p = GetStartDevicePoint();
    // Five device pixels on either axis are enough: from 100,100 a move to 104,103 is still a
    // click, while 105,100 starts the drag. word5 then goes to 0, so the setup below runs once per
    // press.
    if (std::abs(d.x - p.x) < DRAG_THRESHOLD && std::abs(d.y - p.y) < DRAG_THRESHOLD) return;
    s.word5 = 0;
    // The handles come out of the node: the segment before it becomes a curve, and a node
    // without a following handle gets a curve segment of three coincident points.
    delete m_beforeDrag;
    m_beforeDrag = new (std::nothrow) CPathPoints();
    if (!m_beforeDrag || !m_beforeDrag->points) {
      delete m_beforeDrag;
      m_beforeDrag = nullptr;
      return;
    }
    m_beforeDrag->Copy(*path);
    path->DrawAll(&m_drawer);
    int node = s.insertAt;
    // The node goes in by address because its index moves: two handles are put ahead of it, so a
    // line node at 3 becomes the curve end at 5.
    if (NodeRole(path->types[node]) == NODE_LINE) path->LineToCurveAt(&node);
    if (path->NextControlPoint(node) < 0) {
      const GeoPoint at = path->points[node];
      if (path->InsertCurve(node, at.x, at.y, at.x, at.y, at.x, at.y)) {
        // The end of the new curve still lies on the node and is not a placed node, so it loses
        // its mark. AddNode sets the flag again when a click places it.
        path->types[node + 3] &= uint8_t(~NODE_MARKED);
        s.segment = node + 3;
      }
    }
    s.insertAt = node;
    if (m_newNodeKind >= 0 &&
        (path->PrevControlPoint(node) >= 0 || path->NextControlPoint(node) >= 0))
      path->SetKindAt(node, m_newNodeKind);
    PathClearSelection(path->types, path->count);
    PathSetSelected(path->types, path->count, node, true);
    const int next = path->NextControlPoint(node), prev = path->PrevControlPoint(node);
    if (next >= 0) path->types[next] |= NODE_SELECTED | NODE_MARKED;
    if (prev >= 0) path->types[prev] |= NODE_SELECTED | NODE_MARKED;
    // hitIndex names the entry the pointer drags: the following handle when there is one, else the
    // node itself.
    path->hitIndex = next >= 0 ? next : node;
    path->hitSegment = -1;
    path->BeginEdit(0);
    path->DrawAll(&m_drawer);
    m_handleDragged = 1;
  }
  if (!m_handleDragged) return;
  const POINT cur = GetCurrentImagePoint(), start = GetStartImagePoint();
  // The offset is the whole way from the press, not the step since the last move, so move events
  // that were skipped do no harm.
  path->ApplyEdit(&m_drawer, cur.x - start.x, cur.y - start.y);
}

void CPathEditTool::DrawRelease() {
  m_stepImagePoints = 0;
  CPathCollection* paths = CurrentPathCollection();
  if (!paths) return;
  PathToolState& s = paths->tool;
  CPathPoints* path = paths->FirstUsedPath();
  if (m_handleDragged && path) {
    path->FreeEditState();
    // The dragged shape goes in through a command over the path as it was before the drag.
    auto* shape = new (std::nothrow) CPathPoints();
    if (shape && shape->points && m_beforeDrag) {
      shape->Copy(*path);
      // The drag only added entries: the path has room for what it was.
      std::memcpy(path->points, m_beforeDrag->points, sizeof(GeoPoint) * m_beforeDrag->count);
      std::memcpy(path->types, m_beforeDrag->types, m_beforeDrag->count);
      path->count = m_beforeDrag->count;
      // Kept in locals because the command may leave another collection in the record, whose tool
      // state would not hold these indices.
      const int node = s.insertAt, segment = s.segment;
      Run(new (std::nothrow) CPathShapeCommand(Document(), m_undoTextId, shape));
      paths = CurrentPathCollection();
      paths->tool.insertAt = node;
      paths->tool.segment = segment;
      path = paths->FirstUsedPath();
    } else {
      delete shape;
    }
    delete m_beforeDrag;
    m_beforeDrag = nullptr;
  }
  m_handleDragged = 0;
  // A second reference, since s may belong to the collection from before the command.
  PathToolState& t = paths->tool;
  if (path && !m_subpathClosed) {
    if (path->CanEndSegment(t.insertAt, t.segment)) {
      path->SelectSingle(&m_drawer, 2, t.insertAt, t.segment);
    } else {
      // A curve segment left half made goes, and with it the current node.
      if (t.segment >= 0) path->RemoveCurve(&m_drawer, &t.segment);
      t.insertAt = -1;
    }
  }
  // The new path and the reset state leave insertAt at -1, so the next press starts a subpath
  // instead of a segment from the one just closed.
  if (m_subpathClosed) {
    if (path) {
      path->ClearSelection(&m_drawer);
      path->drawing = 0;
    }
    paths->AddNewPath();
    if (CImageDocument* doc = Document()) doc->record->pathDisplayMode = PATH_TOOL_DRAW;
    ResetEditState(paths);
    m_subpathClosed = 0;
  }
  t.word5 = 1;
}

// --- node editing ---

void CPathEditTool::NodePress() {
  CPathCollection* paths = CurrentPathCollection();
  if (!paths) return;
  m_stepImagePoints = 1;
  const POINT device = GetCurrentDevicePoint();
  GeoRect hit;
  HitRect(device, &hit);
  const POINT image = ToImage(device);
  int drag = 0;
  GeoPoint at = {image.x, image.y};
  const bool shift = (m_modifiers & TOOL_MOD_SHIFT) != 0, ctrl = (m_modifiers & TOOL_MOD_CTRL) != 0;
  m_draggingNodes = 0;
  if (paths->EditClick(&m_drawer, GeoPoint{image.x, image.y}, shift, ctrl, false, &hit, &hit, &drag,
                       &at)) {
    m_draggingNodes = drag;
    m_lastPoint = {at.x, at.y};
    // Offsets count from the point EditClick hands back, not from the pointer. If it returns a
    // node at 100,50 that was gripped at 102,51 and the pointer snaps to 110,50, the node moves by
    // 10,0 and lands on the snapped point.
    m_pressImage = m_lastPoint;
    if (drag) paths->BeginEdit(m_nodeParams ? 1 : 0);
  } else {
    m_state = 11;
    m_marqueeNew = m_marqueeOld = {device.x, device.y, device.x, device.y};
    DrawMarquee(m_marqueeNew);
  }
}

void CPathEditTool::NodeMove() {
  // m_draggingNodes stays set after the release for the arrow keys, so the button is what tells a
  // drag from a plain move.
  if (m_buttonState != 1) return;
  CPathCollection* paths = CurrentPathCollection();
  if (!paths) return;
  if (m_draggingNodes) {
    const POINT now = SnappedImagePoint();
    paths->ApplyEdit(&m_drawer, now.x - m_pressImage.x, now.y - m_pressImage.y);
  } else if (m_state == 11) {
    DrawMarquee(m_marqueeOld);
    DrawMarquee(m_marqueeNew);
  }
}

void CPathEditTool::NodeRelease() {
  CPathCollection* paths = CurrentPathCollection();
  m_stepImagePoints = 0;
  if (!paths) {
    m_state = 10;
    return;
  }
  if (m_draggingNodes && m_state != 11) {
    const POINT now = SnappedImagePoint();
    const int dx = now.x - m_pressImage.x, dy = now.y - m_pressImage.y;
    // Back to where the drag began, so that the command's undo keeps the nodes there.
    paths->ApplyEdit(&m_drawer, 0, 0);
    // A click that moved nothing runs no command and so leaves no empty undo step.
    if (dx || dy)
      Run(new (std::nothrow) CPathCommand7939(Document(), &m_drawer, dx, dy, m_nodeParams ? 1 : 0));
    paths->FreeWork();
    m_lastPoint = {m_lastPoint.x + dx, m_lastPoint.y + dy};
  } else if (m_state == 11) {
    DrawMarquee(m_marqueeOld);
    const POINT a = ToImage(POINT{m_marqueeNew.x0, m_marqueeNew.top});
    const POINT b = ToImage(POINT{m_marqueeNew.x1, m_marqueeNew.bottom});
    // Sorted again after the mapping, because the image's axes may run the other way on the view.
    m_marqueeImage = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                      std::max(a.y, b.y)};
    const GeoPoint first = paths->SelectNodesInRect(
        &m_drawer, m_marqueeImage.x0, m_marqueeImage.top, m_marqueeImage.x1, m_marqueeImage.bottom);
    // Here the flag means that a selection is ready for Nudge to snap; the next NodePress clears
    // it.
    m_draggingNodes = 1;
    m_lastPoint = {first.x, first.y};
  }
  // The selection stays for the arrow keys: their first step snaps from m_lastPoint.
  m_state = 10;
  if (!m_shown) {
    m_shown = 1;
    DocHooksOf().notifyPanels1233();
  }
}

POINT CPathEditTool::SnappedImagePoint() const {
  POINT device = GetCurrentDevicePoint();
  // A click that selects moves nothing, wherever the grid lies.
  const POINT image = ToImage(device), start = ToImage(GetStartDevicePoint());
  // Returning m_pressImage makes the caller's offset zero. The comparison is in image pixels, so
  // when zoomed in, a drift of a few device pixels within one image pixel is no move either.
  if (image.x == start.x && image.y == start.y) return m_pressImage;
  SnapPoint(ToolView(), &device, SNAP_NEARER, 1);
  return ToImage(device);
}

int CPathEditTool::NudgeStep(bool across) const {
  CToolView* view = ToolView();
  // Shift has no effect on the grid step; it enlarges just the plain nudge, for example from 2 to
  // 20 with a factor of 10.
  if (view && view->m_snapGrid) return GridStepPixels(view, across ? 0 : 1);
  int step = ToolShell().nudgeStep();
  if (m_modifiers & TOOL_MOD_SHIFT) step *= ToolShell().superNudge();
  return step;
}

void CPathEditTool::Nudge(int code) {
  const bool across = code == TOOL_KEY_LEFT || code == TOOL_KEY_RIGHT;
  const int step = NudgeStep(across);
  if (step == 0) return;
  CPathCollection* paths = CurrentPathCollection();
  if (!paths) return;
  const int count = m_keyRepeat > 0 ? m_keyRepeat : 1;
  POINT dir = {0, 0};
  int side = 0;
  switch (code) {
    case TOOL_KEY_LEFT: dir.x = -1, side = SNAP_LEFT; break;
    case TOOL_KEY_RIGHT: dir.x = 1, side = SNAP_RIGHT; break;
    case TOOL_KEY_UP: dir.y = -1, side = SNAP_UP; break;
    default: dir.y = 1, side = SNAP_DOWN; break;
  }
  const POINT from = ToDevice(m_lastPoint);
  // The span is long so that the direction survives rounding. At 16 device pixels to an image
  // pixel, one device pixel could map to no change at all, while 65536 of them give 4096.
  const POINT far = ToImage(POINT{from.x + dir.x * DIRECTION_SPAN, from.y + dir.y * DIRECTION_SPAN});
  const int gone = across ? far.x - m_lastPoint.x : far.y - m_lastPoint.y;
  const int sign = gone < 0 ? -1 : 1;
  // With a selection the first step goes to the next guide or grid line on the key's side.
  int move = count * step * sign;
  POINT snapped = from;
  if (m_draggingNodes && SnapPoint(ToolView(), &snapped, side, 0)) {
    const POINT at = ToImage(snapped);
    // The first step reaches the line and the other repeats add full steps. From 47 with the next
    // line at 50, a step of 10 and 3 repeats, the move is 3 + 20 = 23, which ends on 70.
    move = (across ? at.x - m_lastPoint.x : at.y - m_lastPoint.y) + (count - 1) * step * sign;
  }
  m_nudge = across ? POINT{move, 0} : POINT{0, move};
  if (m_nudge.x || m_nudge.y) {
    m_lastPoint = {m_lastPoint.x + m_nudge.x, m_lastPoint.y + m_nudge.y};
    Run(new (std::nothrow)
            CPathCommand7939(Document(), &m_drawer, m_nudge.x, m_nudge.y, m_nodeParams ? 1 : 0));
    if (CPathCollection* current = CurrentPathCollection()) current->FreeWork();
  }
  m_nudge = {0, 0};
}

void CPathEditTool::DeleteNodes() {
  CImageDocument* doc = Document();
  if (!doc) return;
  Run(new (std::nothrow) CPathDeleteNodeCommand(doc, &m_drawer));
  // Read after the command and without making a collection, so that deleting the last path does
  // not bring an empty one into being.
  const CPathCollection* paths = doc->record->currentPaths;
  if (paths && paths->pathCount > 0) m_nextMode = PATH_TOOL_NODES;
}
