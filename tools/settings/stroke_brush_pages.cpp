// The pages of the stroke brush dialog: the paint and effect brushes by variant thumbnail and
// named brush, and the stroke tools by their buttons.

#include "document/tool_ids.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "tools/brush_presets.h"
#include "tools/settings/brush_variants.h"
#include "tools/settings/pages/variant_thumbs.h"
#include "tools/settings/stroke_brush_dialog.h"
#include "tools/settings/stroke_brush_record.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_state.h"

namespace {

// Both families share one cache of 26 thumbnails: 15 paint variants in slots 0 to 14, then 11
// effect variants from slot 15 on.
constexpr int THUMB_SLOTS = 26, EFFECT_CACHE_OFFSET = 15;
// The paint brushes' variant of button b is this plus the offset plus b; the effect brushes'
// this plus b.
constexpr int PAINT_VARIANT_BASE = 6334, EFFECT_VARIANT_BASE = 6354;
constexpr int PAINT_VARIANT_LAST = 6509, EFFECT_VARIANT_LAST = 6525;
// The stroke tools' faces: cells of bitmap 200.
constexpr UINT TOOL_FACES = 200;
constexpr int FACE = 23;
constexpr int SETTINGS_CHOICES = 3;

struct ToolButton {
  int id, tool, cell;
};
// Ties each button to its tool and its face. A new button needs a row here and an id between
// SBD_STAMP and SBD_REPLACE, the range StrokeToolsPageProc passes to ChooseTool.
constexpr ToolButton TOOL_BUTTONS[] = {
    {SBD_STAMP, TOOL_IMAGE_STAMP, 47}, {SBD_ERASER, TOOL_ERASER, 12},
    {SBD_REPLACE, TOOL_COLOR_REPLACE, 13}};

StrokeDialogRecord* RecordOfPage(HWND page) { return StrokeRecordOf(GetParent(page)); }

// The focus a page takes while the dialog is being made chooses nothing.
bool Ready(HWND page) {
  const StrokeDialogRecord* r = RecordOfPage(page);
  return r && r->ready;
}

int FamilySlot(int family) { return family == TOOL_PAINT_FAMILY ? 0 : 1; }

// The variant of button b of the family; 0 past the family's variants.
int VariantOf(const StrokeDialogRecord* r, int family, int b) {
  // Here b is the control id, not an index from 0. With offset 0 the paint buttons 161 to 175
  // reach 6495 to 6509, while 176 reaches 6510, past the last, and yields 0. Effect button 171
  // reaches the last effect variant, 6525.
  const int v = family == TOOL_PAINT_FAMILY ? PAINT_VARIANT_BASE + r->variantOffset + b
                                            : EFFECT_VARIANT_BASE + b;
  const int last = family == TOOL_PAINT_FAMILY ? PAINT_VARIANT_LAST : EFFECT_VARIANT_LAST;
  return v >= BrushFamilyFirstVariant(family) && v <= last ? v : 0;
}

// A state naming the family's variant, for the brush settings file.
ToolState VariantState(int family, int variant) {
  ToolState state = {};
  state.toolId = family;
  state.variantId = variant;
  return state;
}

// Text 181 shows the variant's name; combo 178 its named brushes with `index` selected.
void ShowVariant(HWND page, int family, int variant, int index) {
  SetDlgItemTextA(page, SBD_VARIANT_NAME, ResLoadString(UINT(variant)));
  const HWND combo = GetDlgItem(page, SBD_NAMES);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  const ToolState state = VariantState(family, variant);
  char section[TOOL_NAME_BYTES];
  BrushVariantSection(&state, section);
  const int count = BrushFamilyGetPresetCount(&state, section);
  // Runs to count inclusive: entry 0 precedes the named brushes, so a list position equals its
  // brush index. The combo must therefore keep the order of insertion.
  for (int i = 0; i <= count; ++i) {
    char name[TOOL_NAME_BYTES];
    BrushPresetName(&state, name, variant, i, section);
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(name));
  }
  // An index of -1 or one past count selects entry 0: with 3 named brushes, 3 selects the last and
  // 4 falls back to 0. CB_SETCURSEL sends no CBN_SELCHANGE, so this does not change the choice.
  SendMessageA(combo, CB_SETCURSEL, WPARAM(index > 0 && index <= count ? index : 0), 0);
}

// The brush the settings file keeps current for the variant.
int CurrentBrushOf(int family, int variant) {
  const ToolState state = VariantState(family, variant);
  char section[TOOL_NAME_BYTES];
  BrushVariantSection(&state, section);
  return BrushFamilyGetPreset(&state, section);
}

void ChooseVariant(HWND page, int family, int button, bool force) {
  StrokeDialogRecord* r = RecordOfPage(page);
  // A reference into the record. The old button is invalidated before this is overwritten; the
  // later repaint compares each button's id with the new value.
  int& current = r->familyButton[FamilySlot(family)];
  const int variant = VariantOf(r, family, button);
  // One click can report both focus and BN_CLICKED, and the second finds its button already
  // current and stops. Activating a page passes force, since its button may be unchanged while the
  // choice still holds the other family's variant.
  if (variant == 0 || (button == current && !force)) return;
  InvalidateRect(GetDlgItem(page, current), nullptr, FALSE);
  InvalidateRect(GetDlgItem(page, button), nullptr, FALSE);
  current = button;
  r->choice.toolId = family;
  r->choice.variantId = variant;
  r->choice.brushIndex = CurrentBrushOf(family, variant);
  ShowVariant(page, family, variant, r->choice.brushIndex);
  StrokeUpdatePreview(GetParent(page));
}

// Pages 12053 and 12054.
INT_PTR FamilyPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam, int family) {
  switch (message) {
    case WM_INITDIALOG: {
      // The paint page makes the cache that both brush pages draw from and frees it in its
      // WM_DESTROY; a 1-bit image drops only the effect page. When it cannot be made, that is
      // reported and the page still opens.
      if (family == TOOL_PAINT_FAMILY && !ThumbCacheCreate(THUMBS_STROKE_DIALOG, THUMB_SLOTS))
        ReportNoMemoryAt(__FILE__, __LINE__);
      StrokeDialogRecord* r = RecordOfPage(page);
      if (r == nullptr) return TRUE;
      if (family == TOOL_EFFECT_FAMILY) r->cacheOffset = EFFECT_CACHE_OFFSET;
      // The incoming brush's variant shows pressed on its family's page.
      int& button = r->familyButton[FamilySlot(family)];
      button = SBD_VARIANT_FIRST;
      const int first = VariantOf(r, family, SBD_VARIANT_FIRST);
      const bool incoming = r->choice.toolId == family;
      // Only the page's display is set up here; the choice stays as it came. With offset 0,
      // variant 6498 is found at button 6498 - 6334 = 164. A variant matching no button leaves the
      // first one pressed.
      if (incoming) {
        for (int b = SBD_VARIANT_FIRST; b <= SBD_VARIANT_LAST; ++b)
          if (VariantOf(r, family, b) == r->choice.variantId) button = b;
      }
      const int variant = VariantOf(r, family, button);
      // The page of the incoming family shows the caller's brush, the other page the one its
      // settings keep current.
      ShowVariant(page, family, variant ? variant : first,
                  incoming ? r->choice.brushIndex : CurrentBrushOf(family, variant));
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const int id = int(item->CtlID);
      StrokeDialogRecord* r = RecordOfPage(page);
      if (r == nullptr || id < SBD_VARIANT_FIRST || id > SBD_VARIANT_LAST) return FALSE;
      const int index = id - SBD_VARIANT_FIRST;
      // Effect button 163 has index 2 and so takes slot 15 + 2 = 17, clear of the paint
      // thumbnails.
      const int slot = (family == TOOL_PAINT_FAMILY ? 0 : r->cacheOffset) + index;
      DrawVariantThumbAt(item, THUMBS_STROKE_DIALOG, slot, family, index,
                         BrushFamilyVariantCount(family),
                         id == r->familyButton[FamilySlot(family)]);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      if (id >= SBD_VARIANT_FIRST && id <= SBD_VARIANT_LAST) {
        // Focus alone also chooses, so moving between the buttons with the keyboard changes the
        // brush.
        if (code == BN_CLICKED || (code == BN_SETFOCUS && Ready(page)))
          ChooseVariant(page, family, id, false);
        return TRUE;
      }
      if (id == SBD_NAMES && code == CBN_SELCHANGE) {
        const int chosen = int(SendDlgItemMessageA(page, SBD_NAMES, CB_GETCURSEL, 0, 0));
        if (StrokeDialogRecord* r = RecordOfPage(page); r && chosen >= 0) {
          // Entry 0 is stored as -1, which ShowVariant maps back to entry 0. The -1 that
          // CB_GETCURSEL gives for no selection is dropped by the test above.
          r->choice.brushIndex = chosen > 0 ? chosen : -1;
          StrokeUpdatePreview(GetParent(page));
        }
        return TRUE;
      }
      // The page is a dialog of its own, so Enter and Esc can arrive here; they are passed on
      // because only the parent ends the dialog and writes the choice back.
      if (id == IDOK || id == IDCANCEL) {
        SendMessageA(GetParent(page), WM_COMMAND, wParam, lParam);
        return TRUE;
      }
      return FALSE;
    }
    case WM_DESTROY:
      if (family == TOOL_PAINT_FAMILY) ThumbCacheFree(THUMBS_STROKE_DIALOG);
      return FALSE;
    default:
      return FALSE;
  }
}

void ChooseTool(HWND page, int id) {
  StrokeDialogRecord* r = RecordOfPage(page);
  if (r == nullptr) return;
  for (const ToolButton& b : TOOL_BUTTONS) {
    if (b.id != id) continue;
    InvalidateRect(GetDlgItem(page, r->toolButton), nullptr, FALSE);
    InvalidateRect(GetDlgItem(page, id), nullptr, FALSE);
    r->toolButton = id;
    // Only the tool changes. The variant and brush stay in the choice, so going back to the same
    // family's page finds them again.
    r->choice.toolId = b.tool;
    StrokeUpdatePreview(GetParent(page));
  }
}

}  // namespace

void StrokeDrawFaceButton(const DRAWITEMSTRUCT* item, int cell, bool pressed) {
  RECT r = item->rcItem;
  FillRect(item->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(item->hDC, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
  const HBITMAP faces = LoadBitmapA(AppGetResourceModule(), TOOL_FACES);
  const HDC memory = faces ? CreateCompatibleDC(item->hDC) : 0;
  if (memory) {
    const HGDIOBJ old = SelectObject(memory, faces);
    // The face is centred inside the edge and moves one pixel right and down when pressed: a
    // 27-pixel well puts it 2 pixels in, or 3 pressed. Cell 12 starts at 12 * 23 = 276 in the
    // bitmap.
    const int x = r.left + (r.right - r.left - FACE) / 2 + (pressed ? 1 : 0);
    const int y = r.top + (r.bottom - r.top - FACE) / 2 + (pressed ? 1 : 0);
    BitBlt(item->hDC, x, y, FACE, FACE, memory, cell * FACE, 0, SRCCOPY);
    // GDI does not delete a bitmap that is selected into a DC, so the old object goes back before
    // the clean-up.
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  if (faces) DeleteObject(faces);
}

// The 0 serves as false: OnTab takes it for the tools page, and OnOptions then leaves the named
// brush alone.
int StrokePageFamily(int kind) {
  return kind == STROKE_PAGE_PAINT    ? TOOL_PAINT_FAMILY
         : kind == STROKE_PAGE_EFFECT ? TOOL_EFFECT_FAMILY
                                      : 0;
}

INT_PTR StrokePaintPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return FamilyPageProc(page, message, wParam, lParam, TOOL_PAINT_FAMILY);
}

INT_PTR StrokeEffectPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return FamilyPageProc(page, message, wParam, lParam, TOOL_EFFECT_FAMILY);
}

void StrokeFamilyPageActivate(HWND page, int family) {
  StrokeDialogRecord* r = RecordOfPage(page);
  if (r == nullptr) return;
  const int count = BrushFamilyVariantCount(family);
  // With 11 variants, buttons 161 to 171 are enabled and 172 to 176 greyed. This also undoes
  // StrokeFamilyPageDisable.
  for (int b = SBD_VARIANT_FIRST; b <= SBD_VARIANT_LAST; ++b)
    EnableWindow(GetDlgItem(page, b), b - SBD_VARIANT_FIRST < count);
  EnableWindow(GetDlgItem(page, SBD_NAMES), TRUE);
  // The family becomes the tool with the variant its page shows pressed.
  const int button = r->familyButton[FamilySlot(family)];
  r->choice.toolId = family;
  // After the tools page the variant usually still matches and the named brush is kept. After the
  // other family's page it does not, and the forced choice takes the brush the settings keep
  // current.
  if (VariantOf(r, family, button) != r->choice.variantId)
    ChooseVariant(page, family, button, true);
}

void StrokeFamilyPageShowChoice(HWND page, int family) {
  // Shows the choice as it stands, so its variant must already belong to this family.
  if (const StrokeDialogRecord* r = RecordOfPage(page))
    ShowVariant(page, family, r->choice.variantId, r->choice.brushIndex);
}

void StrokeFamilyPageDisable(HWND page) {
  for (int b = SBD_VARIANT_FIRST; b <= SBD_VARIANT_LAST; ++b)
    EnableWindow(GetDlgItem(page, b), FALSE);
}

// Renders nothing itself; OnTab calls StrokeUpdatePreview afterwards.
void StrokeToolsPageActivate(HWND page) {
  StrokeDialogRecord* r = RecordOfPage(page);
  if (r == nullptr) return;
  for (const ToolButton& b : TOOL_BUTTONS)
    if (b.id == r->toolButton) r->choice.toolId = b.tool;
}

INT_PTR StrokeToolsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      if (StrokeDialogRecord* r = RecordOfPage(page)) {
        // Any tool but the eraser and the colour replacer, the brush families included, starts
        // with the stamp pressed.
        r->toolButton = r->choice.toolId == TOOL_ERASER          ? SBD_ERASER
                        : r->choice.toolId == TOOL_COLOR_REPLACE ? SBD_REPLACE
                                                                 : SBD_STAMP;
      }
      const HWND combo = GetDlgItem(page, SBD_NAMES);
      for (int i = 0; i < SETTINGS_CHOICES; ++i)
        SendMessageA(combo, CB_ADDSTRING, 0,
                     LPARAM(ResLoadString(UINT(STR_STROKE_SETTINGS_FIRST + i))));
      SendMessageA(combo, CB_SETCURSEL, 0, 0);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const StrokeDialogRecord* r = RecordOfPage(page);
      for (const ToolButton& b : TOOL_BUTTONS)
        if (int(item->CtlID) == b.id) {
          StrokeDrawFaceButton(item, b.cell, r && r->toolButton == b.id);
          return TRUE;
        }
      return FALSE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      // The three ids must stay consecutive for this test to cover exactly the buttons of the
      // table.
      if (id >= SBD_STAMP && id <= SBD_REPLACE) {
        if (code == BN_CLICKED || (code == BN_SETFOCUS && Ready(page))) ChooseTool(page, id);
        return TRUE;
      }
      if (id == IDOK || id == IDCANCEL) {
        SendMessageA(GetParent(page), WM_COMMAND, wParam, lParam);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}
