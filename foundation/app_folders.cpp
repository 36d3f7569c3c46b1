/*
 * Keeps the one UiEnv of the program: AppFoldersSet fills it from the caller's record, and its
 * destructor deletes the fonts through the installed procedure.
 */
#include "foundation/app_folders.h"

#include "foundation/file_path.h"

namespace {

void (*g_deleteFont)(HFONT) = nullptr;

CString Folder(LPCSTR text) {
  CString s(text);
  // An empty text stays empty, since a separator alone would name the root.
  if (!s.IsEmpty() && !FileIsSeparator(s.GetString() + s.GetLength() - 1)) s += '/';
  return s;
}

}  // namespace

UiEnv::~UiEnv() {
  for (HFONT& font : fonts) {
    // Without an installed procedure the fonts are only forgotten, not deleted.
    if (font && g_deleteFont) g_deleteFont(font);
    font = 0;
  }
}

UiEnv g_uiEnv;

void AppFoldersSetFontDeleter(void (*deleteFont)(HFONT font)) { g_deleteFont = deleteFont; }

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
