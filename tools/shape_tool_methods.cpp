/*
 * Lets a script set up and draw rectangles and ellipses. A settings call selects the tool and
 * writes its arguments into the one script tool state; a draw call takes that state up again and
 * runs the shape command over its rect. The settings last only while the same tool stays in use,
 * since changing to another tool loads the state anew, so they belong before the draws they are
 * for.
 */
#include "tools/shape_tool_methods.h"

#include <new>

#include "automation/auto_arguments.h"
#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/shape_tool_command.h"
#include "document/tool_ids.h"
#include "tools/stroke_methods.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"

namespace {

// The settings after the rectangle's corner roundness (the ellipse has none).
void ShapeSettingsFrom(CAutomationServer& server, AutoArgs& args, int toolId) {
  ToolState* s = ToolScriptState(server, toolId);
  // The rectangle's roundness at index 2 pushes the rest one place back: merge mode,
  // anti-aliasing, object and fill are arguments 3 to 6 there and 2 to 5 for the ellipse.
  const int rest = toolId == TOOL_RECTANGLE ? 3 : 2;
  ToolStateSetSize(s, args.Int(0));
  ToolStateSetAttr7102(s, args.Int(1));
  if (toolId == TOOL_RECTANGLE) s->cornerRoundness = int16_t(args.Int(2));
  ToolStateSetMergeModeId(s, MERGE_NAME_NORMAL + args.Int(rest));
  ToolStateSetAntiAlias(s, args.Int(rest + 1));
  s->asObject = args.Int(rest + 2);
  s->fillOn = args.Int(rest + 3);
  server.Tool()->OnApplyState(s);
}

void RectSettings(CAutomationServer& server, AutoArgs& args) {
  ShapeSettingsFrom(server, args, TOOL_RECTANGLE);
}

void EllipseSettings(CAutomationServer& server, AutoArgs& args) {
  ShapeSettingsFrom(server, args, TOOL_ELLIPSE);
}

void DrawShape(CAutomationServer& server, AutoArgs& args, int toolId) {
  CImageDocument* doc = server.RequireDocument();
  ToolState* s = ToolScriptState(server, toolId);
  // The tool takes the state before the command is built and run, so the shape is drawn with the
  // settings given earlier.
  server.Tool()->OnRefresh(s);
  auto* command = AutoMade(new (std::nothrow) CToolCommand34521(
      doc, server.Tool(), args.Int(0), args.Int(1), args.Int(2), args.Int(3)));
  AutoRefuseUnless(AutoScriptRectFits(doc, command->rect), command);
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
}

void DrawRect(CAutomationServer& server, AutoArgs& args) { DrawShape(server, args, TOOL_RECTANGLE); }

void DrawEllipse(CAutomationServer& server, AutoArgs& args) {
  DrawShape(server, args, TOOL_ELLIPSE);
}

#define VTS_I4X4 VTS_I4 VTS_I4 VTS_I4 VTS_I4

const AutoMethodRow kRows[] = {
    {AUTO_ID_RECT_SETTINGS, "RectangleSettings", VTS_I4X4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     RectSettings},
    {AUTO_ID_ELLIPSE_SETTINGS, "EllipseSettings", VTS_I4X4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     EllipseSettings},
    {AUTO_ID_DRAW_RECT, "DrawRectangle", VTS_I4X4, AUTO_ARGS_ALWAYS, DrawRect},
    {AUTO_ID_DRAW_ELLIPSE, "DrawEllipse", VTS_I4X4, AUTO_ARGS_ALWAYS, DrawEllipse},
};

}  // namespace

void ShapeToolsRegisterMethods() { AutoRegisterMethods(kRows); }
