#include "tools/settings/text_style_buttons.h"

#include <iterator>
#include <new>

#include "tools/settings/text_commands.h"
#include "ui/frame/toolbars/glyph_renderer.h"
#include "ui/frame/toolbars/toolbar_module.h"

namespace {

constexpr UINT STR_TEXT_OPTION = 35880;  // res/ids.lrc
constexpr int STYLE_GLYPHS = 6;         // bold to the last alignment, in their commands' order

// The button's picture in the text page's strip, -1 for the option.
int GlyphOf(UINT command) {
  const int cell = int(command) - int(CMD_TEXT_BOLD);
  return cell >= 0 && cell < STYLE_GLYPHS ? cell : -1;
}

CBarItem* CreateTextStyleButton() { return new (std::nothrow) CTextStyleButton; }

constexpr BarItemDesc ITEMS[] = {
    {CMD_TEXT_BOLD, 0, CreateTextStyleButton, 0, 0},
    {CMD_TEXT_ITALIC, 0, CreateTextStyleButton, 0, 0},
    {CMD_TEXT_UNDERLINE, 0, CreateTextStyleButton, 0, 0},
    {CMD_TEXT_ALIGN_FIRST, 0, CreateTextStyleButton, 0, 0},
    {CMD_TEXT_ALIGN_FIRST + 1, 0, CreateTextStyleButton, 0, 0},
    {CMD_TEXT_ALIGN_LAST, 0, CreateTextStyleButton, 0, 0},
    {CMD_TEXT_OPTION, 0, CreateTextStyleButton, 0, 0},
};

}  // namespace

void CTextStyleButton::Attach(CAppToolbar* owner, HFONT font) {
  if (GlyphOf(commandId) < 0) {
    EnsureText();
    SetShowText(TRUE);
  }
  CTextButtonItem::Attach(owner, font);
}

void CTextStyleButton::Draw(CDC* dc) {
  const int cell = GlyphOf(commandId);
  if (cell < 0 || showText || userGlyph || !shown || g_glyphRenderer == nullptr) {
    CTextButtonItem::Draw(dc);
    return;
  }
  RECT r;
  GetRect(&r, SIDE_OWN);
  g_glyphRenderer->PictureStrip(GLYPHS_TEXT_STYLES, TEXT_STYLE_GLYPH, TEXT_STYLE_GLYPH)
      ->DrawCell(dc->m_hDC, r, 0, cell, LookFlags());
}

void CTextStyleButton::GetTooltipText(CString& out) const {
  const int cell = GlyphOf(commandId);
  if (!out.LoadString(cell < 0 ? STR_TEXT_OPTION : STR_TEXT_TIP_FIRST + UINT(cell))) out.Empty();
}

void AddTextStyleItemKinds() { AddBarItemKinds(ITEMS, int(std::size(ITEMS))); }
