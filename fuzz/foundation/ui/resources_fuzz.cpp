// Reads any bytes as a resource module the way the user-interface library reads its resources:
// each bitmap through the kit's loader, which maps its colour table, and each help table of
// type 4096 through the help engine for a control of a dialog of that module.
#include <cstdint>
#include <vector>

#include "foundation/ui/context_help.h"
#include "foundation/ui/ui_kit.h"
#include "platform/gdi/objects.h"
#include "platform/help/help.h"
#include "platform/resource/module_file.h"
#include "platform/resource/resource.h"
#include "platform/user/window.h"

namespace {

HWND Window(HINSTANCE module, HWND parent, int id) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "FuzzDialog";
    UserRegisterSystemClass(&wc);
    registered = true;
  }
  return CreateWindowExA(0, "FuzzDialog", "", parent ? WS_CHILD : WS_POPUP, 0, 0, 20, 20, parent,
                         (HMENU)(UINT_PTR)id, module, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResModuleFile file;
  if (!ResModuleFileParse(std::vector<uint8_t>(data, data + size), &file)) return 0;
  const HMODULE module = ResModuleOpenMemory(data, size);
  static HelpRecorder recorder;
  HelpSetRecorder(&recorder);
  for (const ResEntry& entry : file.entries) {
    if (entry.type == RT_BITMAP) {
      UiColorMapEntry map[UI_KIT_SYS_MAP_COUNT];
      for (int i = 0; i < UI_KIT_SYS_MAP_COUNT; ++i) map[i] = g_uiKitSysColorMap[i];
      const HBITMAP bitmap =
          UiLoadMappedBitmap(module, entry.id, map, UI_KIT_SYS_MAP_COUNT, 0, 0);
      if (bitmap) DeleteObject(bitmap);
    } else if (entry.type == HELP_TABLE_TYPE) {
      const HWND dialog = Window(module, 0, 0);
      const HWND control = Window(module, dialog, int(entry.id & 0xFFFF));
      const HELPINFO info = {sizeof(HELPINFO), HELPINFO_WINDOW, int(entry.id), control, 0, {0, 0}};
      HelpWhatsThis(module, "/fuzz.hlp", 0, &info, int(entry.id));
      WinHelpA(0, nullptr, HELP_QUIT, 0);
      DestroyWindow(dialog);
    }
  }
  recorder.popups.clear();
  HelpSetRecorder(nullptr);
  ResModuleClose(module);
  return 0;
}
