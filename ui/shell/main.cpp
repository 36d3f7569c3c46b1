// limner: the program's entry point. For now it loads its resource module, finds its
// installation, reads its settings file and stops: the window system is not there yet.
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/report.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "platform/kernel/files.h"
#include "platform/profile/folders.h"
#include "platform/profile/profile.h"
#include "platform/resource/resource.h"

namespace {

const char kSettingsFile[] = "limner.ini";
const char kInstallFile[] = "install.ini";

int CountNames(const char* list) {
  int n = 0;
  for (const char* p = list; *p; p += std::string(p).size() + 1) ++n;
  return n;
}

// The reporter's texts and the usual text of a failure report, from the resource module.
void StartReports() {
  ReportErrorInit();
  const char* text = ResLoadString(REPORT_STR_ERROR_TEXT);
  g_errorText = new char[std::strlen(text) + 1];
  std::strcpy(g_errorText, text);
}

void StopResources() {
  delete[] g_errorText;
  g_errorText = nullptr;
  ResModuleClose(g_resModule);
  g_resModule = 0;
}

}  // namespace

int main() {
  // Without its resource module the program has no texts: the loader has said so.
  if (ResLoadModule(RES_MODULE_NAME) == 0) return 1;
  StartReports();
  std::string install = ProfileInstallFolder();
  if (GetFileAttributesA((install + kInstallFile).c_str()) == INVALID_FILE_ATTRIBUTES) {
    std::fprintf(stderr, "limner: no installation found in %s\n", install.c_str());
    StopResources();
    return 1;
  }
  std::string settings = ProfileSettingsFolder() + kSettingsFile;
  char sections[4096];
  GetPrivateProfileStringA(nullptr, nullptr, "", sections, sizeof sections, settings.c_str());
  std::fprintf(stderr, "limner: installation %s, settings %s (%d sections)\n", install.c_str(),
               settings.c_str(), CountNames(sections));
  std::fprintf(stderr, "limner: the window system is not there yet.\n");
  StopResources();
  return 1;
}
