// Two-sided printing in two passes on a printer that prints one side: the question before the
// run, the passes in the order the printer's answers give, the prompt to turn the stack between
// them, and the instruction and closing pages, each a document of its own on the printer.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "print/duplex_order.h"

struct PrintJob;
struct PrintOutputState;

// String ids: the question before the run and its caption, and the prompt at the turn.
inline constexpr UINT PRN_STR_DUPLEX_CAPTION = 13016;
inline constexpr UINT PRN_STR_DUPLEX_QUESTION = 13017;
inline constexpr UINT PRN_STR_DUPLEX_TURN = 12945;
// The instruction page's texts: the line before and after the chosen part, the heading, and
// the two parts.
inline constexpr UINT PRN_STR_DUPLEX_LINE_START = 12934;
inline constexpr UINT PRN_STR_DUPLEX_LINE_END = 12935;
inline constexpr UINT PRN_STR_DUPLEX_HEADING = 12936;
inline constexpr UINT PRN_STR_DUPLEX_TEXT_A = 12937;
inline constexpr UINT PRN_STR_DUPLEX_TEXT_B = 12944;

// Prints the job's built layout in two passes when it is two-sided, the printer cannot turn
// the sheets and has answers stored; 1 when it took the run (`*result` then holds its result,
// 1 also when the user cancelled at the question), 0 when the plain walk prints it.
int PrnPrintSheetsTwoPass(PrintJob* job, int* result);
// Ends the first pass and asks the user to turn the stack; 0 when the user cancels.
int32_t PrnDuplexTurnPrompt(const DuplexAnswers* answers, PrintJob* job, PrintOutputState* state);
// The pages that show how the stack goes back in and that close the run.
void PrnDuplexInstructionPage(PrintJob* job, const DuplexAnswers* answers);
void PrnDuplexClosingPage(PrintJob* job);
// The instruction page's arrows in the box: one pointing to the top edge (to the bottom with
// `down`), and one along the box pointing to its left edge.
void PrnDrawFeedArrow(HDC dc, int left, int top, int right, int bottom, int down);
void PrnDrawSideArrow(HDC dc, int left, int top, int right, int bottom, int down);
