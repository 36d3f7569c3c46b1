// The in-place effects of one level table a channel: posterize, bit planes, gamma and
// solarize; the merge of the work area onto itself; and the four channel tables that the user
// edits and keeps in a preset folder.
#pragma once
#include <cstdint>

#include "effects/inplace_classes.h"
#include "platform/base/types.h"

FX_INPLACE_EFFECT(CPosterizeEffect, CRowInPlaceEffect)    // level count
FX_INPLACE_EFFECT(CBitPlaneEffect, CRowInPlaceEffect)     // red, green, blue bit
FX_INPLACE_EFFECT(CGammaEffect, CRowInPlaceEffect)        // gamma in hundredths
FX_INPLACE_EFFECT(CSolarizeEffect, CRowInPlaceEffect)     // threshold

// The work area composited onto itself in merge mode 6; offered on 1-bit images too.
class CSelfCompositeEffect : public CRowInPlaceEffect {
 public:
  explicit CSelfCompositeEffect(CImageDocument* document);
  static bool CanApply(CImageDocument* document);
  static const InPlaceEffectRow& Row();
  int BeginApply() override;
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
};

// Four 256-entry tables: three-byte pixels byte 2 through table 0 and byte 0 through table 2,
// four-byte pixels byte n through table n, one-byte pixels table 0. The folder and name of the
// current preset are kept; the dialog reads and writes the presets.
class CEffect12114 : public CDialogEffect<CInPlaceEffectCommand> {
 public:
  explicit CEffect12114(CImageDocument* document);

  static bool CanApply(CImageDocument* document);
  // The folder (by default the configuration folder's presets folder) and the name; without a
  // remembered name the first preset of the folder, sorted, becomes it. -1 when there is none,
  // else 0.
  int LoadPresets();
  void LoadSettings() override { LoadPresets(); }
  void SaveSettings() override;
  // Form 300, then 301 for each entry (index and the four tables' values), then 302.
  void Commit() override;
  int BeginApply() override;

  uint8_t tables[4][256];
  char presetFolder[MAX_PATH] = {};
  char presetName[MAX_PATH] = {};
};
