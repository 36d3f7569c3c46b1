// The script player: a script file (a script text or a recorded-command file) or a script text
// given as it stands, translated into a recorded-command file in the temporary folder, then run
// on the active document through an internal automation server, and the temporary file
// deleted. The translator's two entries and the runtime's run entry keep the calling contract
// of separate script modules, though both are built into the program here. Also the player's
// start-up, shut-down and string loader. GUI thread only.
#pragma once
#include "platform/base/types.h"

// The size of the translators' buffer for the translated file's path.
inline constexpr size_t SCRIPT_TEMP_PATH = 260;

// The translator: the script `name` in `folder` (null or empty: the name as it stands), or the
// script text `source`, written as a new recorded-command file whose path goes to `result`. 0
// on success; else nonzero with the fault in ScriptTranslateFault and nothing written.
int ScriptTranslateFile(const char* name, const char* folder, char result[SCRIPT_TEMP_PATH]);
int ScriptTranslateSource(const char* source, const char* folder, char result[SCRIPT_TEMP_PATH]);
// What the last failed translation found wrong.
const char* ScriptTranslateFault();
// The runtime: plays the translated file on the active document, showing what stopped it; 0
// when the whole file was played.
int ScriptRunTranslated(HINSTANCE instance, HWND window, const char* folder, const char* path);

// Keeps the main window (the owner of the player's messages) and the folder the script dialog
// starts in (null: none); 0.
int AutoSupportStartup(HWND mainWindow, const char* folder);
// Nothing to let go of; 0.
int AutoSupportShutdown();
// The main window and the dialog's folder kept at start-up.
HWND AutoSupportWindow();
const char* AutoSupportFolder();
// String `id` of the resource module in the next of two 256-byte buffers, so that two results
// stay valid at once; a missing string gives "String <id>".
const char* AutoLoadString(UINT id);

// Plays the script `name` in `folder` (with a null name, the script text `source`): the
// translation's fault is shown, naming the script; then the run's result. Nonzero on failure.
int ScriptPlay(const char* name, const char* source, const char* folder);
