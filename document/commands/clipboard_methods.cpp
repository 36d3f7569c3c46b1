#include "document/commands/clipboard_methods.h"

#include <new>

#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/clipboard_commands.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"

namespace {

// A paste given a text (argument `at`) pastes it in place of the clipboard's contents, laid out
// with the text tool's settings a script set last (else the program's).
void TakeText(CAutomationServer& server, AutoArgs& args, int at, PastedText* text) {
  if (args.Count() <= at) return;
  text->text = args.Text(at);
  const CToolBase* tool = server.Tool();
  if (tool && tool->m_toolState && tool->m_toolState->toolId == TOOL_TEXT)
    text->state = tool->m_toolState;
}

// The point a paste puts its corner or its centre at (arguments 0, 1, y counted from the image's
// top) into `point`: refused unless it stays clear of overflow beside the image's sides as given,
// scaled by the replay factors and, for y, counted up from the image's bottom again.
void TakePastePoint(CImageDocument* doc, AutoArgs& args, POINT* point, CCommand* command) {
  const int32_t x = args.Int(0), y = args.Int(1);
  AutoRefuseUnless(AutoScriptPointFits(doc, x, y), command);
  const int32_t height = doc->record ? doc->record->height : 0;
  AutoOffsetInRange(height - 1 - int32_t(y * doc->scaleY), height, command);
  *point = {x, y};
}

void Cut(CAutomationServer& server, AutoArgs&) {
  CImageDocument* doc = server.RequireDocument();
  AutoRunCommand(server, AutoMade(new (std::nothrow) CCutCommand(doc)));
}

void Copy(CAutomationServer& server, AutoArgs&) {
  CImageDocument* doc = server.RequireDocument();
  AutoRunCommand(server, AutoMade(new (std::nothrow) CCopyCommand(doc)));
}

// A paste reads the clipboard: the document must be idle. Arguments: the pasted area's corner,
// its y counted from the image's top.
void Paste(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  if (doc->IsBusy()) AutoThrow(AUTO_ERROR_REFUSED);
  auto* command = AutoMade(new (std::nothrow) CPasteCommand(doc));
  TakePastePoint(doc, args, &command->sourceOrigin, command);
  command->originGiven = 1;
  TakeText(server, args, 2, &command->pastedText);
  AutoRunCommand(server, command);
}

void PasteAsNew(CAutomationServer& server, AutoArgs&) {
  CImageDocument* doc = server.RequireDocument();
  AutoRunCommand(server, AutoMade(new (std::nothrow) CPasteAsNewCommand(doc)));
}

// Arguments: the centre, its y counted from the image's top.
void PasteObject(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CPasteObjectCommand(doc));
  TakePastePoint(doc, args, &command->centre, command);
  TakeText(server, args, 2, &command->pastedText);
  AutoRunCommand(server, command);
}

void PasteInto(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CPasteIntoCommand(doc));
  TakeText(server, args, 0, &command->pastedText);
  AutoRunCommand(server, command);
}

const AutoMethodRow kRows[] = {
    {AUTO_ID_CUT, "Cut", "", 0, Cut},
    {AUTO_ID_COPY, "Copy", "", 0, Copy},
    {AUTO_ID_PASTE, "Paste", VTS_I4 VTS_I4 VTS_BSTR, AUTO_ARGS_ALWAYS, Paste},
    {AUTO_ID_PASTE_AS_NEW, "PasteAsNew", "", 0, PasteAsNew},
    {AUTO_ID_PASTE_OBJECT, "PasteObject", VTS_I4 VTS_I4 VTS_BSTR, AUTO_ARGS_ALWAYS,
     PasteObject},
    {AUTO_ID_PASTE_INTO, "PasteInto", VTS_BSTR, AUTO_ARGS_ALWAYS, PasteInto},
};

}  // namespace

void ClipboardRegisterMethods() { AutoRegisterMethods(kRows); }
