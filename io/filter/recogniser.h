// File-type recognition: the fixed table of 114 tests, each paired with a format id, run in
// order on the first bytes of a file; the first test that passes names the format. Every test
// reads only the probe's `length` bytes and fails where it would need one more.
#pragma once
#include <cstdint>

inline constexpr int FLT_RECOGNISER_COUNT = 114;
// Identification looks at no more than this many bytes of a file.
inline constexpr int FLT_PROBE_MAX = 50000;

struct FormatProbe {
  const uint8_t* data;
  int32_t length;
  const char* fileName;
  uint8_t classId[16];
  void* storage;  // the file as a compound file; always null here
};

typedef int (*FltTestProc)(const FormatProbe* probe);

struct FltRecogniserRow {
  uint32_t formatId;
  FltTestProc test;
};

// The rows in their fixed order.
extern const FltRecogniserRow FLT_RECOGNISER_ROWS[FLT_RECOGNISER_COUNT];

// The class identifier every probe carries.
extern const uint8_t FLT_PROBE_CLASS_ID[16];

// The stored signatures of the program's own formats, which the modules write.
inline constexpr uint8_t FLT_NATIVE_SIGNATURE[8] = {0x8A, 'L', 'M', 'N', '\r', '\n', 0x1A, '\n'};
