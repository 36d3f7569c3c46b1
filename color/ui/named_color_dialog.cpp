/*
 * Runs a modal dialog that makes a named tint colour. Its record lives on the stack of
 * ColorDlgNewNamedColor, reaches the dialog procedure as the WM_INITDIALOG parameter and is found
 * through DWLP_USER after that. A committed value redraws the swatch; OK fills in the result and
 * the name, and the caller's outputs are written only once the dialog has ended with 1.
 */
#include "color/ui/named_color_dialog.h"

#include <cstdio>

#include "color/cms_context.h"
#include "color/ui/color_dialog_views.h"
#include "foundation/app_handles.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int NAME_BYTES = 32;

struct NamedColour {
  ColorContext* context;
  ColorRec preview;
  ColorRec result;
  char name[NAME_BYTES + 1];
};

NamedColour* DataOf(HWND dialog) { return reinterpret_cast<NamedColour*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

int Byte(HWND dialog, int id) { return int(VfGetValue(dialog, id, UNIT_COUNT_WHOLE)); }

void Preview(HWND dialog, NamedColour* d) {
  d->preview = ClrPlain(CLR_RGB, Byte(dialog, NAMED_BLUE), Byte(dialog, NAMED_GREEN), Byte(dialog, NAMED_RED), 0);
  ColorDlgDrawSwatch(&d->preview, dialog, d->context, d->context ? d->context->display : nullptr, NAMED_SWATCH);
}

INT_PTR NamedColourProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* d = reinterpret_cast<NamedColour*>(lParam);
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    UiSetFontAll(dialog);
    for (int id : {NAMED_RED, NAMED_GREEN, NAMED_BLUE}) {
      VfAttach(dialog, id, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
      VfSetLimits(dialog, id, 0, 255, 0, nullptr, UNIT_COUNT_WHOLE, 0, 1, UNIT_COUNT_WHOLE);
    }
    d->preview = ClrPlain(CLR_RGB, 0, 0, 0, 0);
    SetDlgItemTextA(dialog, NAMED_NAME, "");
    SendDlgItemMessageA(dialog, NAMED_NAME, EM_LIMITTEXT, NAME_BYTES, 0);
    return TRUE;
  }
  NamedColour* d = DataOf(dialog);
  // Windows sends some messages before WM_INITDIALOG, while the pointer is still null.
  if (!d) return FALSE;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(dialog, &ps);
      // The pair draws nothing but clears the update region, without which WM_PAINT would keep
      // coming.
      EndPaint(dialog, &ps);
      ColorDlgDrawSwatch(&d->preview, dialog, d->context, d->context ? d->context->display : nullptr, NAMED_SWATCH);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // The range test needs the three field ids to stay consecutive, red first and blue last.
      if (id >= NAMED_RED && id <= NAMED_BLUE && HIWORD(wParam) == VFN_COMMITTED) {
        Preview(dialog, d);
        return TRUE;
      }
      if (id == IDOK) {
        // Reads the fields afresh, since preview changes only when a field reports a commit.
        d->result = ClrPlain(CLR_RGB_TINT, Byte(dialog, NAMED_BLUE), Byte(dialog, NAMED_GREEN), Byte(dialog, NAMED_RED), 100);
        d->result.kind = CLR_KIND_TINT_LIST;
        GetDlgItemTextA(dialog, NAMED_NAME, d->name, sizeof d->name);
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    }
    default: return FALSE;
  }
}

}  // namespace

int ColorDlgNewNamedColor(HWND owner, ColorRec* colour, char* name, ColorContext* context) {
  NamedColour d = {};
  d.context = context;
  const INT_PTR result = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(NAMED_COLOR_TEMPLATE), owner,
                                         NamedColourProc, reinterpret_cast<LPARAM>(&d));
  // Cancel gives 0 and a dialog that could not be made 0 or -1; in both cases the caller's colour
  // and name stay untouched.
  if (result != 1) return 0;
  *colour = d.result;
  // Writes up to 33 bytes, so the caller's buffer needs room for 32 characters and the final null.
  std::snprintf(name, NAME_BYTES + 1, "%s", d.name);
  return 1;
}
