// Wrappers of drawing objects and device contexts. An object owns the handle it made or was
// attached to and deletes it with itself; FromHandle gives the permanent object of a handle,
// else a temporary one of the asked class that lives until the thread's next idle time. The
// contexts of a window (CPaintDC, CClientDC, CWindowDC) end painting or release the context
// when they go.
#pragma once
#include "framework/core/fw_string.h"
#include "framework/core/object.h"
#include "framework/wnd/fw_types.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/user/paint.h"

class CWnd;

class CGdiObject : public CFwObject {
  DECLARE_DYNCREATE(CGdiObject)
 public:
  CGdiObject() = default;
  ~CGdiObject() override;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = 0;
  operator HGDIOBJ() const { return m_hObject; }

  static CGdiObject* FromHandle(HGDIOBJ h);
  static void DeleteTempMap();
  BOOL Attach(HGDIOBJ h);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetObject(int bytes, LPVOID buffer) const;
  BOOL CreateStockObject(int index);

 protected:
  // The permanent object of `h` when it is of class `cls`, else a temporary of `cls`.
  static CGdiObject* FromHandleOf(HGDIOBJ h, const CRuntimeClass* cls);
};

class CPen : public CGdiObject {
  DECLARE_DYNCREATE(CPen)
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  static CPen* FromHandle(HPEN h) {
    return static_cast<CPen*>(FromHandleOf(h, RUNTIME_CLASS(CPen)));
  }
  BOOL CreatePen(int style, int width, COLORREF color) {
    return Attach(::CreatePen(style, width, color));
  }
};

class CBrush : public CGdiObject {
  DECLARE_DYNCREATE(CBrush)
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  static CBrush* FromHandle(HBRUSH h) {
    return static_cast<CBrush*>(FromHandleOf(h, RUNTIME_CLASS(CBrush)));
  }
  BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
  BOOL CreateHatchBrush(int hatch, COLORREF color) {
    return Attach(::CreateHatchBrush(hatch, color));
  }
  BOOL CreatePatternBrush(HBITMAP bitmap) { return Attach(::CreatePatternBrush(bitmap)); }
};

class CFont : public CGdiObject {
  DECLARE_DYNCREATE(CFont)
 public:
  static CFont* FromHandle(HFONT h) {
    return static_cast<CFont*>(FromHandleOf(h, RUNTIME_CLASS(CFont)));
  }
  BOOL CreateFontIndirect(const LOGFONTA* font) { return Attach(::CreateFontIndirectA(font)); }
  // A font of `tenthsOfPoint` in the face named, at the screen's 96 dots per inch.
  BOOL CreatePointFont(int tenthsOfPoint, LPCSTR faceName);
};

class CBitmap : public CGdiObject {
  DECLARE_DYNCREATE(CBitmap)
 public:
  static CBitmap* FromHandle(HBITMAP h) {
    return static_cast<CBitmap*>(FromHandleOf(h, RUNTIME_CLASS(CBitmap)));
  }
  // From the framework's resource module.
  BOOL LoadBitmap(UINT id);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, LPCVOID bits) {
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
  }
  BOOL CreateCompatibleBitmap(HDC dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc, width, height));
  }
};

class CRgn : public CGdiObject {
  DECLARE_DYNCREATE(CRgn)
 public:
  static CRgn* FromHandle(HRGN h) {
    return static_cast<CRgn*>(FromHandleOf(h, RUNTIME_CLASS(CRgn)));
  }
  BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
  BOOL CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
  int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    return ::CombineRgn(m_hObject, a->m_hObject, b ? b->m_hObject : 0, mode);
  }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion(m_hObject, x, y); }
};

class CPalette : public CGdiObject {
  DECLARE_DYNCREATE(CPalette)
 public:
  static CPalette* FromHandle(HPALETTE h) {
    return static_cast<CPalette*>(FromHandleOf(h, RUNTIME_CLASS(CPalette)));
  }
  BOOL CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }
};

class CDC : public CFwObject {
  DECLARE_DYNCREATE(CDC)
 public:
  CDC() = default;
  ~CDC() override;  // deletes a context it made or was attached to
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = 0;
  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }

  static CDC* FromHandle(HDC h);
  static void DeleteTempMap();
  BOOL Attach(HDC h);
  HDC Detach();
  BOOL CreateCompatibleDC(const CDC* dc) {
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : 0));
  }
  BOOL DeleteDC();

  int SaveDC() { return ::SaveDC(m_hDC); }
  BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

  // Selection answers the object that was selected before (a temporary when nobody owns it).
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectStockObject(int index);
  CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);

  COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
  COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  int SetROP2(int rop) { return ::SetROP2(m_hDC, rop); }
  int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
  CPoint SetViewportOrg(int x, int y);
  CPoint SetWindowOrg(int x, int y);
  void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hDC, points, count); }
  void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hDC, points, count); }

  CPoint MoveTo(int x, int y);
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
  BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
  void FillRect(LPCRECT r, CBrush* brush) { ::FillRect(m_hDC, r, (HBRUSH)brush->m_hObject); }
  void FrameRect(LPCRECT r, CBrush* brush) { ::FrameRect(m_hDC, r, (HBRUSH)brush->m_hObject); }
  void FillSolidRect(LPCRECT r, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  // A raised or sunken edge: top and left in one colour, bottom and right in the other.
  void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
  void InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }
  void DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
  COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  BOOL PatBlt(int x, int y, int cx, int cy, DWORD rop);
  BOOL BitBlt(int x, int y, int cx, int cy, const CDC* src, int xSrc, int ySrc, DWORD rop);
  // Drag feedback drawn by inverting: the frame of `last` (borders `lastSize`, brush
  // `lastBrush`) erased, then the frame of `rect` (borders `size`, brush `brush`) drawn. A zero
  // size draws no frame, so the first call passes an empty last size and the last a zero size.
  void DrawDragRect(LPCRECT rect, SIZE size, LPCRECT last, SIZE lastSize, HBRUSH brush,
                    HBRUSH lastBrush);

  BOOL TextOut(int x, int y, const CString& text);
  int DrawText(const CString& text, LPRECT rect, UINT format);
  CSize GetTextExtent(const CString& text) const;
  BOOL GetTextMetrics(TEXTMETRICA* metrics) const { return ::GetTextMetricsA(m_hDC, metrics); }

  int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
  int IntersectClipRect(int l, int t, int r, int b) {
    return ::IntersectClipRect(m_hDC, l, t, r, b);
  }
  int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
  int SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? rgn->m_hObject : 0); }
};

// BeginPaint and EndPaint around the object's life.
class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps = {};

 protected:
  HWND m_hWnd;
};

// GetDC (GetWindowDC) and ReleaseDC around the object's life.
class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)
 public:
  explicit CClientDC(CWnd* wnd);  // null: the screen
  ~CClientDC() override;

 protected:
  CClientDC(HWND window, HDC dc);
  HWND m_hWnd;
};

class CWindowDC : public CClientDC {
  DECLARE_DYNAMIC(CWindowDC)
 public:
  explicit CWindowDC(CWnd* wnd);
};
