#include "automation/ui/macro_panel.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "automation/macro_script.h"
#include "automation/script_run.h"
#include "automation/ui/macro_script_files.h"
#include "automation/ui/script_open.h"
#include "automation/ui/script_save.h"
#include "document/commands/history_commands.h"
#include "document/commands/undo_settings.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/owner_button.h"
#include "foundation/ui/push_button.h"
#include "foundation/ui/ui_kit.h"
#include "framework/doc/app.h"
#include "framework/doc/doc_template.h"
#include "platform/base/paths.h"
#include "platform/base/wsprintf.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "tools/settings/rollup_tips.h"
#include "ui/controls/rollup_access.h"
#include "ui/frame/rollups/tree_rollup_panel.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_doc_template.h"

namespace {

constexpr UINT BUTTONS_BITMAP = 2850;
constexpr int FACE = 21;
constexpr UINT STR_NEW = 6565, STR_OPEN = 6566, STR_SAVE = 6568, STR_TITLE = 6569;
constexpr UINT STR_EXPANDED = 6574, STR_FRAME_RANGE = 6575, STR_SECOND_OPTION = 6576;
constexpr UINT STR_ENABLE = 6577, STR_DISABLE = 6578, STR_OPEN_TITLE = 6579;
constexpr UINT STR_NO_DOCUMENT = 1341;
constexpr UINT MSG_1228 = 1228, MSG_1229 = 1229;
constexpr int HELP_TOPIC = 12025, HELP_BUTTON = 9, UNUSED_CONTROL = 115, COLLAPSE_MARK = 128;
// The menu button: an arrow to the right that opens the menu on the press.
constexpr DWORD MENU_BUTTON_STATE = PBS_FIREONPRESS | PBS_RIGHT;
// Unsigned answers the roll-up host takes as handled.
constexpr INT_PTR HANDLED = 0x7fffffff;

constexpr int BUTTONS[] = {MACRO_FIRST, MACRO_PLAY, MACRO_STEP, MACRO_LAST, MACRO_STOP,
                           MACRO_RECORD};
constexpr int TIP_CONTROLS[] = {MACRO_FIRST, MACRO_PLAY, MACRO_STEP, MACRO_LAST, MACRO_STOP,
                                MACRO_RECORD, 0};
constexpr UINT TIPS[] = {6685, 6687, 6689, 6690, 6688, 6710};
constexpr int TIP_COUNT = int(std::size(TIPS));

// One panel for the program: what outlives an opening comes first.
struct MacroPanelState {
  int mode = MACRO_STOP;
  int expanded = 1;
  int firstOpen = 1;
  int frameRangeOption = 0;
  int secondOption = 0;
  int position = 0;
  // The recording went on after the last record, where the marker, held to the last record,
  // cannot stand: a recording started again goes on there, not over that record.
  int afterLast = 0;

  HWND page = 0;
  HWND list = 0;
  int count = 0;
  int playIndex = 0;
  CImageDocument* playDocument = nullptr;
  CAutomationServer* stepServer = nullptr;
  int stepping = 0;
  int toggleTarget = 0;
  int widest = 0;
  int fullWidth = 0, fullHeight = 0, collapsedHeight = 0;
  UiKit* kit = nullptr;
  HMENU menu = 0;
  CWnd* attached[TIP_COUNT] = {};
};
MacroPanelState g_macro;

CCommandHistory* Script() { return g_macroScript ? g_macroScript->script : nullptr; }

void ReadCount() {
  CCommandHistory* script = Script();
  g_macro.count = script ? int(script->GetCount()) : 0;
}

void MarkChanged(int changed) {
  if (g_macroScript) g_macroScript->changed = changed;
}

bool BeginsOtherImage(DISPID id) {
  return id == AUTO_ID_NEW_IMAGE || id == AUTO_ID_OPEN_FILE || id == AUTO_ID_OPEN_TEMPORARY;
}

bool IsOpen(const CImageDocument* doc) {
  CWinApp* app = AfxGetApp();
  if (!doc || !app) return false;
  for (POSITION t = app->GetFirstDocTemplatePosition(); t;) {
    const CDocTemplate* tmpl = app->GetNextDocTemplate(t);
    for (POSITION d = tmpl->GetFirstDocPosition(); d;)
      if (tmpl->GetNextDoc(d) == doc) return true;
  }
  return false;
}

// The play document while it is still open: a document closed since the panel last heard of
// the active one is not played on.
CImageDocument* PlayDocument() {
  if (!IsOpen(g_macro.playDocument)) g_macro.playDocument = nullptr;
  return g_macro.playDocument;
}

CImageView* ViewOf(CImageDocument* doc) { return doc ? DocGetActiveView(doc->record) : nullptr; }

void EndStep() {
  g_macro.stepping = 0;
  CAutomationServer* server = g_macro.stepServer;
  g_macro.stepServer = nullptr;
  if (!server) return;
  // A server kept between steps lets go of a document closed meanwhile without touching it.
  if (!IsOpen(server->GetDocument())) server->SetDocument(nullptr);
  server->GetIDispatch(FALSE)->Release();
}

void Enable(HWND page, int id, bool on) { EnableWindow(GetDlgItem(page, id), on); }

bool HasEnabledRecord() {
  CCommandHistory* script = Script();
  for (INT_PTR i = 0; script && i < script->GetCount(); ++i)
    if (script->EntryAt(i)->IsEnabled()) return true;
  return false;
}

void MacroRollupUpdateButtons(HWND page, int mode) {
  const bool busy = mode == MACRO_PLAY || mode == MACRO_STEP;
  const bool recording = mode == MACRO_RECORD;
  const bool hasEnabled = mode == MACRO_STOP && HasEnabledRecord();
  Enable(page, MACRO_PLAY, !recording && hasEnabled);
  Enable(page, MACRO_FIRST, !busy && !recording);
  Enable(page, MACRO_LAST, !busy && !recording);
  Enable(page, MACRO_STEP, !busy && !recording && hasEnabled);
  Enable(page, MACRO_STOP, true);
  Enable(page, MACRO_RECORD, !busy);
  for (int id : {MACRO_MENU_NEW, MACRO_MENU_OPEN})
    EnableMenuItem(g_macro.menu, id, MF_BYCOMMAND | (busy ? MF_GRAYED : MF_ENABLED));
  for (int id : BUTTONS) {
    const HWND button = GetDlgItem(page, id);
    InvalidateRect(button, nullptr, TRUE);
    UpdateWindow(button);
  }
}

void SetMode(int mode) {
  g_macro.mode = mode;
  MacroRollupUpdateButtons(g_macro.page, mode);
}

// Draws record base + item data: its number and its text, the marker at the position and the
// focus; the width the record's text needs, or 0.
int MacroRollupDrawItem(HWND list, const DRAWITEMSTRUCT* item, int base, int count,
                        int position) {
  CCommandHistory* script = Script();
  if (item->itemID == UINT(-1) || !script) return 0;
  const int index = base + int(item->itemData);
  const CHistoryEntry* entry = index < count ? script->EntryAt(index) : nullptr;
  if (!entry) return 0;
  const HDC dc = item->hDC;
  const RECT r = item->rcItem;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const bool grey = (item->itemState & ODS_DISABLED) || !IsWindowEnabled(list) ||
                    !entry->IsEnabled();
  const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT
                                    : grey   ? COLOR_GRAYTEXT
                                             : COLOR_WINDOWTEXT);
  const HBRUSH fill = CreateSolidBrush(back);
  FillRect(dc, &r, fill);
  DeleteObject(fill);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldText = SetTextColor(dc, text);
  char number[16];
  const int digits = wsprintfA(number, "%d", index + 1);
  TextOutA(dc, r.left + 15, r.top + 1, number, digits);
  const CString words = entry->FormatText();
  const int length = int(std::strlen(words.GetString()));
  TextOutA(dc, r.left + 48, r.top + 1, words.GetString(), length);
  SIZE extent = {};
  GetTextExtentPoint32A(dc, words.GetString(), length, &extent);
  if (index == position) {
    const POINT marker[3] = {{r.left, r.top + 2}, {r.left + 8, r.top + 7}, {r.left, r.top + 12}};
    const HBRUSH brush = CreateSolidBrush(text);
    const HPEN pen = CreatePen(PS_SOLID, 1, text);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, marker, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  }
  if (item->itemState & ODS_FOCUS) {
    const RECT focus = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 2};
    DrawFocusRect(dc, &focus);
  }
  SetTextColor(dc, oldText);
  SetBkMode(dc, oldMode);
  return extent.cx + 50;
}

void MacroRollupFillList(HWND list, int count) {
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < count; ++i) SendMessageA(list, LB_ADDSTRING, 0, LPARAM(i));
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  // Nothing is selected, so there is nothing to switch.
  Enable(GetParent(list), MACRO_TOGGLE, false);
}

void AppendItem(HMENU menu, int id, UINT textId) {
  AppendMenuA(menu, MF_STRING, UINT_PTR(id), ResLoadString(textId));
}

HMENU MacroRollupBuildMenu() {
  const HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  AppendItem(menu, MACRO_MENU_NEW, STR_NEW);
  AppendItem(menu, MACRO_MENU_OPEN, STR_OPEN);
  AppendItem(menu, MACRO_MENU_SAVE, STR_SAVE);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendItem(menu, MACRO_MENU_EXPANDED, STR_EXPANDED);
  AppendItem(menu, MACRO_MENU_FRAME_RANGE, STR_FRAME_RANGE);
  AppendItem(menu, MACRO_MENU_SECOND_OPTION, STR_SECOND_OPTION);
  return menu;
}

// The title, then the script's file name and extension as the file has them (in another case
// they would name another file).
void MacroRollupSetTitle(HWND page, const char* path) {
  const std::string title = ResLoadString(STR_TITLE);
  const std::string name = path && *path ? PathFileName(path) : "";
  SetDlgItemTextA(page, MACRO_TITLE, (title + name).c_str());
}

void Repaint() { InvalidateRect(g_macro.list, nullptr, TRUE); }

// Scrolls the list just far enough to show the position.
void ScrollToPosition() {
  const HWND list = g_macro.list;
  const int height = std::max(1, int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)));
  RECT client;
  GetClientRect(list, &client);
  const int rows = std::max(1, int(client.bottom / height));
  const int top = int(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
  const int at = g_macro.position;
  if (at < top)
    SendMessageA(list, LB_SETTOPINDEX, WPARAM(at), 0);
  else if (at >= top + rows)
    SendMessageA(list, LB_SETTOPINDEX, WPARAM(at - rows + 1), 0);
}

// While recording, the marker stands where the next command goes in: also when commands went
// in while the panel was rolled up or closed, which tells it nothing.
void TakeRecordPosition() {
  if (g_macro.mode != MACRO_RECORD || !g_macroScript) return;
  const int count = int(g_macroScript->script->GetCount());
  g_macro.position = g_macroScript->insertPosition;
  g_macro.afterLast = count > 0 && g_macro.position >= count;
}

// The marker moved by the user: a step, a double click, First or Last, a new or opened script.
void MoveMarker(int position) {
  g_macro.position = position;
  g_macro.afterLast = 0;
}

void HoldPosition() {
  g_macro.position = std::clamp(g_macro.position, 0, std::max(0, g_macro.count - 1));
}

void Attach(HWND page) {
  RollUpAttachControls(GetParent(page), page, g_macro.attached, TIP_CONTROLS, TIPS);
}
void Detach() { RollUpDetachControls(g_macro.attached, TIP_COUNT); }

std::vector<int> SelectedRecords() {
  const int n = int(SendMessageA(g_macro.list, LB_GETSELCOUNT, 0, 0));
  if (n <= 0) return {};
  std::vector<int> items(size_t(n), 0);
  const int got = int(SendMessageA(g_macro.list, LB_GETSELITEMS, WPARAM(n), LPARAM(items.data())));
  items.resize(size_t(std::clamp(got, 0, n)));
  // Item data is the record's index.
  for (int& item : items) item = int(SendMessageA(g_macro.list, LB_GETITEMDATA, WPARAM(item), 0));
  std::sort(items.begin(), items.end());
  return items;
}

// Runs one play segment on the play document: the segment's enabled records, asking the frame
// range first when `ask` is set. False when a call failed and ended the play (the player said
// where), so that no further segment is played.
bool PlaySegment(int first, int last, bool ask) {
  CImageDocument* doc = PlayDocument();
  if (!doc) {
    FrameWarning(ResLoadString(STR_NO_DOCUMENT));
    return true;
  }
  bool stopped = false;
  auto* play = new (std::nothrow) CMacroPlayCommand(doc, ViewOf(doc));
  if (play) {
    play->firstEntry = first;
    play->lastEntry = last;
    play->stopped = &stopped;
  }
  RunMenuCommand(play, ask ? RUN_INTERACTIVE : 0);
  return !stopped;
}

// A new image of 100 x 100 pixels made the play document, for the records that open or make an
// image to play into; the shell keeps no undo data of its own.
CImageDocument* NewPlayShell() {
  const int undoMode = GetUndoMode();
  SetUndoMode(0, 0);
  g_macro.playDocument = NewDocumentShell(nullptr, 100, 100, 72, 72, 0);
  SetUndoMode(undoMode, 0);
  return g_macro.playDocument;
}

void Play() {
  CCommandHistory* script = Script();
  if (!script || g_macro.count == 0) return;
  bool ask = false;
  for (g_macro.playIndex = 0; g_macro.playIndex < g_macro.count;) {
    int first = 0, last = 0;
    const int needsDocument = MacroFindSegment(script, &first, &last, g_macro.playIndex);
    g_macro.playIndex = last + 1;
    SetMode(MACRO_PLAY);
    if (needsDocument) NewPlayShell();
    CImageDocument* doc = PlayDocument();
    if (doc && g_macro.frameRangeOption && doc->record && doc->record->frames) ask = true;
    const bool goesOn = PlaySegment(first, last, ask);
    ReadCount();
    if (!goesOn) break;
  }
  SetMode(MACRO_STOP);
  ScrollToPosition();
  Repaint();
}

void Step() {
  CCommandHistory* script = Script();
  if (!script || g_macro.count == 0) return;
  CImageDocument* doc = PlayDocument();
  if (!doc && !BeginsOtherImage(script->EntryAt(0)->DispatchId())) return;
  SetMode(MACRO_STEP);
  if (!g_macro.stepping) {
    g_macro.stepServer = AutoServerCreate();
    if (g_macro.stepServer) {
      g_macro.stepServer->SetDocument(doc);
      g_macro.stepServer->SetView(ViewOf(doc));
      g_macro.stepServer->SetExternal(0);
      g_macro.stepServer->SetFailedRunsRaise(1);
      g_macro.stepping = 1;
    } else {
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    }
  }
  if (g_macro.stepping && g_macro.position < g_macro.count) {
    // A record that opens or makes an image steps into a new one, as a play does: the image
    // worked on is never replaced.
    if (BeginsOtherImage(script->EntryAt(g_macro.position)->DispatchId())) {
      CImageDocument* shell = NewPlayShell();
      g_macro.stepServer->SetDocument(shell);
      g_macro.stepServer->SetView(ViewOf(shell));
    }
    // One record with its sub-list, switched on or not; a call of it that fails or is refused
    // is told.
    ReplayFailure failure;
    EnterCriticalSection(&g_macroScript->lock);
    const bool played = CCommandRecorder::Replay(
        script->GetList(), g_macro.stepServer->GetIDispatch(FALSE), AUTO_REPLAY_STOP_AT_FAILURE,
        &failure, g_macro.position, g_macro.position);
    LeaveCriticalSection(&g_macroScript->lock);
    MoveMarker(g_macro.position + 1);
    if (!played) FrameWarning(AutoReplayFailureText(failure));
  } else {
    EndStep();
  }
  SetMode(MACRO_STOP);
  ScrollToPosition();
  Repaint();
}

void Stop() {
  SetMode(MACRO_STOP);
  if (g_macroScript && g_macroScript->recording) {
    g_macroScript->recording = 0;
    ReadCount();
    EndStep();
  }
  MacroRollupUpdateButtons(g_macro.page, g_macro.mode);
  MacroRollupFillList(g_macro.list, g_macro.count);
  ScrollToPosition();
  Repaint();
}

void Record() {
  if (!g_macroScript) return;
  SetMode(MACRO_RECORD);
  g_macroScript->recording = 1;
  EndStep();
  const int count = int(Script()->GetCount());
  if (count == 0) MoveMarker(0);
  g_macroScript->insertPosition = g_macro.afterLast ? count : g_macro.position;
  MarkChanged(1);
}

// The selected records' flags decide what the switch button does: all alike, the opposite;
// mixed, or none selected, nothing.
void SelectionChanged() {
  CCommandHistory* script = Script();
  const std::vector<int> chosen = SelectedRecords();
  int flag = -1;
  bool alike = !chosen.empty() && script;
  for (int index : chosen) {
    const CHistoryEntry* entry = script ? script->EntryAt(index) : nullptr;
    const int value = entry ? entry->IsEnabled() : -1;
    if (flag == -1) flag = value;
    if (value != flag || value == -1) alike = false;
  }
  if (alike) {
    g_macro.toggleTarget = flag ? 0 : 1;
    SetDlgItemTextA(g_macro.page, MACRO_TOGGLE,
                    ResLoadString(g_macro.toggleTarget ? STR_ENABLE : STR_DISABLE));
  }
  Enable(g_macro.page, MACRO_TOGGLE, alike);
}

void ToggleOrDelete(int id) {
  CCommandHistory* script = Script();
  if (!script || g_macro.count == 0) return;
  const std::vector<int> chosen = SelectedRecords();
  if (id == MACRO_DELETE) {
    EnterCriticalSection(&g_macroScript->lock);
    CRecordedCommandList& list = script->GetList();
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
      const POSITION at = list.FindIndex(*it);
      if (!at) continue;
      delete list.GetAt(at);
      list.RemoveAt(at);
    }
    LeaveCriticalSection(&g_macroScript->lock);
    g_macro.widest = 0;
    MarkChanged(1);
    ReadCount();
    MacroRollupFillList(g_macro.list, g_macro.count);
    HoldPosition();
    if (g_macro.count == 0) {
      SendMessageA(g_macro.list, LB_SETHORIZONTALEXTENT, 0, 0);
      MarkChanged(0);
    }
  } else {
    for (int index : chosen)
      if (CHistoryEntry* entry = script->EntryAt(index)) entry->SetEnabled(g_macro.toggleTarget);
    // The button now switches the same records back.
    SelectionChanged();
  }
  Repaint();
  MacroRollupUpdateButtons(g_macro.page, g_macro.mode);
}

void DoubleClicked() {
  const int caret = int(SendMessageA(g_macro.list, LB_GETCARETINDEX, 0, 0));
  if (caret < 0 || caret >= g_macro.count) return;
  MoveMarker(caret);
  if (g_macroScript) g_macroScript->insertPosition = caret;
  Repaint();
}

void ShowMenu(HWND page) {
  if (!g_macro.menu) return;
  EnableMenuItem(g_macro.menu, MACRO_MENU_SAVE,
                 MF_BYCOMMAND | (g_macro.count == 0 ? MF_GRAYED : MF_ENABLED));
  const struct {
    int id, on;
  } checks[] = {{MACRO_MENU_EXPANDED, g_macro.expanded},
                {MACRO_MENU_FRAME_RANGE, g_macro.frameRangeOption},
                {MACRO_MENU_SECOND_OPTION, g_macro.secondOption}};
  for (const auto& c : checks)
    CheckMenuItem(g_macro.menu, UINT(c.id), MF_BYCOMMAND | (c.on ? MF_CHECKED : MF_UNCHECKED));
  RECT button;
  GetWindowRect(GetDlgItem(page, MACRO_MENU), &button);
  TrackPopupMenu(g_macro.menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.left, button.bottom, 0,
                 page, nullptr);
}

// The list shows the script as it now is, from its first record, with the title given.
void ShowNewScript(const char* path) {
  MoveMarker(0);
  MacroRollupSetTitle(g_macro.page, path);
  g_macro.widest = 0;
  SendMessageA(g_macro.list, LB_SETHORIZONTALEXTENT, 0, 0);
  ReadCount();
  MacroRollupFillList(g_macro.list, g_macro.count);
  Repaint();
}

void NewScript() {
  CCommandHistory* script = Script();
  if (!script || !MacroScriptAskToSave()) return;
  EnterCriticalSection(&g_macroScript->lock);
  script->Clear();
  LeaveCriticalSection(&g_macroScript->lock);
  MarkChanged(0);
  ShowNewScript(nullptr);
  // Nothing is left to play or step through.
  MacroRollupUpdateButtons(g_macro.page, g_macro.mode);
}

void OpenScript() {
  if (!Script() || !MacroScriptAskToSave()) return;
  // Only a file chosen and read replaces the script: a cancelled dialog, or a file that cannot
  // be read (which is told), leaves the script and its title as they were.
  std::string name, folder, path;
  const bool read = ScriptChooseFile(&name, &folder, &path, ScriptFolderSetting().c_str(),
                                     ResLoadString(STR_OPEN_TITLE)) == 0 &&
                    MacroScriptLoad(path.c_str());
  ReadCount();
  Stop();
  if (!read) return;
  RememberScriptFolder(path.c_str());
  ShowNewScript(path.c_str());
  MarkChanged(0);
}

void SaveScript() {
  CCommandHistory* script = Script();
  if (!script || !HistorySaveScript(script, 0)) return;
  MacroRollupSetTitle(g_macro.page, script->FilePath());
  MarkChanged(0);
}

void ToggleExpanded() {
  g_macro.expanded = !g_macro.expanded;
  RollupSetPlacement(g_rollupHost, PANEL_MACRO, 0, 0, g_macro.fullWidth,
                     g_macro.expanded ? g_macro.fullHeight : g_macro.collapsedHeight);
}

void OnCommand(HWND page, int id, int code) {
  switch (id) {
    case MACRO_PLAY: Play(); break;
    case MACRO_STEP: Step(); break;
    case MACRO_FIRST:
    case MACRO_LAST:
      EndStep();
      MoveMarker(id == MACRO_FIRST ? 0 : std::max(0, g_macro.count - 1));
      ScrollToPosition();
      Repaint();
      break;
    case MACRO_STOP: Stop(); break;
    case MACRO_RECORD: Record(); break;
    case MACRO_INSERT:
      if (g_macroScript) g_macroScript->insertMode = IsDlgButtonChecked(page, MACRO_INSERT) ? 1 : 0;
      break;
    case MACRO_TOGGLE:
    case MACRO_DELETE: ToggleOrDelete(id); break;
    case MACRO_LIST:
      if (code == LBN_DBLCLK) DoubleClicked();
      if (code == LBN_SELCHANGE) SelectionChanged();
      break;
    case MACRO_MENU: ShowMenu(page); break;
    case MACRO_MENU_NEW: NewScript(); break;
    case MACRO_MENU_OPEN: OpenScript(); break;
    case MACRO_MENU_SAVE: SaveScript(); break;
    case MACRO_MENU_EXPANDED: ToggleExpanded(); break;
    case MACRO_MENU_FRAME_RANGE: g_macro.frameRangeOption = !g_macro.frameRangeOption; break;
    case MACRO_MENU_SECOND_OPTION: g_macro.secondOption = !g_macro.secondOption; break;
    case HELP_BUTTON: AppShowHelpTopic(page, HELP_TOPIC); break;
    default: break;
  }
}

void Open(HWND page) {
  MacroPanelState& s = g_macro;
  s.page = page;
  s.list = GetDlgItem(page, MACRO_LIST);
  // A new list: its extent grows from nothing again.
  s.widest = 0;
  s.menu = MacroRollupBuildMenu();
  s.kit = UiKitCreate(AppGetResourceModule());
  Enable(page, UNUSED_CONTROL, false);
  // The full size is the one the roll-up layer keeps; collapsed, the panel ends just above the
  // mark.
  RECT now = {}, kept = {};
  GetWindowRect(page, &now);
  if (!RollupGetRect(g_rollupHost, PANEL_MACRO, &kept) || kept.right <= kept.left) kept = now;
  s.fullWidth = kept.right - kept.left;
  s.fullHeight = kept.bottom - kept.top;
  if (s.firstOpen) s.expanded = now.bottom - now.top == s.fullHeight;
  s.firstOpen = 0;
  RECT mark = {};
  GetWindowRect(GetDlgItem(page, COLLAPSE_MARK), &mark);
  s.collapsedHeight = std::max(0, int(mark.top - now.top - 2));
  DlgSetButtonState(page, MACRO_MENU, MENU_BUTTON_STATE);
  s.playDocument = GetActiveDocument();
  ReadCount();
  TakeRecordPosition();
  HoldPosition();
  CCommandHistory* script = Script();
  MacroRollupSetTitle(page, script ? script->FilePath().GetString() : nullptr);
  if (g_macroScript) CheckDlgButton(page, MACRO_INSERT, g_macroScript->insertMode ? 1 : 0);
  MacroRollupFillList(s.list, s.count);
  ScrollToPosition();
  Attach(page);
  MacroRollupUpdateButtons(page, s.mode);
}

void Close() {
  MacroPanelState& s = g_macro;
  if (s.kit) UiKitDestroy(s.kit);
  s.kit = nullptr;
  if (s.menu) DestroyMenu(s.menu);
  s.menu = 0;
  Detach();
  s.page = s.list = 0;
}

// The active document, a command committed while recording or another change of the script.
void Follow(HWND page) {
  MacroPanelState& s = g_macro;
  s.playDocument = GetActiveDocument();
  Detach();
  Attach(page);
  CImageDocument* doc = PlayDocument();
  if (s.mode == MACRO_PLAY && (!doc || !doc->IsBusy())) SetMode(MACRO_STOP);
  TakeRecordPosition();
  // A step run that went through the last record stays past it, so that a further step ends
  // the run and does not play that record again.
  const bool steppedThrough = s.mode != MACRO_RECORD && s.count > 0 && s.position == s.count;
  EndStep();
  ReadCount();
  MacroRollupFillList(s.list, s.count);
  if (!steppedThrough || s.position != s.count) HoldPosition();
  ScrollToPosition();
  Repaint();
}

INT_PTR DrawItem(const DRAWITEMSTRUCT* item) {
  if (int(item->CtlID) == MACRO_LIST) {
    const int width = MacroRollupDrawItem(g_macro.list, item, 0, g_macro.count, g_macro.position);
    if (width > g_macro.widest) {
      g_macro.widest = width;
      SendMessageA(g_macro.list, LB_SETHORIZONTALEXTENT, WPARAM(width), 0);
    }
    return HANDLED;
  }
  for (int id : BUTTONS) {
    if (int(item->CtlID) != id) continue;
    DrawOwnerButton(g_macro.kit, item, BUTTONS_BITMAP, (id - MACRO_FIRST) * FACE, 0, FACE, FACE,
                    g_macro.mode == id ? 1 : 0);
    return TRUE;
  }
  return ROLLUP_NOT_CONSUMED;
}

}  // namespace

int MacroFindSegment(const CCommandHistory* script, int* first, int* last, int from) {
  const int count = script ? int(script->GetCount()) : 0;
  *first = from;
  *last = std::max(from, count - 1);
  auto begins = [script](int i) {
    const CHistoryEntry* entry = script->EntryAt(i);
    return entry && entry->IsEnabled() && BeginsOtherImage(entry->DispatchId());
  };
  for (int i = from + 1; i < count; ++i) {
    if (begins(i)) {
      *last = i - 1;
      break;
    }
  }
  return from < count && begins(from) ? 1 : 0;
}

int MacroPanelMode() { return g_macro.mode; }
int MacroPanelPosition() { return g_macro.position; }

INT_PTR MacroRollupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: Open(window); return HANDLED;
    case WM_DESTROY: Close(); return ROLLUP_NOT_CONSUMED;
    case WM_CANCELMODE: SetFocus(g_hwndMain); return 0;
    case WM_DRAWITEM: return DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_HELP:
      return HelpWhatsThis(AppGetResourceModule(), AfxGetApp()->m_pszHelpFilePath, wParam,
                           reinterpret_cast<const HELPINFO*>(lParam), HELP_TOPIC);
    case WM_CONTEXTMENU:
      return HelpContextMenu(AppGetResourceModule(), AfxGetApp()->m_pszHelpFilePath, HWND(wParam),
                             lParam, HELP_TOPIC);
    case WM_COMMAND:
      // The page's own handling follows, which hands the keyboard back after a button.
      OnCommand(window, LOWORD(wParam), HIWORD(wParam));
      return ROLLUP_NOT_CONSUMED;
    case PANEL_DOCUMENT_CHANGED:
    case MSG_1228:
    case MSG_1229: Follow(window); return 0;
    default: return ROLLUP_NOT_CONSUMED;
  }
}
