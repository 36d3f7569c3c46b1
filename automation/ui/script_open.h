// Choosing a script: the open dialog over scripts of both kinds with the description of the
// file selected shown below its list, and the play of the script chosen.
#pragma once
#include <string>

// Runs the dialog, starting in `initialFolder` (else the folder kept at start-up), titled
// `title` (else string 16425). 0 with the file's name (no folder) in `name`, its folder (ending
// with its separator) in `folder` and its full path in `path`; 1 when cancelled.
int ScriptChooseFile(std::string* name, std::string* folder, std::string* path,
                     const char* initialFolder, const char* title);
// The dialog, then the script chosen played: 0 when nothing was chosen, else the player's
// result.
int ScriptPlayChosen(const char* initialFolder);
