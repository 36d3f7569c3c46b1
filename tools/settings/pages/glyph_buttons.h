// Owner-drawn glyph buttons of a tool settings page: each button's glyph in a bitmap of the
// resource module, drawn with a drawing kit the page holds from its creation to its
// destruction. GUI thread only.
#pragma once
#include <functional>
#include <span>

#include "foundation/ui/ui_kit.h"
#include "platform/base/types.h"

class CWnd;

struct PageGlyph {
  int id;
  UINT bitmap;
  int x, y, size;  // the glyph's square in the bitmap
};

// Bitmap 200, the roll-up's tab images, 23 x 23 each, whose faces some buttons show too: the
// nibs at x 0 and 23, no fill, and the fill kinds (uniform, fountain, pattern, texture).
inline constexpr UINT GLYPHS_TOOL_TABS = 200;
inline constexpr int TAB_FACE_SIZE = 23, FILL_FACE_NONE_X = 782;
inline constexpr int FILL_KINDS = 4;
inline constexpr int FILL_FACE_X[FILL_KINDS] = {828, 851, 874, 897};
// The tips of the four fill kind buttons, strings 6720-6723 in the kinds' order.
inline constexpr UINT STR_FILL_KIND_TIPS[FILL_KINDS] = {6720, 6721, 6722, 6723};

// The button `id` showing the face of fill kind `k` (0 uniform to 3 texture).
constexpr PageGlyph FillKindGlyph(int id, int k) {
  return {id, GLYPHS_TOOL_TABS, FILL_FACE_X[k], 0, TAB_FACE_SIZE};
}
// The four fill kind buttons from id `first` on, in the kinds' order, get their tips in the
// page's roll-up; `slots` keeps the wrappers until RollUpDetachControls.
void AttachFillKindTips(HWND page, int first, CWnd* (&slots)[FILL_KINDS]);

// The kit `*kit` made at WM_INITDIALOG and destroyed at WM_DESTROY; at WM_DRAWITEM the button
// of the table drawn, latched where `pressed` says. True when the message drew a button.
bool PageGlyphButtons(UINT message, LPARAM lParam, UiKit** kit, std::span<const PageGlyph> glyphs,
                      const std::function<bool(int id)>& pressed);
// Every button of the table that the page has repainted.
void PageGlyphsRedraw(HWND page, std::span<const PageGlyph> glyphs);
