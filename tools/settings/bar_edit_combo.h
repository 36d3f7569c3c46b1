// The property bar's editable combo: a value typed into its field or picked from its list is
// applied by a command that it posts to the active frame, which reads the value back from the
// instance used last. Typing or moving through the list marks the instance edited; Enter or a
// pick applies, Esc shows the value last shown again, and leaving the combo unedited with
// another text shows that value in every instance. GUI thread only.
#pragma once
#include <string>

#include "ui/controls/bar/bar_combo.h"

class CBarEditCombo : public CBarCombo {
 public:
  CBarEditCombo();

  // The command that applies the value.
  virtual UINT ApplyCommand() const = 0;
  // The value last shown as its text, shown again in this instance or in every one.
  virtual std::string LastText() const = 0;
  virtual void ShowLast() = 0;
  virtual void ShowLastAll() = 0;

  // The text the user chose (the picked entry's, or the field's once typed into), for the apply
  // command, which unmarks the instance.
  std::string TakeChosenText();
  // Posts the apply command; the mark stays until it ran, so that leaving the combo before
  // keeps the typed text.
  void Apply();
  // Shows the value last shown again when marked, then unmarks.
  void Cancel() override;
  // Shows a value: its entry selected, or the text in the field (an empty text empties it),
  // which marks nothing.
  void ShowValue(const char* text);

  // A move through the list marks, as typing does; nothing is applied yet.
  int Choose(int) { edited = 1; return 0; }
  int OnEditChange() override;
  int OnSelEndOk() override;
  int OnComboSetFocus() override;
  int OnComboKillFocus() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  int edited = 0;

 private:
  bool showing_ = false;
};
