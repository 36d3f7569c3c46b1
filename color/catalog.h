// The colour catalogue: the named spot colours that catalogue colours (model 1) refer to by
// number 0..999, each RGB or CMYK in percent. It is read from a text file of the shared data
// folder by the first user and kept in one memory block until the last user releases it.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

inline constexpr int CLR_CATALOG_ENTRIES = 1000;
inline constexpr int CLR_CATALOG_LINE_BYTES = 128;  // a line of the file, with its terminator

// The block, little-endian: CLR_CATALOG_ENTRIES int32 offsets of the entries in load order, as
// many by catalogue number (0 where there is none), then the entries. An entry holds its number
// (int16), its colour in the stored record form (ClrRecordRead) and its name field: a 0 byte
// when it has no name; 255, the name's leading number (uint16) and a 0 byte when the name
// begins with a digit; otherwise the zero-terminated name.
inline constexpr int CLR_CATALOG_ORDER_TABLE = 0;
inline constexpr int CLR_CATALOG_NUMBER_TABLE = 4 * CLR_CATALOG_ENTRIES;
inline constexpr int CLR_CATALOG_FIRST_ENTRY = 8 * CLR_CATALOG_ENTRIES;
inline constexpr int CLR_CATALOG_ENTRY_COLOR = 2;
inline constexpr int CLR_CATALOG_ENTRY_NAME = 2 + CLR_RECORD_BYTES;
inline constexpr uint8_t CLR_CATALOG_NUMBERED_NAME = 255;

// The first load reads the file (a missing file gives the one built-in entry, and says so);
// later loads only count. 1 when the catalogue is available.
int ClrCatalogLoad();
// The last release frees the catalogue. Returns 1.
int ClrCatalogRelease();

// The block, loading the catalogue first when nobody has; null when it cannot be had. Each
// lock is followed by ClrCatalogUnlock.
const uint8_t* ClrCatalogLock();
void ClrCatalogUnlock();

// 1 for number 0, 0 outside 0..999, else whether the entry exists.
int ClrCatalogEntryExists(int16_t n);

// The catalogue colour of number n: model 1, kind 3, tint 100.
ColorRec ClrCatalogReference(int n);

// out becomes the entry's colour, or RGB black when the entry does not exist.
void ClrCatalogColor(int n, ColorRec* out);

// For a loaded position i (0 to the count - 1), 1 with out the catalogue colour (model 1,
// kind 3, tint 100) of the entry loaded i-th, or with its display name (cut to size bytes).
int ClrCatalogColorByOrder(int i, ColorRec* out);
int ClrCatalogNameByOrder(int i, char* out, int size);

// The name of catalogue number n, cut to size bytes: the text for no spot colour for 0, the
// display name of an entry, or a numbered placeholder for any other n. 0 when the catalogue
// cannot be had.
int SpotColorName(int n, char* out, int size);

// The first number 0..999 whose name (SpotColorName) matches name, -1 when none. partial
// nonzero: name is upper-cased in place and matches any name that contains it, in any case;
// partial zero: the whole name must match, in any case.
int ClrCatalogFindName(char* name, int partial);

// 1 when text contains pattern, in any case. When the pattern has no '-', every '-' is first
// removed from text, in place.
int ClrCatalogNameMatch(char* text, const char* pattern);

// Position i (0..800) of the foreign palette table as a catalogue colour: out = {number, tint
// 100}; 1 when the number is 0 or an existing entry, else 0 (and out = {0, 100} for i outside).
int ClrCatalogFromTable(int i, uint16_t out[2]);

// out becomes the catalogue colour (model 1, kind 3, tint 100) of the existing entry 1..999
// nearest to the RGB colour: the smallest sum of absolute differences of blue, green and red,
// the first best winning; number 1 when nothing is nearer than 765.
void ClrCatalogNearest(ColorRec* out, const ColorRec* color);

// Reads the fields of one catalogue line: the catalogue number, the three RGB components (or,
// when a 'P' comes before the first digit, four CMYK percentages) and the name between double
// quotes, into name (nameSize bytes). Returns the count of fields found.
int ClrCatalogParseLine(const char* line, int* number, int components[4], char* name,
                        int nameSize, int* isCmyk);
