// One application of an effect, as a Do step or a dialog's preview hands it to ApplyToTarget,
// and the result codes of the effect steps. A plain value on its maker's stack; the images
// belong to whoever made them.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct ImageHeader;

// Results of ApplyToTarget, of the step-list steps and of every Do step.
enum : int {
  EFFECT_DONE = 1,
  EFFECT_CANCELLED = 2,
  EFFECT_NO_MEMORY = 3,
  EFFECT_FAILED = 4,
};

struct EffectTarget {
  ImageHeader* source;
  RectL sourceRect;   // the part read
  RectL bounds;       // valid source pixels: edge pixels repeat beyond it
  RectL sourceImage;  // the whole source
  ImageHeader* destination;
  RectL destinationRect;  // the part written, of the source rect's size
  // The object and preview masks of the masked dialogs' previews; zero in every Do.
  ImageHeader* objectMaskBits;
  intptr_t objectMaskRowBytes;
  ImageHeader* previewMaskBits;
  intptr_t previewMaskRowBytes;
};
