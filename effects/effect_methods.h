// The automation methods that replay this library's effects from recorded scripts: one row a
// method (its dispatch id, its name, its parameter types, how many leading arguments a run
// needs before it asks, and the function), one table per family, ready for the automation
// server's method map; and the server's kernel block that the multi-call kernel fills.
#pragma once
#include <cstdint>

#include "platform/ole/dispatch.h"

class CImageDocument;

// The automation errors these methods raise.
inline constexpr int FX_AUTO_NO_MEMORY = 1000;
inline constexpr int FX_AUTO_NO_DOCUMENT = 1002;
inline constexpr int FX_AUTO_CANCELLED = 1004;  // also an index out of range

// The weights, divisor and offset of the kernel that the kernel calls stage.
struct EffectKernelStage {
  int32_t words[27];
};

// One call as a method gets it.
struct EffectCall {
  CImageDocument* document;  // the bound document, or null
  const int32_t* args;       // in parameter order
  int supplied;              // how many leading arguments the call gave
  int runFlags;              // the server's
  EffectKernelStage* kernel;  // the server's kernel block
};

// 0 when done, else the automation error to raise.
using EffectMethodFn = int (*)(EffectCall& call);

// `required` of a method that takes its arguments as they come and never asks.
inline constexpr int FX_ARGS_ALWAYS = -1;

struct EffectMethodRow {
  DISPID id;
  const char* name;
  const char* paramTypes;
  int required;
  EffectMethodFn fn;
};

extern const EffectMethodRow FX_WINDOW_METHODS[9];
extern const EffectMethodRow FX_TABLE_METHODS[11];
extern const EffectMethodRow FX_BLOCK_METHODS[3];
extern const EffectMethodRow FX_KERNEL_METHODS[3];

// The row of an id among the four tables, or null.
const EffectMethodRow* EffectFindMethod(DISPID id);
