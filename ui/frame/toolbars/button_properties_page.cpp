/*
 * Edits a button's text and its small 16-colour image on a property page. The image is a view onto
 * a larger canvas: painting changes the image, and a scroll writes it back into the canvas, moves
 * the view and reads the image again, so pixels outside the view survive. Strokes and view moves
 * go into a history that undo and redo replay through ApplyStep. SetImage must run before the page
 * opens; it makes a working copy, and OnOK writes the result to the caller's buffer. Clear, reset
 * and import replace the picture and empty the history.
 */
#include "ui/frame/toolbars/button_properties_page.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "framework/core/exceptions.h"
#include "framework/wnd/data_exchange.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/palette.h"
#include "platform/kernel/memory.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialog.h"
#include "platform/user/drop_files.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/menu.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"
#include "ui/frame/toolbars/glyph_renderer.h"

IMPLEMENT_DYNAMIC(CButtonPropertiesPage, CHelpPage)

namespace {

// The preview: three 22 x 22 buttons 10 pixels apart, normal, disabled and pressed.
constexpr int PREVIEW_SIDE = 22, PREVIEW_GAP = 10;
constexpr UINT PREVIEW_LOOKS[3] = {0x40, 0x44, 0x41};

// A child's window rectangle in the coordinates of `parent`.
RECT ChildRect(HWND parent, int id) {
  // The result stays empty when the parent has no such child. Mapping two points converts both
  // corners of the rectangle at once.
  RECT r = {0, 0, 0, 0};
  const HWND child = ::GetDlgItem(parent, id);
  if (child == 0) return r;
  ::GetWindowRect(child, &r);
  MapWindowPoints(0, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

void CButtonColorGrid::DrawCell(HDC dc, int index, int left, int top, int right, int bottom) {
  // The first grid shows palette entries 0 to 11 and the second 12 to 15, so cell 2 of the second
  // grid is entry 14.
  const int entry = index + (m_number ? 12 : 0);
  const HBRUSH brush = CreateSolidBrush(GlyphPaletteColor(m_page->m_palette, entry));
  const RECT r = {left, top, right, bottom};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void CButtonColorGrid::NotifyCommit(int how) {
  CCellListCtrl::NotifyCommit(how);
  m_page->OnColorChosen(m_number, GetCurrent());
}

LRESULT CButtonImageCanvas::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the erase as done: the painting fills the cells itself, and an erase before it
      // would flicker.
      return 1;
    case WM_PAINT: {
      // The page draws the grid; its own painting may be clipped by this window.
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(m_hWnd, &ps);
      // DrawGrid works in page coordinates. The shifted origin puts the grid's upper left corner
      // on the page at point 0, 0 of this window.
      SetViewportOrgEx(dc, -m_page->m_gridRect.left, -m_page->m_gridRect.top, nullptr);
      m_page->DrawGrid(dc);
      EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_DROPFILES: {
      const HDROP drop = HDROP(wParam);
      // Only the first dropped file is taken. The length excludes the terminating zero, hence
      // length + 1 in the second call, and the path has to be copied before DragFinish frees the
      // drop.
      const UINT length = DragQueryFileA(drop, 0, nullptr, 0);
      std::string path(length, '\0');
      if (length > 0) DragQueryFileA(drop, 0, path.data(), length + 1);
      DragFinish(drop);
      if (length > 0) m_page->LoadBitmapFile(path.c_str());
      return 0;
    }
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_MOUSEMOVE: {
      // Painting is handled by the page, so the point is mapped to page coordinates. The halves
      // are read as short because a point left of or above the window is negative.
      POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
      MapWindowPoints(m_hWnd, m_page->m_hWnd, &p, 1);
      return m_page->SendMessage(message, wParam, MAKELPARAM(p.x, p.y));
    }
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

CButtonPropertiesPage::CButtonPropertiesPage() : CHelpPage(TEMPLATE, 0, nullptr, 0, 0) {
  for (int i = 0; i < 2; ++i) m_grids[i].m_page = this, m_grids[i].m_number = i;
  m_canvasWnd.m_page = this;
  // Done here so that the window class exists before the dialog can create controls of it.
  CellListRegisterClass();
}

// Both image pointers are kept, customImage for OnOK and defaultImage for the reset, so the two
// buffers must outlive the page. The colour table must follow the header in memory, since sizeof
// m_header bytes are read from it.
void CButtonPropertiesPage::SetImage(const BITMAPINFO* header, uint8_t* customImage,
                                     const uint8_t* defaultImage, int size) {
  std::memcpy(&m_header, header, sizeof m_header);
  // A negative height marks rows stored from the top down, which is the order in which the cells
  // are numbered.
  if (m_header.header.biHeight > 0) m_header.header.biHeight = -m_header.header.biHeight;
  m_customImage = customImage;
  m_defaultImage = defaultImage;
  m_size = size;
  m_image.assign(customImage, customImage + size);
  GlyphPaletteMake(&m_palette, m_header.colors);
  m_canvas.assign(BUTTON_CANVAS_BYTES, 0);
  // The surround gets the face colour first, so that scrolling past the image brings in blank
  // pixels.
  ClearBuffer(m_canvas.data(), BUTTON_CANVAS_SIDE * BUTTON_CANVAS_SIDE);
  m_viewX = m_viewY = BUTTON_VIEW_START;
  ButtonCanvasWrite(m_canvas.data(), m_image.data(), m_viewX, m_viewY);
}

int CButtonPropertiesPage::FaceIndex() const {
  // Blank pixels are those of the current button face colour, looked up in the palette rather than
  // held as a fixed index.
  return GlyphPaletteFindColor(m_palette, GetSysColor(COLOR_BTNFACE));
}

void CButtonPropertiesPage::ClearBuffer(uint8_t* buffer, int pixels) const {
  ButtonImageFill(buffer, pixels, FaceIndex());
}

void CButtonPropertiesPage::DoDataExchange(CDataExchange* pDX) {
  CHelpPage::DoDataExchange(pDX);
  DDX_Control(pDX, ID_GRID0, m_grids[0]);
  DDX_Control(pDX, ID_GRID1, m_grids[1]);
  DDX_Text(pDX, ID_TEXT, m_text);
}

BOOL CButtonPropertiesPage::OnInitDialog() {
  // Filling the dialog sets the edit control, whose EN_CHANGE would otherwise select the text
  // option. m_ready holds that off until this method is done.
  m_ready = false;
  CHelpPage::OnInitDialog();
  RECT r;
  m_grids[0].GetWindowRect(&r);
  // Twelve cells in four columns and three rows here, and four square cells in the second grid,
  // together make up the 16 palette entries.
  m_grids[0].SetCellWidth((r.right - r.left) / 4);
  m_grids[0].SetCellHeight((r.bottom - r.top) / 3);
  m_grids[0].SetItemCount(12);
  m_grids[0].SetStyle(0x404);
  m_grids[1].GetWindowRect(&r);
  m_grids[1].SetCellWidth(r.right - r.left);
  m_grids[1].SetCellHeight(r.right - r.left);
  m_grids[1].SetItemCount(4);
  m_grids[1].SetStyle(0x404);
  // Only one grid marks the current colour at a time; OnColorChosen moves the mark.
  m_grids[1].showCurrent = 0;
  m_colorIndex = uint8_t(GlyphPaletteFindColor(m_palette, m_color));

  // The canvas takes the place (and the id) of the grid's placeholder.
  const HWND place = ::GetDlgItem(m_hWnd, ID_CELLS);
  m_gridRect = ChildRect(m_hWnd, ID_CELLS);
  // The styles are read while the placeholder still exists. The added WS_EX_ACCEPTFILES is what
  // lets the canvas receive WM_DROPFILES.
  const DWORD style = DWORD(GetWindowLongA(place, GWL_STYLE));
  const DWORD exStyle = DWORD(GetWindowLongA(place, GWL_EXSTYLE)) | WS_EX_ACCEPTFILES;
  ::DestroyWindow(place);
  // The two calls after this one put the clear button behind the canvas and the image option
  // behind that button. The order of sibling windows is also their tab order, so this fixes the
  // new window's place in it.
  m_canvasWnd.CreateEx(exStyle, AfxRegisterWndClass(0), "", style, m_gridRect, this, ID_CELLS);
  ::SetWindowPos(::GetDlgItem(m_hWnd, ID_CLEAR), m_canvasWnd.m_hWnd, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::SetWindowPos(::GetDlgItem(m_hWnd, ID_IMAGE_OPTION), ::GetDlgItem(m_hWnd, ID_CLEAR), 0, 0, 0,
               0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // A square of whole cells, with the scroll bars kept against its lower and right edges.
  const int width = m_gridRect.right - m_gridRect.left, height = m_gridRect.bottom - m_gridRect.top;
  int side = width < height ? width : height;
  // If BUTTON_IMAGE_SIDE were 16, a placeholder of 200 x 197 would give side 197, less 197 % 16 =
  // 5, so 192. Then dw is 8 and dh is 5, the strips left over at the right and at the bottom.
  side -= side % BUTTON_IMAGE_SIDE;
  if (side != width || side != height) {
    const int dw = width - side, dh = height - side;
    m_gridRect.right = m_gridRect.left + side;
    m_gridRect.bottom = m_gridRect.top + side;
    m_canvasWnd.MoveWindow(m_gridRect.left, m_gridRect.top, side, side);
    // Both rectangles are read before either bar moves. The horizontal bar goes up by dh and loses
    // dw of its width; the vertical one goes left by dw and loses dh of its height.
    const RECT h = ChildRect(m_hWnd, ID_HSCROLL), v = ChildRect(m_hWnd, ID_VSCROLL);
    ::MoveWindow(::GetDlgItem(m_hWnd, ID_HSCROLL), h.left, h.top - dh, h.right - h.left - dw,
                 h.bottom - h.top, TRUE);
    ::MoveWindow(::GetDlgItem(m_hWnd, ID_VSCROLL), v.left - dw, v.top, v.right - v.left,
                 v.bottom - v.top - dh, TRUE);
  }
  m_previewRect = ChildRect(m_hWnd, ID_PREVIEW);
  ::GetClientRect(m_hWnd, &m_clientRect);

  for (int id : {ID_HSCROLL, ID_VSCROLL})
    ::SetScrollRange(::GetDlgItem(m_hWnd, id), SB_CTL, 0, BUTTON_VIEW_MAX, FALSE);
  UpdateScrollBars();

  const int option = m_textOption ? ID_TEXT_OPTION : ID_IMAGE_OPTION;
  CheckDlgButton(m_hWnd, option, BST_CHECKED);
  ::SetFocus(::GetDlgItem(m_hWnd, option));
  m_ready = true;
  // FALSE tells the dialog manager that the focus has been set here; with TRUE it would set the
  // focus itself.
  return FALSE;
}

void CButtonPropertiesPage::OnOK() {
  // The one place where the page writes the caller's buffer, so a cancelled sheet leaves it as it
  // was.
  if (m_customImage) std::memcpy(m_customImage, m_image.data(), size_t(m_size));
  CHelpPage::OnOK();
}

void CButtonPropertiesPage::UpdateScrollBars() {
  const int offsets[2] = {m_viewX, m_viewY};
  const int ids[2] = {ID_HSCROLL, ID_VSCROLL};
  for (int i = 0; i < 2; ++i) {
    const HWND bar = ::GetDlgItem(m_hWnd, ids[i]);
    // A missing control is skipped. Otherwise the arrow that leads nowhere is disabled: offset 0
    // disables the left or up arrow, BUTTON_VIEW_MAX the right or down one.
    if (bar == 0) continue;
    ::SetScrollPos(bar, SB_CTL, offsets[i], TRUE);
    ::EnableScrollBar(bar, SB_CTL,
                      offsets[i] == 0                 ? ESB_DISABLE_LTUP
                      : offsets[i] == BUTTON_VIEW_MAX ? ESB_DISABLE_RTDN
                                                      : ESB_ENABLE_BOTH);
  }
}

void CButtonPropertiesPage::SetTextOption(bool on) {
  if (m_textOption == (on ? 1 : 0)) return;
  m_textOption = on ? 1 : 0;
  // The choice is kept even without a window; OnInitDialog checks the matching button from it.
  if (m_hWnd == 0) return;
  CheckDlgButton(m_hWnd, ID_TEXT_OPTION, on ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, ID_IMAGE_OPTION, on ? BST_UNCHECKED : BST_CHECKED);
}

// The page and the canvas window both draw the grid, so both are invalidated. The area comes in
// page coordinates and is shifted for the canvas.
void CButtonPropertiesPage::InvalidateGrid(const RECT& area) {
  if (m_hWnd == 0) return;
  ::InvalidateRect(m_hWnd, &area, FALSE);
  if (m_canvasWnd.m_hWnd == 0) return;
  RECT inside = area;
  OffsetRect(&inside, -m_gridRect.left, -m_gridRect.top);
  ::InvalidateRect(m_canvasWnd.m_hWnd, &inside, FALSE);
}

void CButtonPropertiesPage::InvalidateCell(int cell) {
  const int c = CellSize();
  const int x = m_gridRect.left + (cell % BUTTON_IMAGE_SIDE) * c;
  const int y = m_gridRect.top + (cell / BUTTON_IMAGE_SIDE) * c;
  // The extra pixel covers the line shared with the next cell: a cell of size 10 at x 50
  // invalidates pixels 50 to 60, and the line at 60 is drawn again.
  InvalidateGrid({x, y, x + c + 1, y + c + 1});
  if (m_hWnd) ::InvalidateRect(m_hWnd, &m_previewRect, FALSE);
}

void CButtonPropertiesPage::InvalidateImage() {
  InvalidateGrid({m_gridRect.left, m_gridRect.top, m_gridRect.right + 1, m_gridRect.bottom + 1});
  if (m_hWnd) ::InvalidateRect(m_hWnd, &m_previewRect, FALSE);
}

// The resource holds caption and text in one string, parted by its first line break; later breaks
// stay in the text. Without a break both are empty. The answer is the id of the button pressed.
int CButtonPropertiesPage::Tell(UINT id, UINT buttons) {
  const std::string message = ResLoadString(id);
  const size_t split = message.find('\n');
  const std::string caption = split == std::string::npos ? "" : message.substr(0, split);
  const std::string text = split == std::string::npos ? "" : message.substr(split + 1);
  return MessageBoxA(m_hWnd, text.c_str(), caption.c_str(), buttons);
}

void CButtonPropertiesPage::PaintCell(POINT point, bool strokeStart) {
  if (!PtInRect(&m_gridRect, point)) return;
  const int c = CellSize();
  // A cell size of zero would make the divisions below fail.
  if (c <= 0) return;
  // Row times side plus column: with cells of 10, a point 25 right of and 13 below the corner lies
  // in column 2 of row 1, which is cell BUTTON_IMAGE_SIDE + 2.
  const int cell = ((point.y - m_gridRect.top) / c) * BUTTON_IMAGE_SIDE +
                   (point.x - m_gridRect.left) / c;
  const int old = GlyphGetPixel4(cell, m_image.data());
  // Recorded even when the cell already has the colour, because the entry carries the start flag:
  // a stroke that begins on such a cell would otherwise have no start in the history.
  m_history.Add({cell, int16_t(old), int16_t(m_colorIndex), strokeStart ? 1 : 0});
  if (old == m_colorIndex) return;
  GlyphSetPixel4(cell, m_colorIndex, m_image.data());
  m_canvasStale = 1;
  m_modified = 1;
  InvalidateCell(cell);
}

void CButtonPropertiesPage::OnGridButtonDown(POINT point) {
  if (!PtInRect(&m_gridRect, point)) return;
  if (m_textOption) {
    SetTextOption(false);
    m_grids[0].SetFocus();
  }
  // The first cell starts the stroke. The page then takes the capture, so later moves arrive here
  // directly in page coordinates, and PaintCell drops those outside the grid.
  PaintCell(point, true);
  m_dragging = 1;
  ::SetCapture(m_hWnd);
}

void CButtonPropertiesPage::OnGridMouseMove(UINT flags, POINT point) {
  if (m_dragging && (flags & (MK_LBUTTON | MK_RBUTTON))) PaintCell(point, false);
}

void CButtonPropertiesPage::OnGridButtonUp() {
  // A release can arrive without a stroke, for instance after a press outside the grid; it must
  // not end a capture that was not taken here.
  if (!m_dragging) return;
  m_dragging = 0;
  ReleaseCapture();
}

// Applies one step of the history, for undo as well as redo; the caller passes the value to set.
// Actions up to 9999 are cell numbers with a colour index as value, larger ones are view moves
// with an offset as value.
void CButtonPropertiesPage::ApplyStep(int32_t action, int value) {
  if (action <= 9999) {
    GlyphSetPixel4(action, value, m_image.data());
    // The canvas must take the pixel before the view next moves.
    m_canvasStale = 1;
    InvalidateCell(action);
    return;
  }
  // Pixel edits must reach the canvas while the offsets are still the old ones. After the move
  // they would land in the wrong place, and without the write the read below would lose them.
  if (m_canvasStale) ButtonCanvasWrite(m_canvas.data(), m_image.data(), m_viewX, m_viewY);
  (action == BUTTON_STEP_VIEW_Y ? m_viewY : m_viewX) = int16_t(value);
  ButtonCanvasRead(m_canvas.data(), m_image.data(), m_viewX, m_viewY);
  m_canvasStale = 0;
  UpdateScrollBars();
  InvalidateImage();
}

void CButtonPropertiesPage::OnUndo() {
  // SendMessage returns only after the step has been handled, so the steps take effect one by one
  // in the order the history gives them.
  m_history.UndoStroke([this](int32_t action, int value) {
    SendMessage(WM_APPLY_STEP, WPARAM(action), LPARAM(value));
  });
  if (m_history.Applied() == 0) m_modified = 0;
  if (m_hWnd) ::InvalidateRect(m_hWnd, &m_previewRect, FALSE);
}

void CButtonPropertiesPage::OnRedo() {
  m_history.RedoStroke([this](int32_t action, int value) {
    SendMessage(WM_APPLY_STEP, WPARAM(action), LPARAM(value));
  });
  m_modified = 1;
  if (m_hWnd) ::InvalidateRect(m_hWnd, &m_previewRect, FALSE);
}

// Moves the view by one pixel, to an end or to a thumb position; the page codes also step by one.
// As in ApplyStep, pending pixels are written at the old offset and the image is read at the new
// one, but here the move is recorded too.
void CButtonPropertiesPage::Shift(bool horizontal, UINT code, int pos) {
  SetTextOption(false);
  // A reference, so assigning offset below moves the view itself.
  int16_t& offset = horizontal ? m_viewX : m_viewY;
  const int32_t action = horizontal ? BUTTON_STEP_VIEW_X : BUTTON_STEP_VIEW_Y;
  int next = offset;
  bool tracking = false;
  switch (code) {
    case SB_LINEUP: case SB_PAGEUP: next = offset - 1; break;
    case SB_LINEDOWN: case SB_PAGEDOWN: next = offset + 1; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = BUTTON_VIEW_MAX; break;
    case SB_THUMBTRACK:
      if (pos == offset) return;
      // A thumb drag reports many positions but makes one undo step: a drag from 3 through 5 to 7
      // keeps 3 in m_trackStart, and SB_ENDSCROLL records 3 to 7 once. A negative value means that
      // no drag is under way.
      if (m_trackStart < 0) m_trackStart = offset;
      next = pos;
      tracking = true;
      break;
    case SB_ENDSCROLL:
      if (m_trackStart >= 0 && m_trackStart != offset)
        m_history.Add({action, m_trackStart, offset, 1});
      m_trackStart = -1;
      return;
    default:
      return;
  }
  // Turning down a move that goes nowhere, such as line-up at offset 0, keeps empty steps out of
  // the history.
  if (next < 0 || next > BUTTON_VIEW_MAX || next == offset) return;
  if (m_canvasStale) ButtonCanvasWrite(m_canvas.data(), m_image.data(), m_viewX, m_viewY);
  if (!tracking) m_history.Add({action, offset, int16_t(next), 1});
  offset = int16_t(next);
  ButtonCanvasRead(m_canvas.data(), m_image.data(), m_viewX, m_viewY);
  m_canvasStale = 0;
  m_modified = 1;
  UpdateScrollBars();
  InvalidateImage();
}

void CButtonPropertiesPage::OnHScroll(UINT code, int pos, CWnd*) { Shift(true, code, pos); }
void CButtonPropertiesPage::OnVScroll(UINT code, int pos, CWnd*) { Shift(false, code, pos); }

void CButtonPropertiesPage::OnColorChosen(int grid, int cell) {
  if (cell < 0) return;
  // Painting stores palette entries, not grid cells: cell 3 of the second grid becomes entry 15.
  m_colorIndex = uint8_t(cell + (grid ? 12 : 0));
  m_color = GlyphPaletteColor(m_palette, m_colorIndex);
  SetTextOption(false);
  m_grids[grid].showCurrent = 1;
  m_grids[1 - grid].showCurrent = 0;
  for (CButtonColorGrid& g : m_grids)
    if (g.m_hWnd) g.Redraw();
}

void CButtonPropertiesPage::OnSysColorChange() {
  const int entries[4] = {14, 15, 12, 13};  // face, text, shadow, highlight in the glyph store
  const int system[4] = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
  // A chosen colour that equals one of these palette entries is replaced by the new system colour.
  // The first match wins, so the face goes before the others when two entries share a colour.
  for (int i = 0; i < 4; ++i)
    if (m_color == GlyphPaletteColor(m_palette, entries[i])) {
      m_color = GetSysColor(system[i]);
      return;
    }
}

void CButtonPropertiesPage::OnClear() {
  if (m_modified && Tell(STR_CLEAR, MB_YESNO | MB_ICONQUESTION) == IDNO) return;
  ClearBuffer(m_image.data(), BUTTON_IMAGE_PIXELS);
  ClearBuffer(m_canvas.data(), BUTTON_CANVAS_SIDE * BUTTON_CANVAS_SIDE);
  // The recorded steps belong to the picture just erased, so they are dropped; the clear itself
  // cannot be undone, hence the question above.
  m_history.RemoveAll();
  m_canvasStale = 1;
  m_modified = 1;
  m_viewX = m_viewY = BUTTON_VIEW_START;
  UpdateScrollBars();
  InvalidateImage();
}

void CButtonPropertiesPage::OnResetButton() {
  if (Tell(STR_RESET, MB_YESNO | MB_ICONQUESTION) == IDNO) return;
  m_text = m_defaultText;
  if (m_hWnd) {
    // The EN_CHANGE that this call raises must not select the text option.
    m_ready = false;
    SetDlgItemTextA(m_hWnd, ID_TEXT, m_text);
    m_ready = true;
  }
  m_image.assign(m_defaultImage, m_defaultImage + m_size);
  m_viewX = m_viewY = BUTTON_VIEW_START;
  ClearBuffer(m_canvas.data(), BUTTON_CANVAS_SIDE * BUTTON_CANVAS_SIDE);
  ButtonCanvasWrite(m_canvas.data(), m_image.data(), m_viewX, m_viewY);
  m_history.RemoveAll();
  m_canvasStale = 0;
  // Together with m_reset this tells ShowProperties to drop the button's own glyph. An edit after
  // the reset sets m_modified again, and the glyph is then kept.
  m_modified = 0;
  m_reset = 1;
  InvalidateImage();
  UpdateScrollBars();
}

void CButtonPropertiesPage::OnCopy() {
  const SIZE_T bytes = sizeof m_header + SIZE_T(m_size);
  // Clipboard data has to be a movable global block. Until SetClipboardData takes it over it
  // belongs to this method, so each early return below frees it.
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, bytes);
  if (block == 0) FwThrowMemoryException();
  if (!OpenClipboard(m_hWnd)) {
    Tell(STR_NO_CLIPBOARD, MB_OK | MB_ICONEXCLAMATION);
    GlobalFree(block);
    return;
  }
  if (!EmptyClipboard()) {
    Tell(STR_NO_CLIPBOARD, MB_OK | MB_ICONEXCLAMATION);
    CloseClipboard();
    GlobalFree(block);
    return;
  }
  // A bottom-up bitmap: the header with a positive height, then the rows from the bottom.
  auto* out = static_cast<uint8_t*>(GlobalLock(block));
  ButtonGlyphHeader header = m_header;
  header.header.biHeight = BUTTON_IMAGE_SIDE;
  std::memcpy(out, &header, sizeof header);
  const int rowBytes = m_size / BUTTON_IMAGE_SIDE;
  for (int r = 0; r < BUTTON_IMAGE_SIDE; ++r)
    std::memcpy(out + sizeof header + r * rowBytes,
                m_image.data() + (BUTTON_IMAGE_SIDE - 1 - r) * rowBytes, size_t(rowBytes));
  GlobalUnlock(block);
  // After a successful call the system owns the block, so it is not freed here. It has to be
  // unlocked by then.
  SetClipboardData(CF_DIB, block);
  CloseClipboard();
}

void CButtonPropertiesPage::OnPaste() {
  if (m_modified && Tell(STR_PASTE, MB_YESNO | MB_ICONQUESTION) == IDNO) return;
  if (!OpenClipboard(m_hWnd)) return;
  // Windows derives CF_BITMAP from CF_DIB, so an image placed by OnCopy can be pasted as well. The
  // bitmap belongs to the clipboard: it is used before CloseClipboard and is not deleted.
  const HBITMAP bitmap = HBITMAP(GetClipboardData(CF_BITMAP));
  if (bitmap) ImportBitmap(bitmap);
  CloseClipboard();
  if (bitmap == 0) Tell(STR_NO_BITMAP, MB_OK | MB_ICONINFORMATION);
}

void CButtonPropertiesPage::ImportBitmap(HBITMAP bitmap) {
  BITMAP info = {};
  if (!GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return;
  const int w = info.bmWidth, h = info.bmHeight;
  // PLAIN puts a bitmap that fits the image straight into it, and SHRINK scales a larger one down
  // to the image side. KEEP holds a bitmap that fits the canvas there at full size, and CROP takes
  // the upper left canvas-sized part of a bigger one. Cancel returns before anything has changed.
  enum { PLAIN, SHRINK, CROP, KEEP } mode = PLAIN;
  if (w > BUTTON_CANVAS_SIDE || h > BUTTON_CANVAS_SIDE) {
    const int answer = Tell(STR_SHRINK_LARGE, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    mode = answer == IDYES ? SHRINK : CROP;
  } else if (w > BUTTON_IMAGE_SIDE || h > BUTTON_IMAGE_SIDE) {
    const int answer = Tell(STR_SHRINK, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    mode = answer == IDYES ? SHRINK : KEEP;
  }

  // The pixels wanted, as colours, from the top row down.
  const int cw = mode == SHRINK ? BUTTON_IMAGE_SIDE : (w < BUTTON_CANVAS_SIDE ? w : BUTTON_CANVAS_SIDE);
  const int ch = mode == SHRINK ? BUTTON_IMAGE_SIDE : (h < BUTTON_CANVAS_SIDE ? h : BUTTON_CANVAS_SIDE);
  const HDC screen = ::GetDC(0);
  const HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
  const HBITMAP copy = CreateCompatibleBitmap(screen, cw, ch);
  const HGDIOBJ oldFrom = SelectObject(from, bitmap), oldTo = SelectObject(to, copy);
  // COLORONCOLOR drops pixels instead of mixing them, so scaling adds no colours that the bitmap
  // did not have.
  SetStretchBltMode(to, COLORONCOLOR);
  if (mode == SHRINK) StretchBlt(to, 0, 0, cw, ch, from, 0, 0, w, h, SRCCOPY);
  else BitBlt(to, 0, 0, cw, ch, from, 0, 0, SRCCOPY);
  // GetDIBits requires that the copy is not selected into a device context, and the caller's
  // bitmap has to be released before its owner can use or delete it.
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  std::vector<uint32_t> colors(size_t(cw) * size_t(ch), 0);
  BITMAPINFO read = {};
  // The negative height asks for rows from the top down, and 32 bits a pixel need no row padding,
  // so pixel x, y is entry y * cw + x.
  read.bmiHeader = {sizeof(BITMAPINFOHEADER), cw, -ch, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  GetDIBits(to, copy, 0, UINT(ch), colors.data(), &read, DIB_RGB_COLORS);
  DeleteObject(copy);
  DeleteDC(from);
  DeleteDC(to);
  ::ReleaseDC(0, screen);

  // LOGPALETTE declares room for a single entry, so this struct repeats its layout with sixteen.
  struct {
    WORD version, count;
    PALETTEENTRY entries[16];
  } logical = {0x300, 16, {}};
  for (int i = 0; i < 16; ++i)
    logical.entries[i] = {m_header.colors[i].rgbRed, m_header.colors[i].rgbGreen,
                          m_header.colors[i].rgbBlue, 0};
  const HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
  // Whatever a smaller bitmap does not cover stays blank in the face colour.
  ClearBuffer(m_image.data(), BUTTON_IMAGE_PIXELS);
  ClearBuffer(m_canvas.data(), BUTTON_CANVAS_SIDE * BUTTON_CANVAS_SIDE);
  const bool intoCanvas = mode == KEEP || mode == CROP;
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      const uint32_t c = colors[size_t(y) * size_t(cw) + size_t(x)];
      // A DIB pixel holds red above green and blue, a COLORREF holds red lowest, so the channels
      // are reordered: 0x00FF8000 gives red 0xFF, green 0x80 and blue 0. The logical palette has
      // the order of the header's colours, so the nearest entry's position is the pixel value to
      // store.
      const int index = int(GetNearestPaletteIndex(palette, RGB(c >> 16, c >> 8, c)));
      if (intoCanvas) GlyphSetPixel4(y * BUTTON_CANVAS_SIDE + x, index, m_canvas.data());
      else GlyphSetPixel4(y * BUTTON_IMAGE_SIDE + x, index, m_image.data());
    }
  DeleteObject(palette);
  // Whichever buffer was filled becomes the source of the other: the canvas, viewed from its upper
  // left corner, or the image, written at the usual starting offset.
  if (intoCanvas) {
    m_viewX = m_viewY = 0;
    ButtonCanvasRead(m_canvas.data(), m_image.data(), m_viewX, m_viewY);
  } else {
    m_viewX = m_viewY = BUTTON_VIEW_START;
    ButtonCanvasWrite(m_canvas.data(), m_image.data(), m_viewX, m_viewY);
  }
  UpdateScrollBars();
  // The old steps refer to the replaced picture, so undo does not reach back across an import.
  m_history.RemoveAll();
  m_modified = 1;
  m_canvasStale = 1;
  InvalidateImage();
}

bool CButtonPropertiesPage::LoadBitmapFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  DibLayout layout;
  uint32_t offset = 0;
  HBITMAP bitmap = 0;
  {
    // The sizes and the pixel offset used below come from this check, so nothing in the file is
    // interpreted before it passes.
    if (ButtonBitmapFileCheck(file.data(), file.size(), &layout, &offset)) {
      // The bitmap's info header follows the file header, which is 14 bytes long.
      const auto* info = reinterpret_cast<const BITMAPINFO*>(file.data() + 14);
      const HDC screen = ::GetDC(0);
      // The header may lie unaligned in the file: a copy of it with its colour table.
      std::vector<uint32_t> header((layout.headerBytes + layout.colorBytes + 3) / 4);
      // The buffer is rounded up to whole 4-byte words: 18 bytes of header and colours would take
      // (18 + 3) / 4 = 5 words.
      std::memcpy(header.data(), info, layout.headerBytes + layout.colorBytes);
      const auto* aligned = reinterpret_cast<const BITMAPINFO*>(header.data());
      bitmap = CreateDIBitmap(screen, &aligned->bmiHeader, CBM_INIT, file.data() + offset,
                              aligned, DIB_RGB_COLORS);
      ::ReleaseDC(0, screen);
    }
  }
  if (bitmap == 0) {
    Tell(STR_BAD_FILE, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The import copies the pixels out, so the bitmap can be deleted afterwards. The answer is true
  // even when the user cancels the import, since the file itself could be read.
  ImportBitmap(bitmap);
  DeleteObject(bitmap);
  return true;
}

// Draws in page coordinates whichever window asks: the canvas shifts its origin to suit, and
// OnPaint uses a memory bitmap laid out like the page.
void CButtonPropertiesPage::DrawGrid(HDC dc) {
  const int c = CellSize();
  for (int i = 0; i < BUTTON_IMAGE_PIXELS; ++i) {
    const int x = m_gridRect.left + (i % BUTTON_IMAGE_SIDE) * c;
    const int y = m_gridRect.top + (i / BUTTON_IMAGE_SIDE) * c;
    const HBRUSH brush = CreateSolidBrush(GlyphPaletteColor(m_palette, GlyphGetPixel4(i, m_image.data())));
    const RECT cell = {x, y, x + c, y + c};
    FillRect(dc, &cell, brush);
    DeleteObject(brush);
  }
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // One line more than there are cells closes the right and lower edges. LineTo leaves out its end
  // point, hence the + 1, which fills the last corner pixel.
  for (int k = 0; k <= BUTTON_IMAGE_SIDE; ++k) {
    MoveToEx(dc, m_gridRect.left + k * c, m_gridRect.top, nullptr);
    LineTo(dc, m_gridRect.left + k * c, m_gridRect.top + BUTTON_IMAGE_SIDE * c + 1);
    MoveToEx(dc, m_gridRect.left, m_gridRect.top + k * c, nullptr);
    LineTo(dc, m_gridRect.left + BUTTON_IMAGE_SIDE * c + 1, m_gridRect.top + k * c);
  }
  SelectObject(dc, oldPen);
}

void CButtonPropertiesPage::DrawPreview(HDC dc) {
  if (g_glyphRenderer == nullptr) return;
  for (int i = 0; i < 3; ++i) {
    // Steps of 22 + 10 = 32 pixels, so the third button starts 64 to the right of the first. The
    // working image is drawn, so edits show here before OK.
    const int x = m_previewRect.left + i * (PREVIEW_SIDE + PREVIEW_GAP);
    const RECT r = {x, m_previewRect.top, x + PREVIEW_SIDE, m_previewRect.top + PREVIEW_SIDE};
    g_glyphRenderer->DrawUserGlyph(dc, r, m_image.data(), m_size, PREVIEW_LOOKS[i], true);
  }
}

void CButtonPropertiesPage::OnPaint() {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(m_hWnd, &ps);
  // The grid through a memory bitmap, so that the cells do not flicker while painted.
  const int w = m_clientRect.right, h = m_clientRect.bottom;
  const HDC mem = CreateCompatibleDC(dc);
  // The bitmap is as large as the client area so that page coordinates serve in it unchanged. Only
  // the grid is copied out, one pixel larger each way for its closing lines.
  const HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
  const HGDIOBJ old = SelectObject(mem, bitmap);
  DrawGrid(mem);
  BitBlt(dc, m_gridRect.left, m_gridRect.top, m_gridRect.right - m_gridRect.left + 1,
         m_gridRect.bottom - m_gridRect.top + 1, mem, m_gridRect.left, m_gridRect.top, SRCCOPY);
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
  DrawPreview(dc);
  EndPaint(m_hWnd, &ps);
}

void CButtonPropertiesPage::OnContextMenu(HWND window, POINT screen) {
  POINT p = screen;
  // Both coordinates are -1 when the keyboard asked for the menu. It then opens at the middle of
  // the grid, and only if the request came from the canvas window.
  if (screen.x == -1 && screen.y == -1) {
    p = {(m_gridRect.left + m_gridRect.right) / 2, (m_gridRect.top + m_gridRect.bottom) / 2};
    if (window != m_canvasWnd.m_hWnd) return;
    screen = p;
    ClientToScreen(&screen);
  } else {
    ScreenToClient(&p);
  }
  if (!PtInRect(&m_gridRect, p)) return;
  SetTextOption(false);
  const HMENU menu = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(MENU_UNDO));
  if (menu == 0) return;
  const HMENU popup = GetSubMenu(menu, 0);
  // Undo is offered while at least one step is applied, redo while a recorded step is not: with 5
  // recorded and 3 applied, both are enabled.
  EnableMenuItem(popup, ID_UNDO, MF_BYCOMMAND | (m_history.Applied() ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(popup, ID_REDO,
                 MF_BYCOMMAND | (m_history.Applied() < m_history.Count() ? MF_ENABLED : MF_GRAYED));
  m_hitWnd = m_canvasWnd.m_hWnd;
  m_hitId = ID_CELLS;
  const UINT command = UINT(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x,
                                           screen.y, 0, m_hWnd, nullptr));
  DestroyMenu(menu);
  if (command == ID_UNDO) OnUndo();
  else if (command == ID_REDO) OnRedo();
}

LRESULT CButtonPropertiesPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Client coordinates for the mouse messages and screen coordinates for WM_CONTEXTMENU; the other
  // cases do not use it.
  const POINT point = {short(LOWORD(lParam)), short(HIWORD(lParam))};
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_LBUTTONDOWN:
      OnGridButtonDown(point);
      return 0;
    case WM_MOUSEMOVE:
      OnGridMouseMove(UINT(wParam), point);
      return 0;
    case WM_LBUTTONUP:
      OnGridButtonUp();
      return 0;
    case WM_HSCROLL: case WM_VSCROLL: {
      // A scroll bar control passes its handle here and is told apart by its id. A window's own
      // scroll bar passes null, gets id 0 and is ignored.
      const HWND bar = HWND(lParam);
      const int id = bar ? ::GetDlgCtrlID(bar) : 0;
      if (id == ID_HSCROLL) Shift(true, LOWORD(wParam), short(HIWORD(wParam)));
      else if (id == ID_VSCROLL) Shift(false, LOWORD(wParam), short(HIWORD(wParam)));
      return 0;
    }
    case WM_CONTEXTMENU:
      OnContextMenu(HWND(wParam), point);
      return 0;
    // Sent by OnUndo and OnRedo, with the action in wParam and the value to set in lParam.
    case WM_APPLY_STEP:
      ApplyStep(int32_t(wParam), int(lParam));
      return 0;
    case WM_SYSCOLORCHANGE:
      OnSysColorChange();
      // Leaves the switch rather than returning, so the base class handles the colour change as
      // well.
      break;
    case WM_COMMAND: {
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      // A menu choice has 0 in the high word, whereas an accelerator has 1.
      if (id == ID_UNDO && code == 0) return OnUndo(), 0;
      if (id == ID_REDO && code == 0) return OnRedo(), 0;
      if (code == BN_CLICKED && id == ID_CLEAR) return OnClear(), 0;
      if (code == BN_CLICKED && id == ID_RESET) return OnResetButton(), 0;
      if (code == BN_CLICKED && id == ID_COPY) return OnCopy(), 0;
      if (code == BN_CLICKED && id == ID_PASTE) return OnPaste(), 0;
      if (code == BN_CLICKED && id == ID_TEXT_OPTION) {
        SetTextOption(true);
        return 0;
      }
      if (code == BN_CLICKED && id == ID_IMAGE_OPTION) {
        SetTextOption(false);
        m_grids[0].SetFocus();
        return 0;
      }
      if (code == EN_CHANGE && id == ID_TEXT) {
        // Typing selects the text option. Text set by the page itself does not count, because
        // m_ready is false during those calls.
        if (m_ready && !m_textOption) SetTextOption(true);
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return CHelpPage::WindowProc(message, wParam, lParam);
}
