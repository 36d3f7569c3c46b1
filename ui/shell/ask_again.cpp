/*
 * Asks a question that the user can turn off, and answers it from the settings once it is off. The
 * AskAgain functions look up the key first and run the dialog only while it is on; the dialog's
 * buttons write the key back through StoreAndEnd. Section and key identify a question, so two
 * questions sharing them are silenced together.
 */
#include "ui/shell/ask_again.h"

#include <cmath>
#include <cstdio>

#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/ui/window_helpers.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/wm_entries.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace {

constexpr int ID_ICON = 200, ID_MESSAGE = 201, ID_ASK_AGAIN = 202;
constexpr UINT STR_CAPTION = 1301;

// The question is off while its key reads 0.
bool Silenced(const char* section, const char* key) { return IniGetInt(section, key, 1) == 0; }

// The answer given as the question was turned off, under the key's name with "Answer"; Yes (the
// answer of a key turned off before answers were kept) unless it was No.
std::string AnswerKey(const char* key) { return std::string(key) + "Answer"; }
int StoredAnswer(const char* section, const char* key) {
  return IniGetInt(section, AnswerKey(key).c_str(), IDYES) == IDNO ? IDNO : IDYES;
}

// The result is the button's id, or the stored answer when no dialog is shown.
int Ask(const char* text, UINT textId, const char* section, const char* key, UINT templateId) {
  if (Silenced(section, key)) return StoredAnswer(section, key);
  CAskAgainDlg dialog(text, textId, section, key, nullptr, templateId);
  return int(dialog.DoModal());
}

}  // namespace

BEGIN_MESSAGE_MAP(CAskAgainDlg, CDialog)
  ON_COMMAND(IDYES, &CAskAgainDlg::OnYes)
  ON_COMMAND(IDNO, &CAskAgainDlg::OnNo)
END_MESSAGE_MAP()

CAskAgainDlg::CAskAgainDlg(const char* text, UINT textId, const char* section, const char* key,
                           CWnd* parent, UINT templateId)
    : CDialog(templateId, parent), m_section(section), m_key(key) {
  // Given text wins over the string id; with neither, the message stays empty.
  if (text) m_message = text;
  else if (textId) m_message = ResLoadString(textId);
}

BOOL CAskAgainDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  WndCenterOnScreen(m_hWnd);
  std::snprintf(m_caption, sizeof m_caption, "%s", ResLoadString(STR_CAPTION));
  ::SetWindowTextA(m_hWnd, m_caption);
  ::SetDlgItemTextA(m_hWnd, ID_MESSAGE, m_message.c_str());
  // Runs after the base initialisation and the centring, since it measures the finished window,
  // the icon and the control's font.
  LayOutMessage();
  ::SendDlgItemMessageA(m_hWnd, ID_ICON, STM_SETICON, (WPARAM)LoadIconA(0, IDI_QUESTION), 0);
  return result;
}

void CAskAgainDlg::DoDataExchange(CDataExchange* pDX) { DDX_Check(pDX, ID_ASK_AGAIN, m_askAgain); }

// The layout unit is one horizontal dialog unit: a quarter of the average character width.
void CAskAgainDlg::LayOutMessage() {
  HWND message = ::GetDlgItem(m_hWnd, ID_MESSAGE);
  if (message == 0) return;
  HDC dc = ::GetDC(message);
  // Without the control's own font the measured width would not match the text as drawn.
  HGDIOBJ old = ::SelectObject(dc, (HGDIOBJ)::SendMessageA(message, WM_GETFONT, 0, 0));
  SIZE extent = {};
  ::GetTextExtentPoint32A(dc, m_message.c_str(), int(m_message.size()), &extent);
  TEXTMETRICA metrics = {};
  ::GetTextMetricsA(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(message, dc);
  // Rounded to whole pixels: an average width of 6 gives 1.5, so u is 2.
  const int u = int(std::lround(metrics.tmAveCharWidth / 4.0));
  RECT window = {}, icon = {};
  ::GetWindowRect(m_hWnd, &window);
  DlgGetItemRect(m_hWnd, ID_ICON, &icon);
  // What is left beside the icon after 17 units of margins and gaps. With u 2, a window 400 wide
  // and an icon 32 wide, this is 400 - 32 - 34 = 334.
  const int available = (window.right - window.left) - (icon.right - icon.left) - 17 * u;
  if (available <= 0) return;
  int lines = 1;
  // Counts the widths the text fills, rounded up: 700 against 334 leaves 366, then 32, so 3 lines.
  // One exact width stays a single line.
  for (long cx = extent.cx; cx > available; cx -= available) ++lines;
  const int width = lines > 1 ? available : int(extent.cx);
  // The control is centred on the icon's height, so a tall message starts above the 7-unit margin:
  // 3 lines of 16 beside a 32-pixel icon with u 2 give 14 + (32 - 48) / 2 = 6.
  const int height = lines * int(extent.cy);
  ::MoveWindow(message, icon.right + 3 * u + (available - width) / 2,
               7 * u + ((icon.bottom - icon.top) - height) / 2, width, height, TRUE);
}

void CAskAgainDlg::StoreAndEnd(int answer) {
  // Brings the check box into m_askAgain; if that fails, nothing is written and the dialog stays
  // open.
  if (!UpdateData(TRUE)) return;
  IniSetInt(m_section.c_str(), m_key.c_str(), m_askAgain ? 1 : 0);
  // A question turned off answers later as it was answered now.
  if (!m_askAgain) IniSetInt(m_section.c_str(), AnswerKey(m_key.c_str()).c_str(), answer);
  EndDialog(answer);
}

void CAskAgainDlg::OnYes() { StoreAndEnd(IDYES); }
void CAskAgainDlg::OnNo() { StoreAndEnd(IDNO); }
void CAskAgainDlg::OnOK() { StoreAndEnd(IDOK); }
// Cancelling writes nothing, so a changed check box is dropped and the question comes up again.
void CAskAgainDlg::OnCancel() { EndDialog(IDCANCEL); }

int AskAgainYesNo(const char* text, UINT textId, const char* section, const char* key) {
  return Ask(text, textId, section, key, DLG_ASK_AGAIN_YES_NO);
}

// Cancel can come only from the open dialog: once the question is off, the stored answer is Yes or
// No.
int AskAgainYesNoCancel(const char* text, UINT textId, const char* section, const char* key) {
  return Ask(text, textId, section, key, DLG_ASK_AGAIN_YES_NO_CANCEL);
}

int AskAgainOk(const char* text, UINT textId, const char* section, const char* key) {
  CAskAgainDlg12216 dialog(text, textId, section, key, nullptr);
  // There is one possible answer here, so the stored one is not read; StoredAnswer would turn IDOK
  // into IDYES.
  if (Silenced(section, key)) return IDOK;
  return int(dialog.DoModal());
}
