// Takes the records the commands hand to the shell to open in a window, for as long as it
// lives; frees them and puts the shell's hooks back when it goes.
#pragma once
#include <vector>

#include "document/doc_record.h"
#include "document/docclass/shell_hooks.h"

namespace cmd_test {

class OpenedWindows {
 public:
  OpenedWindows() : previous_(ShellSetHooks(nullptr)) {
    hooks_ = previous_ ? *previous_ : ShellHooks{};
    hooks_.openDocWindow = [](DocRecord* record) {
      Records().push_back(record);
      return 1;
    };
    ShellSetHooks(&hooks_);
  }
  ~OpenedWindows() {
    for (DocRecord* r : Records()) DocFree(&r);
    Records().clear();
    ShellSetHooks(previous_);
  }
  OpenedWindows(const OpenedWindows&) = delete;
  OpenedWindows& operator=(const OpenedWindows&) = delete;

  static std::vector<DocRecord*>& Records() {
    static std::vector<DocRecord*> opened;
    return opened;
  }

 private:
  const ShellHooks* previous_;
  ShellHooks hooks_;
};

}  // namespace cmd_test
