#include "document/commands/object_shadow_methods.h"

#include <algorithm>

#include "automation/auto_methods.h"
#include "color/convert.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_shadow_command.h"
#include "document/docclass/image_document.h"
#include "raster/masks/mask_feather.h"

namespace {

constexpr int ARGUMENTS = 12, FIRST_COLOUR = 7;

// A distance or feather width the dialog gives, also as the replay's factor scales it.
int32_t LengthInRange(int32_t value, int32_t maximum, double factor, CCommand* command) {
  AutoScaledInRange(AutoInRange(value, 0, maximum, command), factor, 0, SHADOW_MAX_OFFSET,
                    command);
  return value;
}

// Direction, distances across and up, feather width, kind and mode, opacity, then the colour.
// A Lab colour is taken as the RGB colour it stands for.
void ObjectShadow(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMakeOn<CObjectShadowCommand>(server);
  AutoTakeOrAsk(server, command, ARGUMENTS, [&] {
    const CImageDocument* doc = command->document;
    ShadowParams& p = command->params;
    p.direction = AutoInRange(args.Int(0), SHADOW_LEFT_UP, SHADOW_RIGHT_DOWN, command);
    p.offsetX = LengthInRange(args.Int(1), SHADOW_MAX_OFFSET, doc->scaleX, command);
    p.offsetY = LengthInRange(args.Int(2), SHADOW_MAX_OFFSET, doc->scaleY, command);
    p.featherWidth = LengthInRange(args.Int(3), SHADOW_MAX_FEATHER,
                                   std::min(doc->scaleX, doc->scaleY), command);
    p.featherKind = AutoInRange(args.Int(4), MASK_FEATHER_SHRINK, SHADOW_FEATHER_SMOOTH, command);
    p.featherMode = AutoInRange(args.Int(5), 0, 1, command);
    p.opacity = AutoInRange(args.Int(6), 0, 100, command);
    const ColorRec colour = AutoColourFor(command, args, FIRST_COLOUR, AUTO_LAB_KEPT);
    p.colorChoice = SHADOW_CUSTOM;
    p.shadowColor = colour;
    if (colour.model == CLR_LAB) ClrConvert(&p.shadowColor, CLR_RGB, &colour);
  });
  AutoRunCommand(server, command);
}

const AutoMethodRow kRows[] = {
    {AUTO_ID_OBJECT_SHADOW, "ObjectCommand12209",
     VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_COLOUR, ARGUMENTS,
     ObjectShadow},
};

}  // namespace

void ObjectShadowRegisterMethods() { AutoRegisterMethods(kRows); }
