// The application object: the one CWinApp of the program, the thread object of its GUI
// thread. It keeps the program's names and paths, the document templates, the recent-file
// list and the profile calls on the settings file, runs start-up (AfxWinMain: AfxWinInit,
// InitInstance, Run) and shut-down (ExitInstance), and takes the commands that no window or
// document handles: File New and Open, the recent files, Exit.
#pragma once
#include "framework/core/fw_string.h"
#include "framework/core/list.h"
#include "framework/core/module_state.h"
#include "framework/doc/command_line.h"
#include "framework/thread/thread.h"
#include "platform/base/msgbox_codes.h"

class CDocTemplate;
class CDocument;
class CRecentFileList;
class CCmdUI;

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)
 public:
  // Becomes AfxGetApp and the calling thread's object. `appName` null: the title from the
  // resource module at start-up.
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  // Saves the recent-file list; the code of the WM_QUIT that ended the loop.
  int ExitInstance() override;
  // Count 0: the thread's idle update; count 1: the temporary objects; more only when a
  // derived class asks for it.
  BOOL OnIdle(LONG count) override;

  HINSTANCE m_hInstance = 0;
  const char* m_lpCmdLine = "";
  int m_nCmdShow = 1;
  // Owned copies (strdup): replace them with copies of your own, the old ones freed.
  const char* m_pszAppName = nullptr;
  const char* m_pszProfileName = nullptr;  // null: the program's settings file
  const char* m_pszHelpFilePath = nullptr;
  CRecentFileList* m_pRecentFileList = nullptr;

  // Documents. Templates added belong to the application.
  void AddDocTemplate(CDocTemplate* tmpl);
  POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
  CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
  // A document already open on the path is activated; otherwise the template whose filter
  // extension matches (else the first) opens it. Null when it cannot be opened.
  virtual CDocument* OpenDocumentFile(const char* path);
  virtual void AddToRecentFileList(const char* path);
  // Asks each modified document, the active one first; FALSE as soon as one is kept open.
  BOOL SaveAllModified();
  void CloseAllDocuments(BOOL endSession);
  int GetOpenDocumentCount() const;

  void ParseCommandLine(CCommandLineInfo& info);
  // Opens what the command line asks for: a new document, or the file; FALSE when nothing
  // could be opened.
  BOOL ProcessShellCommand(CCommandLineInfo& info);

  // The settings file (m_pszProfileName, else the program's settings file).
  const char* GetProfilePath() const;
  UINT GetProfileInt(const char* section, const char* entry, int def);
  BOOL WriteProfileInt(const char* section, const char* entry, int value);
  CString GetProfileString(const char* section, const char* entry, const char* def = nullptr);
  BOOL WriteProfileString(const char* section, const char* entry, const char* value);
  // The recent-file list of `maxMRU` entries, read from the settings file.
  void LoadStdProfileSettings(UINT maxMRU = 4);
  void SaveStdProfileSettings();

  // Every box of the framework comes here: the owner is the active window, the caption the
  // application's name, and a box without an icon gets the one its buttons suggest.
  virtual int DoMessageBox(const char* prompt, UINT type, UINT helpId);
  // Asks for a file name for saving or opening. The file dialogs come with the common dialogs:
  // until then FALSE, so a document without a path cannot be saved.
  virtual BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFile,
                                CDocTemplate* tmpl);

  // Commands: the program maps File New and Open itself; the recent files and Exit are the
  // application's own.
  void OnFileNew();
  void OnFileOpen();
  void OnOpenRecentFile(UINT id);
  // The first recent-file command's update: the list fills the menu (CRecentFileList::
  // UpdateMenu); without a list the item is disabled.
  void OnUpdateRecentFileMenu(CCmdUI* ui);
  void OnAppExit();

 protected:
  CPtrList m_templateList;

  DECLARE_MESSAGE_MAP()
};

// Start-up: the instance handle, the command line and the show command go to the framework
// and the application; the resource handle, when nothing set it yet, is the loaded resource
// module; the framework's window classes and the standard controls are registered.
BOOL AfxWinInit(HINSTANCE instance, const char* cmdLine, int cmdShow);
// AfxWinInit, InitInstance (a failure destroys the main window and ends with ExitInstance),
// then Run. The program's exit code.
int AfxWinMain(HINSTANCE instance, const char* cmdLine, int cmdShow);

// A box through the application's DoMessageBox (a plain box without an application).
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
// The text of string `promptId` of the resource module.
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = (UINT)-1);
