/*
 * Drives three block effects from one class, with a constant row for each that names its keys,
 * defaults, engine function and two behaviour flags. The horizontal and vertical values come from
 * the settings or from a caller, ApplyArguments scales them where the row says so, and BeginApply
 * turns them into the source descriptor. Commit records the values themselves, with the seed added
 * for the row that draws at random.
 */
#include "effects/linked_block_effects.h"

#include <cmath>

#include "automation/dispatch_ids.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "effects/effect_record.h"
#include "effects/engine/block_effects.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/fx_run.h"
#include "foundation/shell_services.h"

IMPLEMENT_DYNAMIC(CLinkedBlockEffect, CSourceEffectCommand)

namespace {

EffectParam Value(UINT key, int32_t def) { return {key, def, 1, 100}; }
EffectParam Link(UINT key) { return {key, 0, 0, 1, true}; }

// The two flags at the end are scaled and seeded, in that order; only the row for 12126 sets both.
const LinkedBlockRow ROW_12135 = {5232, 12135, {Value(91, 10), Value(92, 10), Link(93)},
                                  AUTO_ID_EFFECT_12135, FxMakeBlockRepeat, false, false};
const LinkedBlockRow ROW_12126 = {5247, 12126, {Value(107, 10), Value(108, 10), Link(109)},
                                  AUTO_ID_EFFECT_12126, FxMakeScatter, true, true};
const LinkedBlockRow ROW_12128 = {5251, 12128, {Value(117, 20), Value(118, 20), Link(119)},
                                  AUTO_ID_EFFECT_12128, FxMakeBlockShrink, true, false};

}  // namespace

// The initialisers read r because row is declared last and is not yet bound when they run. The
// command keeps a reference, so the row must outlive it; the rows here are constants that last for
// the whole program.
CLinkedBlockEffect::CLinkedBlockEffect(CImageDocument* doc, const LinkedBlockRow& r)
    : CDialogEffect(doc, r.textId, r.dialogId, FX_TYPES_WITH_PALETTE, 6),
      horizontal(r.params[0].def),
      vertical(r.params[1].def),
      link(r.params[2].def),
      seed(int32_t(FxRandom64())),
      row(r) {}

bool CLinkedBlockEffect::CanApply(CImageDocument* doc) {
  return CanApplyTo(doc, FX_TYPES_WITH_PALETTE, 6);
}

void CLinkedBlockEffect::LoadSettings() {
  horizontal = EffectLoadParam(row.params[0]);
  vertical = EffectLoadParam(row.params[1]);
  link = EffectLoadParam(row.params[2]);
  // A saved pair of 30 and 12 with the link set loads as 30 and 30. The link is applied here only;
  // the later steps use the two values as they stand.
  if (link) vertical = horizontal;
}

void CLinkedBlockEffect::SaveSettings() {
  EffectSaveInt(row.params[0].key, horizontal);
  EffectSaveInt(row.params[1].key, vertical);
  EffectSaveInt(row.params[2].key, link);
}

void CLinkedBlockEffect::ApplyArguments() {
  if (!row.scaled) return;
  // Values of 10 at a scale of 1.5 become 15, and 5 at 0.5 becomes 3. The range of 1 to 100 is not
  // applied again, so 60 at a scale of 2 gives 120.
  horizontal = int32_t(std::lround(horizontal * document->scaleX));
  vertical = int32_t(std::lround(vertical * document->scaleY));
}

void CLinkedBlockEffect::Commit() {
  // The seed is recorded so that a replay can draw the same random sequence. The link is left out
  // because the two values already show its effect.
  if (row.seeded) {
    EffectRecord(document, row.dispatchId, {horizontal, vertical, seed});
  } else {
    EffectRecord(document, row.dispatchId, {horizontal, vertical});
  }
  CSourceEffectCommand::Commit();
}

int CLinkedBlockEffect::BeginApply() {
  if (!(sourceDesc = row.make(sourceType, horizontal, vertical))) return EFFECT_NO_MEMORY;
  // The seed goes into the new descriptor before the base step. The cast keeps the bits of a
  // negative seed.
  if (row.seeded) FxGiveSeed(sourceDesc, uint32_t(seed));
  return CSourceEffectCommand::BeginApply();
}

// Both values must be at most 1; the test also covers a 0 from scaling, such as 1 at a factor of
// 0.4.
bool CLinkedBlockEffect::IsNeutral() { return horizontal <= 1 && vertical <= 1; }

// The result speaks only of the two values: at 10 and 10 with the link set, the row for 12135
// clears the link and still returns false.
bool CLinkedBlockEffect::ResetDefaults() {
  link = 0;
  if (horizontal == row.params[0].def && vertical == row.params[1].def) return false;
  horizontal = row.params[0].def;
  vertical = row.params[1].def;
  return true;
}

CEffect12135::CEffect12135(CImageDocument* doc) : CLinkedBlockEffect(doc, ROW_12135) {}
const LinkedBlockRow& CEffect12135::Row() { return ROW_12135; }

bool CEffect12135::AskParameters() {
  const DocRecord* record = document ? document->record : nullptr;
  // A missing document or record is refused in the same way, and testing it first keeps the later
  // tests from reading through null.
  if (!record || record->mask || !record->objects->editable) {
    ShowFixedWarning();
    return false;
  }
  return CLinkedBlockEffect::AskParameters();
}

CEffect12126::CEffect12126(CImageDocument* doc) : CLinkedBlockEffect(doc, ROW_12126) {}
const LinkedBlockRow& CEffect12126::Row() { return ROW_12126; }

CEffect12128::CEffect12128(CImageDocument* doc) : CLinkedBlockEffect(doc, ROW_12128) {}
const LinkedBlockRow& CEffect12128::Row() { return ROW_12128; }
