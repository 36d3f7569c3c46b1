#include "automation/ui/script_save.h"

#include <cstring>
#include <vector>

#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "automation/recorded_file.h"
#include "automation/recording_driver.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/msgbox_codes.h"
#include "platform/base/paths.h"
#include "framework/wnd/wnd.h"
#include "platform/comdlg/commdlg.h"
#include "platform/user/input.h"
#include "ui/frame/rollups/rollup_manager.h"
#include "ui/shell/accessors.h"

namespace {

constexpr UINT STR_SCRIPT_SECTION = 38, STR_SCRIPT_FOLDER_KEY = 2584;
constexpr UINT STR_RECORDED_EXTENSION = 16414, STR_RECORDED_FILTER = 16418, STR_SAVE_TITLE = 16420;
constexpr UINT STR_CAPTION_WARNING = 1302;
// Overwrite prompt, no read-only box, no change of folder, an existing folder, no read-only file.
constexpr DWORD SAVE_FLAGS = 0x880E;
// An existing file, no change of folder, no read-only box.
constexpr DWORD OPEN_FLAGS = 0x100C;

// The folder the last save dialog chose, ending with its separator.
std::string g_lastScriptFolder;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ScriptSetting() {
  char value[MAX_PATH] = {};
  IniGetString(ResLoadString(STR_SCRIPT_SECTION), ResLoadString(STR_SCRIPT_FOLDER_KEY), "", value,
               sizeof value);
  return value;
}

// The type list: its name, its pattern, and the empty text that ends it.
std::string RecordedFilter() {
  std::string filter = ResLoadString(STR_RECORDED_FILTER);
  filter += '\0';
  filter += "*.";
  filter += ResLoadString(STR_RECORDED_EXTENSION);
  filter += '\0';
  filter += '\0';
  return filter;
}

// The window the user works in, which the dialog keeps disabled; the frame for a roll-up
// panel, beside which the dialog would lie off the screen.
HWND DialogOwner() {
  HWND owner = GetActiveWindow();
  CRollupManager* rollups = RollupManagerOf(g_rollupHost);
  if (owner && rollups && rollups->RollUpFindByWindow(owner)) owner = 0;
  if (owner == 0 && GetActiveFrame()) owner = GetActiveFrame()->m_hWnd;
  return owner;
}

}  // namespace

int ScriptOpenDialog(std::string* path, const char* title) {
  const std::string filter = RecordedFilter();
  const std::string folder = ScriptSetting();
  std::vector<char> file(MAX_PATH, '\0');
  OPENFILENAMEA block = {};
  block.lStructSize = sizeof block;
  block.hwndOwner = DialogOwner();
  block.hInstance = AppGetResourceModule();
  block.lpstrFilter = filter.c_str();
  block.lpstrFile = file.data();
  block.nMaxFile = DWORD(file.size());
  block.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  block.lpstrTitle = title;
  block.Flags = OPEN_FLAGS;
  if (!GetOpenFileNameA(&block) || file[0] == '\0') return 0;
  *path = file.data();
  return 1;
}

int ScriptSaveDialog(std::string* path, std::string*, const char* initialFolder, int) {
  const std::string extension = ResLoadString(STR_RECORDED_EXTENSION);
  const std::string filter = RecordedFilter();
  std::string title = ResLoadString(STR_SAVE_TITLE);
  std::string folder = FolderOf(*path);
  if (folder.empty()) folder = initialFolder && *initialFolder ? initialFolder : g_lastScriptFolder;
  std::vector<char> file(MAX_PATH, '\0');
  std::strncpy(file.data(), PathFileName(path->c_str()), file.size() - 1);
  OPENFILENAMEA block = {};
  block.lStructSize = sizeof block;
  block.hwndOwner = DialogOwner();
  block.hInstance = AppGetResourceModule();
  block.lpstrFilter = filter.c_str();
  block.lpstrFile = file.data();
  block.nMaxFile = DWORD(file.size());
  block.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  block.lpstrTitle = title.c_str();
  block.Flags = SAVE_FLAGS;
  block.lpstrDefExt = extension.c_str();
  const BOOL chosen = GetSaveFileNameA(&block);
  *path = file.data();
  if (!path->empty() && path->find('/') != std::string::npos) g_lastScriptFolder = FolderOf(*path);
  return chosen && !path->empty() ? 2 : 0;
}

int ScriptSaveAs(CCommandRecorder* recorder, const char* initialFolder, int bothFormats,
                 const char* initialPath, const char* description) {
  std::string path = initialPath ? initialPath : recorder->FilePath().GetString();
  std::string text = description ? description : recorder->Header().description.GetString();
  if (!ScriptSaveDialog(&path, &text, initialFolder, bothFormats)) return 0;
  recorder->Header().description = text.c_str();
  if (const int written = RecordedFileWrite(recorder, path.c_str()); written != RECFILE_OK) {
    ReportMessageBox(GetActiveFrame() ? GetActiveFrame()->m_hWnd : 0,
                     RecordedFileMessage(written, path.c_str()),
                     ResLoadString(STR_CAPTION_WARNING), MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  return 1;
}

int HistorySaveScript(CCommandHistory* history, int prependSize) {
  std::string proposed;
  if (!history->FilePath().IsEmpty())
    proposed = history->FilePath().GetString();
  else
    proposed = ScriptSetting();
  // The size of the image the script was recorded on goes first, so that a replay on another
  // size scales what it paints.
  // That is the size the document's history starts from, not the size its commands made of
  // the image; a history taken back starts from the image as it is.
  CImageDocument* doc = prependSize ? GetActiveDocument() : nullptr;
  CHistoryEntry* size = nullptr;
  if (doc && doc->record && doc->history) {
    const bool fromHead = history == doc->history && doc->historyStartWidth > 0;
    AutoInvoke(&doc->recorder, AUTO_ID_ACTIVATE_WINDOW, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_I4 VTS_I4, fromHead ? doc->historyStartWidth : doc->record->width,
               fromHead ? doc->historyStartHeight : doc->record->height);
    if (doc->history->GetCount() > 0) {
      size = static_cast<CHistoryEntry*>(doc->history->GetList().RemoveTail());
      history->GetList().AddHead(size);
    }
  }
  const int written = ScriptSaveAs(history, FolderOf(proposed).c_str(), 0, proposed.c_str(), nullptr);
  if (size) {
    history->GetList().RemoveHead();
    delete size;
  }
  if (!written) return 0;
  RememberScriptFolder(history->FilePath());
  return 1;
}

void RememberScriptFolder(const char* path) {
  const std::string folder = FolderOf(path ? path : "");
  IniSetString(ResLoadString(STR_SCRIPT_SECTION), ResLoadString(STR_SCRIPT_FOLDER_KEY),
               folder.c_str());
}
