/*
 * Drives an in-place effect entirely from its row: settings, reset, recording and the engine
 * description all read the same parameter array. The row is held by reference and must outlive the
 * command.
 */
#include "effects/inplace_classes.h"

#include "effects/effect_record.h"

CRowInPlaceEffect::CRowInPlaceEffect(CImageDocument* doc, const InPlaceEffectRow& r, UINT text)
    : CDialogEffect(doc, text, r.dialogId, r.types, r.typeCount), row(r) {}

bool CRowInPlaceEffect::CanApplyRow(CImageDocument* doc, const InPlaceEffectRow& r) {
  return CanApplyTo(doc, r.types, r.typeCount);
}

bool CRowInPlaceEffect::AskParameters() {
  return row.dialogId ? CDialogEffect::AskParameters() : CInPlaceEffectCommand::AskParameters();
}

void CRowInPlaceEffect::LoadSettings() {
  for (int i = 0; i < row.count; ++i)
    if (row.params[i].key) param[i] = EffectLoadParam(row.params[i]);
}

void CRowInPlaceEffect::SaveSettings() {
  for (int i = 0; i < row.count; ++i)
    if (row.params[i].key) EffectSaveInt(row.params[i].key, param[i]);
}

bool CRowInPlaceEffect::ResetDefaults() {
  return EffectResetParams(row.params, row.count, param);
}

void CRowInPlaceEffect::Commit() {
  EffectRecordValues(document, row.dispatchId, param, row.count);
  CInPlaceEffectCommand::Commit();
}

int CRowInPlaceEffect::BeginApply() {
  // The description is built from the current parameters before the base starts the application,
  // and a null one ends the run there.
  if (!(desc = row.make(workType, param))) return EFFECT_NO_MEMORY;
  return CInPlaceEffectCommand::BeginApply();
}

bool CRowInPlaceEffect::IsNeutral() {
  // A row without its own test leaves the answer to the in-place base.
  return row.neutral ? row.neutral(param) : CInPlaceEffectCommand::IsNeutral();
}
