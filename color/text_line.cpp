/*
 * Passes over leading line-end bytes, collects characters up to the next one, and pushes back a
 * character that does not fit so the following call starts with it.
 */
#include "color/text_line.h"

int TextReadLine(char* buffer, int size, FILE* file) {
  int c = std::fgetc(file);
  while (c == '\r' || c == '\n') c = std::fgetc(file);
  if (c == EOF) return -1;
  int length = 0;
  while (c != EOF && c != '\r' && c != '\n') {
    if (length >= size - 1) {
      std::ungetc(c, file);
      break;
    }
    buffer[length++] = static_cast<char>(c);
    c = std::fgetc(file);
  }
  if (size > 0) buffer[length] = 0;
  return length;
}
