// The effect dialog's panes: the layout switch and the controls of each layout, the view-mode
// and auto-preview buttons and how they are drawn, the effect-switch menu and the file names
// its derived dialogs ask for.
#include <cstring>

#include "effects/dialogs/effect_dlg.h"
#include "effects/effect_command.h"
#include "foundation/res_module.h"
#include "foundation/ui/dlg_items.h"
#include "foundation/ui/owner_button.h"
#include "platform/base/codepage.h"
#include "foundation/res_string.h"
#include "foundation/ui/push_button.h"
#include "foundation/ui/window_helpers.h"
#include "framework/wnd/fw_types.h"
#include "platform/comdlg/commdlg.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "ui/shell/accessors.h"

namespace {

// UpdateLayoutControls shows or hides these together, so a new two-pane control has to be listed
// here or it stays visible over the one-pane layout.
constexpr int TWO_PANE_CONTROLS[] = {FXD_TWO_OTHER, FXD_SOURCE_VIEW, FXD_RESULT_VIEW,
                                     FXD_PREVIEW_2, FXD_LAYOUT_2,    FXD_AUTO_2,
                                     FXD_PAN_2,     FXD_ZOOM_2,      FXD_PICK_2,
                                     FXD_POINT_2,   FXD_OWN_2};
constexpr int ONE_PANE_CONTROLS[] = {FXD_ONE_OTHER, FXD_SINGLE_VIEW, FXD_PREVIEW_1, FXD_LAYOUT_1,
                                     FXD_AUTO_1,    FXD_PAN_1,       FXD_ZOOM_1,    FXD_PICK_1,
                                     FXD_POINT_1,   FXD_OWN_1};
// Serves both as the x offset of the second picture in a bitmap and as the size of the piece
// drawn, so OnDrawItem selects columns 0 to 19 or 20 to 39.
constexpr int GLYPH = 20;

// The test for a missing control matters: InvalidateRect with a null window would redraw every
// window on the screen. Passing FALSE leaves the background unerased, which avoids flicker on
// owner-drawn buttons.
void Repaint(HWND dialog, int id) {
  if (const HWND item = ::GetDlgItem(dialog, id)) ::InvalidateRect(item, nullptr, FALSE);
}

}  // namespace

// A template without the first layout button has one fixed layout, so its controls keep the
// visibility the template gave them.
void CEffectDlg::UpdateLayoutControls() {
  if (!HasItem(FXD_LAYOUT_1)) return;
  DlgItemShow(m_hWnd, FXD_TWO_ONLY, twoPane);
  for (int id : TWO_PANE_CONTROLS) DlgItemShow(m_hWnd, id, twoPane);
  for (int id : ONE_PANE_CONTROLS) DlgItemShow(m_hWnd, id, !twoPane);
}

// Scale, centre and marker must be read and the timer stopped while sourceViewId still names the
// old pane; they are then applied to the new one, so the user keeps the same view of the image.
void CEffectDlg::OnLayoutButton() {
  ImageViewScale scale = {};
  POINT centre = {}, marker = {};
  ImageViewGetScale(m_hWnd, sourceViewId, &scale);
  ImageViewGetCenter(m_hWnd, sourceViewId, &centre);
  const bool markerShown = ImageViewGetMarker(m_hWnd, sourceViewId, &marker);
  ImageViewStopTimer(m_hWnd, sourceViewId);
  twoPane = !twoPane;
  sourceViewId = twoPane ? FXD_SOURCE_VIEW : FXD_SINGLE_VIEW;
  // With one pane, source and result share a single control. That is why the result view is mapped
  // below only when it is a control of its own.
  resultViewId = twoPane ? FXD_RESULT_VIEW : FXD_SINGLE_VIEW;
  g_effectDlgLayout = twoPane ? 1 : 2;
  ImageViewSetZoomMode(m_hWnd, sourceViewId, zoomMode);
  ImageViewSetScale(m_hWnd, sourceViewId, &scale);
  ImageViewSetCenter(m_hWnd, sourceViewId, &centre);
  if (markerShown) ImageViewSetMarker(m_hWnd, sourceViewId, &marker);
  PreparePreviewImage();
  if (resultViewId == FXD_RESULT_VIEW) MapResultView();
  UpdateLayoutControls();
  ResultAreaChanged();
}

// Posts the same command as a click on Preview (notification code 0 is BN_CLICKED), so the build
// runs after the current handler has returned and without RequestPreview's delay. The first
// button's id is used in either layout.
void CEffectDlg::ResultAreaChanged() {
  if (autoPreview) ::PostMessageA(m_hWnd, WM_COMMAND, FXD_PREVIEW_1, 0);
  else resultCurrent = 0;
}

// The mode is stored before the hook runs, because the repaint it triggers reads zoomMode to
// decide which button looks pressed.
void CEffectDlg::SetZoomMode(int32_t mode) {
  zoomMode = mode;
  ImageViewSetZoomMode(m_hWnd, sourceViewId, mode);
  OnZoomModeChanged();
}

void CEffectDlg::OnPanButton() { SetZoomMode(IV_PAN); }
void CEffectDlg::OnZoomButton() { SetZoomMode(IV_ZOOM); }
void CEffectDlg::OnPickButton() { SetZoomMode(IV_PICK); }
void CEffectDlg::OnPointButton() { SetZoomMode(IV_POINT); }

// All four buttons of the current layout are repainted, since one must come up as another goes
// down. The two arrays need equal lengths: the conditional in the loop only yields an array when
// both have the same type.
void CEffectDlg::OnZoomModeChanged() {
  const int two[] = {FXD_PAN_2, FXD_ZOOM_2, FXD_PICK_2, FXD_POINT_2};
  const int one[] = {FXD_PAN_1, FXD_ZOOM_1, FXD_PICK_1, FXD_POINT_1};
  for (int id : twoPane ? two : one) Repaint(m_hWnd, id);
}

// Both layouts' buttons are updated, so a later layout switch shows the right state. The manual
// Preview buttons are disabled while auto-preview is on, and a build is requested only when the
// shown result is stale.
void CEffectDlg::OnAutoPreviewButton() {
  autoPreview = !autoPreview;
  Repaint(m_hWnd, FXD_AUTO_2);
  Repaint(m_hWnd, FXD_AUTO_1);
  for (int id : {FXD_PREVIEW_1, FXD_PREVIEW_2})
    DlgItemEnable(m_hWnd, id, !autoPreview);
  if (autoPreview && !resultCurrent) RequestPreview();
}

// Mode buttons look pressed when their mode equals zoomMode. The auto button takes the picture at
// x 0 while it is on or held down, and the one at x 20 otherwise. Ids not listed go to the default
// handling.
LRESULT CEffectDlg::OnDrawItem(WPARAM, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (!item) return Default();
  UINT bitmap = 0;
  int x = 0, w = 0, pushed = 0;
  switch (item->CtlID) {
    case FXD_PREVIEW_1: bitmap = FXD_BMP_PREVIEW, x = GLYPH, w = GLYPH; break;
    case FXD_PAN_1:
    case FXD_PAN_2: bitmap = FXD_BMP_PAN, pushed = zoomMode == IV_PAN; break;
    case FXD_ZOOM_1:
    case FXD_ZOOM_2: bitmap = FXD_BMP_ZOOM, pushed = zoomMode == IV_ZOOM; break;
    case FXD_AUTO_1:
    case FXD_AUTO_2:
      bitmap = FXD_BMP_AUTO, w = GLYPH, pushed = autoPreview;
      x = autoPreview || (item->itemState & ODS_SELECTED) ? 0 : GLYPH;
      break;
    case FXD_PICK_1:
    case FXD_PICK_2: bitmap = FXD_BMP_PICK, pushed = zoomMode == IV_PICK; break;
    case FXD_OWN_1:
    case FXD_OWN_2: bitmap = FXD_BMP_OWN; break;
    case FXD_POINT_1:
    case FXD_POINT_2: bitmap = FXD_BMP_POINT, pushed = zoomMode == IV_POINT; break;
    case FXD_LAYOUT_1:
    case FXD_LAYOUT_2: bitmap = FXD_BMP_PREVIEW, w = GLYPH; break;
    default: return Default();
  }
  DrawOwnerButton(uiKit, item, bitmap, x, 0, w, w, pushed);
  return TRUE;
}

// Finds the pop-up by content, not position: the first one directly under the menu bar that holds
// the first effect command. The handle still belongs to switchMenu, so callers must not destroy
// it; 0 means no menu or no such pop-up.
HMENU CEffectDlg::SwitchPopup() const {
  const int count = switchMenu.m_hMenu ? GetMenuItemCount(switchMenu.m_hMenu) : 0;
  for (int i = 0; i < count; ++i) {
    const HMENU popup = GetSubMenu(switchMenu.m_hMenu, i);
    const int items = popup ? GetMenuItemCount(popup) : 0;
    for (int k = 0; k < items; ++k)
      if (GetMenuItemID(popup, k) == FXD_SWITCH_FIRST) return popup;
  }
  return 0;
}

void CEffectDlg::InitSwitchMenu() {
  if (!HasItem(FXD_SWITCH)) return;
  // Frees an earlier menu before the new handle is attached, so the function can be run again.
  switchMenu.DestroyMenu();
  switchMenu.Attach(LoadMenuA(g_resModule, MAKEINTRESOURCEA(FXD_SWITCH_MENU)));
  DlgSetButtonState(m_hWnd, FXD_SWITCH, FXD_SWITCH_STATE);
  const HMENU popup = SwitchPopup();
  CWnd* frame = GetActiveFrame();
  if (!popup || !frame) return;
  // The frame brings the pop-up and each pop-up in it up to date as it does its own menus: the
  // plug-in filters' placeholder greys, or gives way to the filters' pop-ups.
  ::SendMessageA(frame->m_hWnd, WM_INITMENUPOPUP, WPARAM(popup), 0);
  // Counted only after the message above, whose handling can add or remove items.
  const int count = GetMenuItemCount(popup);
  for (int i = 0; i < count; ++i)
    if (const HMENU sub = GetSubMenu(popup, i))
      ::SendMessageA(frame->m_hWnd, WM_INITMENUPOPUP, WPARAM(sub), MAKELPARAM(i, 0));
}

void CEffectDlg::ShowSwitchMenu() {
  const HMENU popup = SwitchPopup();
  RECT r;
  // The menu opens at the button's top right corner in screen coordinates. Without the button
  // GetWindowRect fails, and r is never read.
  if (!popup || !::GetWindowRect(::GetDlgItem(m_hWnd, FXD_SWITCH), &r)) return;
  UiTrackPopupMenu(popup, 0, r.right, r.top, 0, m_hWnd, nullptr);
}

// The view and composite mode are saved before the dialog ends. The command is posted, not sent,
// so the next effect does not start inside this handler. In mode IV_NONE the saved area and scale
// stay as they were.
void CEffectDlg::OnSwitchEffect(UINT id) {
  if (zoomMode != IV_NONE) {
    ImageViewGetVisibleRect(m_hWnd, sourceViewId, &g_effectSwitchRect);
    ImageViewGetScale(m_hWnd, sourceViewId, &g_effectSwitchScale);
  }
  g_effectSwitchComposite = effect->compositeMode;
  EndDialog(FX_DIALOG_SWITCH);
  if (CWnd* frame = GetActiveFrame()) ::PostMessageA(frame->m_hWnd, WM_COMMAND, id, 0);
}

bool EffectSplitFilter(LPCSTR text, char* out, size_t size) {
  const size_t length = text ? std::strlen(text) : 0;
  // Two spare bytes are needed for the closing zeros. "A|*.a|" has 6 characters, needs 8 bytes and
  // becomes A, 0, *.a, 0, 0, 0. Each occurrence of the last character is replaced, so it must not
  // appear inside a text.
  if (length == 0 || size < length + 2) return false;
  const char separator = text[length - 1];
  for (size_t i = 0; i < length; ++i) out[i] = text[i] == separator ? '\0' : text[i];
  out[length] = out[length + 1] = '\0';
  return true;
}

bool EffectAskFileName(HWND owner, int kind, UINT titleId, UINT filterId, UINT defExtId,
                       LPCSTR initialFolder, LPSTR fileName, LPSTR fileTitle) {
  if (kind != 1 && kind != 2) return false;
  char filter[512];
  // A filter text over 510 characters does not fit and the dialog opens without a filter. These
  // local buffers must outlive the dialog call, because the block only points to them.
  const bool filtered = filterId && EffectSplitFilter(ResLoadString(filterId), filter, sizeof filter);
  char title[256] = "", extension[32] = "";
  if (titleId) lstrcpynA(title, ResLoadString(titleId), sizeof title);
  if (defExtId) lstrcpynA(extension, ResLoadString(defExtId), sizeof extension);
  OPENFILENAMEA block = {};
  block.lStructSize = sizeof block;
  block.hwndOwner = owner;
  block.hInstance = g_resModule;  // where the file dialogs' templates live
  block.lpstrFilter = filtered ? filter : nullptr;
  block.nFilterIndex = 1;
  // Read as the initial name and overwritten with the chosen path, so the caller must pass a
  // zero-ended string in a buffer of at least 260 bytes; a non-null fileTitle needs the same size.
  block.lpstrFile = fileName;
  block.nMaxFile = 260;
  block.lpstrFileTitle = fileTitle;
  block.nMaxFileTitle = fileTitle ? 260 : 0;
  block.lpstrInitialDir = initialFolder;
  block.lpstrTitle = titleId ? title : nullptr;
  block.lpstrDefExt = defExtId ? extension : nullptr;
  block.Flags = kind == 1 ? OFN_FILEMUSTEXIST | OFN_HIDEREADONLY
                          : OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  // Zero covers both a cancelled dialog and a failed one; callers cannot tell them apart.
  return (kind == 1 ? GetOpenFileNameA(&block) : GetSaveFileNameA(&block)) != 0;
}

bool CEffectDlg::AskFileName(int kind, UINT titleId, UINT filterId, UINT defExtId,
                             LPCSTR initialFolder, LPSTR fileName, LPSTR fileTitle) {
  return EffectAskFileName(m_hWnd, kind, titleId, filterId, defExtId, initialFolder, fileName,
                           fileTitle);
}
