/*
 * Shows the open dialog and hands its result on as name, folder and path. ScriptChooseFile builds
 * the dialog's block with the helpers it shares with the save dialog; while the dialog runs,
 * OpenHook refreshes the description below the list when the selection changes. ScriptPlayChosen
 * passes the name and folder chosen to the player.
 */
#include "automation/ui/script_open.h"

#include <vector>

#include "automation/script_files.h"
#include "automation/script_player.h"
#include "automation/ui/script_save.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/comdlg/commdlg.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

constexpr UINT STR_SCRIPT_EXTENSION = 16415, STR_OPEN_TITLE = 16425;
constexpr int DLG_OPEN_PREVIEW = 16392;
constexpr int ID_PREVIEW = 1097;
// An existing file, no change of folder, no read-only box; the explorer form with long names,
// a hook and the preview below.
constexpr DWORD OPEN_FLAGS = 0x100C | 0x280060;

UINT_PTR OpenHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY) return 0;
  const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
  if (notify->hdr.code != CDN_SELCHANGE) return 0;
  char path[MAX_PATH] = {};
  char description[120] = " ";
  // The hook gets the window of the template, a child of the file dialog, so the path is asked of
  // the parent.
  SendMessageA(GetParent(dialog), CDM_GETFILEPATH, sizeof path, LPARAM(path));
  // A file that cannot be read or has no description shows a blank, so that the text of the file
  // selected before does not stay.
  if (ScriptReadDescription(path, description) != 0 || description[0] == 0)
    lstrcpynA(description, " ", sizeof description);
  SetDlgItemTextA(dialog, ID_PREVIEW, description);
  return 0;
}

}  // namespace

int ScriptChooseFile(std::string* name, std::string* folder, std::string* path,
                     const char* initialFolder, const char* title) {
  const std::string extension = ResLoadString(STR_SCRIPT_EXTENSION);
  const std::string filter = ScriptOpenFilter();
  const std::string start = initialFolder && *initialFolder ? initialFolder : AutoSupportFolder();
  const std::string caption = title && *title ? title : ResLoadString(STR_OPEN_TITLE);
  std::vector<char> file(MAX_PATH, '\0');
  OPENFILENAMEA block = ScriptDialogBlock(filter, &file, start, caption.c_str(), OPEN_FLAGS,
                                          extension.c_str(), OpenHook, DLG_OPEN_PREVIEW);
  if (!GetOpenFileNameA(&block) || file[0] == '\0') return 1;
  *path = file.data();
  // The separator stays with the folder: /s/a.x gives the folder /s/ and the name a.x.
  const size_t slash = path->find_last_of('/');
  *folder = slash == std::string::npos ? std::string() : path->substr(0, slash + 1);
  *name = slash == std::string::npos ? *path : path->substr(slash + 1);
  return 0;
}

int ScriptPlayChosen(const char* initialFolder) {
  std::string name, folder, path;
  // 0 from ScriptChooseFile means a file was chosen, the reverse of ScriptSaveDialog, where 0
  // means cancelled.
  if (ScriptChooseFile(&name, &folder, &path, initialFolder, nullptr) != 0) return 0;
  return ScriptPlay(name.c_str(), nullptr, folder.c_str());
}
