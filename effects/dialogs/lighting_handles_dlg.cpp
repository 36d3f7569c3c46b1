// The lighting dialog's handles over its preview: each light's drawn in inverted pixels (and
// the current light's frame and outline), the mouse on the preview picking a light or dragging
// one of its handles.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "color/ui/color_combo.h"
#include "effects/dialogs/lighting_dlg.h"
#include "effects/lighting_effects.h"
#include "foundation/units.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "ui/controls/value_field_api.h"

namespace {

// HitTest uses the same value, so the area that can be grabbed matches the drawing: 3 pixels to
// each side of the centre make 7.
constexpr int SECOND_HALF = 3;  // the second handle's half-size
constexpr int FRAME_MARGIN = 2;
constexpr double DEGREE = 3.14159265358979323846 / 180;

}  // namespace

// Inverting the same pixels again restores them, so a second call with the same record erases the
// first. Callers must therefore erase before they change a light. Hidden handles and an index
// outside the list draw nothing.
void CEffectDlg12115::DrawLight(int32_t light, bool frame) {
  if (!handlesVisible || light < 0 || light >= lighting->elementCount) return;
  const HWND control = ::GetDlgItem(m_hWnd, FXD_SOURCE_VIEW);
  const FxElementRec& e = lighting->elements[light];
  const POINT at = LightClientOf(layout, PixelOf(light));
  const int32_t h = LightHandleRadius(e);
  const bool second = LightHasSecondHandle(e.kind);
  const POINT end = LightSecondHandle(e, at);
  const HDC dc = ::GetDC(control);
  const int oldRop = SetROP2(dc, R2_NOT);
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  // GDI leaves out the right and bottom edges, hence the + 1: a radius of 4 covers 9 pixels
  // centred on the light.
  Ellipse(dc, at.x - h, at.y - h, at.x + h + 1, at.y + h + 1);
  if (second) {
    MoveToEx(dc, at.x, at.y, nullptr);
    LineTo(dc, end.x, end.y);
    Ellipse(dc, end.x - SECOND_HALF, end.y - SECOND_HALF, end.x + SECOND_HALF + 1,
            end.y + SECOND_HALF + 1);
  }
  if (frame) {
    // Around both handles, then what the light covers: a spot's footprint, or the image.
    const int32_t m = FRAME_MARGIN;
    int32_t x0 = at.x - h, y0 = at.y - h, x1 = at.x + h, y1 = at.y + h;
    if (second) {
      x0 = std::min(x0, end.x - SECOND_HALF);
      y0 = std::min(y0, end.y - SECOND_HALF);
      x1 = std::max(x1, end.x + SECOND_HALF);
      y1 = std::max(y1, end.y + SECOND_HALF);
    }
    Rectangle(dc, x0 - m, y0 - m, x1 + m + 1, y1 + m + 1);
    const POINT origin = LightClientOf(layout, {0, 0});
    if (e.kind == FX_LIGHT_POINT || e.kind == FX_LIGHT_DIRECTIONAL) {
      Rectangle(dc, origin.x, origin.y, origin.x + layout.width, origin.y + layout.height);
    } else if (e.kind == FX_LIGHT_SPOT) {
      // The cone's edge on the image plane, row by row, in preview pixels with rows downwards.
      const double w = layout.width, ht = layout.height;
      const double lx = e.posX * w, ly = e.posY * ht;
      // The light's height above the image, where extent 200 is the whole diagonal: extent 40 on a
      // 300 by 400 preview gives 40 / 200 * 500 = 100.
      const double lz = e.extent / 200.0 * std::sqrt(w * w + ht * ht);
      const double a = e.angle * DEGREE, el = e.level1 * DEGREE;
      // The unit vector along the cone's axis. Angle 0 points up the screen and grows clockwise;
      // elevation 90 points straight down at the image.
      const double ax = std::sin(a) * std::cos(el), ay = -std::cos(a) * std::cos(el),
                   az = -std::sin(el);
      // Comparing cosines saves an arc cosine per pixel: a cone of 60 has a half-angle of 30, so a
      // pixel is inside when its cosine is at least 0.866.
      const double cosHalf = std::cos(e.level3 / 2.0 * DEGREE);
      auto inside = [&](int32_t x, int32_t y) {
        const double vx = x + 0.5 - lx, vy = y + 0.5 - ly, vz = -lz;
        const double n = std::sqrt(vx * vx + vy * vy + vz * vz);
        return n > 0 && (vx * ax + vy * ay + vz * az) / n >= cosHalf;
      };
      for (int32_t y = 0; y < layout.height; ++y) {
        bool was = false;
        // The step past the last column counts as outside, which closes a footprint that reaches
        // the right edge. With columns 10 to 20 inside, columns 10 and 20 are marked.
        for (int32_t x = 0; x <= layout.width; ++x) {
          const bool is = x < layout.width && inside(x, y);
          if (is != was) {
            const int32_t px = origin.x + (is ? x : x - 1), py = origin.y + y;
            MoveToEx(dc, px, py, nullptr);
            LineTo(dc, px + 1, py);
          }
          was = is;
        }
      }
    }
  }
  SelectObject(dc, oldBrush);
  SetROP2(dc, oldRop);
  ::ReleaseDC(control, dc);
}

// Called twice with nothing changed between, it leaves the preview as it was.
void CEffectDlg12115::DrawAllHandles() {
  for (int32_t i = 0; i < lighting->elementCount; ++i) DrawLight(i, i == currentLight);
}


// The current light is tested first, so its handles win where lights overlap, and its position
// wins over its second handle. Among the others the lowest index wins. Picking another light
// returns false, so dragging it takes a second press.
bool CEffectDlg12115::HitTest(POINT p) {
  auto within = [&](POINT c, int32_t half) {
    return std::abs(p.x - c.x) <= half && std::abs(p.y - c.y) <= half;
  };
  auto handles = [&](int32_t light, POINT* at, POINT* end) {
    const FxElementRec& e = lighting->elements[light];
    *at = LightClientOf(layout, PixelOf(light));
    *end = LightSecondHandle(e, *at);
  };
  POINT at, end;
  if (currentLight >= 0) {
    const FxElementRec& e = lighting->elements[currentLight];
    handles(currentLight, &at, &end);
    if (within(at, LightHandleRadius(e))) {
      dragHandle = 0;
      return true;
    }
    if (LightHasSecondHandle(e.kind) && within(end, SECOND_HALF)) {
      dragHandle = 1;
      return true;
    }
  }
  for (int32_t i = 0; i < lighting->elementCount; ++i) {
    const FxElementRec& e = lighting->elements[i];
    handles(i, &at, &end);
    if ((LightHasSecondHandle(e.kind) && within(end, SECOND_HALF)) ||
        within(at, LightHandleRadius(e))) {
      if (i == currentLight) return false;
      // Another light becomes current: the frames move over to it.
      DrawLight(currentLight, true);
      DrawLight(currentLight, false);
      currentLight = i;
      DrawLight(i, false);
      DrawLight(i, true);
      ColorComboSetColor(m_hWnd, FXD_LIGHT_COLOUR, &e.colour);
      ShowCurrent();
      return false;
    }
  }
  return false;
}

void CEffectDlg12115::DragTo(POINT client) {
  const POINT p = LightImageOf(layout, client);
  FxElementRec& e = lighting->elements[currentLight];
  // The record and the fields follow each mouse move, while the lit preview waits until the button
  // is released.
  Redrawn([&] {
    if (dragHandle == 0) {
      lightPixel = p;
      e.posX = float(double(p.x) / layout.sourceWidth);
      e.posY = float(double(p.y) / layout.sourceHeight);
      VfSetValue(m_hWnd, FXD_LIGHT_X, p.x, UNIT_PLAIN);
      VfSetValue(m_hWnd, FXD_LIGHT_Y, p.y, UNIT_PLAIN);
    } else {
      LightDragSecond(layout, lightPixel, p, &e);
      VfSetValue(m_hWnd, FXD_LIGHT_ANGLE, e.angle, UNIT_PLAIN);
      VfSetValue(m_hWnd, FXD_LIGHT_EXTENT, e.extent, UNIT_PLAIN);
    }
  });
}

LRESULT CALLBACK CEffectDlg12115::PreviewProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  auto* dlg = reinterpret_cast<CEffectDlg12115*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  // These macros keep the sign: with the mouse captured, points left of or above the control are
  // negative.
  const POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT: {
      // The whole control is painted before the handles go over it.
      ::InvalidateRect(window, nullptr, FALSE);
      const LRESULT painted =
          ::CallWindowProcA(dlg->oldPreviewProc_, window, message, wParam, lParam);
      // This needs the whole control freshly painted: a handle left over in an unpainted part
      // would be inverted a second time and vanish.
      dlg->DrawAllHandles();
      return painted;
    }
    case WM_SETCURSOR:
      if (dlg->cursor_) {
        ::SetCursor(dlg->cursor_);
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      if (dlg->handlesVisible && dlg->HitTest(at)) {
        dlg->dragging = 1;
        dlg->UpdateData(FALSE);
        RECT bounds;
        ::GetWindowRect(window, &bounds);
        ::SetCapture(window);
        ::ClipCursor(&bounds);
      }
      break;
    case WM_MOUSEMOVE:
      if (dlg->dragging) dlg->DragTo(at);
      break;
    case WM_LBUTTONUP:
      if (dlg->dragging) {
        // The release point counts as the last move. The preview command is posted afterwards, so
        // this message is finished before the render starts.
        dlg->DragTo(at);
        dlg->dragging = 0;
        ::ClipCursor(nullptr);
        ::ReleaseCapture();
        if (dlg->autoPreview) ::PostMessageA(dlg->m_hWnd, WM_COMMAND, FXD_PREVIEW_1, 0);
      }
      break;
    default:
      break;
  }
  return ::CallWindowProcA(dlg->oldPreviewProc_, window, message, wParam, lParam);
}
