/*
 * Holds the program-wide state and connects the application object to the subsystems that call
 * back into it. The CImageApp constructor installs the callbacks and the destructor takes out
 * those it can reset, while MakeOwned and FreeOwned manage the heap objects separately because
 * they live for a shorter time. The remaining functions choose the product variant and show the
 * splash and about box; ProductVariantInit must run before StartSplash and ProductNameStringId,
 * which read its result.
 */
#include "ui/shell/image_app.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "automation/auto_methods.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/about_box.h"
#include "foundation/ui/sysinfo_dialog.h"
#include "foundation/ui/splash.h"
#include "document/linked_image.h"
#include "io/dialogs/file_dialogs.h"
#include "io/dialogs/linked_area_dialog.h"
#include "io/import/options_step.h"
#include "io/metafile/metafile_import.h"
#include "io/plugins/plugin_menu.h"
#include "platform/kernel/sync.h"
#include "tools/tool_base.h"
#include "ui/menus/ui_manager.h"
#include "ui/options/app_globals.h"
#include "ui/shell/accessors.h"
#include "ui/shell/automation_support.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/message_boxes.h"
#include "ui/shell/preferences.h"
#include "ui/shell/stroke_variation_panel.h"

HINSTANCE g_hInstance = 0;
HMODULE g_hResModule = 0;
HWND g_hwndMain = 0;
char* g_errorCaption = nullptr;
ColorContext* g_colorContext = nullptr;
ColorContext* g_displayContext = nullptr;
char g_helpFile[MAX_PATH] = "";
UINT_PTR g_startupBusy = 0;
int g_productVariant = 0;
UINT g_clipFormat140 = 0;
int g_maskFromObjectsMode = 33275;
CFrameWnd* g_inPlaceFrameOwner = nullptr;
int g_inPlaceMenus = 0;
CImageApp* g_app = nullptr;

namespace {

constexpr UINT STR_VARIANT = 271;
constexpr UINT STR_VARIANT_NAME = 272;
constexpr UINT STR_APP_NAME = 10100;
// The two variant names string 271 may hold.
constexpr const char* VARIANT_NAMES[] = {"Limner Lite", "Limner Studio"};

// The menu bar the document windows share, which holds the plug-in filters' placeholder.
HMENU PlugInMainMenu() {
  // Looked up at each call, since the hook is installed in the constructor and there may be no UI
  // manager yet or any more; the answer is then a null menu.
  CUIManager* ui = GetUIManager();
  return ui ? ui->roleMenus[UI_MENU_MAIN] : HMENU(0);
}

HWND PlugInMainWindow() {
  CWnd* main = AfxGetMainWnd();
  return main ? main->m_hWnd : HWND(0);
}

}  // namespace

CImageApp::CImageApp() : CWinApp(nullptr) {
  // Set before the hooks go in, as some of them reach the application through g_app. The hooks are
  // only stored here and answer later, so neither the main window nor a document has to exist yet.
  g_app = this;
  ShellSetServices(IsVirtualMemoryOn, FrameWarningToFrame);
  ShellSetFrameError(FrameErrorToFrame);
  LinkedImageSetChooser(LinkedImageAreaDialog);
  ShellSetNoticeServices(NoticeAskAgain, FixedWarningToMain);
  FltSetOptionsStepSender(OptionsStepToFrame);
  FltSetOptionsAskProbe(AppMayAsk);
  FileDialogsInstall();
  MetafileInstallPlayers();
  AppInstallDocHooks(true);
  AppInstallToolHooks(true);
  AppInstallFillHooks(true);
  UiSetCurrentDocHook(GetActiveDocRecord);
  PlugInSetShellHooks(PlugInMainMenu, PlugInMainWindow);
}

// The program's allocator sets its heaps up as the program starts, so what the application
// owns is made at the start of InitInstance rather than by the static constructor.
void CImageApp::MakeOwned() {
  // The null tests let this run again without replacing what exists. A failed allocation is
  // reported and leaves the pointer null.
  if (m_lock == nullptr) {
    m_lock = new (std::nothrow) CRITICAL_SECTION;
    if (m_lock)
      InitializeCriticalSection(m_lock);
    else
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
  }
  if (m_preferences == nullptr) {
    m_preferences = new (std::nothrow) CAppPreferences;
    if (m_preferences == nullptr) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
  }
}

// The lock and the preferences go at the end of ExitInstance, while the program's allocator
// still runs; the destructor frees what is left only when no exit ran.
void CImageApp::FreeOwned() {
  // Each pointer is set to null after its delete, so the destructor can call this again after
  // ExitInstance without freeing anything twice.
  delete m_currentTool;
  m_currentTool = nullptr;
  if (m_lock) {
    // The critical section has to be deleted while its memory is still there.
    DeleteCriticalSection(m_lock);
    delete m_lock;
    m_lock = nullptr;
  }
  delete m_preferences;
  m_preferences = nullptr;
  delete m_strokeVariationDlg;
  m_strokeVariationDlg = nullptr;
}

CImageApp::~CImageApp() {
  FreeOwned();
  // The subsystems outlive this object, so they must not keep pointers to callbacks that would
  // reach it once it is gone.
  UiSetManager(nullptr);
  ShellSetServices(nullptr, nullptr);
  ShellSetFrameError(nullptr);
  LinkedImageSetChooser(nullptr);
  ShellSetNoticeServices(nullptr, nullptr);
  FltSetOptionsStepSender(nullptr);
  FltSetOptionsAskProbe(nullptr);
  PlugInSetShellHooks(nullptr, nullptr);
  AppInstallDocHooks(false);
  AppInstallToolHooks(false);
  AppInstallFillHooks(false);
  UiSetCurrentDocHook(nullptr);
  // Cleared only if it still points to this object, so that another application object's pointer
  // is left alone.
  if (g_app == this) g_app = nullptr;
}

ITypeInfo* LoadAppTypeInfo() { return AutoMethodTypeInfo(); }

// The variant is the matching name's place counted from 1: the second name gives 2, and a string
// that matches neither leaves 0. The string comes from the resources, so they must be loaded
// first.
void ProductVariantInit() {
  const std::string variant = ResLoadString(STR_VARIANT);
  g_productVariant = 0;
  for (int i = 0; i < 2; ++i)
    if (variant == VARIANT_NAMES[i]) g_productVariant = i + 1;
}

// Only variant 1 has a name string of its own; 0 and 2 share the general one.
UINT ProductNameStringId() { return g_productVariant == 1 ? STR_VARIANT_NAME : STR_APP_NAME; }

BOOL StartSplash(int show, HWND owner) {
  // The variant swaps two of the ids: variant 1 takes 213 in place of 200, and variant 2 takes 214
  // in place of 201.
  SplashDesc desc = {owner,
                     g_hResModule,
                     {2701, 2702, 2702, 0, 0, 203, g_productVariant == 1 ? 213u : 200u,
                      g_productVariant == 2 ? 214u : 201u, 204, 2, 208, 5, 283}};
  HANDLE splash = SplashStart(&desc, show);
  // The splash handle itself serves as the busy flag, and CloseSplash turns the value back into a
  // handle. A failed start stores zero, which reads as not busy.
  g_startupBusy = (UINT_PTR)splash;
  return splash != 0;
}

void CloseSplash() {
  if (g_startupBusy) SplashClose((HANDLE)g_startupBusy);
  // Zeroed after closing, so a second call does nothing.
  g_startupBusy = 0;
}

int RunAboutBox() {
  ProductInfo info = {g_hwndMain, g_hInstance, STR_APP_NAME, g_hResModule, 203, STR_APP_NAME,
                      200, 201, 202, 204, 2};
  // More: the system information, the help context its own while it shows.
  info.secondaryDialog = [](HWND about, LPARAM value) {
    // The lambda adds the template to the two values the about box passes on, and captures
    // nothing.
    return SysInfoRun(about, value, SYSINFO_TEMPLATE);
  };
  return AboutBoxRun(&info);
}
