/*
 * Turns automation calls on frames into frame commands. A handler makes its command on the
 * server's document, gives AutoTakeOrAsk the number of arguments it expects and a lambda that
 * copies them into the command, and then hands the command to AutoRunCommand. The table of rows
 * ties the handlers to their dispatch ids, names and parameter types. The types and count in a
 * row, the count in its handler and the indexes read in the lambda describe one argument list, so
 * they have to change together.
 */
#include "document/commands/frame_methods.h"

#include <new>

#include "automation/auto_methods.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/frame_commands.h"
#include "document/commands/frame_file_commands.h"

// The automation methods: the commands with numbers (and the file of frames to insert) take
// them or ask them; the steps and the making of a sequence take nothing.

namespace {

void GotoFrame(CAutomationServer& server, AutoArgs& args) {
  auto* command =
      AutoMade(new (std::nothrow) CFrameGotoCommand(server.RequireDocument(), FRAME_STR_GOTO));
  // Set outside the lambda, so it holds whether the target comes from the call or is asked for.
  command->quiet = 1;
  AutoTakeOrAsk(server, command, 1, [&] { command->target = args.Int(0); });
  AutoRunCommand(server, command);
}

void InsertFrames(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CFrameInsertCommand(server.RequireDocument(), 0));
  AutoTakeOrAsk(server, command, 4, [&] {
    command->frameNumber = args.Int(0);
    command->count = args.Int(1);
    // The two switches travel as integers (VTS_I4); any value but 0 turns them on, so 1 and -1
    // mean the same.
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

void InsertFramesFromFile(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CFrameInsertFileCommand(server.RequireDocument()));
  // Argument 0 is the path, so the numbers start at 1: four for the area, then the open kind, the
  // frame number and the side, which makes the eight of the row.
  AutoTakeOrAsk(server, command, 8, [&] {
    AutoCopyText(command->path, sizeof command->path, args.Text(0), command);
    command->area = {args.Int(1), args.Int(2), args.Int(3), args.Int(4)};
    command->openKind = args.Int(5);
    command->frameNumber = args.Int(6);
    command->before = args.Int(7) != 0;
    // Added only when the call gives its arguments; on the way through the dialog this handler
    // leaves the request's flags alone.
    command->request.flags |= FRQ_NO_DIALOG;
  });
  AutoRunCommand(server, command);
}

void ImportFrames(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CFrameImportCommand(server.RequireDocument()));
  AutoTakeOrAsk(server, command, 2, [&] {
    command->rangeStart = args.Int(0);
    command->rangeEnd = args.Int(1);
  });
  AutoRunCommand(server, command);
}

// The steps without parameters need no handler above: AutoRunPlain takes the command's class as
// its template argument.
const AutoMethodRow kRows[] = {
    {AUTO_ID_FRAME_GOTO, "GotoFrame", VTS_I4, 1, GotoFrame},
    {AUTO_ID_FRAME_INSERT, "InsertFrames", VTS_I4 VTS_I4 VTS_I4 VTS_I4, 4, InsertFrames},
    {AUTO_ID_FRAME_DELETE, "DeleteFrames", VTS_I4 VTS_I4, 2, DeleteFrames},
    {AUTO_ID_FRAME_MOVE, "MoveFrames", VTS_I4 VTS_I4 VTS_I4 VTS_I4, 4, MoveFrames},
    {AUTO_ID_FRAME_LAST, "LastFrame", "", 0, AutoRunPlain<CFrameLastCommand>},
    {AUTO_ID_FRAME_NEXT, "NextFrame", "", 0, AutoRunPlain<CFrameNextCommand>},
    {AUTO_ID_FRAME_PREVIOUS, "PreviousFrame", "", 0, AutoRunPlain<CFramePrevCommand>},
    {AUTO_ID_FRAME_FIRST, "FirstFrame", "", 0, AutoRunPlain<CFrameFirstCommand>},
    {AUTO_ID_FRAME_INSERT_FILE, "InsertFramesFromFile",
     VTS_BSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, 8, InsertFramesFromFile},
    {AUTO_ID_FRAME_IMPORT, "ImportFrames", VTS_I4 VTS_I4, 2, ImportFrames},
    {AUTO_ID_MAKE_FRAME_SEQUENCE, "MakeFrameSequence", "", 0,
     AutoRunPlain<CMakeFrameSequenceCommand>},
};

}  // namespace

void FrameRegisterMethods() { AutoRegisterMethods(kRows); }
