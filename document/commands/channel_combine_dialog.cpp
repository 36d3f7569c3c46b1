#include "document/commands/channel_combine_dialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "color/color_rec.h"
#include "document/commands/channel_combine.h"
#include "document/commands/channel_split.h"
#include "document/dialogs/dialog_help.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/shell_hooks.h"
#include "document/image_like.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wnd.h"
#include "platform/controls/controls.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

namespace {

constexpr int DLG_CHANNELS = 12013;
constexpr int ID_CHANNEL_FIRST = 105, ID_CHANNEL_LAST = 108, ID_LIST = 109;
constexpr int CHANNELS_MAX = 4;

// The letters of the channel buttons of each kind; 0: the fourth button is hidden.
struct KindLabels {
  int32_t kind;
  UINT labels[CHANNELS_MAX];
};
constexpr KindLabels KINDS[] = {
    {SPLIT_KIND_RGB, {5700, 5701, 5702, 0}},  {SPLIT_KIND_CMYK, {5703, 5704, 5705, 5706}},
    {SPLIT_KIND_HSB, {5707, 5709, 5702, 0}},  {SPLIT_KIND_HLS, {5707, 5708, 5709, 0}},
    {SPLIT_KIND_YIQ, {5705, 5710, 5711, 0}},  {SPLIT_KIND_LAB, {5708, 5726, 5702, 0}},
};

const KindLabels* LabelsOf(int kind) {
  for (const KindLabels& row : KINDS) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// What the user chose while the dialog runs: the kind, the channel being edited, and for each
// channel the list entry of its grey document; the documents the list offers.
struct ChannelsChoice {
  int32_t kind;
  int editing;
  int chosen[CHANNELS_MAX];
  std::vector<DocRecord*> listed;
};
ChannelsChoice g_choice;

// The open grey documents, in the order of the open documents; with `idleOnly` those a job
// holds are left out (the list offers the others).
std::vector<DocRecord*> GreyRecords(bool idleOnly) {
  std::vector<DocRecord*> records;
  void* position = nullptr;
  const DocHooks& hooks = DocHooksOf();
  for (DocRecord* record = hooks.firstOpenRecord(&position); record;
       record = hooks.nextOpenRecord(&position)) {
    if (record->colorMode == DOC_MODE_GRAY && !(idleOnly && DocIsBusy(record)))
      records.push_back(record);
  }
  return records;
}

// The list's entries, wide enough to scroll to the end of the longest name in the list's font.
void FillList(HWND dialog, const std::vector<DocRecord*>& records) {
  const HWND list = GetDlgItem(dialog, ID_LIST);
  const HDC dc = GetDC(dialog);
  const HGDIOBJ previous = SelectObject(dc, HGDIOBJ(SendMessageA(list, WM_GETFONT, 0, 0)));
  LONG widest = 0;
  for (const DocRecord* record : records) {
    char title[DOC_NAME_BYTES];
    DocGetFileTitle(record, title, sizeof title);
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM(title));
    SIZE size = {};
    if (GetTextExtentPoint32A(dc, title, int(std::strlen(title)), &size))
      widest = std::max(widest, size.cx);
  }
  SelectObject(dc, previous);
  ReleaseDC(dialog, dc);
  SendMessageA(list, LB_SETHORIZONTALEXTENT, WPARAM(widest + 2), 0);
  if (!records.empty()) SendMessageA(list, LB_SETCURSEL, 0, 0);
}

void Init(HWND dialog) {
  g_choice.listed = GreyRecords(true);
  const std::vector<DocRecord*>& records = g_choice.listed;
  g_choice.kind = LabelsOf(g_splitKindLeft) ? g_splitKindLeft : SPLIT_KIND_RGB;
  CheckDlgButton(dialog, g_choice.kind, BST_CHECKED);
  CheckDlgButton(dialog, ID_CHANNEL_FIRST, BST_CHECKED);
  FillList(dialog, records);
  ChannelsDlgSetLabels(dialog, g_choice.kind);
  // Channel i starts on document i, or on the last one when there are fewer.
  g_choice.editing = 0;
  const int last = int(records.size()) - 1;
  g_choice.chosen[0] = 0;
  for (int i = 1; i < CHANNELS_MAX; ++i) g_choice.chosen[i] = std::min(last, i);
}

// The channel whose document the list shows and sets.
void EditChannel(HWND dialog, int channel) {
  g_choice.editing = channel;
  SendDlgItemMessageA(dialog, ID_LIST, LB_SETCURSEL, WPARAM(g_choice.chosen[channel]), 0);
}

void ChooseKind(HWND dialog, int32_t kind) {
  ChannelsDlgSetLabels(dialog, kind);
  CheckDlgButton(dialog, ID_CHANNEL_FIRST + g_choice.editing, BST_UNCHECKED);
  CheckDlgButton(dialog, ID_CHANNEL_FIRST, BST_CHECKED);
  EditChannel(dialog, 0);
  g_choice.kind = kind;
}

// The new document of the chosen documents, opened in a window; nothing while a channel has
// no document. A job that ended meanwhile put another grey document among the open ones; the
// choices stand for the documents the list offered, each still open, grey and idle.
void Combine() {
  const std::vector<DocRecord*> open = GreyRecords(true);
  const std::vector<DocRecord*>& listed = g_choice.listed;
  const int count = g_choice.kind == SPLIT_KIND_CMYK ? 4 : 3;
  DocRecord* channels[CHANNELS_MAX] = {};
  for (int j = 0; j < count; ++j) {
    const int at = g_choice.chosen[j];
    if (at < 0 || at >= int(listed.size())) return;
    channels[j] = listed[size_t(at)];
    if (std::find(open.begin(), open.end(), channels[j]) == open.end()) return;
  }
  DocRecord* made = nullptr;
  switch (g_choice.kind) {
    case SPLIT_KIND_CMYK: made = CombineCmyk(channels); break;
    case SPLIT_KIND_HSB: made = CombineFromModel(CLR_HSB, channels); break;
    case SPLIT_KIND_HLS: made = CombineFromModel(CLR_HLS, channels); break;
    case SPLIT_KIND_YIQ: made = CombineFromModel(CLR_YIQ, channels); break;
    case SPLIT_KIND_LAB: made = CombineRgbLab(channels, DOC_MODE_LAB); break;
    default: made = CombineRgbLab(channels, DOC_MODE_RGB); break;
  }
  if (!made) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return;
  }
  const int named = DocMakeUntitledName(made->fileName);
  if (!ShellHooksOf().openDocWindow(made)) {
    ReportError(REPORT_CODE_DOC_WINDOW, __FILE__, __LINE__, nullptr, 0);
    if (named) DocUndoUntitledNumber();
    DocFree(&made);
    return;
  }
  DocSetModified(made, 1);
}

}  // namespace

void ChannelsDlgSetLabels(HWND dialog, int kind) {
  const KindLabels* row = LabelsOf(kind);
  const bool fourth = row && row->labels[CHANNELS_MAX - 1] != 0;
  const HWND last = GetDlgItem(dialog, ID_CHANNEL_LAST);
  EnableWindow(last, fourth);
  ShowWindow(last, fourth ? SW_SHOW : SW_HIDE);
  if (!row) return;
  for (int i = 0; i < CHANNELS_MAX; ++i) {
    if (row->labels[i])
      SetDlgItemTextA(dialog, ID_CHANNEL_FIRST + i, ResLoadString(row->labels[i]));
  }
}

INT_PTR CALLBACK ChannelsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const INT_PTR common =
      DialogCommonMessage(dialog, message, wParam, lParam, DLG_CHANNELS, &handled);
  if (handled) return common;
  if (message == WM_INITDIALOG) {
    Init(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (LabelsOf(id) && code == BN_CLICKED) {
    ChooseKind(dialog, id);
    return TRUE;
  }
  if (id >= ID_CHANNEL_FIRST && id <= ID_CHANNEL_LAST && code == BN_CLICKED) {
    EditChannel(dialog, id - ID_CHANNEL_FIRST);
    return TRUE;
  }
  if (id == ID_LIST) {
    if (code == LBN_SELCHANGE) {
      g_choice.chosen[g_choice.editing] =
          int(SendDlgItemMessageA(dialog, ID_LIST, LB_GETCURSEL, 0, 0));
    }
    return TRUE;
  }
  return DialogEndOnOkCancel(dialog, wParam, Combine) ? TRUE : FALSE;
}

INT_PTR RunChannelsDialog12013() {
  CWnd* main = AfxGetMainWnd();
  const INT_PTR answer = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_CHANNELS),
                                         main ? main->m_hWnd : 0, ChannelsDlgProc, 0);
  return answer == -1 ? 0 : answer;
}

bool GreyDocumentOpen() { return !GreyRecords(false).empty(); }
