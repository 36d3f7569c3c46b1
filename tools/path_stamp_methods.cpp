/*
 * Stages and runs one scripted stamp placement in two steps. The settings call only fills g_stamp
 * and marks it pending; nothing is painted until PathStampEndStroke receives the stroke that
 * serves as the figure. That function clears the mark, gets a stamp tool through the server's
 * hooks, hands it the figure and the staged settings, and runs a placement command on it. The
 * settings call must therefore come before the stroke, and a second call before the stroke
 * replaces the first.
 */
#include "tools/path_stamp_methods.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "automation/auto_arguments.h"
#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/path_stamp_command.h"
#include "document/commands/stroke_command.h"
#include "tools/path_stamp_tool.h"
#include "tools/tool_state.h"

namespace {

// The placement the last 338 call staged: the stamp tool's settings, the flag and the rect (as
// the script gave it).
struct PendingStamp {
  bool pending = false;
  ToolState settings = {};
  int32_t alongPaths = 0;
  RectL rect = {0, 0, -1, 0};
};
PendingStamp g_stamp;

void StampSettings(CAutomationServer& server, AutoArgs& args) {
  server.RequireDocument();
  int32_t values[PATH_STAMP_VALUES];
  for (int i = 0; i < PATH_STAMP_VALUES; ++i) values[i] = args.Int(i);
  g_stamp.settings = {};
  g_stamp.settings.toolId = TOOL_PATH_STAMP;
  PathStampValuesInto(&g_stamp.settings, values);
  g_stamp.alongPaths = args.Int(PATH_STAMP_VALUES);
  // The row passes 16 integers; the last four, 12 to 15, are the rect in the order x0, top, x1,
  // bottom.
  g_stamp.rect = {args.Int(12), args.Int(13), args.Int(14), args.Int(15)};
  g_stamp.pending = true;
}

#define VTS_I4X4 VTS_I4 VTS_I4 VTS_I4 VTS_I4

const AutoMethodRow kRows[] = {
    {AUTO_ID_PATH_STAMP, "PathStampSettings", VTS_I4X4 VTS_I4X4 VTS_I4X4 VTS_I4X4,
     AUTO_ARGS_ALWAYS, StampSettings},
};

}  // namespace

void PathStampRegisterMethods() { AutoRegisterMethods(kRows); }

bool PathStampPending() { return g_stamp.pending; }

void PathStampEndStroke(CAutomationServer& server, CStrokeCommand* stroke) {
  // Owned from the first line, so that each refusal below, which leaves by AutoThrow, still
  // deletes the stroke.
  std::unique_ptr<CStrokeCommand> figure(stroke);
  // Cleared before anything can fail: a refused placement must not claim the next stroke as its
  // figure.
  g_stamp.pending = false;
  CImageDocument* doc = server.RequireDocument();
  CImageView* view = server.RequireView();
  // A figure's point or a corner that the replay factors would take past overflow refuses it.
  if (!figure->ScriptPointsFit() || !AutoScriptRectFits(doc, g_stamp.rect))
    AutoThrow(AUTO_ERROR_REFUSED);
  const AutoServerHooks& hooks = AutoServerHooksOf();
  CToolBase* made = hooks.createTool ? hooks.createTool(TOOL_PATH_STAMP) : nullptr;
  if (!made || !made->IsKindOf(RUNTIME_CLASS(CPathStampTool))) {
    if (made && hooks.toolEnd) hooks.toolEnd(made);
    AutoThrow(AUTO_ERROR_REFUSED);
  }
  // The stamp tool paints the figure with the server's tool as it paints its inner tool's, in
  // the stroke's random sequence.
  auto* tool = static_cast<CPathStampTool*>(made);
  // Comes before OnApplyState: with an external figure set, PrepareFigure returns at once instead
  // of loading one from the figure list.
  tool->UseCommand(figure.get());
  if (CToolBase* inner = tool->m_innerTool; inner && inner->m_toolState) {
    inner->m_toolState->nib.maxExtraStep = 0;
    inner->OnApplyState(inner->m_toolState);
  }
  if (figure->seed) {
    tool->m_randomSeed = uint32_t(figure->seed);
    std::srand(unsigned(figure->seed));
  }
  tool->OnApplyState(&g_stamp.settings);
  if (hooks.toolAttachView) hooks.toolAttachView(tool, view);
  tool->SetReplaying(1);
  auto* command = new (std::nothrow) CToolCommand34529(doc, tool, &g_stamp.rect);
  int ok = 0;
  if (command) {
    command->alongPaths = g_stamp.alongPaths;
    ok = AutoRunCommand(server, command);
  }
  // The tool is ended before either error is raised, since AutoThrow would skip this call.
  if (hooks.toolEnd) hooks.toolEnd(tool);
  if (!command) AutoThrowMemory(__FILE__, __LINE__);
  if (!ok) AutoThrow(AUTO_ERROR_REFUSED);
}
