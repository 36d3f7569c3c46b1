// The error and assertion reporter: `ReportError` shows a code, the reporting source file and
// line and a text in a system-modal box. Every message box of the engines goes through one
// hook, which the window layer installs; until then the default writes to stderr.
#pragma once
#include "platform/base/msgbox_codes.h"
#include "platform/base/types.h"

// Codes in use.
inline constexpr int REPORT_CODE_GENERAL = 1000;       // general failure, above all memory
inline constexpr int REPORT_CODE_BLOCK_LOCK = 1001;    // locking a movable block failed
inline constexpr int REPORT_CODE_BLOCK_RESIZE = 1002;  // resizing a movable block failed
inline constexpr int REPORT_CODE_DOC_WINDOW = 3003;    // no window for a new document record
inline constexpr int REPORT_CODE_STARTUP = 5000;       // a start-up step failed
inline constexpr int REPORT_CODE_INVALID_ARG = 5002;   // an invalid argument reached a library

// String ids of the reporter's texts and of the usual text of a code-1000 report.
inline constexpr UINT REPORT_STR_ERROR_TEXT = 2;
inline constexpr UINT REPORT_STR_FORMAT = 20848;     // takes text, code, file name, line
inline constexpr UINT REPORT_STR_CAPTION_A = 20849;  // caption flag nonzero
inline constexpr UINT REPORT_STR_CAPTION_B = 20850;  // caption flag zero
inline constexpr UINT REPORT_STR_DEFAULT = 20851;    // text when the caller gives none

inline constexpr int REPORT_TEXT_BYTES = 260;

// The usual text of a code-1000 report: a heap copy of string 2 that the application shell
// makes at start-up; null until then (a null text shows the default text).
extern char* g_errorText;

// Shows `text` with `caption` in a box of `style` (MB_* bits) owned by `owner`; returns the
// button chosen (IDOK, ...).
typedef int (*ReportMessageBoxProc)(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

// Installs the message-box hook and returns the one before it. Null restores the default,
// which writes caption and text to stderr and answers with the box's default button.
ReportMessageBoxProc ReportSetMessageBox(ReportMessageBoxProc proc);

// Shows a box through the hook.
int ReportMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

// Loads the reporter's texts from the resource module; called once at start-up, before the
// first report. Reports made before show empty texts.
void ReportErrorInit();

// Reports an internal failure: shows the text (the default text when null), the code, the
// source file's name without its folders and cut before its first dot, upper-cased, and the
// line, under caption A when `captionFlag` is nonzero, else caption B. Returns the box's
// answer. Allocates nothing, so it works when memory has run out.
int ReportError(int code, LPCSTR sourceFile, int line, LPCSTR text, int captionFlag);
// How many error reports (ReportError's and every other box with the error icon, such as a
// file that cannot be read) have been shown so far: a player tells by it whether a step that
// failed said so.
unsigned ReportErrorCount();
// Memory ran out at the place: the general failure with the default text.
inline int ReportNoMemoryAt(LPCSTR sourceFile, int line) {
  return ReportError(REPORT_CODE_GENERAL, sourceFile, line, nullptr, 0);
}
