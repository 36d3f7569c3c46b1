/*
 * Joins the Ruler functions, which work on one shared rulerState record, to framework windows and
 * to the frame's action panes. The unit, resolution and scale setters keep a value in the host and
 * push it on to the record; CreateWindows makes the windows and brings the record up to date.
 * Notifications are sent to the corner window, go through WindowProc into OnRulerNotify, and there
 * begin a drag, move the crossing or end as a drop. A drop is a point stored in a pane that is
 * then invoked, so the host itself knows nothing of guides or views.
 */
#include "ui/shell/docframe/ruler_host.h"

#include <initializer_list>

#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "ui/shell/docframe/pane_frame.h"
#include "ui/shell/docframe/ruler_panes.h"

IMPLEMENT_DYNAMIC(CRulerHost, CFwObject)

namespace {

// Gives a slot a new owned pane. Handing in the pane it already holds keeps that pane alive, and
// handing in null deletes the old one and empties the slot.
template <class Pane>
void Replace(Pane*& slot, Pane* pane) {
  if (slot != pane) delete slot;
  slot = pane;
}

void Invoke(CFramePane* pane) {
  if (pane) pane->Invoke();
}

// Invoke takes no point, so the point has to be stored in the pane first. An empty slot makes the
// drop do nothing.
void DropAt(CPointPane* pane, POINT point) {
  if (pane == nullptr) return;
  pane->SetPoint(point);
  pane->Invoke();
}

}  // namespace

LRESULT CRulerHostWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A notification that OnRulerNotify does not claim, or one that comes without a host, falls
  // through to the normal window processing.
  if (message == RULER_NOTIFY_MSG && host && host->OnRulerNotify(wParam, lParam)) return 1;
  return CWnd::WindowProc(message, wParam, lParam);
}

CRulerHost::CRulerHost() : rulerState(RulerCreate()) {}

CRulerHost::~CRulerHost() {
  // The windows go before the record, because they were created with a pointer to it. Their
  // wrapper objects are deleted next, and RulerFree comes after both.
  RulerDestroyWindows(rulerState, RULER_FLAG_BOTH);
  for (CRulerHostWnd* w : {horzWnd, vertWnd, cornerWnd}) delete w;
  RulerFree(rulerState);
  for (CFramePane* pane : {relayoutPane, extraPane, vertMenuPane, horzMenuPane, cornerMenuPane})
    delete pane;
  // The point panes need a loop of their own, since a braced list in a range-for must have a
  // single element type.
  for (CPointPane* pane : {originPane, vertDropPane, horzDropPane}) delete pane;
}

int CRulerHost::CreateWindows(CPaneFrameWnd* paneFrame, CWnd* view) {
  frame = paneFrame;
  if (rulerState == nullptr || frame == nullptr || view == nullptr) return 0;
  RulerSetReferenceWnd(rulerState, frame->m_hWnd);
  RulerSetOwnerWnd(rulerState, view->m_hWnd);
  // The corner box, then the horizontal and the vertical ruler.
  struct Made {
    CRulerHostWnd** slot;
    int32_t kind;
  };
  for (const Made& m : {Made{&cornerWnd, RULER_CORNER}, Made{&horzWnd, RULER_HORZ},
                        Made{&vertWnd, RULER_VERT}}) {
    auto* w = new CRulerHostWnd(this);
    // The create parameter tells the new window which record it belongs to and which of the three
    // kinds it is.
    RulerCreateParam param = {rulerState, m.kind};
    // Made without WS_VISIBLE and only 1 by 1 in size; the layout and resize calls below give the
    // windows their real places. When one fails, those made before it stay in their slots and the
    // destructor deletes them.
    if (!w->CreateEx(0, RULER_CLASS, nullptr, WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 1, 1,
                     frame->m_hWnd, (HMENU)0, &param)) {
      delete w;
      return 0;
    }
    *m.slot = w;
  }
  // Each window is put on top in turn, so the corner box, coming last, ends above both rulers.
  for (CRulerHostWnd* w : {horzWnd, vertWnd, cornerWnd})
    ::SetWindowPos(w->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  RulerSetNotify(rulerState, cornerWnd->m_hWnd, RULER_HOST_ID);
  RulerSetOriginFromDrop(rulerState, POINT{0, 0}, RULER_FLAG_BOTH);
  RulerLayout(rulerState, POINT{0, 0}, RULER_FLAG_BOTH);
  Show();
  RulerResize(rulerState, RULER_FLAG_BOTH);
  // The host's units are sent again here because the members may hold values the new windows have
  // not drawn with yet; 1 is the default for both axes.
  SetUnitX(unitX);
  SetUnitY(unitY);
  return 1;
}

void CRulerHost::Show() {
  if (shown || rulerState == nullptr) return;
  // The flag is set only when RulerShow succeeds, so a later Show tries again after a failure.
  if (RulerShow(rulerState, RULER_FLAG_BOTH, TRUE)) shown = 1;
}

void CRulerHost::Hide() {
  if (!shown || rulerState == nullptr) return;
  RulerShow(rulerState, RULER_FLAG_BOTH, FALSE);
  shown = 0;
}

void CRulerHost::Resize() { RulerResize(rulerState, RULER_FLAG_BOTH); }

SIZE CRulerHost::GetThickness() const {
  RECT r;
  RulerGetWindowRect(rulerState, 2, &r);
  return {r.right - r.left, r.bottom - r.top};
}

POINT CRulerHost::GetCrossing() const {
  POINT p = {0, 0};
  RulerGetCrossing(rulerState, &p, RULER_FLAG_BOTH);
  return p;
}

void CRulerHost::PlaceAt(POINT crossing) { RulerLayout(rulerState, crossing, RULER_FLAG_BOTH); }

// Takes edges, not a size: a rectangle of left 0, top 20, right 16, bottom 300 makes the window 16
// wide and 280 high. The window is moved directly, without a new ruler layout.
void CRulerHost::MoveVertical(const RECT& r) {
  if (rulerState && rulerState->vertWnd)
    ::MoveWindow(rulerState->vertWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void CRulerHost::MoveHorizontal(const RECT& r) {
  if (rulerState && rulerState->horzWnd)
    ::MoveWindow(rulerState->horzWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void CRulerHost::Redraw() { RulerRedraw(rulerState, RULER_FLAG_BOTH, TRUE); }

void CRulerHost::TrackPoint(POINT point) {
  if (shown) RulerTrackPoint(rulerState, point);
}

void CRulerHost::SetOrigin(double x, double y) {
  if (rulerState == nullptr) return;
  double oldX, oldY;
  // The old origin has to be read before the new one is set. Both are compared as doubles, so even
  // a move from 10.0 to 10.25 repaints.
  RulerGetOriginExact(rulerState, &oldX, &oldY);
  RulerSetOrigin(rulerState, x, y, RULER_FLAG_BOTH);
  if (oldX != x || oldY != y) RulerInvalidate(rulerState, RULER_FLAG_BOTH);
}

POINT CRulerHost::GetOrigin() const {
  POINT p = {0, 0};
  RulerGetOrigin(rulerState, &p);
  return p;
}

int CRulerHost::SetUnit(int unit, int flag) {
  if (rulerState == nullptr) return 0;
  // A reference into the record, not a copy: after RulerSetUnits it shows what the record really
  // holds, and the repaint depends on that value rather than on the unit asked for. A flag other
  // than RULER_FLAG_HORZ selects the vertical unit.
  int& kept = flag == RULER_FLAG_HORZ ? rulerState->unitH : rulerState->unitV;
  const int was = kept;
  (flag == RULER_FLAG_HORZ ? unitX : unitY) = unit;
  RulerSetUnits(rulerState, unit, flag);
  if (kept != was) RulerInvalidate(rulerState, flag);
  return 1;
}
int CRulerHost::SetUnitX(int unit) { return SetUnit(unit, RULER_FLAG_HORZ); }
int CRulerHost::SetUnitY(int unit) { return SetUnit(unit, RULER_FLAG_VERT); }

// The record takes both axes in one call, so the other axis goes along with its last stored value,
// which is 0 until it is set. The scale setters work the same way.
void CRulerHost::SetResolutionX(double value) {
  resolutionX = value;
  RulerSetResolution(rulerState, resolutionX, resolutionY);
}
void CRulerHost::SetResolutionY(double value) {
  resolutionY = value;
  RulerSetResolution(rulerState, resolutionX, resolutionY);
}
void CRulerHost::SetScaleX(double value) {
  scaleX = value;
  RulerSetScale(rulerState, scaleX, scaleY);
}
void CRulerHost::SetScaleY(double value) {
  scaleY = value;
  RulerSetScale(rulerState, scaleX, scaleY);
}

int CRulerHost::GetLabelStyle() const { return RulerGetLabelStyle(rulerState); }
void CRulerHost::SetLabelStyle(int style) { RulerSetLabelStyle(rulerState, style); }
int CRulerHost::GetSubdivisions() const { return RulerGetSubdivisions(rulerState); }
void CRulerHost::SetSubdivisions(int count) { RulerSetSubdivisions(rulerState, count); }

void CRulerHost::SetRelayoutHandler(CFramePane* pane) { Replace(relayoutPane, pane); }

void CRulerHost::SetOriginHandler(CPointPane* pane, RulerPointFilter filter) {
  Replace(originPane, pane);
  if (rulerState) rulerState->pointFilter = filter;
}

// A null argument deletes the pane in that slot, so a caller that wants to keep a pane must pass
// the same pointer again. One pane must not be given to two slots, because each slot deletes its
// own.
void CRulerHost::SetDropHandlers(CPointPane* vertical, CPointPane* horizontal, CFramePane* extra,
                                 CFramePane* vertMenu, CFramePane* horzMenu,
                                 CFramePane* cornerMenu) {
  Replace(vertDropPane, vertical);
  Replace(horzDropPane, horizontal);
  Replace(extraPane, extra);
  Replace(vertMenuPane, vertMenu);
  Replace(horzMenuPane, horzMenu);
  Replace(cornerMenuPane, cornerMenu);
}

void CRulerHost::Relayout() { Invoke(relayoutPane); }

void CRulerHost::DropOrigin(POINT point) { DropAt(originPane, point); }
void CRulerHost::DropFromVertical(POINT point) { DropAt(vertDropPane, point); }
void CRulerHost::DropFromHorizontal(POINT point) { DropAt(horzDropPane, point); }

void CRulerHost::InvokeExtra() { Invoke(extraPane); }

// Runs one pane at most: the first one set, in the order vertical, horizontal, corner.
void CRulerHost::InvokeMenuPane() {
  for (CFramePane* pane : {vertMenuPane, horzMenuPane, cornerMenuPane})
    if (pane) {
      pane->Invoke();
      return;
    }
}

POINT CRulerHost::SaveCrossing(int flags) {
  // Starts from the point saved last, so an axis that RulerGetCrossing leaves alone keeps its
  // earlier value.
  POINT p = cornerWnd ? cornerWnd->saved : POINT{0, 0};
  RulerGetCrossing(rulerState, &p, flags);
  if (cornerWnd) cornerWnd->saved = p;
  return p;
}

BOOL CRulerHost::OnRulerNotify(WPARAM wParam, LPARAM) {
  // Packed like WM_COMMAND, with the id in the low word and the code in the high word: 0x00020464
  // is id 1124 with code 2.
  if (LOWORD(wParam) != RULER_HOST_ID) return FALSE;
  const int code = HIWORD(wParam);
  const int v = RulerGetNotifyValue(rulerState);
  POINT d = {0, 0};
  switch (code) {
    case RULER_N_PRESS_SHIFT: RulerBeginDrag(rulerState, RULER_DRAG_MOVE, v, nullptr); break;
    case RULER_N_PRESS: RulerBeginDrag(rulerState, RULER_DRAG_LINE, v, nullptr); break;
    case RULER_N_PRESS_ALT: RulerBeginDrag(rulerState, RULER_DRAG_CROSS, v, nullptr); break;
    case RULER_N_MOVE_END: {
      // A docked ruler's drop point is shifted from the view's coordinates into the frame's.
      const POINT before = SaveCrossing(v);
      const SIZE corner = GetThickness();
      RulerGetDropPoint(rulerState, &d);
      // A saved crossing of 0 on an axis means docked there. With a corner of 16 by 16, a saved
      // crossing of 0, 25 and a drop at 50, 40, the rulers are laid out at 66, 40. The crossing
      // must be saved before RulerLayout changes it.
      if (before.x == 0) d.x += corner.cx;
      if (before.y == 0) d.y += corner.cy;
      RulerLayout(rulerState, d, v);
      Relayout();
      break;
    }
    case RULER_N_SHIFT_DBLCLK:
      // Saved first, because docking at 0, 0 overwrites the crossing.
      SaveCrossing(v);
      RulerLayout(rulerState, POINT{0, 0}, v);
      Relayout();
      break;
    case RULER_N_LINE_END:
      RulerGetDropPoint(rulerState, &d);
      if (v == 1) {
        DropFromHorizontal(d);
      } else if (v == 2) {
        DropFromVertical(d);
      } else if (v == 3) {
        POINT raw = {0, 0};
        RulerGetRawDropPoint(rulerState, &raw);
        // The record gets its new origin before the pane runs, because COriginDropPane reads the
        // origin back through the frame instead of using the dropped point.
        RulerSetOriginFromDrop(rulerState, raw, RULER_FLAG_BOTH);
        RulerInvalidate(rulerState, RULER_FLAG_BOTH);
        DropOrigin(d);
      }
      break;
    case RULER_N_CROSS_END:
      RulerGetDropPoint(rulerState, &d);
      if (v == 1) DropFromHorizontal(d);
      if (v == 2) DropFromVertical(d);
      break;
    case RULER_N_NO_MENU:
      // The value chooses the pane: 1 horizontal, 2 vertical, 3 corner. Other values give null,
      // which Invoke ignores.
      Invoke(v == 1 ? horzMenuPane : v == 2 ? vertMenuPane : v == 3 ? cornerMenuPane : nullptr);
      break;
    case RULER_N_DBLCLK:
    case RULER_N_MENU_3: OnRulerDoubleClick(); break;
    case RULER_N_CORNER_DBLCLK: OnCornerDoubleClick(); break;
    case RULER_N_MENU_1: OnMenuCommand1(); break;
    case RULER_N_MENU_2: OnMenuCommand2(); break;
    default: break;
  }
  // Codes not listed above count as handled too, and the answers of the hooks are not looked at.
  return TRUE;
}

int CRulerHost::OnRulerDoubleClick() { return 1; }
int CRulerHost::OnMenuCommand1() {
  InvokeExtra();
  return 1;
}
int CRulerHost::OnMenuCommand2() {
  InvokeMenuPane();
  return 1;
}
int CRulerHost::OnCornerDoubleClick() { return 1; }
