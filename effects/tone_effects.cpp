/*
 * Turns histograms and user settings into four byte tables and has the engine map the image
 * through them. The base command gets the histograms, rearranges them once for CMYK and Lab, and
 * only then opens the dialog, so the dialog and the table builders read the same layout. Each
 * effect fills toneTables in its own BeginApply and then calls the base's, which makes the
 * descriptor from them. Commit records the settings as automation calls before the base commits.
 * The levels effect takes its limits from the image type, while the range and sample effects also
 * check the type against a list.
 */
#include "effects/tone_effects.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "automation/dispatch_ids.h"
#include "color/convert.h"
#include "effects/effect_checks.h"
#include "effects/effect_dialog.h"
#include "effects/effect_record.h"
#include "effects/effect_settings.h"
#include "platform/base/bytes.h"
#include "raster/image_rec.h"

namespace {

constexpr UINT STR_LEVELS = 7927;
constexpr UINT STR_RANGE = 7928;
constexpr UINT STR_SAMPLES = 7945;
constexpr UINT KEY_AUTO_LOW = 2587;
constexpr UINT KEY_AUTO_HIGH = 2588;
constexpr UINT KEY_USE_AUTO = 2594;
constexpr UINT KEY_RANGE_OPTION = 2557;
constexpr int32_t TYPES_NO_LAB[] = {1, 3, 5, 10, 99};

bool NoLab(CImageDocument* doc) { return EffectTypeIn(EffectBaseType(doc), TYPES_NO_LAB); }

// A key read as stored.
int32_t LoadAsStored(UINT key, int32_t current) {
  // The limits span all of int32_t, so no stored value lies outside them; the current value serves
  // as the default.
  return EffectLoadParam({key, current, INT32_MIN, INT32_MAX});
}

// The levels' defaults and limits: Lab L 0..100, a and b -60..60; bytes otherwise.
FxLevelSettings LevelDefaults(int32_t type) {
  // The zero fill also sets mode and useAuto to 0, the values ResetDefaults goes back to.
  FxLevelSettings s = {};
  for (int c = 0; c < FX_LEVEL_CHANNELS; ++c) {
    const int32_t low = type == IMG_LAB24 ? (c == 0 ? 0 : -60) : 0;
    const int32_t high = type == IMG_LAB24 ? (c == 0 ? 100 : 60) : 255;
    s.inLow[c] = s.outLow[c] = s.limitLow[c] = low;
    s.inHigh[c] = s.outHigh[c] = s.limitHigh[c] = high;
    s.gamma[c] = 100;
  }
  s.autoLow = s.autoHigh = 5;
  return s;
}

}  // namespace

bool CToneEffectCommand::AskParameters() {
  if (!CHistogramEffectCommand::AskParameters()) return false;
  // The order matters: Asked may read the histograms, as the range effect does to set its first
  // range, and the dialog then starts from those values.
  ArrangeHistograms();
  Asked();
  // Without a dialog, as in automatic levels, the ask succeeds at once.
  return !dialogId || EffectRunDialog(this, dialogId) == FX_DIALOG_OK;
}

bool CToneEffectCommand::Prepare() {
  // Read before the base runs, so that nothing the base does to the flag changes the choice. When
  // the parameters were asked for, the tables are arranged already, and a second pass would spoil
  // them: CMYK's composite would be reversed back and Lab's L would be lost.
  const bool histograms = !asked;
  if (!CHistogramEffectCommand::Prepare()) return false;
  if (histograms) ArrangeHistograms();
  return true;
}

int CToneEffectCommand::BeginApply() {
  // toneTables must be filled by now, so a derived BeginApply builds its tables first and calls
  // this last.
  if (!(desc = FxCreateTableMap(workType, toneTables))) return EFFECT_NO_MEMORY;
  return CHistogramEffectCommand::BeginApply();
}

void CToneEffectCommand::ArrangeHistograms() {
  switch (EffectBaseType(document)) {
    case IMG_CMYK32:
      // Only the composite, table 0, is turned round; the ink tables keep their order.
      ReverseHistogram(0);
      break;
    case IMG_LAB24: {
      // Stored as bytes L, a, b: tables 3, 2, 1.
      uint32_t* h = histogram;
      // Table 1 is saved first because the copies below overwrite it. Tables T0, T1, T2, T3 end as
      // T3, T2, T1, T1: the composite gives way to L, and the last table repeats b.
      uint32_t b[256];
      std::memcpy(b, h + 256, sizeof b);
      std::memcpy(h, h + 768, sizeof b);
      std::memcpy(h + 256, h + 512, sizeof b);
      std::memcpy(h + 512, b, sizeof b);
      std::memcpy(h + 768, b, sizeof b);
      break;
    }
    default:
      break;
  }
}

CHistogramEffect12156::CHistogramEffect12156(CImageDocument* doc, bool automatic)
    : CToneEffectCommand(doc, STR_LEVELS),
      autoOnly(automatic),
      levels(LevelDefaults(EffectBaseType(doc))) {
  // The automatic form keeps dialogId at 0, which makes AskParameters skip the dialog.
  if (!automatic) dialogId = 12156;
}

bool CHistogramEffect12156::CanApply(CImageDocument* doc) { return HistogramEffectCheck(doc); }

// Only the automatic settings outlive the command; ranges, gamma and mode start from the type's
// defaults each time.
void CHistogramEffect12156::LoadSettings() {
  levels.autoLow = LoadAsStored(KEY_AUTO_LOW, levels.autoLow);
  levels.autoHigh = LoadAsStored(KEY_AUTO_HIGH, levels.autoHigh);
  levels.useAuto = LoadAsStored(KEY_USE_AUTO, levels.useAuto);
}

void CHistogramEffect12156::SaveSettings() {
  EffectSaveInt(KEY_AUTO_LOW, levels.autoLow);
  EffectSaveInt(KEY_AUTO_HIGH, levels.autoHigh);
  EffectSaveInt(KEY_USE_AUTO, levels.useAuto);
}

void CHistogramEffect12156::Commit() {
  const FxLevelSettings& s = levels;
  if (autoOnly) {
    EffectRecord(document, AUTO_ID_AUTO_LEVELS, {s.autoLow, s.autoHigh});
  } else {
    // The first call carries the settings common to all channels, each channel call names its
    // channel by index, and the closing call needs no arguments.
    EffectRecord(document, AUTO_ID_LEVELS_BEGIN, {s.mode, s.autoLow, s.autoHigh, s.useAuto});
    for (int32_t c = 0; c < FX_LEVEL_CHANNELS; ++c) {
      EffectRecord(document, AUTO_ID_LEVELS_CHANNEL,
                   {c, s.inLow[c], s.inHigh[c], s.outLow[c], s.outHigh[c], s.gamma[c]});
    }
    EffectRecord(document, AUTO_ID_LEVELS, {});
  }
  CToneEffectCommand::Commit();
}

int CHistogramEffect12156::BeginApply() {
  // Both builders read the arranged histograms, so AskParameters or Prepare has to come first.
  if (autoOnly)
    FxBuildAutoLevelTables(toneTables, workType, histogram, levels.autoLow, levels.autoHigh);
  else
    FxBuildLevelTables(toneTables, workType, histogram, levels);
  return CToneEffectCommand::BeginApply();
}

bool CHistogramEffect12156::ResetDefaults() {
  // Starting from a copy keeps the limits, which the comparison below covers too. For Lab, channel
  // 1 goes back to -60..60 and not to 0..255.
  FxLevelSettings fresh = levels;
  for (int c = 0; c < FX_LEVEL_CHANNELS; ++c) {
    fresh.inLow[c] = fresh.outLow[c] = levels.limitLow[c];
    fresh.inHigh[c] = fresh.outHigh[c] = levels.limitHigh[c];
    fresh.gamma[c] = 100;
  }
  fresh.autoLow = fresh.autoHigh = 5;
  fresh.mode = 0;
  fresh.useAuto = 0;
  if (std::memcmp(&fresh, &levels, sizeof fresh) == 0) return false;
  levels = fresh;
  return true;
}

CHistogramEffect12157::CHistogramEffect12157(CImageDocument* doc)
    : CToneEffectCommand(doc, STR_RANGE) {
  dialogId = 12157;
}

bool CHistogramEffect12157::CanApply(CImageDocument* doc) {
  return HistogramEffectCheck(doc) && NoLab(doc);
}

bool CHistogramEffect12157::AcceptsImage() { return NoLab(document); }

// Leaves `channel` alone, so a caller that switches channels sets it as well.
void CHistogramEffect12157::RangeOfChannel(int which) {
  histLow = rangeLow = FirstHistogramEntry(which);
  histHigh = rangeHigh = LastHistogramEntry(which);
  // Whole-number division rounds the middle down: 10 and 201 give 105.
  rangeMid = (histLow + histHigh) / 2;
}

bool CHistogramEffect12157::AutoRange() {
  const int first = FirstHistogramEntry(0), last = LastHistogramEntry(0);
  // The middle is worked out just as RangeOfChannel does it, so a second call in a row finds
  // nothing to change and returns false.
  if (channel == 0 && rangeLow == first && rangeHigh == last && rangeMid == (first + last) / 2 &&
      rangeOption == 0)
    return false;
  channel = 0;
  RangeOfChannel(0);
  rangeOption = 0;
  return true;
}

// Only the option is remembered; the range is taken afresh from the image's histogram in Asked.
void CHistogramEffect12157::LoadSettings() {
  rangeOption = EffectLoadParam({KEY_RANGE_OPTION, 0, 0, 1, true});
}

void CHistogramEffect12157::SaveSettings() { EffectSaveInt(KEY_RANGE_OPTION, rangeOption); }

void CHistogramEffect12157::Commit() {
  EffectRecord(document, AUTO_ID_HISTOGRAM_RANGE,
               {channel, rangeLow, rangeMid, rangeHigh, rangeOption});
  CToneEffectCommand::Commit();
}

int CHistogramEffect12157::BeginApply() {
  FxBuildRangeTables(toneTables, workType, channel, rangeLow, rangeMid, rangeHigh, rangeOption);
  return CToneEffectCommand::BeginApply();
}

CHistogramEffect12178::CHistogramEffect12178(CImageDocument* doc)
    : CToneEffectCommand(doc, STR_SAMPLES) {
  dialogId = 12178;
  // A false pick, so that InitDefaults does not take the fresh members for finished defaults and
  // return before it fills in the colours; it clears the pick again.
  picked[0] = 1;
  InitDefaults();
}

bool CHistogramEffect12178::CanApply(CImageDocument* doc) {
  return HistogramEffectCheck(doc) && NoLab(doc);
}

bool CHistogramEffect12178::AcceptsImage() { return NoLab(document); }

bool CHistogramEffect12178::InitDefaults() {
  if (channel == 0 && !picked[0] && !picked[1] && !picked[2] && allChannels == 1) return false;
  ColorRec groups[3];
  bool known = true;
  switch (EffectBaseType(document)) {
    case IMG_RGB24:
    case IMG_PALETTED:
      groups[0] = ClrPlain(CLR_RGB, 0, 0, 0, 0);
      groups[1] = ClrPlain(CLR_RGB, 127, 127, 127, 0);
      groups[2] = ClrPlain(CLR_RGB, 255, 255, 255, 0);
      break;
    case IMG_CMYK32:
      groups[0] = ClrPlain(CLR_CMYK, 0, 0, 0, 0);
      groups[1] = ClrPlain(CLR_CMYK, 50, 36, 36, 16);
      groups[2] = ClrPlain(CLR_CMYK, 240, 240, 240, 240);
      break;
    case IMG_GRAY8:
    case IMG_MASK8:
      groups[0] = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
      groups[1] = ClrPlain(CLR_GRAY, 127, 0, 0, 0);
      groups[2] = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
      break;
    default:
      // For other types the colours stay as they are, but the channel and the picks are still
      // reset.
      known = false;
      break;
  }
  if (known) {
    // Source and target start equal, so a group asks for no change until one of them is altered.
    for (int g = 0; g < 3; ++g) sample[2 * g] = sample[2 * g + 1] = groups[g];
  }
  allChannels = 1;
  channel = 0;
  std::fill(picked, picked + 3, 0);
  return true;
}

bool CHistogramEffect12178::IsNeutral() {
  // Only the value 1 counts as picked.
  return picked[0] != 1 && picked[1] != 1 && picked[2] != 1;
}

void CHistogramEffect12178::Commit() {
  EffectRecord(document, AUTO_ID_SAMPLES_BEGIN,
               {channel, picked[0], picked[1], picked[2], allChannels});
  for (int32_t i = 0; i < 6; ++i) {
    // Works on a copy, so recording leaves the sample's own model and components as they were.
    ColorRec c = sample[i];
    int32_t v[4] = {c.comp[0], c.comp[1], c.comp[2], c.comp[3]};
    switch (c.model) {
      case CLR_CMYK:
        break;
      case CLR_BW:
        // This model's four component bytes are recorded as one little-endian 32-bit value.
        v[0] = int32_t(LeGetU32(c.comp));
        v[1] = v[2] = v[3] = 0;
        break;
      case CLR_GRAY:
        v[1] = v[2] = v[3] = 0;
        break;
      default:
        ClrConvert(&c, CLR_RGB, &sample[i]);
        c.model = CLR_RGB;
        // RGB components are stored blue first but recorded red first: bytes 10, 20, 30 go out as
        // 30, 20, 10.
        v[0] = c.comp[2];
        v[1] = c.comp[1];
        v[2] = c.comp[0];
        v[3] = 0;
        break;
    }
    EffectRecord(document, AUTO_ID_SAMPLE_COLOUR, {i, c.model, v[0], v[1], v[2], v[3]});
  }
  EffectRecord(document, AUTO_ID_SAMPLES, {});
  CToneEffectCommand::Commit();
}

int CHistogramEffect12178::BeginApply() {
  const int32_t type = EffectBaseType(document);
  const int model = type == IMG_CMYK32                          ? CLR_CMYK
                    : type == IMG_GRAY8 || type == IMG_MASK8 ? CLR_GRAY
                                                                : CLR_RGB;
  // Sources first, then targets.
  for (int i : {0, 2, 4, 1, 3, 5}) {
    // Converted samples are kept, so a repeated run finds the model matching and does not convert
    // them again.
    if (sample[i].model == model) continue;
    // The copy keeps the source intact while the conversion writes over the sample.
    const ColorRec from = sample[i];
    ClrConvert(&sample[i], model, &from);
  }
  FxSampleGroup groups[3];
  for (int g = 0; g < 3; ++g) groups[g] = {picked[g], sample[2 * g], sample[2 * g + 1]};
  // With all channels on, the chosen channel is ignored and 0 is passed.
  FxBuildSampleTables(toneTables, workType, allChannels == 1 ? 0 : channel, groups, 3);
  return CToneEffectCommand::BeginApply();
}
