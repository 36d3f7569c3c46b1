// Separation plates: the default list, adding colours, the plates of one sheet, screens, bars,
// the role of the plate being printed and the question before many spot plates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "print/page_table.h"
#include "print/plate_list.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/sheet_layout.h"
#include "tests/print/print_fixture.h"

namespace {

PlateListData* Data(MemBlock* list) { return static_cast<PlateListData*>(MemBlockLock(list)); }

ColorRec Spot(int index) {
  ColorRec c = {CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {0, 0, 0, 0}};
  ClrSetWord(&c, 0, index);
  return c;
}

std::vector<int> Printed(MemBlock* list) {
  std::vector<int> plates;
  const PlateListData* d = Data(list);
  for (uint32_t k = 0; k < d->count; ++k)
    if (d->entries[k].flags & PLATE_PRINT) plates.push_back(int(k));
  return plates;
}

// A request whose job has an output state with the default plates.
PrintRequest* PlateJob() {
  PrintRequest* r = PrnRequestCreate();
  EXPECT_EQ(PrnOutputStateCreate(r->job), 1);
  r->job->outputState->plateList = PrnPlateListCreate();
  return r;
}

TEST(PrintPlates, ListsScreensBarsAndSheets) {
  // The default list and its screens.
  MemBlock* list = PrnPlateListCreate();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Data(list)->count, 10u);
  EXPECT_EQ(Data(list)->free, 5u);
  const double angles[10] = {15, 75, 0, 45, 45, 45, 45, 45, 45, 45};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(Data(list)->entries[k].screenAngle, angles[k]) << k;

  // The same spot twice is one plate; the 16th plate grows the list by 15.
  const ColorRec seven = Spot(7);
  EXPECT_EQ(PrnPlateListAddColor(list, &seven, nullptr, nullptr), 1);
  EXPECT_EQ(PrnPlateListAddColor(list, &seven, nullptr, nullptr), 1);
  EXPECT_EQ(Data(list)->count, 11u);
  for (int s = 8; s <= 11; ++s) {
    const ColorRec spot = Spot(s);
    PrnPlateListAddColor(list, &spot, nullptr, nullptr);
  }
  EXPECT_EQ(Data(list)->free, 0u);
  const ColorRec sixteenth = Spot(12);
  PrnPlateListAddColor(list, &sixteenth, nullptr, nullptr);
  EXPECT_EQ(Data(list)->count, 16u);
  EXPECT_EQ(Data(list)->free, 14u);
  EXPECT_EQ(ClrGetWord(Data(list)->entries[15].color, 2), 100) << "a spot plate prints the full tint";

  // No colour is in every list and adds nothing.
  const ColorRec none = ClrPlain(CLR_REGISTRATION, 0, 0, 0, 0);
  EXPECT_EQ(PrnPlateListFind(Data(list), &none), 1);
  EXPECT_EQ(PrnPlateListAddColor(list, &none, nullptr, nullptr), 1);
  EXPECT_EQ(Data(list)->count, 16u);
  MemBlockFree(list);

  // A six-ink colour of orange ink alone prints the orange plate and magenta and yellow.
  list = PrnPlateListCreate();
  ColorRec orange = {CLR_SPOT_LAB, CLR_KIND_SPOT_LAB, nullptr, {0, 0, 0, 0}};
  ClrSetWord(&orange, 0, 2);
  ClrSetWord(&orange, 2, 100);
  EXPECT_EQ(PrnPlateListAddColor(list, &orange, nullptr, nullptr), 1);
  EXPECT_EQ(Printed(list), (std::vector<int>{1, 2, 8}));
  MemBlockFree(list);

  // Two pages of one sheet that both use cyan print cyan once.
  PrintRequest* r = PlateJob();
  PrintJob* j = r->job;
  r->pageCount = 2;
  r->firstPage = 1;
  r->lastPage = 2;
  r->layoutKind = 2;
  r->imageRect = {-254000, 127000, 254000, -127000};
  PrnRequestToJob(j, r);
  j->pageList = static_cast<int32_t*>(MemCalloc(2, sizeof(int32_t)));
  j->pageList[0] = 1;
  j->pageList[1] = 2;
  ASSERT_EQ(PrnPageTableAlloc(j), 1);
  for (int i = 0; i < 2; ++i) {
    j->pageRecs[i].plateList = PrnPlateListCreate();
    Data(j->pageRecs[i].plateList)->entries[PLATE_CYAN].flags |= PLATE_PRINT;
  }
  for (int k = 0; k < 4; ++k) Data(j->outputState->plateList)->entries[k].flags |= PLATE_ENABLED;
  j->outputFlags |= OUT_SEPARATIONS;
  PrnLayoutRebuild(j);
  ASSERT_EQ(PrnPlateSelectForSheet(j), 1);
  EXPECT_EQ(j->plateCount, 1);
  EXPECT_EQ(Printed(j->outputState->plateList), std::vector<int>{PLATE_CYAN});

  // The screen of the printer's nearest resolution.
  WritePrintSetting(PRN_SCREENS_SECTION, "300", "50");
  WritePrintSetting(PRN_SCREENS_SECTION, "600", "85");
  WritePrintSetting(PRN_SCREENS_SECTION, "1200", "133");
  EXPECT_EQ(PrnDefaultScreenFrequency(j, 720), 85);
  WritePrintSetting(PRN_SCREENS_SECTION, nullptr, nullptr);
  EXPECT_EQ(PrnDefaultScreenFrequency(j, 720), 60);

  // Density bars.
  const int32_t at[2] = {1000, 2000};
  PrnPlateBarSet(j, 3, at, 0);
  PrnRect bar;
  int32_t orientation = -1;
  PrnPlateBarGet(j, 3, &bar, &orientation);
  EXPECT_EQ(bar.left, 1000);
  EXPECT_EQ(bar.bottom, 2000);
  EXPECT_EQ(bar.right, 1000 + 70612);
  EXPECT_EQ(bar.top, 2000 + 494284);
  EXPECT_EQ(orientation, 0);
  PrnPlateBarsAuto(j);
  const PrnRect page = {-100000, 300000, 200000, -400000};
  PrnPlateBarsPlace(j, &page);
  const PlateListData* plates = Data(j->outputState->plateList);
  EXPECT_EQ(plates->entries[0].barX, -100000 - 121412);
  EXPECT_EQ(plates->entries[0].barY, -400000 + 101600);
  EXPECT_EQ(plates->entries[2].barX, 200000 + 50800);
  EXPECT_EQ(plates->entries[2].barY, 300000 - 595884);

  // The role of the plate being printed.
  struct SlotCase {
    bool separations;
    ColorRec color;
    int32_t slot;
  };
  const SlotCase slots[] = {
      {false, ClrPlain(CLR_CMYK_PERCENT, 100, 0, 0, 0), PLATE_SLOT_COMPOSITE},
      {true, Spot(3), PLATE_SLOT_SPOT},
      {true, ClrPlain(CLR_CMYK_PERCENT, 100, 0, 0, 0), 0},
      {true, ClrPlain(CLR_CMYK_PERCENT, 0, 100, 0, 0), 1},
      {true, ClrPlain(CLR_CMYK_PERCENT, 0, 0, 100, 0), 2},
      {true, ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100), 3},
      {true, orange, 8},
  };
  for (const SlotCase& c : slots) {
    j->outputFlags = c.separations ? (j->outputFlags | OUT_SEPARATIONS) : (j->outputFlags & ~OUT_SEPARATIONS);
    j->outputState->plateColor = c.color;
    EXPECT_EQ(PrnCurrentPlateSlot(j, j->outputState), c.slot) << c.slot;
  }

  // More spot plates than the settings allow ask first; No cancels the job.
  j->outputFlags |= OUT_SEPARATIONS;
  for (int s = 1; s <= 2; ++s) {
    const ColorRec spot = Spot(s);
    PrnPlateListAddColor(j->outputState->plateList, &spot, nullptr, nullptr);
  }
  {
    CaughtBoxes boxes(IDNO);
    EXPECT_EQ(PrnConfirmSpotPlates(j), 1) << "two spot plates are allowed";
    EXPECT_TRUE(boxes.texts().empty());
    const ColorRec third = Spot(3);
    PrnPlateListAddColor(j->outputState->plateList, &third, nullptr, nullptr);
    EXPECT_EQ(PrnConfirmSpotPlates(j), 0);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find('3'), std::string::npos) << boxes.texts()[0];
    EXPECT_EQ(j->cancelled, 1);
  }
  PrnRequestFree(r);
}

}  // namespace
