// The credits window the about box opens: a full-screen window in which the credit lines run
// by as a ticker, until OK or Cancel (Enter, Esc) closes it. One credits window at a time; the
// credit text is held from CreditsLoadText until the window ends.
#pragma once
#include "platform/base/types.h"

inline constexpr int CREDITS_TEMPLATE = 20512;

// Assembles the credit text and its line table; 1 when the text is sound (else nothing is held).
int CreditsLoadText();
// The number of credit lines held, and line `k` (empty past the end).
int CreditsLineCount();
const char* CreditsLine(int k, int* lengthOut);
// Runs the credits window modally over the text CreditsLoadText holds (loading it when it
// is not held) and frees the text when the window ends; its answer.
INT_PTR CreditsRun(HWND owner);
