#include "document/commands/whole_image_methods.h"

#include <algorithm>
#include <new>

#include "automation/auto_arguments.h"
#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/macro_script.h"
#include "color/convert.h"
#include "color/tone_curves.h"
#include "document/commands/auto_crop_command.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/convert_mode_command.h"
#include "document/commands/crop_commands.h"
#include "document/commands/flip_commands.h"
#include "document/commands/palette_command.h"
#include "document/commands/resample_command.h"
#include "document/commands/rotate_commands.h"
#include "document/commands/split_channels_command.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"

namespace {

constexpr int32_t SCREEN_SHAPES = 4;  // halftone screens 1 to 4; 0: none
constexpr int32_t MAX_ANGLE = 360;    // whole degrees as the rotate dialog gives them: a whole turn
constexpr int32_t PALETTE_ENTRIES = 256;  // the most a paletted image's 8-bit pixels index

// A recorded colour: Lab as the document keeps it (model 18), else as the methods read them.
ColorRec ColourFor(CCommand* command, const AutoArgs& args, int first, AutoLabColour lab) {
  if (args.Int(first) == CLR_LAB_OFFSET) {
    return ClrPlain(CLR_LAB_OFFSET, args.Int(first + 1), args.Int(first + 2), args.Int(first + 3),
                    0);
  }
  return AutoColourFor(command, args, first, lab);
}

// Each side keeps at least a pixel as the replay factors scale it.
void Resample(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CResampleCommand(doc));
  AutoTakeOrAsk(server, command, 5, [&] {
    const auto side = [&](int i, double factor) {
      const int32_t pixels = AutoSideInRange(args.Int(i), command);
      AutoScaledInRange(pixels, factor, 1, INT32_MAX, command);
      return pixels;
    };
    command->resample = {side(0, doc->scaleX), side(1, doc->scaleY),
                         AutoResolutionInRange(args.Int(2), command),
                         AutoResolutionInRange(args.Int(3), command), args.Int(4)};
  });
  AutoRunCommand(server, command);
}

// The offset upwards is recorded negated; each offset stays clear of overflow beside the wider
// of the old and new sides, also as the replay factors scale both.
void Canvas(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CCropCommand(doc));
  AutoTakeOrAsk(server, command, 9, [&] {
    const int32_t width = AutoSideInRange(args.Int(0), command);
    const int32_t height = AutoSideInRange(args.Int(1), command);
    const auto offset = [&](int i, int32_t side, bool vertical) {
      const double factor = vertical ? doc->scaleY : doc->scaleX;
      const int32_t scaled = AutoScaledInRange(side, factor, 1, INT32_MAX, command);
      const int32_t widest = std::max({side, scaled, AutoImageSide(doc, vertical)});
      return AutoScaledOffsetInRange(args.Int(i), factor, widest, command);
    };
    command->crop = {width, height, offset(2, width, false), -offset(3, height, true),
                     args.Int(4) ? ColourFor(command, args, 4, AUTO_LAB_AS_RGB) : ColorRec{}};
  });
  AutoRunCommand(server, command);
}

void RotateImage(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CRotateImageCommand(doc, 1));
  AutoTakeOrAsk(server, command, 8, [&] {
    command->ask = 0;
    command->rotate = {AutoInRange(args.Int(0), 0, MAX_ANGLE, command), args.Int(1), args.Int(2),
                       ColourFor(command, args, 3, AUTO_LAB_AS_RGB)};
  });
  AutoRunCommand(server, command);
}

// A mask without pixels gives nothing to crop to: the call fails, so that a batch does not pass
// the file on uncropped. Recording without running leaves the mask as it is.
void CropToMask(CAutomationServer& server, AutoArgs&) {
  CImageDocument* doc = server.RequireDocument();
  if (!MacroRecordOnly() && doc->record->mask && !CCropToMaskCommand::MaskHasArea(doc->record))
    AutoThrow(AUTO_ERROR_NOT_AVAILABLE);
  AutoRunCommand(server, AutoMade(new (std::nothrow) CCropToMaskCommand(doc)));
}

// The corners lie in the image as the replay factors place them, as the crop tool holds them;
// recording without running takes any corner the tool could hold in some image.
void CropTool(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  const RectL rect = {args.Int(0), args.Int(1), args.Int(2), args.Int(3)};
  auto* command = AutoMade(new (std::nothrow) CCropToolCommand(doc, rect));
  for (int i = 0; i < 4; ++i) {
    const bool vertical = i % 2 != 0;
    const int32_t side = MacroRecordOnly() ? INT32_MAX : AutoImageSide(doc, vertical);
    AutoScaledInRange(args.Int(i), vertical ? doc->scaleY : doc->scaleX, 0, side - 1, command);
  }
  AutoRunCommand(server, command);
}

// The tolerance mode 0 or 1 and the tolerances in percent, as the dialog's sliders give them.
void AutoCrop(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CAutoCropCommand(doc));
  const auto percent = [&](int i) { return AutoInRange(args.Int(i), 0, 100, command); };
  command->autoCrop = {AutoInRange(args.Int(5), 0, 1, command), percent(6), percent(7),
                       percent(8), percent(9), ColourFor(command, args, 0, AUTO_LAB_AS_RGB)};
  AutoRunCommand(server, command);
}

void CropToContent(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CCropToContentCommand(doc));
  command->background = ColourFor(command, args, 0, AUTO_LAB_KEPT);
  AutoRunCommand(server, command);
}

// The palette a palette edit or a conversion records before its call: a new one of the count
// (1 to the entries an 8-bit pixel indexes) in place of the one staged before, its entries
// written one by one while it is staged (1005 without one). A count refused, or no memory for
// the palette, leaves the staged palette as it was.
void BeginPalette(CAutomationServer& server, AutoArgs& args) {
  const int32_t count = AutoInRange(args.Int(0), 1, PALETTE_ENTRIES, nullptr);
  PaletteRec* palette = PalCreate(PAL_COLORS, count);
  if (!palette) AutoThrowMemory(__FILE__, __LINE__);
  server.SetStagedPalette(palette);
}

void SetPaletteEntry(CAutomationServer& server, AutoArgs& args) {
  PaletteRec* palette = server.StagedPalette();
  if (!palette) AutoThrow(AUTO_ERROR_SEQUENCE);
  ColorRec colour = {}, rgb = {};
  if (!AutoColourArgument(args, 0, AUTO_LAB_AS_RGB, &colour)) AutoThrow(AUTO_ERROR_REFUSED);
  const int32_t index = args.Int(5);
  if (index < 0 || index >= palette->count) AutoThrow(AUTO_ERROR_REFUSED);
  ClrConvert(&rgb, CLR_RGB, &colour);
  PalSetEntry(palette, index, rgb.comp[2], rgb.comp[1], rgb.comp[0]);
}

// The record's palette with the staged one's colours over its first entries (a staged palette
// of no fewer entries in its place); without one staged, the record's as it is, which a client
// outside the program edits in the palette dialog. Paletted images only (1002).
void SetPalette(CAutomationServer& server, AutoArgs&) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CSetPaletteCommand(doc));
  const DocRecord* record = doc->record;
  if (record->colorMode != DOC_MODE_PALETTED || !record->palette) {
    delete command;
    AutoThrow(AUTO_ERROR_NO_DOCUMENT);
  }
  command->entryCount = PALETTE_ENTRIES;
  const PaletteRec* staged = server.StagedPalette();
  if (!staged && server.IsExternal()) {
    AutoAskParameters(command);
  } else {
    const bool over = staged && staged->count < record->palette->count;
    command->palette = PalCopy(staged && !over ? staged : record->palette);
    if (!command->palette) {
      delete command;
      AutoThrowMemory(__FILE__, __LINE__);
    }
    for (int i = 0; over && i < staged->count; ++i) {
      int red = 0, green = 0, blue = 0;
      PalGetEntry(staged, &red, &green, &blue, i);
      PalSetEntry(command->palette, i, red, green, blue);
    }
  }
  AutoRunCommand(server, command);
}

// The inks a conversion to ink curves records after its palette: a new set of the ink count
// (1..4) and overprint switch (0 or 1), each ink's colour record, its curve's end points and
// inner points, and the overprints. The set waits for the next conversion to ink curves.
void BeginInks(CAutomationServer& server, AutoArgs& args) {
  const int32_t count = AutoInRange(args.Int(0), 1, TONE_MAX_INKS, nullptr);
  const int32_t overprints = AutoInRange(args.Int(1), 0, 1, nullptr);
  ToneCurveSet* inks = ToneCurvesCreate();
  if (!inks) AutoThrowMemory(__FILE__, __LINE__);
  inks->inkCount = uint8_t(count);
  inks->useOverprints = overprints;
  server.SetStagedInks(inks);
}

// The staged set (1005 without one) and its ink of argument 0 (0..3).
ToneCurveChannel& StagedInk(CAutomationServer& server, const AutoArgs& args) {
  ToneCurveSet* inks = server.StagedInks();
  if (!inks) AutoThrow(AUTO_ERROR_SEQUENCE);
  return inks->channels[AutoInRange(args.Int(0), 0, TONE_MAX_INKS - 1, nullptr)];
}

// The colour record as the inks keep it: model and kind as 16-bit words, four bytes.
void SetInk(CAutomationServer& server, AutoArgs& args) {
  ToneCurveChannel& ink = StagedInk(server, args);
  const auto word = [&](int i) {
    return int16_t(AutoInRange(args.Int(i), INT16_MIN, INT16_MAX, nullptr));
  };
  ColorRec colour = {word(1), word(2), nullptr, {}};
  for (int i = 0; i < 4; ++i)
    colour.comp[i] = uint8_t(AutoInRange(args.Int(3 + i), 0, 255, nullptr));
  ink.inkColor = colour;
}

// The curve becomes its two end points (x 0..255 rising, coverage 0..100).
void SetInkCurve(CAutomationServer& server, AutoArgs& args) {
  ToneCurveChannel& ink = StagedInk(server, args);
  const int32_t x0 = AutoInRange(args.Int(1), 0, TONE_MAX_X - 1, nullptr);
  const int32_t y0 = AutoInRange(args.Int(2), 0, TONE_MAX_Y, nullptr);
  const int32_t x1 = AutoInRange(args.Int(3), x0 + 1, TONE_MAX_X, nullptr);
  const int32_t y1 = AutoInRange(args.Int(4), 0, TONE_MAX_Y, nullptr);
  while (ink.first->next != ink.last) ToneCurveRemovePoint(&ink, ink.first->next);
  ink.first->x = int16_t(x0);
  ink.first->y = int16_t(y0);
  ink.last->x = int16_t(x1);
  ink.last->y = int16_t(y1);
  if (!ToneCurveBuildTable(&ink)) AutoThrowMemory(__FILE__, __LINE__);
}

// An inner point after the others, before the last end point; 255 points at most.
void AddInkPoint(CAutomationServer& server, AutoArgs& args) {
  ToneCurveChannel& ink = StagedInk(server, args);
  const int32_t x = AutoInRange(args.Int(1), ink.last->prev->x + 1, ink.last->x - 1, nullptr);
  const int32_t y = AutoInRange(args.Int(2), 0, TONE_MAX_Y, nullptr);
  AutoRefuseUnless(ink.pointCount < TONE_MAX_POINTS, nullptr);
  const ToneCurvePoint point = {int16_t(x), int16_t(y), nullptr, nullptr};
  if (!ToneCurveInsertPoint(&ink, point) || !ToneCurveBuildTable(&ink))
    AutoThrowMemory(__FILE__, __LINE__);
}

// Overprint 0..10 in cyan, magenta, yellow and black percentages, each the sum of at most four
// inks' (0..400).
void SetInkOverprint(CAutomationServer& server, AutoArgs& args) {
  ToneCurveSet* inks = server.StagedInks();
  if (!inks) AutoThrow(AUTO_ERROR_SEQUENCE);
  InkOverprint& entry = inks->overprints[AutoInRange(args.Int(0), 0, TONE_OVERPRINTS - 1, nullptr)];
  for (int c = 0; c < 4; ++c)
    entry.cmyk[c] = AutoInRange(args.Int(1 + c), 0, TONE_MAX_INKS * TONE_MAX_Y, nullptr);
}

// Conversions a frame sequence cannot take are left out without an error. A palette edited by
// the user, and the display palette of ink curves, come from the script's staged palette, else
// from the document's; ink curves take the staged inks. A palette kind, screen shape or
// threshold the conversion does not know refuses the call.
void ConvertMode(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  const int32_t target = args.Int(0);
  const int32_t kind = args.Int(2), threshold = args.Int(3), shape = args.Int(4);
  if ((target == DOC_MODE_PALETTED &&
       (kind < CONVERT_PALETTE_OPTIMISED || kind > CONVERT_PALETTE_SIXTEEN)) ||
      (target == DOC_MODE_BITS && (shape < 0 || shape > SCREEN_SHAPES)) || threshold < 0 ||
      threshold > 255) {
    AutoThrow(AUTO_ERROR_REFUSED);
  }
  if (doc->record->frames &&
      (target == DOC_MODE_CMYK || target == DOC_MODE_INKS || target == DOC_MODE_LAB)) {
    return;
  }
  auto* command = AutoMade(new (std::nothrow) CConvertModeCommand(doc, target));
  command->ditherMode = args.Int(1);
  command->paletteKind = kind;
  command->threshold = uint8_t(threshold);
  command->screenShape = shape;
  command->screenAngle = args.Int(5);
  command->cellSize = args.Int(6);
  command->colorCount = args.Int(7);
  if (target == DOC_MODE_INKS) command->editedCurves = server.TakeStagedInks();
  if (command->RecordsPalette()) {
    const PaletteRec* source = server.StagedPalette() ? server.StagedPalette() : doc->record->palette;
    PaletteRec* copy = source ? PalCopy(source) : nullptr;
    if (copy) {
      PalSetLookupMode(copy, PAL_LOOKUP_INVERSE_MAP);
      command->SetTargetPalette(copy);
    } else if (target == DOC_MODE_PALETTED) {
      delete command;
      if (source) AutoThrowMemory(__FILE__, __LINE__);
      AutoThrow(AUTO_ERROR_REFUSED);
    }
  }
  AutoRunCommand(server, command);
}

// Kinds 0 to 4 are the splits 33109 to 33113, 5 the split of a Lab image.
void SplitChannels(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  const int32_t kind = args.Int(0);
  if (kind < 0 || kind > 5) AutoThrow(AUTO_ERROR_REFUSED);
  const UINT id = kind == 5 ? CMD_ID_SPLIT_LAB : CMD_ID_SPLIT_RGB + UINT(kind);
  AutoRunCommand(server, AutoMade(new (std::nothrow) CSplitChannelsCommand(doc, id)));
}

void Duplicate(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CDuplicateCommand(doc));
  AutoTakeOrAsk(server, command, 2, [&] {
    AutoCopyText(command->duplicate.name, sizeof command->duplicate.name, args.Text(0), command);
    command->duplicate.mergeToOneImage = args.Int(1);
  });
  AutoRunCommand(server, command);
}

#define VTS_COLOUR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4

const AutoMethodRow kRows[] = {
    {1, "Resample", VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, 5, Resample},
    {2, "Crop", VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_COLOUR, 9, Canvas},
    {3, "RotateImage", VTS_I4 VTS_I4 VTS_I4 VTS_COLOUR, 8, RotateImage},
    {4, "CropTool", VTS_I4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, CropTool},
    {5, "SplitChannels", VTS_I4, AUTO_ARGS_ALWAYS, SplitChannels},
    {57, "ConvertMode", VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     ConvertMode},
    {86, "Duplicate", VTS_BSTR VTS_I4, 2, Duplicate},
    {105, "CropToContent", VTS_COLOUR, AUTO_ARGS_ALWAYS, CropToContent},
    {117, "AutoCrop", VTS_COLOUR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, AutoCrop},
    {118, "FlipVertical", "", 0, AutoRunPlain<CFlipVerticalCommand>},
    {119, "FlipHorizontal", "", 0, AutoRunPlain<CFlipHorizontalCommand>},
    {129, "CropToMask", "", 0, CropToMask},
    {169, "SetPaletteEntry", VTS_COLOUR VTS_I4, AUTO_ARGS_ALWAYS, SetPaletteEntry},
    {175, "BeginPalette", VTS_I4, AUTO_ARGS_ALWAYS, BeginPalette},
    {176, "BeginPalette2", VTS_I4, AUTO_ARGS_ALWAYS, BeginPalette},
    {316, "SetPalette", "", 0, SetPalette},
    {CONVERT_ID_BEGIN_INKS, "BeginInks", VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, BeginInks},
    {CONVERT_ID_INK, "SetInk", VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     SetInk},
    {CONVERT_ID_INK_CURVE, "SetInkCurve", VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     SetInkCurve},
    {CONVERT_ID_INK_POINT, "AddInkPoint", VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, AddInkPoint},
    {CONVERT_ID_INK_OVERPRINT, "SetInkOverprint", VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
     AUTO_ARGS_ALWAYS, SetInkOverprint},
};

}  // namespace

void WholeImageRegisterMethods() { AutoRegisterMethods(kRows); }
