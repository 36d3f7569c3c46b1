// Reads a settings file made of the input: every listing and value at several buffer sizes,
// then a few edits written back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/profile/profile.h"

namespace {

std::vector<std::string> Names(const char* list) {
  std::vector<std::string> names;
  for (const char* p = list; *p; p += names.back().size() + 1) names.emplace_back(p);
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A file in memory where there is one: every input is written out and read back.
  static const std::string path = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                  "/limner-fuzz-profile-" + std::to_string(getpid()) + ".ini";
  static const int cleanup = atexit([] { unlink(path.c_str()); });
  (void)cleanup;
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  const char* file = path.c_str();
  char buf[256];
  for (DWORD cut : {1u, 2u, 7u, DWORD(sizeof buf)})
    GetPrivateProfileStringA(nullptr, nullptr, "", buf, cut, file);
  for (const auto& section : Names(buf)) {
    char keys[256];
    GetPrivateProfileStringA(section.c_str(), nullptr, "", keys, sizeof keys, file);
    GetPrivateProfileSectionA(section.c_str(), buf, 5, file);
    for (const auto& key : Names(keys)) {
      char value[8];
      GetPrivateProfileStringA(section.c_str(), key.c_str(), "d", value, sizeof value, file);
      GetPrivateProfileIntA(section.c_str(), key.c_str(), -1, file);
    }
    WritePrivateProfileStringA(section.c_str(), "k", "v", file);
    if (!Names(keys).empty()) WritePrivateProfileStringA(section.c_str(), keys, nullptr, file);
    WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, file);
  }
  return 0;
}
