// The effects whose work is a list of filter steps that their dialog queues and that the
// command replays in order over the composite, through one scratch image that the steps write
// in turn: the step-list base and its three classes, which keep two step values each. The
// command owns its step nodes.
#pragma once
#include <cstdint>

#include "effects/effect_class.h"
#include "effects/effect_settings.h"
#include "effects/source_effect.h"
#include "platform/ole/dispatch.h"

// One queued step: its kind and its three values.
struct StepNode {
  int32_t kind;
  int32_t a, b, c;
  StepNode* next;
};

class CStepListEffectCommand : public CSourceEffectCommand {
  DECLARE_DYNAMIC(CStepListEffectCommand)
 public:
  CStepListEffectCommand(CImageDocument* document, UINT textId);
  ~CStepListEffectCommand() override;

  // StepEffectCheck, and StepImageCheck.
  bool IsEnabled() override;
  bool AcceptsImage() override;
  // The steps oldest first from the target's source into its destination; the source copied
  // when there is none.
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
  // True: every step, and the copy of a list without steps, writes the whole destination rect.
  bool FillsTarget() override;
  // One step of a kind with values a, b, c from the source rect into the destination rect,
  // the source's whole rect as bounds: 1, 2 cancelled, 3 out of memory, 4 failed (kind 5 and
  // unknown kinds apply nothing and fail).
  virtual int ApplyStep(DrawContext* ctx, ImageHeader* destination, const RectL& destinationRect,
                        ImageHeader* source, const RectL& sourceRect, int32_t kind, int32_t a,
                        int32_t b, int32_t c);

  // A node of the kind with the current step values after the newest; nothing when it cannot
  // be allocated.
  void AddStep(int32_t kind);
  // Removes the newest node.
  void UndoStep();
  void ClearSteps();

  StepNode* stepHead = nullptr;
  StepNode* stepNewest = nullptr;
  int32_t stepValueA = 0;
  int32_t stepValueB = 0;
  int32_t stepValueC = 0;
  // The noise steps' seed: the same for every run of the command (its preview steps too), so
  // that a recorded list replays to the same pixels.
  uint32_t seed;
};

// The most steps one recorded call carries, as kind, value A and value B each.
inline constexpr int FX_STEPS_PER_CALL = 5;
// The highest step kind the steps know.
inline constexpr int32_t FX_STEP_KIND_LAST = 20;
// Whether a step kind adds noise, drawn from the command's seed.
inline bool StepKindIsNoise(int32_t kind) { return kind >= 6 && kind <= 8; }

// The three step-list effects: two remembered values each, recorded as calls that carry the
// steps (FX_STEPS_PER_CALL a call; a longer list goes into further calls, each replayed as a
// command of its own), a call with a noise step followed by the seed, an empty list as a call
// without arguments.
class CStepListEffect : public CDialogEffect<CStepListEffectCommand> {
  DECLARE_DYNAMIC(CStepListEffect)
 public:
  CStepListEffect(CImageDocument* document, UINT textId, UINT dialogId, const EffectParam* params,
                  DISPID dispatchId);
  // The step-list base's availability, not the dialog template's.
  bool IsEnabled() override { return CStepListEffectCommand::IsEnabled(); }
  bool AcceptsImage() override { return CStepListEffectCommand::AcceptsImage(); }
  void LoadSettings() override;
  void SaveSettings() override;
  void Commit() override;
  // Empties the list and sets the defaults; false when the list was empty and the values held
  // them.
  bool ResetDefaults();

 private:
  const EffectParam* params;  // two
  DISPID dispatchId;
};

#define FX_STEP_EFFECT(name)                       \
  class name : public CStepListEffect {            \
   public:                                         \
    explicit name(CImageDocument* document);       \
  };
FX_STEP_EFFECT(CStepEffect12173)
FX_STEP_EFFECT(CStepEffect12174)
FX_STEP_EFFECT(CStepEffect12175)
#undef FX_STEP_EFFECT
