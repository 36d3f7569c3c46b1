// The open dialog of a file of several frames: the user steps through the frames, plays them,
// and chooses the range to read, which the dialog answers in rangeStart and rangeEnd. Its
// preview control reads the frames through a request of its own. Frames count from 1.
#pragma once
#include <cstdint>

#include "foundation/ui/ui_kit.h"
#include "platform/base/types.h"
#include "platform/user/messages.h"

struct FilterRequest;

// The two-thumb range control of the dialog (control 1011) is a window of the shell's: the
// shell lends it through these calls. Without them the range is chosen by the two fields.
struct RangeControlCalls {
  // Takes over the dialog's control `id`; a handle for the other calls, or null.
  void* (*attach)(HWND dialog, int id);
  void (*setRange)(void* control, int32_t minimum, int32_t maximum);
  void (*setThumbs)(void* control, int32_t lower, int32_t upper);
  void (*release)(void* control);
};
void OpenPreviewSetRangeControl(const RangeControlCalls* calls);

// What the range control tells its parent by WM_NOTIFY, code RANGE_NOTIFY_CHANGED.
inline constexpr UINT RANGE_NOTIFY_CHANGED = 25;
struct RangeChangeNotify {
  NMHDR header;
  int32_t lower;
  int32_t upper;
};

// The place narrowed to an image's shape: the image's height at the place's width when that
// fits, centred up and down, else its width at the place's height, centred across; the place
// as it is for an image without pixels.
RECT FitPlaceToImage(RECT place, int32_t width, int32_t height);

// One frame of a file at a time in the window it takes over, fitted to the frame's shape; a
// changed frame is read at the next paint. The file stays begun from Attach until the window
// goes. GUI thread only.
class CFilePreviewCtrl {
 public:
  CFilePreviewCtrl();
  ~CFilePreviewCtrl();
  CFilePreviewCtrl(const CFilePreviewCtrl&) = delete;
  CFilePreviewCtrl& operator=(const CFilePreviewCtrl&) = delete;

  // The file (kept by the caller while the control lives) and the frame to show.
  void SetFile(const char* fileName, int32_t frame);
  // Takes over the parent's control `id` and fits it to the file's frame; 1, or 0 when there
  // is no such control.
  int Attach(int id, HWND parent);
  // Begins the file, reads the current frame and shrinks the window to the frame's shape,
  // centred where it was.
  void FitToImage();
  void SetFrame(int32_t frame);
  // Plays from `current`, wrapping from `last` back to `first`, at the file's frame delay.
  void StartPlay(int32_t current, int32_t first, int32_t last);
  // Ends the play; the frame shown last.
  int32_t StopPlay();

  int32_t CurrentFrame() const { return m_current; }
  HWND Window() const { return m_window; }
  // The file's delay between frames in milliseconds, as its format tells it.
  int32_t FrameDelay() const;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  void End();

  FilterRequest* m_request = nullptr;
  int32_t m_current = 1;
  int32_t m_dirty = 1;
  int32_t m_playFirst = 1;
  int32_t m_playLast = 1;
  HWND m_window = 0;
  WNDPROC m_oldProc = nullptr;
};

class COpenPreviewDlg {
 public:
  COpenPreviewDlg(const char* fileName, int32_t lastFrame, int32_t firstFrame, HWND parent);
  COpenPreviewDlg(const char* fileName, int32_t lastFrame, int32_t firstFrame, int32_t rangeEnd,
                  int32_t rangeStart, HWND parent);

  // Runs it modally: IDOK with the range chosen in rangeStart and rangeEnd. With no one to
  // answer (FltOptionsMayAsk) nothing is shown, and IDOK keeps the range it was given.
  INT_PTR DoModal();

  int32_t currentFrame;
  int32_t firstFrame;
  int32_t lastFrame;
  int32_t rangeEnd;
  int32_t rangeStart;
  int32_t rangeOnly = 1;
  CFilePreviewCtrl preview;

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog();
  bool OnCommand(WORD id, WORD code);
  void OnRangeChanged(const RangeChangeNotify* note);
  // Draws the item when it is one of the glyph buttons.
  bool OnDrawItem(const DRAWITEMSTRUCT* item);
  void GoTo(int32_t frame);
  void Update();
  void SetStart(int32_t value);
  void SetEnd(int32_t value);
  void Play();
  void Stop();

  HWND m_parent;
  HWND m_dialog = 0;
  UiKit* m_kit = nullptr;
  void* m_range = nullptr;
};
