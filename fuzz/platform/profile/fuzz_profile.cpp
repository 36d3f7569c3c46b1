// Reads a settings file made of the input, of up to 64 KB (the size of the largest seed): the
// listings and values at buffer sizes from one byte to more than the file, then edits of the
// file's own sections and of one of ours, each of ours checked by reading it back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/scratch_file.h"
#include "platform/profile/profile.h"

namespace {

constexpr DWORD BIG = 80 * 1024;  // more than any input
constexpr int NAMES = 4;          // sections, and keys of each, looked into

std::vector<std::string> Names(const char* list, int most) {
  std::vector<std::string> names;
  for (const char* p = list; *p && int(names.size()) < most; p += names.back().size() + 1)
    names.emplace_back(p);
  return names;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// A listing always ends in two terminators: the one behind its last name (or, when it was
// cut, behind the answer) and one at the answer.
void CheckList(const std::vector<char>& buf, DWORD size, DWORD n) {
  if (size < 2) return;
  Check(n < size && buf[n] == 0 &&
        ((n > 0 && buf[n - 1] == 0) || (n + 1 < size && buf[n + 1] == 0)));
}

std::string Read(const char* section, const char* key, const char* file) {
  static std::vector<char> value(BIG);
  DWORD n = GetPrivateProfileStringA(section, key, "none", value.data(), BIG, file);
  return std::string(value.data(), n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every input is written out and read back, in a folder of its own for the lock file that
  // goes beside it.
  static const std::string path = FuzzScratchFolder("profile") + "/fuzz.ini";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  const char* file = path.c_str();

  static std::vector<char> buf(BIG), keys(BIG);
  for (DWORD cut : {1u, 2u, 7u, 256u}) {
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buf.data(), cut, file);
    CheckList(buf, cut, n);
  }
  DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buf.data(), BIG, file);
  CheckList(buf, BIG, n);
  for (const auto& section : Names(buf.data(), NAMES)) {
    const char* s = section.c_str();
    n = GetPrivateProfileStringA(s, nullptr, "", keys.data(), BIG, file);
    CheckList(keys, BIG, n);
    for (DWORD cut : {5u, BIG})
      CheckList(buf, cut, GetPrivateProfileSectionA(s, buf.data(), cut, file));
    for (const auto& key : Names(keys.data(), NAMES)) {
      char value[8];
      Check(GetPrivateProfileStringA(s, key.c_str(), "d", value, sizeof value, file) < 8);
      Read(s, key.c_str(), file);
      GetPrivateProfileIntA(s, key.c_str(), -1, file);
    }
    WritePrivateProfileStringA(s, "k", "v", file);
    if (keys[0]) WritePrivateProfileStringA(s, keys.data(), nullptr, file);
    WritePrivateProfileStringA(s, nullptr, nullptr, file);
  }

  // Edits of a section of ours read back as written, whatever the file around them holds.
  Check(WritePrivateProfileStringA("Fuzz", "k", "v", file));
  Check(Read("fuzz", "K", file) == "v");
  Check(WritePrivateProfileStringA("Fuzz", "k", nullptr, file));
  Check(Read("Fuzz", "k", file) == "none");
  Check(WritePrivateProfileStringA("Fuzz", "j", "w", file));
  Check(WritePrivateProfileStringA("FUZZ", nullptr, nullptr, file));
  Check(Read("Fuzz", "j", file) == "none");
  return 0;
}
