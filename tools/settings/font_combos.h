// The property bar's font combos of the text tool: the point size, typed or picked, and the
// face, picked from the screen's faces. Each posts its apply command (35053, 35054) to the
// active frame, whose handler reads the value from the instance used last and writes it into
// the tool state. Both follow the tool state's font at idle time; the face lists refill when
// the fonts were enumerated anew, and drop down as wide as their longest name. The bar owns each one; GUI thread only.
#pragma once
#include "tools/settings/bar_edit_combo.h"
#include "tools/settings/bar_list_base.h"

inline constexpr UINT ID_BAR_FONT_FACE = 35050;
inline constexpr UINT ID_BAR_FONT_SIZE = 35051;
inline constexpr UINT CMD_APPLY_FONT_SIZE = 35053;
inline constexpr UINT CMD_APPLY_FONT_FACE = 35054;

class CFontSizeCombo : public CBarListOf<CFontSizeCombo, 55, CBarEditCombo> {
  DECLARE_DYNAMIC(CFontSizeCombo)
 public:
  void Fill();
  // Shows the tool state's size in every instance once it differs from the size last shown
  // and no instance is being edited.
  void Refresh() override;
  UINT ApplyCommand() const override { return CMD_APPLY_FONT_SIZE; }
  std::string LastText() const override;
  void ShowLast() override;
  void ShowLastAll() override;

  static inline int lastSize = 0;
};

class CFontFaceList : public CBarListOf<CFontFaceList, 115> {
  DECLARE_DYNAMIC(CFontFaceList)
 public:
  void Fill();
  // Refills when the font generation moved on (reselecting the face it showed, when asked);
  // otherwise selects the tool state's face, or the index last selected.
  void Refresh() override;
  // Posts the apply command.
  int Choose(int position);

  int generation = 0;  // the font generation the list was filled for
  static inline int lastIndex = 0;
};

// Shows `size` in every font size combo: its entry selected, or the number in the field.
void BarComboSetNumberAll(int size);
// Selects entry `index` in every font face list (by the head's text where the index fails).
void BarComboSelectAll(int index);
// The size the user chose in the font size combo used last; 0 without one.
int BarFontSizeRead(int* size);
// The text font's face from entry `index` of the face list used last, then shown in every
// list; nothing for an index outside the list.
void BarFontFaceApply(int index);

// The apply commands: the chosen size (held to 4..1024, shown in every combo) or face becomes
// the text tool's; the text tool and the objects panel hear of a change.
void FontSizeApplyCommand();
void FontFaceApplyCommand();

CBarItem* CreateFontSizeCombo();
CBarItem* CreateFontFaceList();
