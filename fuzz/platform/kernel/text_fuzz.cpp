// Command lines taken from settings and registry texts, and arbitrary bytes stepped as UTF-8
// characters: splitting and stepping stay inside the text and agree with each other.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/codepage.h"
#include "platform/kernel/process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  const char* start = text.c_str();
  const char* end = start + strlen(start);

  for (const std::string& word : ProcessSplitCommandLine(start))
    if (word.size() > text.size()) abort();

  // Forward steps end exactly at the terminator, and each step back returns to its start.
  const char* p = start;
  while (*p) {
    const char* next = CharNextA(p);
    if (next <= p || next > end) abort();
    if (CharPrevA(start, next) != p) abort();
    p = next;
  }
  for (int max = 0; max <= (int)(end - start) + 1; max += 1 + max / 4) {
    int cut = CharCutLength(start, max);
    if (cut > max || cut > end - start) abort();
    char buffer[64];
    lstrcpynA(buffer, start, (int)sizeof(buffer));
    if (strlen(buffer) >= sizeof(buffer)) abort();
  }
  return 0;
}
