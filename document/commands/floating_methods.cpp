#include "document/commands/floating_methods.h"

#include <new>

#include "automation/auto_methods.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/auto_transform_args.h"
#include "document/commands/floating_commands.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"

namespace {

void MergeFloating(CAutomationServer& server, AutoArgs&) {
  CImageDocument* doc = server.RequireDocument();
  AutoRunCommand(server, AutoMade(new (std::nothrow) CMergeFloatingCommand(doc)));
}

// Arguments: x, the area's top edge counted from the image's top (as recorded), copy. The area's
// lower-left corner goes to (x, height - top - the area's height). A corner that the replay
// factors would take past overflow refuses the call.
void FloatSelection(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CFloatSelectionCommand(doc));
  const DocRecord* record = doc->record;
  const RectL area = record->floating ? record->floating->rect : record->maskBounds;
  command->x = AutoTakeScaled(command, args, 0, false);
  const int32_t top = AutoOffsetInRange(args.Int(1), record->height, command);
  const int32_t y = record->height - top - RectHeight(area);
  command->y = AutoScaledOffsetInRange(y, doc->scaleY, record->height, command);
  command->copy = args.Int(2);
  AutoRunCommand(server, command);
}

// A move has no dialog: without both offsets, or with one the replay factors would take past
// overflow, it is refused.
void MovePaste(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  if (!server.ArgsPresent(2)) AutoThrow(AUTO_ERROR_REFUSED);
  auto* command = AutoMade(new (std::nothrow) CMovePasteCommand(doc));
  command->dx = AutoTakeScaled(command, args, 0, false);
  command->dy = AutoTakeScaled(command, args, 1, true);
  AutoRunCommand(server, command);
}

const AutoMethodRow kRows[] = {
    {AUTO_ID_MERGE_FLOATING, "MergeFloating", "", 0, MergeFloating},
    {AUTO_ID_FLOAT_SELECTION, "FloatSelection", VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     FloatSelection},
    {AUTO_ID_MOVE_PASTE, "MovePaste", VTS_I4 VTS_I4, 2, MovePaste},
};

}  // namespace

void FloatingRegisterMethods() { AutoRegisterMethods(kRows); }
