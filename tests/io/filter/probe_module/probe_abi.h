// What the filter layer's tests and their probe format module share: the option bits that make
// the module misbehave and the record of each call it logs.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

// Bits of the request's format option word.
inline constexpr int32_t PROBE_THROW = 0x1;         // throws a plain exception
inline constexpr int32_t PROBE_THROW_MEMORY = 0x2;  // throws std::bad_alloc
inline constexpr int32_t PROBE_MODULE_CODE = 0x4;   // fails with PROBE_CODE and its own text
inline constexpr int32_t PROBE_LAYER_CODE = 0x8;    // fails with 0x6114 and a text of its own
inline constexpr int32_t PROBE_CANCEL = 0x10;       // fails with 0x611e
inline constexpr int32_t PROBE_NESTED = 0x20;       // begins the request in `document` while in
                                                    // its own begin, and ends it
inline constexpr int32_t PROBE_FAIL_WRITE_END = 0x40;
// The selector (in bits 16 to 23) the options above apply to; 0 for every selector.
inline constexpr int PROBE_SELECTOR_SHIFT = 16;

inline constexpr uint32_t PROBE_CODE = 0x8042;
// The grey level a read paints its drawing target.
inline constexpr uint8_t PROBE_DRAWING_GREY = 0x40;
inline constexpr char PROBE_TEXT[] = "The probe's own words.";

struct ProbeCall {
  int32_t index;
  int32_t selector;
  int32_t page;
  int32_t formatId;
  const void* view;
  HANDLE fileHandle;
  uint32_t fileSize;
  const void* hostServices;
  const void* moduleText;
  int32_t nestedResult;
};

inline constexpr int PROBE_MAX_CALLS = 4096;

struct ProbeLog {
  int32_t count;
  ProbeCall calls[PROBE_MAX_CALLS];
};

// A file that begins with PROBE_SCRIPT describes the pages the module gives: u32 page count,
// then for each page u32 kind, width, height, grey value, block bytes, the block (handed back
// with the page's read), u32 sub-item count and that many {i32 page, i32 kind} (handed back
// with the page's begin). Pages are 8-bit grey images of the value; other files give the
// fixed pages.
inline constexpr char PROBE_SCRIPT[] = "PROBESCRIPT";
inline constexpr int PROBE_SCRIPT_BYTES = 12;

// A file that begins with PROBE_DRAW_SCRIPT and a u32 font id is a drawing: its read with a
// drawing target draws ProbeDraw (probe_drawing.h) in that face through the host service
// table's pipeline slots, failing with PROBE_CODE when a slot answers other than 0.
inline constexpr char PROBE_DRAW_SCRIPT[] = "PROBEDRAWER";

// The module's log, found by name.
typedef ProbeLog* (*ProbeLogProc)();
inline constexpr char PROBE_LOG_ENTRY[] = "ProbeGetLog";
