// Removal of blanks and tabs from a zero-terminated string.
#pragma once

// Removes every blank and tab in place and returns the string.
char* TextStripBlanks(char* text);
