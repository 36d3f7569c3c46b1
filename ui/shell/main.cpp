// limner: the program's entry point. For now it loads its resource module, finds its
// installation, reads its settings file and stops: the window system is not there yet.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/app_folders.h"
#include "foundation/install.h"
#include "foundation/report.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/ui/report_box.h"
#include "platform/backend/x11/x11.h"
#include "platform/profile/profile.h"

namespace {

constexpr UINT STR_APP_TITLE = 10100;
constexpr int MAIN_TEMPLATE_ID = 10221;
constexpr DWORD REG_TEXT_BYTES = 21;

int CountNames(const char* list) {
  int n = 0;
  for (const char* p = list; *p; p += std::string(p).size() + 1) ++n;
  return n;
}

// The folders and texts of the installation for the user-interface environment.
void SetAppFolders(LPCSTR settings) {
  char config[MAX_PATH], textA[REG_TEXT_BYTES] = "", textB[REG_TEXT_BYTES] = "";
  InstGetConfigDir(config, MAX_PATH);
  DWORD size = REG_TEXT_BYTES;
  if (!InstGetRegTextA(textA, &size)) textA[0] = 0;
  size = REG_TEXT_BYTES;
  if (!InstGetRegTextB(textB, &size)) textB[0] = 0;
  std::string title = ResLoadString(STR_APP_TITLE);
  AppFolders folders;
  AppFoldersClear(&folders);
  folders.settingsPath = settings;
  folders.configFolder = config;
  folders.textA = textA;
  folders.title = title.c_str();
  folders.textB = textB;
  folders.templateId = MAIN_TEMPLATE_ID;
  AppFoldersSet(&folders);
}

// With a display, the windows go to it and the messages of the start-up are message boxes
// there; without one the messages go to the standard error.
void UseDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0) return;
  Backend* x11 = X11BackendOpen();
  if (x11 == nullptr) return;
  BackendInstall(x11);
  UiReportBoxInstall();
}

}  // namespace

int main() {
  UseDisplay();
  if (!ResLoadModule(RES_MODULE_NAME)) return 1;
  ReportErrorInit();
  g_errorText = strdup(ResLoadString(REPORT_STR_ERROR_TEXT));
  // Without its installation the program stops; the message has been shown.
  if (!InstStartup()) return 1;
  LPCSTR settings = IniGetPath();
  SetAppFolders(settings);
  char install[MAX_PATH], sections[4096];
  InstCopyInstallDir(install, MAX_PATH);
  GetPrivateProfileStringA(nullptr, nullptr, "", sections, sizeof sections, settings);
  std::fprintf(stderr, "limner: installation %s, settings %s (%d sections)\n", install, settings,
               CountNames(sections));
  std::fprintf(stderr, "limner: the window system is not there yet.\n");
  return 1;
}
