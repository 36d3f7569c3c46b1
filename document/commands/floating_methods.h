// The automation methods of the floating selection's commands: what the recorded calls 107
// (merge), 114 (float the selection) and 189 (move the pending paste) play on a document, and
// their rows for the automation server's method table (id, name, parameter types, the leading
// arguments a scripted run needs, the play). Each play builds its command with the call's
// values and runs it with the player's run flags; a command whose run ended with 0 is deleted.
// The run's result.
#pragma once
#include <cstdint>

#include "platform/ole/dispatch.h"

class CImageDocument;

int AutoMergeFloating(CImageDocument* document, int runFlags);
// `top` is the area's top edge counted from the image's top (as recorded): the command puts the
// area's lower-left corner at (x, height - top - the area's height).
int AutoFloatSelection(CImageDocument* document, int32_t x, int32_t top, int32_t copy,
                       int runFlags);
int AutoMovePaste(CImageDocument* document, int32_t dx, int32_t dy, int runFlags);

// `required` of a method that takes its arguments as they come and never asks.
inline constexpr int FLOATING_ARGS_ALWAYS = -1;

struct FloatingMethodRow {
  DISPID id;
  const char* name;
  const char* paramTypes;  // VTS_ codes of automation/recording_driver.h, one a parameter
  int required;
  int (*play)(CImageDocument* document, const int32_t* args, int runFlags);
};

inline constexpr int FLOATING_METHOD_ROWS = 3;
extern const FloatingMethodRow g_floatingMethodRows[FLOATING_METHOD_ROWS];

// Plays a recorded call of one of the rows on the document, its arguments taken as 32-bit
// integers (missing ones 0); 0 for another id, or when the row needs an argument the call lacks.
int FloatingPlayCall(CImageDocument* document, DISPID id, const DISPPARAMS* params, int runFlags);
