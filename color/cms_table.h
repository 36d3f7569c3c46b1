// Profile tables: the modes of the 46 conversion slots that a colour context (or the module)
// chooses, with its simulation switch, set selector and gamut-warning switch; which slot of a
// pair a conversion uses; the current gamut-warning switch and the warning colour.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

inline constexpr int CMS_SLOT_COUNT = 46;

// Words 0 to 45 hold the slot modes: 0 off, 1 exact (the engine), 2 fast (the lookup table),
// -1 only while the table is made.
enum : int {
  CMS_WORD_SIMULATION = 46,     // 1 when the output device is simulated on screen
  CMS_WORD_SET = 47,            // 1 selects the second slot of each pair
  CMS_WORD_GAMUT_WARNING = 48,  // nonzero: out-of-gamut pixels get the warning colour
  CMS_TABLE_WORDS = 49,
};
enum : int32_t { CMS_MODE_OFF = 0, CMS_MODE_EXACT = 1, CMS_MODE_FAST = 2 };

struct CmsProfileTable {
  int32_t words[CMS_TABLE_WORDS];
};

// Sets a slot's mode: nothing when it is the mode already; 0 for slot 23 becomes 2; 2 becomes
// 1 for the slots without a lookup table (0, 2, 3, 9, 10, 17 to 20, 23, 24); other values are
// ignored. Returns 1.
int CmsSetSlotMode(CmsProfileTable* table, int slot, int mode);
// Sets word 46 of a table that is not null; returns the table.
CmsProfileTable* CmsSetSimulation(CmsProfileTable* table, int value);
// Sets word 48; returns the old value.
int CmsSetGamutWarning(CmsProfileTable* table, int value);
// Sets the set selector (0 or 1); returns the old one.
int CmsSetTableFlag(CmsProfileTable* table, int value);
// The set selector in force: 1 with forced mode 2, 0 with forced mode 1, else the table's,
// and 1 for no table.
int CmsTableMode(const CmsProfileTable* table);

// The slot of pair (a, b) that a conversion with the table uses: b when CmsTableMode is 1.
int CmsPairSlot(const CmsProfileTable* table, int a, int b);
// The mode a conversion runs a slot in: the table's, or exact without a table.
int CmsSlotMode(const CmsProfileTable* table, int slot);

// Makes the table's gamut-warning word the current switch of the conversions that follow;
// CmsDeselectProfile clears it.
void CmsSelectProfile(const CmsProfileTable* table);
void CmsDeselectProfile();
int CmsGamutWarningOn();

// The warning colour's blue, green and red (default green); CmsStoreGamutColor keeps an RGB
// colour as it.
const uint8_t* CmsGamutColorBytes();
void CmsStoreGamutColor(const ColorRec& rgb);
