/*
 * Lets the user edit a copy of a device mode in a modal dialog and hands the copy back only on OK.
 * CupsDriverDialogRun keeps the state on its stack and passes its address with the init message;
 * the dialog procedure stores it in the window, fills the controls through Show and reads them
 * back through Take. A position in the paper or resolution box is also the index into the matching
 * vector, so those boxes must keep their items in the order they are added.
 */
#include "platform/print/driver_dialog.h"

#include <cups/cups.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/print/cups_dev_mode.h"
#include "platform/resource/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace {

// The pointers are borrowed from CupsDriverDialogRun and its caller; they stay valid because the
// dialog is modal and ends before that function returns. `dm` points at the working copy, not at
// the caller's device mode.
struct DriverDialog {
  const char* name;
  const CupsPrinterCaps* caps;
  DEVMODEA* dm;
  std::vector<CupsMedia> papers;
  std::vector<CupsResolution> resolutions;
};

// "A4 (210 x 297 mm)", or the paper's own name when it has no short one.
std::string PaperLabel(const CupsMedia& paper) {
  const pwg_media_t* pwg = pwgMediaForPWG(paper.name.c_str());
  if (pwg == nullptr || pwg->ppd == nullptr) return paper.name;
  // Paper sizes are in hundredths of a millimetre, rounded here to whole ones: 21590 x 27940
  // becomes 216 x 279.
  char label[96];
  std::snprintf(label, sizeof label, "%s (%d x %d mm)", pwg->ppd, (paper.width + 50) / 100,
                (paper.length + 50) / 100);
  return label;
}

std::string ResolutionLabel(HWND dialog, const CupsResolution& r) {
  char format[64] = "";
  LoadStringA(HINSTANCE(GetWindowLongPtrA(dialog, GWLP_HINSTANCE)), IDS_PRINTER_RESOLUTION,
              format, sizeof format);
  std::string label;
  // The format holds two numbers: the horizontal and the vertical resolution.
  int numbers = 0;
  // The numbers are put in by hand instead of using the loaded text as a printf format, so a
  // translated string with other conversions cannot read arguments that are not there. With 600
  // and 1200, "%d x %d" becomes "600 x 1200"; any further %d would repeat the vertical number.
  for (const char* c = format; *c; ++c) {
    if (c[0] == '%' && c[1] == 'd') {
      label += std::to_string(numbers++ == 0 ? r.x : r.y);
      ++c;
    } else {
      label += *c;
    }
  }
  return label;
}

void AddItem(HWND dialog, int id, const std::string& text) {
  SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, LPARAM(text.c_str()));
}

void Select(HWND dialog, int id, int index) {
  SendDlgItemMessageA(dialog, id, CB_SETCURSEL, WPARAM(index), 0);
}

// Without a selection the answer is CB_ERR, which is -1, so callers check the range before they
// use it as an index.
int Selected(HWND dialog, int id) {
  return int(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
}

void Enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on); }

void Show(HWND dialog, DriverDialog* d) {
  const DEVMODEA& dm = *d->dm;
  const CupsPrinterCaps& caps = *d->caps;
  SetDlgItemTextA(dialog, IDC_PRINTER_NAME, d->name);

  // The paper the device mode asks for, among the printer's.
  const std::string current = CupsPageOf(caps, &dm).media;
  for (size_t i = 0; i < d->papers.size(); ++i) {
    AddItem(dialog, IDC_PRINTER_PAPER, PaperLabel(d->papers[i]));
    // When no paper matches, nothing is selected, and Take then leaves the paper of the device
    // mode as it was.
    if (d->papers[i].name == current) Select(dialog, IDC_PRINTER_PAPER, int(i));
  }
  CheckRadioButton(dialog, IDC_PRINTER_PORTRAIT, IDC_PRINTER_LANDSCAPE,
                   dm.dmOrientation == DMORIENT_LANDSCAPE ? IDC_PRINTER_LANDSCAPE
                                                          : IDC_PRINTER_PORTRAIT);
  SetDlgItemInt(dialog, IDC_PRINTER_COPIES, UINT(dm.dmCopies), FALSE);
  Enable(dialog, IDC_PRINTER_COPIES, caps.maxCopies > 1);
  CheckDlgButton(dialog, IDC_PRINTER_COLLATE, dm.dmCollate == DMCOLLATE_TRUE ? BST_CHECKED : BST_UNCHECKED);

  // A printer that names no resolution prints at the one the device mode has.
  d->resolutions = caps.resolutions;
  // This single item equals the device mode's own values, so the loop below selects it, and the
  // box is disabled because there is nothing to choose.
  if (d->resolutions.empty()) d->resolutions.push_back({dm.dmPrintQuality, dm.dmYResolution});
  for (size_t i = 0; i < d->resolutions.size(); ++i) {
    const CupsResolution& r = d->resolutions[i];
    AddItem(dialog, IDC_PRINTER_RESOLUTION, ResolutionLabel(dialog, r));
    if (r.x == dm.dmPrintQuality && r.y == dm.dmYResolution) Select(dialog, IDC_PRINTER_RESOLUTION, int(i));
  }
  Enable(dialog, IDC_PRINTER_RESOLUTION, d->resolutions.size() > 1);

  const HINSTANCE module = HINSTANCE(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
  // The three strings have consecutive numbers and must follow the order of the DMDUPLEX codes,
  // because the position in the box is the code minus one: DMDUPLEX_HORIZONTAL, 3, is item 2.
  for (UINT i = 0; i < 3; ++i) {
    char text[64] = "";
    LoadStringA(module, IDS_PRINTER_ONE_SIDED + i, text, sizeof text);
    AddItem(dialog, IDC_PRINTER_DUPLEX, text);
  }
  // Without the field bit dmDuplex carries no setting, so the box falls back to one-sided.
  const bool duplex = caps.duplex && (dm.dmFields & DM_DUPLEX);
  Select(dialog, IDC_PRINTER_DUPLEX, duplex ? dm.dmDuplex - DMDUPLEX_SIMPLEX : 0);
  Enable(dialog, IDC_PRINTER_DUPLEX, caps.duplex);
  CheckDlgButton(dialog, IDC_PRINTER_COLOR, dm.dmColor == DMCOLOR_COLOR ? BST_CHECKED : BST_UNCHECKED);
  Enable(dialog, IDC_PRINTER_COLOR, caps.color);
}

// The controls into the device mode; copies are held to what the printer makes.
void Take(HWND dialog, DriverDialog* d) {
  DEVMODEA& dm = *d->dm;
  const CupsPrinterCaps& caps = *d->caps;
  const int paper = Selected(dialog, IDC_PRINTER_PAPER);
  if (paper >= 0 && size_t(paper) < d->papers.size()) CupsDevModeSetPaper(d->papers[size_t(paper)], &dm);
  dm.dmFields |= DM_ORIENTATION | DM_COPIES | DM_COLLATE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR;
  dm.dmOrientation = IsDlgButtonChecked(dialog, IDC_PRINTER_LANDSCAPE) == BST_CHECKED
                         ? DMORIENT_LANDSCAPE
                         : DMORIENT_PORTRAIT;
  BOOL ok = FALSE;
  const UINT copies = GetDlgItemInt(dialog, IDC_PRINTER_COPIES, &ok, FALSE);
  // An empty or unreadable number counts as one copy. With maxCopies 99, an entry of 0 gives 1 and
  // 250 gives 99.
  dm.dmCopies = SHORT(!ok || copies < 1 ? 1 : copies > UINT(caps.maxCopies) ? caps.maxCopies : copies);
  dm.dmCollate = IsDlgButtonChecked(dialog, IDC_PRINTER_COLLATE) == BST_CHECKED ? DMCOLLATE_TRUE
                                                                               : DMCOLLATE_FALSE;
  const int resolution = Selected(dialog, IDC_PRINTER_RESOLUTION);
  if (resolution >= 0 && size_t(resolution) < d->resolutions.size()) {
    dm.dmPrintQuality = SHORT(d->resolutions[size_t(resolution)].x);
    dm.dmYResolution = SHORT(d->resolutions[size_t(resolution)].y);
  }
  // The box can be checked from the device mode even while it is disabled, so the printer's
  // ability is asked again here.
  dm.dmColor = caps.color && IsDlgButtonChecked(dialog, IDC_PRINTER_COLOR) == BST_CHECKED
                   ? DMCOLOR_COLOR
                   : DMCOLOR_MONOCHROME;
  // For a printer without two-sided printing, both the field bit and dmDuplex stay as they came
  // in.
  if (caps.duplex) {
    const int sides = Selected(dialog, IDC_PRINTER_DUPLEX);
    dm.dmFields |= DM_DUPLEX;
    // No selection (-1) becomes one-sided; item 2 becomes 1 + 2 = 3, DMDUPLEX_HORIZONTAL.
    dm.dmDuplex = SHORT(DMDUPLEX_SIMPLEX + (sides > 0 && sides < 3 ? sides : 0));
  }
}

INT_PTR CALLBACK DriverDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // This is null until WM_INITDIALOG has stored the pointer, which is why that case works from
  // lParam instead.
  auto* d = reinterpret_cast<DriverDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      Show(dialog, reinterpret_cast<DriverDialog*>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        Take(dialog, d);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      // Filling the controls can itself send notifications here; they are left unhandled, so the
      // device mode changes only on OK.
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

LONG CupsDriverDialogRun(HWND owner, const char* name, const CupsPrinterCaps& caps, DEVMODEA* dm) {
  // Without an owner there is no module to take the template from, and the answer is -1.
  const HINSTANCE module = owner ? HINSTANCE(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : 0;
  if (module == 0 || FindResourceA(module, DLG_PRINTER_PROPERTIES, RT_DIALOG) == 0 ||
      !ControlsRegisterClasses())
    return -1;
  // The dialog works on this copy, so cancelling or failing leaves the caller's device mode
  // untouched.
  DEVMODEA edited = *dm;
  // The resolutions start out empty because Show fills them, adding the device mode's own when the
  // printer names none.
  DriverDialog d{name, &caps, &edited, CupsPaperChoices(caps), {}};
  const INT_PTR answer = DialogBoxParamA(module, MAKEINTRESOURCEA(DLG_PRINTER_PROPERTIES), owner,
                                         DriverDialogProc, LPARAM(&d));
  if (answer == IDOK) *dm = edited;
  // Any other result, such as a dialog that could not be created, is turned into -1.
  return answer == IDOK || answer == IDCANCEL ? LONG(answer) : -1;
}
