#include "foundation/app_folders.h"

#include "foundation/file_path.h"

UiEnv g_uiEnv;

namespace {

CString Folder(LPCSTR text) {
  CString s(text);
  if (!s.IsEmpty() && !FileIsSeparator(s.GetString() + s.GetLength() - 1)) s += '/';
  return s;
}

}  // namespace

void AppFoldersClear(AppFolders* folders) { *folders = AppFolders{}; }

int AppFoldersSet(const AppFolders* folders) {
  g_uiEnv.settingsPath = folders->settingsPath;
  g_uiEnv.configFolder = Folder(folders->configFolder);
  g_uiEnv.sparePath = Folder(folders->sparePath);
  g_uiEnv.textA = folders->textA;
  g_uiEnv.title = folders->title;
  g_uiEnv.textB = folders->textB;
  g_uiEnv.templateId = folders->templateId;
  g_uiEnv.ready = 1;
  return 1;
}
