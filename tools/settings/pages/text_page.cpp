/*
 * Shows and edits the text settings of the ToolState through ToolPageRun, with Init, Read and
 * Command as the page's callbacks. Style and alignment clicks go out as frame commands, and the
 * buttons are then redrawn from the state; face, size, spacing and the check box are written to
 * the state directly. The page owns a sample font and a set of tip windows, which live in globals
 * and are released when the page is destroyed.
 */
#include "tools/settings/pages/text_page.h"

#include <algorithm>

#include "document/docclass/shell_hooks.h"
#include "foundation/res_string.h"
#include "framework/wnd/wnd.h"
#include "platform/controls/controls.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tools/settings/pages/glyph_buttons.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/settings/rollup_tips.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/font_lists.h"

HWND g_page12082 = 0;

namespace {

constexpr int COLOR_MODE_6 = 6, WEIGHT_BOLD = 700, BUTTONS = 6;
// Runs parallel to kTips: the string at an index belongs to the control at the same index. The
// closing 0 has no string.
constexpr int kTipControls[BUTTONS + 1] = {380, 381, 382, 383, 384, 385, 0};
constexpr UINT kTips[BUTTONS] = {STR_TEXT_TIP_FIRST, STR_TEXT_TIP_FIRST + 1, STR_TEXT_TIP_FIRST + 2,
                                 STR_TEXT_TIP_FIRST + 3, STR_TEXT_TIP_FIRST + 4,
                                 STR_TEXT_TIP_FIRST + 5};

// The picture's left edge follows from the id: for 382 it is (382 - 380) * 21 = 42.
constexpr PageGlyph Glyph(int id) {
  return {id, GLYPHS_TEXT_STYLES, (id - PAGE_BOLD) * TEXT_STYLE_GLYPH, 0, TEXT_STYLE_GLYPH};
}
constexpr PageGlyph kGlyphs[BUTTONS] = {Glyph(380), Glyph(381), Glyph(382),
                                        Glyph(383), Glyph(384), Glyph(385)};

CWnd* g_tipSlots[BUTTONS] = {};
// The font the sample control is using. It is owned here, since WM_SETFONT does not hand ownership
// to the control.
HFONT g_sampleFont = 0;
UiKit* g_kit = nullptr;

void Check(HWND page, int id, bool on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }

// The sample shows string 4325 in the state's face, style and size.
void ShowSample(HWND page, const ToolState* state) {
  // A copy, so the height set for the sample does not get into the state's font.
  LOGFONTA font = state->textFont;
  // A negative height asks GDI for a character height; a positive one would count the internal
  // leading too.
  font.lfHeight = -state->textSize;
  const HFONT made = CreateFontIndirectA(&font);
  const HWND sample = GetDlgItem(page, PAGE_TEXT_SAMPLE);
  SendMessageA(sample, WM_SETFONT, WPARAM(made), TRUE);
  SetWindowTextA(sample, ResLoadString(STR_TEXT_SAMPLE));
  // The old font goes only after the control has the new one, as a control must not be left with a
  // deleted font.
  if (g_sampleFont) DeleteObject(g_sampleFont);
  g_sampleFont = made;
}

void ShowButtons(HWND page) { PageGlyphsRedraw(page, kGlyphs); }

void Read(HWND page, const ToolState* state) {
  const HWND face = GetDlgItem(page, PAGE_FONT_FACE);
  // The search starts at the top with -1. A face that is not in the list gives CB_ERR, also -1,
  // and CB_SETCURSEL then clears the selection.
  const LRESULT at = SendMessageA(face, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(state->textFont.lfFaceName));
  SendMessageA(face, CB_SETCURSEL, WPARAM(at), 0);
  FontSelectSize(GetDlgItem(page, PAGE_FONT_SIZE), 1, state->textSize);
  ToolPageShowValue(page, PAGE_CHAR_SPACING, state->textCharSpacing);
  ToolPageShowValue(page, PAGE_LINE_SPACING, state->textLineSpacing);
  Check(page, PAGE_TEXT_OPTION, state->textOption != 0);
  ShowButtons(page);
  ShowSample(page, state);
}

void AttachTips(HWND page) {
  RollUpAttachControls(GetParent(page), page, g_tipSlots, kTipControls, kTips);
}

void Init(HWND page, ToolState* state) {
  // The lists are filled here because ToolPageRun calls Read after Init, and Read selects in them.
  FontFillFaceList(GetDlgItem(page, PAGE_FONT_FACE), 1);
  FontFillSizeList(GetDlgItem(page, PAGE_FONT_SIZE), 1);
  ToolPageField(page, PAGE_CHAR_SPACING, TEXT_CHAR_SPACING_MIN, TEXT_CHAR_SPACING_MAX,
                state->textCharSpacing, 3, 1);
  ToolPageField(page, PAGE_LINE_SPACING, TEXT_LINE_SPACING_MIN, TEXT_LINE_SPACING_MAX,
                state->textLineSpacing, 3, 1);
  AttachTips(page);
}

// A spacing field: stored on every notice, the tool refreshed on commit.
bool Spacing(HWND page, WPARAM wParam, int* field) {
  const UINT code = HIWORD(wParam);
  if (code != VFN_COMMITTED && code != VFN_EDITED) return true;
  *field = ToolPageFieldValue(page, LOWORD(wParam));
  // While typing goes on the state follows, but the tool is refreshed only once the value is
  // committed.
  if (code == VFN_COMMITTED) ShellHooksOf().refreshCurrentTool();
  return true;
}

bool Command(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id >= PAGE_BOLD && id <= PAGE_ALIGN_RIGHT) {
    // The text tool's own commands change the font or the alignment, told as its own.
    state->presetFlag = 1;
    // The command's offset is the button's: 384 sends 35103 + 4 = 35107. The flag is raised for
    // this call alone.
    ToolShell().sendFrameCommand(CMD_TEXT_BOLD + UINT(id - PAGE_BOLD));
    state->presetFlag = 0;
    ShowButtons(page);
    // Alignment is no part of the sample's font, so only bold, italic and underline build it
    // again.
    if (id < PAGE_ALIGN_LEFT) ShowSample(page, state);
    return true;
  }
  switch (id) {
    case PAGE_FONT_FACE: {
      if (code != CBN_SELCHANGE) return true;
      char face[LF_FACESIZE];
      // A negative answer leaves the font in the state as it is.
      if (FontGetSelectedText(GetDlgItem(page, id), 1, face) < 0) return true;
      ToolStateSetFont(state, state->textFontData, face);
      break;
    }
    case PAGE_FONT_SIZE: {
      // A size picked from the list arrives with CBN_SELCHANGE; CBN_KILLFOCUS takes the combo's
      // size when the focus leaves it.
      if (code != CBN_SELCHANGE && code != CBN_KILLFOCUS) return true;
      const HWND combo = GetDlgItem(page, id);
      state->textSize = std::clamp(FontGetSize(combo, 1), FONT_SIZE_MIN, FONT_SIZE_MAX);
      // The size may have been clamped, so the combo is set to the one stored.
      FontSelectSize(combo, 1, state->textSize);
      break;
    }
    case PAGE_CHAR_SPACING: *changed = true; return Spacing(page, wParam, &state->textCharSpacing);
    case PAGE_LINE_SPACING: *changed = true; return Spacing(page, wParam, &state->textLineSpacing);
    case PAGE_TEXT_OPTION:
      state->textOption = IsDlgButtonChecked(page, id) == BST_CHECKED;
      *changed = true;
      // This option does not enter the sample's font, so it returns before the ShowSample that
      // face and size share below.
      ShellHooksOf().refreshCurrentTool();
      return true;
    default:
      return false;
  }
  *changed = true;
  ShowSample(page, state);
  ShellHooksOf().refreshCurrentTool();
  return true;
}

// The storing rule governs the shared controls in ToolPageStoreShared; the two spacings are stored
// by Spacing under its own rule.
const ToolPageSpec kText = {PAGE_TEXT, PAGE_TEXT, PAGE_TEXT, &g_page12082, PageStore::kEveryChange,
                            COLOR_MODE_6, 5, Init, Command, Read, nullptr};

}  // namespace

bool TextPageButtonPressed(const ToolState* state, int id) {
  switch (id) {
    // Only the exact weight counts: a font of weight 600 or 900 leaves the button unpressed.
    case PAGE_BOLD: return state->textFont.lfWeight == WEIGHT_BOLD;
    case PAGE_ITALIC: return state->textFont.lfItalic != 0;
    case PAGE_UNDERLINE: return state->textFont.lfUnderline != 0;
    // Takes `id` to be an alignment button: 384 is pressed when textAlign is TEXT_ALIGN_LEFT + 1.
    default: return state->textAlign == TEXT_ALIGN_LEFT + (id - PAGE_ALIGN_LEFT);
  }
}

INT_PTR ToolPage12082Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (PageGlyphButtons(message, lParam, &g_kit, kGlyphs,
                       [](int id) { return TextPageButtonPressed(GetToolState(), id); }))
    return TRUE;
  if (message == PAGE_DOCUMENT_CHANGED) {
    // The old tips are detached first, as AttachTips fills the same slots. The message then goes
    // on to ToolPageRun, which reads the state into the page again.
    RollUpDetachControls(g_tipSlots, BUTTONS);
    AttachTips(page);
  } else if (message == WM_DESTROY) {
    RollUpDetachControls(g_tipSlots, BUTTONS);
    if (g_sampleFont) DeleteObject(g_sampleFont);
    // Cleared so that the first ShowSample of a page opened later does not delete this handle a
    // second time.
    g_sampleFont = 0;
  }
  return ToolPageRun(page, message, wParam, lParam, kText);
}
