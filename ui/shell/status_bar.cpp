/*
 * Shows the progress of long operations in the main frame's status bar and keeps the program's
 * status text. The free functions look the bar up anew on each call and pass the work to it. A
 * progress runs from BeginProgress through repeated StepProgress calls to EndProgress, with
 * m_progressKind at -1 while none runs; the steps also handle waiting messages, since the message
 * loop may be held up. Status text goes into g_statusText, from which the text pane reads it, and
 * the bars are then updated at once.
 */
#include "ui/shell/status_bar.h"

#include <cstring>
#include <span>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "foundation/res_string.h"
#include "foundation/ui/wait_cursor.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wm_entries.h"
#include "platform/backend/keys.h"
#include "platform/base/trace.h"
#include "platform/user/queue.h"
#include "tools/settings/prop_bar_state.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/shell/accessors.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/status_items.h"
#include "ui/shell/status_swatches.h"
#include "ui/shell/zoom_box.h"

IMPLEMENT_DYNAMIC(CAppStatusBar, CPaneBar)

BEGIN_MESSAGE_MAP(CAppStatusBar, CPaneBar)
  ON_CONTROL(CBN_SELENDOK, ID_ZOOM_BOX, &CAppStatusBar::OnZoomChosen)
END_MESSAGE_MAP()

char g_statusText[STATUS_TEXT_CHARS];
char g_statusScratch[STATUS_SCRATCH_CHARS];

namespace {

constexpr int ZOOM_BOX_WIDTH = 90;

}  // namespace

CAppStatusBar::CAppStatusBar() = default;

CAppStatusBar::~CAppStatusBar() { delete m_zoomBox; }

BOOL CAppStatusBar::Create(CWnd* frame) {
  if (!CPaneBar::Create(frame)) return FALSE;
  m_zoomBox = new CZoomBox;
  // A zoom box whose window cannot be made is left out of the layout and the bar is still created;
  // the object stays with the bar until the destructor deletes it.
  if (m_zoomBox->Create(this)) SetRightWindow(m_zoomBox, ZOOM_BOX_WIDTH);
  AddStatusItemKinds();
  return TRUE;
}

void CAppStatusBar::OnCreated() { ShowStatusBar(1); }

void CAppStatusBar::OnZoomChosen() {
  if (m_zoomBox) m_zoomBox->ApplyChoice();
}

int CAppStatusBar::BeginProgress(int kind) {
  // The wait cursor is taken only when no progress runs. A second begin just changes the kind, so
  // the single WaitCursorEnd in EndProgress stays in balance.
  if (m_progressKind == -1) WaitCursorBegin();
  m_progressKind = kind;
  if (!IsWindowVisible()) return 1;
  // A pane already shown is used again.
  if (m_progressPane == nullptr) {
    const PaneCreateParams params = {kind == 2 ? 14u : 13u, 0, 0, 1};
    m_progressPane =
        static_cast<CProgressPaneWnd*>(AddPaneWindow(RUNTIME_CLASS(CProgressPaneWnd), &params));
  }
  if (m_progressPane) m_progressPane->SetRange(0, 100);
  m_escPressed = 0;
  return 1;
}

int CAppStatusBar::StepProgress(int percent) {
  if (!IsWindowVisible()) return 1;
  if (percent == -1) {
    EndProgress();
    return 0;
  }
  // A step without a begin starts the progress itself, with kind 1 when there is no document. Its
  // percentage is not drawn: a first step of 40 only opens the pane, and a second step of 40
  // differs from the stored 0 and moves the bar.
  if (m_progressKind == -1) {
    CImageDocument* doc = ::GetActiveDocument();
    BeginProgress(doc ? doc->GetProgressMode() : 1);
    m_lastPercent = 0;
  } else {
    WaitCursorAnimate();
    if (percent != m_lastPercent && m_progressPane) {
      m_progressPane->SetPos(percent);
      // Painted straight away, because a paint message would otherwise wait until messages are
      // next handled. Repeated percentages skip this: steps of 10, 10 and 11 paint twice.
      m_progressPane->UpdateWindow();
      m_lastPercent = percent;
    }
  }
  return PumpProgressMessages();
}

int CAppStatusBar::PumpProgressMessages() {
  // A background job's step drops the keys; work in the foreground drops all the user's input,
  // keys and mouse, so that nothing given meanwhile runs once the work is done. What the user
  // gave before the work began (before the message loop took the message that started it) stays
  // queued for the loop.
  struct Range {
    UINT first, last;
  };
  static constexpr Range JOB_INPUT[] = {{WM_KEYDOWN, WM_KEYDOWN}, {WM_KEYUP, WM_KEYUP}};
  static constexpr Range ALL_INPUT[] = {{WM_KEYFIRST, WM_KEYLAST},
                                        {WM_MOUSEFIRST, WM_MOUSEHWHEEL},
                                        {WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK}};
  const std::span<const Range> input =
      m_jobStep ? std::span<const Range>(JOB_INPUT) : std::span<const Range>(ALL_INPUT);
  MSG msg;
  for (const Range& r : input) {
    while (PeekMessageA(&msg, 0, r.first, r.last, PM_REMOVE | PM_NOYIELD | PM_INPUT_SINCE_GET)) {
      TRACE("progress step drops 0x%04x 0x%02x", msg.message, (unsigned)msg.wParam & 0xFF);
      // Either half of an Esc press raises the flag, so a release alone is enough to stop the
      // work. Only the key-down is counted below, so a press with its release adds one to
      // m_escapesSeen, not two.
      if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam == VK_ESCAPE)
        m_escPressed = 1;
      if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) ++m_escapesSeen;
    }
  }
  // This takes the messages of the bar and its child windows only, which keeps the progress pane
  // and the zoom box alive during the work; other windows' messages stay queued.
  while (PeekMessageA(&msg, m_hWnd, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    if (IsDialogMessageA(m_hWnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // The message loop is held up by work in the foreground: the windows are painted from here.
  if (!m_jobStep)
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) ::UpdateWindow(main->m_hWnd);
  // The flag is not cleared here, so after an Esc the later steps of a kind 1 progress go on
  // answering 0 until it is reset. Other kinds continue, and their caller can ask
  // StatusProgressCancelled.
  return m_progressKind == 1 && m_escPressed ? 0 : 1;
}

// May be called when no progress runs: the wait cursor is then left alone. The Esc flag is lost
// here, so StatusProgressCancelled has to be asked before the end; m_escapesSeen is kept, so that
// a caller can compare it before and after several progresses.
int CAppStatusBar::EndProgress() {
  if (m_progressKind != -1) WaitCursorEnd();
  if (m_progressPane) {
    m_progressPane->StopProgress();
    RemovePaneWindow(m_progressPane);
    m_progressPane = nullptr;
  }
  m_progressKind = -1;
  m_lastPercent = 0;
  m_escPressed = 0;
  return 1;
}

void CAppStatusBar::UpdateIndicators() {
  const DocRecord* record = GetActiveDocRecord();
  // Without an active document all three flags become 0. The link and frame sequence panes report
  // two of them as their state.
  g_propBarState.maskPresent = record && record->mask ? 1 : 0;
  g_propBarState.frameSeqPresent = record && record->frames ? 1 : 0;
  g_propBarState.linkedPresent = record && record->linkedImage ? 1 : 0;
  if (m_hWnd) Invalidate(FALSE);
}

CAppStatusBar* GetAppStatusBar() {
  CWnd* main = AfxGetMainWnd();
  // The class check is what makes the cast below valid. The bar is a member of the frame and so
  // exists before its window does, hence the separate test of m_hWnd.
  if (main == nullptr || !main->IsKindOf(RUNTIME_CLASS(CMainFrame))) return nullptr;
  CAppStatusBar* bar = &static_cast<CMainFrame*>(main)->m_statusBar;
  return bar->m_hWnd ? bar : nullptr;
}

int StatusProgressBegin(int kind) {
  CAppStatusBar* bar = GetAppStatusBar();
  return bar ? bar->BeginProgress(kind) : 0;
}

int StatusProgressStep(int percent) {
  CAppStatusBar* bar = GetAppStatusBar();
  // Without a bar the answer is 1, so that an operation runs on instead of taking the missing bar
  // for a stop.
  return bar ? bar->StepProgress(percent) : 1;
}

int StatusProgressStepOfJob(int percent) {
  CAppStatusBar* bar = GetAppStatusBar();
  if (bar == nullptr) return 1;
  // Raised only around this one step, so that PumpProgressMessages spares the mouse input and
  // skips painting the main window; left raised, it would make the next foreground step behave
  // like a job's.
  bar->m_jobStep = true;
  const int answer = bar->StepProgress(percent);
  bar->m_jobStep = false;
  return answer;
}

int StatusProgressEnd() {
  CAppStatusBar* bar = GetAppStatusBar();
  return bar ? bar->EndProgress() : 0;
}

int StatusProgressActive() {
  CAppStatusBar* bar = GetAppStatusBar();
  return bar && bar->IsProgressActive() ? 1 : 0;
}

int StatusProgressCancelled() {
  CAppStatusBar* bar = GetAppStatusBar();
  return bar ? bar->m_escPressed : 0;
}

unsigned StatusEscapesSeen() {
  CAppStatusBar* bar = GetAppStatusBar();
  return bar ? bar->m_escapesSeen : 0;
}

void ShowStatusBar(int show) {
  CWnd* main = AfxGetMainWnd();
  if (CAppStatusBar* bar = GetAppStatusBar())
    static_cast<CFrameWnd*>(main)->ShowControlBar(bar, show, FALSE);
}

int IsStatusBarVisible() {
  CAppStatusBar* bar = GetAppStatusBar();
  return bar && bar->IsWindowVisible() ? 1 : 0;
}

void SetStatusText(const char* text) {
  if (GetAppStatusBar()) StatusTextStore(text);
}

// The status-text panes take the text in their next update: a hidden bar shows it once it is
// shown again.
void StatusTextStore(const char* text) {
  // A caller may pass g_statusText itself, having changed it in place. Copying it onto itself
  // would be undefined for strncpy, so only the update is done.
  if (text != g_statusText) {
    strncpy(g_statusText, text ? text : "", STATUS_TEXT_CHARS - 1);
    g_statusText[STATUS_TEXT_CHARS - 1] = 0;
  }
  UpdateBarsNow(1, PropBarUpdateTarget());
}

void SetStatusTextId(UINT id) {
  // Id 0 keeps the present text. Otherwise g_statusScratch is overwritten, and the text is cut to
  // 255 characters, fewer than the 511 that SetStatusText can hold.
  if (id == 0 || GetAppStatusBar() == nullptr) return;
  strncpy(g_statusScratch, ResLoadString(id), STATUS_SCRATCH_CHARS - 1);
  g_statusScratch[STATUS_SCRATCH_CHARS - 1] = 0;
  SetStatusText(g_statusScratch);
}

const char* GetStatusText() { return g_statusText; }

void StatusBarUpdateIndicators() {
  if (CAppStatusBar* bar = GetAppStatusBar()) bar->UpdateIndicators();
}

// A raised flag also takes back a token still held from the last refresh, so that its holder
// renders the new change instead of clearing the flag as the end of the last one.
void StatusBarInvalidate(int panes) {
  // The bits combine: 5 renders the paint and fill swatches again and leaves the paper swatch as
  // it is.
  if (panes & 1) {
    g_propBarState.paintDirty = 1;
    g_paintSwatchToken = 0;
  }
  if (panes & 2) {
    g_propBarState.paperDirty = 1;
    g_paperSwatchToken = 0;
  }
  if (panes & 4) {
    g_propBarState.fillDirty = 1;
    g_fillSwatchToken = 0;
  }
}
