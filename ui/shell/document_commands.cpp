#include "ui/shell/document_commands.h"

#include <new>

#include "document/commands/auto_crop_command.h"
#include "document/commands/convert_mode_command.h"
#include "document/commands/crop_commands.h"
#include "document/commands/flip_commands.h"
#include "document/commands/resample_command.h"
#include "document/commands/rotate_commands.h"
#include "document/commands/split_channels_command.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "foundation/report.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/fw_ids.h"

namespace {

// Interactive, committed, in the background where allowed; the splits ask nothing.
constexpr int RUN_MENU = RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND;
constexpr int RUN_SPLIT = RUN_COMMIT | RUN_BACKGROUND;

struct DocumentCommandRow {
  UINT id;
  CCommand* (*make)(CImageDocument* doc);  // null: the row runs nothing of its own
  int flags;
  bool (*enabled)(CImageDocument* doc);
};

template <int Mode>
CCommand* Convert(CImageDocument* doc) {
  return new (std::nothrow) CConvertModeCommand(doc, Mode);
}
template <int Mode>
bool CanConvert(CImageDocument* doc) {
  return CConvertModeCommand::CanConvert(doc, Mode);
}
// The options of black and white and of paletted images come with their dialogs.
bool WaitsForItsDialog(CImageDocument*) { return false; }

template <int Angle>
CCommand* Turn(CImageDocument* doc) {
  auto* command = new (std::nothrow) CRotateImageCommand(doc, 0);
  if (command) command->rotate.angle = Angle;
  return command;
}

template <UINT Id>
CCommand* Split(CImageDocument* doc) {
  return new (std::nothrow) CSplitChannelsCommand(doc, Id);
}
template <UINT Id>
bool CanSplit(CImageDocument* doc) {
  return CSplitChannelsCommand::CanRun(doc, Id);
}

template <class Command>
CCommand* Make(CImageDocument* doc) {
  return new (std::nothrow) Command(doc);
}

CCommand* RotateAsked(CImageDocument* doc) { return new (std::nothrow) CRotateImageCommand(doc, 1); }

bool WholeImage(CImageDocument* doc) { return CWholeImageCommand::CanRun(doc); }

constexpr DocumentCommandRow ROWS[] = {
    {CMD_ID_MODE_BITS, Convert<DOC_MODE_BITS>, RUN_MENU, WaitsForItsDialog},
    {CMD_ID_MODE_GRAY, Convert<DOC_MODE_GRAY>, RUN_MENU, CanConvert<DOC_MODE_GRAY>},
    {CMD_ID_MODE_PALETTED, Convert<DOC_MODE_PALETTED>, RUN_MENU, WaitsForItsDialog},
    {CMD_ID_MODE_INKS, Convert<DOC_MODE_INKS>, RUN_MENU, CanConvert<DOC_MODE_INKS>},
    {CMD_ID_MODE_RGB, Convert<DOC_MODE_RGB>, RUN_MENU, CanConvert<DOC_MODE_RGB>},
    {CMD_ID_MODE_LAB, Convert<DOC_MODE_LAB>, RUN_MENU, CanConvert<DOC_MODE_LAB>},
    {CMD_ID_MODE_CMYK, Convert<DOC_MODE_CMYK>, RUN_MENU, CanConvert<DOC_MODE_CMYK>},
    {CMD_ID_SPLIT_RGB, Split<CMD_ID_SPLIT_RGB>, RUN_SPLIT, CanSplit<CMD_ID_SPLIT_RGB>},
    {CMD_ID_SPLIT_CMYK, Split<CMD_ID_SPLIT_CMYK>, RUN_SPLIT, CanSplit<CMD_ID_SPLIT_CMYK>},
    {CMD_ID_SPLIT_HSB, Split<CMD_ID_SPLIT_HSB>, RUN_SPLIT, CanSplit<CMD_ID_SPLIT_HSB>},
    {CMD_ID_SPLIT_HLS, Split<CMD_ID_SPLIT_HLS>, RUN_SPLIT, CanSplit<CMD_ID_SPLIT_HLS>},
    {CMD_ID_SPLIT_YIQ, Split<CMD_ID_SPLIT_YIQ>, RUN_SPLIT, CanSplit<CMD_ID_SPLIT_YIQ>},
    {CMD_ID_SPLIT_LAB, Split<CMD_ID_SPLIT_LAB>, RUN_SPLIT, CanSplit<CMD_ID_SPLIT_LAB>},
    {CMD_ID_ROTATE_ANY, RotateAsked, RUN_MENU, WholeImage},
    // Canvas Size asks in the canvas dialog, which comes with the colour-mode options.
    {CMD_ID_CANVAS_SIZE, Make<CCropCommand>, RUN_MENU, WaitsForItsDialog},
    {CMD_ID_RESAMPLE, Make<CResampleCommand>, RUN_MENU, WholeImage},
    {CMD_ID_DUPLICATE, Make<CDuplicateCommand>, RUN_MENU, CDuplicateCommand::CanRun},
    {CMD_ID_MIRROR, Make<CFlipHorizontalCommand>, RUN_MENU, WholeImage},
    {CMD_ID_FLIP, Make<CFlipVerticalCommand>, RUN_MENU, WholeImage},
    {CMD_ID_CROP_BORDER, Make<CAutoCropCommand>, RUN_MENU, WholeImage},
    {CMD_ID_CROP_TO_MASK, Make<CCropToMaskCommand>, RUN_MENU, CCropToMaskCommand::CanRun},
    // The crop tool applies its own rectangle.
    {CMD_ID_CROP_TOOL, nullptr, 0, CCropToolCommand::CanRun},
    {CMD_ID_CROP_TO_CONTENT, Make<CCropToContentCommand>, RUN_MENU, WholeImage},
    {CMD_ID_ROTATE_90, Turn<90>, RUN_MENU, WholeImage},
    {CMD_ID_ROTATE_270, Turn<270>, RUN_MENU, WholeImage},
    {CMD_ID_ROTATE_180, Turn<180>, RUN_MENU, WholeImage},
};

const DocumentCommandRow* Find(UINT id) {
  for (const DocumentCommandRow& row : ROWS) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

}  // namespace

int DocumentCommand(CImageDocument* doc, UINT id, int code, void* extra, int onlyAsk) {
  const DocumentCommandRow* row = Find(id);
  if (!row || !doc) return 0;
  if (onlyAsk) return 1;
  if (code == CN_UPDATE_COMMAND_UI) {
    static_cast<CCmdUI*>(extra)->Enable(row->enabled(doc));
    return 1;
  }
  if (code != CN_COMMAND || !row->make || !row->enabled(doc)) return 1;
  CCommand* command = row->make(doc);
  if (!command) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return 1;
  }
  if (!command->Run(row->flags)) delete command;
  return 1;
}
