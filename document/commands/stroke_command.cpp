/*
 * Keeps a painted stroke as a list of points and plays it back through a tool, either the one
 * bound to the command or one it makes for itself. Points are added singly, from paths or from
 * polylines; Prepare settles the tool and the random seed, then Do sets up undo and lets
 * PlayStroke feed the tool. Coordinates are image pixels, or 1/256 pixels when subpixel is set,
 * and conversions between the two use that factor. Segment starts are indexes into the point list,
 * so the two must be cleared and filled together.
 */
#include "document/commands/stroke_command.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "document/commands/auto_protocol.h"
#include "document/commands/command_tool.h"
#include "document/commands/image_undo.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/paths/path_collection.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "geometry/paths/path_points.h"
#include "geometry/plane.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_access.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CStrokeCommand, CToolCommand)

namespace {

// The percentage of the nib size by which a closed sub-stroke stops short of its start is the
// tool's spacing setting.
constexpr double CLOSING_GAP_PER_SETTING = 1.0 / 100.0;
// A flattened node is at most a curve end of 32 chords: 33 points.
constexpr size_t FLATTENED_PER_NODE = 33;

int32_t RoundHalfAway(double v) { return ToolRoundHalfAway(v); }

}  // namespace

// True for the tools that build their own undo record, the line and polygon only when they draw as
// an object. BeginChange then makes no record of its own.
bool StrokeToolMakesOwnUndo(const ToolState* state) {
  if (!state) return false;
  switch (state->toolId) {
    case 34504:
    case 34505:
    case TOOL_OBJECT_BRUSH:
    case TOOL_LASSO_MASK:
    case 34507:
      return true;
    case TOOL_LINE:
    case TOOL_POLYGON:
      return state->asObject != 0;
    default:
      return false;
  }
}

CStrokeCommand::CStrokeCommand(CImageDocument* doc, CCommandTool* from, CView* strokeView)
    : CToolCommand(doc, from), view(strokeView) {
  if (!view && doc) {
    POSITION pos = doc->GetFirstViewPosition();
    view = pos ? doc->GetNextView(pos) : nullptr;
  }
  if (from) {
    subpixel = from->m_toolState && ToolUsesNib(from->m_toolState) ? 1 : 0;
    seed = int32_t(from->m_randomSeed);
  }
}

CStrokeCommand::~CStrokeCommand() {
  Clear();
  FreeOwnTool();
  ImgFillFree(fill);
}

// The tool goes before the state, because it was given that state in OnApplyState. The state is
// deleted only when MakeTool allocated it; one passed to Setup is just let go. The bound pointer
// is cleared too, or it would be left pointing at the deleted tool.
void CStrokeCommand::FreeOwnTool() {
  if (ownTool) {
    if (tool == ownTool) tool = nullptr;
    ownTool->OnDetach();
    ownTool->OnFinish();
    delete ownTool;
    ownTool = nullptr;
  }
  if (ownState && ownsState) {
    ToolStateFreeImages(ownState);
    delete ownState;
  }
  ownState = nullptr;
  ownsState = 0;
}

// ---- Points ----

void CStrokeCommand::AddPoint(POINT point) { AddPointEx({point.x, point.y, 0, 0}, 0); }

void CStrokeCommand::AddPointEx(const StrokePoint& point, int flipY) {
  StrokePoint p = point;
  if (flipY && document && document->record) {
    const int32_t top = document->record->height - 1;
    // Turns a y counted from the top into one counted from the bottom: with height 100 and
    // subpixel set, the top row is 99 * 256 = 25344, so 256 becomes 25088.
    p.y = (subpixel ? top * 256 : top) - p.y;
  }
  points.push_back(p);
}

void CStrokeCommand::Clear() {
  points.clear();
  segmentStarts.clear();
}

// Replaces the stroke with one sub-stroke for each path. 0 means a buffer could not be allocated,
// and the paths before it stay in the list.
int CStrokeCommand::AddPathPoints(const CPathCollection* collection) {
  Clear();
  if (!collection) return 1;
  const bool fromSubpixel = collection->scaled != 0;
  for (const CPathPoints* path = collection->paths; path; path = path->next) {
    // Flatten is given no buffer size, so the room must cover the worst case. One node is added to
    // the count: 4 nodes reserve 5 * 33 = 165 points.
    const size_t room = (size_t(path->count > 0 ? path->count : 0) + 1) * FLATTENED_PER_NODE;
    std::unique_ptr<GeoPoint[]> flat(new (std::nothrow) GeoPoint[room]);
    if (!flat) {
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
      return 0;
    }
    const int n = path->count > 0 ? path->Flatten(flat.get()) : 0;
    segmentStarts.push_back(int32_t(points.size()));
    for (int i = 0; i < n; ++i) {
      POINT p = {flat[size_t(i)].x, flat[size_t(i)].y};
      // The collection and the command may use different units. Going to whole pixels drops the
      // fraction, so 700 becomes 2; going the other way, 2 becomes 512.
      if (fromSubpixel && !subpixel) {
        p.x /= 256;
        p.y /= 256;
      } else if (!fromSubpixel && subpixel) {
        p.x *= 256;
        p.y *= 256;
      }
      AddPoint(p);
    }
  }
  return 1;
}

void CStrokeCommand::AddPolylines(const PolyList* list) {
  Clear();
  if (!list) return;
  const int32_t unit = subpixel ? 256 : 1;
  for (uint32_t k = 0; k < list->count; ++k) {
    const Polyline& line = list->entries[k];
    segmentStarts.push_back(int32_t(points.size()));
    for (uint32_t i = 0; i < line.count; ++i)
      AddPoint({line.points[i].x * unit, line.points[i].y * unit});
    // The first point is repeated at the end, which is how PlayStroke recognises a closed outline.
    if (line.count > 0) AddPoint({line.points[0].x * unit, line.points[0].y * unit});
  }
}

// Takes the target in whole pixels and shifts the stroke so that its first point lands there. With
// subpixel set, a first x of 512 and a target of 10 give a shift of 2560 - 512 = 2048. The source
// point moves along, which keeps its offset from the stroke.
void CStrokeCommand::MoveTo(POINT point) {
  if (points.empty()) return;
  const int32_t unit = subpixel ? 256 : 1;
  const int32_t dx = point.x * unit - points[0].x, dy = point.y * unit - points[0].y;
  for (StrokePoint& p : points) {
    p.x += dx;
    p.y += dy;
  }
  sourcePoint.x += dx;
  sourcePoint.y += dy;
}

void CStrokeCommand::SetSeed(int32_t value) {
  seed = value;
  // A seed of 0 means none: the generator is left as it is, here and in Prepare.
  if (value) std::srand(unsigned(value));
}

void CStrokeCommand::SetRotation(int32_t angle) { rotation = angle; }

void CStrokeCommand::SetScale(int32_t percent) { scalePercent = percent; }

// Scales first and then rotates, both about the origin: at 150 percent a point 10 to the right of
// it moves to 15. The product is taken in 64 bits so that large subpixel distances do not
// overflow.
POINT CStrokeCommand::TransformPoint(POINT point, POINT origin) const {
  if (scalePercent != 100) {
    point.x = origin.x + LONG(int64_t(point.x - origin.x) * scalePercent / 100);
    point.y = origin.y + LONG(int64_t(point.y - origin.y) * scalePercent / 100);
  }
  if (rotation != 0) {
    int32_t x = point.x - origin.x, y = point.y - origin.y;
    PointRotate(&x, &y, double(rotation % 360));
    point.x = origin.x + x;
    point.y = origin.y + y;
  }
  return point;
}

// Brush family tools are asked for their size themselves; for the others the tool state's size
// counts when there is a state. Without a tool the size is 0.
int CStrokeCommand::NibSize() const {
  if (!tool) return 0;
  if (tool->m_toolState && ToolIsBrushFamily(tool->m_toolState)) return tool->GetSize();
  return tool->m_toolState ? ToolStateGetSize(tool->m_toolState) : tool->GetSize();
}

// The gap is in the units of the points: spacing 25 with a nib of 20 gives 5 pixels, or 1280 when
// subpixel is set.
int CStrokeCommand::ClosingGap() const {
  const int spacing = tool && tool->m_toolState ? tool->m_toolState->nib.spacing : 0;
  const double gap = double(spacing) * NibSize() * (subpixel ? 256 : 1) * CLOSING_GAP_PER_SETTING;
  return RoundHalfAway(gap);
}

// Gives the size of the transformed stroke in whole pixels, not its place in the image. Points
// (10,10) and (30,20) with a nib of 8 give a margin of 4, so x runs from 4 to 32 and y from 4 to
// 22. Without points the preset rect is returned.
void CStrokeCommand::GetBounds(RectL* rect, int withNib) {
  *rect = {0, -1, -1, 0};
  if (points.empty()) return;
  const POINT origin = {points[0].x, points[0].y};
  const int32_t unit = subpixel ? 256 : 1;
  POINT first = {};
  for (size_t i = 0; i < points.size(); ++i) {
    // The transform runs at full precision, and only its result is cut down to whole pixels.
    POINT p = TransformPoint({points[i].x, points[i].y}, origin);
    p.x /= unit;
    p.y /= unit;
    if (i == 0) {
      first = p;
      *rect = {p.x, p.y, p.x, p.y};
      continue;
    }
    if (p.x < rect->x0) rect->x0 = p.x;
    if (p.x > rect->x1) rect->x1 = p.x;
    if (p.y > rect->top) rect->top = p.y;
    if (p.y < rect->bottom) rect->bottom = p.y;
  }
  const int32_t m = withNib ? NibSize() / 2 : 0;
  const RectL old = *rect;
  const int32_t width = old.x1 - old.x0 + 2 * m, height = old.top - old.bottom + 2 * m;
  // The rect starts at the first point's distance from the box's left and bottom edges plus the
  // margin.
  rect->x0 = m + (first.x - old.x0);
  rect->bottom = m + (first.y - old.bottom);
  rect->x1 = rect->x0 + width;
  rect->top = rect->bottom + height;
}

// Converts the points in place from script to image coordinates, so it must run just once for a
// set of arguments.
void CStrokeCommand::ApplyArguments() {
  if (!document || !document->record) return;
  for (StrokePoint& p : points) {
    const POINT at = ToolScriptToImage(document, p.x, p.y, subpixel ? 256 : 1);
    p.x = at.x;
    p.y = at.y;
  }
  if (sourceSet)
    sourcePoint = ToolScriptToImage(document, sourcePoint.x, sourcePoint.y, subpixel ? 256 : 1);
}

// Checks points that are still in script coordinates, so it has to come before ApplyArguments
// overwrites them.
bool CStrokeCommand::ScriptPointsFit() const {
  const int32_t unit = subpixel ? 256 : 1;
  return AutoScriptPointsFit(document, points.data(), points.size(), unit) &&
         (!sourceSet || AutoScriptPointFits(document, sourcePoint.x, sourcePoint.y, unit));
}

// Takes over the stroke and its tool choice. The tool is copied as a bare pointer, while this
// command's own tool, view and seed stay as they were.
void CStrokeCommand::CopyFrom(const CStrokeCommand& other) {
  Clear();
  scalePercent = other.scalePercent;
  rotation = other.rotation;
  subpixel = other.subpixel;
  tool = other.tool;
  toolId = other.toolId;
  variantId = other.variantId;
  brushType = other.brushType;
  keepVariantBegin = other.keepVariantBegin;
  sourceSet = other.sourceSet;
  sourcePoint = other.sourcePoint;
  for (const StrokePoint& p : other.points) AddPointEx(p, 0);
  segmentStarts = other.segmentStarts;
  // Only a command that already has a fill gets a new one, and it comes from the tool's context,
  // not from the other command.
  if (fill && tool && tool->m_ctx) {
    if (FillRec* copy = ImgFillCopy(CtxGetFill(tool->m_ctx))) {
      ImgFillFree(fill);
      fill = copy;
    }
  }
}

bool CStrokeCommand::IsEnabled() {
  return toolId != 34515 && CanEditDocument(document);
}

// ---- The tool ----

CView* CStrokeCommand::LiveView() const {
  // The stored view may have closed since, so its pointer is only compared with the document's
  // open views and never followed. The first open view stands in for it, and null means there is
  // none.
  if (!document) return nullptr;
  CView* first = nullptr;
  for (POSITION pos = document->GetFirstViewPosition(); pos;) {
    CView* each = document->GetNextView(pos);
    if (each == view) return each;
    if (!first) first = each;
  }
  return first;
}

void CStrokeCommand::AttachOwnTool() {
  if (!ownTool || ownTool->m_view) return;
  view = LiveView();
  if (view) ownTool->OnAttachView(view);
}

int CStrokeCommand::MakeTool() {
  // An own tool that still matches the tool, variant and preset is used again; any change in these
  // builds a new state and tool.
  if (ownTool && ownState && ownState->toolId == toolId && ownState->variantId == variantId &&
      ownState->presetIndex == brushType) {
    ownTool->m_nibCursor = 0;
    AttachOwnTool();
    tool = ownTool;
    return 1;
  }
  FreeOwnTool();
  ownState = new (std::nothrow) ToolState();
  if (!ownState) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return 0;
  }
  ownsState = 1;
  ownState->toolId = toolId;
  ownState->variantId = variantId;
  ownState->presetIndex = brushType;
  ToolStateLoad(ownState, 0);
  // The pen's pressure options are the program's, as the live stroke painted with them.
  ToolDefaultsLoad(ownState);
  return MakeOwnTool();
}

int CStrokeCommand::MakeOwnTool() {
  ownTool = ShellHooksOf().createTool(toolId);
  if (!ownTool) return 0;
  ownTool->m_nibCursor = 0;
  ownTool->OnApplyState(ownState);
  AttachOwnTool();
  tool = ownTool;
  return 1;
}

// A state passed in is borrowed: ownsState stays 0 after FreeOwnTool, so the caller must keep the
// state alive while the tool uses it. With null the tool is built from the ids already stored.
int CStrokeCommand::Setup(ToolState* state) {
  FreeOwnTool();
  if (!state) return MakeTool();
  toolId = state->toolId;
  variantId = state->variantId;
  brushType = state->presetIndex;
  ownState = state;
  return MakeOwnTool();
}

// ---- The run ----

bool CStrokeCommand::Prepare() {
  // A repeat keeps the tool bound to it. Otherwise the command's own tool comes first, then the
  // bound one, and a new one is made only when there is neither.
  if (!(runFlags & RUN_REPEAT)) {
    if (ownTool) {
      AttachOwnTool();
      tool = ownTool;
    } else if (!tool && !MakeTool())
      return false;
  }
  // Seeding again before each run makes the random sequence start at the same place every time.
  if (seed) std::srand(unsigned(seed));
  return CToolCommand::Prepare();
}

// Ends in one of three ways: the tool makes its own undo, there is none because the tool cannot be
// undone, or a CImageUndo is made here. It overwrites the tool's m_makesUndo, which Do saves
// beforehand and puts back.
bool CStrokeCommand::BeginChange() {
  if (!ReleaseUndo()) return false;
  tool->m_makesUndo = 0;
  if (StrokeToolMakesOwnUndo(tool->m_toolState)) {
    tool->m_makesUndo = 1;
    return true;
  }
  // A tool that changes nothing it could take back (the restore brush without a picture)
  // leaves no undo record, as its stroke on the view does.
  if (!tool->m_undoable) return true;
  undoRecord = new (std::nothrow) CImageUndo(document, nullptr, STROKE_TEXT_ID, 3);
  if (!undoRecord) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return false;
  }
  return PrepareUndo();
}

// Needs a bound tool and at least one point; Do returns before this call when the list is empty.
void CStrokeCommand::PlayStroke() {
  if (segmentStarts.empty()) segmentStarts.push_back(0);
  const bool brush = tool->m_toolState && ToolIsBrushFamily(tool->m_toolState);
  const int32_t count = int32_t(points.size());
  // All sub-strokes turn and scale about the first point of the whole stroke, so they keep their
  // places relative to each other.
  const POINT origin = TransformPoint({points[0].x, points[0].y}, {points[0].x, points[0].y});
  if (sourceSet) {
    const double unit = subpixel ? 256.0 : 1.0;
    // The tool gets the source as an offset in whole pixels from the first point: with subpixel
    // set, a source x of 1024 and a first x of 512 give 2.
    tool->ReplayFromOffset({RoundHalfAway((sourcePoint.x - points[0].x) / unit),
                            RoundHalfAway((sourcePoint.y - points[0].y) / unit)});
  }
  for (size_t k = 0; k < segmentStarts.size(); ++k) {
    const int32_t begin = segmentStarts[k];
    const int32_t end = k + 1 < segmentStarts.size() ? segmentStarts[k + 1] : count;
    // A path without points leaves an empty range here, which must not start a stroke.
    if (begin < 0 || begin >= end || end > count) continue;
    const StrokePoint first = points[size_t(begin)];
    const POINT start = TransformPoint({first.x, first.y}, origin);
    if (brush)
      tool->StartBrushPoint(start, first.value1, first.value2);
    else
      tool->StartAtImagePoint(start);
    for (int32_t i = begin + 1; i < end; ++i) {
      StrokePoint p = points[size_t(i)];
      const StrokePoint& prev = points[size_t(i - 1)];
      // A closed outline comes back to its start from elsewhere: a last point at the place of
      // the one before is a dab laid again where the pointer rested (the airbrush's).
      if (i == end - 1 && p.x == first.x && p.y == first.y &&
          (prev.x != first.x || prev.y != first.y)) {
        // A closed outline stops short of its start by the gap, or at the point before.
        const double dx = double(first.x) - prev.x, dy = double(first.y) - prev.y;
        // The distance cannot be 0, since the point before was just found to differ from the
        // first, so the divisions below hold.
        const double d = std::sqrt(dx * dx + dy * dy);
        const int gap = ClosingGap();
        // A gap as long as the last leg drops the closing point altogether. Otherwise the leg is
        // shortened: a leg of 100 with a gap of 25 ends 75 along it.
        if (gap >= d) continue;
        p = {prev.x + RoundHalfAway(dx * (d - gap) / d), prev.y + RoundHalfAway(dy * (d - gap) / d),
             prev.value1, prev.value2};
      }
      const POINT at = TransformPoint({p.x, p.y}, origin);
      if (brush)
        tool->MoveBrushPoint(at, p.value1, p.value2);
      else
        tool->MoveToImagePoint(at);
    }
    tool->EndImagePoints();
  }
}

int CStrokeCommand::Do() {
  BeginReplay();
  if (points.empty()) return 0;
  // The tool may be the live one from the view, so the settings changed for the replay are saved
  // here and restored at the end.
  const int makesUndo = tool->m_makesUndo, replaying = tool->IsReplaying();
  const int nibCursor = tool->m_nibCursor, devicePoints = tool->m_devicePointsLive;
  tool->m_devicePointsLive = 0;
  BeginChange();
  tool->m_nibCursor = 0;
  tool->SetReplaying(FollowsPath() ? 0 : 1);
  CCommand* recording = tool->m_strokeCommand;
  // While the stroke plays, the tool's current command is this one; the command it was recording
  // into is put back afterwards.
  tool->m_strokeCommand = this;
  PlayStroke();
  // Completes only an undo record made by this command. It waits until the stroke has been played,
  // because the record's dirty rect is filled in by the painting.
  if (IsUndoable() && !tool->m_undo && undoRecord && undoRecord->IsKindOf(RUNTIME_CLASS(CImageUndo))) {
    auto* undo = static_cast<CImageUndo*>(undoRecord);
    undo->AddRect(document->record->dirty);
    undo->Finish();
  }
  tool->m_strokeCommand = recording;
  tool->m_makesUndo = makesUndo;
  tool->SetReplaying(replaying);
  tool->m_nibCursor = nibCursor;
  tool->m_devicePointsLive = devicePoints;
  return 1;
}

void CStrokeCommand::Done(int value) {
  CToolCommand::Done(value);
  // The view may close before the command runs again, or is freed.
  if (ownTool) ownTool->OnDetach();
}

void CStrokeCommand::Commit() {
  // The settings are recorded ahead of the points, so that a script has set up the tool by the
  // time it draws the stroke.
  RecordSettings();
  RecordPoints();
  CCommand::Commit();
  text = ResLoadString(STROKE_TEXT_ID);
}
