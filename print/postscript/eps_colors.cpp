/*
 * Reads the ink names an EPS file declares in its comments, from a path or from an opened EPS
 * source. Both readers fetch the first EPS_SCAN_BYTES and, only if a wanted comment is deferred
 * with (atend), also the end, then pass the bytes to EpsParseColors. It hands each custom name to
 * the callback and records the process names as bits. The buffers carry no terminating zero, so
 * the helpers work between a start and an end pointer.
 */
#include "print/postscript/eps_colors.h"

#include <cstring>
#include <vector>

#include "platform/kernel/files.h"
#include "print/postscript/eps_source.h"

namespace {

const char kCustomColors[] = "%%DocumentCustomColors:";
const char kProcessColors[] = "%%DocumentProcessColors:";
const char kAtEnd[] = "(atend)";
const char kContinuation[] = "%%+";
const char* const kProcessNames[4] = {"Cyan", "Magenta", "Yellow", "Black"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

bool StartsWith(const char* at, const char* end, const char* text) {
  // The length is tested first so the comparison never reads past the end; at must not lie beyond
  // end.
  const size_t n = std::strlen(text);
  return size_t(end - at) >= n && std::memcmp(at, text, n) == 0;
}

const char* LineEnd(const char* at, const char* end) {
  while (at < end && !IsLineEnd(*at)) ++at;
  return at;
}

const char* NextLine(const char* at, const char* end) {
  // A run of line ends is skipped as one, which covers CR, LF and CR LF as well as blank lines.
  at = LineEnd(at, end);
  while (at < end && IsLineEnd(*at)) ++at;
  return at;
}

bool Deferred(const char* value, const char* end) {
  while (value < end && IsBlank(*value)) ++value;
  return StartsWith(value, end, kAtEnd);
}

// Every name of the value's line and of the continuation lines after it: words, or texts in
// parentheses.
template <class Take>
void ForEachName(const char* value, const char* end, Take take) {
  const char* at = value;
  for (;;) {
    const char* eol = LineEnd(at, end);
    while (at < eol) {
      while (at < eol && IsBlank(*at)) ++at;
      if (at == eol) break;
      const char* first = at;
      const char* last;
      // A name in parentheses may hold blanks: (Deep Blue) Gold gives Deep Blue and Gold. It ends
      // at the first closing parenthesis.
      if (*at == '(') {
        first = ++at;
        while (at < eol && *at != ')') ++at;
        if (at == eol) break;  // an unclosed name is no name
        last = at++;
      } else {
        while (at < eol && !IsBlank(*at)) ++at;
        last = at;
      }
      const size_t n = size_t(last - first);
      // Empty names, and names that would not fit with the terminating zero, are left out rather
      // than cut.
      if (n > 0 && n < size_t(EPS_COLOR_NAME_BYTES)) {
        char name[EPS_COLOR_NAME_BYTES];
        std::memcpy(name, first, n);
        name[n] = 0;
        take(name);
      }
    }
    at = NextLine(eol, end);
    if (!StartsWith(at, end, kContinuation)) return;
    at += std::strlen(kContinuation);
  }
}

// The value of a comment, followed to the file's end when the head defers it there.
const char* CommentValue(const char* keyword, const char* head, size_t headBytes, const char* tail,
                         size_t tailBytes, const char** end) {
  const char* value = EpsFindComment(head, headBytes, keyword, false);
  *end = head + headBytes;
  if (!value || !Deferred(value, *end)) return value;
  if (!tail) return nullptr;
  // The last match counts here, because the tail of a short file also contains the deferred header
  // line ahead of the real list.
  value = EpsFindComment(tail, tailBytes, keyword, true);
  *end = tail + tailBytes;
  return value && !Deferred(value, *end) ? value : nullptr;
}

bool NeedsTail(const char* head, size_t headBytes) {
  for (const char* keyword : {kCustomColors, kProcessColors}) {
    const char* value = EpsFindComment(head, headBytes, keyword, false);
    if (value && Deferred(value, head + headBytes)) return true;
  }
  return false;
}

}  // namespace

// The keyword must start a line. The result points into data just after the keyword and is valid
// only as long as the buffer.
const char* EpsFindComment(const char* data, size_t size, const char* keyword, bool last) {
  const char* end = data + size;
  const char* found = nullptr;
  for (const char* line = data; line < end; line = NextLine(line, end))
    if (StartsWith(line, end, keyword)) {
      found = line + std::strlen(keyword);
      if (!last) break;
    }
  return found;
}

void EpsParseColors(const char* head, size_t headBytes, const char* tail, size_t tailBytes,
                    EpsCustomColorProc custom, void* user, EpsColors* out) {
  *out = EpsColors{};
  const char* end;
  if (const char* value = CommentValue(kCustomColors, head, headBytes, tail, tailBytes, &end))
    ForEachName(value, end, [&](const char* name) {
      // Only names the callback accepts are counted; a repeated name is passed on each time.
      if (custom(name, user)) ++out->customColors;
    });
  if (const char* value = CommentValue(kProcessColors, head, headBytes, tail, tailBytes, &end))
    ForEachName(value, end, [&](const char* name) {
      // Names must match exactly, case included: Cyan and Black give bits 0 and 3, so process is
      // 9.
      for (int i = 0; i < 4; ++i)
        if (std::strcmp(name, kProcessNames[i]) == 0) out->process |= 1u << i;
    });
}

int EpsReadColors(const char* path, EpsCustomColorProc custom, void* user, EpsColors* out) {
  *out = EpsColors{};
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return 0;
  std::vector<char> head(EPS_SCAN_BYTES), tail;
  const UINT headBytes = _lread(file, head.data(), EPS_SCAN_BYTES);
  if (headBytes == UINT(HFILE_ERROR)) {
    _lclose(file);
    return 0;
  }
  UINT tailBytes = 0;
  if (NeedsTail(head.data(), headBytes)) {
    // The last bytes; when they cannot be read the deferred lists give no colour.
    const LONG size = _llseek(file, 0, FILE_END);
    // A file no longer than EPS_SCAN_BYTES is read from its start, so the tail then repeats the
    // head.
    const LONG from = size > EPS_SCAN_BYTES ? size - EPS_SCAN_BYTES : 0;
    if (size >= 0 && _llseek(file, from, FILE_BEGIN) == from) {
      tail.resize(EPS_SCAN_BYTES);
      tailBytes = _lread(file, tail.data(), EPS_SCAN_BYTES);
      // An empty tail is passed on as null, so the error value in tailBytes is never used as a
      // length.
      if (tailBytes == UINT(HFILE_ERROR)) tail.clear();
    }
  }
  _lclose(file);
  EpsParseColors(head.data(), headBytes, tail.empty() ? nullptr : tail.data(), tailBytes, custom,
                 user, out);
  return 1;
}

int EpsReadBlockColors(uint32_t eps, EpsCustomColorProc custom, void* user, EpsColors* out) {
  *out = EpsColors{};
  EpsSource source;
  if (!EpsSourceOpen(eps, &source)) return 0;
  std::vector<char> head(EPS_SCAN_BYTES), tail;
  const int32_t headBytes = EpsSourceRead(&source, 0, head.data(), EPS_SCAN_BYTES);
  int32_t tailBytes = 0;
  if (headBytes > 0 && NeedsTail(head.data(), size_t(headBytes))) {
    tail.resize(EPS_SCAN_BYTES);
    tailBytes = EpsSourceRead(&source, source.size - EPS_SCAN_BYTES, tail.data(), EPS_SCAN_BYTES);
  }
  EpsSourceClose(&source);
  // Tested after the close so that the source is closed on failure too.
  if (headBytes <= 0) return 0;
  EpsParseColors(head.data(), size_t(headBytes), tailBytes > 0 ? tail.data() : nullptr,
                 size_t(tailBytes), custom, user, out);
  return 1;
}
