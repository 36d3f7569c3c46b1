// The fill module's shared state: the counted start of the fill user interface, the resources
// the fill dialogs open once a run, the fill folders and the module's message box.
#pragma once
#include "platform/base/types.h"

// 1 on success. The first call starts the interface (with textures when asked) and sets the
// fill folders; later calls only count. A failed start leaves the count as it was.
int FillUiStartup(int withTextures);
void FillUiShutdown();
int FillUiUsers();

// The first call of a run opens the pattern library index and takes an interface reference;
// later calls do nothing until FillResourcesClose.
void FillResourcesOpen(int withTextures);
void FillResourcesClose();
int FillResourcesAreOpen();

// Recomputes the fill folder, the data folder and the pattern list file; 0 when an
// installation folder is unknown.
int FillFoldersInit();
// The folders as FillFoldersInit left them, each ending in '/'; the list file's full path.
const char* FillFolder();
const char* FillDataFolder();
const char* FillPatternListFile();

// A message box captioned for the fill module (task-modal unless the flags ask for
// system-modal), through the program's message-box hook; the box's answer.
int FillMessage(const char* text, UINT flags);
// The same under the caption given.
int FillMessageCaptioned(const char* text, const char* caption, UINT flags);
// Messages go to `hook` instead of a box (null: boxes again).
void FillMessageSetHook(int (*hook)(const char* text, UINT flags));

// The colour-stop bar's window class.
inline constexpr char FILL_STOP_BAR_CLASS[] = "LimnerStopBar";
