/*
 * Replays the text tool from a script: one call fills the tool state that ToolScriptState hands
 * out for the text tool, the other builds and runs a command that renders a string at a given
 * point. Both fetch that state the same way, so settings have to arrive before the text that
 * depends on them. The table at the end ties each handler to its id and argument types.
 */
#include "tools/text_tool_methods.h"

#include <new>

#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/text_tool_command.h"
#include "document/tool_ids.h"
#include "platform/base/codepage.h"
#include "tools/stroke_methods.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"

namespace {

void TextSettings(CAutomationServer& server, AutoArgs& args) {
  ToolState* s = ToolScriptState(server, TOOL_TEXT);
  static constexpr int ALIGNS[] = {TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE, TEXT_ALIGN_RIGHT};
  s->textSize = args.Int(0);
  s->textFont.lfWeight = args.Int(1);
  s->textFont.lfItalic = BYTE(args.Int(2) != 0);
  // The unsigned cast turns a negative number into a huge one, so a single comparison guards both
  // ends: 2 gives right alignment, while -1 and 3 fall back to left.
  s->textAlign = ALIGNS[unsigned(args.Int(3)) < 3 ? args.Int(3) : 0];
  lstrcpynA(s->textFont.lfFaceName, args.Text(4).c_str(), sizeof s->textFont.lfFaceName);
  s->textFont.lfUnderline = BYTE(args.Int(5) != 0);
  s->textAntiAlias = args.Int(6);
  s->textCharSpacing = args.Int(7);
  s->textLineSpacing = args.Int(8);
  server.Tool()->OnApplyState(s);
}

void PlaceText(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  ToolState* s = ToolScriptState(server, TOOL_TEXT);
  server.Tool()->OnRefresh(s);
  auto* command = AutoMade(new (std::nothrow) CToolCommand34524(
      doc, server.Tool(), args.Text(2), POINT{args.Int(0), args.Int(1)}));
  AutoRefuseUnless(AutoScriptPointFits(doc, command->anchor.x, command->anchor.y), command);
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
}

const AutoMethodRow kRows[] = {
    {AUTO_ID_TEXT_SETTINGS, "TextSettings",
     VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_BSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     TextSettings},
    {AUTO_ID_PLACE_TEXT, "PlaceText", VTS_I4 VTS_I4 VTS_BSTR, AUTO_ARGS_ALWAYS, PlaceText},
};

}  // namespace

void TextToolRegisterMethods() { AutoRegisterMethods(kRows); }
