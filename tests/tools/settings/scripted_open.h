// The image open dialog stood in for by a script: each opening notes the folder it starts in
// and answers the chosen file, or cancels when none is chosen. Set g_open to a script and
// ImportSetOpenDialog(ScriptedOpen) for the test's run.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/memory.h"
#include "io/filter/filter_request.h"
#include "io/import/open_dialog.h"

struct OpenScript {
  std::string chosen;  // empty: cancelled
  std::vector<std::string> starts;
};
inline OpenScript* g_open = nullptr;

inline int ScriptedOpen(FilterRequest* request, HWND, OpenDialogSetup* setup) {
  g_open->starts.push_back(setup->path);
  if (g_open->chosen.empty()) return 0;
  auto* name = static_cast<char*>(MemAlloc(g_open->chosen.size() + 2));
  std::memcpy(name, g_open->chosen.c_str(), g_open->chosen.size() + 1);
  name[g_open->chosen.size() + 1] = 0;
  request->fileName = name;
  return 1;
}
