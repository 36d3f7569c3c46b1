/*
 * Turns the catalogue's text lines into binary entries and appends them to the block.
 * ClrCatalogReadLines feeds each line to ClrCatalogAddLine, which has it parsed and packed by
 * MakeEntry, makes room, copies the entry and records its offset in both tables. Lines that are no
 * valid entry are passed over; only a block that cannot grow stops the reading with an error.
 */
#include "color/catalog_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "color/catalog.h"
#include "color/text_line.h"
#include "platform/base/bytes.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An unsigned decimal number; values beyond any the catalogue takes are held at 999999.
int ReadNumber(const char** p) {
  int value = 0;
  // Holding the value at each digit keeps the next multiplication within int, and 999999 is still
  // large enough to be refused as a catalogue number.
  for (; IsDigit(**p); ++*p) value = std::min(value * 10 + (**p - '0'), 999999);
  return value;
}

void SkipToDigit(const char** p) {
  while (**p && !IsDigit(**p)) ++*p;
}

// An entry's bytes: number, stored colour record, name field.
struct Entry {
  // The longest name is 127 characters and its terminator, which fits the name field.
  uint8_t bytes[CLR_CATALOG_ENTRY_NAME + CLR_CATALOG_LINE_BYTES + 3];
  size_t length;
};

bool MakeEntry(const char* line, Entry* entry, int* number) {
  int components[4] = {};
  char name[CLR_CATALOG_LINE_BYTES];
  int isCmyk = 0;
  const int fields = ClrCatalogParseLine(line, number, components, name, sizeof name, &isCmyk);
  // The number and three or four components are required; one field more means that the line has a
  // name.
  const int needed = isCmyk ? 5 : 4;
  if (fields < needed || *number >= CLR_CATALOG_ENTRIES) return false;

  ColorRec color = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
  if (isCmyk) {
    color.model = CLR_CMYK_PERCENT;
    for (int i = 0; i < 4; ++i) color.comp[i] = static_cast<uint8_t>(std::min(components[i], 100));
  } else {
    for (int i = 0; i < 3; ++i) {
      // The line gives red, green, blue, while the record keeps blue first: "255 128 0" is stored
      // as 0, 128, 255.
      color.comp[2 - i] = static_cast<uint8_t>(std::min(components[i], 255));
    }
  }
  uint8_t* b = entry->bytes;
  LePutU16(b, static_cast<uint16_t>(*number));
  ClrRecordWrite(color, b + CLR_CATALOG_ENTRY_COLOR);

  uint8_t* field = b + CLR_CATALOG_ENTRY_NAME;
  // A name can never begin with the byte that marks a numbered name (it begins no UTF-8 text).
  const char* text = name;
  while (*text == static_cast<char>(CLR_CATALOG_NUMBERED_NAME)) ++text;
  if (fields == needed) {
    field[0] = 0;
    entry->length = CLR_CATALOG_ENTRY_NAME + 1;
  } else if (IsDigit(text[0])) {
    const char* p = text;
    // Only the leading number survives: "185 C" is kept as 185 and later shown as "185".
    const int leading = ReadNumber(&p);
    field[0] = CLR_CATALOG_NUMBERED_NAME;
    LePutU16(field + 1, static_cast<uint16_t>(leading));
    field[3] = 0;
    entry->length = CLR_CATALOG_ENTRY_NAME + 4;
  } else {
    const size_t n = std::strlen(text) + 1;
    std::memcpy(field, text, n);
    entry->length = CLR_CATALOG_ENTRY_NAME + n;
  }
  return true;
}

}  // namespace

int ClrCatalogParseLine(const char* line, int* number, int components[4], char* name,
                        int nameSize, int* isCmyk) {
  const char* p = line;
  *isCmyk = 0;
  if (nameSize > 0) name[0] = 0;
  while (*p && !IsDigit(*p) && *p != 'P') ++p;
  if (!*p) return 0;
  if (*p == 'P') {
    *isCmyk = 1;
    SkipToDigit(&p);
    if (!*p) return 0;
  }
  *number = ReadNumber(&p);
  int fields = 1;
  for (int i = 0; i < (*isCmyk ? 4 : 3); ++i) {
    SkipToDigit(&p);
    if (!*p) return fields;
    components[i] = ReadNumber(&p);
    ++fields;
  }
  p = std::strchr(p, '"');
  if (!p) return fields;
  ++p;
  // Without a closing quote the name runs to the end of the line; a longer name is cut to leave
  // room for the terminator.
  int n = 0;
  while (p[n] && p[n] != '"' && n < nameSize - 1) ++n;
  std::memcpy(name, p, static_cast<size_t>(n));
  name[n] = 0;
  return fields + 1;
}

int ClrCatalogAddLine(MemBlock* block, size_t* next, int* count, const char* line) {
  while (*line == ' ' || *line == '\t') ++line;
  // Comments, surplus lines and unusable lines return 1 like accepted ones, since 0 makes the
  // caller give up the whole catalogue.
  if (*line == ';' || *count >= CLR_CATALOG_ENTRIES) return 1;
  Entry entry;
  int number = 0;
  if (!MakeEntry(line, &entry, &number)) return 1;

  // Names of up to a whole line do not fit the first size of the block: it grows.
  if (*next + entry.length > MemBlockSize(block)) {
    // Doubling keeps reallocations rare: with 55990 of 56000 bytes used, an entry of 40 takes the
    // block to 112000.
    const size_t grown = std::max(2 * MemBlockSize(block), *next + entry.length);
    if (!MemBlockRealloc(block, grown)) return 0;
  }
  // Locked only after growing, as the block may have moved.
  auto* data = static_cast<uint8_t*>(MemBlockLock(block));
  std::memcpy(data + *next, entry.bytes, entry.length);
  LePutU32(data + CLR_CATALOG_ORDER_TABLE + 4 * *count, static_cast<uint32_t>(*next));
  // When a number occurs twice, the later line wins here, while both entries keep their places in
  // the order table.
  LePutU32(data + CLR_CATALOG_NUMBER_TABLE + 4 * number, static_cast<uint32_t>(*next));
  MemBlockUnlock(block);
  *next += entry.length;
  ++*count;
  return 1;
}

size_t ClrCatalogReadLines(FILE* file, MemBlock* block, int* count) {
  size_t next = CLR_CATALOG_FIRST_ENTRY;
  char line[CLR_CATALOG_LINE_BYTES];
  while (*count < CLR_CATALOG_ENTRIES && TextReadLine(line, sizeof line, file) >= 0) {
    if (!ClrCatalogAddLine(block, &next, count, line)) return 0;
  }
  return next;
}
