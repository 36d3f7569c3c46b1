// The button's menu while customising and the properties sheet it opens.
#include <cstring>
#include <memory>

#include "foundation/app_handles.h"
#include "framework/doc/frame.h"
#include "platform/comctl/property_sheet.h"
#include "platform/user/menu.h"
#include "ui/controls/help_sheet.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/button_item.h"
#include "ui/frame/toolbars/button_properties_page.h"
#include "ui/frame/toolbars/glyph_renderer.h"

namespace {

constexpr UINT MENU_BUTTON = 21780, CMD_PROPERTIES = 21781, STR_SHEET_CAPTION = 21991;

}  // namespace

// Answers 1 once the menu has been shown, even when it is dismissed without a choice.
// TPM_RETURNCMD makes TrackPopupMenu return the chosen id itself, 0 for none, so it can be
// compared after the menu is destroyed.
int CTextButtonItem::OnContextMenu(int x, int y) {
  if (!g_barCustomizeMode || bar == nullptr || (bar->barFlags & BAR_FIXED_ITEMS)) return 0;
  const HMENU menu = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(MENU_BUTTON));
  if (menu == 0) return 0;
  const UINT command = UINT(TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                           x, y, 0, bar->m_hWnd, nullptr));
  DestroyMenu(menu);
  if (command == CMD_PROPERTIES) ShowProperties();
  return 1;
}

// The page gets the button's own buffer and writes to it only on OK, so a button without a glyph
// of its own is first given a copy of the built-in one. madeNow records that, and Cancel then
// frees the copy again.
void CTextButtonItem::ShowProperties() {
  if (g_glyphRenderer == nullptr) return;
  uint8_t builtIn[USER_GLYPH_BYTES] = {};
  UINT row = 0, column = 0;
  GetGlyph(row, column);
  g_glyphRenderer->ExtractUserGlyph(builtIn, USER_GLYPH_BYTES, row, int(column));
  const bool madeNow = userGlyph == nullptr;
  if (madeNow) {
    userGlyph = new uint8_t[USER_GLYPH_BYTES];
    std::memcpy(userGlyph, builtIn, USER_GLYPH_BYTES);
  }

  CHelpSheet sheet(STR_SHEET_CAPTION, 0, nullptr, 0, 0, bar, 0);
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  CButtonPropertiesPage page;
  page.m_text = text;
  GetDefaultText(page.m_defaultText);
  page.m_textOption = showText ? 1 : 0;
  page.SetImage(g_glyphRenderer->userGlyphInfo, userGlyph, builtIn, USER_GLYPH_BYTES);
  sheet.AddPage(&page);
  if (sheet.DoModal() != IDOK) {
    if (madeNow) {
      delete[] userGlyph;
      userGlyph = nullptr;
    }
    return;
  }
  SetShowText(page.m_textOption);
  SetText(page.m_text);
  // The button's own glyph goes when the built-in image was restored and not edited since, or when
  // the buffer was made above and no pixel changed. Example: only the text of a plain button is
  // edited, so m_modified is 0 and madeNow is true, and the button keeps using the built-in glyph.
  if ((page.m_reset && !page.m_modified) || (!page.m_reset && !page.m_modified && madeNow)) {
    delete[] userGlyph;
    userGlyph = nullptr;
  }
  Invalidate(TRUE);
  if (bar == nullptr) return;
  if (CFrameWnd* frame = bar->GetParentFrame()) frame->RecalcLayout();
}
