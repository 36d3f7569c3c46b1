/*
 * Compacts in place; the write position never passes the read position.
 */
#include "geometry/text_blanks.h"

char* TextStripBlanks(char* text) {
  char* out = text;
  for (const char* in = text; *in; ++in) {
    if (*in != ' ' && *in != '\t') *out++ = *in;
  }
  *out = '\0';
  return text;
}
