// The tone mappings over the work area's histograms, each applied through four 256-entry
// tables: channel levels by ranges and gamma or, in the automatic form, from the histograms
// alone; a stretch of one channel through a low, a middle and a high value; and a mapping of
// picked sample colours to target colours.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/engine/level_tables.h"
#include "effects/engine/tone_tables.h"
#include "effects/histogram_effect.h"

// The histograms as the tone effects read them, wherever they are taken: CMYK's composite as
// darkness, Lab's tables as L, a, b.
class CToneEffectCommand : public CHistogramEffectCommand {
 public:
  using CHistogramEffectCommand::CHistogramEffectCommand;

  // The histogram ask, the tables arranged, then the dialog when `dialogId` is not 0.
  bool AskParameters() override;
  bool Prepare() override;
  // The caller's tables for the work type.
  int BeginApply() override;

  uint8_t toneTables[FX_TABLE_BYTES] = {};

 protected:
  // Between the histograms and the dialog.
  virtual void Asked() {}
  UINT dialogId = 0;

 private:
  void ArrangeHistograms();
};

class CHistogramEffect12156 : public CToneEffectCommand {
 public:
  // `automatic`: no dialog, the tables from the histograms alone.
  CHistogramEffect12156(CImageDocument* document, bool automatic);

  static bool CanApply(CImageDocument* document);
  // Keys 2587, 2588 and 2594 as stored.
  void LoadSettings() override;
  void SaveSettings() override;
  // The automatic form 333; else 259, 328 for each channel, 329.
  void Commit() override;
  int BeginApply() override;
  // The defaults of the image's type; false when every value had them already.
  bool ResetDefaults();

  int32_t autoOnly;
  FxLevelSettings levels = {};
};

class CHistogramEffect12157 : public CToneEffectCommand {
 public:
  explicit CHistogramEffect12157(CImageDocument* document);

  static bool CanApply(CImageDocument* document);
  bool IsEnabled() override { return CanApply(document); }
  bool AcceptsImage() override;
  // Channel 0's first and last occupied levels and their middle, the power curve off; false
  // when they were set already.
  bool AutoRange();
  // Key 2557 as 0 or 1.
  void LoadSettings() override;
  void SaveSettings() override;
  // Form 260: channel, low, middle, high, the power curve.
  void Commit() override;
  int BeginApply() override;
  // The range from a channel's histogram, the option kept.
  void RangeOfChannel(int channel);

  int32_t rangeLow = 0;
  int32_t rangeMid = 127;
  int32_t rangeHigh = 255;
  int32_t rangeOption = 0;
  int32_t histLow = 0;
  int32_t histHigh = 255;

 protected:
  void Asked() override { RangeOfChannel(0); }
};

class CHistogramEffect12178 : public CToneEffectCommand {
 public:
  explicit CHistogramEffect12178(CImageDocument* document);

  static bool CanApply(CImageDocument* document);
  bool IsEnabled() override { return CanApply(document); }
  bool AcceptsImage() override;
  // The colours of the image's type, all channels, nothing picked; false when the channel,
  // the picks and the all-channel switch had their defaults (the colours are not compared).
  bool InitDefaults();
  // Nothing picked.
  bool IsNeutral() override;
  // Form 330 (channel, the picks, all channels), 331 for each colour, 332.
  void Commit() override;
  // The colours converted to the image's model, kept so, then the tables.
  int BeginApply() override;

  // Group g's source at 2g, its target at 2g + 1.
  ColorRec sample[6] = {};
  int32_t picked[3] = {};
  int32_t allChannels = 1;
};
