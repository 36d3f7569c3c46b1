// The application object: the one CImageApp of the program (g_app) with the program-wide state
// that belongs to no document, its start-up in a fixed order (every engine and subsystem, the
// main frame, the files of the command line and the start-up action), its message-loop hooks,
// its tool selection and its shut-down in a fixed order. GUI thread only.
#pragma once
#include <functional>
#include <vector>

#include "automation/recording_driver.h"
#include "framework/doc/app.h"
#include "framework/doc/ole_app.h"
#include "platform/kernel/sync.h"
#include "ui/menus/ui_manager.h"

class CAppPreferences;
class CStrokeVariationDlg;
class CCommandHistory;
struct BatchSpec;
class CDocument;
class CFrameWnd;
class CToolBase;
class CView;
class CImageDocument;
struct DocRecord;
struct FillContext;
struct PopupRecord;
struct TabletRec;
struct ColorContext;

// Program-wide handles kept by start-up.
extern HINSTANCE g_hInstance;
extern HMODULE g_hResModule;
extern HWND g_hwndMain;
extern char* g_errorCaption;
extern ColorContext* g_colorContext;
extern ColorContext* g_displayContext;
extern char g_helpFile[MAX_PATH];
// Non-zero while the splash is up and while the main window is being placed.
extern UINT_PTR g_startupBusy;
extern int g_productVariant;
extern UINT g_clipFormat140;
// The mask mode with which every mask-making command combines its result (33275 at start).
extern int g_maskFromObjectsMode;
// The in-place frame while the program is active in place; never set on this platform.
extern CFrameWnd* g_inPlaceFrameOwner;
extern int g_inPlaceMenus;

// The seven toolbox flyout groups.
inline constexpr int TOOL_GROUPS = 7;
// The ids the UI container hands to user commands.
inline constexpr UINT USER_COMMAND_FIRST = 34100, USER_COMMAND_LAST = 34300;
// Below this many free bytes on the swap folders the user is warned, once a run.
inline constexpr double LOW_SPACE_BYTES = 256.0 * 1024 * 1024;
// The idle free-space check runs at most this often.
inline constexpr DWORD FREE_SPACE_INTERVAL_MS = 5000;

class CImageApp : public CWinApp {
  DECLARE_MESSAGE_MAP()
 public:
  CImageApp();
  ~CImageApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL IsIdleMessage(MSG* msg) override;
  BOOL OnIdle(LONG count) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // In a batch, or in a run without a display, no one is there to answer a box: it goes where
  // the reports go (the standard error), answered with its default button.
  int DoMessageBox(const char* prompt, UINT type, UINT helpId) override;
  // A batch, or a run without a display: no one answers a box or a dialog.
  bool NoOneToAsk() const { return m_batch != nullptr || m_unattended; }
  virtual void WinHelp(ULONG_PTR data, UINT command);
  CDocument* OpenDocumentFile(const char* path) override;
  // File New: the new-image dialog, then a window of the image described.
  void FileNewCommand();
  // File Batch Playback: the batch dialog, without a parent, run modally.
  void OnBatchPlayback();
  // Start-up action 5003 (command 34299): the script file the settings remember runs, or, when
  // they name a folder or nothing, the script chosen in the script dialog there; the script's
  // result.
  int RunStartupScript();
  // File Open: the filter layer's open dialog, then each chosen file opened in its window, in
  // the order of the names.
  void FileOpenCommand();
  // The commands of the user-command range (34100..34300) run and update through the UI
  // container; 34299 stays the start-up script's.
  void UserCommand(UINT id);
  void UpdateUserCommand(CCmdUI* commandUi);
  // The application's own commands (ui/shell/app_commands.h).
  void AppCommand(UINT id);
  void UpdateAppCommand(CCmdUI* commandUi);
  // The tool, group, brush-variant and property-bar commands (ui/shell/tool_commands.h).
  void ToolCommand(UINT id);
  void UpdateToolCommand(CCmdUI* commandUi);
  void ToolGroupCommand(UINT id);
  void UpdateToolGroupCommand(CCmdUI* commandUi);
  void SubToolCommand(UINT id);
  void UpdateSubToolCommand(CCmdUI* commandUi);
  void PropertyBarCommand(UINT id);
  void UpdatePropertyBarCommand(CCmdUI* commandUi);
  // Opens the tool settings roll-up.
  void ToolSettingsCommand();
  // View > Objects and View > Channels open their roll-up (the document's thumbnails follow at
  // the next idle time); each item is checked while its panel is open.
  void DocumentPanelCommand(UINT id);
  // The colour, macro, library and group panels open; greyed while their page has no
  // procedure.
  void PanelCommand(UINT id);
  void UpdatePanelCommand(CCmdUI* commandUi);
  // The roll-up group menu: the chosen group's current page opens.
  void RollupGroupCommand(UINT id);
  void UpdateRollupGroupCommand(CCmdUI* commandUi);
  void UpdateDocumentPanelCommand(CCmdUI* commandUi);
  void UpdatePropBarItem(CCmdUI* commandUi);
  // The library picker for the nib tools, the variant picker for the brush families.
  void UpdatePropBarPicker(CCmdUI* commandUi);
  // The number fields stay enabled; each greys out its own fields.
  void UpdatePropBarFields(CCmdUI* commandUi);
  // The property bar's font size, font face and zoom, applied from the combo used last.
  void BarApplyCommand(UINT id);
  // The text tool's style commands; greyed while customising or without a document.
  void TextToolCommand(UINT id);
  void BarOptionCommand(UINT id);
  void UpdateBarOption(CCmdUI* commandUi);
  // The path stamp tool's placement, figure file and option commands.
  void PathStrokeCommand(UINT id);
  void UpdatePathStrokeCommand(CCmdUI* commandUi);
  void NibListCommand(UINT id);
  void UpdateNibList(CCmdUI* commandUi);
  void UpdateTextToolCommand(CCmdUI* commandUi);
  // Stretches the main window so that its frame, caption and menu bar lie off the screen, or
  // puts it back where it was.
  void ToggleFullScreen();

  CDocTemplate* GetImageTemplate() const;
  CView* GetActiveView() const;
  CImageDocument* GetActiveDocument() const;
  CDocument* OpenDocRecord(DocRecord* record);

  void SelectTool(int toolId);
  // The free bytes on the swap folders (a disk that holds both counted once); warns once a run
  // when they are below LOW_SPACE_BYTES.
  double CheckFreeSpace();

  // The start-up steps in their groups; FALSE stops start-up.
  BOOL StartEngine();
  BOOL StartUserInterface(BOOL serverStart);
  BOOL StartLateServices();
  void ShowMainWindow();
  // Opens the files of the command line; whether it named any.
  BOOL OpenCommandLine(const char* line);
  // The start-up action of key 2611 when nothing was opened on a plain start.
  void RunStartupAction();

  // Without a display: the main window closes itself once start-up is through.
  int m_closeWhenStarted = 0;
  // A run without a display: no one answers a box on the headless screen (nor in a batch).
  int m_unattended = 0;
  // The main frame is marked painted for tests on an X server (X11MarkPainted) at the first
  // idle time it is shown.
  int m_paintedMarked = 0;
  // The exit code of main: 0 after a normal run, else the code of the step that failed.
  int m_startupExitCode = 0;

  CToolBase* m_currentTool = nullptr;
  int m_toolBeforeTemporary = 0;
  int m_groupTools[TOOL_GROUPS] = {};
  COleTemplateServer m_server;
  DocRecord* m_pendingRecord = nullptr;
  int m_newDocumentRunning = 0;
  int m_toolbarModuleShutDown = 0;
  PopupRecord* m_popup = nullptr;
  TabletRec* m_tablet = nullptr;  // the pen tablet, null without one
  int m_momentaryReturnCommand = 0;
  int m_momentaryToolActive = 0;
  CAppPreferences* m_preferences = nullptr;
  int m_virtualMemoryOn = 0;
  int m_fullScreen = 0;
  char m_swapFolder1[MAX_PATH] = {};
  char m_swapFolder2[MAX_PATH] = {};
  FillContext* m_fillContext = nullptr;
  int m_customising = 0;
  CStrokeVariationDlg* m_strokeVariationDlg = nullptr;  // made on first use, owned
  CUIManager m_uiManager;
  // The recorded script and how commands go into it are g_macroScript's, made at start-up.
  int m_recordedSinceSave = 0;
  int m_specialClient = 0;
  CRecordingDriver m_dispatchDriver;  // attached to the recorded script
  CRITICAL_SECTION* m_lock = nullptr;
  // The batch of the command line (null: a run with windows) and its exit code.
  const BatchSpec* m_batch = nullptr;
  int m_batchExitCode = 0;
  double m_freeSwapBytes = 0;
  int m_lowSpaceWarned = 0;
  DWORD m_lastFreeSpaceCheck = 0;
  int m_lastFreeSpaceChecked = 0;

 private:
  void MakeOwned();
  void FreeOwned();
  // What start-up has started, undone in reverse order when a later step fails.
  void Started(const char* name, std::function<void()> undo);
  void UnwindStartup();
  BOOL StartupFailed(int exitCode);

  std::vector<std::pair<const char*, std::function<void()>>> m_startedSteps;
  int m_running = 0;  // start-up finished: ExitInstance shuts down
};

extern CImageApp* g_app;

// Where the application's help commands go: the help engine (a test puts a sink of its own).
using AppHelpProc = BOOL (*)(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data);
extern AppHelpProc g_appHelp;

// The type information of the recorded calls: the names of the automation methods.
ITypeInfo* LoadAppTypeInfo();

// Puts the application's answers into the document's shell hooks (false: the defaults again).
void AppInstallDocHooks(bool install);
// Puts the application's answers into the tools' shell hooks (false: the defaults again).
void AppInstallToolHooks(bool install);
// The current fill's ways to the application, its roll-up, the active view and the status bar.
void AppInstallFillHooks(bool install);
// The history dialog those hooks run (until it is given, the dialog answers OK).
void AppSetHistoryDialog(int (*dialog)(CImageDocument* doc, CCommandHistory* history, int mode));
// The script dialog the start-up script opens when the settings name a folder, then the script
// chosen played (its answer: 0 when nothing was chosen); until it is given, nothing opens.
void AppSetScriptChooser(int (*playChosen)(const char* folder));

// The batch dialog File Batch Playback runs (until it is given, the command does nothing).
void AppSetBatchDialog(void (*run)());

// Splash, about box and product variant.
BOOL StartSplash(int show, HWND owner);
void CloseSplash();
int RunAboutBox();
void ProductVariantInit();
UINT ProductNameStringId();
