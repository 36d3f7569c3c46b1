/*
 * Wraps drawing handles and device contexts in objects. An attached object owns its handle and
 * deletes it when destroyed, while a handle met without an object gets a temporary wrapper that
 * must not delete it. The maps between handles and objects are kept per thread, so FromHandle
 * finds only objects attached on the calling thread. The SelectObject methods return the previous
 * object through that lookup, so the result may be a temporary that lasts only until
 * DeleteTempMap. The paint, client and window contexts give their handle back in their own way and
 * detach it first, so that the CDC destructor does not delete it.
 */
#include "framework/wnd/gdi.h"

#include <unordered_map>
#include <vector>

#include "framework/core/module_state.h"
#include "framework/wnd/handle_map.h"
#include "framework/wnd/wnd.h"
#include "platform/base/codepage.h"
#include "platform/gdi/blit.h"

IMPLEMENT_DYNCREATE(CGdiObject, CFwObject)
IMPLEMENT_DYNCREATE(CPen, CGdiObject)
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)
IMPLEMENT_DYNCREATE(CFont, CGdiObject)
IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)
IMPLEMENT_DYNCREATE(CRgn, CGdiObject)
IMPLEMENT_DYNCREATE(CPalette, CGdiObject)
IMPLEMENT_DYNCREATE(CDC, CFwObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CClientDC)

namespace {

// Drawing objects of this thread: the attached ones, and the temporaries made for handles
// nobody attached, one per (handle, class) asked for.
struct GdiMap {
  // Not owned: an entry is removed by Detach, and the object belongs to whoever made it.
  std::unordered_map<HGDIOBJ, CGdiObject*> permanent;
  std::unordered_multimap<HGDIOBJ, CGdiObject*> temporary;

  ~GdiMap() { DeleteTemp(); }
  void DeleteTemp() {
    // The map is emptied before the deletions, so no lookup can meet an object that is already
    // gone.
    auto objects = std::move(temporary);
    temporary.clear();
    for (auto& [h, p] : objects) {
      // Clears the borrowed handle first; otherwise the destructor would delete a drawing object
      // that the wrapper does not own.
      p->m_hObject = 0;
      delete p;
    }
  }
};

GdiMap& ThisGdiMap() {
  // One map per thread, made at first use; its destructor deletes the remaining temporaries when
  // the thread ends.
  static thread_local GdiMap map;
  return map;
}

CHandleMap<CDC, HDC, &CDC::m_hDC>& ThisDcMap() {
  static thread_local CHandleMap<CDC, HDC, &CDC::m_hDC> map;
  return map;
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) { return FromHandleOf(h, RUNTIME_CLASS(CGdiObject)); }

CGdiObject* CGdiObject::FromHandleOf(HGDIOBJ h, const CRuntimeClass* cls) {
  if (h == 0) return nullptr;
  GdiMap& map = ThisGdiMap();
  // An attached object of a derived class will do. One of another class is passed over, and a
  // temporary of the class asked for is used, so the casts of the callers hold.
  if (auto it = map.permanent.find(h); it != map.permanent.end() && it->second->IsKindOf(cls))
    return it->second;
  auto [first, last] = map.temporary.equal_range(h);
  for (auto it = first; it != last; ++it)
    if (it->second->GetRuntimeClass() == cls) return it->second;
  auto* object = static_cast<CGdiObject*>(cls->CreateObject());
  object->m_hObject = h;
  map.temporary.emplace(h, object);
  return object;
}

void CGdiObject::DeleteTempMap() { ThisGdiMap().DeleteTemp(); }

BOOL CGdiObject::Attach(HGDIOBJ h) {
  // An object that already has a handle refuses a second one, which would leave the first without
  // an owner.
  if (h == 0 || m_hObject) return FALSE;
  m_hObject = h;
  ThisGdiMap().permanent[h] = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  const HGDIOBJ h = m_hObject;
  if (h) {
    GdiMap& map = ThisGdiMap();
    // The entry is removed only if it is this object's; a later Attach of the same handle to
    // another object has replaced it.
    if (auto it = map.permanent.find(h); it != map.permanent.end() && it->second == this)
      map.permanent.erase(it);
  }
  m_hObject = 0;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == 0) return FALSE;
  // Detach runs first, so the map has forgotten the handle before the system can reuse its value.
  // A second call finds 0 and returns FALSE.
  return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int bytes, LPVOID buffer) const {
  return GetObjectA(m_hObject, bytes, buffer);
}

BOOL CGdiObject::CreateStockObject(int index) { return Attach(GetStockObject(index)); }

BOOL CFont::CreatePointFont(int tenthsOfPoint, LPCSTR faceName) {
  LOGFONTA lf = {};
  // Tenths of a point to pixels at 96 per inch, 720 tenths to the inch: 120 gives 16, and 80 gives
  // 10.67, rounded to 11. The minus sign asks for character height, without the internal leading.
  lf.lfHeight = -MulDiv(tenthsOfPoint, 96, 720);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(lf.lfFaceName, faceName ? faceName : "", LF_FACESIZE);
  return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT id) { return Attach(::LoadBitmapA(AfxGetResourceHandle(), id)); }

CDC::~CDC() {
  if (m_hDC) DeleteDC();
}

CDC* CDC::FromHandle(HDC h) { return ThisDcMap().FromHandle(h); }

void CDC::DeleteTempMap() { ThisDcMap().DeleteTemp(); }

BOOL CDC::Attach(HDC h) { return ThisDcMap().Attach(this, h); }

HDC CDC::Detach() { return ThisDcMap().Detach(this); }

BOOL CDC::DeleteDC() {
  if (m_hDC == 0) return FALSE;
  // Detaches before deleting, for the same reason as CGdiObject::DeleteObject.
  return ::DeleteDC(Detach());
}

CPen* CDC::SelectObject(CPen* pen) {
  // The pen returned is the one selected before; select it again before the new pen is destroyed,
  // since a pen still in a context cannot be deleted properly.
  return CPen::FromHandle((HPEN)::SelectObject(m_hDC, pen ? pen->m_hObject : 0));
}

CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle((HBRUSH)::SelectObject(m_hDC, brush ? brush->m_hObject : 0));
}

CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle((HFONT)::SelectObject(m_hDC, font ? font->m_hObject : 0));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle((HBITMAP)::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : 0));
}

CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, GetStockObject(index)));
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
  return CPalette::FromHandle(
      ::SelectPalette(m_hDC, palette ? (HPALETTE)palette->m_hObject : 0, forceBackground));
}

CPoint CDC::SetViewportOrg(int x, int y) {
  POINT old = {0, 0};
  SetViewportOrgEx(m_hDC, x, y, &old);
  return old;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  POINT old = {0, 0};
  SetWindowOrgEx(m_hDC, x, y, &old);
  return old;
}

CPoint CDC::MoveTo(int x, int y) {
  POINT old = {0, 0};
  MoveToEx(m_hDC, x, y, &old);
  return old;
}

void CDC::FillSolidRect(LPCRECT r, COLORREF color) {
  const COLORREF old = ::SetBkColor(m_hDC, color);
  // An opaque text call without characters fills the rectangle with the background colour, so no
  // brush has to be made. The old colour is put back afterwards.
  ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
  ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  const RECT r = {x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight) {
  const int x = r->left, y = r->top, cx = r->right - r->left, cy = r->bottom - r->top;
  // The top and left strips stop one pixel short, so the top right and bottom left corners take
  // the second colour. For 10 by 10, the top strip is 9 wide and the right one 10 high.
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

BOOL CDC::PatBlt(int x, int y, int cx, int cy, DWORD rop) {
  return ::PatBlt(m_hDC, x, y, cx, cy, rop);
}

namespace {

// The frame `cx` wide at the sides and `cy` high above and below, inverted through `brush`.
void InvertFrame(HDC dc, const RECT& r, SIZE size, HBRUSH brush) {
  if (size.cx <= 0 && size.cy <= 0) return;
  const HGDIOBJ old = ::SelectObject(dc, brush);
  // The side strips leave out the corners, because a pixel inverted twice would return to its old
  // colour. A 100 by 50 frame, 2 thick, has strips of 100 by 2 above and below and of 2 by 46 at
  // the sides.
  const int w = r.right - r.left, h = r.bottom - r.top, cx = int(size.cx), cy = int(size.cy);
  ::PatBlt(dc, r.left, r.top, w, cy, PATINVERT);
  ::PatBlt(dc, r.left, r.bottom - cy, w, cy, PATINVERT);
  ::PatBlt(dc, r.left, r.top + cy, cx, h - 2 * cy, PATINVERT);
  ::PatBlt(dc, r.right - cx, r.top + cy, cx, h - 2 * cy, PATINVERT);
  ::SelectObject(dc, old);
}

}  // namespace

void CDC::DrawDragRect(LPCRECT rect, SIZE size, LPCRECT last, SIZE lastSize, HBRUSH brush,
                       HBRUSH lastBrush) {
  // Inverting the last frame again with its own size and brush erases it, so the caller must pass
  // the values it was drawn with. This comes before the new frame is drawn.
  if (last) InvertFrame(m_hDC, *last, lastSize, lastBrush ? lastBrush : brush);
  if (rect) InvertFrame(m_hDC, *rect, size, brush);
}

BOOL CDC::BitBlt(int x, int y, int cx, int cy, const CDC* src, int xSrc, int ySrc, DWORD rop) {
  return ::BitBlt(m_hDC, x, y, cx, cy, src ? src->m_hDC : 0, xSrc, ySrc, rop);
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
  return TextOutA(m_hDC, x, y, text, text.GetLength());
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  return DrawTextA(m_hDC, text, text.GetLength(), rect, format);
}

CSize CDC::GetTextExtent(const CString& text) const {
  SIZE size = {0, 0};
  GetTextExtentPoint32A(m_hDC, text, text.GetLength(), &size);
  return size;
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd) { Attach(BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC() {
  // Detached first, so that ~CDC finds no handle to delete; EndPaint is what releases this one.
  Detach();
  EndPaint(m_hWnd, &m_ps);
}

// A null window gives the context of the whole screen.
CClientDC::CClientDC(CWnd* wnd) : CClientDC(wnd ? wnd->m_hWnd : 0, GetDC(wnd ? wnd->m_hWnd : 0)) {}

CClientDC::CClientDC(HWND window, HDC dc) : m_hWnd(window) { Attach(dc); }

// Serves CWindowDC too, as ReleaseDC takes back contexts from both GetDC and GetWindowDC.
CClientDC::~CClientDC() { ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* wnd)
    : CClientDC(wnd ? wnd->m_hWnd : 0, GetWindowDC(wnd ? wnd->m_hWnd : 0)) {}
