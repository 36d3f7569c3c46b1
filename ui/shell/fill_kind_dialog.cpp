/*
 * Runs the modal choice of the current fill's kind, working directly on the shared fill settings
 * rather than on a copy. The constructor takes a snapshot, the buttons then change the live fill,
 * and Cancel undoes the session by restoring that snapshot. OnCommand updates the settings, moves
 * the pushed state with Push and has the swatch drawn again. OnDrawItem draws the kind buttons,
 * while the swatch is painted by a window procedure put in front of the control's own.
 */
#include "ui/shell/fill_kind_dialog.h"

#include "color/color_rec.h"
#include "foundation/app_handles.h"
#include "foundation/ui/owner_button.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/fill_swatch.h"
#include "tools/settings/pages/glyph_buttons.h"
#include "ui/shell/preferences.h"
#include "ui/shell/thumbnails.h"

namespace {

// The kind buttons show the kinds' faces of the tool tabs' bitmap.
struct KindButton {
  int id;
  int32_t kind;
};
constexpr KindButton KIND_BUTTONS[] = {
    {FKD_UNIFORM, CURRENT_FILL_UNIFORM},
    {FKD_FOUNTAIN, CURRENT_FILL_FOUNTAIN},
    {FKD_PATTERN, CURRENT_FILL_PATTERN},
    {FKD_TEXTURE, CURRENT_FILL_TEXTURE},
};

const KindButton* ButtonOfId(int id) {
  for (const KindButton& b : KIND_BUTTONS)
    if (b.id == id) return &b;
  return nullptr;
}

// A kind outside the table falls back to the uniform button, so the dialog opens with a button
// pushed whatever the settings hold.
int ButtonOfKind(int32_t kind) {
  for (const KindButton& b : KIND_BUTTONS)
    if (b.kind == kind) return b.id;
  return FKD_UNIFORM;
}

// The swatch is drawn on the button face, fitted, in the thumbnails' plain frame.
constexpr int SWATCH_BACKGROUND = COLOR_BTNFACE, SWATCH_STYLE = 2, SWATCH_INSET = 4;

}  // namespace

BEGIN_MESSAGE_MAP(CFillKindDlg, CAppDialog)
  ON_MESSAGE(WM_DRAWITEM, &CFillKindDlg::OnDrawItem)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CFillKindDlg::CFillKindDlg(CWnd* parent) : CAppDialog(DLG_FILL_KIND, parent) {
  // Taken before a control can change the fill, since OnCancel restores this very state.
  CurrentFillSettings().Snapshot();
}

BOOL CFillKindDlg::OnInitDialog() {
  CAppDialog::OnInitDialog();
  m_kit = UiKitCreate(AppGetResourceModule());
  m_pushed = FKD_UNIFORM;
  if (HWND swatch = ::GetDlgItem(m_hWnd, FKD_SWATCH)) {
    RECT r;
    ::GetClientRect(swatch, &r);
    // The swatch image is smaller than its control by the inset: a client area of 104 x 64 gives
    // 100 x 60.
    CurrentFillSwatch().SetSize(r.right - r.left - SWATCH_INSET, r.bottom - r.top - SWATCH_INSET);
    ::SetWindowLongPtrA(swatch, GWLP_USERDATA, LONG_PTR(this));
    // The user data is set before the procedure, so SwatchWndProc can find the dialog from its
    // first message on. The old procedure is kept because messages are passed on to it.
    m_swatchProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(swatch, GWLP_WNDPROC, LONG_PTR(&CFillKindDlg::SwatchWndProc)));
  }
  Invalidate(FKD_SWATCH);
  Push(ButtonOfKind(CurrentFillSettings().GetKind()));
  return TRUE;
}

BOOL CFillKindDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (const KindButton* button = ButtonOfId(id)) {
    CurrentFillSettings().SetKind(button->kind);
    NotifyFillChanged();
    // Push overwrites m_pushed, so the earlier button is kept here: pressing the button already
    // pushed does not redraw the swatch.
    const int before = m_pushed;
    Push(id);
    if (before != id) Invalidate(FKD_SWATCH);
    return TRUE;
  }
  switch (id) {
    case FKD_EDIT:
      EditCurrentFill();
      Invalidate(FKD_SWATCH);
      return TRUE;
    case FKD_PAINT:
    case FKD_PAPER: {
      ColorRec colour;
      GetCurrentColor(id == FKD_PAINT ? 1 : 0, &colour);
      SetCurrentFillColor(&colour);
      // Cancel must give the uniform colour back too, which the snapshot keeps only for a
      // changed kind.
      CurrentFillSettings().MarkChanged(CURRENT_FILL_UNIFORM);
      Push(FKD_UNIFORM);
      Invalidate(FKD_SWATCH);
      m_colorUsed = 1;
      return TRUE;
    }
    default: return CAppDialog::OnCommand(wParam, lParam);
  }
}

void CFillKindDlg::OnOK() {
  NotifyFillChanged();
  CAppDialog::OnOK();
}

void CFillKindDlg::OnCancel() {
  CurrentFillSettings().Restore();
  CAppDialog::OnCancel();
}

LRESULT CFillKindDlg::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  const KindButton* button = item ? ButtonOfId(int(wParam)) : nullptr;
  if (button == nullptr) return Default();
  // The kind becomes an index counted from the uniform kind, which takes face 0, so FILL_FACE_X
  // must follow the order of the kind constants.
  DrawOwnerButton(m_kit, item, GLYPHS_TOOL_TABS, FILL_FACE_X[button->kind - CURRENT_FILL_UNIFORM],
                  0, TAB_FACE_SIZE, TAB_FACE_SIZE, button->id == m_pushed ? 1 : 0);
  return TRUE;
}

void CFillKindDlg::OnDestroy() {
  CAppDialog::OnDestroy();
  if (m_kit) UiKitDestroy(m_kit);
  m_kit = nullptr;
}

LRESULT CFillKindDlg::SwatchWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<CFillKindDlg*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    RECT r;
    ::GetClientRect(window, &r);
    // GetClientRect gives exclusive edges; one less makes them the last pixels inside, so a width
    // of 100 runs from 0 to 99.
    --r.right;
    --r.bottom;
    DrawImageThumbnail(dc, &r, CurrentFillSwatch().GetImage(0), nullptr, SWATCH_BACKGROUND,
                       SWATCH_STYLE, 0);
    ::EndPaint(window, &ps);
  }
  // A WM_PAINT goes on to the control's procedure as well, but after EndPaint has validated the
  // area.
  if (dialog == nullptr || dialog->m_swatchProc == nullptr)
    return ::DefWindowProcA(window, message, wParam, lParam);
  return ::CallWindowProcA(dialog->m_swatchProc, window, message, wParam, lParam);
}

void CFillKindDlg::Invalidate(int id) {
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::InvalidateRect(control, nullptr, FALSE);
}

// InvalidateRect only marks the buttons. They are painted later, when OnDrawItem compares each id
// with the new m_pushed.
void CFillKindDlg::Push(int id) {
  Invalidate(m_pushed);
  m_pushed = id;
  Invalidate(m_pushed);
}

int RunFillKindDialog() {
  CFillKindDlg dialog(nullptr);
  return dialog.DoModal() == IDOK ? 1 : 0;
}
