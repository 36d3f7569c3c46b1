/*
 * Edits a working copy of a fountain record in a modal dialog and writes it back to the caller on
 * OK. Notifications reach OnCommand, which changes m_work and invalidates the preview or the ramp;
 * painting then renders the fountain anew through RenderFountain. FieldsFromRecord goes the other
 * way, from the record to the controls, with m_updating set so that the values it shows are not
 * read back. The preview and the stop bar are subclassed windows whose procedures find the dialog
 * through g_dialog. The stop selection lives beside the record in m_selection and has to follow
 * each change of the stops.
 */
#include "tools/settings/fountain_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "color/ui/color_combo.h"
#include "foundation/app_handles.h"
#include "foundation/memory/tag_list.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/slider.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/frame_draw.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/image.h"
#include "raster/image_color.h"
#include "raster/image_rec.h"
#include "raster/runs/row_access.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"
#include "tools/settings/fill_context.h"
#include "tools/settings/fill_module.h"
#include "tools/settings/fountain_desc.h"
#include "tools/settings/fountain_fill.h"
#include "tools/settings/fountain_presets.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int kAngleGroup[] = {FFD_ANGLE, FFD_ANGLE_LABEL};
constexpr int kStepGroup[] = {FFD_STEPS, FFD_STEPS_LABEL};
constexpr int kCentreGroups[] = {FFD_CENTER_X, FFD_CENTER_X_LABEL, FFD_CENTER_Y,
                                 FFD_CENTER_Y_LABEL};
constexpr int kPadGroup[] = {FFD_PAD, FFD_PAD_LABEL};
constexpr int kTwoColourGroup[] = {FFD_END_LABEL, FFD_START_LABEL, FFD_START, FFD_END,
                                   FFD_BLEND_UP, FFD_BLEND_DOWN, FFD_BLEND_DIRECT, FFD_MIDPOINT,
                                   FFD_MIDPOINT_LABEL, FFD_RAMP};
constexpr int kCustomGroup[] = {FFD_STOP_LABEL, FFD_STOP_COLOUR, FFD_POSITION, FFD_POSITION_LABEL,
                                FFD_POSITION_UNIT, FFD_STOP_BAR, FFD_STOP_FRAME, FFD_STOP_RAMP};
// The part of the custom group that describes a single stop. The bar and its ramp are left out, so
// they stay usable whatever is selected.
constexpr int kSelectedStopGroup[] = {FFD_STOP_LABEL, FFD_STOP_COLOUR, FFD_POSITION,
                                      FFD_POSITION_LABEL, FFD_POSITION_UNIT};
constexpr int kPreviewFrame = 1;  // pixels of the black frame around the preview

// The window procedures are plain callbacks without an object pointer, so they find the dialog
// here and have to cope with null. The constructor sets it and the destructor clears it.
CFountainDlg* g_dialog = nullptr;  // one at a time

void Show(HWND dialog, int id, bool show) {
  ::ShowWindow(::GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
}

void Enable(HWND dialog, int id, bool enable) { ::EnableWindow(::GetDlgItem(dialog, id), enable); }

template <size_t N>
void EnableAll(HWND dialog, const int (&ids)[N], bool enable) {
  for (int id : ids) Enable(dialog, id, enable);
}

// Rounds to the nearest whole number with halves going away from zero, so positive and negative
// values mirror each other: 2.5 gives 3 and -2.5 gives -3.
int32_t RoundAway(double value) {
  return int32_t(value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5));
}

// Renders the fountain over a new image of the size, of the reference image's type (its
// palette kept) or 24-bit RGB without one; null when anything fails.
ImageHeader* RenderFountain(const FountainDesc& fountain, const ImageHeader* reference, int w,
                            int h) {
  if (w < 1 || h < 1) return nullptr;
  // A plain fill to start from; FountainToFill turns it into the fountain before it is used.
  FillRec* fill = ImgFillCreate(FILL_UNIFORM, 0, 0, nullptr, nullptr, nullptr, nullptr, 0,
                                0, 0, 0, nullptr, nullptr, 0);
  ImageHeader* image =
      reference ? ImgCreateLike(reference, w, h)
                : ImgCreate(IMG_RGB24, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  DrawContext* ctx = CtxCreate();
  bool drawn = false;
  // If any part is missing or the conversion fails, `drawn` stays false and control still runs
  // through the frees below; only the image's fate depends on the outcome.
  if (fill && image && ctx && FountainToFill(&fountain, fill, FOUNTAIN_MAX_FILL_STEPS)) {
    FillRec* previous = CtxSetFill(ctx, fill);
    drawn = ImgFillGradedRect(ctx, image, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr) != 0;
    // Puts the context's own fill back, so the context no longer refers to the local fill when
    // both are freed.
    CtxSetFill(ctx, previous);
  }
  CtxFree(ctx);
  ImgFillFree(fill);
  if (!drawn && image) {
    // The image has to be freed by the counterpart of the call that made it, and the reference
    // decides which one that was.
    if (reference) ImgFreeLike(image);
    else ImgFree(image);
    return nullptr;
  }
  return image;
}

// Takes over the image and frees it even when no display context could be made. `reference` must
// be the one RenderFountain was given, since it picks the matching free call; a null image draws
// nothing.
void ShowImage(HDC dc, const RECT& box, ImageHeader* image, const ImageHeader* reference) {
  if (image == nullptr) return;
  if (DisplayContext* display = ImgDisplayCreate()) {
    ImgDisplayDraw(display, dc, image, &box, nullptr);
    ImgDisplayFree(display);
  }
  if (reference) ImgFreeLike(image);
  else ImgFree(image);
}

// The procedure an item had before it was subclassed (Subclass keeps it in the user data).
LRESULT CallSubclassed(HWND item, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(item, GWLP_USERDATA));
  return previous ? CallWindowProcA(previous, item, message, wParam, lParam)
                  : DefWindowProcA(item, message, wParam, lParam);
}

LRESULT CALLBACK FountainPreviewProc(HWND item, UINT message, WPARAM wParam, LPARAM lParam) {
  CFountainDlg* dlg = g_dialog;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(item, &ps);
      RECT client;
      ::GetClientRect(item, &client);
      // Without a dialog the paint is still begun and ended, because an update region left
      // standing would make Windows send WM_PAINT over and over.
      if (dlg) dlg->DrawPreview(dc, client);
      EndPaint(item, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      if (dlg) dlg->PreviewMouse(message, wParam, lParam);
      return 0;
    // Returning TRUE ends the cursor processing here, so the class cursor does not replace the
    // cross.
    case WM_SETCURSOR: SetCursor(LoadCursorA(0, IDC_CROSS)); return TRUE;
    default: break;
  }
  return CallSubclassed(item, message, wParam, lParam);
}

// The face behind the preview paints a button face and hands its mouse on to the preview.
LRESULT CALLBACK PreviewFaceProc(HWND item, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(item, &ps);
      RECT client;
      ::GetClientRect(item, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
      EndPaint(item, &ps);
      return 0;
    }
    case WM_SETCURSOR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      const HWND preview = ::GetDlgItem(GetParent(item), FFD_PREVIEW);
      // This message carries a hit code and a message number in lParam instead of a point, so it
      // goes on without any conversion.
      if (message == WM_SETCURSOR) return SendMessageA(preview, message, WPARAM(preview), lParam);
      POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // The point arrives in the face's client coordinates and the preview expects its own. With
      // the preview 10 pixels in from the face's corner, (3, 3) becomes (-7, -7); the signed
      // GET_X_LPARAM and GET_Y_LPARAM on the other side keep the minus.
      MapWindowPoints(item, preview, &p, 1);
      return SendMessageA(preview, message, wParam, MAKELPARAM(p.x, p.y));
    }
    default: break;
  }
  return CallSubclassed(item, message, wParam, lParam);
}

LRESULT CALLBACK FountainStopBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_dialog) return g_dialog->StopBarMessage(bar, message, wParam, lParam);
  return CallSubclassed(bar, message, wParam, lParam);
}

// The entry of the drop-down whose text is exactly `name`; -1 for none.
LRESULT ComboEntryOf(HWND combo, const char* name) {
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  char text[FOUNTAIN_PRESET_NAME_BYTES];
  for (LRESULT i = 0; i < count; ++i) {
    // CB_GETLBTEXT takes no buffer size, so the length is checked first. The length leaves out the
    // terminator, hence an entry exactly as long as the buffer is skipped too.
    if (SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(i), 0) >= LRESULT(sizeof text)) continue;
    SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
    // Case counts here, unlike in the combo's own exact search, so two presets whose names differ
    // only in case are told apart.
    if (std::strcmp(text, name) == 0) return i;
  }
  return -1;
}

// An OK and Cancel question with the dialog's title; true for OK.
bool AskOk(const char* text) {
  const std::string caption = ResLoadString(STR_FFD_TITLE);
  return FillMessageCaptioned(text, caption.c_str(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// Installs the procedure and keeps the former one twice: in the item's user data for
// CallSubclassed, and as the result, which the dialog needs to restore it. A missing item gives
// null, and the restoring is then skipped.
WNDPROC Subclass(HWND dialog, int id, WNDPROC proc) {
  const HWND item = ::GetDlgItem(dialog, id);
  if (item == 0) return nullptr;
  WNDPROC previous = WNDPROC(::SetWindowLongPtrA(item, GWLP_WNDPROC, LONG_PTR(proc)));
  ::SetWindowLongPtrA(item, GWLP_USERDATA, LONG_PTR(previous));
  return previous;
}

}  // namespace

// The angle from the x axis in millionths of a degree, counter-clockwise; the minus is there
// because client y grows downwards. A drag of (10, -10), right and up, gives 45000000. Snapping
// goes to the nearest multiple of `step`: with a step of 15000000, 50 degrees is 3.33 steps,
// rounds to 3 and becomes 45000000. A drag without length has no direction and gives 0.
int32_t FountainDragAngle(int dx, int dy, bool snap, int32_t step) {
  if (dx == 0 && dy == 0) return 0;
  const double degrees = -std::atan2(double(dy), double(dx)) * 180.0 / M_PI;
  int32_t angle = RoundAway(degrees * 1e6);
  if (snap && step != 0) angle = RoundAway(double(angle) / step) * step;
  return angle;
}

// The offset from the middle as a percentage of the full width and height, y upwards. In a 200 by
// 200 preview the point (180, 50) gives x = 80 * 100 / 200 = 40 and y = 50 * 100 / 200 = 25. An
// edge is thus at about 50, and larger values need a drag beyond the preview, up to the limit of
// 100. An empty size counts as 1 to keep the division valid.
POINT FountainDragCentre(POINT point, SIZE size, bool snap) {
  const int w = std::max<int>(1, size.cx), h = std::max<int>(1, size.cy);
  int x = (point.x - w / 2) * 100 / w, y = (h / 2 - point.y) * 100 / h;
  x = std::clamp(x, -100, 100);
  y = std::clamp(y, -100, 100);
  if (snap) {
    // Integer division cuts towards zero, so snapping pulls the centre inwards: 25 becomes 20 and
    // -25 becomes -20.
    x = x / 10 * 10;
    y = y / 10 * 10;
  }
  return {x, y};
}

CFountainDlg::CFountainDlg(CWnd* parent, FillContext* context, FountainDesc* fountain)
    : CDialog(DLG_FOUNTAIN_FILL, parent), m_context(context), m_fountain(fountain),
      m_work(*fountain) {
  g_dialog = this;
}

CFountainDlg::~CFountainDlg() {
  TagListRelease(m_presets);
  if (g_dialog == this) g_dialog = nullptr;
}

BOOL CFountainDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const HWND dialog = m_hWnd;
  const bool raster = m_context->rasterPreviews != 0;
  m_updating = true;
  // The upper limit of the steps is raised to at least 2, so that it cannot fall below the lower
  // one when the context allows fewer.
  const struct {
    int id;
    double min, max;
    int unit;
  } fields[] = {
      {FFD_ANGLE, -360, 360, UNIT_PLAIN},
      {FFD_STEPS, 2, double(std::max(2, m_context->maxSteps)), UNIT_PLAIN_WHOLE},
      {FFD_CENTER_X, -100, 100, UNIT_PLAIN_WHOLE},
      {FFD_CENTER_Y, -100, 100, UNIT_PLAIN_WHOLE},
      {FFD_PAD, 0, 49, UNIT_PLAIN_WHOLE},
      {FFD_POSITION, 0, 100, UNIT_PLAIN_WHOLE},
  };
  for (const auto& f : fields) {
    if (!VfAttach(dialog, f.id, VF_NO_UNIT_MENU, 0, 0, 0, nullptr)) {
      m_updating = false;
      return TRUE;
    }
    VfSetLimits(dialog, f.id, f.min, f.max, f.min, nullptr, f.unit, 0, 1, f.unit);
  }
  VfSetRounding(dialog, FFD_ANGLE, 1);
  SliderSetRange(dialog, FFD_MIDPOINT, 1, 99, 1, 50);
  ::SetWindowTextA(dialog, ResLoadString(STR_FFD_TITLE));
  ::SendDlgItemMessageA(dialog, FFD_PRESETS, CB_LIMITTEXT, FOUNTAIN_PRESET_NAME_BYTES - 1, 0);
  const HWND types = ::GetDlgItem(dialog, FFD_TYPE);
  // The order of the entries is fixed: an entry's index plus 1 is the record's type, both when it
  // is shown and when it is chosen. The box, type 5, therefore has to be added fifth.
  for (UINT id = STR_FFD_LINEAR; id < STR_FFD_LINEAR + 4; ++id)
    SendMessageA(types, CB_ADDSTRING, 0, LPARAM(ResLoadString(id)));
  if (raster) SendMessageA(types, CB_ADDSTRING, 0, LPARAM(ResLoadString(STR_FFD_BOX)));
  // Remembers which blend to return to from the custom one. A record that is already custom names
  // none, so the member keeps its start value.
  if (m_work.blend != FILL_BLEND_STOPS) m_twoColourBlend = m_work.blend;
  // Two stops are the least, so that the first and the last are different entries; the colour
  // combos and the stop bar index the array by this count.
  m_work.stopCount = int16_t(std::clamp<int>(m_work.stopCount, 2, FOUNTAIN_MAX_STOPS));
  FountainSelectOnly(&m_selection, 0);
  FieldsFromRecord();
  ColorContext* colours = m_context->colors;
  ColorComboAttach(colours, dialog, FFD_START, &m_work.stops[0].color, 1, 1);
  ColorComboAttach(colours, dialog, FFD_END, &m_work.stops[m_work.stopCount - 1].color, 1, 1);
  ColorComboAttach(colours, dialog, FFD_STOP_COLOUR, &m_work.stops[0].color, 1, 1);
  Show(dialog, FFD_AUTO_STEPS, !raster);
  // The stop bar replaces the template's item over its rectangle, after 22 in the tab order.
  if (const HWND spot = ::GetDlgItem(dialog, FFD_STOP_BAR)) {
    RECT r;
    ::GetWindowRect(spot, &r);
    ::MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&r), 2);
    ::DestroyWindow(spot);
    // The new window takes over the old item's id, so GetDlgItem keeps finding it. It is created
    // hidden, and the Layout call below shows it when the blend is custom, which is why Layout has
    // to come afterwards.
    const HWND bar = ::CreateWindowExA(0, FILL_STOP_BAR_CLASS, "", WS_CHILD | WS_TABSTOP, r.left,
                                       r.top, r.right - r.left, r.bottom - r.top, dialog,
                                       HMENU(intptr_t(FFD_STOP_BAR)), AppGetInstance(), nullptr);
    if (bar) {
      ::SetWindowPos(bar, ::GetDlgItem(dialog, FFD_STOP_COLOUR), 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      m_barProc = Subclass(dialog, FFD_STOP_BAR, FountainStopBarProc);
    }
  }
  Layout();
  ShowSelectedStop();
  m_previewProc = Subclass(dialog, FFD_PREVIEW, FountainPreviewProc);
  m_faceProc = Subclass(dialog, FFD_PREVIEW_FACE, PreviewFaceProc);
  DlgRestorePlacement(AppGetInstance(), dialog, int(DLG_FOUNTAIN_FILL));
  LoadPresets();
  m_updating = false;
  return TRUE;
}

// Besides showing the record it also tidies it: a linear fountain loses its centre offset and a
// radial one its angle, so a value left from another type does not stay behind in a disabled
// field.
void CFountainDlg::FieldsFromRecord() {
  const HWND dialog = m_hWnd;
  const bool raster = m_context->rasterPreviews != 0;
  // OnInitDialog calls this with the flag already set. Restoring the former value instead of
  // clearing it keeps the guard up until the caller lifts it.
  const bool wasUpdating = m_updating;
  m_updating = true;
  FountainDesc& f = m_work;
  if (f.type == FOUNTAIN_LINEAR) f.centerX = f.centerY = 0;
  if (f.type == FOUNTAIN_RADIAL) f.angle = 0;
  // A radial fountain has no angle in either mode; with raster previews the square and the box
  // have none either. The angle field is disabled for them.
  const bool angleless = f.type == FOUNTAIN_RADIAL ||
                         (raster && (f.type == FOUNTAIN_SQUARE || f.type == FOUNTAIN_BOX));
  if (raster && angleless) f.angle = 0;
  ::SendDlgItemMessageA(dialog, FFD_TYPE, CB_SETCURSEL, WPARAM(f.type - 1), 0);
  VfSetValue(dialog, FFD_CENTER_X, f.centerX, VF_INTERNAL);
  VfSetValue(dialog, FFD_CENTER_Y, f.centerY, VF_INTERNAL);
  VfSetValue(dialog, FFD_PAD, f.edgePad, VF_INTERNAL);
  VfSetValue(dialog, FFD_ANGLE, f.angle / 1e6, VF_INTERNAL);
  // Steps of 0 mean automatic, and the field then shows the default count. Without raster previews
  // it is also disabled, until the steps button puts an explicit count into the record.
  VfSetValue(dialog, FFD_STEPS, f.steps ? f.steps : m_context->defaultSteps, VF_INTERNAL);
  EnableAll(dialog, kStepGroup, raster || f.steps != 0);
  ::InvalidateRect(::GetDlgItem(dialog, FFD_AUTO_STEPS), nullptr, FALSE);
  EnableAll(dialog, kAngleGroup, !angleless);
  EnableAll(dialog, kCentreGroups, f.type != FOUNTAIN_LINEAR);
  EnableAll(dialog, kPadGroup, f.type != FOUNTAIN_CONICAL);
  const bool custom = f.blend == FILL_BLEND_STOPS;
  ::CheckDlgButton(dialog, FFD_TWO_COLOURS, custom ? BST_UNCHECKED : BST_CHECKED);
  ::CheckDlgButton(dialog, FFD_CUSTOM, custom ? BST_CHECKED : BST_UNCHECKED);
  // Going custom puts the midpoint back to 50, so one set earlier for two colours does not survive
  // the change.
  if (custom) {
    f.midpointOn = 1;
    f.midpoint = 50;
  }
  SliderSetValue(dialog, FFD_MIDPOINT, f.midpoint);
  Enable(dialog, FFD_MIDPOINT, !raster || f.blend == FILL_BLEND_DIRECT);
  m_updating = wasUpdating;
}

void CFountainDlg::Layout() {
  const bool twoColours = m_work.blend != FILL_BLEND_STOPS;
  for (int id : kTwoColourGroup) Show(m_hWnd, id, twoColours);
  for (int id : kCustomGroup) Show(m_hWnd, id, !twoColours);
  // These buttons are drawn pressed or raised according to the blend, so they have to be repainted
  // although their visibility may not change.
  for (int id : {FFD_BLEND_UP, FFD_BLEND_DOWN, FFD_BLEND_DIRECT})
    ::InvalidateRect(::GetDlgItem(m_hWnd, id), nullptr, FALSE);
}

void CFountainDlg::ReadField(int id) {
  const double value = VfGetValue(m_hWnd, id, VF_INTERNAL);
  FountainDesc& f = m_work;
  switch (id) {
    // The field shows degrees and the record holds millionths: 45.5 is stored as 45500000.
    case FFD_ANGLE: f.angle = RoundAway(value * 1e6); break;
    case FFD_STEPS: {
      const int32_t steps = RoundAway(value);
      // The default count is stored as 0, the automatic setting, which FieldsFromRecord shows as
      // the default again. With a default of 256, entering 256 stores 0 and entering 100 stores
      // 100.
      f.steps = int16_t(steps == m_context->defaultSteps ? 0 : steps);
      break;
    }
    case FFD_CENTER_X: f.centerX = RoundAway(value); break;
    case FFD_CENTER_Y: f.centerY = RoundAway(value); break;
    case FFD_PAD: f.edgePad = int16_t(RoundAway(value)); break;
    default: return;
  }
  Refresh(id == FFD_PAD && f.blend == FILL_BLEND_STOPS);
}

// Meant for the two-colour blends only, since it also records the blend as the one to come back
// to; the custom button therefore sets f.blend itself.
void CFountainDlg::SetBlend(int16_t blend) {
  FountainDesc& f = m_work;
  f.blend = blend;
  m_twoColourBlend = blend;
  if (m_context->rasterPreviews) {
    const bool direct = blend == FILL_BLEND_DIRECT;
    if (direct) {
      // The hue blends set the record to 50 but leave the slider alone. Going from direct to a hue
      // blend and back thus picks up the old midpoint, unless FieldsFromRecord has moved the
      // slider in between.
      f.midpoint = int16_t(SliderGetValue(m_hWnd, FFD_MIDPOINT));
    } else {
      f.midpointOn = 1;
      f.midpoint = 50;
    }
    Enable(m_hWnd, FFD_MIDPOINT, direct);
  }
  Layout();
  Refresh(true);
}

// Only marks the items for repainting. The rendering happens when they paint, so several changes
// made before that cost a single rendering.
void CFountainDlg::Refresh(bool ramp) {
  ::InvalidateRect(::GetDlgItem(m_hWnd, FFD_PREVIEW), nullptr, FALSE);
  if (ramp) ::InvalidateRect(::GetDlgItem(m_hWnd, FFD_RAMP), nullptr, FALSE);
}

BOOL CFountainDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  FountainDesc& f = m_work;
  switch (id) {
    case FFD_TYPE:
      if (code == CBN_SELCHANGE) {
        const LRESULT chosen = ::SendDlgItemMessageA(m_hWnd, FFD_TYPE, CB_GETCURSEL, 0, 0);
        // No selection gives -1, which would store type 0, so the old type is kept in that case.
        if (chosen >= 0) f.type = uint16_t(chosen + 1);
        FieldsFromRecord();
        Refresh(false);
      }
      return TRUE;
    case FFD_AUTO_STEPS:
      if (code == BN_CLICKED) {
        // Switches between automatic (0) and an explicit count that starts at the default; the
        // fields are then rewritten to enable or disable the count.
        f.steps = f.steps ? 0 : int16_t(m_context->defaultSteps);
        FieldsFromRecord();
        Refresh(false);
      }
      return TRUE;
    case FFD_ANGLE:
    case FFD_STEPS:
    case FFD_CENTER_X:
    case FFD_CENTER_Y:
    case FFD_PAD:
      if ((code == VFN_COMMITTED || code == VFN_STEPPED || code == VFN_EDITED) && !m_updating)
        ReadField(id);
      return TRUE;
    case FFD_BLEND_UP: SetBlend(FILL_BLEND_HUE_UP); return TRUE;
    case FFD_BLEND_DOWN: SetBlend(FILL_BLEND_HUE_DOWN); return TRUE;
    case FFD_BLEND_DIRECT: SetBlend(FILL_BLEND_DIRECT); return TRUE;
    case FFD_MIDPOINT:
      f.midpointOn = 1;
      f.midpoint = int16_t(SliderGetValue(m_hWnd, FFD_MIDPOINT));
      Refresh(true);
      return TRUE;
    case FFD_TWO_COLOURS:
      if (code == BN_CLICKED && f.blend == FILL_BLEND_STOPS) {
        // The ends may have been recoloured on the stop bar.
        ColorComboSetColor(m_hWnd, FFD_START, &f.stops[0].color);
        ColorComboSetColor(m_hWnd, FFD_END, &f.stops[f.stopCount - 1].color);
        // SetBlend has to come first: FieldsFromRecord goes by the record's blend and would
        // otherwise still treat it as custom, checking the wrong button and resetting the
        // midpoint.
        SetBlend(m_twoColourBlend);
        FieldsFromRecord();
      }
      return TRUE;
    case FFD_CUSTOM:
      if (code == BN_CLICKED && f.blend != FILL_BLEND_STOPS) {
        // m_twoColourBlend is left untouched, so the two-colour button can bring back the blend in
        // use until now.
        f.blend = FILL_BLEND_STOPS;
        FieldsFromRecord();
        Layout();
        ShowSelectedStop();
        Refresh(true);
      }
      return TRUE;
    case FFD_PRESETS:
      if (code == CBN_SELCHANGE) ChoosePreset();
      return TRUE;
    case FFD_PRESET_ADD:
      if (code == BN_CLICKED) AddPreset();
      return TRUE;
    case FFD_PRESET_DELETE:
      if (code == BN_CLICKED) DeletePreset();
      return TRUE;
    case FFD_POSITION:
      // Unlike the fields above, this one is not read while the user types. With an end stop
      // selected, typing 50 would pass through 5 and add a stop there.
      if ((code == VFN_COMMITTED || code == VFN_STEPPED) && !m_updating) OnPosition();
      return TRUE;
    case FFD_STOP_COLOUR: {
      const int stop = FountainFirstSelected(f, m_selection);
      ColorRec chosen = stop >= 0 ? f.stops[stop].color : ColorRec{};
      if (stop < 0 || !ColorComboOnCommand(m_context->colors, m_hWnd, wParam, lParam,
                                           ResLoadString(STR_FFD_TITLE), &chosen, nullptr, 0))
        return TRUE;
      chosen = ShownColour(chosen);
      // The colour goes to every selected stop, not just to the first one, whose colour the combo
      // started from.
      for (int i = 0; i < f.stopCount; ++i)
        if (m_selection.on[i]) f.stops[i].color = chosen;
      StopsChanged();
      return TRUE;
    }
    case FFD_START:
    case FFD_END: {
      ColorRec& colour = id == FFD_START ? f.stops[0].color : f.stops[f.stopCount - 1].color;
      // The combo works on a copy, so the record changes only when a new colour is reported. The
      // dialog takes no input while the combo handles the command, and is enabled again whether or
      // not the colour changed.
      ColorRec chosen = colour;
      ::EnableWindow(m_hWnd, FALSE);
      const int changed = ColorComboOnCommand(m_context->colors, m_hWnd, wParam, lParam,
                                              ResLoadString(STR_FFD_TITLE), &chosen, nullptr, 0);
      ::EnableWindow(m_hWnd, TRUE);
      if (changed) {
        colour = ShownColour(chosen);
        ColorComboSetColor(m_hWnd, id, &colour);
        Refresh(true);
      }
      return TRUE;
    }
    case FFD_HELP: {
      AppShowHelpTopic(m_hWnd, DLG_FOUNTAIN_FILL);
      return TRUE;
    }
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

void CFountainDlg::DrawButton(const DRAWITEMSTRUCT& item) {
  RECT r = item.rcItem;
  HDC dc = item.hDC;
  // A button looks pressed while the mouse holds it down or while the record has its setting, so
  // the blend buttons act like a radio group without keeping a state of their own.
  bool pressed = (item.itemState & ODS_SELECTED) != 0;
  switch (item.CtlID) {
    case FFD_BLEND_UP: pressed = pressed || m_work.blend == FILL_BLEND_HUE_UP; break;
    case FFD_BLEND_DOWN: pressed = pressed || m_work.blend == FILL_BLEND_HUE_DOWN; break;
    case FFD_BLEND_DIRECT: pressed = pressed || m_work.blend == FILL_BLEND_DIRECT; break;
    case FFD_AUTO_STEPS: pressed = pressed || m_work.steps != 0; break;
    default: break;
  }
  // A pressed button shows a window-coloured face, so the current blend stands out.
  FillRect(dc, &r, GetSysColorBrush(pressed ? COLOR_WINDOW : COLOR_BTNFACE));
  DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  // The glyph: a straight arrow for the direct blend, an arc turning up or down for the hue
  // blends, a lock for explicit steps, a plus to add a preset and a minus to delete one.
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // Half the width of the arrow glyphs: a quarter of the shorter side but at least 2, so a 24 by
  // 20 button gives 5.
  const int s = std::max(2, std::min<int>(r.right - r.left, r.bottom - r.top) / 4);
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
  switch (item.CtlID) {
    case FFD_BLEND_DIRECT: {
      MoveToEx(dc, cx - s, cy, nullptr);
      LineTo(dc, cx + s, cy);
      const POINT head[] = {{cx + s - 3, cy - 3}, {cx + s, cy}, {cx + s - 3, cy + 3}};
      Polyline(dc, head, 3);
      break;
    }
    case FFD_BLEND_UP:
    case FFD_BLEND_DOWN: {
      // The sign turns the arc over. For "up" it is -1, which puts the middle point above the ends
      // because y grows downwards.
      const int dir = item.CtlID == FFD_BLEND_UP ? -1 : 1;
      const POINT arc[] = {{cx - s, cy - dir * s / 2}, {cx, cy + dir * s / 2},
                           {cx + s, cy - dir * s / 2}};
      Polyline(dc, arc, 3);
      const POINT head[] = {{cx + s - 3, cy - dir * s / 2}, {cx + s, cy - dir * s / 2},
                            {cx + s, cy - dir * (s / 2 - 3)}};
      Polyline(dc, head, 3);
      break;
    }
    case FFD_AUTO_STEPS:
      if (m_work.steps != 0) {
        const RECT body = {cx - 3, cy - 1, cx + 4, cy + 4};
        FillRect(dc, &body, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        Arc(dc, cx - 2, cy - 5, cx + 3, cy + 1, cx + 3, cy - 2, cx - 2, cy - 2);
      } else {
        Ellipse(dc, cx - 3, cy - 3, cx + 4, cy + 4);
      }
      break;
    case FFD_PRESET_ADD:
      MoveToEx(dc, cx, cy - 3, nullptr);
      // LineTo leaves out its end point, so the stroke covers cy - 3 to cy + 3 and is centred. The
      // plus then falls through to get its crossbar from the minus.
      LineTo(dc, cx, cy + 4);
      [[fallthrough]];
    case FFD_PRESET_DELETE:
      MoveToEx(dc, cx - 3, cy, nullptr);
      LineTo(dc, cx + 4, cy);
      break;
    default: break;
  }
  SelectObject(dc, old);
}

// The two-colour ramp: the fountain as a linear fill at angle 0 from the middle, 256 steps.
void CFountainDlg::DrawRamp(HDC dc, const RECT& client) {
  // A copy, so that m_work keeps its own geometry. The blend, the stops and the midpoint stay in
  // it, as they are what the ramp is there to show.
  FountainDesc ramp = m_work;
  ramp.type = FOUNTAIN_LINEAR;
  ramp.angle = ramp.centerX = ramp.centerY = 0;
  ramp.edgePad = 0;
  ramp.steps = 256;
  const ImageHeader* reference = m_context->referenceImage;
  ShowImage(dc, client,
            RenderFountain(ramp, reference, client.right - client.left,
                           client.bottom - client.top),
            reference);
}

void CFountainDlg::DrawPreview(HDC dc, const RECT& client) {
  FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT inner = client;
  InflateRect(&inner, -kPreviewFrame, -kPreviewFrame);
  // This background stays visible when the fountain cannot be rendered, since ShowImage then draws
  // nothing.
  FillRect(dc, &inner, GetSysColorBrush(COLOR_WINDOW));
  const ImageHeader* reference = m_context->referenceImage;
  ShowImage(dc, inner,
            RenderFountain(m_work, reference, inner.right - inner.left, inner.bottom - inner.top),
            reference);
  // The repaint has covered any feedback lines. Were the flag left set, the next call meant to
  // erase them would draw them instead.
  m_feedbackShown = false;
}

// Decides whether a press turns the fountain or moves its centre. A linear one is always turned. A
// conical one, or a square one without raster previews, is turned by the right button or by the
// left with Shift; everything else moves the centre.
bool CFountainDlg::AngleDrag(UINT message, WPARAM keys) const {
  const uint16_t type = m_work.type;
  const bool raster = m_context->rasterPreviews != 0;
  const bool angled = type == FOUNTAIN_CONICAL || (!raster && type == FOUNTAIN_SQUARE);
  if (type == FOUNTAIN_LINEAR) return true;
  const bool right = message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
  if (right) return angled;
  return (keys & MK_SHIFT) && angled;
}

// The drag's feedback, drawn and erased with the inverting pen: a line along the angle from
// the preview's centre, or the two lines through the centre offset.
void CFountainDlg::DragFeedback() {
  const HWND preview = ::GetDlgItem(m_hWnd, FFD_PREVIEW);
  RECT client;
  ::GetClientRect(preview, &client);
  const int w = client.right, h = client.bottom, cx = w / 2, cy = h / 2;
  HDC dc = ::GetDC(preview);
  // Inverting twice restores the pixels, so the second call erases the first. That works only
  // while the angle or centre in m_work is the same for both calls; PreviewMouse therefore erases
  // before it changes them.
  const int oldRop = SetROP2(dc, R2_NOT);
  if (m_drag == kAngle) {
    const double a = m_work.angle / 1e6 * M_PI / 180.0;
    MoveToEx(dc, cx, cy, nullptr);
    LineTo(dc, cx + int(std::lround(std::cos(a) * w)), cy - int(std::lround(std::sin(a) * w)));
  } else {
    // The reverse of FountainDragCentre: at a width of 200, an offset of 40 gives x = 100 + 40 *
    // 200 / 100 = 180.
    const int x = cx + m_work.centerX * w / 100, y = cy - m_work.centerY * h / 100;
    MoveToEx(dc, x, 0, nullptr);
    LineTo(dc, x, h);
    MoveToEx(dc, 0, y, nullptr);
    LineTo(dc, w, y);
  }
  SetROP2(dc, oldRop);
  ::ReleaseDC(preview, dc);
  m_feedbackShown = !m_feedbackShown;
}

void CFountainDlg::PreviewMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND preview = ::GetDlgItem(m_hWnd, FFD_PREVIEW);
  const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const bool right = message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      // A second button pressed during a drag is ignored, so the first one's mode and capture stay
      // in force.
      if (m_drag != kIdle) return;
      if (right && m_context->rasterPreviews && m_work.type != FOUNTAIN_LINEAR &&
          m_work.type != FOUNTAIN_CONICAL)
        return;
      m_drag = AngleDrag(message, wParam) ? kAngle : kCentre;
      if (m_drag == kCentre && m_work.type == FOUNTAIN_LINEAR) m_drag = kAngle;
      ::SetCapture(preview);
      break;
    case WM_MOUSEMOVE:
      if (m_drag == kIdle) return;
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      if (m_drag == kIdle) return;
      // Either button's release ends the drag. The release point is not read; the last move's
      // value stands, and only now is the preview rendered with it.
      if (m_feedbackShown) DragFeedback();
      m_drag = kIdle;
      ::ReleaseCapture();
      Refresh(false);
      return;
    default: return;
  }
  // Presses come through here as well as moves, so a click without any movement already sets the
  // angle or the centre.
  RECT client;
  ::GetClientRect(preview, &client);
  const bool snap = (wParam & MK_CONTROL) != 0;
  if (m_feedbackShown) DragFeedback();
  // Keeps the field changes below from coming back through ReadField, which would round the value
  // again and repaint the preview in the middle of the drag.
  m_updating = true;
  if (m_drag == kAngle) {
    m_work.angle = FountainDragAngle(p.x - client.right / 2, p.y - client.bottom / 2, snap,
                                     m_context->angleSnap);
    VfSetValue(m_hWnd, FFD_ANGLE, m_work.angle / 1e6, VF_INTERNAL);
  } else {
    const POINT c = FountainDragCentre(p, {client.right, client.bottom}, snap);
    m_work.centerX = c.x;
    m_work.centerY = c.y;
    VfSetValue(m_hWnd, FFD_CENTER_X, c.x, VF_INTERNAL);
    VfSetValue(m_hWnd, FFD_CENTER_Y, c.y, VF_INTERNAL);
  }
  m_updating = false;
  DragFeedback();
}

LRESULT CFountainDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Both ramps are drawn alike; the record's blend decides whether two colours or all the
      // stops are shown.
      if (item->CtlID == FFD_RAMP || item->CtlID == FFD_STOP_RAMP) {
        RECT client;
        ::GetClientRect(item->hwndItem, &client);
        DrawRamp(item->hDC, client);
      } else {
        DrawButton(*item);
      }
      return TRUE;
    }
    case WM_DESTROY:
      // The child windows still exist during WM_DESTROY, so the colour combos and the subclassed
      // items can be reached here for the last time.
      DlgSavePlacement(AppGetInstance(), m_hWnd, int(DLG_FOUNTAIN_FILL));
      ColorComboDetach(m_hWnd, FFD_START);
      ColorComboDetach(m_hWnd, FFD_END);
      ColorComboDetach(m_hWnd, FFD_STOP_COLOUR);
      // Changed presets are saved after Cancel too, because they belong to the list and not to the
      // record being edited.
      if (m_presetsModified) FountainPresetsSave(m_presets);
      // The items are destroyed after this message, so their former procedures go back first and
      // handle what still arrives.
      if (m_barProc)
        ::SetWindowLongPtrA(::GetDlgItem(m_hWnd, FFD_STOP_BAR), GWLP_WNDPROC, LONG_PTR(m_barProc));
      if (m_previewProc)
        ::SetWindowLongPtrA(::GetDlgItem(m_hWnd, FFD_PREVIEW), GWLP_WNDPROC, LONG_PTR(m_previewProc));
      if (m_faceProc)
        ::SetWindowLongPtrA(::GetDlgItem(m_hWnd, FFD_PREVIEW_FACE), GWLP_WNDPROC,
                          LONG_PTR(m_faceProc));
      break;
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// A chosen colour as the fill will paint it: in the reference image's type when there is one.
ColorRec CFountainDlg::ShownColour(const ColorRec& chosen) const {
  ColorRec shown = chosen;
  if (const ImageHeader* reference = m_context->referenceImage)
    ClrToImageColor(&shown, reference, &chosen);
  // Cleared with or without a reference, so that no name pointer from the combo's colour gets into
  // the stops.
  shown.name = nullptr;
  return shown;
}

FountainStopBar CFountainDlg::Bar() const {
  FountainStopBar bar = {};
  ::GetClientRect(::GetDlgItem(m_hWnd, FFD_STOP_BAR), &bar.client);
  bar.half = FFD_STOP_HALF;
  return bar;
}

// The ends as squares, the inner stops as triangles; selected markers black, others white.
void CFountainDlg::DrawStopBar(HDC dc) {
  const FountainStopBar bar = Bar();
  FillRect(dc, &bar.client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  const int last = m_work.stopCount - 1;
  for (int i = 0; i <= last; ++i) {
    SelectObject(dc, GetStockObject(m_selection.on[i] ? BLACK_BRUSH : WHITE_BRUSH));
    const RECT r = FountainStopMarker(bar, m_work.stops[i].position);
    if (i == 0 || i == last) {
      // The end square is as high as the marker is wide and stands on its bottom edge: a marker 10
      // wide and 16 high gives a 10 by 10 square.
      const int top = r.bottom - (r.right - r.left);
      Rectangle(dc, r.left, std::max<int>(r.top, top), r.right, r.bottom);
    } else {
      // Polygon paints its corner points, while Rectangle leaves out the right and bottom edges.
      // The minus 1 lines the two shapes up.
      const POINT triangle[] = {{r.left, r.bottom - 1}, {(r.left + r.right) / 2, r.top},
                                {r.right - 1, r.bottom - 1}};
      Polygon(dc, triangle, 3);
    }
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

// The ramp of a new stop: the default steps, or with raster previews the fountain's own.
int CFountainDlg::AddSteps() const {
  if (!m_context->rasterPreviews) return std::max(2, m_context->defaultSteps);
  // Automatic steps (0) and a single step both give 256, the count the ramp is drawn with.
  return m_work.steps <= 1 ? 256 : m_work.steps;
}

// To be called after each change of the stops or of the selection; it brings the bar, the stop's
// controls and the preview up to date together.
void CFountainDlg::StopsChanged() {
  ::InvalidateRect(::GetDlgItem(m_hWnd, FFD_STOP_BAR), nullptr, FALSE);
  ShowSelectedStop();
  Refresh(true);
}

// The selected stop's controls show it, enabled only while exactly one stop is selected.
void CFountainDlg::ShowSelectedStop() {
  const int stop = FountainFirstSelected(m_work, m_selection);
  const bool one = FountainSelectedCount(m_work, m_selection) == 1;
  EnableAll(m_hWnd, kSelectedStopGroup, one);
  // From here on `stop` is a valid index; without a selection FountainFirstSelected gives a
  // negative one.
  if (!one) return;
  const bool wasUpdating = m_updating;
  m_updating = true;
  VfSetValue(m_hWnd, FFD_POSITION, m_work.stops[stop].position, VF_INTERNAL);
  ColorComboSetColor(m_hWnd, FFD_STOP_COLOUR, &m_work.stops[stop].color);
  ::InvalidateRect(::GetDlgItem(m_hWnd, FFD_STOP_COLOUR), nullptr, FALSE);
  m_updating = wasUpdating;
}

// The end stops never move. At the first stop, 100 selects the last one, and 0 at the last selects
// the first; a value from 1 to 99 at either end adds a stop, so 30 entered at the first creates
// one at 30. An inner stop is moved, held to 1..99 so that it cannot land on an end.
void CFountainDlg::OnPosition() {
  const int stop = FountainFirstSelected(m_work, m_selection);
  if (stop < 0) return;
  const int value = RoundAway(VfGetValue(m_hWnd, FFD_POSITION, VF_INTERNAL));
  const int last = m_work.stopCount - 1;
  const bool end = stop == 0 || stop == last;
  if (stop == 0 && value == 100) FountainSelectOnly(&m_selection, last);
  else if (stop == last && value == 0) FountainSelectOnly(&m_selection, 0);
  else if (end && value >= 1 && value <= 99)
    FountainAddStop(&m_work, &m_selection, value, AddSteps());
  else if (!end) FountainPlaceStop(&m_work, &m_selection, std::clamp(value, 1, 99));
  StopsChanged();
}

LRESULT CFountainDlg::StopBarMessage(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const FountainStopBar geometry = Bar();
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(bar, &ps);
      DrawStopBar(dc);
      EndPaint(bar, &ps);
      return 0;
    }
    // Without this answer the dialog manager would take the arrow keys to move the focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
      ::SetFocus(bar);
      const int hit = FountainStopHit(geometry, m_work, p);
      if (hit < 0) return 0;
      // Shift switches the stop on or off and keeps the others; a plain click leaves just this one
      // selected.
      if (wParam & MK_SHIFT) m_selection.on[hit] = !m_selection.on[hit];
      else FountainSelectOnly(&m_selection, hit);
      const int current = FountainFirstSelected(m_work, m_selection);
      // Only inner stops can be dragged, and none when a Shift click has just deselected the stop
      // that was hit.
      m_barPressed = current > 0 && current < m_work.stopCount - 1 && m_selection.on[hit];
      m_barMoved = false;
      if (m_barPressed) ::SetCapture(bar);
      StopsChanged();
      return 0;
    }
    case WM_MOUSEMOVE:
      if (m_barPressed) {
        const int current = FountainFirstSelected(m_work, m_selection);
        // During the drag only the position changes and only the bar is repainted; the release
        // hands the final position to FountainPlaceStop and refreshes the rest.
        if (current >= 0) m_work.stops[current].position = int16_t(FountainStopPosition(geometry, p));
        m_barMoved = true;
        ::InvalidateRect(bar, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (m_barPressed) {
        ::ReleaseCapture();
        m_barPressed = false;
        // A click without movement must not move the stop, even when it hit the marker beside its
        // centre.
        if (m_barMoved) {
          FountainPlaceStop(&m_work, &m_selection, FountainStopPosition(geometry, p));
          StopsChanged();
        }
      }
      return 0;
    // A double click on a marker goes to deletion, one on the free bar adds a stop at that
    // position. The first click has already been handled as a plain press.
    case WM_LBUTTONDBLCLK: {
      const int hit = FountainStopHit(geometry, m_work, p);
      if (hit >= 0) {
        FountainSelectOnly(&m_selection, hit);
        FountainDeleteStops(&m_work, &m_selection);
      } else {
        FountainAddStop(&m_work, &m_selection, FountainStopPosition(geometry, p), AddSteps());
      }
      StopsChanged();
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_DELETE || wParam == VK_SUBTRACT) {
        FountainDeleteStops(&m_work, &m_selection);
        StopsChanged();
        return 0;
      }
      break;
    default: break;
  }
  return m_barProc ? CallWindowProcA(m_barProc, bar, message, wParam, lParam)
                   : DefWindowProcA(bar, message, wParam, lParam);
}

void CFountainDlg::LoadPresets() {
  m_presets = FountainPresetsLoad();
  const HWND combo = ::GetDlgItem(m_hWnd, FFD_PRESETS);
  FountainPreset preset;
  for (int32_t i = 0; FountainPresetAt(m_presets, i, &preset); ++i)
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(preset.name));
}

// The chosen preset becomes the working record with its first stop selected.
void CFountainDlg::ChoosePreset() {
  const HWND combo = ::GetDlgItem(m_hWnd, FFD_PRESETS);
  const LRESULT chosen = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  char name[FOUNTAIN_PRESET_NAME_BYTES] = "";
  if (chosen < 0 || SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(chosen), 0) >= LRESULT(sizeof name))
    return;
  SendMessageA(combo, CB_GETLBTEXT, WPARAM(chosen), LPARAM(name));
  FountainPreset preset;
  // Looked up by name, so the combo's order and the list's order need not agree.
  if (!FountainPresetAt(m_presets, FountainPresetFind(m_presets, name), &preset)) return;
  // Has to be worked out before m_work is overwritten in the next line.
  const bool blendChanged = preset.fountain.blend != m_work.blend;
  m_work = preset.fountain;
  if (m_work.blend != FILL_BLEND_STOPS) m_twoColourBlend = m_work.blend;
  // The old selection refers to the previous record's stops and may point past the end of the new
  // ones.
  FountainSelectOnly(&m_selection, 0);
  if (blendChanged) Layout();
  FieldsFromRecord();
  // FieldsFromRecord does not cover the colour combos, so the ends are set here.
  ColorComboSetColor(m_hWnd, FFD_START, &m_work.stops[0].color);
  ColorComboSetColor(m_hWnd, FFD_END, &m_work.stops[m_work.stopCount - 1].color);
  StopsChanged();
}

// The working record under the name in 34: a new name joins the list, an existing one is
// replaced once the user agrees.
void CFountainDlg::AddPreset() {
  const HWND combo = ::GetDlgItem(m_hWnd, FFD_PRESETS);
  char name[FOUNTAIN_PRESET_NAME_BYTES] = "";
  ::GetWindowTextA(combo, name, sizeof name);
  // An empty name, or a preset list that could not be loaded, changes nothing; the focus still
  // returns to the combo.
  if (name[0] && m_presets) {
    const std::string item = FountainPresetItem(name, m_work);
    const int32_t existing = FountainPresetFind(m_presets, name);
    if (existing < 0) {
      const LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(name));
      // The combo comes first because the position it returns is where the list gets the item.
      // When the list refuses it, the combo entry is taken out again so that both hold the same
      // names.
      if (at >= 0 && TagListInsert(m_presets, int32_t(at), item.data(), int32_t(item.size())) >= 0)
        m_presetsModified = true;
      else if (at >= 0)
        SendMessageA(combo, CB_DELETESTRING, WPARAM(at), 0);
    } else if (AskOk(ResLoadString(STR_FFD_REPLACE_PRESET))) {
      if (TagListReplaceAt(m_presets, existing, item.data(), int32_t(item.size())) >= 0)
        m_presetsModified = true;
    } else {
      SendMessageA(combo, CB_SETCURSEL, WPARAM(-1), 0);
    }
  }
  ::SetFocus(combo);
}

void CFountainDlg::DeletePreset() {
  const HWND combo = ::GetDlgItem(m_hWnd, FFD_PRESETS);
  char name[FOUNTAIN_PRESET_NAME_BYTES] = "";
  ::GetWindowTextA(combo, name, sizeof name);
  const int32_t index = FountainPresetFind(m_presets, name);
  if (index < 0) return;
  char question[FOUNTAIN_PRESET_NAME_BYTES + 256];
  std::snprintf(question, sizeof question, ResLoadString(STR_FFD_DELETE_PRESET), name);
  // The combo entry goes only after the user has agreed and the list has dropped the preset, so a
  // failed removal leaves both unchanged.
  if (!AskOk(question) || TagListRemoveAt(m_presets, index, nullptr, 0) < 0) return;
  m_presetsModified = true;
  const LRESULT entry = ComboEntryOf(combo, name);
  if (entry >= 0) SendMessageA(combo, CB_DELETESTRING, WPARAM(entry), 0);
  ::SetWindowTextA(combo, "");
}

// The fields are not read here, because each change has already gone into m_work when it was
// notified.
void CFountainDlg::OnOK() {
  *m_fountain = m_work;
  EndDialog(IDOK);
}

// Gives 1 only for OK. Cancel, a null argument or a dialog that cannot be opened gives 0 and
// leaves the caller's record as it was.
int FountainDialogRun(HWND parent, FillContext* context, FountainDesc* fountain) {
  if (context == nullptr || fountain == nullptr) return 0;
  FillResourcesOpen(0);
  CFountainDlg dialog(parent ? CWnd::FromHandle(parent) : nullptr, context, fountain);
  return dialog.DoModal() == IDOK ? 1 : 0;
}
