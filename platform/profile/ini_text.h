// Settings-file text: reads the lines of a settings file one at a time, finds sections and keys
// without regard to case (the first occurrence wins) and makes edited copies of the text. Each
// operation is one pass over the text (an edit two) and keeps nothing per line, so a file of any
// size and shape costs about the time of reading it. Lines that an edit does not touch keep
// their text.
#pragma once
#include <functional>
#include <string>
#include <string_view>

enum IniLineKind { INI_OTHER, INI_SECTION, INI_ENTRY };

// Views into the text the line was taken from.
struct IniLine {
  std::string_view text;   // the line as read, without its line end
  IniLineKind kind;
  std::string_view name;   // section name or key, blanks around it dropped
  std::string_view value;  // entry value, blanks dropped and matching quotes taken off
  std::string_view raw;    // entry value, blanks dropped, quotes kept
};

// Takes the next line off the front of `rest`; false when none is left. Lines end with LF or
// CR-LF; a line whose first non-blank character is ';' is a comment.
bool IniNextLine(std::string_view& rest, IniLine& line);

// The value of the key in the first section of the name; false when either is missing.
bool IniFindValue(std::string_view text, std::string_view section, std::string_view key,
                  std::string_view* value);

// Hands `take` each name once, in order of first occurrence, until it answers false: the
// sections of the file, or the keys of the first section of the name.
using IniNameFn = std::function<bool(std::string_view name)>;
void IniSectionNames(std::string_view text, const IniNameFn& take);
void IniKeyNames(std::string_view text, std::string_view section, const IniNameFn& take);
// Hands `take` each entry of the first section of the name, in order, until it answers false.
void IniSectionEntries(std::string_view text, std::string_view section,
                       const std::function<bool(const IniLine& entry)>& take);

// Edits: when the text changes, `out` becomes the new text with every line ended by CR-LF and
// the answer is true; otherwise `out` is left alone. A new section goes at the end of the text,
// a new key behind the last non-blank line of its section; a deleted key goes from the first
// section of its name, a deleted section everywhere it occurs.
bool IniSetValue(std::string_view text, std::string_view section, std::string_view key,
                 std::string_view value, std::string* out);
bool IniDeleteKey(std::string_view text, std::string_view section, std::string_view key,
                  std::string* out);
bool IniDeleteSection(std::string_view text, std::string_view section, std::string* out);

bool IniNameEqual(std::string_view a, std::string_view b);
