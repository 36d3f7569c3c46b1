// Saving a recorded script: the save dialog (script texts, or with both formats recorded-command
// files too, and the script's description) and what the open dialog shares with it, the save of a
// recorder into the file chosen, the save of a command history with the size of the image it
// was recorded on at its head, and the folder the script dialogs start from.
#pragma once
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/comdlg/commdlg.h"

class CCommandHistory;
class CCommandRecorder;

// The save dialog over `path` (the name proposed, in its folder, else in `initialFolder`, else
// the last script folder) with the description (at most 80 characters, its line breaks made
// blanks): 0 cancelled; 1 a script text or 2 a recorded-command file chosen (2 only with
// `bothFormats`, where the recorded-command file is the first type), with the full path in
// `path` and the description typed in `description`. The chosen folder becomes the last script
// folder.
int ScriptSaveDialog(std::string* path, std::string* description, const char* initialFolder,
                     int bothFormats);
// The type list of the script dialogs that open: both kinds, recorded-command files, script
// texts.
std::string ScriptOpenFilter();
// The folder of the last script (section 38, key 2584), where the script dialogs start.
std::string ScriptFolderSetting();
// The block of a script dialog over `file` (MAX_PATH bytes, the name proposed), starting in
// `folder` (none: empty), with its hook and the template below its list; owned by the window the
// user works in, the frame for a roll-up panel (beside which the dialog would lie off the
// screen). The strings must outlive the dialog.
OPENFILENAMEA ScriptDialogBlock(const std::string& filter, std::vector<char>* file,
                                const std::string& folder, const char* title, DWORD flags,
                                const char* defaultExtension, LPOFNHOOKPROC hook, int templateId);
// The dialog, then the recorder written into the file chosen, as the kind chosen, the
// description entered becoming its own (what failed is shown): 0 when cancelled or not
// written, else 1. The path proposed defaults to the recorder's file path, the description to
// its own.
int ScriptSaveAs(CCommandRecorder* recorder, const char* initialFolder, int bothFormats,
                 const char* initialPath, const char* description);
// Saves the history as a script text, which keeps the entries switched off as such: with
// `prependSize` the active document's image size (call 344) goes first, and the history is as
// it was afterwards. 1 when a file was written; its folder is then the one the script dialogs
// start from.
int HistorySaveScript(CCommandHistory* history, int prependSize);
// Writes the folder of the path to section 38, key 2584.
void RememberScriptFolder(const char* path);
