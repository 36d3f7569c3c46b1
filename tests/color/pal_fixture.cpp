/*
 * Gives each palette test a fresh context whose custom and document lists know their kinds, and
 * frees its lists and tint-list link afterwards. The byte builders let tests compose palette files
 * without the code under test, except for the colour record, which ClrRecordWrite makes.
 */
#include "tests/color/pal_fixture.h"

#include <cstring>
#include <fstream>

#include "color/pal_kind.h"
#include "color/tint_list.h"
#include "tests/color/install_fixture.h"

void PaletteTest::SetUp() {
  context.customList.kind = PAL_KIND_CUSTOM;
  context.kind4List.kind = PAL_KIND_DOCUMENT;
}

void PaletteTest::TearDown() {
  PalKindFree(&context.customList);
  PalKindFree(&context.sharedList);
  PalKindFree(&context.kind4List);
  TintListContextFreed(&context);
}

std::string PaletteTest::Path(const std::string& name) { return InstallFixtureFolder() + name; }

void PaletteTest::WriteShared(const std::string& name, const std::string& bytes) {
  InstallFixtureWrite(name, &bytes);
}

std::string Packed(int marker, int count) {
  // Low byte first: a count of 4000 (0x0FA0) is stored as A0 0F.
  return {char(marker & 255), char(marker >> 8), char(count & 255), char(count >> 8 & 255)};
}

std::string Current(const ColorRec& color, const std::string& name) {
  uint8_t record[CLR_RECORD_BYTES];
  ClrRecordWrite(color, record);
  // One byte holds the length, so names must stay below 256 bytes.
  return std::string(reinterpret_cast<char*>(record), sizeof record) + char(name.size()) + name;
}

std::string Older(const ColorRec& color, const std::string& name) {
  uint8_t record[CLR_RECORD_BYTES];
  ClrRecordWrite(color, record);
  // The older name field is 32 bytes, padded with zeros; a longer name is cut.
  std::string field(32, '\0');
  std::memcpy(field.data(), name.data(), name.size() < 32 ? name.size() : 32);
  return std::string(reinterpret_cast<char*>(record), sizeof record) + field;
}
