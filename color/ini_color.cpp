/*
 * Keeps colours in the settings as text, written by ClrFormatText and read back by ClrParseText.
 */
#include "color/ini_color.h"

#include "color/color_text.h"
#include "foundation/settings.h"

int IniGetColor(LPCSTR section, LPCSTR key, ColorRec* out, const ColorRec* def) {
  *out = *def;
  char text[CLR_TEXT_BYTES];
  if (IniGetString(section, key, "", text, sizeof text) == 0) return 0;
  ClrParseText(out, text);
  // 1 means that text was found, not that it parsed.
  return 1;
}

BOOL IniSetColor(LPCSTR section, LPCSTR key, const ColorRec* colour) {
  ColorRec written = *colour;
  char text[CLR_TEXT_BYTES];
  ClrFormatText(&written, text);
  return IniSetString(section, key, text);
}
