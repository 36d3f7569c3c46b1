// The static class: texts, icons, bitmaps, rectangles, frames and etched lines.
#include <string>

#include "platform/controls/control_util.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/cursor.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"

// Paints itself by the type bits of its window style: rectangles, frames and etched lines from
// system colours, images from a stored handle, owner-drawn controls by asking the parent, and
// other types as text. StaticState keeps the font, the image and whether the control must free
// that image. WM_CREATE may load the image, STM_SETICON and STM_SETIMAGE replace it, and
// WM_NCDESTROY frees it before the state. The text is not in the state: the default window
// procedure stores it and PaintText fetches it when painting.
LRESULT StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

struct StaticState {
  HFONT font = 0;
  HANDLE image = 0;  // icon of SS_ICON, bitmap of SS_BITMAP
  // Tells FreeImage whether the handle is the control's to destroy. Images set by message stay the
  // sender's, so the flag is false for them.
  bool ownImage = false;
};

// The type is a number in the low style bits, not a set of flags, so it is compared with == after
// modifiers such as SS_NOTIFY are masked off.
UINT TypeOf(HWND w) { return (UINT)GetWindowLongA(w, GWL_STYLE) & SS_TYPEMASK; }

// An icon or bitmap named by the text of the template: an ordinal of the creating module.
void LoadImageOf(HWND w, StaticState* s, const CREATESTRUCTA* cs) {
  const UINT type = TypeOf(w);
  // A name that is a real string loads nothing: the image stays 0 and Paint just fills the
  // background.
  if ((type != SS_ICON && type != SS_BITMAP) || cs == nullptr || cs->lpszName == nullptr ||
      !IS_INTRESOURCE(cs->lpszName))
    return;
  if (type == SS_ICON) {
    s->image = LoadIconA(cs->hInstance, cs->lpszName);
    // Instance 0 stands for the predefined system icons, which are shared and must not be
    // destroyed with the control.
    s->ownImage = cs->hInstance != 0;
    SIZE size;
    // The control takes the size of its icon and keeps its place. With SS_CENTERIMAGE it keeps its
    // own size instead, and Paint centres the icon in it.
    if (s->image && CursorGetInfo(s->image, &size, nullptr) && !(GetWindowLongA(w, GWL_STYLE) & SS_CENTERIMAGE))
      SetWindowPos(w, 0, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    s->image = LoadBitmapA(cs->hInstance, (UINT)(ULONG_PTR)cs->lpszName);
    // LoadBitmapA makes a new bitmap at each call, so this one is owned whatever the instance.
    s->ownImage = true;
  }
}

// Clearing the handle makes a second call harmless. The type bits pick the destroying call, so
// they must still be those the image was loaded under.
void FreeImage(HWND w, StaticState* s) {
  if (!s->ownImage || s->image == 0) return;
  if (TypeOf(w) == SS_ICON) DestroyIcon(s->image);
  else DeleteObject(s->image);
  s->image = 0;
}

// Measures with the font selected in dc, so Paint has to select the control's font before any text
// is fitted.
int TextWidth(HDC dc, const std::string& text) {
  SIZE size = {0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  return size.cx;
}

// The path as it fits the width: whole, or with as much of its start as fits, "..." and the
// part from its last separator on. The window keeps the whole text.
std::string PathThatFits(HDC dc, const std::string& path, int width) {
  if (TextWidth(dc, path) <= width) return path;
  const size_t last = path.find_last_of("/\\");
  // For "C:\data\old\a.txt" the tail is "...\a.txt" and the head "C:\data\old". The head loses
  // characters from its end until both fit, giving for instance "C:\da...\a.txt".
  const std::string tail = "..." + (last == std::string::npos ? path : path.substr(last));
  std::string head = last == std::string::npos ? std::string() : path.substr(0, last);
  while (!head.empty() && TextWidth(dc, head + tail) > width) head.pop_back();
  // The tail itself is not shortened, so with an empty head the result may still be wider than
  // asked.
  return head + tail;
}

void PaintText(HWND w, HDC dc, const RECT& client, HBRUSH brush) {
  const DWORD style = (DWORD)GetWindowLongA(w, GWL_STYLE);
  const UINT type = style & SS_TYPEMASK;
  FillRect(dc, &client, brush);
  char text[1024];
  // Given the buffer size, the call ends the text with a null inside it, so at most 1023 bytes are
  // drawn.
  GetWindowTextA(w, text, sizeof text);
  UINT format = DT_EXPANDTABS;
  // SS_LEFT matches none of these tests and ends up left-aligned with word wrap.
  if (type == SS_CENTER) format |= DT_CENTER;
  if (type == SS_RIGHT) format |= DT_RIGHT;
  if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) format |= DT_SINGLELINE;
  else format |= DT_WORDBREAK;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  if (style & SS_EDITCONTROL) format |= DT_EDITCONTROL;
  // DT_VCENTER takes effect just for single-line text, so the two flags are set together.
  if (style & SS_CENTERIMAGE) format |= DT_SINGLELINE | DT_VCENTER;
  if (style & SS_PATHELLIPSIS) {
    const std::string shown = PathThatFits(dc, text, client.right - client.left);
    // The path was fitted to one line, so word breaking is removed; otherwise a blank in a folder
    // name could wrap it.
    DrawControlText(dc, shown.c_str(), client, (format & ~DT_WORDBREAK) | DT_SINGLELINE,
                    IsWindowEnabled(w) != 0);
    return;
  }
  DrawControlText(dc, text, client, format, IsWindowEnabled(w) != 0);
}

void Paint(HWND w, HDC dc, StaticState* s) {
  RECT client;
  GetClientRect(w, &client);
  // The previous font is put back at the end, so the dc does not go on holding a font that its
  // owner may want to delete.
  const HGDIOBJ oldFont = SelectObject(dc, ControlFont(s->font));
  const HBRUSH brush = ControlColors(w, dc, WM_CTLCOLORSTATIC);
  const UINT type = TypeOf(w);
  switch (type) {
    case SS_ICON: {
      FillRect(dc, &client, brush);
      SIZE size = {0, 0};
      if (s->image && CursorGetInfo(s->image, &size, nullptr)) {
        const bool centre = (GetWindowLongA(w, GWL_STYLE) & SS_CENTERIMAGE) != 0;
        // A 32-pixel icon in a client area 100 wide starts at (100 - 32) / 2 = 34. An icon larger
        // than the control gets a negative start and is cut on both sides.
        DrawIcon(dc, centre ? (client.right - size.cx) / 2 : 0, centre ? (client.bottom - size.cy) / 2 : 0,
                 s->image);
      }
      break;
    }
    case SS_BITMAP: {
      FillRect(dc, &client, brush);
      BITMAP bm;
      if (s->image && GetObjectA(s->image, sizeof bm, &bm)) {
        const HDC mem = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(mem, s->image);
        BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        // The image must leave the memory dc before that is deleted: a bitmap still selected
        // cannot be deleted or selected elsewhere.
        SelectObject(mem, old);
        DeleteDC(mem);
      }
      break;
    }
    case SS_BLACKRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITERECT: FillRect(dc, &client, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); break;
    case SS_BLACKFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITEFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); break;
    case SS_ETCHEDHORZ: DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(dc, &client, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT); break;
    case SS_OWNERDRAW: {
      DRAWITEMSTRUCT di = {};
      di.CtlType = ODT_STATIC;
      di.CtlID = (UINT)GetWindowLongA(w, GWL_ID);
      di.itemAction = ODA_DRAWENTIRE;
      if (!IsWindowEnabled(w)) di.itemState = ODS_DISABLED;
      di.hwndItem = w;
      di.hDC = dc;
      di.rcItem = client;
      // SendMessageA returns after the parent has drawn, so the structure can live on the stack.
      SendMessageA(GetParent(w), WM_DRAWITEM, di.CtlID, (LPARAM)&di);
      break;
    }
    default: PaintText(w, dc, client, brush); break;
  }
  // SS_SUNKEN is a modifier that goes with any type, so its edge is drawn last, over the content.
  if (GetWindowLongA(w, GWL_STYLE) & SS_SUNKEN) DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
  SelectObject(dc, oldFont);
}

}  // namespace

LRESULT StaticWndProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  StaticState* s = ControlStateFor<StaticState>(w, message);
  if (s == nullptr) return DefWindowProcA(w, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: LoadImageOf(w, s, reinterpret_cast<const CREATESTRUCTA*>(lParam)); return 0;
    case WM_NCDESTROY:
      // FreeImage reads the handle and flag from s, so it must run before the state is freed.
      FreeImage(w, s);
      ControlFreeState(w, s);
      return DefWindowProcA(w, message, wParam, lParam);
    case WM_NCHITTEST:
      // HTTRANSPARENT passes the mouse on to the window underneath, so a label without SS_NOTIFY
      // does not swallow clicks.
      return (GetWindowLongA(w, GWL_STYLE) & SS_NOTIFY) ? DefWindowProcA(w, message, wParam, lParam)
                                                        : HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: ControlPaint(w, s, Paint); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetWindowLongA(w, GWL_STYLE) & SS_NOTIFY)
        ControlNotify(w, message == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
      return 0;
    case WM_ENABLE: ControlRedraw(w, true); return 0;
    case WM_SETTEXT: {
      const UINT type = TypeOf(w);
      // For image types the text is not shown, so the new text is accepted without being stored or
      // causing a redraw.
      if (type == SS_ICON || type == SS_BITMAP) return TRUE;
      const LRESULT r = DefWindowProcA(w, message, wParam, lParam);
      ControlRedraw(w, true);
      return r;
    }
    case WM_SETFONT:
      s->font = (HFONT)wParam;
      if (lParam) ControlRedraw(w, true);
      return 0;
    case WM_GETFONT: return (LRESULT)s->font;
    case STM_SETICON:
    case STM_SETIMAGE: {
      // Handle and flag are saved first, because FreeImage clears the one and the flag is reset
      // below.
      const HANDLE old = s->image;
      const bool owned = s->ownImage;
      FreeImage(w, s);
      // STM_SETICON carries the handle in wParam; STM_SETIMAGE has the image type there and the
      // handle in lParam.
      s->image = (HANDLE)(message == STM_SETICON ? wParam : lParam);
      s->ownImage = false;
      ControlRedraw(w, true);
      // An owned image has just been destroyed, so 0 is returned instead of a dead handle. A
      // sender's image goes back to the sender, who must free it.
      return owned ? 0 : (LRESULT)old;
    }
    case STM_GETICON:
    case STM_GETIMAGE: return (LRESULT)s->image;
    default: return DefWindowProcA(w, message, wParam, lParam);
  }
}
