/*
 * Carries the steps that mask commands share: Prepare merges the floating object, MakeMaskUndo
 * makes the undo record before Do alters pixels, and the Queue methods collect refreshes that
 * FlushRefreshes runs from Done. Settings go through one table, whose keys serve both to find the
 * row and as the string resources that name the entries in the settings file.
 */
#include "document/commands/mask_command.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "automation/recording_driver.h"
#include "document/commands/floating_commands.h"
#include "document/commands/mask_undo.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/outlines.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "framework/core/fw_string.h"

IMPLEMENT_DYNAMIC(CMaskCommand, CImageCommand)

namespace {

constexpr UINT MASK_SETTINGS_SECTION = 6400;

struct MaskSettingRow {
  MaskSettingKey key;
  int32_t defaultValue, minimum, maximum;
};
// The columns are key, default, minimum and maximum: the feather amount defaults to 20 and is held
// to 1 to 300, so a stored 500 loads as 300.
constexpr MaskSettingRow kSettings[] = {
    {MASK_KEY_FEATHER_AMOUNT, 20, 1, 300}, {MASK_KEY_FEATHER_MODE, 3, 0, 3},
    {MASK_KEY_FEATHER_FLAG, 0, 0, 1},      {MASK_KEY_THRESHOLD_LEVEL, 128, 1, 255},
    {MASK_KEY_BORDER_WIDTH, 20, 1, 300},   {MASK_KEY_BORDER_KIND, 0, 0, 1},
    {MASK_KEY_DISTANCE, 10, 1, 200},       {MASK_KEY_BLUR_RADIUS, 5, 1, 50},
    {MASK_KEY_SPREAD_TOLERANCE, 20, 1, 100},
};

const MaskSettingRow& RowOf(MaskSettingKey key) {
  for (const MaskSettingRow& row : kSettings) {
    if (row.key == key) return row;
  }
  // A key without a row gets the feather amount's default and range, so a new key needs a row of
  // its own.
  return kSettings[0];
}

}  // namespace

int32_t MaskSettingLoad(MaskSettingKey key) {
  const MaskSettingRow& row = RowOf(key);
  const CString section(ResLoadString(MASK_SETTINGS_SECTION));
  const CString name(ResLoadString(key));
  return std::clamp<int32_t>(IniGetInt(section, name, row.defaultValue), row.minimum, row.maximum);
}

void MaskSettingSave(MaskSettingKey key, int32_t value) {
  const CString section(ResLoadString(MASK_SETTINGS_SECTION));
  const CString name(ResLoadString(key));
  IniSetInt(section, name, value);
}

void MaskRecordCall(CImageDocument* document, DISPID id) {
  AutoInvoke(&document->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void MaskTellChanged(const DocRecord* record) {
  if (DocIsIdle(record)) ShellHooksOf().maskChanged();
}

int32_t MaskScaledLength(const CImageDocument* document, int32_t length) {
  const double factor = document ? std::min(document->scaleX, document->scaleY) : 1.0;
  return int32_t(std::lround(length * factor));
}

CMaskCommand::CMaskCommand(CImageDocument* doc, CImageView* target)
    : CImageCommand(doc), view(target) {}

DocRecord* CMaskCommand::Record() const { return document ? document->record : nullptr; }

bool CMaskCommand::IsEnabled() { return CanEditMask(document); }

bool CMaskCommand::Prepare() { return MergeFloating(); }

bool CMaskCommand::MakeMaskUndo(UINT textId, bool report) {
  // The old record has to go first; when ReleaseUndo refuses, no new one is made.
  if (!ReleaseUndo() || textId == 0) return false;
  undoRecord = new (std::nothrow) CMaskUndo(document, nullptr, textId);
  if (!undoRecord) {
    if (report) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return false;
  }
  return PrepareUndo();
}

void CMaskCommand::QueueMaskRedraw(CImageView* target, DocRecord* record, const RectL* rect,
                                   int flag) {
  m_maskRedraws.Add(new (std::nothrow) CPendingMaskRedraw(document, target, record, rect, flag));
}

void CMaskCommand::QueueOutlineRefresh(CImageView* target, const RectL* rect, int flag) {
  m_outlineRefreshes.Add(new (std::nothrow) CPendingOutlineRefresh(document, target, rect, flag));
}

bool CMaskCommand::QueueViewInvalidate(CImageView* target, const RectL* rect, int flag) {
  RectL grown;
  if (rect) {
    // The margin goes on a copy, so the caller's rect stays unchanged. The view serves only to
    // size it and is not handed to the queued invalidation.
    grown = *rect;
    DocRectAddHandleMargin(&grown, target);
  }
  return m_viewInvalidations.Add(
      new (std::nothrow) CPendingViewInvalidate(document, rect ? &grown : nullptr, flag));
}

int CMaskCommand::FlushRefreshes() {
  // The |= runs each queue whatever the earlier ones answered; || would skip the later ones after
  // a nonzero answer.
  int answer = m_maskRedraws.Run();
  answer |= m_outlineRefreshes.Run();
  answer |= m_viewInvalidations.Run();
  return answer;
}
