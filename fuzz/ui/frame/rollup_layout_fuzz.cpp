// Loads any bytes as the user's roll-up layout into the program's roll-up manager over a frame
// on the headless screen, with the store's messages passed over: the windows marked shown are
// restored, every page is opened, and the layout is saved again before the manager goes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/ui/frame/layout_fuzz_screen.h"
#include "framework/doc/frame.h"
#include "ui/frame/rollups/app_rollup_manager.h"

namespace {

struct Screen {
  bool ready = false;
  std::string folder;

  Screen() {
    std::string script =
        "strings {\n  7720 \"Objects\"\n  10100 \"Limner\"\n  19475 \"Group\"\n"
        "  21913 \"Group %d\"\n}\n"
        "dialog 21710 { rect 0 0 100 40 style 0x80C80000 caption \"\" font 8 \"DejaVu Sans\" }\n";
    for (int id : {12005, 12007, 12015, 12024, 12025, 12029, 19456})
      script += "dialog " + std::to_string(id) +
                " { rect 0 0 80 40 style 0x40000000 caption \"Page\" font 8 \"DejaVu Sans\" }\n";
    folder = layout_fuzz::StartScreen(script, "rollup-layout");
    if (folder.empty()) return;
    ready = true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Screen screen;
  if (!screen.ready || size > 100000) return 0;
  const std::string path = screen.folder + "/limner/layouts/rollups.lyt";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), long(size));
  auto* frame = new CFrameWnd;
  if (!frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 640, 480})) return 0;
  {
    CAppRollupManager manager(frame->m_hWnd);
    manager.DefinePanels();
    manager.Restore();
    for (const RollupPanelDef& def : g_rollupPanelDefs) manager.OpenPanel(def.panelId);
    manager.OpenPanel(ROLLUP_GROUP_PANEL);
    layout_fuzz::Pump();
    manager.Shutdown(1);
  }
  frame->DestroyWindow();
  layout_fuzz::Pump();
  std::filesystem::remove(path);
  return 0;
}
