#include "ui/frame/toolbars/script_button.h"

#include <new>

#include "ui/menus/ui_record.h"
#include "ui/menus/user_commands.h"

CScriptButtonItem::~CScriptButtonItem() {
  if (UserCommandTable* table = UiGetUserCommands(); table && scriptCommandId)
    table->Release(scriptCommandId);
}

UINT CScriptButtonItem::Acquire() {
  UserCommandTable* table = UiGetUserCommands();
  if (table && scriptCommandId) table->Release(scriptCommandId);
  scriptCommandId = table ? table->GetCommandId(scriptName, scriptTitle) : 0;
  return scriptCommandId;
}

UINT CScriptButtonItem::SetScript(const char* provider, const char* name, UINT row, UINT column) {
  scriptName = provider ? provider : "";
  scriptTitle = name ? name : "";
  glyphRow = row;
  glyphColumn = column;
  GetTooltipText(text);
  return Acquire();
}

void CScriptButtonItem::GetDefaultText(CString& out) const {
  const UserCommandTable* table = UiGetUserCommands();
  if (const char* parameter = table ? table->GetParameter(scriptCommandId) : nullptr) out = parameter;
}

void CScriptButtonItem::Execute() { PostCommand(scriptCommandId); }

BOOL CScriptButtonItem::IsSameAs(const CBarItem* other) const {
  const auto* script = dynamic_cast<const CScriptButtonItem*>(other);
  return script && script->commandId == commandId && script->scriptName == scriptName &&
         script->scriptTitle == scriptTitle;
}

int CScriptButtonItem::Serialize(CArchive& ar, int version) {
  if (ar.IsStoring()) {
    ar << scriptName << scriptTitle << uint32_t(glyphRow) << uint32_t(glyphColumn);
  } else {
    uint32_t row = 0, column = 0;
    ar >> scriptName >> scriptTitle >> row >> column;
    // A glyph that is none of the script glyphs shows the first of them.
    const bool known = IsScriptGlyph(row, column);
    glyphRow = known ? row : SCRIPT_GLYPH_ROW_FIRST;
    glyphColumn = known ? column : 0;
    if (Acquire() == 0) return 0;
  }
  return CTextButtonItem::Serialize(ar, version);
}

bool IsScriptGlyph(UINT row, UINT column) {
  return row >= SCRIPT_GLYPH_ROW_FIRST && row < SCRIPT_GLYPH_ROW_FIRST + SCRIPT_GLYPH_ROWS &&
         column < SCRIPT_GLYPH_COLUMNS;
}

CBarItem* CreateScriptButtonItem() { return new (std::nothrow) CScriptButtonItem; }
