/*
 * Runs the shadow command from stored settings, dialog or script arguments through to rendering,
 * undo and recording. All routes fill `params`, which also holds a preview's undo record: Do takes
 * over that record or renders to get one, and the destructor drops what was left.
 */
#include "document/commands/object_shadow_command.h"

#include <algorithm>
#include <cmath>

#include "automation/auto_arguments.h"
#include "automation/recording_driver.h"
#include "color/convert.h"
#include "document/commands/mask_command.h"
#include "document/commands/object_ids.h"
#include "document/commands/undo_record.h"
#include "document/composite.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/selection.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "framework/core/fw_string.h"

IMPLEMENT_DYNAMIC(CObjectShadowCommand, CObjectCommand)

namespace {

constexpr UINT SETTINGS_SECTION = 6443;
constexpr UINT KEY_COLOR = 6450;

// While this is null, AskParameters ends as it does on Cancel.
ShadowDialogRunner g_dialogRunner = nullptr;

// A whole-number setting: its key, the field it fills and the values the dialog gives.
struct SettingRow {
  UINT key;
  int32_t ShadowParams::*field;
  int32_t minimum, maximum;
};
// Load and Save both walk this table, so a new whole-number setting needs one row here. The
// colour, key 6450, is handled apart.
constexpr SettingRow kSettings[] = {
    {6444, &ShadowParams::offsetX, 0, SHADOW_MAX_OFFSET},
    {6445, &ShadowParams::offsetY, 0, SHADOW_MAX_OFFSET},
    {6446, &ShadowParams::direction, SHADOW_LEFT_UP, SHADOW_RIGHT_DOWN},
    {6447, &ShadowParams::opacity, 0, 100},
    {6448, &ShadowParams::featherWidth, 0, SHADOW_MAX_FEATHER},
    {6449, &ShadowParams::colorChoice, SHADOW_BLACK, SHADOW_CUSTOM},
    {6451, &ShadowParams::featherKind, 0, SHADOW_FEATHER_SMOOTH},
    {6452, &ShadowParams::linkXY, 0, 1},
    {6453, &ShadowParams::livePreview, 0, 1},
    {6454, &ShadowParams::featherMode, 0, 1},
};

// Halves round away from zero: 15 at a factor of 0.5 is 7.5 and becomes 8.
int32_t Scaled(int32_t value, double factor) { return int32_t(std::lround(value * factor)); }

}  // namespace

ShadowDialogRunner ShadowSetDialogRunner(ShadowDialogRunner runner) {
  const ShadowDialogRunner previous = g_dialogRunner;
  g_dialogRunner = runner;
  return previous;
}

CObjectShadowCommand::CObjectShadowCommand(CImageDocument* doc)
    : CObjectCommand(doc), params(ShadowDefaults(doc ? doc->record : nullptr)) {}

CObjectShadowCommand::~CObjectShadowCommand() {
  ShadowDropPreview(&params);
  ShadowFreePreview(&params);
}

void CObjectShadowCommand::LoadSettings() {
  const CString section(ResLoadString(SETTINGS_SECTION));
  const ShadowParams defaults = ShadowDefaults(params.record);
  for (const SettingRow& row : kSettings) {
    const int32_t value = IniGetInt(section, CString(ResLoadString(row.key)), defaults.*row.field);
    // A stored value outside the row's range is pulled to its nearer end: an opacity of 250 loads
    // as 100.
    params.*row.field = std::clamp(value, row.minimum, row.maximum);
  }
  IniGetRgb(section, CString(ResLoadString(KEY_COLOR)), &params.shadowColor, &defaults.shadowColor);
}

void CObjectShadowCommand::SaveSettings() {
  const CString section(ResLoadString(SETTINGS_SECTION));
  for (const SettingRow& row : kSettings)
    IniSetInt(section, CString(ResLoadString(row.key)), params.*row.field);
  IniSetRgb(section, CString(ResLoadString(KEY_COLOR)), &params.shadowColor);
}

bool CObjectShadowCommand::AskParameters() {
  // Set before the dialog runs, because a preview works on the record in `params`.
  params.record = document->record;
  if (g_dialogRunner && g_dialogRunner(this)) return true;
  ShadowDropPreview(&params);
  return false;
}

// Scales `params` in place, so a second call on the same values would scale them twice.
void CObjectShadowCommand::ApplyArguments() {
  params.offsetX = Scaled(params.offsetX, document->scaleX);
  params.offsetY = Scaled(params.offsetY, document->scaleY);
  params.featherWidth = MaskScaledLength(document, params.featherWidth);
}

void ShadowRecordedColour(const ShadowParams* p, int32_t out[5]) {
  const ColorRec colour = ShadowColorOf(p);
  // Conversion reads `colour` and writes this copy, so source and result do not share storage. The
  // models that need no conversion go out through the copy unchanged.
  ColorRec sent = colour;
  switch (colour.model) {
    case CLR_CMYK:
    case CLR_BW:
    case CLR_GRAY: break;
    case CLR_LAB_OFFSET: ClrConvert(&sent, CLR_LAB, &colour); break;
    default: ClrConvert(&sent, CLR_RGB, &colour); break;
  }
  AutoRecordedColour(sent, out);
}

void CObjectShadowCommand::Commit() {
  // The selection goes first, as the shadow call names no objects itself.
  RecordObjectSelection(this);
  int32_t c[5];
  ShadowRecordedColour(&params, c);
  // Seven numbers and the colour's five make the 12 arguments that ObjectShadow reads back by
  // position; the type list, this order and that reader must change together.
  AutoInvoke(&document->recorder, AUTO_ID_OBJECT_SHADOW, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_COLOUR,
             params.direction, params.offsetX, params.offsetY, params.featherWidth,
             params.featherKind, params.featherMode, params.opacity, c[0], c[1], c[2], c[3], c[4]);
  CObjectCommand::Commit();
}

int CObjectShadowCommand::Do() {
  DocRecord* record = document->record;
  params.record = record;
  RectL before = {0, 0, -1, 0};
  DocSelectionBounds(&before, record);
  // A preview's shadows are already in the document, so rendering again would add a second set. A
  // failed render ends the run before the document is marked modified.
  if (!params.previewUndo && !ShadowRender(&params, 0)) return 0;
  CUndoRecord* made = params.previewUndo;
  // Cleared so that `params` does not keep a pointer to a record the command now owns or has
  // deleted.
  params.previewUndo = nullptr;
  if (ReleaseUndo()) {
    undoRecord = made;
  } else {
    // The command keeps no undo data here, so nothing else would free the record.
    delete made;
  }
  RectL after = before;
  DocSelectionBounds(&after, record);
  // Covers the selection's bounds from both before and after the render, for Done to mark dirty.
  RectUnion(&changedArea, &before, &after);
  DocSetModified(record, 1);
  return 1;
}

void CObjectShadowCommand::Done(int value) {
  DocRecord* record = document->record;
  if (value && DocIsIdle(record)) {
    DocAddDirtyRect(record, &changedArea);
    ShellHooksOf().notifyPanels(PANEL_FLOATING_CHANGED, 0);
  }
  // Called for a failed run or a busy record as well; just the dirty area and the panel notice
  // depend on those.
  DoneRedraw(value);
}
