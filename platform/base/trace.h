// An event trace for finding lost input: when the environment names a file in LIMNER_TRACE,
// the display backend and the window layer add a line there for each key, focus change,
// activation and dropped message, stamped with the milliseconds since the first line.
#pragma once

// Whether the trace is on (read once).
bool TraceOn();
// Writes one line (printf-style) when the trace is on; safe from any thread.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Trace with the arguments worked out only when the trace is on.
#define TRACE(...)                     \
  do {                                 \
    if (TraceOn()) Trace(__VA_ARGS__); \
  } while (0)
