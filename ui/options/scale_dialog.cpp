/*
 * Runs a modal dialog that edits the scale of two axes, with live rulers as a preview. ScaleDlgRun
 * copies the settings into the caller's result and passes it through WM_INITDIALOG to OnInit,
 * which keeps it in g_result, fills the fields and builds the rulers. Typing changes the rulers
 * through a temporary copy, and OK writes the fields to the result. WM_DESTROY frees the rulers
 * and clears the shared pointers, which is why two dialogs cannot be open together.
 */
#include "ui/options/scale_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "ui/controls/ruler.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr UINT STR_LABEL = 39740;          // "Dots per "
constexpr uint32_t FIELD_STYLE = VF_UNIT_NAME_ALT | VF_NO_UNIT_MENU;
constexpr int DECIMALS = 5;
// Dots per metre to the rulers' dots per 1000 metres.
constexpr double RULER_FACTOR = 1000.0;
// Added to a typed number whose value would show a hair less after the round trip.
constexpr double READ_EPSILON = 1e-9;

struct Representation {
  int unit;      // the unit the dots are counted per
  int rulerUnit;
  double min, max;
};
// The per-foot range lies inside the per-metre one: 1 per foot is about 3.28 per metre, and 30478
// per foot is about 99993 per metre.
constexpr Representation PER_METRE = {UNIT_METRE, UNIT_CENTIMETRE, 3, 99999};
constexpr Representation PER_FOOT = {UNIT_FOOT, UNIT_INCH, 1, 30478};
const Representation& Of(int32_t flag) { return flag ? PER_METRE : PER_FOOT; }

// The program-wide state of the one open dialog.
ScaleSettings* g_result = nullptr;
RulerState* g_rulers = nullptr;

void SetRulerResolution(const ScaleSettings* s) {
  RulerSetResolution(g_rulers, s->x * RULER_FACTOR, s->y * RULER_FACTOR);
}

void SetUpAxis(HWND dialog, int field, int label, double value, int32_t flag) {
  const Representation& r = Of(flag);
  char text[96];
  std::snprintf(text, sizeof text, "%s%s", ResLoadString(STR_LABEL),
                UnitGetName(r.unit, UNIT_NAME_SHORT));
  ::SetDlgItemTextA(dialog, label, text);
  VfAttach(dialog, field, FIELD_STYLE, 0, 0, 0, nullptr);
  // The field holds a plain number without a unit; ScaleShown has already converted it, so the
  // field must not convert it again.
  VfSetLimits(dialog, field, r.min, r.max, ScaleShown(value, flag), nullptr, UNIT_NONE, 0, 1.0,
              UNIT_NONE);
  // Rounded uses the same five decimals through its factor 1e5. Change both together, or an
  // untouched field may count as edited.
  VfSetRounding(dialog, field, DECIMALS);
}

// The rulers live in the preview area and cross at its middle, their zero point.
void CreateRulers(HWND dialog, const ScaleSettings* s) {
  const HWND area = ::GetDlgItem(dialog, SCALE_ID_PREVIEW);
  RulerRegisterClass(AppGetInstance(), AppGetResourceModule());
  g_rulers = RulerCreate();
  if (g_rulers == nullptr || area == 0) return;
  RulerSetOwnerWnd(g_rulers, area);
  RulerSetNotify(g_rulers, dialog, SCALE_ID_PREVIEW);
  RulerSetReferenceWnd(g_rulers, area);
  for (int32_t kind : {RULER_HORZ, RULER_VERT}) {
    // The parameter block is a local, so a ruler window has to take what it needs from it while
    // CreateWindowExA runs.
    RulerCreateParam param = {g_rulers, kind};
    ::CreateWindowExA(0, RULER_CLASS, nullptr, WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 1, 1, area, 0,
                      AppGetInstance(), &param);
  }
  RulerSetUnits(g_rulers, Of(s->xFlag).rulerUnit, RULER_FLAG_HORZ);
  RulerSetUnits(g_rulers, Of(s->yFlag).rulerUnit, RULER_FLAG_VERT);
  RECT client;
  ::GetClientRect(area, &client);
  const POINT centre = {(client.right - client.left) / 2, (client.bottom - client.top) / 2};
  RulerSetOrigin(g_rulers, centre.x, centre.y, RULER_FLAG_BOTH);
  SetRulerResolution(s);
  RulerSetScale(g_rulers, 1.0, 1.0);
  RulerResize(g_rulers, RULER_FLAG_BOTH);
  RulerLayout(g_rulers, centre, RULER_FLAG_BOTH);
  RulerShow(g_rulers, RULER_FLAG_BOTH, TRUE);
  RulerInvalidate(g_rulers, RULER_FLAG_BOTH);
}

// A point of the dialog to the rulers' owner, whose position marks follow it.
void TrackPointer(HWND dialog, LPARAM lParam) {
  if (g_rulers == nullptr) return;
  // The casts keep the sign: a pointer 10 pixels left of the client area arrives as 0xFFF6 and
  // must become -10, not 65526.
  POINT at = {(int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam)};
  ::MapWindowPoints(dialog, g_rulers->ownerWnd, &at, 1);
  RulerTrackPoint(g_rulers, at);
}

void DestroyRulers() {
  if (g_rulers == nullptr) return;
  // Windows go first, then the state they work on, and the class last, since Windows does not
  // unregister a class that still has windows.
  RulerDestroyWindows(g_rulers, RULER_FLAG_BOTH);
  RulerFree(g_rulers);
  g_rulers = nullptr;
  RulerUnregisterClass(AppGetInstance(), AppGetResourceModule());
}

BOOL OnInit(HWND dialog, ScaleSettings* result) {
  UiSetFontAll(dialog);
  g_result = result;
  SetUpAxis(dialog, SCALE_ID_X, SCALE_ID_X_LABEL, result->x, result->xFlag);
  SetUpAxis(dialog, SCALE_ID_Y, SCALE_ID_Y_LABEL, result->y, result->yFlag);
  ::ShowWindow(dialog, SW_MAXIMIZE);
  CreateRulers(dialog, result);
  DlgRestorePlacement(AppGetResourceModule(), dialog, SCALE_TEMPLATE);
  return TRUE;
}

BOOL OnCommand(HWND dialog, int id, UINT code) {
  switch (id) {
    case IDOK:
      // Must come before the dialog is destroyed, because the numbers are read from its fields.
      if (g_result) ScaleDlgRead(dialog, g_result);
      ::EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL: ::EndDialog(dialog, 0); return TRUE;
    case SCALE_ID_X:
    case SCALE_ID_Y:
      if ((code == VFN_COMMITTED || code == VFN_EDITED) && g_result) {
        // The rulers follow what is typed; the result changes only with OK.
        ScaleSettings typed = *g_result;
        // The copy brings the unit flags along, and an axis whose field still shows its old number
        // keeps its exact value.
        ScaleDlgRead(dialog, &typed);
        SetRulerResolution(&typed);
        RulerInvalidate(g_rulers, id == SCALE_ID_X ? RULER_FLAG_HORZ : RULER_FLAG_VERT);
      }
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

double ScaleShown(double value, int32_t flag) {
  return flag ? value : UnitConvertInverse(UNIT_FOOT, UNIT_METRE, value);
}

double ScaleFromShown(double shown, int32_t flag) {
  if (flag) return shown;
  double value = UnitConvertInverse(UNIT_METRE, UNIT_FOOT, shown);
  // The conversion there and back can land just below the typed number. Converting again with 1e-9
  // added lifts it, and that is far too little to show in five decimals.
  if (ScaleShown(value, flag) < shown)
    value = UnitConvertInverse(UNIT_METRE, UNIT_FOOT, shown + READ_EPSILON);
  return value;
}

namespace {

double Rounded(double shown) { return std::round(shown * 1e5) / 1e5; }

// A field that still shows its value, to the field's decimals, keeps it: converting back would
// move it by a hair and tell an untouched dialog from a changed one.
void ReadAxis(HWND dialog, int id, double* value, int32_t flag) {
  const double shown = VfGetValue(dialog, id, UNIT_NONE);
  // For example, 1000.123 per metre is 304.8374904 per foot and shows as 304.83749. Converting
  // that back would give about 1000.1229987, and ScaleDlgRun would report a change nobody made.
  if (Rounded(shown) != Rounded(ScaleShown(*value, flag))) *value = ScaleFromShown(shown, flag);
}

}  // namespace

void ScaleDlgRead(HWND dialog, ScaleSettings* settings) {
  ReadAxis(dialog, SCALE_ID_X, &settings->x, settings->xFlag);
  ReadAxis(dialog, SCALE_ID_Y, &settings->y, settings->yFlag);
}

INT_PTR CALLBACK ScaleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The pointer is the one ScaleDlgRun handed to DialogBoxParamA; it has to stay valid until the
    // dialog ends.
    case WM_INITDIALOG: return OnInit(dialog, reinterpret_cast<ScaleSettings*>(lParam));
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    case WM_MOUSEMOVE:
      TrackPointer(dialog, lParam);
      return FALSE;
    case WM_HELP: {
      char helpFile[MAX_PATH];
      AppGetHelpPath(helpFile, sizeof helpFile);
      return HelpWhatsThis(AppGetResourceModule(), helpFile, wParam,
                           reinterpret_cast<const HELPINFO*>(lParam), SCALE_TEMPLATE);
    }
    case WM_CONTEXTMENU: {
      char helpFile[MAX_PATH];
      AppGetHelpPath(helpFile, sizeof helpFile);
      return HelpContextMenu(AppGetResourceModule(), helpFile, dialog, lParam, SCALE_TEMPLATE);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORLISTBOX: return UiNoHandler(dialog, message, wParam, lParam);
    case WM_DESTROY:
      // The placement is saved here, while the window still exists.
      DlgSavePlacement(AppGetResourceModule(), dialog, SCALE_TEMPLATE);
      DestroyRulers();
      g_result = nullptr;
      return FALSE;
    default: return FALSE;
  }
}

int ScaleDlgRun(HWND parent, const ScaleSettings* settings, ScaleSettings* result) {
  std::memcpy(result, settings, sizeof *result);
  // Cancel ends with 0 and a dialog that could not be created gives -1, so both return 0 below,
  // with the result still equal to the settings.
  const INT_PTR ended = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(SCALE_TEMPLATE),
                                        parent, ScaleDlgProc, reinterpret_cast<LPARAM>(result));
  return ended == 1 && std::memcmp(result, settings, sizeof *result) != 0;
}
