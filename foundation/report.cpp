#include "foundation/report.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "foundation/res_module.h"
#include "platform/base/codepage.h"
#include "platform/base/paths.h"
#include "platform/resource/resource.h"

char* g_errorText = nullptr;

namespace {

char g_reportFormat[REPORT_TEXT_BYTES];
char g_reportCaptionA[REPORT_TEXT_BYTES];
char g_reportCaptionB[REPORT_TEXT_BYTES];
char g_reportDefault[REPORT_TEXT_BYTES];

// The answer of a box that is closed with its default button.
int DefaultButton(UINT style) {
  static const int BUTTONS[][3] = {
      {IDOK, IDOK, IDOK},             // MB_OK
      {IDOK, IDCANCEL, IDCANCEL},     // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},   // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},        // MB_YESNOCANCEL
      {IDYES, IDNO, IDNO},            // MB_YESNO
      {IDRETRY, IDCANCEL, IDCANCEL},  // MB_RETRYCANCEL
  };
  const UINT set = style & 0xF;
  const UINT button = (style >> 8) & 0xF;
  if (set >= sizeof BUTTONS / sizeof BUTTONS[0] || button > 2) return IDOK;
  return BUTTONS[set][button];
}

int StderrMessageBox(HWND, LPCSTR text, LPCSTR caption, UINT style) {
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
  return DefaultButton(style);
}

std::atomic<ReportMessageBoxProc> g_messageBox{StderrMessageBox};
std::atomic<unsigned> g_errorReports{0};
// The icon of a box: the hand, the question mark, the exclamation mark or the asterisk.
constexpr UINT REPORT_ICON_BITS = 0xF0;

// A bounded text being built; appends stop at the first character that does not fit.
struct Builder {
  char* out;
  int capacity;  // bytes, the terminator included
  int length = 0;
  bool full = false;

  // As much of the zero-terminated `text` as fits, cut on a character boundary.
  void Append(LPCSTR text) {
    if (full) return;
    const int n = CharCutLength(text, capacity - 1 - length);
    Put(text, n);
    full = text[n] != 0;
  }
  // One character of `bytes` bytes, when it fits whole.
  void AppendChar(LPCSTR c, int bytes) {
    if (full) return;
    if (bytes > capacity - 1 - length) {
      full = true;
      return;
    }
    Put(c, bytes);
  }
  void Put(LPCSTR text, int n) {
    std::memcpy(out + length, text, static_cast<size_t>(n));
    length += n;
    out[length] = 0;
  }
};

// Formats the message: each conversion of the format (%s, %d, %i or %u, with any width or
// 'l' in between, which are ignored) takes the next of the four arguments and shows it as
// what it is, so a format from the module can never read an argument of the wrong kind.
void FormatReport(char* out, LPCSTR format, LPCSTR text, int code, LPCSTR file, int line) {
  Builder b{out, REPORT_TEXT_BYTES};
  out[0] = 0;
  int next = 0;
  for (LPCSTR p = format; *p && !b.full;) {
    if (*p != '%') {
      LPCSTR q = CharNextA(p);
      b.AppendChar(p, static_cast<int>(q - p));
      p = q;
      continue;
    }
    if (p[1] == '%') {
      b.AppendChar("%", 1);
      p += 2;
      continue;
    }
    LPCSTR q = p + 1;
    while (*q == '-' || *q == 'l' || (*q >= '0' && *q <= '9')) ++q;
    if (*q != 's' && *q != 'd' && *q != 'i' && *q != 'u') {
      b.AppendChar(p, 1);
      ++p;
      continue;
    }
    char number[16];
    switch (next++) {
      case 0: b.Append(text); break;
      case 1: std::snprintf(number, sizeof number, "%d", code), b.Append(number); break;
      case 2: b.Append(file); break;
      case 3: std::snprintf(number, sizeof number, "%d", line), b.Append(number); break;
      default: break;
    }
    p = q + 1;
  }
}

}  // namespace

ReportMessageBoxProc ReportSetMessageBox(ReportMessageBoxProc proc) {
  return g_messageBox.exchange(proc ? proc : StderrMessageBox);
}

int ReportMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  if ((style & REPORT_ICON_BITS) == MB_ICONHAND) ++g_errorReports;
  // The log keeps what the user was told.
  if (g_messageBox.load() != StderrMessageBox)
    std::fprintf(stderr, "limner: %s: %s\n", caption ? caption : "", text ? text : "");
  return g_messageBox.load()(owner, text, caption, style);
}

void ReportErrorInit() {
  LoadStringA(g_resModule, REPORT_STR_FORMAT, g_reportFormat, REPORT_TEXT_BYTES);
  LoadStringA(g_resModule, REPORT_STR_CAPTION_A, g_reportCaptionA, REPORT_TEXT_BYTES);
  LoadStringA(g_resModule, REPORT_STR_CAPTION_B, g_reportCaptionB, REPORT_TEXT_BYTES);
  LoadStringA(g_resModule, REPORT_STR_DEFAULT, g_reportDefault, REPORT_TEXT_BYTES);
}

unsigned ReportErrorCount() { return g_errorReports.load(); }

int ReportError(int code, LPCSTR sourceFile, int line, LPCSTR text, int captionFlag) {
  // The file's name: without its folders, cut at its first dot, upper-cased.
  char name[REPORT_TEXT_BYTES];
  lstrcpynA(name, PathFileName(sourceFile ? sourceFile : ""), sizeof name);
  if (char* dot = std::strchr(name, '.')) *dot = 0;
  CharUpperA(name);

  char message[REPORT_TEXT_BYTES];
  FormatReport(message, g_reportFormat, text ? text : g_reportDefault, code, name, line);
  return ReportMessageBox(0, message, captionFlag ? g_reportCaptionA : g_reportCaptionB,
                          MB_SYSTEMMODAL | MB_ICONHAND);
}
