// Palette files and the loading of a kind's list. The packed form (little-endian): a 16-bit
// marker (0xDCCC, or 0xCCCC for the older form; any other value is an empty palette), a 16-bit
// count, then the entries: the 12-byte colour record, a name length byte and the name (older
// form: the record and a 32-byte name). Two text forms for the custom palette: quoted lines of a
// name and four CMYK percentages, and letter lines ("P index tint", "U c m y k tint"). Readers
// take at most PAL_MAX_ENTRIES entries of a packed file (PAL_TEXT_MAX_ENTRIES of a text file),
// stop at the end of the data and cut names to 31 bytes. Saves write beside the old file and
// rename over it.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct ColorContext;
struct PalEntry;

inline constexpr int PAL_MARK_CURRENT = 0xDCCC;
inline constexpr int PAL_MARK_OLDER = 0xCCCC;
inline constexpr int PAL_OLDER_ENTRY_BYTES = CLR_RECORD_BYTES + 32;
// The longest stored entry of the current form that the program writes.
inline constexpr int PAL_ENTRY_MAX_BYTES = CLR_RECORD_BYTES + 1 + 31;

// File types of PalFileCheck and PalCustomLoad.
enum : int { PAL_FILE_PACKED = 0, PAL_FILE_LETTERS = 1, PAL_FILE_QUOTED = 2 };

// The form a custom palette's path asks for by its extension: the quoted or letter text form,
// else the packed form; -1 for a path without an extension.
int PalPathForm(const char* path);
// Loads the kind's list (kind 5: the custom palette at path; the named kinds into the shared
// list). 1, or 0 for a kind that is not loaded or a file that cannot be read (an empty list).
int PalKindLoad(ColorContext* context, int kind, const char* path);
// Whether the file at path is a palette of the type; a file that cannot be opened is reported,
// and then *reported (when given) is set.
bool PalFileCheck(const char* path, int type, bool* reported = nullptr);
// Loads the custom palette at path in the form of type; the result goes to its load result.
void PalCustomLoad(ColorContext* context, const char* path, int type);

// Writes the entries as a packed file of the current form at path; 1, or 0 with the old file
// kept and the failure shown.
int PalWritePacked(const char* path, const PalEntry* entries, int count);
// The stored form of one current-form entry into out; its length.
int PalEncodeEntry(const ColorRec& color, const char* name, uint8_t out[PAL_ENTRY_MAX_BYTES]);

// Where the user's palette file of the name string lies: the settings folder. 1, or 0 when the
// path does not fit.
int PalUserFilePath(unsigned nameId, char* out, int size);

// The text-form line readers. Numbers are runs of digits found by skipping every other
// character; each is held to 65535.
const char* PalFirstNonBlank(const char* text);
// The numbers found, at most two (five) of them into out.
int PalParseTwoNumbers(const char* text, int out[2]);
int PalParseFiveNumbers(const char* text, int out[5]);
// A name in double quotes (cut to 31 bytes) into name, then four numbers held to 0..100 into
// cmyk (missing ones 0); 1 when the line has a name that is not only blanks.
int PalParseQuotedLine(const char* line, char name[32], int cmyk[4]);
// Whether the text holds a character above the blank.
bool PalHasText(const char* text);
