// Start-up: InitInstance and its groups of steps. Each step passes the step hook by its name;
// what has started is noted with its undo, so that a failing step shuts down in reverse order
// what came up before it.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "automation/auto_shell.h"
#include "automation/command_history.h"
#include "automation/macro_script.h"
#include "automation/script_player.h"
#include "color/ui/clr_context.h"
#include "color/ui/color_ui_context.h"
#include "document/commands/background_job.h"
#include "document/commands/file_lock.h"
#include "document/commands/undo_settings.h"
#include "document/docclass/image_document.h"
#include "document/interaction/handles.h"
#include "document/interaction/marquee.h"
#include "document/paths/path_collection.h"
#include "document/transfer/clip_native.h"
#include "foundation/app_folders.h"
#include "foundation/install.h"
#include "foundation/install_check.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/report.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/temp_storage.h"
#include "foundation/ui/app_services.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/splash.h"
#include "foundation/ui/ui_startup.h"
#include "foundation/ui/wait_cursor.h"
#include "framework/doc/recent_files.h"
#include "framework/core/module_state.h"
#include "io/dialogs/filter_settings.h"
#include "io/filter/read_ahead.h"
#include "io/import/filter_layer.h"
#include "io/plugins/plugins.h"
#include "platform/base/codepage.h"
#include "platform/tablet/tablet.h"
#include "platform/user/clipboard.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/cache/tile_settings.h"
#include "raster/kernels/engine.h"
#include "render/rp_engine.h"
#include "tools/settings/fill_context.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/fountain_fill.h"
#include "tools/settings/toolbox.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"
#include "ui/controls/color_ramp.h"
#include "ui/controls/control_classes.h"
#include "ui/controls/item_list.h"
#include "ui/controls/hue_ramp_item.h"
#include "ui/controls/rollup_access.h"
#include "ui/controls/ruler.h"
#include "ui/controls/cell_list.h"
#include "ui/controls/scroll_panel.h"
#include "ui/controls/value_field_api.h"
#include "ui/frame/rollups/app_rollup_manager.h"
#include "ui/shell/rollup_commands.h"
#include "platform/comctl/tab.h"
#include "platform/comctl/trackbar.h"
#include "ui/menus/command_providers.h"
#include "ui/menus/key_names.h"
#include "ui/menus/menu_layout.h"
#include "ui/menus/ui_record.h"
#include "ui/options/app_globals.h"
#include "ui/options/noise_image.h"
#include "ui/shell/accessors.h"
#include "ui/shell/auto_save.h"
#include "ui/shell/automation_support.h"
#include "ui/shell/batch.h"
#include "ui/shell/exit_codes.h"
#include "ui/shell/image_app.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/preferences.h"
#include "ui/shell/range_slider.h"
#include "ui/shell/shell_classes.h"
#include "ui/shell/startup_steps.h"
#include "ui/shell/tile_loader.h"
#include "ui/shell/view_paint.h"

namespace {

constexpr UINT STR_ERROR_CAPTION = 2;
constexpr UINT STR_OLE_FAILED = 100;
constexpr UINT STR_CLIP_FORMAT_125 = 125;
constexpr UINT STR_CLIP_FORMAT_140 = 140;
constexpr UINT STR_APP_NAME = 10100;
constexpr UINT STR_FILTER_NAME = 4500;
constexpr UINT STR_PLACEMENT_SECTION = 2648;
constexpr int MAIN_TEMPLATE_ID = 10221;
constexpr UINT RECENT_FILES = 4;
constexpr DWORD MAIN_FRAME_STYLE = 0xCF8000;
constexpr UINT SPLASH_TOOLBOX = 284, SPLASH_PLUGINS = 285, SPLASH_UI = 286, SPLASH_COLOURS = 287,
               SPLASH_FRAME = 288, SPLASH_SERVICES = 289;
constexpr DWORD UI_FLAG_DIALOG_FONT = 2;
constexpr int PALETTE_KIND_START = 5;

// The built-in layouts of the current version (layer 3) and of the oldest (layer 0); no
// command of an older layout has changed its id yet.
constexpr int TOOLBAR_LAYOUT = 4000, MENU_LAYOUT = 201, BAR_LAYOUT = 202, OLD_TOOLBAR_LAYOUT = 100;
constexpr UINT CONTEXT_MENUS = 10131;
constexpr UINT MAIN_KEYS = 10222, TEXT_TOOL_KEYS = 10229;
constexpr int TOOL_GROUP_IDS_FIRST = 5760, TOOL_GROUP_IDS_LAST = 5790;

// What the application folder record points to lives as long as the program.
char g_configFolder[MAX_PATH];
char g_folderTextA[21];
char g_folderTextB[21];
std::string g_appTitle;

char* Copy(const char* text) { return strdup(text ? text : ""); }

void Replace(const char** member, const char* text) {
  std::free(const_cast<char*>(*member));
  *member = Copy(text);
}

// The folders and texts of the installation for the user-interface environment.
void SetAppFolders(LPCSTR settings) {
  InstGetConfigDir(g_configFolder, MAX_PATH);
  DWORD size = sizeof g_folderTextA;
  if (!InstGetRegTextA(g_folderTextA, &size)) g_folderTextA[0] = 0;
  size = sizeof g_folderTextB;
  if (!InstGetRegTextB(g_folderTextB, &size)) g_folderTextB[0] = 0;
  g_appTitle = ResLoadString(STR_APP_NAME);
  AppFolders folders;
  AppFoldersClear(&folders);
  folders.settingsPath = settings;
  folders.configFolder = g_configFolder;
  folders.textA = g_folderTextA;
  folders.title = g_appTitle.c_str();
  folders.textB = g_folderTextB;
  folders.templateId = MAIN_TEMPLATE_ID;
  AppFoldersSet(&folders);
}

void SplashStatus(BOOL serverStart, UINT text) {
  if (!serverStart && g_startupBusy) SplashSetStatus((HANDLE)g_startupBusy, text);
}

// A step that must succeed failed: the report of code 5000.
int ReportStepFailed(int line) {
  ReportError(REPORT_CODE_STARTUP, __FILE__, line, g_errorCaption, 0);
  return 0;
}

}  // namespace

void CImageApp::Started(const char* name, std::function<void()> undo) {
  m_startedSteps.emplace_back(name, std::move(undo));
}

void CImageApp::UnwindStartup() {
  while (!m_startedSteps.empty()) {
    auto [name, undo] = std::move(m_startedSteps.back());
    m_startedSteps.pop_back();
    const std::string step = std::string("undo ") + name;
    ShellStep(step.c_str());
    undo();
  }
}

BOOL CImageApp::StartupFailed(int exitCode) {
  m_startupExitCode = exitCode;
  UnwindStartup();
  return FALSE;
}

BOOL CImageApp::InitInstance() {
  // 1-2: the instance and the resource module (which reports its own absence); the reporter's
  // texts come from it.
  MakeOwned();
  // The settings sheet's pages once more: the filter manager is a static object of a library of
  // its own, made after this application object in the program, and its making cleared the
  // page switches that the constructor's install of the file dialogs set.
  FilterSettingsOfferPages();
  ShellRun("StoreInstance", [&] { g_hInstance = m_hInstance; });
  if (!ShellRun("ResLoadModule", [&] { return ResLoadModule(RES_MODULE_NAME) != 0; }))
    return StartupFailed(SHELL_EXIT_RESOURCES);
  g_hResModule = g_resModule;
  AfxSetResourceHandle(g_hResModule);
  ReportErrorInit();
  std::free(g_errorText);
  g_errorText = Copy(ResLoadString(REPORT_STR_ERROR_TEXT));
  // 3: the clipboard formats.
  ShellRun("RegisterClipboardFormat", [&] {
    if (!g_clipFormat125) g_clipFormat125 = RegisterClipboardFormatA(ResLoadString(STR_CLIP_FORMAT_125));
    if (!g_clipFormat140) g_clipFormat140 = RegisterClipboardFormatA(ResLoadString(STR_CLIP_FORMAT_140));
  });
  // 4: the user's folders and the installation, each with its own messages.
  if (!ShellRun("InstCheckUserFolders", [] { return InstCheckUserFolders(); }))
    return StartupFailed(SHELL_EXIT_FOLDERS);
  if (!ShellRun("InstStartup", [] { return InstStartup(); }))
    return StartupFailed(SHELL_EXIT_INSTALLATION);
  LPCSTR settings = IniGetPath();
  if (!settings[0]) {
    ReportStepFailed(__LINE__);
    return StartupFailed(SHELL_EXIT_STARTUP_STEP);
  }
  // 5-7: the program-wide state (no current tool yet), the preferences and the names.
  ShellRun("UiStateInit", [] {
    UiStateInit();
    g_currentToolId = 0;
  });
  ShellRun("PreferencesLoad", [&] {
    if (m_preferences) m_preferences->Load();
  });
  ShellRun("SetAppNames", [&] {
    Replace(&m_pszAppName, ResLoadString(STR_APP_NAME));
    Replace(&m_pszProfileName, settings);
  });
  // 8-9: OLE, the controls and the recent files.
  if (!ShellRun("AfxOleInit", [] { return AfxOleInit(); })) {
    AfxMessageBox(STR_OLE_FAILED);
    return StartupFailed(SHELL_EXIT_STARTUP_STEP);
  }
  ShellRun("LoadStdProfileSettings", [&] {
    AfxEnableControlContainer();
    Enable3dControls();
    LoadStdProfileSettings(RECENT_FILES);
  });
  // A failed start leaves the recent files as they are on disk.
  Started("LoadStdProfileSettings", [this] {
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
  });
  // 10: the application folders and the UI container.
  ShellRun("AppFoldersSet", [&] {
    SetAppFolders(settings);
    m_uiManager.UiManagerInit(MAIN_TEMPLATE_ID);
  });
  // 11: the two document templates.
  if (!ShellRun("AddDocTemplate", [this] {
        CImageDocTemplate* image = new (std::nothrow)
            CImageDocTemplate(IDR_IMAGE_TYPE, RUNTIME_CLASS(CImageDocument),
                              RUNTIME_CLASS(CDocChildFrame), RUNTIME_CLASS(CImageView));
        if (image == nullptr) return 0;
        AddDocTemplate(image);
        UiSetDocTemplate(image);
        CImageDocTemplate* paths = new (std::nothrow)
            CImageDocTemplate(IDR_PATH_TYPE, RUNTIME_CLASS(CPathCollection),
                              RUNTIME_CLASS(CDocChildFrame), RUNTIME_CLASS(CImageView));
        if (paths == nullptr) return 0;
        AddDocTemplate(paths);
        return 1;
      })) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return StartupFailed(SHELL_EXIT_STARTUP_STEP);
  }
  // 12-13: no tool yet; the class factories (never an embedded or automation start here).
  ShellRun("ClearCurrentTool", [this] {
    m_currentTool = nullptr;
    m_toolBeforeTemporary = 0;
  });
  BOOL serverStart = FALSE;
  ShellRun("RegisterAll", [&] {
    COleTemplateServer::RegisterAll();
    serverStart = AfxRunEmbedded() || AfxRunAutomated();
    m_server.ConnectTemplate(nullptr, GetImageTemplate(), FALSE);
  });
  // 14-16: the wait cursor, the engines and the user interface.
  ShellRun("WaitCursorBegin", [] { WaitCursorBegin(); });
  Started("WaitCursorBegin", [] { WaitCursorEnd(); });
  if (!ShellRun("StartEngine", [this] { return StartEngine(); }))
    return StartupFailed(SHELL_EXIT_STARTUP_STEP);
  if (!ShellRun("StartUserInterface", [&] { return StartUserInterface(serverStart); }))
    return StartupFailed(SHELL_EXIT_STARTUP_STEP);
  SplashStatus(serverStart, SPLASH_FRAME);
  // 17-18: the main frame.
  if (!ShellRun("LoadFrame", [this] {
        CMainFrame* frame = new (std::nothrow) CMainFrame;
        if (frame == nullptr) {
          ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
          return 0;
        }
        m_pMainWnd = frame;
        // A frame that cannot be made deletes itself.
        if (frame->LoadFrame(IDR_MAINFRAME, MAIN_FRAME_STYLE)) {
          AutoSaveStart(frame->m_hWnd);
          return 1;
        }
        m_pMainWnd = nullptr;
        return 0;
      }))
    return StartupFailed(SHELL_EXIT_STARTUP_STEP);
  Started("LoadFrame", [this] {
    if (m_pMainWnd) m_pMainWnd->DestroyWindow();
    m_pMainWnd = nullptr;
    g_hwndMain = 0;
  });
  // 19-20: the late services.
  if (!ShellRun("StartLateServices", [this] { return StartLateServices(); }))
    return StartupFailed(SHELL_EXIT_STARTUP_STEP);
  SplashStatus(serverStart, SPLASH_SERVICES);
  // 21-23: the shell's file types, the help path.
  ShellRun("EnableShellOpen", [this] {
    EnableShellOpen();
    RegisterShellFileTypes(TRUE);
    DragAcceptFiles(m_pMainWnd, TRUE);
  });
  if (!serverStart) ShellRun("UpdateRegistry", [this] { m_server.UpdateRegistry(); });
  ShellRun("SetHelpPath", [this] {
    Replace(&m_pszHelpFilePath, g_helpFile);
    m_pendingRecord = nullptr;
  });
  // 24: the recorded script with its history, and the dispatch driver bound to it.
  if (!ShellRun("CommandHistory", [this] {
        g_macroScript = MacroScriptCreate(LoadAppTypeInfo());
        if (g_macroScript == nullptr) return 0;
        m_dispatchDriver.AttachDispatch(g_macroScript->script, FALSE);
        AutoSupportStartup(m_pMainWnd ? m_pMainWnd->m_hWnd : 0, nullptr);
        return 1;
      })) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return StartupFailed(SHELL_EXIT_STARTUP_STEP);
  }
  Started("CommandHistory", [this] {
    AutoSupportShutdown();
    m_dispatchDriver.DetachDispatch();
    MacroScriptFree(g_macroScript);
    g_macroScript = nullptr;
  });
  // 25: the extra library exists only for a platform this program does not run on.
  // 26: the plug-in filters.
  if (m_preferences && m_preferences->m_pluginFilters)
    ShellRun("PlugInLoadFilters", [&] {
      SplashStatus(serverStart, SPLASH_PLUGINS);
      PlugInLoadFilters();
    });
  // 27: the main window shows.
  if (!serverStart)
    ShellRun("ShowMainWindow", [this] {
      CloseSplash();
      ShowMainWindow();
    });
  // 28: the filter layer for the files of the command line and File Open.
  if (!ShellRun("FilterLayerInit", [] { return FilterLayerInit(g_colorContext); }))
    return StartupFailed(SHELL_EXIT_STARTUP_STEP);
  Started("FilterLayerInit", [] { FilterLayerExit(); });
  // 29: the arrow again.
  ShellRun("WaitCursorEnd", [] {
    WaitCursorEnd();
    SetCursor(LoadCursorA(0, IDC_ARROW));
  });
  // Start-up is through: from here on ExitInstance shuts everything down in its own order.
  m_startedSteps.clear();
  m_running = 1;
  // A batch plays its scripts on its files in place of the command line and the start-up
  // action; the main window then closes.
  if (m_batch) {
    ShellRun("Batch", [this] { m_batchExitCode = BatchRun(*m_batch); });
    return TRUE;
  }
  // 30-32: the command line, the start-up action, the free space.
  BOOL opened = FALSE;
  ShellRun("OpenCommandLine", [&] { opened = OpenCommandLine(m_lpCmdLine); });
  // A file read ahead that the command line's opens did not take is not wanted.
  FltReadAheadDrop();
  const int show = m_nCmdShow;
  if (!opened && !serverStart && show != SW_HIDE && show != SW_SHOWMINIMIZED &&
      show != SW_MINIMIZE && show != SW_SHOWMINNOACTIVE)
    ShellRun("StartupAction", [this] { RunStartupAction(); });
  ShellRun("CheckFreeSpace", [this] { CheckFreeSpace(); });
  return TRUE;
}

BOOL CImageApp::StartEngine() {
  if (!ShellRun("ImgEngineStart", [] { return ImgEngineStart(); })) return FALSE;
  Started("ImgEngineStart", [] { ImgEngineStop(); });
  ShellRun("UiNoiseImageInit", [] { UiNoiseImageInit(); });
  Started("UiNoiseImageInit", [] { UiNoiseImageFree(); });
  const TileCacheSettings tiles = TileCacheReadSettings();
  m_virtualMemoryOn = tiles.engineOn;
  lstrcpynA(m_swapFolder1, tiles.swapFolder1.c_str(), MAX_PATH);
  lstrcpynA(m_swapFolder2, tiles.swapFolder2.c_str(), MAX_PATH);
  if (!m_virtualMemoryOn) return TRUE;
  if (!ShellRun("TileCacheStart", [] { return TileCacheStartFromSettings(TileLoaderCallback); }))
    return FALSE;
  Started("TileCacheStart", [] { TileCacheStop(); });
  TileLoaderSetFailureNotice([] {
    if (g_hwndMain) ::PostMessageA(g_hwndMain, WM_APP_TILES_FAILED, 0, 0);
  });
  return TRUE;
}

BOOL CImageApp::StartUserInterface(BOOL serverStart) {
  // A step that must succeed reports code 5000 when it fails.
  auto must = [](const char* step, auto&& run, int line) {
    return ShellRun(step, run) ? 1 : ReportStepFailed(line);
  };
  // 1-3: the splash, the job list, the file lock, the caption and the variant.
  if (!serverStart) ShellRun("StartSplash", [this] { StartSplash(m_nCmdShow, GetDesktopWindow()); });
  Started("StartSplash", [] { CloseSplash(); });
  ShellRun("ProgressListStartup", [] {
    ProgressListStartup();
    FileLockInit();
  });
  Started("ProgressListStartup", [] {
    FileLockFree();
    ProgressListShutdown();
  });
  ShellRun("ProductVariantInit", [&] {
    std::free(g_errorCaption);
    g_errorCaption = Copy(ResLoadString(STR_ERROR_CAPTION));
    UiSetFlags(UI_FLAG_DIALOG_FONT, 1);
    ProductVariantInit();
    SplashStatus(serverStart, SPLASH_UI);
  });
  // 4: the UI library and the window classes.
  if (!must("UiStartup", [] { return UiStartup(); }, __LINE__)) return FALSE;
  Started("UiStartup", [] { UiShutdown(); });
  if (!must("VfRegisterClass", [] { return VfRegisterClass(); }, __LINE__)) return FALSE;
  Started("VfRegisterClass", [] { VfUnregisterClass(); });
  if (!must("RulerRegisterClass", [] { return RulerRegisterClass(g_hInstance, g_hResModule); },
            __LINE__))
    return FALSE;
  Started("RulerRegisterClass", [] { RulerUnregisterClass(g_hInstance, g_hResModule); });
  if (ShellRun("ImageViewRegister", [] { return ShellRegisterImageView(); }))
    Started("ImageViewRegister", [] { ShellUnregisterImageView(); });
  if (!must("ItemWndRegisterClass", [] { return ItemWndRegisterClass(); }, __LINE__)) return FALSE;
  if (!must("ScrollPanelClassRegister", [] { return ScrollPanelClassRegister(); }, __LINE__)) return FALSE;
  if (!must("ItemListRegister", [] { return ItemListRegister(); }, __LINE__)) return FALSE;
  Started("ItemListRegister", [] { ItemListUnregister(); });
  if (!must("ColorRampRegister", [] { return ColorRampRegister(); }, __LINE__)) return FALSE;
  Started("ColorRampRegister", [] { ColorRampUnregister(); });
  if (!must("RampItemRegister", [] { return RampItemRegister(); }, __LINE__)) return FALSE;
  Started("RampItemRegister", [] { RampItemUnregister(); });
  if (!must("RangeSliderRegister", [] { return BOOL(RangeSliderRegister(g_hInstance) != 0); },
            __LINE__))
    return FALSE;
  ShellRun("GridRegisterClass", [] { return GridRegisterClass(); });
  ShellRun("TabRegisterClass", [] { return TabRegisterClass(); });
  ShellRun("CellListRegisterClass", [] { return CellListRegisterClass(); });
  // Dialog templates name the slider's class (the objects panel's opacity), so it is there
  // before the first of them opens, whatever bar made a slider of its own.
  ShellRun("TrackbarRegisterClass", [] { return TrackbarRegisterClass(); });
  // 5: the UI container: the keys of the layout, the layout versions, the user commands from
  // the script folder, the context menus, the command database and the tool groups.
  ShellRun("UiManagerSetup", [this] {
    KeyCharTableBuild();
    CUIManager& ui = m_uiManager;
    ui.UiSetLayer(3, TOOLBAR_LAYOUT, MENU_LAYOUT, BAR_LAYOUT, nullptr, 0);
    ui.UiSetLayer(0, OLD_TOOLBAR_LAYOUT, 0, 0, nullptr, 0);
    ui.UiCreateUserCommands(USER_COMMAND_FIRST, USER_COMMAND_LAST);
    ui.UiAddCommandProvider(RUNTIME_CLASS(CConfiguredScriptRecord));
    ui.UiCreateContextMenus(IDR_IMAGE_TYPE, CONTEXT_MENUS);
    ui.messageWindow.inPlaceActive = [] { return BOOL(g_inPlaceFrameOwner != nullptr); };
    ui.UiCreateCommandDatabase(MAIN_KEYS, 0, 0, TEXT_TOOL_KEYS);
    ui.UiSetGroupIds(TOOL_GROUP_IDS_FIRST, TOOL_GROUP_IDS_LAST);
  });
  // 6: the toolbox buttons and the tool of each group.
  ShellRun("ToolboxCreateButtons", [&] {
    Enable3dControls();
    ToolboxCreateButtons(this);
    for (int i = 0; i < TOOL_GROUPS; ++i) m_groupTools[i] = ToolGroupDefault(i + 1);
    SplashStatus(serverStart, SPLASH_TOOLBOX);
  });
  // 7: the colour context.
  if (!must("ColorUiContextCreate", [] {
        g_colorContext = ColorUiContextCreate(0, IniGetPath(), PALETTE_KIND_START, nullptr);
        return g_colorContext != nullptr;
      }, __LINE__))
    return FALSE;
  Started("ColorUiContextCreate", [] {
    ColorUiContextFree(g_colorContext);
    g_colorContext = g_displayContext = nullptr;
  });
  SplashStatus(serverStart, SPLASH_COLOURS);
  // 8: the fill context, which may be missing.
  ShellRun("FillContextCreate", [this] {
    m_fillContext = FillContextCreate(g_colorContext);
    if (m_fillContext == nullptr) return;
    FillContextSetName(m_fillContext, ResLoadString(STR_FILTER_NAME));
    FillContextSetAngleSnap(m_fillContext, FILL_DEFAULT_ANGLE_SNAP);
    FillContextSetDefaultSteps(m_fillContext, FILL_DEFAULT_STEPS);
    FillContextSetMaxSteps(m_fillContext, FOUNTAIN_MAX_FILL_STEPS);
    FillContextSetOption(m_fillContext, 1);
    FillContextSetRasterPreviews(m_fillContext, 1);
  });
  Started("FillContextCreate", [this] {
    FillContextDestroy(m_fillContext);
    m_fillContext = nullptr;
  });
  // 9-10: the filter layer and the auxiliary module.
  if (!ShellRun("FilterLayerInit", [] { return FilterLayerInit(g_colorContext); })) return FALSE;
  Started("FilterLayerInit", [] { FilterLayerExit(); });
  ShellRun("AuxModuleStartup", [] {
    char name[64];
    lstrcpynA(name, ResLoadString(STR_FILTER_NAME), sizeof name);
    AuxModuleStartup(IniGetPath(), name, g_colorContext);
  });
  Started("AuxModuleStartup", [] { AuxModuleShutdown(); });
  return TRUE;
}

BOOL CImageApp::StartLateServices() {
  auto must = [](const char* step, auto&& run, int line) {
    return ShellRun(step, run) ? 1 : ReportStepFailed(line);
  };
  // 1-2: the main window, and the colour context told of it.
  ShellRun("SetMainWindow", [this] {
    CWnd* frame = m_pMainWnd;
    g_hwndMain = frame ? frame->m_hWnd : 0;
    g_displayContext = ClrContextAttachWindow(g_colorContext, g_hwndMain);
  });
  // 3-4: the temporary storage and the display colours.
  if (!must("TempStorageStartup", [] { return TempStorageStartup(); }, __LINE__)) return FALSE;
  Started("TempStorageStartup", [] { TempStorageShutdown(); });
  if (!must("LoadDisplayColors", [] { return LoadDisplayColors(); }, __LINE__)) return FALSE;
  // 5: dialog placement in the settings file.
  ShellRun("PlacementAddModule", [] {
    char section[64];
    lstrcpynA(section, ResLoadString(STR_PLACEMENT_SECTION), sizeof section);
    PlacementAddModule(g_hInstance, IniGetPath(), section);
    PlacementEnable(g_hInstance, 1);
  });
  Started("PlacementAddModule", [] {
    char section[64];
    lstrcpynA(section, ResLoadString(STR_PLACEMENT_SECTION), sizeof section);
    PlacementRemoveModule(g_hInstance, IniGetPath(), section);
  });
  // The pen tablet for the main window, kept to the end; null without one.
  ShellRun("TabletCreate", [this] { m_tablet = TabletCreate(g_hwndMain); });
  Started("TabletCreate", [this] {
    TabletDestroy(m_tablet);
    m_tablet = nullptr;
  });
  // 6-7: the view preferences, the text font, the current colours and the fill settings.
  if (!must("ViewPrefsLoad", [] { return ViewPrefsLoad(); }, __LINE__)) return FALSE;
  if (!must("TextFontLoad", [] { return TextFontLoad(); }, __LINE__)) return FALSE;
  if (!must("LoadCurrentColors", [] { return LoadCurrentColors(); }, __LINE__)) return FALSE;
  if (!must("FillSettingsStartup", [] { return FillSettingsStartup(); }, __LINE__)) return FALSE;
  // 8: the handles and the automation support: its main window, the server's hooks and every
  // library's method rows.
  ShellRun("LoadHandleResources", [] {
    LoadHandleResources();
    AutoSetMainWindow(g_hwndMain);
    AppStartAutomation();
  });
  Started("LoadHandleResources", [] {
    AppStopAutomation();
    FreeHandleResources();
  });
  // 9: the rendering engine.
  if (!must("RpEngineStart", [] { return RpEngineStart(); }, __LINE__)) return FALSE;
  Started("RpEngineStart", [] { RpEngineStop(); });
  // 10: the rest of the program-wide state.
  ShellRun("LateState", [this] {
    g_maskFromObjectsMode = 33275;
    UiMakeHelpPath(g_helpFile);
    m_popup = PopupCreate(g_hwndMain);
    ToolDefaultsLoad(GetToolState());
    m_momentaryReturnCommand = 0;
    m_momentaryToolActive = 0;
    LoadUndoSettings();
    LoadMarqueeSettings();
    MenuLayoutRestore(0, 1);
    g_rollupHost = nullptr;
    IgnoreFpSignal();
  });
  Started("LateState", [this] {
    PopupDestroy(m_popup);
    m_popup = nullptr;
  });
  return TRUE;
}

void CImageApp::ShowMainWindow() {
  CWnd* main = m_pMainWnd;
  if (main == nullptr) return;
  g_startupBusy = 1;
  MainPlacement placement;
  IniLoadMainPlacement(&placement);
  RECT r = {placement.left, placement.top, placement.left + placement.width,
            placement.top + placement.height};
  RECT work;
  if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
    // Right and bottom at most the work area's, then left and top at least its.
    if (r.right > work.right) r.left -= r.right - work.right, r.right = work.right;
    if (r.bottom > work.bottom) r.top -= r.bottom - work.bottom, r.bottom = work.bottom;
    if (r.left < work.left) r.left = work.left;
    if (r.top < work.top) r.top = work.top;
  }
  main->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
  int show = m_nCmdShow;
  if (placement.maximised && (show == SW_SHOWNORMAL || show == SW_SHOWNOACTIVATE))
    show = SW_SHOWMAXIMIZED;
  main->ShowWindow(show);
  // Quit in full screen: the program comes back in it, from the saved rectangle.
  if (placement.secondFlag && !m_fullScreen) ToggleFullScreen();
  main->UpdateWindow();
  g_startupBusy = 0;
  if (CWnd* frame = GetActiveFrame()) {
    ::SetFocus(frame->m_hWnd);
    ::PostMessageA(frame->m_hWnd, WM_QUERYNEWPALETTE, 0, 0);
  }
  if (g_rollupHost == nullptr) {
    CAppRollupManager* manager = new (std::nothrow) CAppRollupManager(g_hwndMain);
    if (manager == nullptr) {
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
      return;
    }
    manager->DefinePanels();
    ShellSetPanelProcedures(manager);
    manager->Restore();
    g_rollupHost = manager;
  }
}
