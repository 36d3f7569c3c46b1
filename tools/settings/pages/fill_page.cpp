/*
 * Runs the fill tool's page around the current fill, which it shares with the rest of the program
 * through CurrentFillSettings. ToolPage12079Proc first answers the drawing of the kind buttons and
 * the swatch and the notice of a changed fill, then passes the remaining messages to ToolPageRun
 * with the callbacks in kFill. The page itself keeps just the drawing kit and the tip wrappers,
 * both tied to its creation and destruction.
 */
#include "tools/settings/pages/fill_page.h"

#include <algorithm>

#include "document/docclass/shell_hooks.h"
#include "foundation/units.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "tools/settings/bar_lists.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/fill_swatch.h"
#include "tools/settings/pages/glyph_buttons.h"
#include "tools/settings/pages/page_previews.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/settings/rollup_tips.h"
#include "tools/tool_state.h"
#include "ui/controls/value_field_api.h"

HWND g_page12079 = 0;

namespace {

constexpr int LEVEL_MAX = 255, SHOWN_MAX = 99;

// The glyphs count the kinds from 0, while the fill settings count them from 1.
constexpr PageGlyph kKindGlyphs[] = {
    FillKindGlyph(PAGE_FILL_KIND_FIRST, 0),
    FillKindGlyph(PAGE_FILL_KIND_FIRST + 1, 1),
    FillKindGlyph(PAGE_FILL_KIND_FIRST + 2, 2),
    FillKindGlyph(PAGE_FILL_KIND_FIRST + 3, 3),
};
// PageGlyphButtons makes and destroys the kit.
UiKit* g_kit = nullptr;
// The wrappers of the kind buttons' tips; they are detached before a new attachment and when the
// page goes.
CWnd* g_tipSlots[FILL_KINDS] = {};

void AttachTips(HWND page) { AttachFillKindTips(page, PAGE_FILL_KIND_FIRST, g_tipSlots); }

void RedrawSwatch(HWND page) { InvalidateRect(GetDlgItem(page, PAGE_FILL_SWATCH), nullptr, FALSE); }

void ShowKind(HWND page) { PageGlyphsRedraw(page, kKindGlyphs); }

void Read(HWND page, const ToolState* state) {
  ToolPageShowValue(page, PAGE_TRANSPARENCY, FillPageShownLevel(ToolStateGetAttr7102(state)));
  ShowKind(page);
}

void Init(HWND page, ToolState* state) {
  AttachTips(page);
  Read(page, state);
}

bool Command(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id >= PAGE_FILL_KIND_FIRST && id <= PAGE_FILL_KIND_LAST) {
    // Button 328 stands for kind 3, the reverse of FillPagePressedButton.
    const int kind = id - PAGE_FILL_KIND_FIRST + 1;
    // A click on the current kind sends no change notice, yet still repaints the buttons and the
    // swatch.
    if (kind != CurrentFillSettings().GetKind()) {
      CurrentFillSettings().SetKind(kind);
      NotifyFillChanged();
    }
    ShowKind(page);
    RedrawSwatch(page);
    return true;
  }
  if (id == PAGE_ANTI_ALIAS) RedrawSwatch(page);  // and stored as on every page
  if (id == PAGE_FILL_EDIT || id == PAGE_FILL_EDIT_2) {
    EditCurrentFill();
    SetFocus(page);
    return true;
  }
  if (id != PAGE_TRANSPARENCY) return false;
  // Other notices of the field are claimed here but store nothing.
  if (code != VFN_COMMITTED && code != VFN_EDITED) return true;
  ToolStateSetAttr7102(state, FillPageStoredLevel(ToolPageFieldValue(page, id)));
  *changed = true;
  // Typing stores the level at once; the tool is refreshed only when the value is committed.
  if (code == VFN_COMMITTED) ShellHooksOf().refreshCurrentTool();
  return true;
}

const ToolPageSpec kFill = {PAGE_FILL, PAGE_FILL, PAGE_FILL, &g_page12079, PageStore::kEveryChange,
                            0, 5, Init, Command, Read, nullptr};

// A paletted image limits the page as a 1-bit one does.
void ApplyPalettedRule(HWND page) {
  if (ActiveImageType() != IMG_PALETTED) return;
  ShowWindow(GetDlgItem(page, PAGE_TRANSPARENCY), SW_HIDE);
  EnableWindow(GetDlgItem(page, PAGE_ANTI_ALIAS), FALSE);
  EnableWindow(GetDlgItem(page, PAGE_MERGE), FALSE);
}

}  // namespace

int FillPagePressedButton() { return PAGE_FILL_KIND_FIRST + CurrentFillSettings().GetKind() - 1; }

// The division rounds down: level 128 gives 12672 / 255, shown as 49.
int FillPageShownLevel(int level) { return level * SHOWN_MAX / LEVEL_MAX; }

int FillPageStoredLevel(int shown) {
  // Shown 49 gives 12623 / 99, stored as 127, which is shown as 49 again. Shown 99 would give 256,
  // so the result is capped at 255.
  return std::min((shown * LEVEL_MAX + 128) / SHOWN_MAX, LEVEL_MAX);
}

INT_PTR ToolPage12079Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only a drawn button ends the handling; at creation and destruction the call returns false, so
  // those messages still reach ToolPageRun.
  if (PageGlyphButtons(message, lParam, &g_kit, kKindGlyphs,
                       [](int id) { return id == FillPagePressedButton(); }))
    return TRUE;
  if (message == WM_DRAWITEM && wParam == WPARAM(PAGE_FILL_SWATCH)) {
    PaintFillSwatch(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam),
                    ToolStateGetAntiAlias(GetToolState()) != 0);
    return TRUE;
  }
  if (message == PAGE_FILL_CHANGED) {
    ShowKind(page);
    RedrawSwatch(page);
    return TRUE;
  }
  // The swatch is made again for the new document, and the tips are attached anew.
  if (message == PAGE_DOCUMENT_CHANGED) {
    CurrentFillSwatch().Free();
    RollUpDetachControls(g_tipSlots, FILL_KINDS);
    AttachTips(page);
  } else if (message == WM_DESTROY) {
    RollUpDetachControls(g_tipSlots, FILL_KINDS);
  }
  const INT_PTR answer = ToolPageRun(page, message, wParam, lParam, kFill);
  // The rule comes after ToolPageRun so that it has the last word on the controls it hides and
  // disables.
  if (message == WM_INITDIALOG || message == PAGE_DOCUMENT_CHANGED) ApplyPalettedRule(page);
  if (message == PAGE_DOCUMENT_CHANGED || message == PAGE_SETTINGS_CHANGED) RedrawSwatch(page);
  return answer;
}
