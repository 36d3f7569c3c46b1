// Shut-down: ExitInstance in its fixed order, after a run that started fully. After a failed
// start-up what had started was already undone in reverse order.
#include <cstdlib>
#include <string>
#include <vector>

#include "automation/auto_shell.h"
#include "automation/macro_script.h"
#include "automation/script_player.h"
#include "color/pal_custom.h"
#include "color/ui/color_ui_context.h"
#include "document/commands/background_job.h"
#include "document/commands/file_lock.h"
#include "document/commands/undo_settings.h"
#include "document/doc_record.h"
#include "document/interaction/handles.h"
#include "document/interaction/marquee.h"
#include "document/transfer/clip_owner.h"
#include "document/transfer/clip_record.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/temp_storage.h"
#include "foundation/ui/app_services.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_startup.h"
#include "framework/doc/recent_files.h"
#include "io/export/postscript.h"
#include "io/export/print_document.h"
#include "io/import/filter_layer.h"
#include "io/plugins/plugins.h"
#include "platform/base/codepage.h"
#include "framework/wnd/wnd.h"
#include "platform/kernel/sync.h"
#include "platform/profile/profile.h"
#include "platform/tablet/tablet.h"
#include "raster/cache/tile_cache.h"
#include "raster/kernels/engine.h"
#include "render/rp_engine.h"
#include "tools/settings/fill_context.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/pages/page_previews.h"
#include "tools/tool_base.h"
#include "tools/tool_settings.h"
#include "ui/controls/control_classes.h"
#include "ui/controls/item_list.h"
#include "ui/controls/ruler.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/app_globals.h"
#include "ui/options/noise_image.h"
#include "ui/shell/accessors.h"
#include "ui/shell/automation_support.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/preferences.h"
#include "ui/shell/shell_classes.h"
#include "ui/shell/startup_steps.h"
#include "ui/shell/tools.h"
#include "ui/shell/view_paint.h"

namespace {

constexpr UINT STR_PLACEMENT_SECTION = 2648;
// Start-up takes the filter layer twice: with the engines and before the command line.
constexpr int STARTUP_FILTER_USERS = 2;

// This run's recent files first, then those another run wrote meanwhile, as far as they fit.
void MergeRecentFiles(CRecentFileList* list) {
  std::vector<std::string> mine;
  for (int i = 0; i < list->GetSize(); ++i)
    if (!(*list)[i].IsEmpty()) mine.emplace_back((const char*)(*list)[i]);
  list->ReadList();
  for (auto it = mine.rbegin(); it != mine.rend(); ++it) list->Add(it->c_str());
}

}  // namespace

int CImageApp::ExitInstance() {
  if (!m_running) {
    CWinApp::ExitInstance();
    FreeOwned();
    return m_startupExitCode;
  }
  m_running = 0;
  // Every settings write of the exit, each rereading the file, goes under one hold of the
  // settings folder's lock, so that another run exiting at once cannot interleave with it.
  const ProfileFileLock settingsLock(IniGetPath());
  // 1-3: the clipboard, the custom palette, the job list, the file lock, the text font.
  ShellRun("OleFlushClipboard", [] { OleFlushClipboard(); });
  ShellRun("PalCustomSave", [] {
    if (PalCustomChanged(g_colorContext)) PalCustomSave(g_colorContext);
  });
  ShellRun("ProgressListShutdown", [] {
    ProgressListShutdown();
    FileLockFree();
    TextFontSave();
  });
  // 4-5: the current tool (its settings kept) and the help window.
  ShellRun("CurrentToolFinish", [this] {
    ToolStateSave(GetToolState());
    CurrentToolFinish();
    delete m_currentTool;
    m_currentTool = nullptr;
    ToolStateFreeImages(GetToolState());
  });
  ShellRun("HelpQuit", [] {
    CWnd* frame = GetActiveFrame();
    UiHelpQuit(frame ? frame->m_hWnd : 0, g_helpFile);
  });
  // 6-8: settings of the display, the handles, the colours, the plug-ins and undo; the pop-up,
  // the palette, the marquee and the previews; the program's clipboard copy.
  ShellRun("SaveSettings", [] {
    SaveDisplayColors();
    FreeHandleResources();
    SaveCurrentColors();
    PlugInSaveFolders();
    SaveUndoSettings();
  });
  ShellRun("PopupDestroy", [this] {
    PopupDestroy(m_popup);
    m_popup = nullptr;
    RestoreScreenPalette();
    SaveMarqueeSettings();
    ExportPostScriptExit();
    PrintDocumentExit();
    PreviewImageFree();
    FreeToolPageImages();
    UiNoiseImageFree();
  });
  ShellRun("FreeClipRecord", [] {
    // What other programs may still paste is rendered before the record goes.
    ClipOwnerClose();
    if (g_clipRecord) DocFree(&g_clipRecord);
  });
  // 9: the fills, the filter layer, automation, rendering, colour, storage and the UI library.
  ShellRun("FillSettingsExit", [this] {
    FillSettingsExit();
    FillContextDestroy(m_fillContext);
    m_fillContext = nullptr;
  });
  ShellRun("FilterLayerExit", [] {
    for (int i = 0; i < STARTUP_FILTER_USERS; ++i) FilterLayerExit();
  });
  ShellRun("AutoExit", [] {
    AppStopAutomation();
    AutoExit();
  });
  ShellRun("RpEngineStop", [] { RpEngineStop(); });
  ShellRun("ColorUiContextFree", [] {
    ColorUiContextFree(g_colorContext);
    g_colorContext = g_displayContext = nullptr;
    ShellDisplayFree();
  });
  ShellRun("TempStorageShutdown", [] { TempStorageShutdown(); });
  ShellRun("UiShutdown", [] { UiShutdown(); });
  // 10: the pen tablet, the window classes and dialog placement.
  ShellRun("TabletDestroy", [this] {
    TabletDestroy(m_tablet);
    m_tablet = nullptr;
  });
  ShellRun("UnregisterClasses", [] {
    VfUnregisterClass();
    ShellUnregisterImageView();
    RulerUnregisterClass(g_hInstance, g_hResModule);
    ItemListUnregister();
    char section[64];
    lstrcpynA(section, ResLoadString(STR_PLACEMENT_SECTION), sizeof section);
    PlacementRemoveModule(g_hInstance, IniGetPath(), section);
  });
  // 11: the auxiliary module, the tile cache and the raster engine.
  ShellRun("AuxModuleShutdown", [] { AuxModuleShutdown(); });
  ShellRun("TileCacheStop", [this] {
    if (m_virtualMemoryOn) TileCacheStop();
  });
  ShellRun("ImgEngineStop", [] { ImgEngineStop(); });
  // 12: the caption, the object option and the preferences.
  ShellRun("SavePreferences", [this] {
    std::free(g_errorCaption);
    g_errorCaption = nullptr;
    UiStateSave();
    if (m_preferences) m_preferences->Save();
  });
  // 13: the recorder's history, the program-wide lock and the preferences.
  ShellRun("FreeHistory", [this] {
    AutoSupportShutdown();
    m_dispatchDriver.DetachDispatch();
    MacroScriptFree(g_macroScript);
    g_macroScript = nullptr;
    FreeOwned();
  });
  // 14: the framework's exit writes the recent files, merged with another run's.
  int code = 0;
  ShellRun("CWinApp::ExitInstance", [&] {
    if (m_pRecentFileList) MergeRecentFiles(m_pRecentFileList);
    code = CWinApp::ExitInstance();
  });
  return m_batch ? m_batchExitCode : code;
}
