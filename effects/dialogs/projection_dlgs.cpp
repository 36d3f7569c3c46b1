/*
 * Runs two modal dialogs that edit a projection effect in place. Input from sliders, buttons and
 * mouse goes into the effect's fields, then into a redraw of the dialog's own view and a preview
 * request. The views are drawn by replacing window procedures of dialog items: the item paints
 * first, the dialog draws over it, and OnDestroy puts the old procedures back. The corner dialog
 * holds its corners in view pixels while it is open and keeps the percentages aside for Cancel.
 * Both fill the preview with the paper colour before the effect runs.
 */
#include "effects/dialogs/projection_dlgs.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "document/object_node.h"
#include "effects/dialogs/mesh_dlg.h"
#include "effects/projection_effects.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/wm_entries.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_rect.h"

namespace {

constexpr int ANGLE_MIN = -75, ANGLE_MAX = 75;
constexpr COLORREF FACE_FILL = RGB(192, 192, 220);
// The corner view lays its square out this share (in percent) in from the top-left corner, so
// that corners may be dragged into the margins round it.
constexpr int MARGIN_PERCENT = 24;
constexpr int HANDLE_REACH = 3;

// If the call fails, the caller gets the zero rect set here.
RECT ClientOf(HWND item) {
  RECT r = {};
  ::GetClientRect(item, &r);
  return r;
}

// A memory picture of the size that a view item is drawn from, freed with the object.
class Canvas {
 public:
  Canvas(HWND item, int width, int height) : item_(item), width_(width) {
    screen_ = ::GetDC(item);
    dc_ = ::CreateCompatibleDC(screen_);
    // Made from the screen DC, not the memory DC: a new memory DC holds a one-pixel monochrome
    // bitmap, and a bitmap compatible with it would be monochrome too.
    bitmap_ = ::CreateCompatibleBitmap(screen_, width, height);
    // The DC's first bitmap is kept because a bitmap cannot be deleted while it is selected; the
    // destructor selects the old one back before it deletes ours.
    old_ = ::SelectObject(dc_, bitmap_);
    RECT all = {0, 0, width, height};
    HBRUSH face = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    ::FillRect(dc_, &all, face);
    ::DeleteObject(face);
  }
  ~Canvas() {
    ::SelectObject(dc_, old_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
    ::ReleaseDC(item_, screen_);
  }
  // A copy would release the same GDI handles a second time.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  // The picture into the item at (x, y), `width` x `height` of it.
  void Show(int x, int y, int width, int height) const {
    ::BitBlt(screen_, x, y, width, height, dc_, 0, 0, SRCCOPY);
  }
  int width() const { return width_; }

 private:
  HWND item_;
  int width_;
  HDC screen_, dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

void Outline(HDC dc, const POINT* points, int count) {
  ::MoveToEx(dc, points[count - 1].x, points[count - 1].y, nullptr);
  for (int i = 0; i < count; ++i) ::LineTo(dc, points[i].x, points[i].y);
}

// Rounds to the nearest degree, where a plain cast would cut towards zero: 29.7 gives 30, not 29.
int Degrees(float value) { return int(std::lround(value)); }

// The four-corner effects draw only their quadrilateral: a preview starts, as the Do does, from
// the paper colour, so that neither an earlier preview nor the image's blank shows round it and
// the result handed to OK is the Do's.
bool OnPaper(DrawContext* ctx, ImageHeader* dest, const RectL& rect) {
  ColorRec paper = {};
  DocHooksOf().getCurrentColor(0, &paper);
  return ImgPaintRect(ctx, dest, &rect, &paper) != 0;
}

}  // namespace

// The box.

BEGIN_MESSAGE_MAP(CEffectDlg12171, CMaskedEffectDlg)
  ON_WM_LBUTTONDOWN()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CEffectDlg12171::CEffectDlg12171(CEffect12171* e, CWnd* parent)
    : CMaskedEffectDlg(e, 12171, parent), cube(e) {
  zoomMode = 0;
  autoPreview = 1;
}

BOOL CEffectDlg12171::OnInitDialog() {
  CMaskedEffectDlg::OnInitDialog();
  // The dialog starts from the unturned cube: angles, face and fit flag that the effect brought
  // along are cleared here.
  OnReset();
  // This order gives the slots of previous_: view 0, tilt 1, turn 2. OnDestroy repeats the list
  // and ItemProc derives the same slot from the control id, so the three must change together.
  const int items[3] = {FXD_CORNER_VIEW, FXD_BOX_TILT, FXD_BOX_TURN};
  for (int i = 0; i < 3; ++i) {
    const HWND item = ::GetDlgItem(m_hWnd, items[i]);
    ::SetWindowLongPtrA(item, GWLP_USERDATA, LONG_PTR(this));
    // The dialog pointer is stored before the procedure is replaced, so that ItemProc finds its
    // dialog from the first message on.
    previous_[i] = WNDPROC(::SetWindowLongPtrA(item, GWLP_WNDPROC, LONG_PTR(ItemProc)));
  }
  ShowBoxControls();
  ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
  return FALSE;
}

// WM_DESTROY reaches a parent before its children are destroyed, so the items still exist here and
// can take their own procedures back. A null slot was never replaced and is passed over.
void CEffectDlg12171::OnDestroy() {
  const int items[3] = {FXD_CORNER_VIEW, FXD_BOX_TILT, FXD_BOX_TURN};
  for (int i = 0; i < 3; ++i)
    if (previous_[i])
      ::SetWindowLongPtrA(::GetDlgItem(m_hWnd, items[i]), GWLP_WNDPROC, LONG_PTR(previous_[i]));
  CMaskedEffectDlg::OnDestroy();
}

void CEffectDlg12171::OnReset() {
  UpdatePreview();
  cube->turn = cube->tilt = cube->face = cube->fitToArea = 0;
  cube->ResetCube();
  ShowBoxControls();
  const RECT view = ClientOf(::GetDlgItem(m_hWnd, FXD_CORNER_VIEW));
  // A view 235 pixels high gives (235 - 35) * 0.5 = 100.
  cube->previewScale = int32_t(float(view.bottom - 35) * FXD_BOX_SCALE);
  DrawBoxView(nullptr);
  ::InvalidateRect(::GetDlgItem(m_hWnd, FXD_SOURCE_VIEW), nullptr, FALSE);
}

// Carries the effect's state to the controls; the opposite way is taken by OnCommand and
// TakeSliders. Call it after changing tilt, turn or fitToArea in code, or the controls show old
// values.
void CEffectDlg12171::ShowBoxControls() {
  SliderSetRange(m_hWnd, FXD_BOX_TILT, ANGLE_MIN, ANGLE_MAX, 1, cube->tilt);
  SliderSetRange(m_hWnd, FXD_BOX_TURN, ANGLE_MIN, ANGLE_MAX, 1, cube->turn);
  ::CheckDlgButton(m_hWnd, FXD_CORNER_FIT, cube->fitToArea ? BST_CHECKED : BST_UNCHECKED);
}

// Angle 1 is the turn and angle 2 the tilt. The effect's turn and tilt fields are assigned in
// OnCommand, not here.
void CEffectDlg12171::TakeSliders() {
  cube->SetAngle1(float(SliderGetValue(m_hWnd, FXD_BOX_TURN)));
  cube->SetAngle2(float(SliderGetValue(m_hWnd, FXD_BOX_TILT)));
}

// The slider branches fall through to the redraw and the preview at the end. The check box returns
// earlier, asking only for a preview, and anything else goes to the base.
BOOL CEffectDlg12171::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == FXD_BOX_TILT) {
    cube->tilt = SliderGetValue(m_hWnd, FXD_BOX_TILT);
    cube->SetAngle2(float(cube->tilt));
  } else if (id == FXD_BOX_TURN) {
    cube->turn = SliderGetValue(m_hWnd, FXD_BOX_TURN);
    cube->SetAngle1(float(cube->turn));
  } else if (id == FXD_CORNER_FIT && HIWORD(wParam) == BN_CLICKED) {
    cube->fitToArea = ::IsDlgButtonChecked(m_hWnd, FXD_CORNER_FIT) == BST_CHECKED;
    RequestPreview();
    return TRUE;
  } else {
    return CMaskedEffectDlg::OnCommand(wParam, lParam);
  }
  DrawBoxView(nullptr);
  RequestPreview();
  return TRUE;
}

void CEffectDlg12171::OnLButtonDown(UINT, CPoint point) {
  POINT at = {point.x, point.y};
  ::MapWindowPoints(m_hWnd, ::GetDlgItem(m_hWnd, FXD_CORNER_VIEW), &at, 1);
  // The angles are taken first, so that the click is tested against the box as the sliders stand
  // now.
  TakeSliders();
  DrawBoxView(&at);
  RequestPreview();
}

// Serves all three items. Messages other than WM_PAINT go straight to the item's own procedure. On
// WM_PAINT that procedure runs first, and the box is drawn after it so that the item's painting
// cannot cover it. A slider's repaint also counts as a sign that its thumb moved, which is why
// painting a slider redraws the box view.
LRESULT CALLBACK CEffectDlg12171::ItemProc(HWND item, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  auto* dlg = reinterpret_cast<CEffectDlg12171*>(::GetWindowLongPtrA(item, GWLP_USERDATA));
  const int id = ::GetDlgCtrlID(item);
  const int slot = id == FXD_CORNER_VIEW ? 0 : id == FXD_BOX_TILT ? 1 : 2;
  const WNDPROC previous = dlg ? dlg->previous_[slot] : nullptr;
  if (!previous) return ::DefWindowProcA(item, message, wParam, lParam);
  if (message != WM_PAINT) return ::CallWindowProcA(previous, item, message, wParam, lParam);
  ::CallWindowProcA(previous, item, message, wParam, lParam);
  // While a thumb is dragged the box follows it.
  if (id == FXD_BOX_TURN) dlg->TakeSliders();
  if (id == FXD_BOX_TILT) dlg->cube->SetAngle2(float(SliderGetValue(dlg->m_hWnd, FXD_BOX_TILT)));
  dlg->DrawBoxView(nullptr);
  return 0;
}

// The angles give the list of visible faces, and the cube's corners are projected, scaled and
// centred in an off-screen picture. A click is then tested against the visible faces, the chosen
// face is filled, the edges are drawn over it and the finished picture is copied to the view in
// one step. Pass null to redraw without choosing.
void CEffectDlg12171::DrawBoxView(const POINT* click) {
  const HWND item = ::GetDlgItem(m_hWnd, FXD_CORNER_VIEW);
  if (!item) return;
  const int turn = Degrees(cube->GetAngle1()), tilt = Degrees(cube->GetAngle2());
  // At most three faces of a cube can be seen at once; each row holds the four corner numbers of
  // one face.
  int faces[3][4], count = 0;
  CEffect12171::ComputeFaces(turn, tilt, faces, &count);
  // Grouped by coordinate, not by point: the x of corner k lies at k and its y at FX_CUBE_VERTICES
  // + k. The third group is not used for drawing.
  float points[3 * FX_CUBE_VERTICES] = {};
  CEffect12171::ProjectPoints(cube->projection, FX_CUBE_VERTICES, cube->cubeX, cube->cubeY,
                              cube->cubeZ, points);
  cube->ScalePoints(points);
  const RECT client = ClientOf(item);
  Canvas canvas(item, client.right - 20, client.bottom);
  const HDC dc = canvas.dc();
  const int cx = canvas.width() / 2, cy = client.bottom / 2;
  POINT corner[FX_CUBE_VERTICES];
  for (int k = 0; k < FX_CUBE_VERTICES; ++k)
    corner[k] = {cx + int(points[k]), cy + int(points[FX_CUBE_VERTICES + k])};
  const auto polygonOf = [&](const int* order, POINT* out) {
    for (int i = 0; i < 4; ++i) out[i] = corner[order[i]];
  };
  // A face number out of range is drawn as face 0, but the effect's own value stays as it is.
  int chosen = cube->face >= 0 && cube->face < FX_CUBE_FACES ? cube->face : 0;
  // The first visible face that holds the point wins. A click beside the box changes nothing, and
  // the picture is still redrawn with the earlier choice.
  if (click) {
    // The picture lies 10 pixels into the view.
    for (int i = 0; i < count; ++i) {
      POINT polygon[4];
      polygonOf(faces[i], polygon);
      const HRGN region = ::CreatePolygonRgn(polygon, 4, WINDING);
      const bool inside = region && ::PtInRegion(region, click->x - 10, click->y);
      ::DeleteObject(region);
      if (inside) {
        // `i` only counts within the visible list, which changes with the angles. ClassifyAngle
        // turns it, for the same angles, into the face number that the effect keeps and
        // GetCornerOrder takes below.
        chosen = cube->face = CEffect12171::ClassifyAngle(turn, tilt, i);
        break;
      }
    }
  }
  const HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  const HBRUSH fill = ::CreateSolidBrush(FACE_FILL);
  // The DC's own pen and brush are kept and selected back before ours are deleted, as a selected
  // GDI object must not be deleted.
  const HGDIOBJ oldPen = ::SelectObject(dc, pen);
  const HGDIOBJ oldBrush = ::SelectObject(dc, fill);
  int order[4];
  CEffect12171::GetCornerOrder(chosen, order);
  POINT face[4];
  polygonOf(order, face);
  ::Polygon(dc, face, 4);
  // Corners 0 to 3 and 4 to 7 form two opposite faces, and the loop joins corner k to k + 4, which
  // makes the twelve edges. They come after the filled polygon, so edges behind it stay visible.
  Outline(dc, corner, 4);
  Outline(dc, corner + 4, 4);
  for (int k = 0; k < 4; ++k) {
    ::MoveToEx(dc, corner[k].x, corner[k].y, nullptr);
    ::LineTo(dc, corner[k + 4].x, corner[k + 4].y);
  }
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(fill);
  ::DeleteObject(pen);
  canvas.Show(9, 1, client.right - 20, client.bottom - 2);
}

bool CEffectDlg12171::RunEffectOnPreview(DrawContext* ctx, ImageHeader* source,
                                         const RectL& srcRect, const RectL& destRect,
                                         ImageHeader* dest) {
  return OnPaper(ctx, dest, destRect) &&
         CMaskedEffectDlg::RunEffectOnPreview(ctx, source, srcRect, destRect, dest);
}

// The quadrilateral.

BEGIN_MESSAGE_MAP(CEffectDlg12172, CMaskedEffectDlg)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CEffectDlg12172::CEffectDlg12172(CEffect12172* e, CWnd* parent)
    : CMaskedEffectDlg(e, 12172, parent),
      quad(e),
      handles(new (std::nothrow) CornerHandlesRec{}) {
  zoomMode = 0;
  autoPreview = 1;
}

// The constructor's allocation may have given null. Deleting null is harmless, but code that uses
// the record has to test for it first.
CEffectDlg12172::~CEffectDlg12172() { delete handles; }

// Half the view's height becomes the length of the longer side of the image's frame: a view 201
// pixels high gives (201 - 1) / 2 = 100. The rest is room for dragging corners outwards.
void CEffectDlg12172::SizeView() {
  quad->referenceSize = (ClientOf(::GetDlgItem(m_hWnd, FXD_CORNER_VIEW)).bottom - 1) / 2;
}

BOOL CEffectDlg12172::OnInitDialog() {
  CMaskedEffectDlg::OnInitDialog();
  // Without the drag record the view keeps its own procedure and the corners stay as the effect
  // brought them.
  if (!handles) return FALSE;
  const HWND item = ::GetDlgItem(m_hWnd, FXD_CORNER_VIEW);
  ::SetWindowLongPtrA(item, GWLP_USERDATA, LONG_PTR(this));
  previous_ = WNDPROC(::SetWindowLongPtrA(item, GWLP_WNDPROC, LONG_PTR(CornerViewProc)));
  handles->mode = quad->dragMode;
  handles->fit = quad->fitToArea;
  SizeView();
  handles->selected = -1;
  OnReset();
  ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
  return FALSE;
}

// The cursor clip is shared by the whole desktop and does not belong to the window, so it is
// lifted here in case the dialog closes in the middle of a drag.
void CEffectDlg12172::OnDestroy() {
  ::ClipCursor(nullptr);
  if (previous_)
    ::SetWindowLongPtrA(::GetDlgItem(m_hWnd, FXD_CORNER_VIEW), GWLP_WNDPROC, LONG_PTR(previous_));
  CMaskedEffectDlg::OnDestroy();
}

void CEffectDlg12172::OnReset() {
  UpdatePreview();
  if (!handles) return;
  // Sets the corner numbering used throughout: 0 top left, 1 top right, 2 bottom right, 3 bottom
  // left, with y growing downwards.
  const float x[4] = {0, 100, 100, 0}, y[4] = {0, 0, 100, 100};
  for (int i = 0; i < 4; ++i) {
    quad->cornerX[i] = x[i];
    quad->cornerY[i] = y[i];
  }
  quad->fitToArea = 1;
  quad->dragMode = FXD_MODE_PERSPECTIVE;
  quad->dialogWords[0] = quad->dialogWords[1] = 0;
  ShowCornerMode();
  SizeView();
  ScaleCornersToView();
  DrawCornerView();
  ::InvalidateRect(::GetDlgItem(m_hWnd, FXD_SOURCE_VIEW), nullptr, FALSE);
}

void CEffectDlg12172::ShowCornerMode() {
  const bool perspective = quad->dragMode == FXD_MODE_PERSPECTIVE;
  ::CheckDlgButton(m_hWnd, FXD_CORNER_FIT, quad->fitToArea ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(m_hWnd, FXD_BOX_TILT, perspective ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(m_hWnd, FXD_BOX_TURN, perspective ? BST_UNCHECKED : BST_CHECKED);
}

// Turns the corner percentages into view pixels in place, after keeping the percentages in savedX
// and savedY for Cancel. It must start from percentages: a second run in a row would scale pixels
// as if they were percent and overwrite the kept values with them.
void CEffectDlg12172::ScaleCornersToView() {
  const DocRecord* record = Record();
  const ImageHeader* source =
      sourceImage ? sourceImage : record ? NodeGetBitmap(record, record->objects) : nullptr;
  // With no image to measure, the frame becomes a square.
  const float a = source ? float(source->width) : 1, b = source ? float(source->height) : 1;
  const float c = float(quad->referenceSize);
  // The longer side gets the whole reference size and the shorter one follows the proportions,
  // centred. With an image of 400 x 200 and c = 100, f is 100, g is 50 and top is 25, so the
  // corner at 100%, 100% lands at (100, 75).
  const float f = a < b ? c * a / b : c, g = a < b ? c : c * b / a;
  const int32_t left = f <= g ? int32_t(g - f) / 2 : 0, top = f > g ? int32_t(f - g) / 2 : 0;
  for (int i = 0; i < 4; ++i) {
    handles->savedX[i] = quad->cornerX[i];
    handles->savedY[i] = quad->cornerY[i];
    quad->cornerX[i] = float(left) + f * quad->cornerX[i] / 100;
    quad->cornerY[i] = float(top) + g * quad->cornerY[i] / 100;
    const int32_t x = int32_t(quad->cornerX[i]), y = int32_t(quad->cornerY[i]);
    // These rects do not yet include the view's margin. DrawCornerView, which OnReset calls next,
    // replaces them with the ones that hit testing needs.
    const int32_t r[4] = {x - HANDLE_REACH, y - HANDLE_REACH, x + HANDLE_REACH, y + HANDLE_REACH};
    for (int k = 0; k < 4; ++k) handles->handle[i][k] = r[k];
  }
  handles->frameWidth = int32_t(f);
  handles->frameHeight = int32_t(g);
  // The frame is the outline of the undistorted image in the same corner order. It is drawn as the
  // blue reference, and SetMode takes the corners back to it.
  const float fx[4] = {float(left), float(left) + f, float(left) + f, float(left)};
  const float fy[4] = {float(top), float(top), float(top) + g, float(top) + g};
  for (int i = 0; i < 4; ++i) {
    handles->frameX[i] = fx[i];
    handles->frameY[i] = fy[i];
  }
}

// Draws the quadrilateral in red over the dash-dot frame, both shifted by the margin, since stored
// corners count from the frame square and not from the view's edge. It also renews the handle
// rects, so a change of the corners needs a redraw before the next hit test.
void CEffectDlg12172::DrawCornerView() {
  const HWND item = ::GetDlgItem(m_hWnd, FXD_CORNER_VIEW);
  if (!item || !handles) return;
  const RECT client = ClientOf(item);
  const int w = client.right - 1, h = client.bottom - 1;
  // A view 201 pixels wide gives 200 * 24 / 100 = 48 pixels of margin on the left.
  const int ox = w * MARGIN_PERCENT / 100, oy = h * MARGIN_PERCENT / 100;
  Canvas canvas(item, client.right, client.bottom);
  const HDC dc = canvas.dc();
  POINT corners[4], frame[4];
  for (int i = 0; i < 4; ++i) {
    corners[i] = {ox + int(quad->cornerX[i]), oy + int(quad->cornerY[i])};
    frame[i] = {ox + int(handles->frameX[i]), oy + int(handles->frameY[i])};
  }
  const HPEN red = ::CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  // GDI draws a broken pen style like this one only at a width of 1; a wider pen would come out
  // solid.
  const HPEN blue = ::CreatePen(PS_DASHDOT, 1, RGB(0, 0, 255));
  const HGDIOBJ oldPen = ::SelectObject(dc, red);
  Outline(dc, corners, 4);
  ::SelectObject(dc, blue);
  Outline(dc, frame, 4);
  const HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
  for (int i = 0; i < 4; ++i) {
    const RECT r = {corners[i].x - HANDLE_REACH, corners[i].y - HANDLE_REACH, corners[i].x + HANDLE_REACH,
                    corners[i].y + HANDLE_REACH};
    handles->handle[i][0] = r.left;
    handles->handle[i][1] = r.top;
    handles->handle[i][2] = r.right;
    handles->handle[i][3] = r.bottom;
    ::FillRect(dc, &r, white);
  }
  ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
  const POINT border[4] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}};
  Outline(dc, border, 4);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(white);
  ::DeleteObject(blue);
  ::DeleteObject(red);
  canvas.Show(0, 0, client.right, client.bottom);
}

// The item's own procedure sees each message first, and its answer is passed back except for
// WM_PAINT, after which the corner picture is drawn on top.
LRESULT CALLBACK CEffectDlg12172::CornerViewProc(HWND item, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  auto* dlg = reinterpret_cast<CEffectDlg12172*>(::GetWindowLongPtrA(item, GWLP_USERDATA));
  if (!dlg || !dlg->previous_) return ::DefWindowProcA(item, message, wParam, lParam);
  const LRESULT answer = ::CallWindowProcA(dlg->previous_, item, message, wParam, lParam);
  if (message != WM_PAINT) return answer;
  dlg->DrawCornerView();
  return 0;
}

bool CEffectDlg12172::RunEffectOnPreview(DrawContext* ctx, ImageHeader* source,
                                         const RectL& srcRect, const RectL& destRect,
                                         ImageHeader* dest) {
  return OnPaper(ctx, dest, destRect) &&
         CMaskedEffectDlg::RunEffectOnPreview(ctx, source, srcRect, destRect, dest);
}

bool CEffectDlg12172::HitTestCornerHandle(POINT point) {
  handles->selected = -1;
  for (int i = 0; i < 4; ++i) {
    const RECT r = {handles->handle[i][0], handles->handle[i][1], handles->handle[i][2],
                    handles->handle[i][3]};
    // The loop runs on after a hit, so where handles overlap the higher number is taken. PtInRect
    // leaves out the right and bottom edges, which makes a handle 6 by 6 pixels.
    if (::PtInRect(&r, point)) handles->selected = i;
  }
  if (handles->selected < 0) return false;
  // MoveCorner measures its first offset from here.
  handles->last = point;
  return true;
}

// Both outputs are filled in even when the answer is false.
bool CEffectDlg12172::InView(CPoint point, POINT* out, RECT* client) const {
  const HWND item = ::GetDlgItem(m_hWnd, FXD_CORNER_VIEW);
  *out = {point.x, point.y};
  ::MapWindowPoints(m_hWnd, item, out, 1);
  *client = ClientOf(item);
  return ::PtInRect(client, *out) != FALSE;
}

void CEffectDlg12172::OnLButtonDown(UINT, CPoint point) {
  if (!handles) return;
  POINT at;
  RECT client;
  handles->dragging = InView(point, &at, &client) && HitTestCornerHandle(at);
  if (!handles->dragging) return;
  RECT screen;
  ::GetWindowRect(::GetDlgItem(m_hWnd, FXD_CORNER_VIEW), &screen);
  // While a corner is dragged the pointer is held within the view, a little short of its right and
  // bottom edges. No mouse capture is taken, so this is what keeps the drag over the view until
  // the button is released.
  screen.right -= 6;
  screen.bottom -= 6;
  ::ClipCursor(&screen);
}

void CEffectDlg12172::OnMouseMove(UINT, CPoint point) {
  POINT at;
  RECT client;
  if (!handles || !handles->dragging || !InView(point, &at, &client)) return;
  MoveCorner(at, client);
  DrawCornerView();
}

// Clearing axisChosen lets the next drag pick its direction anew. The preview is requested here
// and not on each move, so during a drag only the corner view follows the mouse.
void CEffectDlg12172::OnLButtonUp(UINT, CPoint) {
  if (!handles) return;
  handles->dragging = 0;
  ::ClipCursor(nullptr);
  handles->selected = -1;
  handles->axisChosen = 0;
  RequestPreview();
}

// Moves the selected corner and one partner along a single axis. A refused step returns before
// `last` is updated, so the offset keeps growing from the last accepted point and the corner
// catches up once the pointer comes back into range.
void CEffectDlg12172::MoveCorner(POINT point, const RECT& client) {
  const int corner = handles->selected;
  const int dx = point.x - handles->last.x, dy = point.y - handles->last.y;
  if (corner < 0 || (dx == 0 && dy == 0)) return;
  // The first real movement fixes the axis until the button is released: dx 3, dy 1 makes it
  // horizontal, while equal distances make it vertical.
  if (!handles->axisChosen) {
    handles->axis = std::abs(dy) < std::abs(dx) ? FXD_AXIS_HORIZONTAL : FXD_AXIS_VERTICAL;
    handles->axisChosen = 1;
  }
  const bool vertical = handles->axis == FXD_AXIS_VERTICAL;
  // The partner: the corner of the same column for a vertical drag, of the same row otherwise.
  static const int column[4] = {3, 2, 1, 0}, row[4] = {1, 0, 3, 2};
  const int partner = vertical ? column[corner] : row[corner];
  // Only this coordinate changes: y for a vertical drag, x for a horizontal one.
  float* v = vertical ? quad->cornerY : quad->cornerX;
  const int d = vertical ? dy : dx;
  if (quad->dragMode == FXD_MODE_SHEAR) {
    const int extent = vertical ? client.bottom : client.right;
    const int u = int(v[partner]), m = extent * MARGIN_PERCENT / 100;
    // Top corners (vertical) and left corners (horizontal) are held by the far edge.
    const bool nearSide = vertical ? corner <= 1 : (corner == 0 || corner == 3);
    // The limit is set by the partner's position. With an extent of 200 and a margin of 48, a left
    // corner whose partner is at 100 may move right by 52 but not 53. A right corner whose partner
    // is at 0 may move left by 48 but not 49.
    if (nearSide ? m + d + u > extent : u + d < -m) return;
    const int frame = vertical ? handles->frameHeight : handles->frameWidth;
    // Each step moves slightly more than the mouse did: 5 pixels on a frame of 100 add 5.05. A
    // frame side of zero adds no extra and avoids the division.
    const float again = frame ? float(d) / float(frame) : 0;
    v[corner] += float(d) + again;
    v[partner] += float(d) + again;
  } else {
    // In perspective mode the partner mirrors the corner, so the side grows or shrinks about its
    // middle. Corners at 0 and 100 moved by 10 become 10 and 90; moved by 60 they would become 60
    // and 40, which have changed sides, so that step is refused.
    const int e = int(v[corner]), u = int(v[partner]);
    const int ne = e + d, nu = u - d;
    // The partner stays strictly on its side of the corner.
    if (u == e || (u > e) != (nu > ne) || nu == ne) return;
    v[corner] = float(ne);
    v[partner] = float(nu);
  }
  handles->last = point;
}

// Uses the drag record without testing it; OnCommand calls this only when the record exists.
// Whatever was dragged in the earlier mode is discarded.
void CEffectDlg12172::SetMode(int32_t mode) {
  quad->dragMode = mode;
  ShowCornerMode();
  for (int i = 0; i < 4; ++i) {
    quad->cornerX[i] = handles->frameX[i];
    quad->cornerY[i] = handles->frameY[i];
  }
  DrawCornerView();
  RequestPreview();
}

BOOL CEffectDlg12172::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const bool clicked = HIWORD(wParam) == BN_CLICKED;
  // Cancel writes the percentages back over the view pixels and then goes on to the base, which
  // must still see the command.
  if (id == IDCANCEL && handles) {
    for (int i = 0; i < 4; ++i) {
      quad->cornerX[i] = handles->savedX[i];
      quad->cornerY[i] = handles->savedY[i];
    }
  } else if (clicked && handles && (id == FXD_BOX_TILT || id == FXD_BOX_TURN)) {
    SetMode(id == FXD_BOX_TILT ? FXD_MODE_PERSPECTIVE : FXD_MODE_SHEAR);
    return TRUE;
  } else if (clicked && id == FXD_CORNER_FIT) {
    quad->fitToArea = ::IsDlgButtonChecked(m_hWnd, FXD_CORNER_FIT) == BST_CHECKED;
    RequestPreview();
    return TRUE;
  }
  return CMaskedEffectDlg::OnCommand(wParam, lParam);
}

// The template id alone decides which class the command is taken for, so the two have to match.
// For an id not listed, `answer` is left untouched.
bool ProjectionDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  switch (templateId) {
    case 12171: return EffectDialogModalAs<CEffectDlg12171, CEffect12171>(command, answer);
    case 12172: return EffectDialogModalAs<CEffectDlg12172, CEffect12172>(command, answer);
    case 12118: return MeshDialogModal(command, answer);
    default: return false;
  }
}
