#include "document/commands/frame_methods.h"

#include <new>

#include "automation/auto_methods.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/frame_commands.h"

// The automation methods: the commands with numbers take them or ask them; the steps take
// nothing.

namespace {

void GotoFrame(CAutomationServer& server, AutoArgs& args) {
  auto* command =
      AutoMade(new (std::nothrow) CFrameGotoCommand(server.RequireDocument(), FRAME_STR_GOTO));
  command->quiet = 1;
  AutoTakeOrAsk(server, command, 1, [&] { command->target = args.Int(0); });
  AutoRunCommand(server, command);
}

void InsertFrames(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CFrameInsertCommand(server.RequireDocument(), 0));
  AutoTakeOrAsk(server, command, 4, [&] {
    command->frameNumber = args.Int(0);
    command->count = args.Int(1);
    command->before = args.Int(2) != 0;
    command->copy = args.Int(3) != 0;
  });
  AutoRunCommand(server, command);
}

void DeleteFrames(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CFrameCommand5189(server.RequireDocument()));
  AutoTakeOrAsk(server, command, 2, [&] {
    command->first = args.Int(0);
    command->last = args.Int(1);
  });
  AutoRunCommand(server, command);
}

void MoveFrames(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CFrameCommand5190(server.RequireDocument()));
  AutoTakeOrAsk(server, command, 4, [&] {
    command->first = args.Int(0);
    command->last = args.Int(1);
    command->destination = args.Int(2);
    command->before = args.Int(3) != 0;
  });
  AutoRunCommand(server, command);
}

template <class T>
void StepFrame(CAutomationServer& server, AutoArgs&) {
  AutoRunCommand(server, AutoMade(new (std::nothrow) T(server.RequireDocument())));
}

const AutoMethodRow kRows[] = {
    {AUTO_ID_FRAME_GOTO, "GotoFrame", VTS_I4, 1, GotoFrame},
    {AUTO_ID_FRAME_INSERT, "InsertFrames", VTS_I4 VTS_I4 VTS_I4 VTS_I4, 4, InsertFrames},
    {AUTO_ID_FRAME_DELETE, "DeleteFrames", VTS_I4 VTS_I4, 2, DeleteFrames},
    {AUTO_ID_FRAME_MOVE, "MoveFrames", VTS_I4 VTS_I4 VTS_I4 VTS_I4, 4, MoveFrames},
    {AUTO_ID_FRAME_LAST, "LastFrame", "", 0, StepFrame<CFrameLastCommand>},
    {AUTO_ID_FRAME_NEXT, "NextFrame", "", 0, StepFrame<CFrameNextCommand>},
    {AUTO_ID_FRAME_PREVIOUS, "PreviousFrame", "", 0, StepFrame<CFramePrevCommand>},
    {AUTO_ID_FRAME_FIRST, "FirstFrame", "", 0, StepFrame<CFrameFirstCommand>},
};

}  // namespace

void FrameRegisterMethods() { AutoRegisterMethods(kRows); }
