/*
 * Paints a figure many times by moving, turning and scaling one stroke command and running it with
 * a second brush tool. PrepareFigure keeps that inner tool and the figure in step with the
 * settings. A drag on the view only builds m_band; EndImagePoints turns it into an image rect and
 * starts a command, and PlaceFigure, given the figure to use, passes control to StampInRect or
 * StampAlongPaths. Both choose positions and call StampAt for each copy, which reads and advances
 * m_angle and collects the changed area in m_undo. EndStamping must follow the last copy to finish
 * that record.
 */
#include "tools/path_stamp_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "color/convert.h"
#include "document/commands/image_undo.h"
#include "document/commands/path_stamp_command.h"
#include "document/commands/stroke_command.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/paths/path_collection.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "geometry/paths/path_points.h"
#include "platform/user/input.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/palettes/palette_color.h"
#include "raster/view_map.h"
#include "tools/constraints.h"
#include "tools/eyedropper_tool.h"
#include "tools/tool_settings.h"
#include "tools/tool_shell.h"
#include "tools/tool_view.h"

// The runtime class that PathStampEndStroke tests with IsKindOf before it casts a created tool to
// this type.
IMPLEMENT_DYNAMIC(CPathStampTool, CToolBase)

namespace {

// The document's progress over the copies of a placement, when there is more than one.
bool BeginProgress(DocRecord* record, int count) {
  if (count <= 1) return false;
  DocSetProgressMode(record, 1);
  DocSetProgressBase(record, 0);
  DocSetProgressSpan(record, 100);
  return true;
}

constexpr int PATH_STAMP_CONTEXT_MENU = 17;
constexpr int CONSTRAIN_RECT = 4;
constexpr UINT STR_POINT = 404, STR_POINT_NEXT = 466;
// The inner tool when the settings name none that paints strokes with a nib.
constexpr int DEFAULT_INNER_TOOL = 34526, DEFAULT_INNER_VARIANT = 6495;
constexpr double DEGREES_PER_RADIAN = 180.0 / 3.14159265358979323846;


// Puts the smaller y in top, as device rects have it; image rects in this file have the larger y
// there.
RectL Ordered(POINT a, POINT b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The copies of a placement, in the range of the tool's field whatever the settings file or a
// script says: at least one, so that a path can be divided by their count.
constexpr int MAX_COPIES = 100;
int CopyCount(const ToolState* s) { return std::clamp(s->pathStamp.copyCount, 1, MAX_COPIES); }

// The point `distance` along the polyline and the segment it lies on; false past its end.
bool PointAlong(const std::vector<GeoPoint>& p, const std::vector<double>& lengths,
                double distance, GeoPoint* at, int* segment) {
  const int n = int(p.size());
  int index = 0;
  GeoPoint point;
  PathWalkAlong(p.data(), lengths.data(), 0, 0, &index, &point, n);
  if (!PathWalkAlong(p.data(), lengths.data(), 1, distance, &index, &point, n)) return false;
  *at = point;
  *segment = index;
  return true;
}

// The direction of a segment, in whole degrees.
int Direction(GeoPoint from, GeoPoint to) {
  // The arguments are (dx, dy), so the angle is measured from the +y axis: a segment towards +y
  // gives 0, one towards +x gives 90, and (1, 1) gives 45.
  return ToolRoundHalfAway(std::atan2(double(to.x) - from.x, double(to.y) - from.y) *
                           DEGREES_PER_RADIAN);
}

}  // namespace

int PathStampRandom(int a) {
  // The modulus is the size of the range plus one, taken in 64 bits so that the extreme int values
  // do not overflow: a = 4 gives rand() % 5, which is 0..4, and a = -3 gives rand() % 4, which is
  // 0..3.
  return int(std::rand() % (a >= 0 ? int64_t(a) + 1 : 1 - int64_t(a)));
}

// The result moves in steps of two from v downwards: v = 3 yields 3, 1, -1 or -3. A v of 0 takes
// no number from rand(), so switching a variation on or off shifts the draws that come after it.
int PathStampVary(int v) { return v ? v - 2 * PathStampRandom(v) : 0; }

ColorRec PathStampShiftColor(const ColorRec& colour, const PaletteRec* palette, int hue,
                             int second, int third) {
  ColorRec own = colour;
  if (colour.model == CLR_PALETTE_INDEX && !ClrFromPaletteIndex(&own, palette, &colour))
    return colour;
  ColorRec hls;
  ClrConvert(&hls, CLR_HLS, &own);
  // The remainder keeps the sign of its operand, hence the correction on the next line. Hue 350
  // moved by 10 percent is 350 + 36 = 386, which wraps to 26; hue 100 moved by -50 percent is 100
  // - 180 = -80, which becomes 280.
  const int h = (ClrGetWord(hls, 0) + hue * 360 / 100) % 360;
  ClrSetWord(&hls, 0, h < 0 ? h + 360 : h);
  // Clamped before the cast, which would otherwise wrap: 100 moved by -50 percent is 100 - 127 =
  // -27 and is held at 0.
  hls.comp[2] = uint8_t(std::clamp(hls.comp[2] + second * 255 / 100, 0, 255));
  hls.comp[3] = uint8_t(std::clamp(hls.comp[3] + third * 255 / 100, 0, 255));
  ColorRec out;
  ClrConvert(&out, own.model, &hls);
  return out;
}

CPathStampTool::CPathStampTool() : CToolBase(PATH_STAMP_UNDO_TEXT) {
  m_contextMenu = PATH_STAMP_CONTEXT_MENU;
  m_nibCursor = 0;
  m_nibCursorMode2 = 0;
  m_makesUndo = 0;
  m_rightButton = 0;
  m_stepImagePoints = 0;
  m_needsNoFloating = 0;
}

CPathStampTool::~CPathStampTool() {
  // The tool state shares the figure pointer without owning it. It is cleared while the pointer
  // can still be compared, so that the state is not left with a deleted figure.
  if (m_toolState && m_toolState->pathStamp.figureCommand == m_figureCommand)
    m_toolState->pathStamp.figureCommand = nullptr;
  // An external figure and inner tool belong to whoever passed them to UseCommand, so they are
  // left alone here.
  if (!m_external) {
    delete m_figureCommand;
    FreeInnerTool();
  }
  ToolStateFreeImages(&m_innerState);
  ImgFree(m_figureImage);
}

DocRecord* CPathStampTool::Record() const { return m_view ? ToolView()->GetRecord() : nullptr; }

// Detaches and finishes the inner tool before deleting it. The state is zeroed after its images
// are freed, so that a later ToolStateFreeImages, as in the destructor, does not meet the old
// image pointers again.
void CPathStampTool::FreeInnerTool() {
  if (m_innerTool) {
    m_innerTool->OnDetach();
    m_innerTool->OnFinish();
    delete m_innerTool;
    m_innerTool = nullptr;
  }
  ToolStateFreeImages(&m_innerState);
  m_innerState = {};
}

// ---- The settings ----

int CPathStampTool::OnColorChanged(int which, LPARAM data) {
  CToolBase::OnColorChanged(which, data);
  if (m_innerTool) m_innerTool->OnColorChanged(which, data);
  return 0;
}

void CPathStampTool::OnRefresh(ToolState* state) {
  CToolBase::OnRefresh(state);
  PrepareFigure();
}

int CPathStampTool::OnApplyState(ToolState* state) {
  const int result = CToolBase::OnApplyState(state);
  PrepareFigure();
  // StampAt samples record->composite in this mode, so the composite is built as soon as the
  // settings ask for it.
  if (state && state->pathStamp.colorFromImage) {
    if (DocRecord* record = Record()) DocBuildComposite(record, 1);
  }
  return result;
}

void CPathStampTool::OnAttachView(CView* view) {
  CToolBase::OnAttachView(view);
  if (m_toolState) {
    int& index = m_toolState->pathStamp.figureIndex;
    // The stored index may lie outside the current list, for instance when the list has become
    // shorter; the first entry then takes over and is loaded at once.
    if (index < 0 || index >= RecentListCount(m_toolState)) {
      index = 0;
      PrepareFigure();
    }
  }
  if (m_innerTool) m_innerTool->OnAttachView(view);
  // A figure loaded before there was a view was made with a null document and view; both are
  // filled in here. An external figure keeps its own.
  if (m_figureCommand && !m_external && m_view) {
    m_figureCommand->document = ToolView()->GetImageDocument();
    m_figureCommand->view = m_view;
  }
}

void CPathStampTool::OnDetach() {
  if (m_innerTool && !m_external) m_innerTool->OnDetach();
  // The band is taken off before the base class detaches, because BandShown and the drawing work
  // through m_view.
  HideToolFeedback();
  CToolBase::OnDetach();
}

bool CPathStampTool::BandShown() const {
  return m_stepImagePoints && !m_cancelled && ToolViewCaptured(m_view);
}

void CPathStampTool::HideToolFeedback() {
  // XOR drawing: a second pass over the same rect removes the first. Hide and show are thus the
  // same operation on m_lastBand and have to alternate.
  if (BandShown()) DrawBand(m_lastBand);
}

void CPathStampTool::ShowToolFeedback() {
  if (BandShown()) DrawBand(m_lastBand);  // the band as last drawn comes back
}

// Reloads only what differs from the settings, so it is cheap to call after each change. The
// result is 1 even when no figure could be loaded; callers find that out from m_noFigure or a null
// m_figureCommand.
int CPathStampTool::PrepareFigure() {
  // A figure taken by UseCommand must not be replaced by one from the list while its copies are
  // being placed.
  if (m_external && m_figureCommand) return 1;
  ToolState* s = m_toolState;
  if (!s) return 1;
  m_noFigure = RecentListCount(s) == 0;
  if (m_noFigure) return 1;
  const auto& p = s->pathStamp;
  if (!m_innerTool || p.innerToolId != m_innerState.toolId ||
      p.innerVariantId != m_innerState.variantId ||
      p.innerPresetIndex != m_innerState.presetIndex) {
    MakeInnerTool();
    // The figure's points are in the units of the tool that paints them.
    m_loadedIndex = -1;
  }
  // figureChanged forces a new read when the index is the same but the entry behind it is not.
  if (p.figureChanged || p.figureIndex != m_loadedIndex) LoadFigure(p.figureIndex);
  return 1;
}

// The old inner tool is gone even when the new one cannot be made. m_innerTool then stays null, so
// the next PrepareFigure tries again.
int CPathStampTool::MakeInnerTool() {
  FreeInnerTool();
  auto& p = m_toolState->pathStamp;
  m_innerState.toolId = p.innerToolId;
  // Only a tool that paints strokes with a nib can paint a figure (never this tool itself).
  if (!ToolUsesNib(&m_innerState)) {
    // The defaults are written back into the settings, not just used: PrepareFigure compares these
    // fields with m_innerState and would otherwise rebuild the tool on each call.
    p.innerToolId = DEFAULT_INNER_TOOL;
    p.innerVariantId = DEFAULT_INNER_VARIANT;
    p.innerPresetIndex = 0;
  }
  m_innerState.toolId = p.innerToolId;
  m_innerState.variantId = p.innerVariantId;
  m_innerState.presetIndex = p.innerPresetIndex;
  ToolStateLoad(&m_innerState, 0);
  m_innerState.nib.maxExtraStep = 0;
  CCommandTool* made = ShellHooksOf().createTool(m_innerState.toolId);
  if (!made) return 0;
  m_innerTool = static_cast<CToolBase*>(made);
  m_innerTool->m_nibCursor = 0;
  m_innerTool->OnApplyState(&m_innerState);
  if (m_view) m_innerTool->OnAttachView(m_view);
  return 1;
}

ImageHeader* CPathStampTool::FigureImage() {
  if (!m_figureImageMade && m_figureCommand) {
    // Set before rendering, so that a figure that cannot be painted is tried once and not on each
    // request. LoadFigure clears the flag for the next figure.
    m_figureImageMade = 1;
    m_figureImage = m_figureCommand->RenderPreview(nullptr, nullptr, 0);
  }
  return m_figureImage;
}

// Drops the old figure and its image first, so that any failure below leaves the tool with no
// figure instead of a stale one.
int CPathStampTool::LoadFigure(int index) {
  ToolState* s = m_toolState;
  ImgFree(m_figureImage);
  m_figureImage = nullptr;
  m_figureImageMade = 0;
  // Has to come before the delete, for the same reason as in the destructor.
  if (s->pathStamp.figureCommand == m_figureCommand) s->pathStamp.figureCommand = nullptr;
  if (!m_external) delete m_figureCommand;
  m_figureCommand = nullptr;
  m_external = 0;
  // The index and the flag are settled before the file is read. A bad file is therefore not read
  // and reported again on each PrepareFigure; another index, a new inner tool or figureChanged
  // starts a new attempt.
  m_loadedIndex = index;
  s->pathStamp.figureChanged = 0;
  char file[TOOL_PATH_CHARS];
  if (!m_innerTool || !RecentListGet(s, index, file, sizeof file)) return 0;
  // A file that cannot be opened or read is reported by the collection; one that holds no
  // paths leaves it empty.
  std::unique_ptr<CPathCollection> paths(new (std::nothrow) CPathCollection);
  if (!paths) return ReportNoMemoryAt(__FILE__, __LINE__);
  if (!paths->OnOpenDocument(file) || !paths->paths) return 0;
  CImageDocument* doc = m_view ? ToolView()->GetImageDocument() : nullptr;
  std::unique_ptr<CStrokeCommand> figure(new (std::nothrow) CStrokeCommand(doc, nullptr, m_view));
  if (!figure) return ReportNoMemoryAt(__FILE__, __LINE__);
  // Set before AddPathPoints, because it decides the units in which the points are added.
  figure->subpixel = ToolUsesNib(&m_innerState) ? 1 : 0;
  if (!figure->AddPathPoints(paths.get()) || figure->points.empty()) return 0;
  figure->toolId = m_innerState.toolId;
  figure->variantId = m_innerState.variantId;
  figure->brushType = m_innerState.presetIndex;
  figure->tool = m_innerTool;
  // Ownership moves to the tool only now that the figure has points; the early returns above let
  // the unique_ptr delete it.
  m_figureCommand = figure.release();
  s->pathStamp.figureCommand = m_figureCommand;
  return 1;
}

// ---- The drag ----

void CPathStampTool::DrawBand(const RectL& r) { DrawXorRect(0, r.x0, r.top, r.x1, r.bottom, 0); }

void CPathStampTool::OnTrack(POINT* start, POINT*, POINT* current) {
  if (!m_view) return;
  const DrawContext* ctx = ToolView()->m_ctx;
  POINT a = *start, b = *current;
  ConstrainPoint(&b, &a, CONSTRAIN_RECT);
  // The device rect that covers the image pixels under the drag.
  const RectL device = Ordered(a, b);
  // Going to image pixels and back snaps the band to whole pixels, so that on a magnified view it
  // frames the pixels that can receive copies and not the raw pointer position.
  RectL image, pixels, cover;
  CtxDeviceRectToImage(&image, ctx, &device);
  RectNormalize(&pixels, &image);
  CtxImageRectToDeviceCover(&cover, ctx, &pixels);
  m_band = Ordered({cover.x0, cover.top}, {cover.x1, cover.bottom});
}

int CPathStampTool::OnAction(int code) {
  // BandStep calls back through a lambda without captures, so the tool comes in as an argument and
  // is cast back to this class.
  BandStep(code, m_band, &m_lastBand, &m_cancelled, [](CToolBase* tool, const RectL& band) {
    static_cast<CPathStampTool*>(tool)->DrawBand(band);
  });
  return 0;
}

void CPathStampTool::ScrollPoints(int dx, int dy) {
  CToolBase::ScrollPoints(dx, dy);
  // Both rects move with the scrolled view. m_lastBand has to keep naming the place where the band
  // was drawn, or the next XOR would leave a trace instead of erasing it.
  RectOffset(&m_band, dx, dy);
  RectOffset(&m_lastBand, dx, dy);
}

void CPathStampTool::OnActionFeedback(int) {
  if (!m_view) return;
  const POINT p = ToImage(GetCurrentDevicePoint());
  if (ToolViewCaptured(m_view))
    ToolShell().statusPointPrompt(p, STR_POINT);
  else
    ToolShell().statusPointPrompt2(p, STR_POINT_NEXT);
}

// Ends the drag and starts the placement. An empty list and a figure that could not be loaded get
// separate messages, and a cancelled drag ends silently.
void CPathStampTool::EndImagePoints() {
  CToolBase::EndImagePoints();
  if (m_cancelled || !m_view) return;
  if (m_noFigure) {
    FrameError(ResLoadString(STR_PATH_STAMP_NO_FIGURES));
    return;
  }
  if (!m_figureCommand) {
    FrameError(ResLoadString(STR_PATH_STAMP_BAD_FIGURE));
    return;
  }
  CImageDocument* doc = ToolView()->GetImageDocument();
  if (!doc) return;
  RectL image, rect;
  CtxDeviceRectToImage(&image, ToolView()->m_ctx, &m_band);
  RectNormalize(&rect, &image);
  // The copies follow the press's random sequence, which the command keeps with its figure.
  if (m_randomSeed) {
    if (m_innerTool) m_innerTool->m_randomSeed = m_randomSeed;
    m_figureCommand->seed = int32_t(m_randomSeed);
    std::srand(m_randomSeed);
  }
  auto* command = new (std::nothrow) CToolCommand34529(doc, this, &rect);
  if (!command) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  command->alongPaths = 0;
  // The command is deleted here only when Run returns 0; after a success this code no longer
  // touches it.
  if (!command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND)) delete command;
}

// ---- The placement ----

int CPathStampTool::UseCommand(CStrokeCommand* command) {
  // Only swaps pointers and deletes nothing: a caller whose tool already owns a figure must save
  // and restore it, as PlaceFigure does.
  m_external = 1;
  m_figureCommand = command;
  CCommandTool* tool = command ? command->tool : nullptr;
  // The command's tool can be of another class; the inner tool is then null and the placement
  // functions return 0.
  m_innerTool = tool && tool->IsKindOf(RUNTIME_CLASS(CToolBase)) ? static_cast<CToolBase*>(tool)
                                                                 : nullptr;
  return 1;
}

void CPathStampTool::EndStamping() {
  if (m_undo) m_undo->Finish();
}

int CPathStampTool::PlaceFigure(CStrokeCommand* figure, const RectL& rect, int alongPaths) {
  // All three are put back after the placement. Without the pointers the tool's own figure and
  // inner tool would leak, and with m_external left at 1 the destructor would not delete them.
  CStrokeCommand* ownFigure = m_figureCommand;
  CToolBase* ownInner = m_innerTool;
  const int ownExternal = m_external;
  UseCommand(figure);
  m_stampRect = rect;
  const int result = alongPaths ? StampAlongPaths() : StampInRect();
  m_figureCommand = ownFigure;
  m_innerTool = ownInner;
  m_external = ownExternal;
  return result;
}

void CPathStampTool::StampAt(POINT point) {
  DocRecord* record = Record();
  CToolBase* inner = m_innerTool;
  if (!record || !m_toolState || !m_figureCommand || !inner || !inner->m_ctx) return;
  CImageDocument* doc = ToolView()->GetImageDocument();
  // The undo record is made with the first copy and shared by the later ones, so a placement is
  // undone as a whole. If it cannot be made, the copy is still painted.
  if (!m_undo) {
    m_undo = new (std::nothrow) CImageUndo(doc, nullptr, UINT(m_undoTextId), 3);
    if (!m_undo) ReportNoMemoryAt(__FILE__, __LINE__);
  }
  const ToolState* s = m_toolState;
  const auto& p = s->pathStamp;
  // The variation is a percentage of the scale, not added to it: scale 200 with variation 10 gives
  // 180 to 220. The draws run in a fixed order, scale, angle, hue, second, third; reordering them
  // would give other copies from the same seed.
  const int scale = p.scale + (p.scaleVariation ? PathStampVary(p.scaleVariation) * p.scale / 100 : 0);
  // The variation goes into this copy only and not into m_angle, so random turns do not add up
  // from copy to copy.
  const int angle = m_angle + PathStampVary(p.angleVariation);
  const int hue = PathStampVary(ToolStateGetValue1(s));
  const int second = PathStampVary(ToolStateGetValue2(s));
  const int third = PathStampVary(ToolStateGetValue3(s));
  // On a paletted document the colour may be an entry's index, of the palette it came from.
  ColorRec colour;
  const PaletteRec* palette = record->palette;
  if (p.colorFromImage && record->composite) {
    // The rect covers the 3 by 3 pixels around the point, edges included, with the larger y as its
    // top.
    colour = AverageColor(record->composite, {point.x - 1, point.y + 1, point.x + 1, point.y - 1});
    palette = record->composite->palette;
  } else {
    CtxGetForeColor(&colour, inner->m_ctx);
  }
  // With no shift the colour skips the conversion to HLS and back, which could round it.
  if (hue || second || third) colour = PathStampShiftColor(colour, palette, hue, second, third);
  // The copy is the figure's stroke painted with the inner tool in the copy's colour.
  ColorRec kept;
  // The inner tool's foreground colour is borrowed for one copy. It is put back after the run,
  // since the next copy starts from it and would otherwise add its shift to this one.
  CtxSetForeColor(&kept, inner->m_ctx, &colour);
  CStrokeCommand* figure = m_figureCommand;
  figure->view = m_view;
  figure->tool = inner;
  figure->MoveTo(point);
  figure->SetRotation(angle);
  figure->SetScale(scale);
  figure->Run(RUN_NO_PUSH);
  // Read right after the run, when record->dirty covers what this copy changed.
  if (m_undo) m_undo->AddRect(record->dirty);
  CtxSetForeColor(nullptr, inner->m_ctx, &kept);
  m_angle += p.angleStep;
}

int CPathStampTool::StampInRect() {
  DocRecord* record = Record();
  if (!record || !m_toolState || !m_figureCommand || !m_innerTool) return 0;
  const int count = CopyCount(m_toolState);
  RectL r;
  // From here on x1 - x0 and top - bottom are the spans to draw from, so a rect given with swapped
  // corners, as a script may do, works too.
  RectNormalize(&r, &m_stampRect);
  m_angle = ToolStateGetAttr7109(m_toolState);
  const bool progress = BeginProgress(record, count);
  if (m_toolState->pathStamp.colorFromImage) DocBuildComposite(record, 1);
  int placed = 0;
  for (int i = 0; i < count; ++i) {
    const unsigned seed = unsigned(i) * unsigned(std::rand()) + 1u;
    // The inner tool and rand() get the same seed for a copy, so its position, its variations and
    // its brush effects all start from one number.
    m_innerTool->m_randomSeed = seed;
    std::srand(seed);
    // Every pixel of the rect, its far edges included, and none outside it.
    const int x = r.x0 + PathStampRandom(r.x1 - r.x0);
    const int y = r.bottom + PathStampRandom(r.top - r.bottom);
    StampAt({x, y});
    ++placed;
    // A cancel keeps the copies stamped so far.
    if (progress && !DocProgressCallbackPart(uint32_t(i + 1), uint32_t(count), record)) break;
  }
  EndStamping();
  return placed ? 1 : 0;
}

int CPathStampTool::StampAlongPaths() {
  if (!m_view || !m_toolState) return 0;
  if (m_noFigure) {
    FrameError(ResLoadString(STR_PATH_STAMP_NO_FIGURES));
    return 0;
  }
  DocRecord* record = Record();
  if (!record || !record->currentPaths || !m_figureCommand || !m_innerTool) return 0;
  auto& settings = m_toolState->pathStamp;
  const int follow = settings.followPath;
  const int step = settings.angleStep;
  // StampAt adds angleStep to m_angle after each copy, but here the angle comes from the path's
  // direction. This is the shared setting itself, so every way out below has to pass the line that
  // restores it.
  if (follow) settings.angleStep = 0;
  if (settings.colorFromImage) DocBuildComposite(record, 1);
  // Every path of the collection as a polyline in pixels.
  CStrokeCommand lines(nullptr, nullptr, nullptr);
  // 0 asks for points in whole pixels, the units in which StampAt takes its position; the figure
  // itself may use finer ones.
  lines.subpixel = 0;
  const int count = CopyCount(m_toolState);
  int placed = 0, ok = lines.AddPathPoints(record->currentPaths);
  const size_t total = lines.points.size();
  for (size_t k = 0; ok && k < lines.segmentStarts.size(); ++k) {
    const size_t begin = size_t(lines.segmentStarts[k]);
    // A path ends where the next one starts, and the last at the end of all points: starts 0 and 5
    // with 12 points give 0..4 and 5..11.
    const size_t end = k + 1 < lines.segmentStarts.size() ? size_t(lines.segmentStarts[k + 1]) : total;
    std::vector<GeoPoint> p;
    for (size_t i = begin; i < end; ++i) p.push_back({lines.points[i].x, lines.points[i].y});
    // A single point has no segment to measure or to take a direction from.
    if (p.size() < 2) continue;
    std::vector<double> lengths(p.size() - 1);
    // Divided by the count, not by the count minus one: a length of 100 with 4 copies gives 0, 25,
    // 50 and 75. The end point gets no copy, so a closed path is not stamped twice where it meets
    // itself.
    const double spacing = PathSegmentLengths(p.data(), lengths.data(), int(p.size())) / count;
    std::srand(unsigned(std::time(nullptr)));
    // Each path starts again from the set angle; steps made along the previous one do not carry
    // over.
    m_angle = ToolStateGetAttr7109(m_toolState);
    const bool progress = BeginProgress(record, count);
    int first = 0, turned = 0;
    for (int i = 0; i < count; ++i) {
      GeoPoint at;
      int segment;
      if (!PointAlong(p, lengths, i * spacing, &at, &segment)) continue;
      const unsigned seed = unsigned(i) * unsigned(std::rand()) + 1u;
      m_innerTool->m_randomSeed = seed;
      std::srand(seed);
      if (follow) {
        const int direction = Direction(p[size_t(segment)], p[size_t(segment) + 1]);
        // The first copy on a path sets the reference and keeps the set angle; later ones turn by
        // the difference. With a first direction of 90 and a current one of 45, the copy is turned
        // by 45 from the set angle.
        if (!turned++) first = direction;
        m_angle = ToolStateGetAttr7109(m_toolState) + first - direction;
      }
      StampAt({at.x, at.y});
      ++placed;
      if (progress && !DocProgressCallbackPart(uint32_t(i + 1), uint32_t(count), record)) break;
    }
  }
  settings.angleStep = step;
  DocHooksOf().statusProgressEnd();
  EndStamping();
  return placed ? 1 : 0;
}
