/*
 * Turns a script's mask calls into the commands that the mask tools themselves run. A table binds
 * each method name to its argument types and a handler, and registering it makes the handlers
 * callable. A handler fetches the document, selects the tool by taking its state, and writes the
 * arguments into that state. It then sets the mask mode through a hook, applies the state to the
 * tool and runs a new command, so settings must be in place before the run.
 */
#include "tools/mask_tool_methods.h"

#include <new>

#include "automation/auto_arguments.h"
#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/rect_tool_command.h"
#include "document/tool_ids.h"
#include "tools/stroke_methods.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"

namespace {

// The hook is optional: with none installed the mask mode stays as it was and the call goes on.
void SetMaskMode(int32_t mode) {
  if (const AutoServerHooks& hooks = AutoServerHooksOf(); hooks.setMaskMode)
    hooks.setMaskMode(AutoMaskModeId(mode));
}

// Corners that the replay factors would take past overflow refuse the call before the mask mode
// changes.
void MaskShape(CAutomationServer& server, AutoArgs& args, int toolId) {
  CImageDocument* doc = server.RequireDocument();
  const RectL rect = {args.Int(0), args.Int(1), args.Int(2), args.Int(3)};
  if (!AutoScriptRectFits(doc, rect)) AutoThrow(AUTO_ERROR_REFUSED);
  ToolState* state = ToolScriptState(server, toolId);
  ToolStateSetMaskAttr7137(state, args.Int(5));
  // Only the ellipse row declares a seventh argument, so index 6 must not be read for a rectangle.
  if (toolId == TOOL_ELLIPSE_MASK) ToolStateSetAntiAlias(state, args.Int(6));
  SetMaskMode(args.Int(4));
  server.Tool()->OnApplyState(state);
  auto* command = AutoMade(new (std::nothrow) CToolCommand34502(
      doc, server.Tool(), rect.x0, rect.top, rect.x1, rect.bottom));
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
}

void MaskRect(CAutomationServer& server, AutoArgs& args) {
  MaskShape(server, args, TOOL_RECT_MASK);
}

void MaskEllipse(CAutomationServer& server, AutoArgs& args) {
  MaskShape(server, args, TOOL_ELLIPSE_MASK);
}

void MaskWand(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  ToolState* state = ToolScriptState(server, TOOL_WAND);
  const int32_t x = args.Int(0), y = args.Int(1);
  // The point is passed as both corners, a rect of one pixel.
  auto* command =
      AutoMade(new (std::nothrow) CToolCommand34506(doc, server.Tool(), x, y, x, y));
  AutoRefuseUnless(AutoScriptPointFits(doc, x, y), command);
  ToolStateSetAntiAlias(state, args.Int(3));
  ToolStateSetToleranceMode(state, args.Int(4));
  ToolStateSetTolerance(state, args.Int(5));
  ToolStateSetTolerance2(state, args.Int(6));
  ToolStateSetTolerance3(state, args.Int(7));
  ToolStateSetTolerance4(state, args.Int(8));
  SetMaskMode(args.Int(2));
  server.Tool()->OnApplyState(state);
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
}

// Adjacent string literals join, so the wand's row spells nine integers, matching the indexes 0 to
// 8 that MaskWand reads.
#define VTS_I4X4 VTS_I4 VTS_I4 VTS_I4 VTS_I4

const AutoMethodRow kRows[] = {
    {AUTO_ID_MASK_RECT, "MaskRectangle", VTS_I4X4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, MaskRect},
    {AUTO_ID_MASK_ELLIPSE, "MaskEllipse", VTS_I4X4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     MaskEllipse},
    {AUTO_ID_MASK_WAND, "MaskWand", VTS_I4X4 VTS_I4X4 VTS_I4, AUTO_ARGS_ALWAYS, MaskWand},
};

}  // namespace

void MaskToolsRegisterMethods() { AutoRegisterMethods(kRows); }
