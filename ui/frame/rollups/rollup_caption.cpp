// The roll-up window's own non-client area: frame, caption with its small font, the three
// caption buttons, and the resources all roll-up windows share.
#include <cstdlib>
#include <cstring>

#include "framework/core/module_state.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/resource/resource.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/frame/rollups/rollup_group_panel.h"

// Shared by all roll-up windows: hit testing, painting and marking take the button width from
// here. The rolledUp rectangle is filled once, by RollupRolledRect or by the first caption
// painted, whichever comes first.
RollupCaptionResources g_rollupCaption;

namespace {

constexpr UINT BMP_ROLL_DOWN = 21768, BMP_ROLL_UP = 21769, BMP_CLOSE = 21770, BMP_PIN = 21771;
constexpr UINT STR_FACE_DBCS = 21910, STR_FACE = 21911, STR_GROUP_SEPARATOR = 21912;
constexpr UINT STR_FONT_SPEC = 62003;

// The frame width as painted: two less than the system's, but at least 2, so 8 gives 6, 5 gives 3
// and 4 gives 2. NcClientRect and PaintNonClient both use it, which keeps the client area and the
// painted frame in step.
int Fx() {
  const int m = GetSystemMetrics(SM_CXFRAME);
  return m > 4 ? m - 2 : 2;
}
int Fy() {
  const int m = GetSystemMetrics(SM_CYFRAME);
  return m > 4 ? m - 2 : 2;
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// Left and top strips in `topLeft`, right and bottom in `bottomRight`.
void PaintEdges(HDC dc, const RECT& r, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  Fill(dc, {r.left, r.top, r.left + cx, r.bottom}, topLeft);
  Fill(dc, {r.left + cx, r.top, r.right - cx, r.top + cy}, topLeft);
  Fill(dc, {r.right - cx, r.top, r.right, r.bottom}, bottomRight);
  // Painted last, this strip covers the foot of the left one, so the bottom left corner takes the
  // bottomRight colour.
  Fill(dc, {r.left, r.bottom - cy, r.right, r.bottom}, bottomRight);
}

}  // namespace

// Each resource is loaded only while its handle is 0, so a repeated call fills in just what is
// absent. The resolution comes first because the font's height is computed from dpiY.
void RollupLoadCaptionResources() {
  RollupCaptionResources& res = g_rollupCaption;
  if (res.dpiX == 0) {
    const HDC screen = GetDC(0);
    res.dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    res.dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(0, screen);
  }
  const HINSTANCE module = AfxGetResourceHandle();
  if (res.rollDown == 0 && (res.rollDown = LoadBitmapA(module, BMP_ROLL_DOWN)) != 0) {
    BITMAP info = {};
    GetObjectA(res.rollDown, sizeof info, &info);
    // The bitmap holds two pictures side by side, so a width of 32 means a button of 16. This one
    // bitmap sets the size used for all the buttons.
    res.buttonWidth = info.bmWidth / 2;
    res.buttonHeight = info.bmHeight;
  }
  if (res.rollUp == 0) res.rollUp = LoadBitmapA(module, BMP_ROLL_UP);
  if (res.close == 0) res.close = LoadBitmapA(module, BMP_CLOSE);
  if (res.pin == 0) res.pin = LoadBitmapA(module, BMP_PIN);
  RollupMakeCaptionFont();
}

// Handles are zeroed after deletion, so a later load makes them again; the resolution, button size
// and rolledUp rectangle are kept.
void RollupReleaseCaptionResources() {
  RollupCaptionResources& res = g_rollupCaption;
  for (HGDIOBJ* object : {(HGDIOBJ*)&res.rollDown, (HGDIOBJ*)&res.rollUp, (HGDIOBJ*)&res.close,
                          (HGDIOBJ*)&res.pin, (HGDIOBJ*)&res.font})
    if (*object) {
      DeleteObject(*object);
      *object = 0;
    }
}

// The string is a face name, then optionally a line feed and a size in points. If it cannot be
// loaded, the face and height the caller set stay and only the family is changed.
bool RollupReadFontSpec(UINT stringId, LOGFONTA* font) {
  char text[256] = "";
  if (LoadStringA(AfxGetResourceHandle(), stringId, text, sizeof text) <= 0) {
    font->lfPitchAndFamily = FF_SWISS;
    return false;
  }
  const char* feed = std::strchr(text, '\n');
  const size_t faceLength = feed ? size_t(feed - text) : std::strlen(text);
  std::memset(font->lfFaceName, 0, sizeof font->lfFaceName);
  // At most 31 characters are copied, so the zeroed 32-byte field keeps its terminator.
  std::memcpy(font->lfFaceName, text, faceLength < 31 ? faceLength : 31);
  if (feed) {
    const int points = std::atoi(feed + 1);
    const int dpi = g_rollupCaption.dpiY ? g_rollupCaption.dpiY : 96;
    // A negative height asks for the character height without internal leading. At 96 dpi, 9
    // points give -(9 * 96 / 72) = -12; a size that is absent or 0 leaves the height alone.
    if (points > 0) font->lfHeight = -(points * dpi / 72);
  }
  return true;
}

void RollupMakeCaptionFont() {
  RollupCaptionResources& res = g_rollupCaption;
  if (res.font == 0) {
    LOGFONTA lf = {};
    lf.lfHeight = 9 - ROLLUP_CAPTION_HEIGHT;
    lf.lfWeight = 400;
    lf.lfCharSet = DEFAULT_CHARSET;
    CString face;
    face.LoadString(GetSystemMetrics(SM_DBCSENABLED) ? STR_FACE_DBCS : STR_FACE);
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    // The face and height set above are defaults that this string overrides when it loads.
    RollupReadFontSpec(STR_FONT_SPEC, &lf);
    res.font = CreateFontIndirectA(&lf);
  }
  if (res.font == 0) return;
  const HDC screen = GetDC(0);
  const HGDIOBJ old = SelectObject(screen, res.font);
  TEXTMETRICA tm = {};
  const BOOL measured = GetTextMetricsA(screen, &tm);
  SelectObject(screen, old);
  ReleaseDC(0, screen);
  // A font that cannot be measured or is too tall for the caption is dropped, and PaintNonClient
  // then draws no text. It was deselected above because a font must not be deleted while a device
  // context holds it.
  if (!measured || tm.tmHeight - tm.tmInternalLeading > ROLLUP_CAPTION_HEIGHT) {
    DeleteObject(res.font);
    res.font = 0;
  }
}

// The origin is the client corner of a thin-framed window, so left and top are negative. With a
// border of 1 and a width of 200, it runs from -2 to 198 across and is the caption height plus 4
// high.
RECT RollupRolledRectFor(int width) {
  const int cx = GetSystemMetrics(SM_CXBORDER) + 1, cy = GetSystemMetrics(SM_CYBORDER) + 1;
  return {-cx, -cy, width - cx, ROLLUP_CAPTION_HEIGHT + cy};
}

const RECT& RollupRolledRect(int width) {
  RECT& r = g_rollupCaption.rolledUp;
  // Computed for the first width asked and then kept: later calls get the same rectangle whatever
  // width they pass. RollupRolledRectFor gives a fresh one.
  if (r.left == r.right && r.top == r.bottom) r = RollupRolledRectFor(width);
  return r;
}

int RollupRolledHeight() {
  const RECT r = RollupRolledRectFor(0);
  return r.bottom - r.top;
}

bool CRollupGroupPanel::HasSizingFrame() const {
  return m_hWnd && (GetStyle() & WS_THICKFRAME);
}

RECT CRollupGroupPanel::NcClientRect(const RECT& window) const {
  RECT r = window;
  if (HasSizingFrame())
    InflateRect(&r, -Fx(), -Fy());
  else
    InflateRect(&r, -(GetSystemMetrics(SM_CXBORDER) + 1), -(GetSystemMetrics(SM_CYBORDER) + 1));
  // Before the window exists a caption is assumed. A rolled-up window with a thin frame is just
  // caption and borders, so its client height comes out as 0.
  if (!m_hWnd || (GetStyle() & WS_CAPTION)) r.top += ROLLUP_CAPTION_HEIGHT;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Takes a screen point and narrows it down in order: outside, client area, sizing frame, caption
// band, buttons. Each step relies on the earlier ones having ruled out their part.
int CRollupGroupPanel::HitTest(POINT p) const {
  RECT w;
  ::GetWindowRect(m_hWnd, &w);
  if (!PtInRect(&w, p)) return HTNOWHERE;
  const bool sizing = HasSizingFrame();
  const bool caption = (GetStyle() & WS_CAPTION) != 0;
  const int fw = GetSystemMetrics(SM_CXFRAME), fh = GetSystemMetrics(SM_CYFRAME);
  RECT client;
  if (sizing) {
    client = w;
    InflateRect(&client, -fw, -fh);
    if (caption) client.top += ROLLUP_CAPTION_HEIGHT;
  } else {
    client = NcClientRect(w);
  }
  if (PtInRect(&client, p)) return HTCLIENT;
  if (sizing) {
    const int cw = fw - 3 * GetSystemMetrics(SM_CXBORDER) + ROLLUP_CORNER;
    const int ch = fh - 2 * GetSystemMetrics(SM_CYBORDER) + ROLLUP_CAPTION_HEIGHT;
    int code = 0;
    if (p.y < w.top + fh)
      code = p.x <= w.left + cw ? HTTOPLEFT : p.x >= w.right - cw ? HTTOPRIGHT : HTTOP;
    else if (p.y >= w.bottom - fh)
      code = p.x <= w.left + cw ? HTBOTTOMLEFT : p.x >= w.right - cw ? HTBOTTOMRIGHT : HTBOTTOM;
    else if (p.x < w.left + fw)
      code = p.y <= w.top + ch ? HTTOPLEFT : p.y >= w.bottom - ch ? HTBOTTOMLEFT : HTLEFT;
    else if (p.x >= w.right - fw)
      code = p.y <= w.top + ch ? HTTOPRIGHT : p.y >= w.bottom - ch ? HTBOTTOMRIGHT : HTRIGHT;
    // With this style bit set the frame answers as caption, so a press on it moves the window
    // instead of sizing it.
    if (code) return (GetStyle() & 0x0800) ? HTCAPTION : code;
    // From here on, the band and the buttons are measured from inside the sizing frame.
    InflateRect(&w, -fw, -fh);
  }
  RECT band = w;
  band.bottom = w.top + ROLLUP_CAPTION_HEIGHT + GetSystemMetrics(SM_CYBORDER);
  if (!PtInRect(&band, p)) return ROLLUP_HIT_ERROR;
  const int R = band.right, m = g_rollupCaption.buttonWidth, x = p.x;
  // With R = 200 and m = 16 the pin answers for x from 144 to 158, the roll button from 161 to 175
  // and close from 181 to 195; the gaps between them count as caption. The offsets 9, 8 and 4
  // recur where PaintNonClient draws the buttons, so change both together.
  if (R - 3 * m - 9 < x && x < R - 2 * m - 9) return ROLLUP_HIT_PIN;
  if (R - 2 * m - 8 < x && x < R - m - 8)
    return m_rolledUp ? ROLLUP_HIT_UNROLL : ROLLUP_HIT_ROLL_UP;
  if (R - m - 4 < x && x < R - 4) return ROLLUP_HIT_CLOSE;
  return HTCAPTION;
}

void CRollupGroupPanel::PaintNonClient() {
  if (m_hWnd == 0) return;
  const HDC dc = ::GetWindowDC(m_hWnd);
  if (dc == 0) return;
  RECT wr;
  ::GetWindowRect(m_hWnd, &wr);
  // A window device context starts at the window's own corner, so the frame is at 0, 0. Each ring
  // painted below shrinks f, and the next part is placed inside what remains.
  RECT f = {0, 0, wr.right - wr.left, wr.bottom - wr.top};
  const int cxB = GetSystemMetrics(SM_CXBORDER), cyB = GetSystemMetrics(SM_CYBORDER);
  const bool shell = true;
  const COLORREF light = shell ? GetSysColor(COLOR_3DLIGHT) : RGB(192, 192, 192);
  const COLORREF highlight = shell ? GetSysColor(COLOR_3DHILIGHT) : RGB(255, 255, 255);
  const COLORREF darkShadow = shell ? GetSysColor(COLOR_3DDKSHADOW) : RGB(0, 0, 0);
  const COLORREF shadow = shell ? GetSysColor(COLOR_3DSHADOW) : RGB(128, 128, 128);
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  const COLORREF captionColour =
      GetSysColor(m_active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  PaintEdges(dc, f, cxB, cyB, light, darkShadow);
  InflateRect(&f, -cxB, -cyB);
  PaintEdges(dc, f, cxB, cyB, highlight, shadow);
  InflateRect(&f, -cxB, -cyB);
  if (HasSizingFrame()) {
    // The two edge rings have already used part of the frame, so only the rest is filled: with
    // Fx() at 6 and a border of 1, 4 pixels at each side.
    const int bx = Fx() - 2 * cxB, by = Fy() - 2 * cxB;
    if (bx > 0 && by > 0) {
      PaintEdges(dc, f, bx, by, face, face);
      InflateRect(&f, -bx, -by);
    }
  }
  if (GetStyle() & WS_CAPTION) {
    RECT k = f;
    k.bottom = f.top + ROLLUP_CAPTION_HEIGHT;
    RECT& rolled = g_rollupCaption.rolledUp;
    if (rolled.left == rolled.right && rolled.top == rolled.bottom) {
      rolled = k;
      InflateRect(&rolled, cxB + 1, cyB + 1);
    }
    Fill(dc, k, face);
    RECT inner = k;
    InflateRect(&inner, -(1 + cxB), -(1 + cyB));
    Fill(dc, inner, captionColour);
    const int m = g_rollupCaption.buttonWidth;
    if (g_rollupCaption.font) {
      CTreeRollupPanel* page = CurrentPage();
      CString text = page ? page->GetCaption() : CString();
      // When several pages share the window and the tree is hidden or rolled away, the caption
      // names both the group and the current page.
      if (m_pages.size() >= 2 && (!m_treeShown || m_rolledUp)) {
        CString separator;
        separator.LoadString(STR_GROUP_SEPARATOR);
        text = m_title + separator + text;
      }
      const HGDIOBJ oldFont = SelectObject(dc, g_rollupCaption.font);
      TEXTMETRICA tm = {};
      GetTextMetricsA(dc, &tm);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(m_active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
      // The text is clipped short of the buttons: with m = 16, the last 3 * 16 + 8 = 56 pixels are
      // kept free.
      RECT clip = {k.left, k.top - 1, k.right - (3 * m + 8), k.bottom + 2};
      const int cell = tm.tmAscent + tm.tmDescent + tm.tmInternalLeading;
      const int y = k.top - 1 + (k.bottom - k.top + 4 - cell) / 2;
      ExtTextOutA(dc, k.left + 2, y, ETO_CLIPPED, &clip, text, UINT(text.GetLength()), nullptr);
      SelectObject(dc, oldFont);
    }
    const HDC memory = CreateCompatibleDC(dc);
    const int by = f.top + 4, bw = m, bh = g_rollupCaption.buttonHeight;
    auto blit = [&](HBITMAP bitmap, int x, int sourceX) {
      if (bitmap == 0) return;
      const HGDIOBJ old = SelectObject(memory, bitmap);
      BitBlt(dc, x, by, bw, bh, memory, sourceX, 0, SRCCOPY);
      // The bitmaps are shared by all roll-up windows, so each is taken out of the memory context
      // again before that is deleted.
      SelectObject(memory, old);
    };
    // The second half of the pin bitmap shows the pinned state.
    blit(g_rollupCaption.pin, f.right - 3 * m - 9, m_pinned ? bw : 0);
    blit(m_rolledUp ? g_rollupCaption.rollDown : g_rollupCaption.rollUp, f.right - 2 * m - 8, 0);
    blit(g_rollupCaption.close, f.right - m - 4, 0);
    DeleteDC(memory);
  } else {
    Fill(dc, {f.left, f.top, f.left + cxB, f.bottom}, RGB(192, 192, 192));
    Fill(dc, {f.left, f.top, f.right, f.top + cyB}, RGB(192, 192, 192));
    Fill(dc, {f.right - cxB, f.top, f.right, f.bottom}, RGB(128, 128, 128));
    Fill(dc, {f.left, f.bottom - cyB, f.right, f.bottom}, RGB(0, 0, 0));
  }
  if (m_marked) {
    const int code = m_marked;
    // Painting has wiped the inverted button, so it is inverted again. The code must be cleared
    // first, or MarkButton would take the call as an unmarking and record 0.
    m_marked = 0;
    MarkButton(code);
  }
  ::ReleaseDC(m_hWnd, dc);
}

// Inverts a button's pixels, so a second call with the same code restores them and clears the
// mark. Only one code is remembered: a marked button has to be unmarked by its own code before
// another is marked.
void CRollupGroupPanel::MarkButton(int code) {
  if (m_hWnd == 0) return;
  RECT wr;
  ::GetWindowRect(m_hWnd, &wr);
  const int width = wr.right - wr.left, m = g_rollupCaption.buttonWidth;
  // The lower edge comes from the shared rolledUp rectangle, which must have been filled by a
  // painting or RollupRolledRect. Across, each mark is m - 2 wide: in a window 200 wide with m =
  // 16, the pin's runs from 142 to 156.
  RECT r = {0, GetSystemMetrics(SM_CYBORDER) + 6, 0, g_rollupCaption.rolledUp.bottom - 7};
  switch (code) {
    case ROLLUP_HIT_PIN: r.left = width - 3 * m - 10; r.right = width - 2 * m - 12; break;
    case ROLLUP_HIT_ROLL_UP:
    case ROLLUP_HIT_UNROLL: r.left = width - 2 * m - 9; r.right = width - m - 11; break;
    case ROLLUP_HIT_CLOSE: r.left = width - m - 5; r.right = width - 7; break;
    default: return;
  }
  const HDC dc = ::GetWindowDC(m_hWnd);
  if (dc == 0) return;
  InvertRect(dc, &r);
  ::ReleaseDC(m_hWnd, dc);
  m_marked = m_marked == code ? 0 : code;
}
