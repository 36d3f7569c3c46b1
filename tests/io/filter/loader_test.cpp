// The module loader and the start-up: entry-point names, the cache of 93 slots and which slot
// a new format takes, modules without an entry point, start flags, query starts and a start
// after a shut-down; the drawing table lent to each request.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/memory/memory.h"
#include "io/filter/filter_state.h"
#include "tests/io/filter/probe.h"

namespace {

constexpr int FORMATS = 94;
constexpr int32_t FIRST_ID = 3000;

// FORMATS formats of the probe, ids FIRST_ID + i at index i.
int StartManyFormats() {
  std::vector<IoFormatLine> formats;
  for (int i = 0; i < FORMATS; ++i)
    formats.push_back({"F" + std::to_string(i), ProbeModule(), i, FIRST_ID + i, PROBE_FLAGS});
  IoLinkModule(LIMNER_PROBE_MODULE);
  return IoRestartLayer(IoListLines(formats));
}

// Begins a file as format `id` (the probe takes any bytes); the result.
int32_t BeginAs(int32_t id, int32_t option = 0, FilterRequest* nested = nullptr) {
  std::string file = IoWriteFile("any.bin", "any bytes");
  FilterRequest r = IoRequest();
  r.fileName = file.data();
  r.formatId = id;
  r.formatOption = option;
  r.document = nested;
  const int32_t result = FltBeginWithFormat(&r);
  FltEnd(&r);
  IoFreeRequest(&r);
  return result;
}

int32_t SlotFormat(int slot) { return g_filterManager.cache.slots[slot].formatId; }

TEST(Loader, EntryPointNames) {
  char name[FLT_ENTRY_NAME_BYTES];
  FltEntryName(0, name);
  EXPECT_STREQ(name, "FltModEntry");
  FltEntryName(7, name);
  EXPECT_STREQ(name, "FltModEntry_7");
  FltEntryName(12, name);
  EXPECT_STREQ(name, "FltModEntry12");
}

TEST(Loader, TheFirstIdleSlotMakesRoomForANewFormat) {
  ASSERT_EQ(StartManyFormats(), 1);
  ASSERT_EQ(g_filterManager.cache.slotCount, FLT_CACHE_SLOTS);
  for (int i = 0; i < FLT_CACHE_SLOTS; ++i) ASSERT_EQ(BeginAs(FIRST_ID + i), 1) << i;
  EXPECT_EQ(SlotFormat(0), FIRST_ID);
  // The 94th format takes the first slot; the first format then loads again.
  EXPECT_EQ(BeginAs(FIRST_ID + 93), 1);
  EXPECT_EQ(SlotFormat(0), FIRST_ID + 93);
  EXPECT_EQ(BeginAs(FIRST_ID), 1);
  EXPECT_EQ(SlotFormat(0), FIRST_ID);
  EXPECT_EQ(g_filterManager.cache.slotCount, FLT_CACHE_SLOTS);
}

TEST(Loader, ASlotWithACallInFlightStaysLoaded) {
  ASSERT_EQ(StartManyFormats(), 1);
  for (int i = 0; i < FLT_CACHE_SLOTS; ++i) ASSERT_EQ(BeginAs(FIRST_ID + i), 1) << i;
  // While the first format's begin runs, it begins the 94th through the host table.
  std::string file = IoWriteFile("nested.bin", "nested");
  FilterRequest nested = IoRequest();
  nested.fileName = file.data();
  nested.formatId = FIRST_ID + 93;
  ProbeLog* log = ProbeLogOf();
  ASSERT_EQ(BeginAs(FIRST_ID, PROBE_NESTED, &nested), 1);
  int begin = log->count - 1;
  while (begin >= 0 && !(log->calls[begin].selector == FLT_SEL_BEGIN && log->calls[begin].index == 0))
    --begin;
  ASSERT_GE(begin, 0);
  EXPECT_EQ(log->calls[begin].nestedResult, 1);
  EXPECT_EQ(SlotFormat(0), FIRST_ID);
  EXPECT_EQ(SlotFormat(1), FIRST_ID + 93);
  IoFreeRequest(&nested);
}

TEST(Loader, AModuleWithoutItsEntryPointIsNotKept) {
  IoLinkModule(LIMNER_NOENTRY_MODULE);
  ASSERT_EQ(IoRestartLayer(IoListLines({{"None", NoEntryModule(), 0, 2001, PROBE_FLAGS}})), 1);
  std::string file = IoWriteFile("none.bin", "none");
  FilterRequest r = IoRequest();
  r.fileName = file.data();
  r.formatId = 2001;
  EXPECT_EQ(FltBeginWithFormat(&r), 0);
  EXPECT_EQ(r.errorCode, FLT_ERR_MODULE);
  EXPECT_NE(r.errorText, nullptr);
  FltEnd(&r);
  IoFreeRequest(&r);
  EXPECT_EQ(GetModuleHandleA((IoFilterFolder() + NoEntryModule()).c_str()), 0u);
}

TEST(Loader, TwoFormatsOfOneModuleTakeTwoSlots) {
  ASSERT_EQ(StartProbeLayer(), 1);
  EXPECT_EQ(BeginAs(PROBE_ID), 1);
  EXPECT_EQ(BeginAs(PROBE_OTHER), 1);
  EXPECT_EQ(SlotFormat(0), PROBE_ID);
  EXPECT_EQ(SlotFormat(1), PROBE_OTHER);
  EXPECT_EQ(g_filterManager.cache.slots[0].module, g_filterManager.cache.slots[1].module);
}

TEST(Loader, StartFlags) {
  ASSERT_EQ(StartProbeLayer(FLT_START_APPLICATION), 1);
  EXPECT_EQ(g_filterManager.categoryMask, 0x4000u | 0x8000u | 0x20000u);
  EXPECT_GE(g_filterManager.openList.filterCount, 4);  // every readable file, then the formats

  ASSERT_EQ(StartProbeLayer(FLT_START_TABLES_ONLY), 0);

  IoRestartLayer(IoListLines(ProbeFormats()), FLT_START_APPLICATION);
  FilterStartRecord query{};
  query.size = sizeof query;
  query.startFlags = FLT_START_QUERY;
  EXPECT_EQ(FltStartup(&query), 1);
  EXPECT_EQ(query.queryResult, FLT_QUERY_RESULT);
  ASSERT_NE(query.folderList, nullptr);
  ASSERT_NE(query.moduleList, nullptr);
  EXPECT_EQ(std::string(query.folderList), IoFilterFolder());
  EXPECT_EQ(query.folderList[IoFilterFolder().size() + 1], 0);  // one folder
  EXPECT_EQ(std::string(query.moduleList), ProbePath());
  MemFree(query.folderList);
  MemFree(query.moduleList);
}

// List lines without a module are formats the program writes itself: each is registered (two
// of one index too), no begin loads anything for them, and the query lists leave them out.
TEST(Loader, FormatsWithoutAModuleAreListedButNeverLoaded) {
  IoLinkModule(LIMNER_PROBE_MODULE);
  // Ahead of the probe's, where an empty name would end the query lists.
  std::vector<IoFormatLine> formats = {{"Eps", "", 0, 1289, 0x2008}, {"Other", "", 0, 1290, 0x2010}};
  for (const IoFormatLine& f : ProbeFormats()) formats.push_back(f);
  ASSERT_EQ(IoRestartLayer(IoListLines(formats), FLT_START_APPLICATION), 1);
  for (const auto& [id, flags] : {std::pair{1289, 0x2008u}, std::pair{1290, 0x2010u}}) {
    FormatEntry info = {};
    ASSERT_TRUE(FltGetFormatInfo(id, &info)) << id;
    EXPECT_EQ(info.flags, flags) << id;
    std::string file = IoWriteFile("own.bin", "own");
    FilterRequest r = IoRequest();
    r.fileName = file.data();
    r.formatId = id;
    EXPECT_EQ(FltBeginWithFormat(&r), 0) << id;
    EXPECT_EQ(r.errorCode, FLT_ERR_MODULE) << id;
    FltEnd(&r);
    IoFreeRequest(&r);
  }
  EXPECT_EQ(BeginAs(PROBE_ID), 1);

  FilterStartRecord query{};
  query.size = sizeof query;
  query.startFlags = FLT_START_QUERY;
  ASSERT_EQ(FltStartup(&query), 1);
  ASSERT_NE(query.folderList, nullptr);
  ASSERT_NE(query.moduleList, nullptr);
  EXPECT_EQ(std::string(query.folderList), IoFilterFolder());
  EXPECT_EQ(query.folderList[IoFilterFolder().size() + 1], 0);
  EXPECT_EQ(std::string(query.moduleList), ProbePath());
  MemFree(query.folderList);
  MemFree(query.moduleList);
}

TEST(Loader, AStartAfterAShutDownLoadsModulesAgain) {
  ASSERT_EQ(StartProbeLayer(), 1);
  EXPECT_EQ(BeginAs(PROBE_ID), 1);
  FltShutdown();
  EXPECT_EQ(g_filterManager.hostServices, nullptr);
  FilterStartRecord start{};
  start.size = sizeof start;
  start.startFlags = FLT_START_APPLICATION;
  start.applicationName = "Limner";
  ASSERT_EQ(FltStartup(&start), 1);
  EXPECT_EQ(g_filterManager.cache.slotCount, FLT_CACHE_SLOTS);
  EXPECT_EQ(BeginAs(PROBE_ID), 1);
}

// Two requests at once draw into their own targets: each is lent a copy of the manager's
// table with its target in slot 0, and freeing one leaves the other's.
TEST(Loader, EachRequestIsLentADrawingTableOfItsOwn) {
  ASSERT_EQ(StartProbeLayer(), 1);
  const DrawingTable* shared = g_filterManager.drawingTable;
  ASSERT_NE(shared, nullptr);
  int targetA = 0, targetB = 0;
  FilterRequest a = IoRequest(), b = IoRequest();
  a.drawing = &targetA;
  b.drawing = &targetB;
  for (FilterRequest* r : {&a, &b}) {
    ASSERT_TRUE(FltMakeState(r));
    FltLendDrawingTable(r, shared);
  }
  ASSERT_NE(a.drawingTable, b.drawingTable);
  EXPECT_EQ(a.drawingTable->slot[0], &targetA);
  EXPECT_EQ(b.drawingTable->slot[0], &targetB);
  EXPECT_EQ(a.drawingTable->slot[1], shared->slot[1]);
  EXPECT_EQ(shared->slot[0], nullptr);
  FltFreeState(&a);
  EXPECT_EQ(a.drawingTable, nullptr);
  EXPECT_EQ(b.drawingTable->slot[0], &targetB);
  FltFreeState(&b);
}

}  // namespace
