// Thread objects. A worker runs a function with its parameter on a thread of its own, started
// at a given priority and optionally suspended until ResumeThread; suspension is the kernel
// layer's cooperative one, so a suspended worker stops at its next ThreadSuspendPoint (its
// progress report), never at an arbitrary point. The application object is the thread object
// of the GUI thread. A worker object deletes itself when its function returns unless
// m_bAutoDelete is cleared, in which case its owner deletes it (and the object closes the
// thread's handle).
#pragma once
#include "framework/core/exceptions.h"
#include "framework/wnd/cmd_target.h"
#include "platform/kernel/threads.h"
#include "platform/user/messages.h"

class CWnd;

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)
 public:
  typedef UINT (*ThreadProc)(LPVOID param);

  // The object of a thread the framework did not start (the application's).
  CWinThread() = default;
  CWinThread(ThreadProc proc, LPVOID param) : m_pfnThreadProc(proc), m_pThreadParams(param) {}
  ~CWinThread() override;
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;

  HANDLE m_hThread = 0;
  DWORD m_nThreadID = 0;
  BOOL m_bAutoDelete = TRUE;
  CWnd* m_pMainWnd = nullptr;  // the thread's main window: its loop ends when it goes

  // Starts the thread; with CREATE_SUSPENDED it waits for ResumeThread. FALSE when the
  // kernel cannot start one.
  BOOL CreateThread(DWORD flags = 0, SIZE_T stackSize = 0);
  // The suspend count before the call, or (DWORD)-1.
  DWORD ResumeThread();
  DWORD SuspendThread();
  BOOL SetThreadPriority(int priority);
  int GetThreadPriority() const;

  // A handler of a window of this thread raised `e` while handling `msg`: the answer the
  // message gets. User exceptions pass silently, others are reported; WM_CREATE fails.
  virtual LRESULT ProcessWndProcException(CException* e, const MSG* msg);

  // The thread's message loop: whenever the queue runs dry after a message that starts idle
  // work, OnIdle with the counts 0, 1, 2, ... until it answers FALSE; each message is
  // pre-translated, then translated and dispatched. WM_QUIT ends it with ExitInstance.
  virtual int Run();
  // Takes and handles one message; FALSE at WM_QUIT.
  virtual BOOL PumpMessage();
  // Offers the message to its window and each parent up to the main window, then, for a
  // window outside the main window, to the main window; TRUE when one of them took it.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Whether a message just handled starts idle work: not a paint, nor a mouse move that
  // repeats the last one.
  virtual BOOL IsIdleMessage(MSG* msg);
  // Count 0 updates the command state of the main window's bars (WM_IDLEUPDATECMDUI to it,
  // its descendants and the thread's other frames); count 1 deletes the temporary objects
  // of the handle maps. TRUE while there is more to do.
  virtual BOOL OnIdle(LONG count);
  // WM_QUIT's code.
  virtual int ExitInstance();

 protected:
  // Makes `thread` the calling thread's object (AfxGetThread).
  static void SetCurrent(CWinThread* thread);

 private:
  static DWORD Entry(LPVOID self);

  ThreadProc m_pfnThreadProc = nullptr;
  LPVOID m_pThreadParams = nullptr;

 protected:
  MSG m_msgCur = {};
  POINT m_ptCursorLast = {-1, -1};
  UINT m_nMsgLast = 0;
};

// A worker started at `priority`, running at once unless `flags` holds CREATE_SUSPENDED;
// null when it cannot be started.
CWinThread* AfxBeginThread(CWinThread::ThreadProc proc, LPVOID param,
                           int priority = THREAD_PRIORITY_NORMAL, SIZE_T stackSize = 0,
                           DWORD flags = 0);
// The calling thread's object, null on a thread without one.
CWinThread* AfxGetThread();
// The calling thread's main window.
CWnd* AfxGetMainWnd();
// What ProcessWndProcException does for a thread without an object.
LRESULT FwProcessWndProcException(CException* e, const MSG* msg);
// The calling thread's PreTranslateMessage and IsIdleMessage; for a thread without an object,
// the walk up the window's parents and the plain idle test.
BOOL FwPreTranslateMessage(MSG* msg);
BOOL FwIsIdleMessage(MSG* msg);
