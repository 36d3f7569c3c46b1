// The document record: creation and its defaults, records around nodes, freeing (also from
// two threads at once and reached again from inside), untitled names, counts, the modified
// flag, progress and the memory figure.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <thread>

#include "document/doc_checkpoint.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_strings.h"
#include "document/edit_modes.h"
#include "document/image_like.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/core/list.h"
#include "raster/cache/tile.h"
#include "raster/palettes/palette.h"
#include "tests/document/doc_fixture.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace {

using namespace doc_test;

class RecordTest : public DocTest {};

TEST_F(RecordTest, NewRecordDefaults) {
  DocPtr record = NewRecord(200, 100);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(DocCountObjects(record.get()), 1);
  EXPECT_EQ(DocCountEditable(record.get()), 1);
  EXPECT_EQ(record->ownList, record->objects);
  EXPECT_EQ(record->dirty.x0, 0);
  EXPECT_EQ(record->dirty.top, 99);
  EXPECT_EQ(record->dirty.x1, 199);
  EXPECT_EQ(record->dirty.bottom, 0);
  EXPECT_STREQ(record->objects->name, ResLoadString(DOC_STR_BASE_NAME));
  EXPECT_EQ(record->formatId, 1799);
  EXPECT_EQ(record->editMode, DOC_EDIT_IMAGE);
  EXPECT_EQ(record->displayMode, DOC_SHOW_IMAGE);
  EXPECT_EQ(record->shownChannel, -1);
  EXPECT_EQ(record->compositeScope, 1);
  EXPECT_EQ(record->pathDisplayMode, 351);
  EXPECT_EQ(record->currentPathIndex, -1);
  EXPECT_TRUE(RectIsEmpty(&record->savedMaskBounds));
  ASSERT_NE(record->checkpoint, nullptr) << "a checkpoint slot exists";
  EXPECT_EQ(DocHasCheckpoint(record.get()), 0);
  ASSERT_NE(record->pathCollections, nullptr);
  EXPECT_TRUE(record->pathCollections->IsEmpty());
  // The base is the paper colour, white without a shell.
  EXPECT_EQ(PixelAt(record->objects->bitmap, 150, 60), (Rgb{255, 255, 255}));
  EXPECT_EQ(record->objects->bitmap->type, IMG_RGB24);
}

TEST_F(RecordTest, NamesAreCutOnACharacterBoundary) {
  std::string name(300, 'a');
  name.replace(258, 2, "\xC3\xA9");  // a two-byte character across the last byte
  DocPtr record(DocCreate(name.c_str(), DOC_FORMAT_DEFAULT, 0, 1, 1, 4, 4, 24, 1, 12, 0, 0, nullptr,
                          nullptr));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(strlen(record->fileName), 258u);

  ObjectNode* base = record->objects;
  std::string long_name(38, 'b');
  long_name += "\xE2\x82\xAC";  // three bytes from 38: only 39 fit
  NodeSetName(base, long_name.c_str());
  EXPECT_EQ(strlen(base->name), 38u);
}

TEST_F(RecordTest, RecordsAroundNodesTakeTheirModeFromTheType) {
  struct Case {
    int32_t type;
    int mode;
  };
  const Case cases[] = {{1, 1}, {3, 5}, {5, 2}, {6, 3}, {10, 4}, {11, 7}, {99, 4}};
  for (const Case& c : cases) {
    ImageHeader* image =
        c.type == IMG_PALETTED
            ? ImgCreate(IMG_PAL8_STD, 8, 4, 0, 0, IMG_STORE_STRIP, nullptr, nullptr)
            : ImgCreate(c.type, 8, 4, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    ASSERT_NE(image, nullptr) << c.type;
    DocPtr record(DocFromBitmap(image));
    ASSERT_NE(record, nullptr) << c.type;
    EXPECT_EQ(record->colorMode, c.mode) << c.type;
    EXPECT_EQ(record->originalColorMode, c.mode);
    EXPECT_EQ(record->formatId, 1799);
    EXPECT_EQ(record->width, 8);
    EXPECT_STREQ(record->objects->name, ResLoadString(DOC_STR_BASE_NAME));
    if (c.type == IMG_PALETTED) {
      // The record owns the palette the image had; the image only shows it.
      EXPECT_EQ(record->palette, image->palette);
      EXPECT_TRUE(image->flags & IMG_FLAG_PALETTE_NOT_OWNED);
    }
  }
  // Any other type frees the node with its image (a leak would show in the sanitizer build).
  ImageHeader* other = ImgWrapBuffer(2, 4, 4, 0, 0, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(DocFromBitmap(other), nullptr);
  EXPECT_EQ(DocCreateFromNode(nullptr), nullptr);
}

// A record that cannot be made frees what it was given: a node without a bitmap, and the image
// when memory runs out before its node is made. Nothing stays behind.
TEST_F(RecordTest, RecordsThatCannotBeMadeFreeWhatTheyWereGiven) {
  MemArena* arena = MemDefaultArena();
  // (The first image made keeps what images share.)
  ImgFree(ImgCreate(IMG_RGB24, 8, 4, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  const int64_t blocks = MemArenaBlockCount(arena);
  EXPECT_EQ(DocFromBitmap(nullptr), nullptr);
  EXPECT_EQ(DocCreateFromNode(NodeCreate(nullptr)), nullptr);
  EXPECT_EQ(MemArenaBlockCount(arena), blocks);

  ImageHeader* image = ImgCreate(IMG_RGB24, 8, 4, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  DocRecord* record;
  {
    MemoryCeiling ceiling;
    ceiling.Take({4096, 1024, 256, 64, 16});
    record = DocFromBitmap(image);
  }
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(MemArenaBlockCount(arena), blocks);
}

// A new record whose image is made but not the record itself, for want of memory, is told of
// once, as one whose image cannot be made is, and leaves nothing behind.
TEST_F(RecordTest, ANewRecordThatCannotBeMadeIsToldOfOnce) {
  MemArena* arena = MemDefaultArena();
  const auto create = [] {
    return DocCreate(nullptr, DOC_FORMAT_DEFAULT, 0, DOC_MODE_GRAY, DOC_MODE_GRAY, 8, 4, 8, 1, 8,
                     0, 0, nullptr, nullptr);
  };
  // (The first record made keeps what records share.)
  DocRecord* first = create();
  DocFree(&first);
  const int64_t blocks = MemArenaBlockCount(arena);
  // Room for the image's header and the node, then for nothing.
  for (const std::initializer_list<size_t> room :
       {std::initializer_list<size_t>{4096, 1024, 512}, {4096, 1024, 256, 64, 16}}) {
    const unsigned reports = ReportErrorCount();
    DocRecord* record;
    {
      MemoryCeiling ceiling;
      ceiling.Take(room);
      record = create();
    }
    EXPECT_EQ(record, nullptr) << room.size();
    EXPECT_EQ(ReportErrorCount(), reports + 1) << room.size();
    EXPECT_EQ(MemArenaBlockCount(arena), blocks) << room.size();
  }
}

TEST_F(RecordTest, ColorChannelCounts) {
  DocPtr record = NewRecord(2, 2);
  const int expected[] = {-1, 3, 1, 1, 1, 4, 1, 3, -1};
  for (int mode = 0; mode <= 8; ++mode) {
    record->colorMode = int16_t(mode);
    EXPECT_EQ(DocColorChannelCount(record.get()), expected[mode]) << mode;
  }
}

TEST_F(RecordTest, UntitledNamesCountAndStepBack) {
  char first[DOC_NAME_BYTES] = "/home/me/pictures/old.png";
  char second[DOC_NAME_BYTES] = "old.png";
  char third[DOC_NAME_BYTES] = "";
  ASSERT_EQ(DocMakeUntitledName(first), 1);
  ASSERT_EQ(DocMakeUntitledName(second), 1);
  int a = 0, b = 0;
  ASSERT_EQ(sscanf(first, "/home/me/pictures/Untitled-%d.lmn", &a), 1) << first;
  ASSERT_EQ(sscanf(second, "Untitled-%d.lmn", &b), 1) << second;
  EXPECT_EQ(b, a + 1);
  DocUndoUntitledNumber();
  ASSERT_EQ(DocMakeUntitledName(third), 1);
  EXPECT_STREQ(third, second) << "the number not kept comes again";

  // A path without room for the name is left alone and takes no number.
  char full[DOC_NAME_BYTES];
  memset(full, 'x', sizeof full - 1);
  full[0] = '/';
  full[sizeof full - 2] = '/';
  full[sizeof full - 1] = 0;
  EXPECT_EQ(DocMakeUntitledName(full), 0);
  char next[DOC_NAME_BYTES] = "";
  ASSERT_EQ(DocMakeUntitledName(next), 1);
  int c = 0;
  ASSERT_EQ(sscanf(next, "Untitled-%d.lmn", &c), 1);
  EXPECT_EQ(c, b + 1);

  DocPtr record = NewRecord(2, 2);
  DocSetFileName(record.get(), "/tmp/some folder/picture one.png");
  char title[64];
  DocGetFileTitle(record.get(), title, sizeof title);
  EXPECT_STREQ(title, "picture one.png") << "the name keeps its own letter case";
}

TEST_F(RecordTest, ModifiedFlagReachesTheDocument) {
  Record();
  DocPtr record = NewRecord(2, 2);
  DocSetModified(record.get(), 1);
  EXPECT_TRUE(Log().modified.empty()) << "a record without document keeps its flag to itself";
  record->document = FakeDocument();
  DocSetModified(record.get(), 1);
  DocSetModified(record.get(), 0);
  EXPECT_EQ(Log().modified, (std::vector<int>{1, 0}));
  EXPECT_EQ(DocIsModified(record.get()), 0);
  record->document = nullptr;
}

TEST_F(RecordTest, ProgressMapsIntoThePhase) {
  Record();
  DocPtr record = NewRecord(2, 2);
  record->document = FakeDocument();
  DocSetProgressBase(record.get(), 20);
  DocSetProgressSpan(record.get(), 40);
  EXPECT_EQ(DocProgressCallback(50, record.get()), 1);
  EXPECT_EQ(DocProgressCallbackPart(1, 3, record.get()), 1);  // 33.3
  EXPECT_EQ(DocProgressCallbackPart(5, 0, record.get()), 1);  // a total of 0 is done
  DocAdvanceProgress(record.get(), 5);
  EXPECT_EQ(DocProgressCallback(0, record.get()), 1);
  EXPECT_EQ(Log().progress, (std::vector<int>{40, 33, 60, 25}));
  record->document = nullptr;
  // Without document the phase is 0 wide.
  EXPECT_EQ(DocGetProgressBase(record.get()), 0);
  EXPECT_EQ(DocIsIdle(record.get()), 1);
  EXPECT_EQ(DocIsIdle(nullptr), 0);
}

TEST_F(RecordTest, MemoryUseOfANewRecord) {
  DocPtr record = NewRecord(300, 200);
  ASSERT_TRUE(ImgIsTiled(record->objects->bitmap));
  const int64_t base = TileStorageBytes(record->objects->bitmap, 1);
  EXPECT_EQ(DocMemoryUse(record.get()), 1000 + base);
  EXPECT_EQ(DocObjectsMemoryUse(record.get()), 0);
  EXPECT_EQ(DocMemoryUse(nullptr), 0);
}

// Two records freed at the same moment on two threads are both freed: each free starts with
// the tool abort, and each waits there until the other has come as far.
TEST_F(RecordTest, RecordsFreedOnTwoThreadsAtOnce) {
  static std::atomic<int> arrived{0};
  arrived = 0;
  DocHooks hooks = {};
  hooks.toolAbort = [] {
    ++arrived;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (arrived < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  };
  DocSetHooks(&hooks);
  DocRecord* a = NewRecord(20, 20).release();
  DocRecord* b = NewRecord(20, 20).release();
  a->document = b->document = FakeDocument();
  std::thread first([&] { DocFree(&a); });
  std::thread second([&] { DocFree(&b); });
  first.join();
  second.join();
  EXPECT_EQ(arrived, 2);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
}

// A free of the record reached again from inside its own free returns at once.
TEST_F(RecordTest, FreeReachedAgainFromInside) {
  static DocRecord* again;
  DocHooks hooks = {};
  hooks.toolAbort = [] {
    DocRecord* same = again;
    EXPECT_EQ(DocFree(&same), 1);
    EXPECT_EQ(same, again) << "nothing freed";
  };
  DocSetHooks(&hooks);
  DocRecord* record = NewRecord(20, 20).release();
  record->document = FakeDocument();
  again = record;
  EXPECT_EQ(DocFree(&record), 1);
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(DocFree(&record), 1) << "a null record";
}

TEST_F(RecordTest, CheckpointSlot) {
  Record();
  DocPtr record = NewRecord(4, 4);
  record->document = FakeDocument();
  DocCheckpoint* slot = record->checkpoint;
  slot->used = 1;
  EXPECT_EQ(DocHasCheckpoint(record.get()), 1);
  EXPECT_EQ(DocResetCheckpoint(record.get(), 1), 1);
  EXPECT_EQ(record->checkpoint, slot) << "kept";
  EXPECT_EQ(DocResetCheckpoint(record.get(), 0), 1);
  EXPECT_EQ(DocHasCheckpoint(record.get()), 0) << "a new, empty slot";
  EXPECT_EQ(DocFreeCheckpoint(record.get()), 1);
  EXPECT_EQ(record->checkpoint, nullptr);
  EXPECT_EQ(DocHasCheckpoint(record.get()), 0);
  EXPECT_EQ(Log().freedUndo, 3) << "every step frees the undo data";
  record->document = nullptr;
  EXPECT_EQ(DocFreeUndoData(record.get()), 0);
}

TEST_F(RecordTest, PaletteOfTheRecordAndItsNodes) {
  PaletteRec* palette = PalCreate(PAL_STD236, 0);
  DocPtr record(
      DocCreate(nullptr, DOC_FORMAT_DEFAULT, 0, 4, 4, 10, 10, 8, 1, 12, 0, 0, palette, nullptr));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->palette, palette);
  EXPECT_EQ(record->objects->bitmap->type, IMG_PALETTED);
  EXPECT_EQ(record->objects->bitmap->palette, palette);
  EXPECT_EQ(PixelAt(record->objects->bitmap, 3, 3), (Rgb{255, 255, 255}));
  PaletteRec* other = PalCreate(PAL_GRAY_RAMP, 0);
  EXPECT_EQ(DocSetPalette(record.get(), other), palette);
  EXPECT_EQ(record->objects->bitmap->palette, other);
  PalFree(palette);
}

}  // namespace
