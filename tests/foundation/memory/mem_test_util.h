// Helpers of the allocator tests: a recorder of the allocator's error reports, a scripted
// answerer of message boxes, the kind of page a block lies in, and whether new goes to it.
#pragma once
#include <cstdint>
#include <memory>

#include "foundation/memory/mem_internal.h"
#include "foundation/report.h"

// Installs an error hook that records every report and answers `answer`; the standard hook
// comes back at the end of the scope.
class MemErrorLog {
 public:
  explicit MemErrorLog(int answer = 0) {
    s_count = 0;
    s_answer = answer;
    MemSetErrorHook(Hook);
  }
  ~MemErrorLog() { MemSetErrorHook(MemStdErrorHandler); }
  int count() const { return s_count; }
  int last() const { return s_count ? s_codes[(s_count - 1) % 64] : 0; }
  MemArena* lastArena() const { return s_arena; }

 private:
  static int Hook(const MemErrorInfo* info) {
    s_codes[s_count++ % 64] = info->code;
    s_arena = info->arena;
    return s_answer;
  }
  static inline int s_codes[64];
  static inline int s_count;
  static inline int s_answer;
  static inline MemArena* s_arena;
};

// Answers message boxes from a script (the last answer repeats) and records their styles.
class BoxScript {
 public:
  BoxScript(std::initializer_list<int> answers) {
    s_n = 0;
    s_shown = 0;
    for (int a : answers) s_answers[s_n++] = a;
    old_ = ReportSetMessageBox(Show);
  }
  ~BoxScript() { ReportSetMessageBox(old_); }
  int shown() const { return s_shown; }
  UINT style(int i) const { return s_styles[i % 16]; }
  const char* text(int i) const { return s_texts[i % 16]; }

 private:
  static int Show(HWND, LPCSTR text, LPCSTR, UINT style) {
    s_styles[s_shown % 16] = style;
    s_texts[s_shown % 16] = text;
    int i = s_shown++;
    return s_answers[i < s_n ? i : s_n - 1];
  }
  ReportMessageBoxProc old_;
  static inline int s_answers[16];
  static inline int s_n;
  static inline int s_shown;
  static inline UINT s_styles[16];
  static inline const char* s_texts[16];
};

inline int PageKindOf(const void* p) { return MemRegionKind(MemRegionOf(p)); }

// The sanitizer builds keep the C++ library's new; tests of what the allocator does behind it
// skip there.
inline bool NewGoesToTheAllocator() {
  auto probe = std::make_unique<int>(0);
  return MemProbe(probe.get(), sizeof(int), 0) == 1;
}
