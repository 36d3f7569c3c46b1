// The block effects with linked sizes: block repeat (copies across and down), scatter
// (horizontal and vertical range) and block shrink (block width and height), tiled source
// effects with a horizontal and a vertical value that a link flag can make equal. The two whose
// values are pixel sizes take values given by a script in the document's units; block repeat
// refuses a masked or locked background.
#pragma once
#include <cstdint>

#include "effects/effect_class.h"
#include "effects/effect_settings.h"
#include "effects/source_effect.h"
#include "platform/ole/dispatch.h"

struct LinkedBlockRow {
  UINT textId;
  UINT dialogId;
  EffectParam params[3];  // horizontal, vertical, link
  DISPID dispatchId;
  EffectDesc* (*make)(int32_t type, int32_t horizontal, int32_t vertical);
  bool scaled;  // ApplyArguments takes the values from the document's units
  bool seeded;  // the run draws at random from the command's seed, recorded after the values
};

class CLinkedBlockEffect : public CDialogEffect<CSourceEffectCommand> {
  DECLARE_DYNAMIC(CLinkedBlockEffect)
 public:
  CLinkedBlockEffect(CImageDocument* document, const LinkedBlockRow& row);

  // EffectCheckWork and a base image of type 1, 3, 5, 10, 11 or 99.
  static bool CanApply(CImageDocument* document);
  // The values held to 1..100; with the link set the vertical takes the horizontal.
  void LoadSettings() override;
  void SaveSettings() override;
  // The values times the document's scale factors, halves away from zero (scaled rows).
  void ApplyArguments() override;
  void Commit() override;
  int BeginApply() override;
  bool IsNeutral() override;
  // Clears the link, then the default values; false when they were set already.
  bool ResetDefaults();

  int32_t horizontal;
  int32_t vertical;
  int32_t link;
  int32_t seed;  // a new command's is drawn from the engine's generator
  const LinkedBlockRow& row;
};

// Repeats the area as copies across and down; refuses a document mask or a locked background
// with the fixed warning.
class CEffect12135 : public CLinkedBlockEffect {
 public:
  explicit CEffect12135(CImageDocument* document);
  static const LinkedBlockRow& Row();
  bool AskParameters() override;
};

// Scatters pixels within a horizontal and a vertical range, at random from the seed.
class CEffect12126 : public CLinkedBlockEffect {
 public:
  explicit CEffect12126(CImageDocument* document);
  static const LinkedBlockRow& Row();
};

// Works in blocks of a width and a height.
class CEffect12128 : public CLinkedBlockEffect {
 public:
  explicit CEffect12128(CImageDocument* document);
  static const LinkedBlockRow& Row();
};
