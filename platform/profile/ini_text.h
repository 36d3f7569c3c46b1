// Settings-file text: parses the bytes of a settings file into its lines, finds sections and
// keys without regard to case (the first occurrence wins), edits them in place and writes the
// text back. Lines that an edit does not touch keep their text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

enum IniLineKind { INI_OTHER, INI_SECTION, INI_ENTRY };

struct IniLine {
  std::string text;   // the line as read, without its line end
  IniLineKind kind;
  std::string name;   // section name or key, blanks around it dropped
  std::string value;  // entry value, blanks dropped and matching quotes taken off
  std::string raw;    // entry value, blanks dropped, quotes kept
};

struct IniDoc {
  std::vector<IniLine> lines;
};

// Lines end with LF or CR-LF; a line whose first non-blank character is ';' is a comment.
IniDoc IniParse(std::string_view bytes);
// The text with every line ended by CR-LF.
std::string IniFormat(const IniDoc& doc);

// Index of the first header of the section, or -1.
int IniFindSection(const IniDoc& doc, std::string_view section);
// Index of the first entry of the key in the section that starts at header `sec`, or -1.
int IniFindKey(const IniDoc& doc, int sec, std::string_view key);

// Distinct names in order of first occurrence: sections of the file, keys of a section.
std::vector<std::string> IniSectionNames(const IniDoc& doc);
std::vector<std::string> IniKeyNames(const IniDoc& doc, int sec);
// The "key=value" lines of a section, in order.
std::vector<std::string> IniSectionLines(const IniDoc& doc, int sec);

// Edits; each returns whether the document changed.
bool IniSetValue(IniDoc& doc, std::string_view section, std::string_view key,
                 std::string_view value);
bool IniDeleteKey(IniDoc& doc, std::string_view section, std::string_view key);
bool IniDeleteSection(IniDoc& doc, std::string_view section);

bool IniNameEqual(std::string_view a, std::string_view b);
