/*
 * Runs one modal choice over a command list: the constructor's caller sets document, history and
 * mode, OnInitDialog fills the list box, and OnOK moves records between the document's two lists.
 * The list box caret is the real input; the highlighted range is derived from it by SelectRange
 * and never read back. The mode decides how items map to records, which end of the list stays
 * anchored and which way records travel. Nothing in the document changes before OnOK has passed
 * its checks, so Cancel leaves both lists as they were.
 */
#include "automation/ui/history_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "automation/ui/script_save.h"
#include "document/docclass/image_document.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/msg_map.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"
#include "ui/shell/message_boxes.h"

namespace {

constexpr UINT STR_TAKE_BACK_CAPTION = 290, STR_BRING_BACK_CAPTION = 293;
constexpr UINT STR_TAKE_BACK_OK = 5100, STR_BRING_BACK_OK = 5101;
constexpr UINT STR_COUNT = 6570, STR_STROKE_WARNING = 1324;
constexpr UINT STR_SECTION = 2604, STR_SHORT_KEY = 5;
// Pixels of extent a character of a text takes.
constexpr int EXTENT_PER_CHAR = 5;

// Without a stored value this gives 0, so full texts are shown.
int ShortSetting() { return IniGetInt(ResLoadString(STR_SECTION), ResLoadString(STR_SHORT_KEY), 0); }

}  // namespace

BEGIN_MESSAGE_MAP(CHistoryDlg12026, CAppDialog)
  ON_LBN_SELCHANGE(ID_HISTORY_LIST, &CHistoryDlg12026::OnSelChange)
  ON_BN_CLICKED(ID_HISTORY_SHORT, &CHistoryDlg12026::OnShortTexts)
  ON_BN_CLICKED(ID_HISTORY_SAVE, &CHistoryDlg12026::OnSaveScript)
END_MESSAGE_MAP()

CHistoryDlg12026::CHistoryDlg12026() : CAppDialog(DLG_HISTORY, nullptr) {}

void CHistoryDlg12026::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, ID_HISTORY_SHORT, m_shortTexts); }

BOOL CHistoryDlg12026::OnInitDialog() {
  // Read before the base class runs, so that its data exchange can put the value into the check
  // box.
  m_shortTexts = ShortSetting();
  CAppDialog::OnInitDialog();
  if (m_history == nullptr) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  FillList();
  const int items = int(SendDlgItemMessageA(m_hWnd, ID_HISTORY_LIST, LB_GETCOUNT, 0, 0));
  const bool back = m_mode == HISTORY_MODE_TAKE_BACK;
  SetWindowTextA(m_hWnd, ResLoadString(back ? STR_TAKE_BACK_CAPTION : STR_BRING_BACK_CAPTION));
  SetDlgItemTextA(m_hWnd, IDOK, ResLoadString(back ? STR_TAKE_BACK_OK : STR_BRING_BACK_OK));
  // The anchor is the end of the list that is always part of the range: with 4 items, item 3 when
  // taking back and item 0 when bringing back. An empty list gives 0, not -1.
  m_anchor = back ? std::max(items - 1, 0) : 0;
  SendDlgItemMessageA(m_hWnd, ID_HISTORY_LIST, LB_SETSEL, TRUE, m_anchor);
  SendDlgItemMessageA(m_hWnd, ID_HISTORY_LIST, LB_SETCARETINDEX, WPARAM(m_anchor), FALSE);
  char count[RES_STRING_MAX];
  // Counts listed items, not records: a history of 5 records taken back from shows 4.
  std::snprintf(count, sizeof count, ResLoadString(STR_COUNT), items);
  SetDlgItemTextA(m_hWnd, ID_HISTORY_COUNT, count);
  SelectRange();
  return TRUE;
}

int CHistoryDlg12026::RecordIndex(int item) const {
  return m_mode == HISTORY_MODE_TAKE_BACK ? item + 1 : item;
}

int CHistoryDlg12026::Caret() const {
  return int(SendDlgItemMessageA(m_hWnd, ID_HISTORY_LIST, LB_GETCARETINDEX, 0, 0));
}

void CHistoryDlg12026::FillList() {
  HWND list = ::GetDlgItem(m_hWnd, ID_HISTORY_LIST);
  // Starts from the current extent, so refilling with shorter texts never narrows the scroll
  // range.
  int extent = int(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0));
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (INT_PTR i = RecordIndex(0); i < m_history->GetCount(); ++i) {
    std::string text = m_history->EntryAt(i)->FormatText().GetString();
    // A text without a space stays whole, because find then returns npos.
    if (m_shortTexts) text = text.substr(0, text.find(' '));
    extent = std::max(extent, EXTENT_PER_CHAR * int(text.size()));
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM(text.c_str()));
  }
  SendMessageA(list, LB_SETHORIZONTALEXTENT, WPARAM(extent), 0);
}

// Rebuilds the highlight from the caret: with 4 items and the caret on 1, taking back selects 1 to
// 3, bringing back 0 to 1. The caret is set again last, since OnOK acts on it alone.
void CHistoryDlg12026::SelectRange() {
  const int caret = Caret();
  if (caret < 0) return;
  const int items = int(SendDlgItemMessageA(m_hWnd, ID_HISTORY_LIST, LB_GETCOUNT, 0, 0));
  const int first = m_mode == HISTORY_MODE_TAKE_BACK ? caret : 0;
  const int last = m_mode == HISTORY_MODE_TAKE_BACK ? items - 1 : caret;
  SendDlgItemMessageA(m_hWnd, ID_HISTORY_LIST, LB_SETSEL, FALSE, -1);
  SendDlgItemMessageA(m_hWnd, ID_HISTORY_LIST, LB_SELITEMRANGE, TRUE, MAKELPARAM(first, last));
  SendDlgItemMessageA(m_hWnd, ID_HISTORY_LIST, LB_SETCARETINDEX, WPARAM(caret), FALSE);
}

void CHistoryDlg12026::OnSelChange() {
  // On the anchor the range is just that one item, so the list box's own selection will do.
  if (Caret() != m_anchor) SelectRange();
}

void CHistoryDlg12026::OnShortTexts() {
  UpdateData(TRUE);
  // Caret and scroll position are saved first because FillList empties the list box, which loses
  // both along with the selection.
  const int caret = Caret();
  const int top = int(SendDlgItemMessageA(m_hWnd, ID_HISTORY_LIST, LB_GETTOPINDEX, 0, 0));
  FillList();
  SendDlgItemMessageA(m_hWnd, ID_HISTORY_LIST, LB_SETTOPINDEX, WPARAM(std::max(top, 0)), 0);
  SendDlgItemMessageA(m_hWnd, ID_HISTORY_LIST, LB_SETCARETINDEX, WPARAM(std::max(caret, 0)), FALSE);
  if (caret == m_anchor)
    SendDlgItemMessageA(m_hWnd, ID_HISTORY_LIST, LB_SETSEL, TRUE, caret);
  else
    SelectRange();
}

void CHistoryDlg12026::OnSaveScript() { HistorySaveScript(m_history, 1); }

void CHistoryDlg12026::OnOK() {
  const int caret = Caret();
  if (caret < 0 || m_document == nullptr || !m_document->history || !m_document->repeatHistory)
    return;
  // A stroke's tool settings at the boundary replay only interactively: the user is warned.
  const int boundary = m_mode == HISTORY_MODE_TAKE_BACK ? caret + 1 : caret;
  const CHistoryEntry* record = m_history->EntryAt(boundary);
  if (record && record->IsEnabled() && record->DispatchId() == AUTO_ID_STROKE_SETTINGS)
    m_strokeWarning = 1;
  if (m_strokeWarning && MsgOkCancel(ResLoadString(STR_STROKE_WARNING)) != IDOK) {
    // Cleared so that the next OK judges its own choice afresh; the dialog stays open with nothing
    // moved.
    m_strokeWarning = 0;
    return;
  }
  CRecordedCommandList& shown = m_history->GetList();
  if (m_mode == HISTORY_MODE_TAKE_BACK) {
    CRecordedCommandList& undone = m_document->repeatHistory->GetList();
    // With 5 records and the caret on item 2, records 4 and then 3 move. Taking from the tail and
    // adding at the head keeps the undone list oldest first, ahead of what it already held. Record
    // 0 always stays.
    for (INT_PTR n = m_history->GetCount() - (caret + 1); n > 0; --n)
      undone.AddHead(shown.RemoveTail());
    m_document->repeatValid = 1;
  } else {
    CRecordedCommandList& history = m_document->history->GetList();
    // With the caret on item 1, two records move from the head to the history's tail, in their
    // order. Those left over can still be brought back, hence the flag below.
    for (int n = caret + 1; n > 0 && !shown.IsEmpty(); --n) history.AddTail(shown.RemoveHead());
    m_document->repeatValid = shown.IsEmpty() ? 0 : 1;
  }
  // The check box is read and stored only here, so Cancel does not keep a changed choice.
  UpdateData(TRUE);
  IniSetInt(ResLoadString(STR_SECTION), ResLoadString(STR_SHORT_KEY), m_shortTexts);
  EndDialog(IDOK);
}

int HistoryDialogRun(CImageDocument* doc, CCommandHistory* history, int mode) {
  CHistoryDlg12026 dialog;
  dialog.m_document = doc;
  dialog.m_history = history;
  dialog.m_mode = mode;
  return dialog.DoModal() == IDOK ? 1 : 0;
}
