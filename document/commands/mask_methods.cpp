#include "document/commands/mask_methods.h"

#include <new>

#include "automation/auto_methods.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/delete_commands.h"
#include "document/commands/mask_commands.h"
#include "document/commands/mask_transform_commands.h"
#include "document/docclass/image_document.h"

namespace {

template <class Command>
Command* MakeOn(CAutomationServer& server) {
  CImageDocument* doc = server.RequireDocument();
  return AutoMade(new (std::nothrow) Command(doc, server.GetView()));
}

template <class Command>
void RunPlain(CAutomationServer& server, AutoArgs&) {
  AutoRunCommand(server, MakeOn<Command>(server));
}

template <class Command>
void RunPlainDoc(CAutomationServer& server, AutoArgs&) {
  CImageDocument* doc = server.RequireDocument();
  AutoRunCommand(server, AutoMade(new (std::nothrow) Command(doc)));
}

void Feather(CAutomationServer& server, AutoArgs& args) {
  auto* command = MakeOn<CMaskFeatherCommand>(server);
  AutoTakeOrAsk(server, command, 3, [&] {
    command->amount = args.Int(0);
    command->mode = args.Int(1);
    command->flag = args.Int(2);
  });
  AutoRunCommand(server, command);
}

void Border(CAutomationServer& server, AutoArgs& args) {
  auto* command = MakeOn<CMaskBorderCommand>(server);
  AutoTakeOrAsk(server, command, 2, [&] {
    command->width = args.Int(0);
    command->kind = args.Int(1);
  });
  AutoRunCommand(server, command);
}

template <class Command, auto Field>
void OneNumber(CAutomationServer& server, AutoArgs& args) {
  auto* command = MakeOn<Command>(server);
  AutoTakeOrAsk(server, command, 1, [&] { command->*Field = args.Int(0); });
  AutoRunCommand(server, command);
}

void EditMode(CAutomationServer& server, AutoArgs& args) {
  auto* command = MakeOn<CMaskEditModeCommand>(server);
  command->target = args.Int(0);
  AutoRunCommand(server, command);
}

// The call gives the move downwards; the command takes it upwards.
void Move(CAutomationServer& server, AutoArgs& args) {
  auto* command = MakeOn<CMaskMoveCommand>(server);
  command->dx = args.Int(0);
  command->dy = -args.Int(1);
  AutoRunCommand(server, command);
}

void Scale(CAutomationServer& server, AutoArgs& args) {
  auto* command = MakeOn<CMaskScaleCommand>(server);
  command->cx = args.Int(0);
  command->cy = args.Int(1);
  command->sx = args.Real(2);
  command->sy = args.Real(3);
  command->reserved = args.Int(4);
  AutoRunCommand(server, command);
}

void Rotate(CAutomationServer& server, AutoArgs& args) {
  auto* command = MakeOn<CMaskRotateCommand>(server);
  command->cx = args.Int(0);
  command->cy = args.Int(1);
  command->angle = args.Int(2);
  command->antiAlias = args.Int(3);
  AutoRunCommand(server, command);
}

void Skew(CAutomationServer& server, AutoArgs& args) {
  auto* command = MakeOn<CMaskSkewCommand>(server);
  command->skewX = args.Int(0);
  command->skewY = args.Int(1);
  command->antiAlias = args.Int(2);
  AutoRunCommand(server, command);
}

// The translation of the matrix is the target point's.
void Affine(CAutomationServer& server, AutoArgs& args) {
  auto* command = MakeOn<CMaskAffineCommand>(server);
  command->x = args.Int(0);
  command->y = args.Int(1);
  command->matrix = {args.Real(2), args.Real(4), 0, args.Real(3), args.Real(5), 0};
  command->antiAlias = args.Int(6);
  AutoRunCommand(server, command);
}

void Distort(CAutomationServer& server, AutoArgs& args) {
  auto* command = MakeOn<CMaskPerspectiveCommand>(server);
  for (int i = 0; i < 4; ++i) command->points[i] = {args.Int(2 * i), args.Int(2 * i + 1)};
  command->antiAlias = args.Int(8);
  AutoRunCommand(server, command);
}

#define VTS_POINT VTS_I4 VTS_I4

const AutoMethodRow kRows[] = {
    {AUTO_ID_MASK_REMOVE, "RemoveMask", "", 0, RunPlain<CMaskRemoveCommand>},
    {AUTO_ID_MASK_ALL, "MaskAll", "", 0, RunPlain<CMaskAllCommand>},
    {AUTO_ID_MASK_INVERT, "InvertMask", "", 0, RunPlain<CMaskInvertCommand>},
    {AUTO_ID_MASK_FEATHER, "FeatherMask", VTS_I4 VTS_I4 VTS_I4, 3, Feather},
    {AUTO_ID_MASK_BORDER, "MaskBorder", VTS_I4 VTS_I4, 2, Border},
    {AUTO_ID_MASK_GROW, "GrowMask", VTS_I4, 1, OneNumber<CMaskGrowCommand, &CMaskGrowCommand::distance>},
    {AUTO_ID_MASK_SHRINK, "ShrinkMask", VTS_I4, 1,
     OneNumber<CMaskShrinkCommand, &CMaskShrinkCommand::distance>},
    {AUTO_ID_MASK_BLUR, "BlurMask", VTS_I4, 1, OneNumber<CMaskBlurCommand, &CMaskBlurCommand::radius>},
    {AUTO_ID_MASK_SPREAD, "SpreadMask", VTS_I4, 1,
     OneNumber<CMaskSeedFillCommand, &CMaskSeedFillCommand::tolerance>},
    {AUTO_ID_CLEAR, "Clear", "", 0, RunPlainDoc<CClearCommand>},
    {AUTO_ID_MASK_MOVE, "MoveMask", VTS_POINT, AUTO_ARGS_ALWAYS, Move},
    {AUTO_ID_MASK_SCALE, "ScaleMask", VTS_POINT VTS_R8 VTS_R8 VTS_I4, AUTO_ARGS_ALWAYS, Scale},
    {AUTO_ID_MASK_ROTATE, "RotateMask", VTS_POINT VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, Rotate},
    {AUTO_ID_MASK_SKEW, "SkewMask", VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, Skew},
    {AUTO_ID_MASK_DISTORT, "DistortMask", VTS_POINT VTS_POINT VTS_POINT VTS_POINT VTS_I4,
     AUTO_ARGS_ALWAYS, Distort},
    {AUTO_ID_MASK_FILL_HOLES, "FillMaskHoles", "", 0, RunPlain<CMaskFillHolesCommand>},
    {AUTO_ID_MASK_THRESHOLD, "ThresholdMask", VTS_I4, 1,
     OneNumber<CMaskThresholdCommand, &CMaskThresholdCommand::level>},
    {AUTO_ID_MASK_FLIP, "FlipMask", "", 0, RunPlain<CMaskFlipCommand>},
    {AUTO_ID_MASK_MIRROR, "MirrorMask", "", 0, RunPlain<CMaskMirrorCommand>},
    {AUTO_ID_MASK_EDIT_MODE, "MaskEditMode", VTS_I4, AUTO_ARGS_ALWAYS, EditMode},
    {AUTO_ID_DELETE_MASKED_AREA, "DeleteMaskedArea", "", 0, RunPlain<CDeleteMaskedAreaCommand>},
    {AUTO_ID_DELETE_FLOATING, "DeleteFloating", "", 0, RunPlainDoc<CDeleteFloatingCommand>},
    {AUTO_ID_MASK_AFFINE, "TransformMask", VTS_POINT VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I4,
     AUTO_ARGS_ALWAYS, Affine},
};

}  // namespace

void MaskRegisterMethods() { AutoRegisterMethods(kRows); }
