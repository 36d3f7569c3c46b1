/*
 * Draws a page's glyph buttons from a table, holds the drawing kit they need while the page
 * exists, and attaches the tips of the fill kind buttons.
 */
#include "tools/settings/pages/glyph_buttons.h"

#include "foundation/app_handles.h"
#include "foundation/ui/owner_button.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "tools/settings/rollup_tips.h"

bool PageGlyphButtons(UINT message, LPARAM lParam, UiKit** kit, std::span<const PageGlyph> glyphs,
                      const std::function<bool(int id)>& pressed) {
  // A kit that exists is kept, and the pointer is cleared on destruction, so a page made later
  // gets a new one.
  if (message == WM_INITDIALOG && *kit == nullptr) {
    *kit = UiKitCreate(AppGetResourceModule());
  } else if (message == WM_DESTROY && *kit) {
    UiKitDestroy(*kit);
    *kit = nullptr;
  } else if (message == WM_DRAWITEM && lParam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    for (const PageGlyph& glyph : glyphs) {
      if (int(item->CtlID) != glyph.id) continue;
      DrawOwnerButton(*kit, item, glyph.bitmap, glyph.x, glyph.y, glyph.size, glyph.size,
                      pressed(glyph.id) ? 1 : 0);
      return true;
    }
  }
  return false;
}

void PageGlyphsRedraw(HWND page, std::span<const PageGlyph> glyphs) {
  // A button the page lacks is skipped, since InvalidateRect with a null window would repaint
  // every window on the screen.
  for (const PageGlyph& glyph : glyphs)
    if (const HWND button = GetDlgItem(page, glyph.id)) InvalidateRect(button, nullptr, FALSE);
}

void AttachFillKindTips(HWND page, int first, CWnd* (&slots)[FILL_KINDS]) {
  // One entry more than there are slots: the closing 0.
  const int controls[FILL_KINDS + 1] = {first, first + 1, first + 2, first + 3, 0};
  RollUpAttachControls(GetParent(page), page, slots, controls, STR_FILL_KIND_TIPS);
}
