// limner: the program's entry point. For now it loads its resource module, checks the user's
// folders, finds its installation, reads its settings file and stops: the window system is not
// there yet. Each way out answers an exit code of its own (ui/shell/exit_codes.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/app_folders.h"
#include "foundation/install.h"
#include "foundation/install_check.h"
#include "foundation/report.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/ui/report_box.h"
#include "platform/backend/x11/x11.h"
#include "platform/profile/profile.h"
#include "ui/shell/exit_codes.h"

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

bool AskedForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0) return true;
  return false;
}

// The usage and the exit codes, on standard output.
int PrintUsage() {
  std::fputs(SHELL_USAGE, stdout);
  std::fputs("\nExit codes:\n", stdout);
  for (const ShellExitCodeText& c : SHELL_EXIT_CODES) std::printf("  %d  %s\n", c.code, c.meaning);
  return SHELL_EXIT_NORMAL;
}

// A start-up step that failed, reported with the usual text.
int StartupStepFailed(int line) {
  ReportError(REPORT_CODE_STARTUP, __FILE__, line, g_errorText, 0);
  return SHELL_EXIT_STARTUP_STEP;
}

}  // namespace

int main(int argc, char** argv) {
  if (AskedForHelp(argc, argv)) return PrintUsage();
  UseDisplay();
  // Each way out below has shown its message.
  if (!ResLoadModule(RES_MODULE_NAME)) return SHELL_EXIT_RESOURCES;
  ReportErrorInit();
  g_errorText = strdup(ResLoadString(REPORT_STR_ERROR_TEXT));
  if (!g_errorText) return StartupStepFailed(__LINE__);
  if (!InstCheckUserFolders()) return SHELL_EXIT_FOLDERS;
  if (!InstStartup()) return SHELL_EXIT_INSTALLATION;
  LPCSTR settings = IniGetPath();
  if (!settings[0]) return StartupStepFailed(__LINE__);
  SetAppFolders(settings);
  char install[MAX_PATH], sections[4096];
  InstCopyInstallDir(install, MAX_PATH);
  GetPrivateProfileStringA(nullptr, nullptr, "", sections, sizeof sections, settings);
  std::fprintf(stderr, "limner: installation %s, settings %s (%d sections)\n", install, settings,
               CountNames(sections));
  std::fprintf(stderr, "limner: the window system is not there yet.\n");
  return SHELL_EXIT_NORMAL;
}
