// The job list window: a modeless dialog that lists every background job with its document,
// its name, its state and its last progress value, refreshed every 1.5 seconds, and stops,
// suspends, resumes, raises or lowers the selected job. The background-job code owns the list
// and its lock and hands them over with the calls that read and change a job; the window reads
// and changes jobs only while it holds the lock. One object serves the whole program; its
// window comes back where it was last closed. GUI thread only.
#pragma once
#include <cstdint>

#include "foundation/ui/ui_kit.h"
#include "framework/core/fw_string.h"
#include "framework/core/list.h"
#include "framework/wnd/controls.h"
#include "platform/kernel/sync.h"
#include "ui/controls/help_dlg.h"

inline constexpr UINT JOB_LIST_TEMPLATE = 21861;
inline constexpr UINT JOB_LIST_GLYPHS = 21781;  // raise at x 0, lower at x 16, 16 x 16 each
inline constexpr UINT_PTR JOB_LIST_TIMER = 27384;
inline constexpr UINT JOB_LIST_REFRESH_MS = 1500;
inline constexpr int JOB_LIST_ROW_HEIGHT = 14;
inline constexpr UINT JOB_LIST_STR_SUSPEND = 21949, JOB_LIST_STR_RESUME = 21950;
inline constexpr UINT JOB_LIST_STR_FIRST_TITLE = 21951;  // the four column titles follow
enum : int {
  JOB_LIST_HEADER = 1000,
  JOB_LIST_STOP = 1001,
  JOB_LIST_SUSPEND = 1002,
  JOB_LIST_RAISE = 1003,
  JOB_LIST_LOWER = 1004,
  JOB_LIST_ROWS = 1005,
};
inline constexpr int JOB_LIST_COLUMNS = 4;

// What a row shows of a job, and what its buttons follow.
struct JobListRow {
  CString document;
  CString name;
  UINT stateId;       // the string of its state
  int32_t suspended;
  int32_t priority;   // the worker thread's priority
  int32_t value;      // the last progress value
};

// The global job list (of job pointers), its lock, and the calls on one of its jobs.
struct JobListSource {
  CPtrList* jobs;
  CRITICAL_SECTION* lock;
  void (*read)(void* job, JobListRow* row);
  void (*stop)(void* job);
  void (*suspend)(void* job);
  void (*resume)(void* job);
  void (*raise)(void* job);
  void (*lower)(void* job);
};

// The widths of the columns for a header `width` pixels wide, and which are shown: at 300 or
// more all four, from 200 the third hidden, below that the first and the last only; the last
// takes what the others leave.
struct JobListColumns {
  int32_t width[JOB_LIST_COLUMNS];
  int32_t visible[JOB_LIST_COLUMNS];
};
JobListColumns JobListLayout(int width);

// A list box of owner-drawn rows 14 pixels high whose texts hold tab-separated columns, each
// drawn at its column's position and clipped to it.
class CColumnListBox : public CListBox {
 public:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void DrawItem(const DRAWITEMSTRUCT* item);

  int32_t m_columnX[JOB_LIST_COLUMNS] = {0, 70, 140, 210};
  int32_t m_columnCount = JOB_LIST_COLUMNS;
  int32_t m_visible[JOB_LIST_COLUMNS] = {1, 1, 1, 1};
};

class CProgressListDlg : public CHelpDlg {
 public:
  CProgressListDlg();

  // Creates the modeless window over the jobs handed over; false when it cannot be made.
  bool Show(const JobListSource& source);
  bool IsOpen() const { return m_hWnd != 0; }

  BOOL OnInitDialog() override;
  // The rows made again from the jobs, the selection kept (held to the last row).
  void Refresh();
  void LayoutColumns();
  void UpdateButtons();

  CColumnListBox m_rows;

 protected:
  bool Linked() const { return m_source.jobs && m_source.lock; }
  // The selected row's job while it is still on the list, else null; under the lock.
  void* SelectedJob() const;
  // Runs `call` on the selected job under the lock.
  void OnJob(void (*JobListSource::*call)(void*));
  void OnStop() { OnJob(&JobListSource::stop); }
  void OnSuspendResume();
  void OnRaise() { OnJob(&JobListSource::raise); }
  void OnLower() { OnJob(&JobListSource::lower); }
  void OnHeaderChanged(NMHDR* note, LRESULT* result);
  void OnSize(UINT type, int cx, int cy);
  void OnTimer(UINT_PTR id);
  void OnClose();
  void OnDestroy();
  void OnOK() override {}  // no default button: Enter does nothing
  void OnCancel() override { OnClose(); }
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  // Sets a header item's width without taking its change for the user's.
  void SetHeaderWidth(int column, int width);
  DECLARE_MESSAGE_MAP()

  JobListSource m_source = {};
  int32_t m_selection = 0;
  UiKit* m_kit = nullptr;
  int32_t m_trackHeader = 1;  // 0 while the dialog itself changes the header's items
  RECT m_margins = {0, 0, 0, 0};  // the header's left, top, right and the list's bottom margin
  SIZE m_client = {0, 0};         // the client size the buttons were last placed for
};
