// limner: the program's entry point. For now it finds its installation, reads its settings
// file and stops: the window system is not there yet.
#include <cstdio>
#include <string>

#include "platform/kernel/files.h"
#include "platform/profile/folders.h"
#include "platform/profile/profile.h"

namespace {

const char kSettingsFile[] = "limner.ini";
const char kInstallFile[] = "install.ini";

int CountNames(const char* list) {
  int n = 0;
  for (const char* p = list; *p; p += std::string(p).size() + 1) ++n;
  return n;
}

}  // namespace

int main() {
  std::string install = ProfileInstallFolder();
  if (GetFileAttributesA((install + kInstallFile).c_str()) == INVALID_FILE_ATTRIBUTES) {
    std::fprintf(stderr, "limner: no installation found in %s\n", install.c_str());
    return 1;
  }
  std::string settings = ProfileSettingsFolder() + kSettingsFile;
  char sections[4096];
  GetPrivateProfileStringA(nullptr, nullptr, "", sections, sizeof sections, settings.c_str());
  std::fprintf(stderr, "limner: installation %s, settings %s (%d sections)\n", install.c_str(),
               settings.c_str(), CountNames(sections));
  std::fprintf(stderr, "limner: the window system is not there yet.\n");
  return 1;
}
