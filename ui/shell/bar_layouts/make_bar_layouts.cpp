// Writes the built-in bar layouts of the resource module: the program's registered toolbars and
// its default status bar are built in a main frame on the headless screen, as the program
// builds them at its first start, and written by the program's own writers: layout 4000 (the
// toolbar stream of today's version), 202 (the pane-bar stream) and 100 (the same toolbars in
// the record of version 5, against which an old user file is merged).
// Usage: limner-bar-layouts <resource module without them> <output folder>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/res_module.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_startup.h"
#include "framework/core/mem_file.h"
#include "framework/doc/app.h"
#include "framework/wnd/wnd.h"
#include "platform/controls/controls.h"
#include "platform/user/queue.h"
#include "tools/settings/toolbox.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/frame/toolbars/toolbar_module.h"
#include "ui/frame/toolbars/toolbar_set.h"
#include "ui/frame/toolbars/toolbar_stream.h"
#include "ui/shell/image_app.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/status_items.h"

namespace {

constexpr int VERSION_5 = 5;

void Pump() {
  MSG msg;
  for (int limit = 10000; limit > 0 && PeekMessageA(&msg, 0, 0, 0, PM_REMOVE); --limit) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file && std::fclose(file) != 0) return false;
  if (!written) std::fprintf(stderr, "limner-bar-layouts: %s cannot be written\n", path.c_str());
  return written;
}

// The toolbar stream of version 5 holding the descriptions that `current`, a toolbar stream
// of today's version, gives.
bool Version5Layout(const std::vector<uint8_t>& current, std::vector<uint8_t>* bytes) {
  std::vector<uint8_t> copy = current;
  CMemFile file(copy.data(), UINT(copy.size()));
  std::vector<CToolbarDesc*> descs;
  bool read = false;
  try {
    CArchive ar(&file, CArchive::load);
    read = LayoutStreamHeader(ar, LAYOUT_TOOLBAR_STREAM, LAYOUT_KEY_TOOLBARS, 0) == LAYOUT_VERSION_CURRENT;
    if (read) ToolbarDescsRead(ar, descs);
  } catch (CException&) {
    read = false;
  }
  const bool written = read && LayoutStreamBytes(LAYOUT_TOOLBAR_STREAM, LAYOUT_KEY_TOOLBARS, VERSION_5,
                                                 [&](CArchive& ar) {
                                                   ar << int32_t(descs.size());
                                                   for (CToolbarDesc* desc : descs) ToolbarRecordWriteV5(ar, *desc);
                                                 },
                                                 bytes);
  ToolbarDescsFree(descs);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: limner-bar-layouts <resource module> <output folder>\n");
    return 2;
  }
  if (ResLoadModule(argv[1]) == 0) {
    std::fprintf(stderr, "limner-bar-layouts: %s cannot be loaded\n", argv[1]);
    return 1;
  }
  g_hResModule = g_resModule;
  AfxSetResourceHandle(g_resModule);
  CWinApp app;
  // The bars' fonts come with the UI library.
  if (!ControlsRegisterClasses() || !AfxWinInit(0, "", SW_HIDE) || !UiStartup()) return 1;

  // As the main frame's creation does it: the status bar, docking, then the toolbars.
  ToolboxCreateButtons(&app);
  auto* frame = new CMDIFrameBase;
  if (!frame->LoadFrame(IDR_MAINFRAME)) return 1;
  // Where a first start puts the frame (without settings, the screen less a margin), since the
  // status bar's items are laid out along its width.
  MainPlacement placement;
  IniLoadMainPlacement(&placement);
  frame->MoveWindow(placement.left, placement.top, placement.width, placement.height);
  CAppStatusBar statusBar;
  if (!statusBar.Create(frame)) return 1;
  statusBar.OnCreated();
  statusBar.LoadLayout(g_statusBarIds, g_statusBarIdCount, 0);
  frame->EnableDocking(CBRS_ALIGN_ANY);
  ToolbarsLoad(frame);
  frame->ShowWindow(SW_SHOW);
  frame->RecalcLayout();
  Pump();

  std::vector<uint8_t> toolbars, panes, old;
  const bool made =
      LayoutStreamBytes(LAYOUT_TOOLBAR_STREAM, LAYOUT_KEY_TOOLBARS, LAYOUT_VERSION_CURRENT,
                        [&](CArchive& ar) { ToolbarsWrite(ar, frame); }, &toolbars) &&
      LayoutStreamBytes(LAYOUT_PANEBAR_STREAM, LAYOUT_KEY_PANEBAR, LAYOUT_VERSION_CURRENT,
                        [&](CArchive& ar) { statusBar.WriteDesc(ar); }, &panes) &&
      Version5Layout(toolbars, &old);
  frame->DestroyWindow();
  Pump();
  ShutdownToolbarModule();
  UiShutdown();
  if (!made) {
    std::fprintf(stderr, "limner-bar-layouts: the layouts cannot be written\n");
    return 1;
  }
  const std::string folder = argv[2];
  return WriteBytes(folder + "/bar_layout_4000.lyt", toolbars) &&
                 WriteBytes(folder + "/bar_layout_202.lyt", panes) &&
                 WriteBytes(folder + "/bar_layout_100.lyt", old)
             ? 0
             : 1;
}
