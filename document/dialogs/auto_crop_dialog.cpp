/*
 * Lets the user choose a border colour and tolerances for cropping, and writes them straight into
 * the caller's AutoCropParams. RunAutoCropDialog keeps a CropDialog on its stack and hands its
 * address to the dialog procedure, which stores it in DWLP_USER for later messages. Colours are
 * converted to the record's colour model before they are stored. The eyedropper is a small mode of
 * its own: StartDropper captures the mouse, Dropper handles the mouse messages while it is on, and
 * EndDropper closes it before the dialog ends. Read takes the final values on OK.
 */
#include "document/dialogs/auto_crop_dialog.h"

#include "color/convert.h"
#include "document/dialogs/dialog_frame.h"
#include "document/dialogs/dialog_help.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "raster/draw_context.h"
#include "raster/pixel.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

namespace {

constexpr int DLG_AUTO_CROP = 12030;
constexpr int ID_TOLERANCE = 100, ID_TOLERANCE2 = 101, ID_TOLERANCE3 = 102, ID_ONE = 103,
              ID_PER_COMPONENT = 104, ID_PAPER = 105, ID_PAINT = 106, ID_OTHER = 107,
              ID_LABEL = 110, ID_LABEL3 = 112, ID_PAINT_SWATCH = 114,
              ID_COLOUR = 115, ID_EYEDROPPER = 116;
constexpr UINT CURSOR_EYEDROPPER = 23;
// The colour list: white, black, then the colour last picked from the image.
constexpr UINT STR_COLOUR_FIRST = 34564;  // ID_STR_BORDER_WHITE and the two after it
// Also the list index of the picked colour and the offset of its string, so the fixed entries must
// stay first.
constexpr int FIXED_COLOURS = 2;

struct CropDialog {
  DocRecord* record;
  // Changed while the dialog is still open, so the contents count only after OK.
  AutoCropParams* params;
  ColorRec picked;  // the border colour the list's third entry shows
  // 1 from StartDropper to EndDropper, the time in which the dialog holds the mouse capture.
  int dropping = 0;
  HCURSOR dropCursor = 0;
  // Shown while the eyedropper is away from the view, and put back when it ends.
  HCURSOR previousCursor = 0;
};

// The colour in the colour model of the record.
ColorRec InRecordModel(const DocRecord* record, const ColorRec& colour) {
  // Modes without a case below, whatever they are, work in RGB.
  int model = CLR_RGB;
  switch (record->colorMode) {
    case DOC_MODE_GRAY: model = CLR_GRAY; break;
    case DOC_MODE_BITS: model = CLR_BW; break;
    case DOC_MODE_CMYK: model = CLR_CMYK; break;
    case DOC_MODE_LAB: model = CLR_LAB_OFFSET; break;
    default: break;
  }
  ColorRec out = {};
  ClrConvert(&out, model, &colour);
  return out;
}

// `which` is 1 for the paint colour and 0 for the paper colour.
ColorRec CurrentColour(const DocRecord* record, int which) {
  ColorRec colour = {};
  DocHooksOf().getCurrentColor(which, &colour);
  return InRecordModel(record, colour);
}

void ShowMode(HWND dialog, int mode) {
  for (int id = ID_TOLERANCE2; id <= ID_TOLERANCE3; ++id) {
    ShowWindow(GetDlgItem(dialog, id), mode ? SW_SHOW : SW_HIDE);
    EnableWindow(GetDlgItem(dialog, id), mode);
  }
  for (int id = ID_LABEL; id <= ID_LABEL3; ++id)
    ShowWindow(GetDlgItem(dialog, id), mode ? SW_SHOW : SW_HIDE);
  // Read from the window rather than passed in, so DWLP_USER must be set before the first call.
  const AutoCropParams* p =
      reinterpret_cast<CropDialog*>(GetWindowLongPtrA(dialog, DWLP_USER))->params;
  // One field serves both modes: it shows the single tolerance in mode 0 and the first component's
  // in mode 1.
  SetDlgItemInt(dialog, ID_TOLERANCE, UINT(mode ? p->tolerance1 : p->tolerance), FALSE);
}

void ShowPicked(HWND dialog, CropDialog* d) {
  HWND list = GetDlgItem(dialog, ID_COLOUR);
  // The third entry is added at the first pick only; a count of 2 means that it is not there yet.
  // Later picks reuse it.
  if (SendMessageA(list, CB_GETCOUNT, 0, 0) == FIXED_COLOURS)
    SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)ResLoadString(STR_COLOUR_FIRST + FIXED_COLOURS));
  SendMessageA(list, CB_SETCURSEL, FIXED_COLOURS, 0);
  d->params->borderColor = d->picked;
}

void Init(HWND dialog, CropDialog* d) {
  AutoCropParams* p = d->params;
  const ToolState* state = GetToolState();
  p->toleranceMode = ToolStateGetToleranceMode(state) ? 1 : 0;
  p->tolerance = ToolStateGetTolerance(state);
  p->tolerance1 = ToolStateGetTolerance2(state);
  p->tolerance2 = ToolStateGetTolerance3(state);
  p->tolerance3 = ToolStateGetTolerance4(state);
  // White matches the list's first entry. It takes effect if the user turns to the last radio
  // button without choosing another colour; with the paper button left checked, Read replaces it.
  p->borderColor = InRecordModel(d->record, ClrPlain(CLR_RGB, 255, 255, 255, 0));
  d->picked = p->borderColor;
  CheckRadioButton(dialog, ID_PAPER, ID_OTHER, ID_PAPER);
  CheckRadioButton(dialog, ID_ONE, ID_PER_COMPONENT, p->toleranceMode ? ID_PER_COMPONENT : ID_ONE);
  for (int i = 0; i < FIXED_COLOURS; ++i) {
    SendDlgItemMessageA(dialog, ID_COLOUR, CB_ADDSTRING, 0,
                        (LPARAM)ResLoadString(STR_COLOUR_FIRST + UINT(i)));
  }
  SendDlgItemMessageA(dialog, ID_COLOUR, CB_SETCURSEL, 0, 0);
  SetDlgItemInt(dialog, ID_TOLERANCE2, UINT(p->tolerance2), FALSE);
  SetDlgItemInt(dialog, ID_TOLERANCE3, UINT(p->tolerance3), FALSE);
  ShowMode(dialog, p->toleranceMode);
}

// The active view of the record's document under a screen point, with the point in its
// window; null elsewhere. The view is disabled with its frame while the dialog is up.
CImageView* ViewAt(const CropDialog* d, POINT screen, POINT* client) {
  const DocHooks& hooks = DocHooksOf();
  CImageView* view = DocGetActiveView(d->record);
  HWND window = view ? hooks.viewWindow(view) : 0;
  // Another window lying over the view at this point, such as the dialog itself, gives null too.
  if (!window || DeepestWindowAt(screen) != window) return nullptr;
  *client = screen;
  ScreenToClient(window, client);
  return view;
}

void EndDropper(HWND dialog, CropDialog* d) {
  // Makes repeated calls harmless: the radio buttons, OK, Cancel and WM_DESTROY all come here
  // without knowing whether the eyedropper is on.
  if (!d->dropping) return;
  d->dropping = 0;
  ReleaseCapture();
  SetCursor(d->previousCursor);
  DestroyCursor(d->dropCursor);
  d->dropCursor = 0;
  CheckDlgButton(dialog, ID_EYEDROPPER, BST_UNCHECKED);
}

void StartDropper(HWND dialog, CropDialog* d) {
  d->dropping = 1;
  d->dropCursor = LoadCursorA(AppGetResourceModule(), MAKEINTRESOURCEA(CURSOR_EYEDROPPER));
  d->previousCursor = SetCursor(d->dropCursor);
  CheckRadioButton(dialog, ID_PAPER, ID_OTHER, ID_OTHER);
  // With the capture the dialog gets the mouse messages outside its own window as well, which the
  // pick from the view relies on.
  SetCapture(dialog);
}

// While the eyedropper is on: its cursor over the view, the colour under the point taken at
// the release; a press elsewhere in the dialog ends it and goes on to what is under it.
bool Dropper(HWND dialog, CropDialog* d, UINT message, LPARAM lParam) {
  if (!d->dropping) return false;
  // Under capture a point left of or above the dialog is negative, so the words are sign-extended:
  // 0xFFF6 means -10, not 65526.
  POINT screen = {short(LOWORD(lParam)), short(HIWORD(lParam))};
  ClientToScreen(dialog, &screen);
  POINT client = {};
  CImageView* view = ViewAt(d, screen, &client);
  switch (message) {
    case WM_MOUSEMOVE: SetCursor(view ? d->dropCursor : d->previousCursor); return true;
    case WM_LBUTTONUP: {
      DrawContext* ctx = view ? DocHooksOf().viewContext(view) : nullptr;
      ColorRec colour = {};
      // The pixel comes from the bitmap of the record's first object, not from a composite of all
      // of them. After a pick the eyedropper stays on, so the user can go on to another pixel.
      if (ctx && CtxGetPixelAt(&colour, ctx, d->record->objects->bitmap, client.x, client.y)) {
        d->picked = InRecordModel(d->record, colour);
        ShowPicked(dialog, d);
        return true;
      }
      HWND under = WindowFromPoint(screen);
      // A release that gave no colour ends the mode only outside the dialog; one over the dialog
      // or its controls leaves it on.
      if (under != dialog && !IsChild(dialog, under)) EndDropper(dialog, d);
      return true;
    }
    case WM_LBUTTONDOWN: {
      // A press on the view is just swallowed; the colour is taken at the release.
      if (view) return true;
      HWND under = WindowFromPoint(screen);
      if (under == GetDlgItem(dialog, ID_EYEDROPPER)) return false;
      EndDropper(dialog, d);
      if (under && IsChild(dialog, under)) {
        POINT inside = screen;
        ScreenToClient(under, &inside);
        // The capture brought this press to the dialog instead of the control under it. It is
        // posted on in that control's own coordinates, as otherwise the user would have to click
        // twice.
        PostMessageA(under, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
      }
      return true;
    }
    default: return false;
  }
}

void DrawSwatch(const CropDialog* d, const DRAWITEMSTRUCT* item) {
  ColorRec rgb = {};
  // Going through the record's model first makes the swatch show the colour as the record would
  // hold it: in a grey record a red paint colour appears grey.
  const ColorRec colour = CurrentColour(d->record, item->CtlID == ID_PAINT_SWATCH ? 1 : 0);
  ClrConvert(&rgb, CLR_RGB, &colour);
  RECT inside = item->rcItem;
  FillRect(item->hDC, &inside, HBRUSH(GetStockObject(BLACK_BRUSH)));
  // The black fill stays visible as a frame one pixel wide.
  InflateRect(&inside, -1, -1);
  // The components are stored blue first, while RGB takes red first.
  HBRUSH brush = CreateSolidBrush(RGB(rgb.comp[2], rgb.comp[1], rgb.comp[0]));
  FillRect(item->hDC, &inside, brush);
  DeleteObject(brush);
}

// The values typed and the colour the radios choose; false for a field without a number.
bool Read(HWND dialog, CropDialog* d) {
  AutoCropParams* p = d->params;
  p->toleranceMode = IsDlgButtonChecked(dialog, ID_PER_COMPONENT) == BST_CHECKED;
  // Only the fields of the chosen mode are read, so a bad value in the hidden ones cannot block
  // OK.
  if (p->toleranceMode) {
    if (!DialogReadNumber(dialog, ID_TOLERANCE, 0, 100, &p->tolerance1) ||
        !DialogReadNumber(dialog, ID_TOLERANCE2, 0, 100, &p->tolerance2) ||
        !DialogReadNumber(dialog, ID_TOLERANCE3, 0, 100, &p->tolerance3)) {
      return false;
    }
  } else if (!DialogReadNumber(dialog, ID_TOLERANCE, 0, 100, &p->tolerance)) {
    return false;
  }
  // With the last radio button neither branch applies, and the colour set by the list or the
  // eyedropper stands.
  if (IsDlgButtonChecked(dialog, ID_PAINT) == BST_CHECKED) {
    p->borderColor = CurrentColour(d->record, 1);
  } else if (IsDlgButtonChecked(dialog, ID_PAPER) == BST_CHECKED) {
    p->borderColor = CurrentColour(d->record, 0);
  }
  return true;
}

void Command(HWND dialog, CropDialog* d, int id, int code) {
  switch (id) {
    case ID_ONE:
    case ID_PER_COMPONENT: {
      // The value shown goes with the mode it was typed for.
      int shown = 0;
      if (DialogReadNumber(dialog, ID_TOLERANCE, 0, 100, &shown))
        (id == ID_ONE ? d->params->tolerance1 : d->params->tolerance) = shown;
      d->params->toleranceMode = id == ID_PER_COMPONENT;
      // Refills the shared field from the parameters, so the number typed has to be saved before
      // this.
      ShowMode(dialog, d->params->toleranceMode);
      break;
    }
    case ID_PAPER:
    case ID_PAINT:
    case ID_OTHER: EndDropper(dialog, d); break;
    case ID_EYEDROPPER:
      if (IsDlgButtonChecked(dialog, ID_EYEDROPPER) == BST_CHECKED) {
        StartDropper(dialog, d);
      } else {
        EndDropper(dialog, d);
      }
      break;
    case ID_COLOUR:
      // Sent for a choice by the user, not for CB_SETCURSEL, so ShowPicked does not come back
      // through here.
      if (code != CBN_SELCHANGE) break;
      CheckRadioButton(dialog, ID_PAPER, ID_OTHER, ID_OTHER);
      switch (SendDlgItemMessageA(dialog, ID_COLOUR, CB_GETCURSEL, 0, 0)) {
        case 0: d->params->borderColor = InRecordModel(d->record, ClrPlain(CLR_RGB, 255, 255, 255, 0)); break;
        case 1: d->params->borderColor = InRecordModel(d->record, ClrPlain(CLR_RGB, 0, 0, 0, 0)); break;
        default: d->params->borderColor = d->picked; break;
      }
      break;
    default: break;
  }
}

}  // namespace

INT_PTR CALLBACK AutoCropDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* d = reinterpret_cast<CropDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  bool handled = false;
  const INT_PTR common = DialogCommonMessage(dialog, message, wParam, lParam, DLG_AUTO_CROP, &handled);
  // WM_DESTROY goes on even when the common handler took it, because a running eyedropper still
  // holds the capture.
  if (handled && message != WM_DESTROY) return common;
  switch (message) {
    case WM_INITDIALOG:
      // Stored before Init, which reaches ShowMode and reads it back. Messages that arrive earlier
      // find null, hence the tests of `d` below.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      Init(dialog, reinterpret_cast<CropDialog*>(lParam));
      return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return d && Dropper(dialog, d, message, lParam);
    case WM_DRAWITEM:
      if (d) DrawSwatch(d, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (!d) return FALSE;
      if (LOWORD(wParam) == IDOK) {
        EndDropper(dialog, d);
        // A field without a valid number keeps the dialog open.
        if (Read(dialog, d)) EndDialog(dialog, 1);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDropper(dialog, d);
        EndDialog(dialog, 0);
      } else {
        Command(dialog, d, LOWORD(wParam), HIWORD(wParam));
      }
      return TRUE;
    case WM_DESTROY:
      if (d) EndDropper(dialog, d);
      return TRUE;
    default: return FALSE;
  }
}

int RunAutoCropDialog(DocRecord* record, AutoCropParams* params) {
  CropDialog d = {};
  d.record = record;
  d.params = params;
  // The dialog is modal, so `d` outlives it. A dialog that cannot be created counts as Cancel.
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_AUTO_CROP),
                         GetActiveWindow(), AutoCropDlgProc, LPARAM(&d)) == 1;
}
