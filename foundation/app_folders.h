// The user-interface environment that start-up fills once the installation is found: the
// settings file, the configuration folder, a spare path, the two registry texts, the program's
// title and the template id. The UI manager reads it from g_uiEnv once it is ready.
#pragma once
#include "framework/core/fw_string.h"
#include "platform/base/types.h"

// The input of AppFoldersSet; the texts are the caller's.
struct AppFolders {
  LPCSTR settingsPath;
  LPCSTR configFolder;
  LPCSTR sparePath;  // may be null
  LPCSTR textA;
  LPCSTR title;
  LPCSTR textB;
  int templateId;
};

// The environment's clean-up at exit deletes the two fonts when they are set, through the
// procedure the window layer installs (engines delete no drawing objects themselves).
struct UiEnv {
  ~UiEnv();
  int ready = 0;
  CString settingsPath;
  CString configFolder;
  CString sparePath;
  CString textA;
  CString title;
  CString textB;
  int templateId = 0;
  HFONT fonts[2] = {0, 0};  // made and used by the UI manager
  DWORD reserved[4] = {0, 0, 0, 0};
};

extern UiEnv g_uiEnv;

// The procedure that deletes a font of the environment at exit.
void AppFoldersSetFontDeleter(void (*deleteFont)(HFONT font));

void AppFoldersClear(AppFolders* folders);
// Copies the record into g_uiEnv, gives the configuration folder and the spare path a trailing
// separator when they are not empty, and marks it ready. Returns 1.
int AppFoldersSet(const AppFolders* folders);
