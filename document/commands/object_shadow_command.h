// The shadow command: every selected object gets a shadow behind it (object_shadow_render.h),
// with the parameters of its dialog or of a recorded call, undone and redone as one change of
// the object list. Owned as command.h says.
#pragma once
#include "document/commands/object_command.h"
#include "document/commands/object_shadow_render.h"

class CObjectShadowCommand;

// The dialog that asks the parameters, installed by the dialog library: 1 on OK, 0 on Cancel.
using ShadowDialogRunner = int (*)(CObjectShadowCommand* command);
// The runner in use from now on; the previous one.
ShadowDialogRunner ShadowSetDialogRunner(ShadowDialogRunner runner);

class CObjectShadowCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CObjectShadowCommand)
 public:
  explicit CObjectShadowCommand(CImageDocument* document);
  // The shadows of a preview that no run took over go again.
  ~CObjectShadowCommand() override;
  // Section 6443, keys 6444 to 6454; each value held to what the dialog gives.
  void LoadSettings() override;
  void SaveSettings() override;
  // The dialog; Cancel takes the preview's shadows away.
  bool AskParameters() override;
  // The distances scaled by the document's factors, the feather width by the smaller one.
  void ApplyArguments() override;
  // Call 297: direction, distances, feather width, kind and mode, opacity and the colour as a
  // model and four components, after the selection.
  void Commit() override;
  // The shadows the preview made, else made now; their undo record becomes the command's.
  int Do() override;
  void Done(int result) override;

  ShadowParams params;
};

// The model and components call 297 records for the colour choice: black and white as RGB, a
// custom colour of models 3, 8 and 9 as it is, of model 18 as Lab (12), any other as RGB.
void ShadowRecordedColour(const ShadowParams* params, int32_t out[5]);
