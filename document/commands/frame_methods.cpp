#include "document/commands/frame_methods.h"

#include <new>

#include "automation/auto_methods.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/frame_commands.h"

// The automation methods: a go-to takes its number or asks it; the steps take nothing.

namespace {

void GotoFrame(CAutomationServer& server, AutoArgs& args) {
  auto* command =
      AutoMade(new (std::nothrow) CFrameGotoCommand(server.RequireDocument(), FRAME_STR_GOTO));
  command->quiet = 1;
  AutoTakeOrAsk(server, command, 1, [&] { command->target = args.Int(0); });
  AutoRunCommand(server, command);
}

template <class T>
void StepFrame(CAutomationServer& server, AutoArgs&) {
  AutoRunCommand(server, AutoMade(new (std::nothrow) T(server.RequireDocument())));
}

const AutoMethodRow kRows[] = {
    {AUTO_ID_FRAME_GOTO, "GotoFrame", VTS_I4, 1, GotoFrame},
    {AUTO_ID_FRAME_LAST, "LastFrame", "", 0, StepFrame<CFrameLastCommand>},
    {AUTO_ID_FRAME_NEXT, "NextFrame", "", 0, StepFrame<CFrameNextCommand>},
    {AUTO_ID_FRAME_PREVIOUS, "PreviousFrame", "", 0, StepFrame<CFramePrevCommand>},
    {AUTO_ID_FRAME_FIRST, "FirstFrame", "", 0, StepFrame<CFrameFirstCommand>},
};

}  // namespace

void FrameRegisterMethods() { AutoRegisterMethods(kRows); }
