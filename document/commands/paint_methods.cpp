/*
 * Turns three automation calls into commands and runs them through the server. A fill takes two
 * calls: the settings call parks its words in file-level storage, and the closing call moves them,
 * with a copy of the server's fill, into a new command. The filter call needs no staging, since
 * its arguments go straight into the command's fields.
 */
#include "document/commands/paint_methods.h"

#include <new>

#include "automation/auto_arguments.h"
#include "automation/auto_methods.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/fill_command.h"
#include "document/commands/plugin_filter_command.h"
#include "raster/draw_context.h"
#include "raster/fills/fill_access.h"

namespace {


// The block of the settings call, for the fill that closes its group.
int32_t g_fillWords[FILL_WORDS];
// True from a settings call until the next fill call, so one set of settings serves one fill.
bool g_fillStaged = false;

void FillSettings(CAutomationServer& server, AutoArgs& args) {
  server.RequireDocument();
  for (int32_t& word : g_fillWords) word = 0;
  g_fillWords[FILL_WORD_SOURCE] = FILL_SOURCE_CURRENT;
  // The script's choice counts from zero and is shifted into the block's range: 2 is stored as
  // 6352.
  g_fillWords[FILL_WORD_MERGE] = 6350 + args.Int(0);
  for (int i = 0; i < 10; ++i) g_fillWords[FILL_RECORDED_WORDS[i]] = args.Int(i + 1);
  g_fillStaged = true;
}

// The fill the calls staged in the server is the command's own.
void Fill(CAutomationServer& server, AutoArgs&) {
  CImageDocument* doc = server.RequireDocument();
  if (!g_fillStaged) AutoThrow(AUTO_ERROR_SEQUENCE);
  // Cleared before the steps that can fail, so even a failed fill uses up the settings and a
  // script must send them again.
  g_fillStaged = false;
  auto* command = AutoMade(new (std::nothrow) CFillCommand(doc, nullptr));
  for (int i = 0; i < FILL_WORDS; ++i) command->block.words[i] = g_fillWords[i];
  // A command without a context is handled like a failed copy: it is deleted here, as it has not
  // yet been handed to AutoRunCommand.
  FillRec* fill = command->context ? ImgFillCopy(server.Fill()) : nullptr;
  if (!fill) {
    delete command;
    AutoThrowMemory(__FILE__, __LINE__);
  }
  CtxSetFill(command->context, fill);
  command->ownsFill = 1;
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
}

// A filter named by its category and title, with its parameters as hexadecimal text.
void PlugInFilter(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CPlugInFilterCommand(doc));
  command->byCommandId = 0;
  command->category = args.Text(0);
  command->title = args.Text(1);
  command->paramKind = args.Int(2);
  command->paramLength = args.Int(3);
  command->paramText = args.Text(4);
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
}

#define VTS_I4X5 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4

const AutoMethodRow kRows[] = {
    {178, "EditFillSettings", VTS_I4 VTS_I4X5 VTS_I4X5, AUTO_ARGS_ALWAYS, FillSettings},
    {345, "EditFill", "", AUTO_ARGS_ALWAYS, Fill},
    {148, "PlugInFilter", VTS_BSTR VTS_BSTR VTS_I4 VTS_I4 VTS_BSTR, AUTO_ARGS_ALWAYS, PlugInFilter},
};

}  // namespace

void PaintRegisterMethods() { AutoRegisterMethods(kRows); }
