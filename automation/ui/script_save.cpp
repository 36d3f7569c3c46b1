/*
 * Asks for a file name and a description, then writes a recorder there as one of two kinds.
 * HistorySaveScript proposes a path and may put an image size at the head of the history,
 * ScriptSaveAs runs the dialog and the writer, and ScriptSaveDialog works out from the name chosen
 * which kind is meant. The dialog and SaveHook share a SaveState, which lives on the stack of
 * ScriptSaveDialog. Two folders are remembered: one in memory for this run, set by the dialog, and
 * one in the settings, set after a history was written.
 */
#include "automation/ui/script_save.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "automation/recorded_file.h"
#include "automation/recording_driver.h"
#include "automation/script_files.h"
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
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "ui/frame/rollups/rollup_manager.h"
#include "ui/shell/accessors.h"

namespace {

constexpr UINT STR_SCRIPT_SECTION = 38, STR_SCRIPT_FOLDER_KEY = 2584;
constexpr UINT STR_RECORDED_EXTENSION = 16414, STR_SCRIPT_EXTENSION = 16415,
               STR_SCRIPT_FILTER = 16416, STR_RECORDED_FILTER = 16418, STR_BOTH_FILTER = 16419,
               STR_SAVE_TITLE = 16420;
constexpr int DLG_SAVE_DESCRIPTION = 16393;
constexpr int ID_DESCRIPTION = 1154;
constexpr int DESCRIPTION_MAX = 80;
constexpr UINT STR_CAPTION_WARNING = 1302;
// Overwrite prompt, no read-only box, no change of folder, an existing folder, no read-only file;
// the explorer form with long names, a hook and the description below.
constexpr DWORD SAVE_FLAGS = 0x880E | 0x280060;

// The folder the last save dialog chose, ending with its separator.
std::string g_lastScriptFolder;

std::string FolderOf(const std::string& path) {
  // The separator is kept, so that the result can go through FolderOf again unchanged: /s/a.x
  // gives /s/, and /s/ gives /s/. A bare name gives an empty string.
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A type of the type list: its name and its patterns.
std::string FilterEntry(UINT name, const std::string& patterns) {
  // The zero bytes are part of the string: name, zero, patterns, zero. They are appended as single
  // characters, since appending a C string would stop before them.
  std::string entry = ResLoadString(name);
  entry += '\0';
  entry += patterns;
  entry += '\0';
  return entry;
}

std::string Pattern(UINT extension) { return std::string("*.") + ResLoadString(extension); }

// The save dialog's state, which its hook reaches through the block.
struct SaveState {
  // Holds the description proposed until CDN_FILEOK puts the typed one in its place.
  std::string description;
  std::string extensions[2];  // of the types in the list's order
};

// The description as one line: carriage returns become blanks, line feeds are dropped.
std::string OneLine(const char* text) {
  // A line break typed as CR LF thus leaves one blank: "ab", CR, LF, "cd" becomes "ab cd".
  std::string line;
  for (const char* c = text; *c; ++c)
    if (*c != '\n') line += *c == '\r' ? ' ' : *c;
  return line;
}

// Reaches the SaveState by two ways: at WM_INITDIALOG lParam is the dialog's block itself, while a
// notification carries a pointer to it in lpOFN. The description is read back only when the user
// accepts a file, so a cancelled dialog leaves the state's text as it was.
UINT_PTR SaveHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* block = reinterpret_cast<OPENFILENAMEA*>(lParam);
    const auto* state = reinterpret_cast<const SaveState*>(block->lCustData);
    SendDlgItemMessageA(dialog, ID_DESCRIPTION, EM_LIMITTEXT, DESCRIPTION_MAX, 0);
    SetDlgItemTextA(dialog, ID_DESCRIPTION, state->description.c_str());
    return TRUE;
  }
  if (message != WM_NOTIFY) return 0;
  const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
  auto* state = reinterpret_cast<SaveState*>(notify->lpOFN->lCustData);
  if (notify->hdr.code == CDN_TYPECHANGE) {
    // A name typed without extension takes the type chosen.
    const LRESULT type = SendDlgItemMessageA(GetParent(dialog), cmb1, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected. With a single type the second extension is
    // empty and is passed over. The pointer stored stays good because the string belongs to the
    // SaveState, which outlives the dialog.
    if (type >= 0 && type < 2 && !state->extensions[type].empty())
      notify->lpOFN->lpstrDefExt = state->extensions[type].c_str();
  } else if (notify->hdr.code == CDN_FILEOK) {
    // Room for 80 characters of two bytes each and the closing zero, 161 bytes in all.
    char text[DESCRIPTION_MAX * 2 + 1] = {};
    GetDlgItemTextA(dialog, ID_DESCRIPTION, text, sizeof text);
    state->description = OneLine(text);
  }
  return 0;
}

// The window the user works in, which the dialog keeps disabled: the frame for a roll-up
// panel, beside which the dialog would lie off the screen.
HWND DialogOwner() {
  HWND owner = GetActiveWindow();
  CRollupManager* rollups = RollupManagerOf(g_rollupHost);
  // With the owner set to 0 here, the next line puts the frame in its place, as it does when no
  // window is active.
  if (owner && rollups && rollups->RollUpFindByWindow(owner)) owner = 0;
  if (owner == 0 && GetActiveFrame()) owner = GetActiveFrame()->m_hWnd;
  return owner;
}

}  // namespace

OPENFILENAMEA ScriptDialogBlock(const std::string& filter, std::vector<char>* file,
                                const std::string& folder, const char* title, DWORD flags,
                                const char* defaultExtension, LPOFNHOOKPROC hook, int templateId) {
  // Fields not set below stay zero, lCustData among them; ScriptSaveDialog fills that one in
  // afterwards for its hook.
  OPENFILENAMEA block = {};
  block.lStructSize = sizeof block;
  block.hwndOwner = DialogOwner();
  block.hInstance = AppGetResourceModule();
  block.lpstrFilter = filter.c_str();
  block.lpstrFile = file->data();
  block.nMaxFile = DWORD(file->size());
  block.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  block.lpstrTitle = title;
  block.Flags = flags;
  block.lpstrDefExt = defaultExtension;
  block.lpfnHook = hook;
  block.lpTemplateName = MAKEINTRESOURCEA(templateId);
  return block;
}

std::string ScriptOpenFilter() {
  // The semicolon joins two patterns into one type, so that this entry lists files of both kinds
  // at once. The extra zero at the end of the whole string closes the type list, which the dialog
  // reads up to an empty name.
  const std::string both = Pattern(STR_RECORDED_EXTENSION) + ";" + Pattern(STR_SCRIPT_EXTENSION);
  return FilterEntry(STR_BOTH_FILTER, both) +
         FilterEntry(STR_RECORDED_FILTER, Pattern(STR_RECORDED_EXTENSION)) +
         FilterEntry(STR_SCRIPT_FILTER, Pattern(STR_SCRIPT_EXTENSION)) + '\0';
}

std::string ScriptFolderSetting() {
  char value[MAX_PATH] = {};
  IniGetString(ResLoadString(STR_SCRIPT_SECTION), ResLoadString(STR_SCRIPT_FOLDER_KEY), "", value,
               sizeof value);
  return value;
}

int ScriptSaveDialog(std::string* path, std::string* description, const char* initialFolder,
                     int bothFormats) {
  SaveState state;
  state.description = *description;
  std::string filter;
  if (bothFormats) {
    // The order must match that of the filter below: SaveHook uses the position in the type list
    // as index into extensions.
    state.extensions[0] = ResLoadString(STR_RECORDED_EXTENSION);
    state.extensions[1] = ResLoadString(STR_SCRIPT_EXTENSION);
    filter = FilterEntry(STR_RECORDED_FILTER, Pattern(STR_RECORDED_EXTENSION)) +
             FilterEntry(STR_SCRIPT_FILTER, Pattern(STR_SCRIPT_EXTENSION)) + '\0';
  } else {
    state.extensions[0] = ResLoadString(STR_SCRIPT_EXTENSION);
    filter = FilterEntry(STR_SCRIPT_FILTER, Pattern(STR_SCRIPT_EXTENSION)) + '\0';
  }
  std::string title = ResLoadString(STR_SAVE_TITLE);
  // A folder in the proposed path wins: /s/a.x opens in /s/ with the name a.x, whatever
  // initialFolder says.
  std::string folder = FolderOf(*path);
  if (folder.empty()) folder = initialFolder && *initialFolder ? initialFolder : g_lastScriptFolder;
  std::vector<char> file(MAX_PATH, '\0');
  // The buffer starts as zeros and its last byte is never written, so a name cut off at 259 bytes
  // still ends with a zero.
  std::strncpy(file.data(), PathFileName(path->c_str()), file.size() - 1);
  OPENFILENAMEA block = ScriptDialogBlock(filter, &file, folder, title.c_str(), SAVE_FLAGS,
                                          state.extensions[0].c_str(), SaveHook,
                                          DLG_SAVE_DESCRIPTION);
  // Only the address is passed, so the state must stay in place until GetSaveFileNameA returns.
  block.lCustData = LPARAM(&state);
  const BOOL chosen = GetSaveFileNameA(&block);
  *path = file.data();
  // The buffer went in with a bare name, so a separator in it now means that the dialog wrote a
  // full path.
  if (!path->empty() && path->find('/') != std::string::npos) g_lastScriptFolder = FolderOf(*path);
  if (!chosen || path->empty()) return 0;
  *description = state.description;
  // The dot is looked for in the file name alone: in /a.b/c the folder's dot does not count, and c
  // is saved as a script text. So is a name with any extension other than the recorded one,
  // compared without regard to case.
  const char* dot = std::strrchr(PathFileName(path->c_str()), '.');
  return bothFormats && dot && strcasecmp(dot + 1, ResLoadString(STR_RECORDED_EXTENSION)) == 0 ? 2
                                                                                              : 1;
}

int ScriptSaveAs(CCommandRecorder* recorder, const char* initialFolder, int bothFormats,
                 const char* initialPath, const char* description) {
  // Only null selects the recorder's own value; an empty string is taken as given and proposes no
  // name.
  std::string path = initialPath ? initialPath : recorder->FilePath().GetString();
  std::string text = description ? description : recorder->Header().description.GetString();
  const int format = ScriptSaveDialog(&path, &text, initialFolder, bothFormats);
  if (!format) return 0;
  // Must come before the write: RecordedFileWrite gets no description as an argument, only the
  // recorder that carries it.
  recorder->Header().description = text.c_str();
  const int written = format == 2 ? RecordedFileWrite(recorder, path.c_str())
                                  : ScriptTextFileWrite(recorder, path.c_str(), text.c_str());
  if (written != RECFILE_OK) {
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
    proposed = ScriptFolderSetting();
  // The size of the image the script was recorded on goes first, so that a replay on another
  // size scales what it paints.
  // That is the size the document's history starts from, not the size its commands made of
  // the image; a history taken back starts from the image as it is.
  CImageDocument* doc = prependSize ? GetActiveDocument() : nullptr;
  CHistoryEntry* size = nullptr;
  if (doc && doc->record && doc->history) {
    // Example: an image that began as 100 x 50 and is now 200 x 100 gives 100 and 50 when its own
    // history is saved, but 200 and 100 for any other history.
    const bool fromHead = history == doc->history && doc->historyStartWidth > 0;
    AutoInvoke(&doc->recorder, AUTO_ID_ACTIVATE_WINDOW, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_I4 VTS_I4, fromHead ? doc->historyStartWidth : doc->record->width,
               fromHead ? doc->historyStartHeight : doc->record->height);
    if (doc->history->GetCount() > 0) {
      // The call just made is taken from the tail of the document's history, so that it does not
      // stay there as a step of the user's. When that is also the history being saved, the entry
      // simply moves from its end to its head.
      size = static_cast<CHistoryEntry*>(doc->history->GetList().RemoveTail());
      history->GetList().AddHead(size);
    }
  }
  const int written =
      ScriptSaveAs(history, FolderOf(proposed).c_str(), 0, proposed.c_str(), nullptr);
  // Runs before the result is looked at, so a cancelled or failed save restores the history too.
  // The entry leaves the list first and is then deleted, since the list would otherwise keep a
  // pointer to freed memory.
  if (size) {
    history->GetList().RemoveHead();
    delete size;
  }
  if (!written) return 0;
  RememberScriptFolder(history->FilePath());
  return 1;
}

void RememberScriptFolder(const char* path) {
  // A null path or a bare name stores an empty folder, which ScriptFolderSetting then returns as
  // an empty string.
  const std::string folder = FolderOf(path ? path : "");
  IniSetString(ResLoadString(STR_SCRIPT_SECTION), ResLoadString(STR_SCRIPT_FOLDER_KEY),
               folder.c_str());
}
