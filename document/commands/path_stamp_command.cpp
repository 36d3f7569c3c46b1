/*
 * Stamps copies of a tool's stroke into a rect or along paths, and records the placement for
 * scripts. Do makes the command's own copy of the stroke, seeds the random generator and lets the
 * tool place it; Done then unbinds the copy from the tool. Commit takes the current stamp settings
 * and records them between the figure's settings and its points. The settings travel as a plain
 * integer array, so its order ties the two conversion functions to the recorded call.
 */
#include "document/commands/path_stamp_command.h"

#include <cstdlib>
#include <new>

#include "automation/recording_driver.h"
#include "document/commands/command_tool.h"
#include "document/commands/stroke_command.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CToolCommand34529, CToolCommand)

void PathStampValuesFrom(const ToolState* s, int32_t* v) {
  const auto& p = s->pathStamp;
  // The position is the only label a value has: angleStep at index 7 is read back from v[7] and
  // recorded as the eighth argument. A new setting must be added in the same place in both
  // functions and in Commit's call.
  const int32_t from[PATH_STAMP_VALUES] = {p.copyCount,           ToolStateGetAttr7109(s),
                                           p.angleVariation,      p.colorFromImage,
                                           ToolStateGetValue1(s), ToolStateGetValue2(s),
                                           ToolStateGetValue3(s), p.angleStep,
                                           p.followPath,          p.scale,
                                           p.scaleVariation};
  for (int i = 0; i < PATH_STAMP_VALUES; ++i) v[i] = from[i];
}

// The array must hold all PATH_STAMP_VALUES entries.
void PathStampValuesInto(ToolState* s, const int32_t* v) {
  auto& p = s->pathStamp;
  p.copyCount = v[0];
  ToolStateSetAttr7109(s, v[1]);
  p.angleVariation = v[2];
  p.colorFromImage = v[3];
  ToolStateSetValue1(s, v[4]);
  ToolStateSetValue2(s, v[5]);
  ToolStateSetValue3(s, v[6]);
  p.angleStep = v[7];
  p.followPath = v[8];
  p.scale = v[9];
  p.scaleVariation = v[10];
}

CToolCommand34529::CToolCommand34529(CImageDocument* doc, CCommandTool* from, const RectL* r)
    : CToolCommand(doc, from) {
  if (r) rect = *r;
}

CToolCommand34529::~CToolCommand34529() { delete figure; }

int CToolCommand34529::MakeFigure() {
  // A copy once made is kept, so running the command again uses the same figure even if the tool
  // has a new one by then.
  if (figure) return 1;
  CStrokeCommand* source = tool ? tool->GetFigure() : nullptr;
  if (!source) return 0;
  figure = new (std::nothrow) CStrokeCommand(document, nullptr, source->view);
  if (!figure) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
  // The copy paints with the figure's tool, and repeats its random sequence.
  figure->CopyFrom(*source);
  figure->seed = source->seed;
  return 1;
}

// Converts the rect in place, so it must run once for each set of script arguments; a second run
// would convert image pixels again.
void CToolCommand34529::ApplyArguments() {
  if (!document || !document->record) return;
  const POINT a = ToolScriptToImage(document, rect.x0, rect.top, 1);
  const POINT b = ToolScriptToImage(document, rect.x1, rect.bottom, 1);
  rect = {a.x, a.y, b.x, b.y};
  if (CStrokeCommand* points = figure ? figure : tool ? tool->GetFigure() : nullptr)
    points->ApplyArguments();
}

void CToolCommand34529::Commit() {
  if (tool) {
    MakeFigure();
    // Taken from the live tool at commit time. Without a tool, the values already in the command
    // are recorded.
    if (tool->m_toolState) PathStampValuesFrom(tool->m_toolState, values);
  }
  if (figure) figure->RecordSettings();
  // Turns y over for the script: with a height of 100, top 99 becomes 0 and bottom 90 becomes 9.
  const int32_t top = document->record->height - 1 - rect.top;
  const int32_t bottom = document->record->height - 1 - rect.bottom;
  const int32_t* v = values;
  // The 16 VTS_I4 entries stand for 11 settings, the flag and 4 rect edges. The arguments are
  // variadic, so the format and the list must change together.
  AutoInvoke(&document->recorder, AUTO_ID_PATH_STAMP, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4
                 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
             v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], alongPaths,
             rect.x0, top, rect.x1, bottom);
  if (figure) {
    // This resets the command's own copy, not the tool's figure.
    figure->SetRotation(0);
    figure->SetScale(100);
    figure->RecordPoints();
  }
  CCommand::Commit();
  text = ResLoadString(STROKE_TEXT_ID);
}

int CToolCommand34529::Do() {
  BeginReplay();
  if (!MakeFigure()) return 0;
  // The figure's seed starts the placement's random sequence: a replay places the same copies.
  if (figure->seed) std::srand(unsigned(figure->seed));
  return tool->PlaceFigure(figure, rect, alongPaths);
}

void CToolCommand34529::Done(int value) {
  if (document && document->record && DocIsIdle(document->record))
    DocHooksOf().statusProgressEnd();
  // The command does not own the tool, so its copy of the figure keeps no pointer to it after the
  // run.
  if (figure) figure->tool = nullptr;
  CToolCommand::Done(value);
}
