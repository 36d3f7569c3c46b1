// Two-sided printing by hand on a printer that prints one side: the printer's stored answers
// (which side and order each pass takes, where the instruction and closing pages go) and the
// walk over the sheets in the order they give.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct PrintJob;
struct SheetCursor;
struct SheetLayout;

// The section of the print settings file that holds each printer's answers, keyed by its
// device name; the value is seven digits, answer i the i-th.
inline constexpr UINT PRN_STR_DUPLEX_SECTION = 12933;

// Each answer counts as yes when it is not 0.
enum : int {
  DUPLEX_FRONTS_REVERSED = 0,  // the fronts' pass runs from the last sheet to the first
  DUPLEX_BACKS_REVERSED,       // the backs' pass runs from the last sheet to the first
  DUPLEX_BACKS_FIRST,          // the first pass prints the backs
  DUPLEX_INSTRUCTIONS_FIRST,   // the instruction page comes before the first pass, else at the turn
  DUPLEX_ARROWS_FLIPPED,       // the instruction page's arrows point the other way
  DUPLEX_TEXT_CHOICE,          // which of the two instruction texts the page shows
  DUPLEX_CLOSING_AT_TURN,      // the closing page comes at the turn, else after the second pass
  DUPLEX_ANSWER_COUNT
};

struct DuplexAnswers {
  int32_t a[DUPLEX_ANSWER_COUNT];
};

inline bool DuplexYes(const DuplexAnswers* answers, int i) { return answers->a[i] != 0; }

// The answers of a stored value; 0 when it holds fewer than seven characters.
int PrnParseDuplexAnswers(const char* text, DuplexAnswers* answers);
// The answers stored for the job's printer: 1 found, 0 none.
int32_t PrnReadDuplexAnswers(const PrintJob* job, DuplexAnswers* answers);
// Puts a built layout one step before the first sheet of the first pass.
void PrnSheetStartManual(SheetLayout* layout, const DuplexAnswers* answers);
// The next sheet of a two-pass run on a printer that does not turn the sheets: each pass over
// its side in its own order, copies repeated as the layout collates them; 1 while a sheet is
// current.
int32_t PrnSheetNextManual(SheetLayout* layout, SheetCursor* cursor, const DuplexAnswers* answers);
