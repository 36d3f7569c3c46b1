/*
 * Finds and runs the dialog that belongs to an effect's template id, and reduces its modal answer
 * to one of three results. EffectDialogRun offers the template to one family of dialogs after
 * another, then falls back on a table of plain parameter dialogs. EffectDialogsInstall hands this
 * runner and those of several other dialogs to the modules that call them, so it must run before
 * any of them needs a dialog.
 */
#include "effects/dialogs/effect_dialogs.h"

#include "document/doc_inks.h"
#include "effects/dialogs/adjust_dlgs.h"
#include "effects/dialogs/band_filter_dlg.h"
#include "effects/dialogs/colour_replace_dlg.h"
#include "effects/dialogs/channel_curves_dlg.h"
#include "effects/dialogs/color_list_dlg.h"
#include "effects/dialogs/combine_images_dlg.h"
#include "effects/dialogs/curve_shift_dlg.h"
#include "effects/dialogs/descriptor_dlgs.h"
#include "effects/dialogs/histogram_dlgs.h"
#include "effects/dialogs/distort_dlgs.h"
#include "effects/dialogs/flow_streaks_dlg.h"
#include "effects/dialogs/glow_dlg.h"
#include "effects/dialogs/engine_source_dlgs.h"
#include "effects/dialogs/image_view_ctl.h"
#include "effects/dialogs/lighting_dlg.h"
#include "effects/dialogs/multi_ink_dlg.h"
#include "effects/dialogs/object_shadow_dlg.h"
#include "effects/dialogs/param_dlgs.h"
#include "effects/dialogs/projection_dlgs.h"
#include "effects/dialogs/picture_dlgs.h"
#include "effects/dialogs/step_list_dlgs.h"
#include "effects/dialogs/user_kernel_dlg.h"
#include "effects/dialogs/variation_dlgs.h"
#include "effects/effect_dialog.h"
#include "platform/user/dialog.h"
#include "ui/shell/combine_images_command.h"
#include "ui/shell/shell_classes.h"

namespace {

// Anything but OK and the switch answer counts as a cancel, including the value DoModal returns
// when the dialog could not be created.
int ResultOf(INT_PTR answer) {
  if (answer == IDOK) return FX_DIALOG_OK;
  if (answer == FX_DIALOG_SWITCH) return FX_DIALOG_SWITCH;
  return FX_DIALOG_CANCEL;
}

}  // namespace

int EffectDialogRun(CEffectCommand* command, UINT templateId) {
  if (!command) return FX_DIALOG_CANCEL;
  // Starts as a cancel, so a runner that leaves the answer alone does not count as OK.
  INT_PTR answer = IDCANCEL;
  // A runner returns true when the template was its own, and the first to do so ends the search,
  // even if the user cancelled.
  if (AdjustDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (HistogramDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (DistortDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (DescriptorDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (EngineSourceDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (ProjectionDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (GlowDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (LightingDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (BandFilterDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (PictureDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (CurveShiftDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (ChannelCurvesDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (FlowStreaksDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (StepListDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (UserKernelDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (VariationDialogModal(command, templateId, &answer)) return ResultOf(answer);
  if (ColourReplaceDialogModal(command, templateId, &answer)) return ResultOf(answer);
  // Asked last, so a template claimed by a runner above does not reach the table even if it has a
  // row there.
  const ParamDialogRow* row = ParamDialogRowOf(templateId);
  if (!row) return FX_DIALOG_CANCEL;
  // The row decides between the two generic dialogs, which take the same command and row.
  if (row->masked) {
    CParamMaskedDlg dialog(command, *row);
    return ResultOf(dialog.DoModal());
  }
  CParamSourceDlg dialog(command, *row);
  return ResultOf(dialog.DoModal());
}

// Only registers callbacks and opens nothing. The image view's register and unregister functions
// are passed on together for the shell to call.
void EffectDialogsInstall() {
  ShellSetImageViewClass(ImageViewRegister, ImageViewUnregister);
  EffectSetDialogRunner(EffectDialogRun);
  ColorListSetDialogRunner(ColorListDialogRun);
  ShadowSetDialogRunner(ShadowDialogRun);
  DocSetInksDialogRunner(MultiInkDialogRun);
  CombineImagesSetDialogRunner(RunCombineImagesDlg);
}
