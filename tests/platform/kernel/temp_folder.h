// A fresh folder under the system's temporary folder for one test, removed with its files.
#pragma once
#include <string>

struct TempFolder {
  TempFolder();
  ~TempFolder();
  std::string File(const char* name) const { return path + "/" + name; }
  std::string path;
};
