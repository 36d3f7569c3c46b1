// The filter list file: an INI-style text in the installation folder that names each format
// module and describes every format it serves. Section names and keys match without regard to
// case; a key matches a line that begins with it and an equals sign. Its key names are string
// resources, loaded as FilterListKeys.
#pragma once
#include <cstdint>
#include <string>

inline constexpr char FLT_LIST_FILE[] = "filters.lst";
// A list key found only behind this prefix registers a hidden entry.
inline constexpr char FLT_LIST_HIDDEN_PREFIX[] = "Off";
inline constexpr int FLT_LIST_VALUE_BYTES = 260;
inline constexpr int FLT_LIST_SECTION_MAX = 97;

// The list file the layer reads: the user's copy (FLT_LIST_FILE in the settings folder, which
// the format settings write) when it is a plain file, else the installation's, which is never
// written. Empty when neither folder is known.
std::string FltListFilePath();
// The user's copy; empty while there is no settings folder.
std::string FltUserListFilePath();

// The key names, by slot.
enum : int {
  FLK_VERSION,
  FLK_FAMILY,
  FLK_INDEX,
  FLK_OPEN_NAME,
  FLK_SAVE_NAME,
  FLK_INFO1,
  FLK_INFO2,
  FLK_INFO3,
  FLK_INFO4,
  FLK_OPEN_PATTERNS,
  FLK_SAVE_PATTERN,
  FLK_FORMAT_ID,
  FLK_FLAGS,
  FLK_EXTRA,
  FLK_OPTION_COUNT,
  FLK_OPTION_STEM,
  FLK_LIST_STEM,
  FLK_MODULE_TEXT,
  FLK_COUNT,
};

struct FilterListKeys {
  char key[FLK_COUNT][FLT_LIST_VALUE_BYTES];
};

// Loads the 18 key names from the resource module; false when one is missing.
bool FilterListKeysLoad(FilterListKeys* keys);

// The list file in memory: the text with every line's part before its first '=' folded to
// lower case, and where the last section search ended.
struct ListFileText {
  std::string text;
  size_t lastSection = 0;
};

// Loads a list file; a file that cannot be read gives an empty text.
void ListFileLoad(const char* path, ListFileText* out);
// The text of a loaded list file, as if read from a file.
void ListFileSet(const std::string& text, ListFileText* out);

// The body of a section: from the line after its header to the next line that starts with
// '['. The search starts at the last section found and wraps once. False when no line starts
// with "[name]" or the name is longer than FLT_LIST_SECTION_MAX.
bool ListFindSection(ListFileText* file, const char* name, size_t* begin, size_t* end);

// The value of `key` in a section body, up to CR, LF or the end; false when no line of the
// body begins with key and '=', or the value passes `maxChars`.
bool ListReadText(const ListFileText& file, size_t begin, size_t end, const char* key,
                  int maxChars, std::string* value);
// An integer value: hexadecimal with its 0x prefix when the second character is 'x', else
// signed decimal. False when missing, longer than 99 characters, or -1.
bool ListReadInt(const ListFileText& file, size_t begin, size_t end, const char* key,
                 int64_t* value);
