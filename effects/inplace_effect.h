// The base of the effects that change each edit target in place; on a palette image they
// change the palette instead, run as a row of 24-bit pixels, with the old palette kept for
// undo.
#pragma once
#include "effects/effect_command.h"

class CInPlaceEffectCommand : public CEffectCommand {
  DECLARE_DYNAMIC(CInPlaceEffectCommand)
 public:
  using CEffectCommand::CEffectCommand;

  // InPlaceEffectCheck.
  bool IsEnabled() override;
  // InPlaceImageCheck.
  bool AcceptsImage() override;
  // A palette image refuses a document mask (1356) and objects that are not editable (1357),
  // then the base's ask.
  bool AskParameters() override;
  // The same refusals without a message, then the base's prepare.
  bool Prepare() override;
  // The palette path on a palette image, else the base's Do.
  int Do() override;
  // After a palette changed on an idle document: the screen palette, the panels and the view
  // mode follow.
  void Done(int result) override;
  // With a palette: a palette undo record holding it.
  bool MakeAreaUndo(PaletteRec* palette, const RectL& rect) override;

 private:
  int DoPalette();
};
