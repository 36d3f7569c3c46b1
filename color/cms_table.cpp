/*
 * Edits the words of a profile table and answers which slot and mode a conversion should use. The
 * forced mode from the module state overrides the table's own set selector. The gamut-warning
 * switch and colour are single globals shared by all conversions, set through CmsSelectProfile and
 * CmsStoreGamutColor.
 */
#include "color/cms_table.h"

#include "color/cms_state.h"

namespace {

constexpr int SLOT_LAB_TO_MONITOR = 23;

int g_gamutWarning = 0;
uint8_t g_gamutColor[3] = {0, 255, 0};

bool HasLookupTable(int slot) {
  switch (slot) {
    case 0: case 2: case 3: case 9: case 10: case 17: case 18: case 19: case 20: case 23:
    case 24: return false;
  }
  return true;
}

}  // namespace

int CmsSetSlotMode(CmsProfileTable* table, int slot, int mode) {
  int32_t& word = table->words[slot];
  if (word == mode) return 1;
  // This step must precede the next: for slot 23 mode 0 becomes 2, and then 1 because that slot
  // has no lookup table.
  if (mode == CMS_MODE_OFF && slot == SLOT_LAB_TO_MONITOR) mode = CMS_MODE_FAST;
  if (mode == CMS_MODE_FAST && !HasLookupTable(slot)) mode = CMS_MODE_EXACT;
  if (mode == CMS_MODE_OFF || mode == CMS_MODE_EXACT || mode == CMS_MODE_FAST) word = mode;
  return 1;
}

CmsProfileTable* CmsSetSimulation(CmsProfileTable* table, int value) {
  if (table) table->words[CMS_WORD_SIMULATION] = value;
  return table;
}

int CmsSetGamutWarning(CmsProfileTable* table, int value) {
  const int old = table->words[CMS_WORD_GAMUT_WARNING];
  table->words[CMS_WORD_GAMUT_WARNING] = value;
  return old;
}

int CmsSetTableFlag(CmsProfileTable* table, int value) {
  const int old = table->words[CMS_WORD_SET];
  // Stored as 0 or 1, since CmsPairSlot compares with exactly 1.
  table->words[CMS_WORD_SET] = value ? 1 : 0;
  return old;
}

int CmsTableMode(const CmsProfileTable* table) {
  switch (CmsGetForcedMode()) {
    case 2: return 1;
    case 1: return 0;
  }
  return table ? table->words[CMS_WORD_SET] : 1;
}

int CmsPairSlot(const CmsProfileTable* table, int a, int b) {
  // With no table and no forced mode, pair (7, 14) gives 14.
  return CmsTableMode(table) == 1 ? b : a;
}

int CmsSlotMode(const CmsProfileTable* table, int slot) {
  return table ? table->words[slot] : CMS_MODE_EXACT;
}

void CmsSelectProfile(const CmsProfileTable* table) {
  // Copies the word, so a later CmsSetGamutWarning shows only after the table is selected again.
  g_gamutWarning = table->words[CMS_WORD_GAMUT_WARNING];
}
void CmsDeselectProfile() { g_gamutWarning = 0; }
int CmsGamutWarningOn() { return g_gamutWarning; }

const uint8_t* CmsGamutColorBytes() { return g_gamutColor; }

void CmsStoreGamutColor(const ColorRec& rgb) {
  for (int i = 0; i < 3; ++i) g_gamutColor[i] = rgb.comp[i];
}
