// What every effect class with a dialog of its own shares over its base: availability by the
// base check and a set of accepted base image types, and the ask, which is the base's ask and
// then the class's dialog.
#pragma once
#include <cstdint>

#include "effects/effect_checks.h"
#include "effects/effect_command.h"
#include "effects/effect_dialog.h"

template <class Base>
class CDialogEffect : public Base {
 public:
  CDialogEffect(CImageDocument* document, UINT textId, UINT dialogId, const int32_t* types,
                int typeCount)
      : Base(document, textId), dialogId(dialogId), types(types), typeCount(typeCount) {}

  // EffectCheckWork (the source effects' check alike) and an accepted base image type.
  static bool CanApplyTo(CImageDocument* document, const int32_t* types, int typeCount) {
    return EffectCheckWork(document) && EffectTypeIn(EffectBaseType(document), types, typeCount);
  }
  bool IsEnabled() override { return CanApplyTo(this->document, types, typeCount); }
  bool AcceptsImage() override {
    return EffectTypeIn(EffectBaseType(this->document), types, typeCount);
  }
  // The base's ask, then the dialog: true on OK.
  bool AskParameters() override {
    return Base::AskParameters() && EffectRunDialog(this, dialogId) == FX_DIALOG_OK;
  }

  const UINT dialogId;

 private:
  const int32_t* types;
  int typeCount;
};
