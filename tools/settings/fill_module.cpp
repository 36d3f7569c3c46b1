/*
 * Holds the fill module's shared state: the user count of the fill interface, the resources opened
 * for the dialogs, the folder paths and the message hook. FillUiStartup does its work on the first
 * user and FillUiShutdown undoes it on the last, while FillResourcesOpen holds a single one of
 * those references until FillResourcesClose gives it back.
 */
#include "tools/settings/fill_module.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/app_handles.h"
#include "foundation/install.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/ui_kit.h"
#include "foundation/ui/ui_startup.h"
#include "platform/profile/folders.h"
#include "platform/user/cursor.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "platform/user/window.h"
#include "tools/settings/pattern_import.h"
#include "tools/settings/pattern_library.h"
#include "tools/settings/texture_library.h"
#include "ui/controls/value_field_api.h"

namespace {

inline constexpr UINT STR_FILL_CAPTION = 22864;

int g_uiUsers = 0;
UiKit* g_uiKit2 = nullptr;
bool g_resourcesOpen = false;
bool g_texturesOpened = false;  // the texture libraries are set up once a run
std::string g_fillFolder, g_dataFolder, g_listFile;
int (*g_messageHook)(const char*, UINT) = nullptr;

// The stop bar paints nothing until the fountain dialog gives it a face.
LRESULT StopBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterStopBar() {
  WNDCLASSA wc = {};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = StopBarProc;
  wc.hInstance = AppGetInstance();
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  // A window class takes a system colour as its index plus one, since a zero brush means no
  // background.
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = FILL_STOP_BAR_CLASS;
  return RegisterClassA(&wc) != 0;
}

std::string UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored. The home folder is joined without a separator, so it has
  // to end in a slash already.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/";
  const std::string home = ProfileHomeFolder();
  return home.empty() ? std::string() : home + ".local/share/";
}

}  // namespace

int FillUiStartup(int withTextures) {
  if (g_uiUsers > 0) {
    ++g_uiUsers;
  } else {
    // A failure here returns before the count is set, so the next call tries the whole start
    // again.
    if (!UiStartup()) return 0;
    VfRegisterClass();
    g_uiKit2 = UiKitCreate(AppGetInstance());
    RegisterStopBar();
    FillFoldersInit();
    // The library lies in the fill folder: its count is read once the folder is known, so that
    // a two-colour fill loaded with the settings finds its pattern.
    PatternLibraryOpen();
    g_uiUsers = 1;
  }
  // Stands outside the first-user branch, so a later caller that wants textures gets them although
  // the interface is already running.
  if (withTextures && !g_texturesOpened) {
    g_texturesOpened = true;
    TextureLibrariesInit();  // a missing library file is reported, once
  }
  return 1;
}

void FillUiShutdown() {
  if (g_uiUsers == 0 || --g_uiUsers > 0) return;
  PatternImportShutdown();
  if (g_uiKit2) UiKitDestroy(g_uiKit2);
  g_uiKit2 = nullptr;
  UiShutdown();
  VfUnregisterClass();
  UnregisterClassA(FILL_STOP_BAR_CLASS, AppGetInstance());
}

int FillUiUsers() { return g_uiUsers; }

void FillResourcesOpen(int withTextures) {
  if (g_resourcesOpen) return;
  const int started = FillUiStartup(withTextures);
  // When the interface was already running, FillUiStartup has only counted, so the library is
  // opened here as well.
  PatternLibraryOpen();
  // Set on success alone, so that FillResourcesClose gives back a reference that was really taken.
  if (started) g_resourcesOpen = true;
}

void FillResourcesClose() {
  if (!g_resourcesOpen) return;
  PatternLibraryClose();
  FillUiShutdown();
  g_resourcesOpen = false;
}

int FillResourcesAreOpen() { return g_resourcesOpen ? 1 : 0; }

int FillFoldersInit() {
  // Cleared first, so a failure leaves all three empty and not stale. Pointers handed out earlier
  // by FillFolder and its siblings do not outlive this call. With the user folder /x/ the list
  // file becomes /x/limner/fills/patternlist.ini.
  g_fillFolder.clear();
  g_dataFolder.clear();
  g_listFile.clear();
  const std::string user = UserDataFolder();
  char data[260] = "";
  if (user.empty() || InstGetDataDir(data, sizeof data) <= 0) return 0;
  g_fillFolder = user + "limner/fills/";
  g_dataFolder = std::string(data);
  if (g_dataFolder.back() != '/') g_dataFolder += '/';
  g_dataFolder += "fills/";
  g_listFile = g_fillFolder + "patternlist.ini";
  return 1;
}

const char* FillFolder() { return g_fillFolder.c_str(); }
const char* FillDataFolder() { return g_dataFolder.c_str(); }
const char* FillPatternListFile() { return g_listFile.c_str(); }

int FillMessage(const char* text, UINT flags) {
  const std::string caption = ResLoadString(STR_FILL_CAPTION);
  return FillMessageCaptioned(text, caption.c_str(), flags);
}

int FillMessageCaptioned(const char* text, const char* caption, UINT flags) {
  // The hook gets the caller's flags unchanged, without the caption or the task-modal flag added
  // below.
  if (g_messageHook) return g_messageHook(text, flags);
  // The box has no owner window, so task-modal is what disables the thread's other top-level
  // windows while it is open.
  if (!(flags & MB_SYSTEMMODAL)) flags |= MB_TASKMODAL;
  return ReportMessageBox(0, text, caption, flags);
}

void FillMessageSetHook(int (*hook)(const char* text, UINT flags)) { g_messageHook = hook; }
