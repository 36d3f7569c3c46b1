/*
 * Puts up modal message boxes and routes warnings and errors to the active frame. The question,
 * warning and error calls differ in caption, buttons, icon and beep; they go through WithCaption
 * to MsgBox, which looks up the owner and passes the box to the reporter. The frame-routed pair
 * sends a message instead, which CMainFrame answers by calling MsgWarning or MsgError.
 */
#include "ui/shell/message_boxes.h"

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/doc/frame.h"
#include "framework/thread/thread.h"
#include "platform/base/codepage.h"
#include "platform/user/msgbox.h"
#include "platform/user/queue.h"
#include "ui/shell/accessors.h"
#include "ui/shell/ask_again.h"

namespace {

constexpr UINT STR_CAPTION_QUESTION = 1301;
constexpr UINT STR_CAPTION_WARNING = 1302;
constexpr UINT STR_CAPTION_ERROR = 1303;

// The window of the main window's active frame, or none.
HWND Owner() {
  CWnd* main = AfxGetMainWnd();
  // The kind check must precede the cast below: a main window that is no frame leaves the box
  // without an owner.
  if (main == nullptr || !main->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return 0;
  CFrameWnd* frame = static_cast<CFrameWnd*>(main)->GetActiveFrame();
  return frame ? frame->m_hWnd : 0;
}

int WithCaption(const char* text, UINT captionId, int beep, UINT style) {
  char caption[80];
  // A caption over 79 characters is cut, still terminated.
  lstrcpynA(caption, ResLoadString(captionId), sizeof caption);
  return MsgBox(text, caption, beep, style);
}

LRESULT SendToFrame(UINT message, const char* text) {
  CWnd* frame = GetActiveFrame();
  // The send returns after the handler has finished, so the text need only live through this call.
  return frame ? ::SendMessageA(frame->m_hWnd, message, 0, (LPARAM)text) : 0;
}

}  // namespace

int MsgBox(const char* text, const char* caption, int beep, UINT style) {
  if (beep) MessageBeep(0);
  return ReportMessageBox(Owner(), text, caption, style | MB_TASKMODAL);
}

int MsgYesNo(const char* text) {
  return WithCaption(text, STR_CAPTION_QUESTION, 0, MB_YESNO | MB_ICONQUESTION);
}
int MsgYesNoCancel(const char* text) {
  return WithCaption(text, STR_CAPTION_QUESTION, 0, MB_YESNOCANCEL | MB_ICONQUESTION);
}
int MsgOkCancel(const char* text) {
  return WithCaption(text, STR_CAPTION_WARNING, 0, MB_OKCANCEL | MB_ICONEXCLAMATION);
}
int MsgWarning(const char* text) {
  return WithCaption(text, STR_CAPTION_WARNING, 0, MB_OK | MB_ICONEXCLAMATION);
}
int MsgError(const char* text) {
  return WithCaption(text, STR_CAPTION_ERROR, 1, MB_OK | MB_ICONSTOP);
}

LRESULT FrameWarningToFrame(const char* text) { return SendToFrame(WM_APP_WARNING, text); }
LRESULT FrameErrorToFrame(const char* text) { return SendToFrame(WM_APP_ERROR, text); }

int NoticeAskAgain(HWND, UINT textId, const char* section, const char* key) {
  // The caller's parent window is ignored.
  return AskAgainOk(nullptr, textId, section, key);
}

void FixedWarningToMain(const char* text, const char* caption) {
  CWnd* main = AfxGetMainWnd();
  // Owned by the main window itself, not its active frame.
  ReportMessageBox(main ? main->m_hWnd : 0, text, caption,
                   MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}
