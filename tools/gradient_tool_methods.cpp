/*
 * Unpacks automation arguments into tool state or into a gradient command. A settings call must
 * come first, because it selects the tool that DrawGradient then hands to its command. The rows at
 * the end tie each method's id and argument types to its handler.
 */
#include "tools/gradient_tool_methods.h"

#include <new>

#include "automation/auto_arguments.h"
#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/gradient_tool_command.h"
#include "document/tool_ids.h"
#include "tools/stroke_methods.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"

namespace {

void FillSettings(CAutomationServer& server, AutoArgs& args) {
  ToolState* s = ToolScriptState(server, TOOL_INTERACTIVE_FILL);
  s->fillColorMode = args.Int(0);
  // The argument is an offset from the normal mode's string id: 0 selects normal, 2 the id two
  // above it.
  ToolStateSetMergeModeId(s, MERGE_NAME_NORMAL + args.Int(1));
  ToolStateSetAttr7102(s, args.Int(2));
  server.Tool()->OnApplyState(s);
}

void TransparencySettings(CAutomationServer& server, AutoArgs& args) {
  ToolState* s = ToolScriptState(server, TOOL_TRANSPARENCY);
  s->transparencyStart = args.Int(0);
  s->transparencyEnd = args.Int(1);
  s->combineFlag = args.Int(2);
  server.Tool()->OnApplyState(s);
}

// On the tool of the settings call before it.
void DrawGradient(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  // Without a preceding settings call there may be no tool to draw with, so the call is refused.
  if (server.Tool() == nullptr) AutoThrow(AUTO_ERROR_REFUSED);
  auto* command = AutoMade(new (std::nothrow) CToolCommand34530(doc, server.Tool()));
  command->kind = args.Int(0);
  // Argument 1 is not read. Point 0 takes arguments 2 and 3, point 1 takes 4 and 5, and point 2
  // takes 6 and 7, which uses up the eight declared integers.
  for (int i = 0; i < 3; ++i) command->points[i] = {args.Int(2 + 2 * i), args.Int(3 + 2 * i)};
  // The points are checked against the document before the command runs, so a refused call draws
  // nothing.
  AutoRefuseUnless(AutoScriptPointsFit(doc, command->points, 3), command);
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
}

const AutoMethodRow kRows[] = {
    {AUTO_ID_GRADIENT_FILL_SETTINGS, "GradientFillSettings", VTS_I4 VTS_I4 VTS_I4,
     AUTO_ARGS_ALWAYS, FillSettings},
    {AUTO_ID_GRADIENT_TRANSPARENCY_SETTINGS, "GradientTransparencySettings",
     VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, TransparencySettings},
    {AUTO_ID_GRADIENT, "DrawGradient", VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
     AUTO_ARGS_ALWAYS, DrawGradient},
};

}  // namespace

void GradientToolsRegisterMethods() { AutoRegisterMethods(kRows); }
