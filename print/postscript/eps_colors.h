// The colours a placed EPS file declares in its structuring comments: the names of its custom
// (spot) colours and which of the four process colours it uses. Only the first EPS_SCAN_BYTES of
// the file are read, and the last EPS_SCAN_BYTES for a list deferred to the end; no read goes
// past the bytes read.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int EPS_SCAN_BYTES = 8191;
// Longer custom colour names are passed over.
inline constexpr int EPS_COLOR_NAME_BYTES = 128;

// Process colour bits, cyan to black.
inline constexpr uint32_t EPS_CYAN = 1, EPS_MAGENTA = 2, EPS_YELLOW = 4, EPS_BLACK = 8;

// Receives each custom colour name; its nonzero answer says the name stood for a colour.
using EpsCustomColorProc = int (*)(const char* name, void* user);

struct EpsColors {
  int32_t customColors;  // names the callback took
  uint32_t process;      // EPS_CYAN ... EPS_BLACK
};

// The colours of the file; 0 when it cannot be opened or its first bytes cannot be read.
int EpsReadColors(const char* path, EpsCustomColorProc custom, void* user, EpsColors* out);
// The same of an EPS held in temporary storage block `eps`.
int EpsReadBlockColors(uint32_t eps, EpsCustomColorProc custom, void* user, EpsColors* out);
// The same over bytes already read: the file's head, and its tail (null when it has none) for
// the lists deferred to the end.
void EpsParseColors(const char* head, size_t headBytes, const char* tail, size_t tailBytes,
                    EpsCustomColorProc custom, void* user, EpsColors* out);
// The value after the first (or, with `last`, the last) line of the bytes that begins with
// `keyword`, running to the end of the bytes; null when no line does.
const char* EpsFindComment(const char* data, size_t size, const char* keyword, bool last);
