// The dialog base of the step-list effects, whose result grows one chosen step at a time: a
// step the user picks from a thumbnail button is applied to the current result alone, undoing
// one replays the whole list, and each button shows the current result with its step applied
// once more. The dialog owns the two images of those thumbnails.
#pragma once
#include <cstddef>
#include <cstdint>

#include "effects/dialogs/source_effect_dlg.h"

class CStepListEffectCommand;
struct DRAWITEMSTRUCT;

class CPointListEffectDlg : public CSourceEffectDlg {
 public:
  CPointListEffectDlg(CStepListEffectCommand* effect, UINT templateId, CWnd* parent);
  ~CPointListEffectDlg() override;

  // The source-copy build, then the choices repainted.
  void BuildPreview() override;
  // The derived dialogs repaint their choice buttons; the base: nothing.
  virtual void RefreshChoices() {}

  // After the derived dialog added a step of the kind: that step alone applied to the current
  // result (a whole build when there is none yet), shown, and the choices repainted.
  void ApplyStep(int32_t value);
  // The newest step dropped and the rest built again; nothing with an empty list.
  void UndoStep();
  // The button's text, its first '~' as the mnemonic, centred on one line.
  void DrawChoiceLabel(const DRAWITEMSTRUCT* item);
  // The button's thumbnail: the centred part of the result (or of the visible source) with the
  // button's proportions, the step of `value` with the parameters applied to it.
  void DrawChoiceThumbnail(const DRAWITEMSTRUCT* item, int32_t value, int32_t a, int32_t b,
                           int32_t c);

  ImageHeader* thumbSource = nullptr;
  ImageHeader* thumbResult = nullptr;

 protected:
  CStepListEffectCommand* steps;
};

// A button label with its first '~' as the mnemonic marker '&', unless a second '~' follows it
// at once; at most 63 characters are read. `out` holds 64.
void PointListLabelText(const char* text, char* out);

// The frame on the dialog one pixel outside a thumbnail button: red on the focused one, the
// face colour on the others.
void DrawThumbnailFocusFrame(HWND dialog, const DRAWITEMSTRUCT* item);
