// Lines of the colour module's text files: carriage returns, line feeds or both end a line, and
// empty lines are skipped.
#pragma once
#include <cstdio>

// Reads the next non-empty line into buffer (at most size - 1 characters, then the terminator;
// the rest of a longer line is the next line). Returns its length, or -1 at the end of the file.
int TextReadLine(char* buffer, int size, FILE* file);
