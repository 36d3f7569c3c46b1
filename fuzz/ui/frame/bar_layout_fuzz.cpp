// Loads any bytes as the user's toolbar layout (first byte even) or pane-bar layout (odd) into
// a new frame on the headless screen, with the store's messages passed over: the toolbars are
// built, docked in their rows or floated, the pane bar filled; what loaded is saved again, and
// the frame goes with its bars.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/ui/frame/layout_fuzz_screen.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/pane_bar.h"
#include "ui/frame/toolbars/button_item.h"
#include "ui/frame/toolbars/frame_bar_list.h"
#include "ui/frame/toolbars/toolbar_module.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/frame/toolbars/toolbar_set.h"

namespace {

constexpr UINT CMD_A = 41001, CMD_B = 41002, CMD_C = 41003, CMD_D = 41004;

const BarItemDesc ITEMS[] = {
    {0, 0, CreateSeparatorItem, 0, 0},
    {CMD_A, 0, CreateTextButtonItem, 0, 0},
    {CMD_B, 0, CreateToggleButtonItem, 0, 1},
    {CMD_C, 0, CreateBarItem, 0, 2},
    {CMD_D, CMD_C, CreateTextButtonItem, 0, 3},
};
constexpr UINT STRIPS[5] = {501, 502, 0, 0, 0};
constexpr int PANE_IDS[] = {int(CMD_A), -1, int(CMD_B)};

struct Screen {
  bool ready = false;
  std::string folder;

  Screen() {
    const std::string images = std::string(LIMNER_SOURCE_DIR) + "/res/images/";
    const std::string script =
        "bitmap 501 \"" + images + "glyphs_24.bmp\"\nbitmap 502 \"" + images + "glyphs_16.bmp\"\n"
        "strings {\n  100 \"Fuzz\"\n  10100 \"Limner\"\n}\nmenu 100 {\n  popup \"&File\" {\n"
        "    item 0xE100 \"&New\"\n  }\n}\naccelerators 100 {\n  key 0x4E 0xE100 control\n}\n";
    folder = layout_fuzz::StartScreen(script, "bar-layout");
    if (folder.empty()) return;
    InitToolbarModule(ITEMS, int(std::size(ITEMS)), nullptr, 0, STRIPS, 0);
    const int standard[] = {int(CMD_A), 0, int(CMD_B), int(CMD_D)};
    RegisterToolbar("Standard", 201, standard, 4, 0x1, nullptr, 0);
    RegisterToolbar("Left", 202, standard, 2, 0x201, nullptr, 0);
    RegisterToolbar("Floating", 203, standard, 1, 0x801, nullptr, 0);
    ready = true;
  }
};

// A frame on the headless screen for one input.
CMDIFrameBase* MakeFrame() {
  auto* frame = new CMDIFrameBase;
  if (!frame->LoadFrame(100)) return nullptr;  // the frame has deleted itself
  frame->MoveWindow(0, 0, 640, 480);
  frame->ShowWindow(SW_SHOW);
  frame->EnableDocking(CBRS_ALIGN_ANY);
  return frame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Screen screen;
  if (!screen.ready || size == 0 || size > 100000) return 0;
  const bool toolbars = (data[0] & 1) == 0;
  const std::string path = screen.folder + "/limner/layouts/" + (toolbars ? "toolbars" : "panebar") + ".lyt";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), long(size - 1));
  CMDIFrameBase* frame = MakeFrame();
  if (frame == nullptr) return 0;
  if (toolbars) {
    ToolbarsLoad(frame);
    ToolbarsSave(frame);
  } else {
    CPaneBar pane;
    if (pane.Create(frame)) {
      pane.LoadLayout(PANE_IDS, int(std::size(PANE_IDS)), 1);
      pane.SaveLayout(frame);
      pane.DestroyWindow();
    }
  }
  frame->DestroyWindow();  // its toolbars and their list with it
  layout_fuzz::Pump();
  std::filesystem::remove(path);
  return 0;
}
