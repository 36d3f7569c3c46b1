#include "tools/settings/text_style_buttons.h"

#include <new>

#include "tools/settings/text_commands.h"
#include "ui/frame/toolbars/glyph_renderer.h"

namespace {

// The button's picture in the text page's strip: bold to the last alignment, in their commands'
// order.
int GlyphOf(UINT command) { return int(command) - int(CMD_TEXT_BOLD); }

}  // namespace

CBarItem* CreateTextStyleButton() { return new (std::nothrow) CTextStyleButton; }

void CTextStyleButton::Draw(CDC* dc) {
  const int cell = GlyphOf(commandId);
  if (showText || userGlyph || !shown || g_glyphRenderer == nullptr) {
    CTextButtonItem::Draw(dc);
    return;
  }
  RECT r;
  GetRect(&r, SIDE_OWN);
  g_glyphRenderer->PictureStrip(GLYPHS_TEXT_STYLES, TEXT_STYLE_GLYPH, TEXT_STYLE_GLYPH)
      ->DrawCell(dc->m_hDC, r, 0, cell, LookFlags());
}

void CTextStyleButton::GetTooltipText(CString& out) const {
  if (!out.LoadString(STR_TEXT_TIP_FIRST + UINT(GlyphOf(commandId)))) out.Empty();
}
