// Print styles: named sets of print settings, each a section of the print settings file that
// holds only the settings its mask includes. A job is given a style (its values, its mask and
// its name), writes its own settings as one, and begins with its document's default style.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "print/style_notes.h"

struct PrintJob;

// String ids: the section prefix of a style and the name format of a document's default style
// (takes the job's title).
inline constexpr UINT PRN_STR_STYLE_SECTION = 12688;
inline constexpr UINT PRN_STR_DEFAULT_STYLE = 12681;
// The longest style name, and the bytes of a job's style name with its terminator.
inline constexpr int PRN_STYLE_NAME_CHARS = 60;
inline constexpr int PRN_STYLE_NAME_BYTES = PRN_STYLE_NAME_CHARS + 1;
// A stored scale is the percentage times this, truncated.
inline constexpr int32_t PRN_STYLE_SCALE_FACTOR = 1000;
// Scales read from a style are held to this range of percentages.
inline constexpr double PRN_STYLE_SCALE_MIN = 1.0, PRN_STYLE_SCALE_MAX = 10000.0;

// Whether setting `setting` (0..PRN_STYLE_SETTINGS - 1) is in the job's style mask; sets it.
int PrintStyleIncludes(const PrintJob* job, int32_t setting);
void PrintStyleInclude(PrintJob* job, int32_t setting, int on);

// Not empty and without "[" and "]".
int PrintStyleNameValid(const char* name);
// Style names compare without regard to the case of ASCII letters, as the file's sections do.
int PrintStyleNamesEqual(const char* a, const char* b);

// Gives the job the stored style `name`: the values of the settings it holds, a mask of just
// those, the name, and no modified mark. 0 when there is no such style.
int PrintStyleRead(PrintJob* job, const char* name);
// Stores the job's settings that its mask includes as style `name` (the old section replaced);
// the job then has that style, unmodified. 0 when the file cannot be written.
int PrintStyleWrite(PrintJob* job, const char* name);
int PrintStyleRemove(PrintJob* job, const char* name);
typedef int (*PrintStyleProc)(void* context, const char* name);
// Hands every stored style's name to `proc`, in the file's order; 0 when the store cannot be
// read.
int PrintStyleEnum(PrintJob* job, PrintStyleProc proc, void* context);
int PrintStyleExists(PrintJob* job, const char* name);
// Before the print dialog: the job's own style again while it is stored and unmodified, else
// its document's default style, which is made from the job's settings on first use; 1.
int PrintStyleLoadInitial(PrintJob* job);
