// Script buttons: a toolbar button that stands for one script of a script folder (its provider
// and its name, the user command of the pair), shows one of the forty script glyphs and sends
// the user command when clicked. The button holds one reference on the command's id while it
// lives; buttons of the same script share the id.
#pragma once
#include "ui/frame/toolbars/button_item.h"

// The item kind the Customize dialog asks for to make a script button.
inline constexpr UINT SCRIPT_BUTTON_KIND = 1;
// The script glyphs: rows 1022 to 1025 of the shared glyph set, columns 0 to 9.
inline constexpr UINT SCRIPT_GLYPH_ROW_FIRST = 1022, SCRIPT_GLYPH_ROWS = 4, SCRIPT_GLYPH_COLUMNS = 10;

class CScriptButtonItem : public CTextButtonItem {
 public:
  ~CScriptButtonItem() override;
  // The script `name` of the provider `provider`, drawn with glyph (row, column); answers the
  // user command's id, 0 when none could be had.
  UINT SetScript(const char* provider, const char* name, UINT row, UINT column);

  void GetTooltipText(CString& out) const override { out = scriptTitle; }
  UINT GetStringId() const override { return scriptCommandId; }
  UINT GetCommandId() const override { return scriptCommandId; }
  void GetDefaultText(CString& out) const override;
  void Execute() override;
  BOOL IsSameAs(const CBarItem* other) const override;
  // The script, its glyph, then the push button's data; a script whose command cannot be had
  // fails the load.
  int Serialize(CArchive& ar, int version) override;

  UINT scriptCommandId = 0;
  CString scriptName;   // the provider
  CString scriptTitle;  // the script within it, and the tip

 private:
  // The id of the pair, the one held before given back.
  UINT Acquire();
};

// Whether (row, column) is one of the script glyphs.
bool IsScriptGlyph(UINT row, UINT column);

CBarItem* CreateScriptButtonItem();
