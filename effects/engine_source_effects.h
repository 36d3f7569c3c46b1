// The source effects whose pixel work is one engine descriptor (or, for the spherical
// distortion, one engine pass): field lines, colour halftone, the frequency band filter, noise,
// the spherical distortion, soften and tint, oil paint, the directional blur, spin and zoom
// blur and relief. Each keeps its values in the settings file, records them in one call and
// hands them to its engine factory in BeginApply.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/effect_class.h"
#include "effects/masked_effect.h"
#include "effects/source_effect.h"

struct ImageHeader;

// Field lines: the rows of one parity rebuilt from their neighbours (mode 0..3).
class CEffect12107 : public CDialogEffect<CSourceEffectCommand> {
  DECLARE_DYNAMIC(CEffect12107)
 public:
  explicit CEffect12107(CImageDocument* document);
  static bool CanApply(CImageDocument* document);
  void LoadSettings() override;
  void SaveSettings() override;
  void Commit() override;
  int BeginApply() override;

  int32_t mode = 0;
};

// Colour halftone of RGB images: the dot radius and three screen angles; a fourth angle is
// kept in the settings file only.
class CEffect12109 : public CDialogEffect<CSourceEffectCommand> {
  DECLARE_DYNAMIC(CEffect12109)
 public:
  explicit CEffect12109(CImageDocument* document);
  static bool CanApply(CImageDocument* document);
  void LoadSettings() override;
  void SaveSettings() override;
  void Commit() override;
  int BeginApply() override;

  int32_t radius = 5;
  int32_t angle1 = 0;
  int32_t angle2 = 30;
  int32_t angle3 = 60;
  int32_t angle4 = 45;
};

// The frequency band filter: an inner and an outer size and the gains inside, between and
// beyond them. A dialog's preview sets the flag, and the engine leaves the spectrum image in
// the reference for it.
class CEffect12138 : public CDialogEffect<CSourceEffectCommand> {
  DECLARE_DYNAMIC(CEffect12138)
 public:
  explicit CEffect12138(CImageDocument* document);
  ~CEffect12138() override;
  static bool CanApply(CImageDocument* document);
  // The outer size is held to inner..256.
  void LoadSettings() override;
  void SaveSettings() override;
  void Commit() override;
  int BeginApply() override;
  bool ResetDefaults();

  int32_t inner = 25;
  int32_t outer = 50;
  int32_t gainA = 100;
  int32_t gainB = 100;
  int32_t gainC = 100;
  ImageHeader* previewImage = nullptr;  // the command's while it holds one
  int32_t previewFlag = 0;
};

// Noise: amplitude (B), density (A), kind 0..2 (the engine's kinds 1..3) and the per-channel
// flag, drawn from a seed that a new command takes from the engine's generator and records.
class CNoiseEffect : public CDialogEffect<CSourceEffectCommand> {
  DECLARE_DYNAMIC(CNoiseEffect)
 public:
  explicit CNoiseEffect(CImageDocument* document);
  static bool CanApply(CImageDocument* document);
  void LoadSettings() override;
  void SaveSettings() override;
  void Commit() override;
  int BeginApply() override;
  bool ResetDefaults();

  int32_t valueA = 50;  // density
  int32_t valueB = 50;  // amplitude
  int32_t kind = 0;
  int32_t flag = 0;
  int32_t seed;
};

// The spherical distortion of the area about its centre: amount -100..100, mode 0 both axes,
// 1 rows only, 2 columns only; palette images too.
class CEffect12141 : public CDialogEffect<CSourceEffectCommand> {
  DECLARE_DYNAMIC(CEffect12141)
 public:
  explicit CEffect12141(CImageDocument* document);
  static bool CanApply(CImageDocument* document);
  void LoadSettings() override;
  void SaveSettings() override;
  void Commit() override;
  // The engine pass: 1 done; otherwise reported, 2 for a cancel and 4 for any other result.
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
  bool ResetDefaults();

  int32_t amount = 25;
  int32_t mode = 0;
};

// Soften and tint towards the effect's own colour or the paint colour.
class CEffect12129 : public CDialogEffect<CSourceEffectCommand> {
  DECLARE_DYNAMIC(CEffect12129)
 public:
  explicit CEffect12129(CImageDocument* document);
  static bool CanApply(CImageDocument* document);
  void LoadSettings() override;
  void SaveSettings() override;
  // The amounts, the switch, then the colour by its model.
  void Commit() override;
  // The colour in the work type's model (RGB, CMYK, grey or offset Lab); 4 for another type.
  int BeginApply() override;
  // The colour compared in RGB with black.
  bool ResetDefaults();

  int32_t tint = 40;
  int32_t soften = 90;
  int32_t ownColour = 0;
  ColorRec colour;
};

// Oil paint: the window size, or with the flag the size at 150 dots per inch scaled to the
// base image's resolution.
class CEffect12167 : public CDialogEffect<CSourceEffectCommand> {
  DECLARE_DYNAMIC(CEffect12167)
 public:
  explicit CEffect12167(CImageDocument* document);
  static bool CanApply(CImageDocument* document);
  void LoadSettings() override;
  void SaveSettings() override;
  void Commit() override;
  int BeginApply() override;
  bool ResetDefaults();

  int32_t size = 3;
  int32_t flag = 1;
};

// The directional blur of the masked area: length, angle and edge mode, edge mode 1 taking
// the paper colour.
class CEffect12169 : public CDialogEffect<CMaskedEffectCommand> {
  DECLARE_DYNAMIC(CEffect12169)
 public:
  explicit CEffect12169(CImageDocument* document);
  static bool CanApply(CImageDocument* document);
  // An edge mode outside 0..2 reads 0.
  void LoadSettings() override;
  void SaveSettings() override;
  void Commit() override;
  int BeginApply() override;
  // The descriptor's form chosen for the target's images, then the base's run.
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
  // False when the length and the angle are the defaults already.
  bool ResetDefaults();

  int32_t length = 5;
  int32_t angle = 0;
  int32_t edgeMode = 0;
  ColorRec colour;
};

// Spin (mode 0) or zoom (1) blur about a centre in image coordinates, which a new command
// puts at the middle of the base image.
class CEffect12179 : public CDialogEffect<CSourceEffectCommand> {
  DECLARE_DYNAMIC(CEffect12179)
 public:
  explicit CEffect12179(CImageDocument* document);
  static bool CanApply(CImageDocument* document);
  void LoadSettings() override;
  void SaveSettings() override;
  void Commit() override;
  int BeginApply() override;
  // The centre at the middle of the work rect, amount 5, spin.
  bool ResetDefaults();

  int32_t mode = 0;
  int32_t centreX = 0;
  int32_t centreY = 0;
  int32_t amount = 5;
};

// Relief: radius, angle, amount and colour mode (3 over the paper colour).
class CWindowEffect12165 : public CDialogEffect<CSourceEffectCommand> {
  DECLARE_DYNAMIC(CWindowEffect12165)
 public:
  explicit CWindowEffect12165(CImageDocument* document);
  static bool CanApply(CImageDocument* document);
  void LoadSettings() override;
  void SaveSettings() override;
  void Commit() override;
  int BeginApply() override;
  bool ResetDefaults();

  int32_t radius = 2;
  int32_t angle = 0;
  int32_t amount = 100;
  int32_t colourMode = 0;
};
