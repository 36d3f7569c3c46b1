/*
 * Turns each automation call on the mask, the channels and the colour list into a command that is
 * run at once. A handler makes the command on the server's document, fills its fields from the
 * arguments by position and hands it to AutoRunCommand; kRows ties each handler to its dispatch
 * id, name and parameter types. The colour list is the exception to one call, one command: a begin
 * call resets g_colorList, slot calls fill it, and the end call builds the command through
 * MaskStagedColorList. A begin call therefore has to come first, or the slots land on whatever was
 * staged before.
 */
#include "document/commands/mask_methods.h"

#include <cstdint>
#include <new>

#include "automation/auto_methods.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/auto_transform_args.h"
#include "document/commands/channel_commands.h"
#include "document/commands/channel_file_commands.h"
#include "document/commands/color_list_commands.h"
#include "document/commands/delete_commands.h"
#include "document/commands/mask_color_commands.h"
#include "document/commands/mask_commands.h"
#include "document/commands/mask_file_commands.h"
#include "document/commands/mask_from_objects.h"
#include "document/commands/mask_transform_commands.h"
#include "document/docclass/image_document.h"
#include "document/mask_edit.h"

namespace {

// The mask's commands are made on the server's document and its view.
template <class Command>
Command* MakeOn(CAutomationServer& server) {
  return AutoMakeOn<Command>(server, server.GetView());
}

// The handler for a command that takes no arguments, as a constant function pointer that a table
// row can name directly.
template <class Command>
constexpr AutoMethodFn RunPlain = AutoRunPlain<Command, MakeOn<Command>>;

// As RunPlain, but Take is bound in as well, so one template serves the transforms that differ
// only in how their arguments are read.
template <class Command, void (*Take)(Command*, AutoArgs&)>
constexpr AutoMethodFn Transform = AutoTakeAndRun<Command, Take, MakeOn<Command>>;

// Each value in the range its field or list in the command's dialog gives.
void Feather(CAutomationServer& server, AutoArgs& args) {
  auto* command = MakeOn<CMaskFeatherCommand>(server);
  // The 3 is also the count in this command's row of kRows, and the lambda reads arguments 0 to 2.
  // An argument added here has to be added to the count, the row's count and the row's type string
  // together.
  AutoTakeOrAsk(server, command, 3, [&] {
    command->amount = AutoInRange(args.Int(0), 1, 300, command);
    command->mode = AutoInRange(args.Int(1), 0, 3, command);
    command->flag = AutoInRange(args.Int(2), 0, 1, command);
  });
  AutoRunCommand(server, command);
}

void Border(CAutomationServer& server, AutoArgs& args) {
  auto* command = MakeOn<CMaskBorderCommand>(server);
  AutoTakeOrAsk(server, command, 2, [&] {
    command->width = AutoInRange(args.Int(0), 1, 300, command);
    command->kind = AutoInRange(args.Int(1), 0, 2, command);
  });
  AutoRunCommand(server, command);
}

// The one value within low..high, as the command's dialog gives it.
template <class Command, auto Field, int32_t Low, int32_t High>
void OneNumber(CAutomationServer& server, AutoArgs& args) {
  // The maker is named through the template parameter, so any Command used here must be
  // constructible on a document and a view.
  auto* command = MakeOn<Command>(server);
  AutoTakeOrAsk(server, command, 1,
                [&] { command->*Field = AutoInRange(args.Int(0), Low, High, command); });
  AutoRunCommand(server, command);
}

void EditMode(CAutomationServer& server, AutoArgs& args) {
  auto* command = MakeOn<CMaskEditModeCommand>(server);
  // Taken without a range check here, unlike the values that go through AutoInRange.
  command->target = args.Int(0);
  AutoRunCommand(server, command);
}

void Scale(CAutomationServer& server, AutoArgs& args) {
  auto* command = MakeOn<CMaskScaleCommand>(server);
  AutoTakeScale(command, args);
  // The parameters are a point (0 and 1), two factors (2 and 3) and this last word, so its index
  // is 4.
  command->reserved = args.Int(4);
  AutoRunCommand(server, command);
}

// What the calls of a recorded colour list staged: its parameters and slots. GUI thread only.
struct ColorListStaging {
  bool channel = false;  // 258 began it: the selection becomes a channel
  // Read only for a list that becomes a mask; a list begun as a channel leaves it at this default.
  int32_t maskMode = MASK_MODE_ADD;
  int32_t gamutParam = 0, rangeParam = 0, modelChoice = 0, selectKind = 0;
  ColorListEntry slots[COLOR_LIST_SLOTS];
  // Every slot starts from ColorListEntryNew, so the slots that no call fills still reach the
  // command in a defined state.
  ColorListStaging() {
    for (ColorListEntry& slot : slots) slot = ColorListEntryNew();
  }
};
// Lives between dispatch calls. Only the two begin calls reset it; building the command copies
// from it and leaves it as it was.
ColorListStaging g_colorList;

// A list kept as a channel: the selection's words, as 161 takes them after its mask mode.
void BeginColorListChannel(CAutomationServer&, AutoArgs& args) {
  // A fresh value first, so that no slot of an earlier list survives into this one.
  g_colorList = ColorListStaging();
  g_colorList.channel = true;
  g_colorList.gamutParam = args.Int(0);
  g_colorList.rangeParam = args.Int(1);
  g_colorList.modelChoice = args.Int(2);
  g_colorList.selectKind = args.Int(3) ? COLOR_LIST_OUT_OF_GAMUT : 0;
}

void BeginColorList(CAutomationServer&, AutoArgs& args) {
  const int32_t mode = args.Int(0);
  // Checked before the reset, so a refused call leaves the earlier staging untouched.
  if (mode < 0 || mode > 3) AutoThrow(AUTO_ERROR_REFUSED);
  g_colorList = ColorListStaging();
  // The recorded mode counts from MASK_MODE_NEW: 0 is MASK_MODE_NEW itself and 3 is the last one
  // accepted. MaskFromObjects and ChannelToMask use the same offset.
  g_colorList.maskMode = MASK_MODE_NEW + mode;
  g_colorList.gamutParam = args.Int(1);
  g_colorList.rangeParam = args.Int(2);
  g_colorList.modelChoice = args.Int(3);
  // Any value but 0 selects COLOR_LIST_OUT_OF_GAMUT; the number itself is not kept.
  g_colorList.selectKind = args.Int(4) ? COLOR_LIST_OUT_OF_GAMUT : 0;
}

// A slot: its index, the colour's model and components (CMYK four bytes, black and white one
// word, grey one byte, RGB three bytes) and the four tolerances.
void ColorListSlot(CAutomationServer&, AutoArgs& args) {
  const int32_t index = args.Int(0);
  // Index and model are both checked before the slot is touched, so a refused call cannot leave a
  // half-filled slot or write past the array.
  if (index < 0 || index >= COLOR_LIST_SLOTS) AutoThrow(AUTO_ERROR_REFUSED);
  const int32_t model = args.Int(1);
  if (model != CLR_CMYK && model != CLR_BW && model != CLR_GRAY && model != CLR_RGB)
    AutoThrow(AUTO_ERROR_REFUSED);
  ColorListEntry& slot = g_colorList.slots[index];
  slot.enabled = 1;
  slot.color = ClrPlain(model, args.Int(2), args.Int(3), args.Int(4), args.Int(5));
  // Black and white has a single word as its component, so it is written again whole, over what
  // ClrPlain made of the four separate components.
  if (model == CLR_BW) ClrSetWord(&slot.color, 0, args.Int(2));
  // Set after the colour is built, because the assignment above replaces the whole colour, its
  // kind included.
  slot.color.kind = 5;
  // The tolerances follow the index (0), the model (1) and four components (2 to 5), so they are
  // arguments 6 to 9. All four component places are present for every model, which keeps these
  // positions fixed and gives the row its ten types.
  for (int t = 0; t < 4; ++t) slot.tolerance[t] = args.Int(6 + t);
  args.Return(index);
}

void ColorListMask(CAutomationServer& server, AutoArgs&) {
  // Takes no arguments of its own: everything comes from the staging, including whether a mask or
  // a channel is made.
  AutoRunCommand(server, AutoMade(MaskStagedColorList(server.RequireDocument())));
}

// The file's path, the area to open (x0, top, x1, bottom) and the kind of opening; no dialog.
void TakeFileToLoad(CFileCommand* command, AutoArgs& args) {
  AutoCopyText(command->path, sizeof command->path, args.Text(0), command);
  command->area = {args.Int(1), args.Int(2), args.Int(3), args.Int(4)};
  command->openKind = args.Int(5);
  // Added to the flags the request already has, so the command's own settings stay.
  command->request.flags |= FRQ_NO_DIALOG;
}

void LoadMask(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CMaskLoadCommand(doc, server.GetView()));
  AutoTakeOrAsk(server, command, 6, [&] { TakeFileToLoad(command, args); });
  AutoRunCommand(server, command);
}

void SaveMask(CAutomationServer& server, AutoArgs& args) {
  auto* command = MakeOn<CMaskSaveCommand>(server);
  AutoTakeOrAsk(server, command, 3, [&] {
    AutoCopyText(command->path, sizeof command->path, args.Text(0), command);
    command->formatId = args.Int(1);
    command->option = args.Int(2);
  });
  AutoRunCommand(server, command);
}

void SaveChannel(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  // The 0 only fills the constructor's channel index; the first argument replaces it below.
  auto* command = AutoMade(new (std::nothrow) CChannelSaveCommand(doc, 0));
  AutoTakeOrAsk(server, command, 4, [&] {
    command->index = args.Int(0);
    AutoCopyText(command->path, sizeof command->path, args.Text(1), command);
    command->formatId = args.Int(2);
    command->option = args.Int(3);
  });
  AutoRunCommand(server, command);
}

void LoadChannel(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CChannelLoadCommand(server.RequireDocument()));
  AutoTakeOrAsk(server, command, 6, [&] { TakeFileToLoad(command, args); });
  AutoRunCommand(server, command);
}

void MaskToChannel(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CMaskToChannelCommand(server.RequireDocument()));
  AutoCopyText(command->name, sizeof command->name, args.Text(0), command);
  // The name comes with the call: the dialog is never asked.
  AutoRunCommand(server, command, server.GetRunFlags() & ~RUN_INTERACTIVE);
}

void ChannelToMask(CAutomationServer& server, AutoArgs& args) {
  // The mode is the second argument, the channel the first. It is checked before the command is
  // made, so a refusal has nothing to free.
  const int32_t mode = args.Int(1);
  if (mode < 0 || mode > 3) AutoThrow(AUTO_ERROR_REFUSED);
  AutoRunCommand(server, AutoMade(new (std::nothrow) CChannelToMaskCommand(
                             server.RequireDocument(), args.Int(0), MASK_MODE_NEW + mode)));
}

// For commands whose constructor takes just the document and a channel index. The index is passed
// on as it came.
template <class Command>
void OnChannel(CAutomationServer& server, AutoArgs& args) {
  AutoRunCommand(server, AutoMade(new (std::nothrow) Command(server.RequireDocument(), args.Int(0))));
}

void RenameChannel(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(
      new (std::nothrow) CChannelRenameCommand(server.RequireDocument(), args.Int(0), ""));
  // The text is copied into the command's own field, bounded by the field's size, so the command
  // has to exist first.
  AutoCopyText(command->name, sizeof command->name, args.Text(1), command);
  AutoRunCommand(server, command);
}

void MaskFromObjects(CAutomationServer& server, AutoArgs& args) {
  // Argument 0 is the keep-objects flag and goes to the command unchanged; only the mode is
  // checked here.
  const int32_t mode = args.Int(1);
  if (mode < 0 || mode > 3) AutoThrow(AUTO_ERROR_REFUSED);
  AutoRunCommand(server, AutoMade(new (std::nothrow) CMaskFromObjectsCommand(
                             server.RequireDocument(), server.GetView(), args.Int(0),
                             MASK_MODE_NEW + mode)));
}

// The VTS names are string literals that join when written side by side, so one VTS_POINT stands
// for two arguments: DistortMask's four points and two words make ten.
#define VTS_POINT VTS_I4 VTS_I4

// Each row holds the id, the name, the parameter types, a count and the handler. The count is 0
// for the plain commands, the number given to AutoTakeOrAsk where a handler uses it, and
// AUTO_ARGS_ALWAYS for the rest. The type string must follow the order in which the handler reads
// its arguments, since they are read by position.
const AutoMethodRow kRows[] = {
    {AUTO_ID_MASK_REMOVE, "RemoveMask", "", 0, RunPlain<CMaskRemoveCommand>},
    {AUTO_ID_MASK_ALL, "MaskAll", "", 0, RunPlain<CMaskAllCommand>},
    {AUTO_ID_MASK_INVERT, "InvertMask", "", 0, RunPlain<CMaskInvertCommand>},
    {AUTO_ID_MASK_FEATHER, "FeatherMask", VTS_I4 VTS_I4 VTS_I4, 3, Feather},
    {AUTO_ID_MASK_BORDER, "MaskBorder", VTS_I4 VTS_I4, 2, Border},
    {AUTO_ID_MASK_GROW, "GrowMask", VTS_I4, 1,
     OneNumber<CMaskGrowCommand, &CMaskGrowCommand::distance, 1, 200>},
    {AUTO_ID_MASK_SHRINK, "ShrinkMask", VTS_I4, 1,
     OneNumber<CMaskShrinkCommand, &CMaskShrinkCommand::distance, 1, 200>},
    {AUTO_ID_MASK_BY_COLOR, "MaskColor5158", "", 0, RunPlain<CMaskColorCommand5158>},
    {AUTO_ID_MASK_SIMILAR, "MaskColor5159", "", 0, RunPlain<CMaskColorCommand5159>},
    {AUTO_ID_MASK_BLUR, "BlurMask", VTS_I4, 1,
     OneNumber<CMaskBlurCommand, &CMaskBlurCommand::radius, 1, 50>},
    // Any tolerance: the spread reads its low byte alone.
    {AUTO_ID_MASK_SPREAD, "SpreadMask", VTS_I4, 1,
     OneNumber<CMaskSeedFillCommand, &CMaskSeedFillCommand::tolerance, INT32_MIN, INT32_MAX>},
    {AUTO_ID_CLEAR, "Clear", "", 0, AutoRunPlain<CClearCommand>},
    {AUTO_ID_MASK_MOVE, "MoveMask", VTS_POINT, AUTO_ARGS_ALWAYS,
     Transform<CMaskMoveCommand, AutoTakeMove>},
    {AUTO_ID_MASK_SCALE, "ScaleMask", VTS_POINT VTS_R8 VTS_R8 VTS_I4, AUTO_ARGS_ALWAYS, Scale},
    {AUTO_ID_MASK_ROTATE, "RotateMask", VTS_POINT VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     Transform<CMaskRotateCommand, AutoTakeRotation>},
    {AUTO_ID_MASK_SKEW, "SkewMask", VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     Transform<CMaskSkewCommand, AutoTakeSkew>},
    {AUTO_ID_MASK_DISTORT, "DistortMask",
     VTS_POINT VTS_POINT VTS_POINT VTS_POINT VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     Transform<CMaskPerspectiveCommand, AutoTakeCorners>},
    {AUTO_ID_MASK_FILL_HOLES, "FillMaskHoles", "", 0, RunPlain<CMaskFillHolesCommand>},
    {AUTO_ID_MASK_THRESHOLD, "ThresholdMask", VTS_I4, 1,
     OneNumber<CMaskThresholdCommand, &CMaskThresholdCommand::level, 1, 255>},
    {AUTO_ID_MASK_FLIP, "FlipMask", "", 0, RunPlain<CMaskFlipCommand>},
    {AUTO_ID_MASK_MIRROR, "MirrorMask", "", 0, RunPlain<CMaskMirrorCommand>},
    {AUTO_ID_MASK_EDIT_MODE, "MaskEditMode", VTS_I4, AUTO_ARGS_ALWAYS, EditMode},
    {AUTO_ID_DELETE_MASKED_AREA, "DeleteMaskedArea", "", 0, RunPlain<CDeleteMaskedAreaCommand>},
    {AUTO_ID_DELETE_FLOATING, "DeleteFloating", "", 0, AutoRunPlain<CDeleteFloatingCommand>},
    {AUTO_ID_CANCEL_PASTE, "CancelPaste", "", 0, AutoRunPlain<CCancelPasteCommand>},
    {AUTO_ID_MASK_AFFINE, "TransformMask", VTS_POINT VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I4,
     AUTO_ARGS_ALWAYS, Transform<CMaskAffineCommand, AutoTakeMatrix>},
    {AUTO_ID_COLOR_LIST_MASK, "BeginColorListMask", VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
     AUTO_ARGS_ALWAYS, BeginColorList},
    {AUTO_ID_COLOR_LIST_ENTRY, "SetColorListEntry",
     VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     ColorListSlot},
    {AUTO_ID_COLOR_LIST_END, "ColorListMask", "", AUTO_ARGS_ALWAYS, ColorListMask},
    {AUTO_ID_COLOR_LIST_CHANNEL, "BeginColorListChannel", VTS_I4 VTS_I4 VTS_I4 VTS_I4,
     AUTO_ARGS_ALWAYS, BeginColorListChannel},
    {AUTO_ID_MASK_LOAD, "LoadMask", VTS_BSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, 6, LoadMask},
    {AUTO_ID_MASK_SAVE, "SaveMask", VTS_BSTR VTS_I4 VTS_I4, 3, SaveMask},
    {AUTO_ID_MASK_FROM_OBJECTS, "MaskFromObjects", VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     MaskFromObjects},
    {AUTO_ID_CHANNEL_SAVE, "SaveChannel", VTS_I4 VTS_BSTR VTS_I4 VTS_I4, 4, SaveChannel},
    {AUTO_ID_CHANNEL_LOAD, "LoadChannel", VTS_BSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, 6,
     LoadChannel},
    {AUTO_ID_MASK_TO_CHANNEL, "MaskToChannel", VTS_BSTR, AUTO_ARGS_ALWAYS, MaskToChannel},
    {AUTO_ID_CHANNEL_TO_MASK, "ChannelToMask", VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, ChannelToMask},
    {AUTO_ID_CHANNEL_DELETE, "DeleteChannel", VTS_I4, AUTO_ARGS_ALWAYS, OnChannel<CChannelDeleteCommand>},
    {AUTO_ID_CHANNEL_REPLACE, "ReplaceChannel", VTS_I4, AUTO_ARGS_ALWAYS,
     OnChannel<CChannelReplaceCommand>},
    {AUTO_ID_CHANNEL_RENAME, "RenameChannel", VTS_I4 VTS_BSTR, AUTO_ARGS_ALWAYS, RenameChannel},
    {AUTO_ID_CHANNEL_SHOW, "ShowChannel", VTS_I4, AUTO_ARGS_ALWAYS, OnChannel<CChannelShowCommand>},
};

}  // namespace

void MaskRegisterMethods() { AutoRegisterMethods(kRows); }

CColorListCommand* MaskStagedColorList(CImageDocument* document) {
  CColorListCommand* command = nullptr;
  // The two kinds differ only in the command's type and the mask mode, which is set while the
  // pointer still has the mask command's type. Everything after that goes through the common base.
  if (g_colorList.channel) {
    command = new (std::nothrow) CColorListChannelCommand(document);
  } else if (auto* mask = new (std::nothrow) CColorListMaskCommand(document)) {
    mask->maskMode = g_colorList.maskMode;
    command = mask;
  }
  // Catches a failed allocation on either path, before the fields are written.
  if (!command) return nullptr;
  // All slots are copied, the unused ones too; only those a call has staged were marked enabled by
  // ColorListSlot.
  for (int i = 0; i < COLOR_LIST_SLOTS; ++i) command->slots[i] = g_colorList.slots[i];
  command->gamutParam = g_colorList.gamutParam;
  command->rangeParam = g_colorList.rangeParam;
  command->modelChoice = g_colorList.modelChoice;
  command->selectKind = g_colorList.selectKind;
  return command;
}
