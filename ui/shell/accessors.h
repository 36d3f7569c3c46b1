// The accessors the whole program uses on the application: its frame window, the active view,
// document and document record, the current tool, the preferences, commands to the frame,
// document windows for records, iteration over the open documents and the message pump.
#pragma once
#include "platform/base/types.h"

class CAppPreferences;
class CDocument;
class CFrameWnd;
class CImageDocument;
class CToolBase;
class CView;
class CWnd;
struct DocRecord;

// The in-place frame while active in place, else the framework's main window.
CWnd* GetActiveFrame();
CView* GetActiveView();
CImageDocument* GetActiveDocument();
DocRecord* GetActiveDocRecord();
CToolBase* GetCurrentTool();
CAppPreferences* GetPreferences();
// WM_COMMAND with the id (high word 1) to the frame; the result (0 without a frame).
LRESULT SendFrameCommand(UINT id);
BOOL PostFrameCommand(UINT id);
// Message 1245 for the record: sent (wParam 0) or posted (wParam 1; the frame then frees the
// record when it cannot open a window for it).
LRESULT OpenDocWindow(DocRecord* record);
BOOL PostOpenDocWindow(DocRecord* record);
DocRecord* GetPendingDocRecord();
void SetPendingDocRecord(DocRecord* record);
int CountDocuments();
// The records of the open image documents in turn; null at the end.
DocRecord* GetFirstDocRecord(void** position);
DocRecord* GetNextDocRecord(void** position);
void UpdateAllDocuments();
// Handles one waiting message, or runs the idle work when none waits; 0 when the program is
// to end (the quit message posted again).
int AppPumpMessage();
int IsVirtualMemoryOn();

// Program messages of the frame windows.
inline constexpr UINT WM_APP_WARNING = 1241;
inline constexpr UINT WM_APP_ERROR = 1242;
inline constexpr UINT WM_APP_OPEN_DOC_WINDOW = 1245;
