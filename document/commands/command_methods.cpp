#include "document/commands/command_methods.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "automation/auto_arguments.h"
#include "automation/dispatch_ids.h"
#include "automation/macro_script.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/checkpoint_command.h"
#include "document/commands/clipboard_methods.h"
#include "document/commands/frame_methods.h"
#include "document/commands/import_into_command.h"
#include "document/commands/new_document_command.h"
#include "document/commands/open_corrected_command.h"
#include "document/commands/open_file_command.h"
#include "document/commands/path_methods.h"
#include "document/commands/print_command.h"
#include "document/commands/save_command.h"
#include "document/commands/save_selection_command.h"
#include "document/commands/undo_commands.h"
#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"

namespace {

// The document a command that opens or makes one is built on: the bound one for the
// program's own players (and in record-only mode), else none, so that it opens a window.
CImageDocument* FileCommandDocument(const CAutomationServer& server) {
  CImageDocument* bound = server.GetDocument();
  return bound && (!server.IsExternal() || MacroRecordOnly()) ? bound : nullptr;
}

// After a command that opened or made a document: outside record-only mode a server without a
// document, or an outside client's, works on the new one (the active one now) from then on.
void Rebind(CAutomationServer& server, bool hadDocument) {
  if (MacroRecordOnly() || (hadDocument && !server.IsExternal())) return;
  if (CImageDocument* doc = ShellHooksOf().activeDocument()) {
    server.SetDocument(doc);
    server.SetView(DocHooksOf().activeView(doc));
  }
}

// A played call sets the switch it names in the server's view; one that names none (as older
// scripts have it) is only recorded again. In record-only mode the run records the call and
// deletes the command itself.
void ToggleSetting(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command =
      AutoMade(new (std::nothrow) CToggleSettingCommand(doc, args.Int(0), args.Int(1)));
  const int flags = server.GetRunFlags() | RUN_NO_PUSH;
  if (MacroRecordOnly()) {
    command->Run(flags);
    return;
  }
  if (command->setting && server.GetView())
    ShellHooksOf().setViewSetting(server.GetView(), UINT(command->setting), command->value != 0);
  command->Run(flags);
  delete command;
}

void NewDocument(CAutomationServer& server, AutoArgs& args) {
  const bool hadDocument = server.GetDocument() != nullptr;
  auto* command = AutoMade(new (std::nothrow) CNewDocumentCommand);
  command->document = FileCommandDocument(server);
  NewImageSpec& spec = command->spec;
  AutoTakeOrAsk(server, command, 16, [&] {
    const int32_t type = args.Int(2);
    // A size of 0 is made 1 pixel, as the new image reads it.
    spec.width = uint32_t(args.Int(0) ? AutoSideInRange(args.Int(0), command) : 0);
    spec.height = uint32_t(args.Int(1) ? AutoSideInRange(args.Int(1), command) : 0);
    spec.colorMode = uint32_t(type);
    spec.resolutionX = uint32_t(AutoResolutionInRange(args.Int(3), command));
    spec.resolutionY = uint32_t(AutoResolutionInRange(args.Int(4), command));
    spec.linked = args.Int(5) ? 1 : 0;
    spec.frames = uint32_t(args.Int(6));
    spec.frameCount = uint32_t(args.Int(7));
    if (spec.linked) {
      // The area loaded of a large image lies in it, its corners in order.
      spec.areaLeft = args.Int(8);
      spec.areaTop = args.Int(9);
      spec.areaRight = args.Int(10);
      spec.areaBottom = args.Int(11);
      const int64_t width = std::max(spec.width, 1u), height = std::max(spec.height, 1u);
      AutoRefuseUnless(spec.areaLeft >= 0 && spec.areaLeft <= spec.areaRight && spec.areaRight < width &&
                           spec.areaTop >= 0 && spec.areaTop <= spec.areaBottom && spec.areaBottom < height,
                       command);
    }
    const int32_t components[4] = {args.Int(12), args.Int(13), args.Int(14), args.Int(15)};
    AutoColourOfImageType(type, components, &spec.paperColor);
  });
  if (const AutoServerHooks& hooks = AutoServerHooksOf(); hooks.storeCurrentColour)
    hooks.storeCurrentColour(0, &spec.paperColor);
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
  Rebind(server, hadDocument);
}

void OpenFile(CAutomationServer& server, AutoArgs& args) {
  const bool hadDocument = server.GetDocument() != nullptr;
  auto* command = AutoMade(new (std::nothrow) COpenFileCommand(FileCommandDocument(server), ""));
  AutoTakeOrAsk(server, command, 6, [&] {
    AutoCopyText(command->path, sizeof command->path, args.Text(0), command);
    command->area = {args.Int(1), args.Int(2), args.Int(3), args.Int(4)};
    command->openKind = args.Int(5);
    command->request.flags |= FRQ_NO_DIALOG;
  });
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
  Rebind(server, hadDocument);
}

// As the open, except that a refused or failed open does not fail the call.
void OpenCorrected(CAutomationServer& server, AutoArgs& args) {
  const bool hadDocument = server.GetDocument() != nullptr;
  auto* command =
      AutoMade(new (std::nothrow) COpenCorrectedCommand(FileCommandDocument(server), ""));
  AutoTakeOrAsk(server, command, 6, [&] {
    AutoCopyText(command->path, sizeof command->path, args.Text(0), command);
    command->area = {args.Int(1), args.Int(2), args.Int(3), args.Int(4)};
    command->openKind = args.Int(5);
    command->request.flags |= FRQ_NO_DIALOG;
  });
  AutoRunCommand(server, command);
  Rebind(server, hadDocument);
}

// A scripted save is never part of a recording: outside record-only mode it runs uncommitted.
void Save(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CSaveCommand(doc, SAVE_KIND_SAVE));
  AutoTakeOrAsk(server, command, 3, [&] {
    AutoCopyText(command->path, sizeof command->path, args.Text(0), command);
    command->formatId = args.Int(1);
    command->exportOption = args.Int(2);
  });
  const int flags = MacroRecordOnly() ? server.GetRunFlags() : server.GetRunFlags() & ~RUN_COMMIT;
  if (!AutoRunCommand(server, command, flags)) AutoThrow(AUTO_ERROR_REFUSED);
}

void SaveSelection(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CSaveSelectionCommand(doc));
  AutoTakeOrAsk(server, command, 3, [&] {
    AutoCopyText(command->path, sizeof command->path, args.Text(0), command);
    command->formatId = args.Int(1);
    command->exportOption = args.Int(2);
  });
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
}

// Arguments: the file's, then the drop point, its y counted from the image's top.
void ImportInto(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CImportIntoCommand(doc));
  AutoTakeOrAsk(server, command, 8, [&] {
    AutoCopyText(command->path, sizeof command->path, args.Text(0), command);
    command->area = {args.Int(1), args.Int(2), args.Int(3), args.Int(4)};
    command->openKind = args.Int(5);
    const int32_t x = args.Int(6), y = args.Int(7);
    AutoRefuseUnless(AutoScriptPointFits(doc, x, y), command);
    command->dropPoint = {x, y};
    command->request.flags |= FRQ_NO_DIALOG;
  });
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
}

void Revert(CAutomationServer& server, AutoArgs&) {
  CImageDocument* doc = server.RequireDocument();
  if (!AutoRunCommand(server, AutoMade(new (std::nothrow) CRevertCommand(doc))))
    AutoThrow(AUTO_ERROR_REFUSED);
}

void Checkpoint(CAutomationServer& server, AutoArgs&) {
  CImageDocument* doc = server.RequireDocument();
  AutoRunCommand(server, AutoMade(new (std::nothrow) CCheckpointCommand(doc)));
}

void Print(CAutomationServer& server, AutoArgs&) {
  CImageDocument* doc = server.RequireDocument();
  AutoRunCommand(server, AutoMade(new (std::nothrow) CPrintCommand(doc)));
}

void RestoreCheckpoint(CAutomationServer& server, AutoArgs&) {
  CImageDocument* doc = server.RequireDocument();
  AutoRunCommand(server, AutoMade(new (std::nothrow) CRestoreCheckpointCommand(doc)));
}

// Sizes given to tool methods later in the script are scaled from the recorded image's size to
// the document's.
void SetRecordedImageSize(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  double x = 1.0, y = 1.0;
  if (!MacroRecordOnly()) {
    const int32_t width = args.Int(0), height = args.Int(1);
    if (width <= 0 || height <= 0 || doc->record == nullptr) AutoThrow(AUTO_ERROR_REFUSED);
    x = double(doc->record->width) / width;
    y = double(doc->record->height) / height;
  }
  server.SetScale(x, y);
  doc->scaleX = x;
  doc->scaleY = y;
}

#define VTS_NEW_DOCUMENT                                                                \
  VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 \
      VTS_I2 VTS_I2 VTS_I2 VTS_I2
#define VTS_FILE VTS_BSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4

const AutoMethodRow kRows[] = {
    {38, "ToggleSetting", VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, ToggleSetting},
    {39, "NewDocument", VTS_NEW_DOCUMENT, 16, NewDocument},
    {40, "OpenFile", VTS_FILE, 6, OpenFile},
    {41, "Revert", "", 0, Revert},
    {42, "Save", VTS_BSTR VTS_I4 VTS_I4, 3, Save},
    {AUTO_ID_SAVE_SELECTION, "SaveSelection", VTS_BSTR VTS_I4 VTS_I4, 3, SaveSelection},
    {AUTO_ID_IMPORT_INTO, "ImportInto", VTS_FILE VTS_I4 VTS_I4, 8, ImportInto},
    {45, "Checkpoint", "", 0, Checkpoint},
    {46, "RestoreCheckpoint", "", 0, RestoreCheckpoint},
    {87, "Print", "", 0, Print},
    {AUTO_ID_OPEN_TEMPORARY, "OpenTempFile", VTS_FILE, 6, OpenCorrected},
    {344, "SetRecordedImageSize", VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, SetRecordedImageSize},
};

}  // namespace

void CommandsRegisterMethods() {
  AutoRegisterMethods(kRows);
  ClipboardRegisterMethods();
  PathRegisterMethods();
  FrameRegisterMethods();
}
