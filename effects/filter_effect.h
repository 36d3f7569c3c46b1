// The base of the masked effects whose descriptors also treat the images' attached masks: the
// window filters and the neighbourhood table effects. With a whole-image descriptor the colours
// run through the masks' weights and the masks themselves through the filter built for 8-bit
// masks; without, the colours run alone and the source's mask is copied.
#pragma once
#include <cstdint>
#include <functional>

#include "effects/masked_effect.h"

class CFilterEffectCommand : public CMaskedEffectCommand {
  DECLARE_DYNAMIC(CFilterEffectCommand)
 public:
  CFilterEffectCommand(CImageDocument* document, UINT textId);
  ~CFilterEffectCommand() override;

  // Frees the mask and whole-image descriptors, then the source base's.
  int EndApply() override;
  // Images without attached masks: the source base's run. With masks: the colour run over the
  // first half of the progress, the mask run over the second.
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;

  EffectDesc* maskDesc = nullptr;
  EffectDesc* wholeDesc = nullptr;

 protected:
  // The effect's descriptor for an image type.
  using Factory = std::function<EffectDesc*(int32_t type)>;
  // The factory's descriptors for the source type, for 8-bit masks (with `masks`) and, in
  // whole-image mode, for the source type again: EFFECT_DONE, or EFFECT_NO_MEMORY at the first
  // that cannot be made (those made before stay for EndApply).
  int MakeDescriptors(const Factory& make, bool masks);
  // The mask (with `masks`) and whole-image descriptors alone.
  int MakeMaskDescriptors(const Factory& make, bool masks = true);
};
