// Profile tables: the modes a slot may take, the table a new one starts as, and which slot of
// a pair a conversion uses.
#include <gtest/gtest.h>

#include "color/cms_module.h"
#include "color/cms_state.h"
#include "color/cms_table.h"

namespace {

class ProfileTable : public ::testing::Test {
 protected:
  void TearDown() override { CmsTableFree(table); }
  CmsProfileTable* table = CmsTableCreate();
};

TEST_F(ProfileTable, ANewTableIsOffButLabOnTheMonitor) {
  ASSERT_NE(table, nullptr);
  for (int slot = 0; slot < CMS_SLOT_COUNT; ++slot) {
    EXPECT_EQ(table->words[slot], slot == 23 ? CMS_MODE_EXACT : CMS_MODE_OFF) << slot;
  }
  for (int word : {CMS_WORD_SIMULATION, CMS_WORD_SET, CMS_WORD_GAMUT_WARNING}) {
    EXPECT_EQ(table->words[word], 0) << word;
  }
}

TEST_F(ProfileTable, SlotModes) {
  struct Case {
    int slot;
    int from;
    int asked;
    int stored;
  };
  const Case cases[] = {
      {23, 1, 0, 1},  // Lab to the monitor cannot be switched off
      {23, 1, 2, 1},  // and has no lookup table
      {3, 0, 2, 1},   // RGB to CMYK has none either
      {24, 0, 2, 1},
      {17, 0, 2, 1},
      {1, 0, 2, 2},
      {15, 1, 2, 2},
      {26, 0, 2, 2},
      {1, 2, 0, 0},
      {1, 1, 7, 1},  // other values are ignored
      {1, 1, -1, 1},
  };
  for (const Case& c : cases) {
    table->words[c.slot] = c.from;
    EXPECT_EQ(CmsSetSlotMode(table, c.slot, c.asked), 1);
    EXPECT_EQ(table->words[c.slot], c.stored) << c.slot << " asked " << c.asked;
  }
}

TEST_F(ProfileTable, ThePairSlotFollowsTheSetSelector) {
  EXPECT_EQ(CmsPairSlot(table, 7, 14), 7);
  EXPECT_EQ(CmsSetTableFlag(table, 5), 0);
  EXPECT_EQ(table->words[CMS_WORD_SET], 1);
  EXPECT_EQ(CmsPairSlot(table, 7, 14), 14);
  EXPECT_EQ(CmsPairSlot(nullptr, 7, 14), 14) << "without a table the second set";
  CmsSetForcedMode(1);
  EXPECT_EQ(CmsPairSlot(table, 7, 14), 7);
  CmsSetForcedMode(0);
  EXPECT_EQ(CmsSetSimulation(nullptr, 1), nullptr);
  EXPECT_EQ(CmsSetSimulation(table, 1)->words[CMS_WORD_SIMULATION], 1);
  EXPECT_EQ(CmsSetGamutWarning(table, 8), 0);
  CmsSelectProfile(table);
  EXPECT_EQ(CmsGamutWarningOn(), 8);
  CmsDeselectProfile();
  EXPECT_EQ(CmsGamutWarningOn(), 0);
}

}  // namespace
