// The base of the source effects that honour the objects' masks: the edit bounds of every
// editable object, a work mask also for tiled work in object mode, and, when the active object
// alone is edited (object mode, the background locked), its pixels and mask both written from
// the result through the document mask, with the whole object kept for undo.
#pragma once
#include "effects/source_effect.h"

class CMaskedEffectCommand : public CSourceEffectCommand {
  DECLARE_DYNAMIC(CMaskedEffectCommand)
 public:
  CMaskedEffectCommand(CImageDocument* document, UINT textId);

  // SourceEffectCheck.
  bool IsEnabled() override;
  int Do() override;
  // On an idle document in object mode whose active object has a mask, its outlines in the
  // active view follow first.
  void Done(int result) override;
  // An object undo record of the active object when it alone is edited through its mask,
  // else the base's rectangle record.
  bool PrepareArea() override;
  void GetEditBounds(DocRecord* record, RectL* out) override;
  bool MasksOverlap() override;
  bool PrepareWorkMask() override;
  // For the effects that transform the target's images themselves; the base does nothing: 0.
  virtual int ApplyImages(DrawContext* ctx, ImageHeader* source, ImageHeader* destination,
                          const RectL& rect);

  // One block of result over the rect: into the active object (pixels and mask, through the
  // document mask) when the result carries the scratch mask of that case, else into the edit
  // targets through the document mask. EFFECT_DONE, or EFFECT_FAILED when a write fails.
  int WriteBack(DrawContext* ctx, DocRecord* record, ImageHeader* result, const RectL& rect);
};
