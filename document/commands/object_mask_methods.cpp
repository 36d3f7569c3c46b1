#include "document/commands/object_mask_methods.h"

#include "automation/auto_methods.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_mask_commands.h"
#include "document/docclass/image_document.h"

namespace {

// Each value in the range its field or list in the command's dialog gives.
void FeatherObjects(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMakeOn<CFeatherObjectsCommand>(server);
  AutoTakeOrAsk(server, command, 2, [&] {
    command->featherCount = AutoInRange(args.Int(0), 1, 300, command);
    command->featherMode = AutoInRange(args.Int(1), 0, 1, command);
  });
  AutoRunCommand(server, command);
}

// The level comes with every call: the method never asks. It is one the dialog gives, or 0, what
// a left-out level reads as.
void MapObjectMasks(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMakeOn<CThresholdObjectMasksCommand>(server);
  command->thresholdLevel = AutoInRange(args.Int(0), 0, 255, command);
  AutoRunCommand(server, command);
}

void ObjectMaskBits(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMakeOn<CRepairObjectAreasCommand>(server);
  AutoTakeOrAsk(server, command, 1, [&] {
    command->repairStrength = AutoInRange(args.Int(0), 1, 100, command);
  });
  AutoRunCommand(server, command);
}

void MaskFromChannel(CAutomationServer& server, AutoArgs& args) {
  AutoRunCommand(server, AutoMakeOn<CMaskToImageCommand>(server, args.Int(0)));
}

const AutoMethodRow kRows[] = {
    {AUTO_ID_FEATHER_OBJECTS, "FeatherObjects", VTS_I4 VTS_I4, 2, FeatherObjects},
    {AUTO_ID_REPAIR_OBJECT_AREAS, "ObjectMaskBits", VTS_I4, 1, ObjectMaskBits},
    {AUTO_ID_MASK_TO_IMAGE, "MaskFromChannel", VTS_I4, AUTO_ARGS_ALWAYS, MaskFromChannel},
    {AUTO_ID_THRESHOLD_OBJECT_MASKS, "MapObjectMasks", VTS_I4, AUTO_ARGS_ALWAYS, MapObjectMasks},
};

}  // namespace

void ObjectMaskRegisterMethods() { AutoRegisterMethods(kRows); }
