// The status bar of the main frame: a pane bar of the application's panes (the status text,
// swatch, read-outs and indicators; the prompt of the menu item highlighted in their place), the
// zoom box at its right end and, while a long operation runs, a progress pane over the whole
// bar. The free functions find the main frame's bar themselves and do nothing (answering their
// neutral value) without one.
#pragma once
#include "platform/base/types.h"
#include "ui/frame/pane_bar.h"

class CZoomBox;

class CAppStatusBar : public CPaneBar {
  DECLARE_DYNAMIC(CAppStatusBar)
 public:
  CAppStatusBar();
  ~CAppStatusBar() override;
  // The bar in `frame` with its zoom box.
  BOOL Create(CWnd* frame);
  // Shows the bar once the frame has made it.
  void OnCreated();

  // Kind 1: Esc stops the operation; kind 2: Esc is only noted.
  int BeginProgress(int kind);
  // 1 to go on, 0 to stop; -1 ends the progress.
  int StepProgress(int percent);
  int EndProgress();
  bool IsProgressActive() const { return m_progressKind != -1; }
  // Drops the pending key messages (noting Esc) and dispatches the bar's own messages; unless
  // the step is a background job's, also drops the mouse input and paints the main window.
  int PumpProgressMessages();
  void UpdateIndicators();

  int m_progressKind = -1;
  int m_escPressed = 0;
  unsigned m_escapesSeen = 0;  // every Esc the steps dropped, for work made of many progresses
  int m_lastPercent = 0;
  bool m_jobStep = false;  // the step comes from a background job's message
  CProgressPaneWnd* m_progressPane = nullptr;
  CZoomBox* m_zoomBox = nullptr;

 protected:
  void OnZoomChosen();
  DECLARE_MESSAGE_MAP()
};

// The main frame's status bar, or null.
CAppStatusBar* GetAppStatusBar();

int StatusProgressBegin(int kind);
// The progress to the percentage; 0 when the operation is to stop.
int StatusProgressStep(int percent);
// A background job's step, from the frame's job message: input for other windows stays queued
// for the message loop, which runs beside the job.
int StatusProgressStepOfJob(int percent);
int StatusProgressEnd();
int StatusProgressActive();
// Whether Esc was pressed since the progress began, whatever its kind.
int StatusProgressCancelled();
// How many times Esc was pressed during a progress since the program began.
unsigned StatusEscapesSeen();
void ShowStatusBar(int show);
int IsStatusBarVisible();
// The program's one status text (null empties it), shown at once.
void SetStatusText(const char* text);
void SetStatusTextId(UINT id);
const char* GetStatusText();
void StatusBarUpdateIndicators();
// The swatches to render again, bits: 1 paint colour, 2 paper colour, 4 fill (the refresh
// flags of g_propBarState); also without a status bar.
void StatusBarInvalidate(int panes);

// Stores the text (null empties it) and brings it to the bars of the bar frame at once.
void StatusTextStore(const char* text);

// The status text, and the scratch buffer in which status texts are formatted before they
// are stored.
inline constexpr int STATUS_TEXT_CHARS = 512;
inline constexpr int STATUS_SCRATCH_CHARS = 256;
extern char g_statusText[STATUS_TEXT_CHARS];
extern char g_statusScratch[STATUS_SCRATCH_CHARS];
