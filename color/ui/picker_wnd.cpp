/*
 * Runs a colour picker control whose drawing and mouse handling depend on a mode number kept in
 * its state. The state is created at WM_CREATE, found again through a window long for later
 * messages and deleted at WM_DESTROY. A button press may start tracking; moves then go to the drag
 * helpers of the mode, and the release ends tracking and may send a drop to the parent. Colours
 * set through PickerSetColorEx are compared with the previous colour, so that only the markers or
 * the whole field are redrawn, and the parent is told by a posted message.
 */
#include "color/ui/picker_wnd.h"

#include <cstring>
#include <new>

#include "color/cms_context.h"
#include "color/ui/color_ui_context.h"
#include "color/ui/picker_blend.h"
#include "color/ui/picker_field.h"
#include "color/ui/picker_geometry.h"
#include "color/ui/picker_input.h"
#include "color/ui/picker_marks.h"
#include "color/ui/picker_palette_msgs.h"
#include "color/ui/picker_palette_view.h"
#include "color/ui/picker_setup.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/screen/display_draw.h"

POINT g_pickerPressPoint = {0, 0};
HCURSOR g_pickerDragCursor = 0;

namespace {

// Modes for which OnPaint skips PaintField and its memory bitmap; 4 and 13 are drawn on the
// window's own DC instead.
bool DrawsStraight(int mode) { return mode == 4 || mode == 13 || mode == 14; }

// Modes whose field PaintField draws with the owner's profile selected, provided the display
// option is the corrected one.
bool CorrectedPlane(int mode) {
  return mode == 3 || mode == 7 || mode == 9 || mode == 16 || mode == 17;
}

void ShowArrow() { SetCursor(LoadCursorA(0, IDC_ARROW)); }

int OnCreate(HWND window) {
  auto* state = new (std::nothrow) PickerState{};
  if (!state) return -1;
  // Stored before the context is created, so that when a later step answers -1 and Windows
  // destroys the window, OnDestroy still finds the state and frees it.
  SetWindowLongPtrA(window, PICKER_STATE_LONG, LONG_PTR(state));
  state->window = window;
  state->settings.selection = -1;
  state->background = PickerButtonFace();
  // The layout rect starts in screen coordinates for a popup, while a child's is measured against
  // its parent.
  if (GetWindowLongA(window, GWL_STYLE) & WS_POPUP) GetWindowRect(window, &state->layout);
  else RectInWindow(GetParent(window), window, &state->layout);
  PickerLayout(state);
  state->fieldCtx = CtxCreate();
  if (!state->fieldCtx) return -1;
  CtxSetScale(state->fieldCtx, 1, 1, 1, -1);
  state->gridSize = PICKER_GRID_DEFAULT;
  // The blend corners start as black, green, red and white. Messages number them from 1, so
  // PICKER_GET_CORNER with 2 answers corners[1], the green one.
  state->corners[0] = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  state->corners[1] = ClrPlain(CLR_RGB, 0, 255, 0, 0);
  state->corners[2] = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  state->corners[3] = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  return 0;
}

void OnDestroy(HWND window, PickerState* state) {
  // WM_DESTROY reaches a window before its children are destroyed, so the check box still exists
  // here and can be unhooked while the state is alive.
  PickerRemoveCheckBox(state);
  KillTimer(window, PICKER_REPEAT_TIMER);
  PalViewFree(state);
  CtxFree(state->fieldCtx);
  ImgFree(state->field);
  delete[] state->cellColors;
  if (state->pickCursor) DestroyCursor(state->pickCursor);
  if (state->dragCursor) DestroyCursor(state->dragCursor);
  if (g_pickerDragCursor) DestroyCursor(g_pickerDragCursor);
  // Zero makes PickerShowPaletteDragCursor load the cursor again for a picker that needs it later.
  g_pickerDragCursor = 0;
  // Cleared before the delete: WM_NCDESTROY still follows, and PickerWndProc must then find null
  // and not a freed state.
  SetWindowLongPtrA(window, PICKER_STATE_LONG, 0);
  delete state;
}

// The overlays of the mode for the current colour.
void DrawOverlays(PickerState* state, HDC dc) {
  const ColorRec& c = state->color;
  if (PickerIsCube(state->mode)) {
    CubeDrawAxes(state, dc);
    CubeDrawMarker(state, dc, c.comp[PickerCubeByte(state, 1)], c.comp[PickerCubeByte(state, 2)],
                   c.comp[PickerCubeByte(state, 3)]);
  } else if (PickerIsPlane(state->mode)) {
    FieldDrawMarker(state, dc, &c);
  }
  if (PickerIsCube(state->mode) || PickerIsGray(state->mode) ||
      (PickerIsPlane(state->mode) && state->mode != 17)) {
    SliderDrawRamp(state, dc, &c);
    SliderDrawMarker(state, dc, &c);
  }
}

// The field through the display record into a memory bitmap, the overlays over it, the whole
// copied to the window.
void PaintField(PickerState* state, HDC dc) {
  // Field and overlays are composed off screen and reach the window in one copy, so the user does
  // not see the field without its markers.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, state->width, state->height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  if (state->mode != 11 && state->field && state->display) {
    const bool corrected = state->displayOption == PICKER_DISPLAY_CORRECTED &&
                           CorrectedPlane(state->mode) && state->owner;
    int before = 0;
    if (corrected) {
      // The earlier correction setting is kept in `before` and put back after the draw. The
      // profile is selected only around the drawing call, so both changes must be undone in this
      // same block.
      before = PickerSetCorrection(state, 1, 0);
      CmsSelectProfile(state->owner->table);
    }
    const RECT dest = {0, 0, state->width - 1, state->height - 1};
    ImgDisplayDraw(state->display, memory, state->field, &dest, nullptr);
    if (corrected) {
      CmsDeselectProfile();
      PickerSetCorrection(state, 0, before);
    }
  }
  DrawOverlays(state, memory);
  BitBlt(dc, 0, 0, state->width, state->height, memory, 0, 0, SRCCOPY);
  // The bitmap has to leave the memory DC before it is deleted, since GDI does not delete a bitmap
  // that is still selected.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

LRESULT OnPaint(HWND window, PickerState* state) {
  // Only a frame to draw (a scroll bar's): the default procedure validates it.
  if (!GetUpdateRect(window, nullptr, FALSE)) return DefWindowProcA(window, WM_PAINT, 0, 0);
  PickerUpdateFieldImage(state);
  PickerMatchFieldType(state);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (state->attached && !DrawsStraight(state->mode)) PaintField(state, dc);
  if (state->attached && state->mode == 4) {
    PalViewRecount(state);
    PalViewPaint(state, dc);
  } else if (state->attached && state->mode == 13) {
    BlendGridPaint(state, dc);
  }
  // The window now shows the markers of the current colour. The next PickerSetColorEx takes
  // `previous` as the colour to erase, and it draws markers directly only once `painted` is set.
  state->previous = state->color;
  state->painted = true;
  EndPaint(window, &ps);
  return 1;
}

// Markers of the previous colour erased and those of the current one drawn, where they moved.
void RedrawMarkers(PickerState* state, const ColorRec& old) {
  const ColorRec& now = state->color;
  HDC dc = GetDC(state->window);
  if (PickerIsCube(state->mode)) {
    int a[3], b[3];
    for (int axis = 1; axis <= 3; ++axis) {
      a[axis - 1] = old.comp[PickerCubeByte(state, axis)];
      b[axis - 1] = now.comp[PickerCubeByte(state, axis)];
    }
    // A marker is erased by the same call that draws it, made with the old values, so `old` must
    // be the colour whose markers are on the window. Equal positions need neither call.
    if (std::memcmp(a, b, sizeof a) != 0) {
      CubeDrawMarker(state, dc, a[0], a[1], a[2]);
      CubeDrawMarker(state, dc, b[0], b[1], b[2]);
    }
  } else if (PickerIsPlane(state->mode)) {
    FieldDrawMarker(state, dc, &old);
    FieldDrawMarker(state, dc, &now);
  }
  // The slider is checked apart from the field, because a colour can move one marker and leave the
  // other where it is.
  if (PickerSliderValue(state, &old) != PickerSliderValue(state, &now)) {
    SliderDrawMarker(state, dc, &old);
    SliderDrawMarker(state, dc, &now);
  }
  ReleaseDC(state->window, dc);
}

// A change that the field itself shows: the hue of modes 3 and 17, the first component of
// modes 7 and 9, and Y of mode 16.
bool FieldChanged(const PickerState* state, const ColorRec& old) {
  const ColorRec& now = state->color;
  switch (state->mode) {
    // Hue runs to 360 and needs a word. Hues 10 and 266 differ by 256 and share their low byte, so
    // comparing one byte would miss the change.
    case 3:
    case 17: return ClrGetWord(old, 0) != ClrGetWord(now, 0);
    case 7:
    case 9: return old.comp[0] != now.comp[0];
    case 16: return old.comp[1] != now.comp[1];
  }
  return false;
}

// The macros keep the sign. With the mouse captured, a point left of or above the window is
// negative: x = -5 arrives as 65531 in the low word and must become -5 again.
POINT ClientPoint(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void OnMouseMove(PickerState* state, HWND window, WPARAM keys, POINT p) {
  const int mode = state->mode;
  if (mode == 4) {
    PalViewOnMove(state, p);
    return;
  }
  // While tracking, the drag owns the cursor and the colour; the hit test further down serves only
  // a mouse that is merely passing over.
  if (state->tracking) {
    if (PickerIsCube(mode) || PickerIsGray(mode)) PickerDragCube(state, window, keys, p);
    else if (PickerIsPlane(mode)) PickerDragPlane(state, window, keys, p);
    else if (mode == 13 && state->dragCursor) SetCursor(state->dragCursor);
    else if (mode == 11 || mode == 12 || mode == 14) PickerShowPaletteDragCursor(state);
    return;
  }
  if (!PickerIsCube(mode) && !PickerIsGray(mode) && !PickerIsPlane(mode)) return;
  // The first part that is hit settles the cursor; outside all four parts the arrow comes back.
  for (int part = 1; part <= 4; ++part) {
    if (PickerHitTest(state, part, p.x, p.y)) {
      if (state->dragCursor) SetCursor(state->dragCursor);
      return;
    }
  }
  ShowArrow();
}

void OnButtonDown(PickerState* state, HWND window, WPARAM keys, POINT p) {
  if (keys & MK_RBUTTON) return;
  // Taken before the press helpers run and turned into screen coordinates, so it does not depend
  // on which window's client area it is compared with.
  g_pickerPressPoint = p;
  ClientToScreen(window, &g_pickerPressPoint);
  const int mode = state->mode;
  // The order of the tests matters: the last branch takes what is left of modes 1 to 20 as planes,
  // so palette and out-of-range modes have to be caught before it.
  if (PickerIsCube(mode) || PickerIsGray(mode)) PickerPressCube(state, window, keys, p);
  else if (mode == 4 || mode == 13) PalViewOnPress(state, window, keys, MAKELPARAM(p.x, p.y));
  else if (mode == 11 || mode == 12 || mode == 14 || mode < 1 || mode > 20)
    PickerPressSwatch(state, window, keys, p);
  else PickerPressPlane(state, window, keys, p);
  // Only a press that began tracking captures the mouse. The capture brings the release here even
  // when it happens outside the window, which the drop needs.
  if (state->tracking) SetCapture(window);
}

void SendDrop(PickerState* state, POINT client) {
  POINT screen = client;
  ClientToScreen(state->window, &screen);
  // Sent, not posted, so the parent has dealt with the drop before OnButtonUp ends tracking. Each
  // coordinate fills a whole parameter and is not packed into words.
  SendMessageA(GetParent(state->window), PICKER_DROP, WPARAM(screen.x), LPARAM(screen.y));
}

void OnButtonUp(PickerState* state, HWND window, WPARAM keys, POINT p) {
  // A release without a tracked press, such as one whose press began elsewhere, is ignored.
  if (!state->tracking) return;
  switch (state->mode) {
    case 4: PalViewOnRelease(state, p); break;
    case 3:
    case 10:
    case 17:
    case 18:
    case 19:
    case 20: PickerDragPlane(state, window, keys, p); break;
    case 7:
    case 9:
    case 16:
      if (state->tracking == 2) InvalidateRect(window, nullptr, FALSE);
      break;
    case 13: {
      ShowArrow();
      RECT client;
      GetClientRect(window, &client);
      // Letting go inside the picker is no drop. Right and bottom are exclusive: in a client area
      // 100 wide, x = 99 is inside and x = 100 is outside.
      if (p.x < client.left || p.x >= client.right || p.y < client.top || p.y >= client.bottom)
        SendDrop(state, p);
      break;
    }
    case 8:
    case 11:
    case 12:
    case 15:
      ShowArrow();
      SendDrop(state, p);
      break;
  }
  // Cleared before the capture goes, because ReleaseCapture sends WM_CAPTURECHANGED at once and
  // its handling should find no drag under way.
  state->tracking = 0;
  ReleaseCapture();
}

bool ValidCorner(WPARAM corner) { return corner >= 1 && corner <= 4; }
// WPARAM is unsigned, so a negative size turns into a huge number and fails this single test.
bool ValidSize(WPARAM size) { return size < WPARAM(PICKER_GRID_SIZES); }

LRESULT OnPickerMessage(PickerState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PICKER_GET_COLOR: *reinterpret_cast<ColorRec*>(lParam) = state->color; return 0;
    case PICKER_GET_SETTINGS: {
      auto* out = reinterpret_cast<PickerSetup*>(lParam);
      *out = state->settings;
      // The caller's copy does not carry the picker's own context pointer.
      out->context = nullptr;
      return 0;
    }
    case PICKER_NONE: return -1;
    case PICKER_SET_CORNER:
      if (!ValidCorner(wParam)) return 0;
      PickerSetCorner(state, int(wParam), reinterpret_cast<const ColorRec*>(lParam));
      // Without live mode the new corner is only stored; the grid keeps its colours until
      // PICKER_REBUILD_GRID or another message that builds it.
      if (state->live) PickerBuildBlendGrid(state);
      return 0;
    case PICKER_GET_CORNER:
      if (ValidCorner(wParam)) *reinterpret_cast<ColorRec*>(lParam) = state->corners[wParam - 1];
      return 0;
    case PICKER_SET_GRID_SIZE:
      if (!ValidSize(wParam)) return 0;
      state->gridSize = int(wParam);
      PickerBuildBlendGrid(state);
      return 0;
    case PICKER_GET_GRID_SIZE: return state->gridSize;
    case PICKER_GRID_ROWS:
    case PICKER_GRID_COLUMNS:
      if (!ValidSize(wParam)) return 0;
      return g_mixerGridSizes[wParam][message == PICKER_GRID_ROWS ? 0 : 1];
    case PICKER_SELECT_CELL:
      if (state->mode != 13) return 0;
      PickerSelectBlendCell(state, int(wParam));
      InvalidateRect(state->window, nullptr, FALSE);
      return 0;
    case PICKER_FIND_CELL:
      if (state->mode != 13) return 0;
      return PickerFindBlendCell(state, reinterpret_cast<const ColorRec*>(lParam));
    case PICKER_REBUILD_GRID: PickerBuildBlendGrid(state); return 0;
    case PICKER_TOGGLE_LIVE:
      state->live = !state->live;
      // Corners may have changed while live mode was off, so switching it on brings the grid up to
      // date.
      if (state->live) PickerBuildBlendGrid(state);
      return 0;
    case PICKER_GET_LIVE: *reinterpret_cast<int*>(lParam) = state->live; return 0;
    case PICKER_SET_BLEND_MODEL:
      state->blendModel = int(wParam);
      PickerBuildBlendGrid(state);
      return 0;
    case PICKER_GET_BLEND_MODEL: return state->blendModel;
    case PICKER_APPEND_GRID: return PickerAppendGridToCustom(state);
    // The value comes in lParam, unlike the other setters, and nothing is invalidated: PaintField
    // uses it at the next paint.
    case PICKER_SET_DISPLAY_OPTION: state->displayOption = int(lParam); return 0;
  }
  return DefWindowProcA(state->window, message, wParam, lParam);
}

}  // namespace

void PickerShowPaletteDragCursor(const PickerState* state) {
  if (!g_pickerDragCursor)
    g_pickerDragCursor = LoadCursorA(state->resources, MAKEINTRESOURCEA(CURSOR_PALETTE_DRAG));
  if (g_pickerDragCursor) SetCursor(g_pickerDragCursor);
}

PickerState* PickerFromWindow(HWND window) {
  char name[32];
  // The class is checked before the long is read, since in a window of another class that slot
  // would hold something other than a PickerState. The answer can still be null for a picker
  // without a state.
  if (!window || !GetClassNameA(window, name, sizeof name) ||
      (std::strcmp(name, COLOR_PICKER_CLASS) != 0 && std::strcmp(name, PAL_POPUP_CLASS) != 0))
    return nullptr;
  return reinterpret_cast<PickerState*>(GetWindowLongPtrA(window, PICKER_STATE_LONG));
}

void PickerNotifyChange(PickerState* state, WPARAM keys) {
  // Posted, so the parent handles it after the current message. Several changes may have happened
  // by then, and PICKER_GET_COLOR answers the latest colour.
  PostMessageA(GetParent(state->window), PICKER_NOTIFY_CHANGE,
               WPARAM(GetDlgCtrlID(state->window)), LPARAM(keys));
}

void PickerSetColorEx(PickerState* state, const ColorRec* color, int redraw, WPARAM keys,
                      int notify, int suppress) {
  ColorRec c = *color;
  if (state->convert) {
    // The conversion starts from a copy of the current colour and takes its model as the target.
    // The state is not written until the result is complete, so `color` may point at the state's
    // own colour.
    c = state->color;
    PickerConvertColor(state->owner, &c, state->color.model, color);
  }
  // The name pointer belongs to the caller's record and is not kept.
  c.name = nullptr;
  const ColorRec old = state->previous;
  state->color = c;
  // Only the model and the components count as a change; a record that differs in other fields
  // alone redraws nothing.
  const bool changed =
      old.model != c.model || std::memcmp(old.comp, c.comp, sizeof c.comp) != 0;
  if (changed && redraw && state->painted && state->attached) {
    if (FieldChanged(state, old)) InvalidateRect(state->window, nullptr, FALSE);
    else RedrawMarkers(state, old);
  }
  if (changed || state->convert) {
    state->previous = c;
    if (notify == 1 && !suppress) PickerNotifyChange(state, keys);
  }
}

LRESULT CALLBACK PickerCheckBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND picker = HWND(GetPropA(window, PICKER_CHECK_BOX_PROPERTY));
  // The button finishes its own handling first, so the picker is told about the click only after
  // the button's state is settled.
  const LRESULT result = CallWindowProcA(g_buttonClassProc, window, message, wParam, lParam);
  if (message == WM_LBUTTONUP && picker) SendMessageA(picker, PICKER_LIST_LAYOUT_CLICKED, 0, 0);
  return result;
}

void PickerRemoveCheckBox(PickerState* state) {
  if (!state->checkBox) return;
  // The button's procedure goes back first, so the messages of DestroyWindow no longer pass
  // through PickerCheckBoxProc. The zeroed handle makes a second call harmless.
  SetWindowLongPtrA(state->checkBox, GWLP_WNDPROC, LONG_PTR(g_buttonClassProc));
  RemovePropA(state->checkBox, PICKER_CHECK_BOX_PROPERTY);
  DestroyWindow(state->checkBox);
  state->checkBox = 0;
}

LRESULT CALLBACK PickerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return OnCreate(window);
  PickerState* state = reinterpret_cast<PickerState*>(GetWindowLongPtrA(window, PICKER_STATE_LONG));
  // Messages that come before WM_CREATE, such as WM_NCCREATE, or after WM_DESTROY find no state
  // here.
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY: OnDestroy(window, state); return 0;
    case WM_PAINT: return OnPaint(window, state);
    // Reported as erased, since filling the background before PaintField covers the whole area
    // would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE: OnMouseMove(state, window, wParam, ClientPoint(lParam)); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(state, window, wParam, ClientPoint(lParam)); return 0;
    case WM_LBUTTONUP: OnButtonUp(state, window, wParam, ClientPoint(lParam)); return 0;
    case PICKER_NOTIFY_CHANGE: return 0;
  }
  LRESULT answer = 0;
  // The palette view gets first refusal; what it leaves goes to the picker's own messages and from
  // there to the default procedure.
  if (PalViewOnMessage(state, message, wParam, lParam, &answer)) return answer;
  return OnPickerMessage(state, message, wParam, lParam);
}
