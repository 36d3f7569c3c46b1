/*
 * Appends stamped lines to a file opened on the first TraceOn or Trace call and kept open from
 * then on; without one, Trace returns before any formatting.
 */
#include "platform/base/trace.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

struct TraceFile {
  FILE* file = nullptr;
  // Stamps count from that first call, whether or not it wrote a line.
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::mutex lock;
  TraceFile() {
    if (const char* path = std::getenv("LIMNER_TRACE"); path && *path) file = std::fopen(path, "a");
  }
};

TraceFile& TheTrace() {
  static TraceFile trace;
  return trace;
}

}  // namespace

bool TraceOn() { return TheTrace().file != nullptr; }

void Trace(const char* format, ...) {
  TraceFile& t = TheTrace();
  if (t.file == nullptr) return;
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - t.start).count();
  // Keeps stamp, text and newline of one line together when threads trace at once.
  std::lock_guard<std::mutex> guard(t.lock);
  std::fprintf(t.file, "%7lld ", ms);
  va_list args;
  va_start(args, format);
  std::vfprintf(t.file, format, args);
  va_end(args);
  std::fputc('\n', t.file);
  std::fflush(t.file);
}
