/*
 * Runs the batch playback dialog: it gathers files, scripts, a save mode, an export format and an
 * output folder, then plays the batch from inside its own OK handler. The two list boxes and the
 * combo boxes hold the choices themselves, while the full folder path and the format ids live in
 * members. Handlers that change a list, the folder or the mode end in UpdateControls, which
 * decides what is enabled. On OK, DescribeBatch copies everything into a BatchSpec, the scripts
 * are read, the folder is checked, and the batch plays with an Esc probe. Summary reports a batch
 * that left notes or was cancelled.
 */
#include "automation/ui/batch_play_dialog.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <cstdio>
#include <vector>

#include "automation/command_history.h"
#include "automation/res_message.h"
#include "automation/ui/script_open.h"
#include "automation/ui/script_save.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "framework/doc/recent_files.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/msg_map.h"
#include "io/export/export_run.h"
#include "io/dialogs/file_dialogs.h"
#include "io/filter/filter_api.h"
#include "io/import/filter_layer.h"
#include "io/import/import_run.h"
#include "io/import/open_dialog.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "ui/shell/batch.h"
#include "ui/shell/file_commands.h"
#include "ui/shell/image_app.h"
#include "ui/shell/message_boxes.h"
#include "ui/shell/path_text.h"
#include "ui/shell/status_bar.h"

namespace {

constexpr UINT STR_MODE_FIRST = 6321;  // the four save modes' texts
constexpr UINT STR_MODE_TO_FOLDER = 6323;  // also the folder chooser's title
constexpr UINT STR_ADD_FILES_TITLE = 6325;
constexpr UINT STR_ADD_SCRIPT_TITLE = 6579;
constexpr UINT STR_FOLDER_SECTION = 2641, STR_FOLDER_KEY = 2642;
// STR_SUMMARY and STR_CANCELLED are format strings fed the same four integers in the same order,
// so their texts must agree on the placeholders.
constexpr UINT STR_SUMMARY = 34842, STR_MORE = 34843, STR_CANCELLED = 36960;
constexpr UINT STR_NO_FOLDER = 36961;
// The mode texts have consecutive ids from STR_MODE_FIRST, here 6321 to 6324, so adding a mode
// needs the next id as well as a new count.
constexpr int SAVE_MODES = 4;
// The export formats the box offers: writable raster formats.
constexpr uint32_t EXPORT_FORMAT_MASK = 0x26000;
constexpr uint32_t OPEN_FORMAT_MASK = 0x25000;
// The formats whose modules ask their own export options before a batch.
constexpr int32_t FORMATS_WITH_OPTIONS[] = {771, 773, 774, 777, 802};
// The folder control shows this many characters of the output folder.
constexpr int FOLDER_SHOWN = 30;
// The summary names at most this many files not done.
constexpr size_t NOTES_SHOWN = 10;

// Reads one setting, giving an empty string when it is absent. The section name is copied before
// the key is loaded, so the result does not depend on whether ResLoadString reuses its buffer.
std::string Setting(UINT section, UINT key) {
  char value[MAX_PATH] = {};
  std::string sectionText = ResLoadString(section);
  IniGetString(sectionText.c_str(), ResLoadString(key), "", value, sizeof value);
  return value;
}

void SetSetting(UINT section, UINT key, const std::string& value) {
  std::string sectionText = ResLoadString(section);
  IniSetString(sectionText.c_str(), ResLoadString(key), value.c_str());
}

int Count(HWND dialog, int list) {
  return int(SendDlgItemMessageA(dialog, list, LB_GETCOUNT, 0, 0));
}

// Copies a list box into strings, in list order. An entry whose text cannot be fetched still
// yields an element, an empty one, so the result has as many elements as the list had entries.
std::vector<std::string> Entries(HWND dialog, int list) {
  std::vector<std::string> entries;
  for (int i = 0, n = Count(dialog, list); i < n; ++i) {
    const int length = int(SendDlgItemMessageA(dialog, list, LB_GETTEXTLEN, WPARAM(i), 0));
    // LB_GETTEXT also writes a terminating null, so a text of 6 characters needs 7 bytes. A failed
    // length of -1 counts as 0 and leaves a buffer of one byte.
    std::string text(size_t(std::max(length, 0)) + 1, '\0');
    SendDlgItemMessageA(dialog, list, LB_GETTEXT, WPARAM(i), LPARAM(text.data()));
    text.resize(std::strlen(text.c_str()));
    entries.push_back(text);
  }
  return entries;
}

void Append(HWND dialog, int list, const std::string& text) {
  SendDlgItemMessageA(dialog, list, LB_ADDSTRING, 0, LPARAM(text.c_str()));
}

// The summary of a batch with files not done: the counts (and whether it was cancelled), then
// the first notes.
std::string Summary(const BatchTally& tally, size_t files) {
  char line[RES_STRING_MAX * 2];
  std::snprintf(line, sizeof line, ResLoadString(tally.cancelled ? STR_CANCELLED : STR_SUMMARY),
                tally.done, int(files), tally.skipped, tally.failed);
  std::string text = line;
  for (size_t i = 0; i < tally.notes.size() && i < NOTES_SHOWN; ++i) text += "\n" + tally.notes[i];
  if (tally.notes.size() > NOTES_SHOWN) {
    // With 13 notes the first 10 are listed and this is 3, the number given in the closing line.
    const int left = int(tally.notes.size() - NOTES_SHOWN);
    std::snprintf(line, sizeof line, ResLoadString(STR_MORE), left);
    text += "\n";
    text += line;
  }
  return text;
}

// Esc stops a batch under way. One pressed during a step's progress is noted by the status
// bar, which drops it; one pressed between steps is still queued, and is taken here with the
// other keys given meanwhile, as the steps drop them.
BatchCancelProbe EscapeStops() {
  // The status bar's count is captured when the probe is made, so only an Esc noted after that
  // counts. The answer sticks: once stopped is true, each later call returns true as well, though
  // it still empties the key queue.
  return [start = StatusEscapesSeen(), stopped = false]() mutable {
    MSG msg;
    while (PeekMessageA(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | PM_INPUT_SINCE_GET))
      stopped = stopped || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE);
    stopped = stopped || StatusEscapesSeen() != start;
    return stopped;
  };
}

}  // namespace

// A change of save mode goes straight to UpdateControls, which therefore has to keep the plain
// signature of a notification handler.
BEGIN_MESSAGE_MAP(CBatchPlayDlg, CAppDialog)
  ON_BN_CLICKED(ID_BATCH_ADD_FILES, &CBatchPlayDlg::OnAddFiles)
  ON_BN_CLICKED(ID_BATCH_ADD_SCRIPT, &CBatchPlayDlg::OnAddScript)
  ON_BN_CLICKED(ID_BATCH_REMOVE_FILES, &CBatchPlayDlg::OnRemoveFiles)
  ON_BN_CLICKED(ID_BATCH_REMOVE_SCRIPTS, &CBatchPlayDlg::OnRemoveScripts)
  ON_BN_CLICKED(ID_BATCH_BROWSE, &CBatchPlayDlg::OnBrowseFolder)
  ON_CBN_SELCHANGE(ID_BATCH_SAVE_MODE, &CBatchPlayDlg::UpdateControls)
END_MESSAGE_MAP()

CBatchPlayDlg::CBatchPlayDlg(CWnd* parent) : CAppDialog(DLG_BATCH_PLAY, parent) {}

// Works in both directions: it sets the check box from m_close, and UpdateData(TRUE) in OnOK
// brings the user's choice back. Until then m_close does not follow the box.
void CBatchPlayDlg::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, ID_BATCH_CLOSE, m_close); }

BOOL CBatchPlayDlg::OnInitDialog() {
  CAppDialog::OnInitDialog();
  // The position in the box is later cast to BatchSaveMode, so these texts must be added in the
  // order of that enumeration's values.
  for (int mode = 0; mode < SAVE_MODES; ++mode)
    SendDlgItemMessageA(m_hWnd, ID_BATCH_SAVE_MODE, CB_ADDSTRING, 0,
                        LPARAM(ResLoadString(STR_MODE_FIRST + UINT(mode))));
  // The export formats, as many as the table holds.
  FormatDialogList formats = {};
  FilterManager* manager = FltGetManager();
  if (manager && manager->BuildDialogList(&formats, EXPORT_FORMAT_MASK, 0, 1)) {
    // The string holds pairs of null-terminated texts, a name and then its pattern, so each turn
    // shows one text and steps over two.
    const char* text = formats.filterString;
    m_formatCount = std::min(formats.filterCount, BATCH_FORMATS_MAX);
    for (int i = 0; i < m_formatCount; ++i) {
      SendDlgItemMessageA(m_hWnd, ID_BATCH_FORMAT, CB_ADDSTRING, 0, LPARAM(text));
      text += std::strlen(text) + 1;
      text += std::strlen(text) + 1;  // its pattern
      // The id is stored under the same index as the combo entry, and DescribeBatch relies on that
      // match. A box that sorted its entries would pair names with the wrong ids.
      m_formatIds[i] = formats.formatIds[i];
    }
    // The loop reads names out of the list's own string, so the list is freed only after the last
    // one has been added.
    manager->FreeDialogList(&formats);
  }
  SendDlgItemMessageA(m_hWnd, ID_BATCH_SAVE_MODE, CB_SETCURSEL, 0, 0);
  SendDlgItemMessageA(m_hWnd, ID_BATCH_FORMAT, CB_SETCURSEL, 0, 0);
  m_outFolder = Setting(STR_FOLDER_SECTION, STR_FOLDER_KEY);
  ShowFolder();
  // Setting a selection by CB_SETCURSEL sends no change notification, so the first enabling must
  // be asked for here, after both selections are made.
  UpdateControls();
  return TRUE;
}

// Only the copy on display is shortened. The control's text is no usable path, which is why
// DescribeBatch takes the folder from m_outFolder.
void CBatchPlayDlg::ShowFolder() {
  char shown[MAX_PATH];
  std::snprintf(shown, sizeof shown, "%s", m_outFolder.c_str());
  CompactPathText(shown, FOLDER_SHOWN, 1);
  SetDlgItemTextA(m_hWnd, ID_BATCH_FOLDER, shown);
}

// Derives the enabled state from the controls as they stand, so it must run after each change to a
// list or the mode. One script is enough to enable OK, even with no files listed; without scripts,
// OK needs the export mode and at least one file.
void CBatchPlayDlg::UpdateControls() {
  const int mode = int(SendDlgItemMessageA(m_hWnd, ID_BATCH_SAVE_MODE, CB_GETCURSEL, 0, 0));
  const int files = Count(m_hWnd, ID_BATCH_FILES), scripts = Count(m_hWnd, ID_BATCH_SCRIPTS);
  const bool toFolder = mode == BATCH_TO_FOLDER || mode == BATCH_AS_FORMAT;
  for (int id : {ID_BATCH_FOLDER_LABEL, ID_BATCH_BROWSE, ID_BATCH_FOLDER})
    ::EnableWindow(::GetDlgItem(m_hWnd, id), toFolder);
  for (int id : {ID_BATCH_FORMAT_LABEL, ID_BATCH_FORMAT})
    ::EnableWindow(::GetDlgItem(m_hWnd, id), mode == BATCH_AS_FORMAT);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), scripts > 0 || (mode == BATCH_AS_FORMAT && files > 0));
  ::EnableWindow(::GetDlgItem(m_hWnd, ID_BATCH_REMOVE_FILES), files > 0);
  ::EnableWindow(::GetDlgItem(m_hWnd, ID_BATCH_REMOVE_SCRIPTS), scripts > 0);
}

void CBatchPlayDlg::OnAddFiles() {
  FilterRequest request = {};
  request.size = sizeof request;
  request.formatId = FMT_ID_NATIVE;
  OpenDialogSetup setup = {};
  std::snprintf(setup.title, sizeof setup.title, "%s", ResLoadString(STR_ADD_FILES_TITLE));
  CRecentFileList* recent = g_app ? g_app->m_pRecentFileList : nullptr;
  if (recent && recent->GetSize() > 0)
    std::snprintf(setup.path, sizeof setup.path, "%s", (*recent)[0].GetString());
  setup.optionFlags = OPEN_DLG_SEVERAL | OPEN_DLG_NO_KINDS;
  setup.formatMask = OPEN_FORMAT_MASK;
  // This return comes before the dialog has run, and it also skips FilterLayerExit, which pairs
  // with a successful start only.
  if (!FilterLayerInit(g_colorContext)) return;
  if (FltOpenDialog(&request, g_hwndMain, &setup)) {
    if (g_hwndMain) ::UpdateWindow(g_hwndMain);
    const char* answer = request.fileName;
    // The paths are cut from the block the request holds, using its allocated size, so that block
    // must outlive this call and is freed further down.
    for (const std::string& path :
         ChosenPaths(answer, answer ? MemSize(answer) : 0, size_t(setup.nameOffset)))
      Append(m_hWnd, ID_BATCH_FILES, path);
  } else {
    ReportFilterError(&request, 0);
  }
  MemFree(request.fileName);
  // Cleared before FreeRequestBlocks receives the request, so that it cannot meet a pointer
  // already freed. Both outcomes of the dialog pass through this clean-up.
  request.fileName = nullptr;
  FreeRequestBlocks(&request);
  FilterLayerExit();
  UpdateControls();
}

void CBatchPlayDlg::OnAddScript() {
  std::string name, folder, path;
  const char* title = ResLoadString(STR_ADD_SCRIPT_TITLE);
  // Zero means a script was chosen; with any other answer the list and the remembered folder stay
  // as they were.
  if (ScriptChooseFile(&name, &folder, &path, ScriptFolderSetting().c_str(), title) != 0) return;
  Append(m_hWnd, ID_BATCH_SCRIPTS, path);
  UpdateControls();
  RememberScriptFolder(path.c_str());
}

// Serves both lists, which must allow multiple selection: a single-selection list box answers
// LB_GETSELCOUNT with an error, and nothing would be removed.
void CBatchPlayDlg::RemoveSelected(int list) {
  const int selected = int(SendDlgItemMessageA(m_hWnd, list, LB_GETSELCOUNT, 0, 0));
  if (selected > 0) {
    std::vector<int> items(static_cast<size_t>(selected));
    const int got = int(SendDlgItemMessageA(m_hWnd, list, LB_GETSELITEMS, WPARAM(selected),
                                            LPARAM(items.data())));
    // Keeps only the indices really delivered. A failed call answers -1, which becomes 0 and
    // deletes nothing.
    items.resize(size_t(std::clamp(got, 0, selected)));
    // From the highest down, so that the indices left stay valid.
    std::sort(items.rbegin(), items.rend());
    // With entries 1 and 3 selected, 3 goes first; deleting 1 first would move the old 3 to index
    // 2, and the wrong entry would follow.
    for (int item : items) SendDlgItemMessageA(m_hWnd, list, LB_DELETESTRING, WPARAM(item), 0);
  }
  UpdateControls();
}

void CBatchPlayDlg::OnRemoveFiles() { RemoveSelected(ID_BATCH_FILES); }
void CBatchPlayDlg::OnRemoveScripts() { RemoveSelected(ID_BATCH_SCRIPTS); }

// A cancelled chooser leaves the folder unchanged. A new one gets a trailing slash, "out" becoming
// "out/", and is stored in the settings only on OK.
void CBatchPlayDlg::OnBrowseFolder() {
  char chosen[MAX_PATH] = {};
  if (BrowseForFolder(m_hWnd, ResLoadString(STR_MODE_TO_FOLDER), m_outFolder.c_str(), chosen,
                      sizeof chosen)) {
    // The folder as it is named: its case is part of its name.
    m_outFolder = chosen;
    if (m_outFolder.empty() || m_outFolder.back() != '/') m_outFolder += '/';
  }
  ShowFolder();
  UpdateControls();
}

// Reads the live controls and m_close, so it must be called after UpdateData(TRUE) and while the
// dialog's window still exists.
void CBatchPlayDlg::DescribeBatch(BatchSpec* spec) const {
  spec->files = Entries(m_hWnd, ID_BATCH_FILES);
  spec->scripts = Entries(m_hWnd, ID_BATCH_SCRIPTS);
  spec->outFolder = m_outFolder;
  spec->saveMode = BatchSaveMode(std::clamp(
      int(SendDlgItemMessageA(m_hWnd, ID_BATCH_SAVE_MODE, CB_GETCURSEL, 0, 0)), 0, SAVE_MODES - 1));
  const int format = int(SendDlgItemMessageA(m_hWnd, ID_BATCH_FORMAT, CB_GETCURSEL, 0, 0));
  // No selection (-1) or an index beyond the stored formats gives format id 0.
  spec->formatId = format >= 0 && format < m_formatCount ? m_formatIds[format] : 0;
  spec->close = m_close ? BATCH_CLOSE_DONE : BATCH_CLOSE_NEVER;
}

void CBatchPlayDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The folder may come straight from the settings without a slash. An empty one is left empty,
  // since adding a slash would turn it into the root folder.
  if (!m_outFolder.empty() && m_outFolder.back() != '/') m_outFolder += '/';
  BatchSpec spec;
  DescribeBatch(&spec);
  // The chosen export format's module asks its own options once, whatever the save mode.
  if (std::find(std::begin(FORMATS_WITH_OPTIONS), std::end(FORMATS_WITH_OPTIONS), spec.formatId) !=
      std::end(FORMATS_WITH_OPTIONS)) {
    FilterRequest request = {};
    request.size = sizeof request;
    request.formatId = spec.formatId;
    request.parentWindow = g_hwndMain;
    FltAskExportOptions(&request);
  }
  // The dialog is dismissed before the checks below, so a failure there does not bring it back
  // with its lists. The handler still runs to its end, and the folder is stored first, so it
  // survives such a failure.
  EndDialog(IDOK);
  SetSetting(STR_FOLDER_SECTION, STR_FOLDER_KEY, m_outFolder);
  // Every script is read first: one that cannot be read stops the batch before any file.
  BatchScripts scripts;
  if (std::string message; !BatchReadScripts(spec, &scripts, &message)) {
    MsgWarning(message.c_str());
    return;
  }
  // An output folder that is gone would fail every file alike.
  const bool toFolder = spec.saveMode == BATCH_TO_FOLDER || spec.saveMode == BATCH_AS_FORMAT;
  if (toFolder && !spec.outFolder.empty() && !BatchIsFolder(spec.outFolder)) {
    MsgWarning(ResMessage(STR_NO_FOLDER, spec.outFolder.c_str()).GetString());
    return;
  }
  BatchTally tally;
  BatchPlayFiles(spec, scripts, &tally, EscapeStops());
  // A batch that finishes without a note and without being cancelled ends silently.
  if (!tally.notes.empty() || tally.cancelled)
    MsgWarning(Summary(tally, spec.files.size()).c_str());
}

// Returns only after the batch is over, because OnOK plays it within the modal call. The dialog
// object stays alive on this stack meanwhile, so OnOK can use its members after EndDialog.
void BatchPlayDialogRun() {
  CBatchPlayDlg dialog;
  dialog.DoModal();
}
