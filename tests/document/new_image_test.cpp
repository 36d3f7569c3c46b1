// New images: each colour mode gives a record of its mode, image type, size and resolution with
// every pixel in the paper colour; a size of 0 reads as 1, one that cannot be made is an error;
// the placeholder is a 2 x 2 grey record with an untitled name; a frame sequence of N frames,
// refused when the swap folders cannot take all of them; the paper-size tables, which of their
// entries a size is, and the palettes the palette dialog starts from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/dialogs/new_image.h"
#include "document/dialogs/palette_dialog.h"
#include "document/dialogs/paper_sizes.h"
#include "document/doc_info.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "document/image_like.h"
#include "document/linked_image.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "foundation/temp_storage.h"
#include "foundation/units.h"
#include "platform/kernel/files.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"
#include "tests/document/doc_fixture.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace doc_test {
namespace {

using NewImage = DocTest;

TEST_F(NewImage, EachColourModeGivesItsRecordInThePaperColour) {
  struct Case {
    uint32_t mode;
    int32_t type;
    ColorRec paper;
    std::vector<uint8_t> firstPixel;  // the image's own bytes (RGB: checked as a colour)
  };
  const Case cases[] = {
      {DOC_MODE_RGB, IMG_RGB24, ClrPlain(CLR_RGB, 10, 20, 30, 0), {}},
      {DOC_MODE_GRAY, IMG_GRAY8, ClrPlain(CLR_GRAY, 77, 0, 0, 0), {77}},
      {DOC_MODE_BITS, IMG_BITS1, ClrPlain(CLR_BW, 1, 0, 0, 0), {0xFF}},
      {DOC_MODE_CMYK, IMG_CMYK32, ClrPlain(CLR_CMYK, 1, 2, 3, 4), {1, 2, 3, 4}},
      {DOC_MODE_LAB, IMG_LAB24, ClrPlain(CLR_LAB_OFFSET, 50, 140, 120, 0), {50, 140, 120}},
  };
  for (const Case& c : cases) {
    NewImageSpec spec = {};
    spec.width = 31;
    spec.height = 7;
    spec.colorMode = c.mode;
    spec.resolutionX = 11811024;
    spec.resolutionY = 5905512;
    spec.paperColor = c.paper;
    DocPtr record(DocFromNewImageSpec(&spec));
    ASSERT_NE(record, nullptr) << c.mode;
    EXPECT_EQ(record->colorMode, int(c.mode)) << c.mode;
    EXPECT_EQ(record->originalColorMode, int(c.mode)) << c.mode;
    EXPECT_EQ(record->objects->bitmap->type, c.type) << c.mode;
    EXPECT_EQ(record->width, 31) << c.mode;
    EXPECT_EQ(record->height, 7) << c.mode;
    EXPECT_EQ(record->xResolution, 11811024) << c.mode;
    EXPECT_EQ(record->yResolution, 5905512) << c.mode;
    // RGB colours keep blue, green, red.
    if (c.type == IMG_RGB24) {
      EXPECT_EQ(PixelAt(record->objects->bitmap, 30, 6), (Rgb{30, 20, 10}));
    }
    // One row holds the bytes of the first pixel at its start.
    std::vector<uint8_t> row(31 * 4 + 4);
    const ImgReadRequest read = {record->objects->bitmap, 0, 0, 31, 1, row.data()};
    ASSERT_TRUE(ImgReadRect(&read)) << c.mode;
    EXPECT_EQ(std::vector<uint8_t>(row.begin(), row.begin() + c.firstPixel.size()), c.firstPixel)
        << c.mode;
  }
  NewImageSpec empty = {};
  empty.colorMode = DOC_MODE_RGB;
  DocPtr one(DocFromNewImageSpec(&empty));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->width, 1);
  EXPECT_EQ(one->height, 1);
}

TEST_F(NewImage, AnImageThatCannotBeMadeIsShownAsAnError) {
  static std::vector<std::string> shown;
  shown.clear();
  ShellSetFrameError([](LPCSTR text) -> LRESULT {
    shown.push_back(std::string("error ") + text);
    return 0;
  });
  ShellSetServices(nullptr, [](LPCSTR text) -> LRESULT {
    shown.push_back(std::string("warning ") + text);
    return 0;
  });
  // (A paletted image that cannot be made gives its palette copy back.)
  for (const int mode : {DOC_MODE_RGB, DOC_MODE_PALETTED}) {
    shown.clear();
    NewImageSpec spec = {};
    spec.width = 10;
    spec.height = 0x80000000u;  // beyond any image
    spec.colorMode = mode;
    EXPECT_EQ(DocFromNewImageSpec(&spec), nullptr) << mode;
    EXPECT_EQ(shown, std::vector<std::string>{std::string("error ") + ResLoadString(2001)}) << mode;
  }
  ShellSetFrameError(nullptr);
  ShellSetServices(nullptr, nullptr);
}

TEST_F(NewImage, ThePlaceholderIsASmallGreyUntitledRecord) {
  DocPtr record(DocPlaceholder());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->width, 2);
  EXPECT_EQ(record->height, 2);
  EXPECT_EQ(PixelAt(record->objects->bitmap, 1, 1), (Rgb{191, 191, 191}));
  EXPECT_NE(record->fileName[0], 0);
}

// The frames of a new sequence live in the swap folders; the warnings shown are kept.
class NewFrames : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    ASSERT_TRUE(TempStorageStartup());
    errors_.clear();
    ShellSetFrameError([](LPCSTR text) -> LRESULT {
      errors_.push_back(text);
      return 0;
    });
  }
  void TearDown() override {
    ShellSetFrameError(nullptr);
    FileClearFreeSpace();
    TempStorageShutdown();
    DocTest::TearDown();
  }
  static inline std::vector<std::string> errors_;
};

TEST_F(NewFrames, AFrameSequenceRecordHoldsTheFramesInThePaperColour) {
  NewImageSpec spec = {};
  spec.width = 9;
  spec.height = 5;
  spec.colorMode = DOC_MODE_GRAY;
  spec.resolutionX = spec.resolutionY = 2834646;
  spec.frames = 1;
  spec.frameCount = 3;
  DocPtr record(DocFromNewImageSpec(&spec));
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->frames, nullptr);
  EXPECT_EQ(record->frames->frameCount, 3);
  EXPECT_EQ(FrameSeqCurrentNumber(record->frames), 1);
  EXPECT_EQ(record->formatId, FRAME_SEQUENCE_FORMAT);
  EXPECT_EQ(record->width, 9);
  EXPECT_EQ(record->xResolution, 2834646);
  EXPECT_EQ(record->objects->bitmap->type, IMG_GRAY8);
  // Every frame is white paper, the one shown too.
  EXPECT_EQ(LevelAt(record->objects->bitmap, 8, 4), 255);
  for (int32_t number = 1; number <= 3; ++number) {
    ImageHeader* frame = FrameSeqGoTo(record->frames, number);
    ASSERT_NE(frame, nullptr) << number;
    EXPECT_EQ(LevelAt(frame, 0, 0), 255) << number;
  }
  // Paletted frames keep their palette, and the record shows them with a copy of it.
  spec.colorMode = DOC_MODE_PALETTED;
  spec.frameCount = 2;
  DocPtr paletted(DocFromNewImageSpec(&spec));
  ASSERT_NE(paletted, nullptr);
  const ImageHeader* shown = paletted->objects->bitmap;
  EXPECT_EQ(shown->type, IMG_PALETTED);
  ASSERT_NE(shown->palette, nullptr);
  EXPECT_EQ(PalGetCount(shown->palette), 236);
  EXPECT_NE(shown->palette, paletted->frames->image->palette);
  spec.colorMode = DOC_MODE_GRAY;
  // A count outside 1..1000 is held to it.
  spec.frameCount = 0;
  DocPtr one(DocFromNewImageSpec(&spec));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->frames->frameCount, 1);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(NewFrames, TheRoomForAllFramesIsCountedInSixtyFourBits) {
  char folder[MAX_PATH] = "";
  TEMPID probe = 0;
  TempFileClose(TempFileCreate(&probe, 0));
  ASSERT_TRUE(TempBlockGetName(probe, folder, MAX_PATH));
  TempBlockFree(probe);
  const std::string swap = std::filesystem::path(folder).parent_path().string();
  // 64 MB free: two small frames fit; 1000 frames of 30000 x 30000 (about 2.7 TB, whose byte
  // count wraps round in 32 bits) do not, and not one store is written for them.
  FileSetFreeSpace(swap.c_str(), int64_t{64} << 20);
  FrameSeq* small = FrameSeqCreate(2, IMG_RGB24, nullptr, 100, 100, 0);
  ASSERT_NE(small, nullptr);
  EXPECT_NE(small->frameBlocks[1], 0u);
  FrameSeqFree(&small);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(FrameSeqCreate(1000, IMG_RGB24, nullptr, 30000, 30000, 1), nullptr);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], ResLoadString(FRAME_STR_NO_STORAGE));
}

// A large image: the record holds the area of a linked image of the full size, whose store and
// thumbnail are in the current paper colour; the size and the area are checked.
TEST_F(NewFrames, ALinkedRecordHoldsTheAreaOfTheWholeImageInThePaperColour) {
  DocHooks paper = {};
  paper.getCurrentColor = [](int, ColorRec* out) { *out = ClrPlain(CLR_RGB, 30, 20, 10, 0); };
  DocSetHooks(&paper);
  NewImageSpec spec = {};
  spec.width = 300;
  spec.height = 200;
  spec.colorMode = DOC_MODE_RGB;
  spec.resolutionX = spec.resolutionY = 11811024;
  spec.paperColor = ClrPlain(CLR_RGB, 30, 20, 10, 0);
  spec.linked = 1;
  spec.areaLeft = 100;
  spec.areaTop = 50;
  spec.areaRight = 199;
  spec.areaBottom = 89;
  DocPtr record(DocFromNewImageSpec(&spec));
  ASSERT_NE(record, nullptr);
  LinkedImage* linked = record->linkedImage;
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(record->width, 100);
  EXPECT_EQ(record->height, 40);
  EXPECT_EQ(record->xResolution, 11811024);
  EXPECT_EQ(record->originalColorMode, DOC_MODE_RGB);
  EXPECT_EQ(PixelAt(record->objects->bitmap, 99, 39), (Rgb{10, 20, 30}));
  EXPECT_EQ(linked->fullWidth, 300);
  EXPECT_EQ(linked->fullHeight, 200);
  EXPECT_EQ(linked->wantWidth, 100);
  EXPECT_EQ(linked->originX, 100);
  EXPECT_EQ(linked->originY, 50);
  EXPECT_FALSE(DocIsModified(record.get()));
  ASSERT_NE(linked->thumbnail, nullptr);
  EXPECT_EQ(linked->thumbnail->width, 160);
  EXPECT_EQ(linked->thumbnail->height, 106);
  EXPECT_EQ(PixelAt(linked->thumbnail, 0, 0), (Rgb{10, 20, 30}));
  ImageHeader* full = LinkedImageLoad(linked);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(PixelAt(full, 0, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(PixelAt(full, 299, 199), (Rgb{10, 20, 30}));
  LinkedImageUnload(linked);

  // Every mode's store is its paper colour, Lab's too; a paletted store is over its palette.
  static ColorRec current;
  paper.getCurrentColor = [](int, ColorRec* out) { *out = current; };
  DocSetHooks(&paper);
  const struct {
    uint32_t mode;
    ColorRec paper;
    std::vector<uint8_t> bytes;  // of the last pixel of the top row; paletted: its entry's RGB
  } modes[] = {
      {DOC_MODE_LAB, ClrPlain(CLR_LAB_OFFSET, 50, 140, 120, 0), {50, 140, 120}},
      {DOC_MODE_GRAY, ClrPlain(CLR_GRAY, 77, 0, 0, 0), {77}},
      {DOC_MODE_PALETTED, ClrPlain(CLR_RGB, 0, 0, 255, 0), {255, 0, 0}},
  };
  for (const auto& m : modes) {
    current = m.paper;
    spec.colorMode = m.mode;
    DocPtr other(DocFromNewImageSpec(&spec));
    ASSERT_NE(other, nullptr) << m.mode;
    ImageHeader* image = LinkedImageLoad(other->linkedImage);
    ASSERT_NE(image, nullptr) << m.mode;
    uint8_t bytes[4] = {};
    const ImgReadRequest read = {image, 299, 0, 1, 1, bytes};
    ASSERT_TRUE(ImgReadRect(&read)) << m.mode;
    std::vector<uint8_t> seen(bytes, bytes + m.bytes.size());
    if (m.mode == DOC_MODE_PALETTED) {
      int r = 0, g = 0, b = 0;
      PalGetEntry(image->palette, &r, &g, &b, bytes[0]);
      seen = {uint8_t(r), uint8_t(g), uint8_t(b)};
    }
    EXPECT_EQ(seen, m.bytes) << m.mode;
    LinkedImageUnload(other->linkedImage);
  }
  EXPECT_TRUE(errors_.empty());

  // A side under 10 pixels is refused with its message; an area outside the image gives none.
  spec.colorMode = DOC_MODE_RGB;
  spec.width = 9;
  EXPECT_EQ(DocFromNewImageSpec(&spec), nullptr);
  EXPECT_EQ(errors_, std::vector<std::string>{ResLoadString(2027)});
  spec.width = 150;
  EXPECT_EQ(DocFromNewImageSpec(&spec), nullptr);
  DocSetHooks(nullptr);
}

// A record over a frame that cannot be made for want of memory leaves the sequence to the caller
// and nothing else behind.
TEST_F(NewFrames, ARecordOverAFrameThatCannotBeMadeLeavesNothing) {
  FrameSeq* seq = FrameSeqCreate(2, IMG_GRAY8, nullptr, 8, 6, 1);
  ASSERT_NE(seq, nullptr);
  ASSERT_NE(FrameSeqGoTo(seq, 1), nullptr);
  MemArena* arena = MemDefaultArena();
  const int64_t blocks = MemArenaBlockCount(arena);
  DocRecord* record;
  {
    // Room for small blocks (the frame's header and the node), none for the record.
    MemoryCeiling ceiling;
    ceiling.Take({4096, 1024, 512});
    record = DocFromFrameSeq(seq, 1);
  }
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(MemArenaBlockCount(arena), blocks);
  FrameSeqFree(&seq);
}

TEST(NewImageSize, TheReadoutIsCountedInSixtyFourBits) {
  struct Case {
    uint32_t width, height, bits, frames;
    uint64_t kilobytes;
  };
  const Case cases[] = {
      {360, 504, 24, 1, 531},               // rows of 1080 bytes
      {33, 10, 1, 1, 0},                    // 8-byte rows: 80 bytes
      {30000, 30000, 32, 1, 3515625},
      {30000, 30000, 32, 1000, 3515625000},  // past 31 bits
      {30000, 30000, 24, 1000, 2636718000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NewImageKilobytes(c.width, c.height, c.bits, c.frames), c.kilobytes)
        << c.width << " x " << c.height << " x " << c.frames;
}

TEST_F(NewImage, EachUnitTakesItsPaperTable) {
  struct Case {
    int unit, table;
  };
  const Case cases[] = {
      {UNIT_MILLIMETRE, PAPER_TABLE_MILLIMETRES}, {UNIT_CENTIMETRE, PAPER_TABLE_MILLIMETRES},
      {UNIT_MICROMETRE, PAPER_TABLE_MILLIMETRES}, {UNIT_KILOMETRE, PAPER_TABLE_MILLIMETRES},
      {UNIT_PIXEL, PAPER_TABLE_PIXELS},           {UNIT_PERCENT, PAPER_TABLE_PIXELS},
      {UNIT_CICERO, PAPER_TABLE_PIXELS},          {UNIT_POINT, PAPER_TABLE_PIXELS},
      {UNIT_INCH, PAPER_TABLE_INCHES},            {UNIT_PICA, PAPER_TABLE_INCHES},
      {UNIT_METRE, PAPER_TABLE_INCHES},           {UNIT_TWIP, PAPER_TABLE_INCHES},
      {0, PAPER_TABLE_PIXELS},                    {17, PAPER_TABLE_PIXELS},
  };
  for (const Case& c : cases) EXPECT_EQ(PaperTableForUnit(c.unit), c.table) << c.unit;
  // Each table begins with its custom entry and names every entry.
  const struct {
    int table, unit, count;
    UINT first;
  } tables[] = {{PAPER_TABLE_PIXELS, UNIT_PIXEL, 7, 7570},
                {PAPER_TABLE_INCHES, UNIT_INCH, 6, 7580},
                {PAPER_TABLE_MILLIMETRES, UNIT_MILLIMETRE, 6, 7590}};
  for (const auto& t : tables) {
    const PaperTable& table = PaperTableOf(t.table);
    EXPECT_EQ(table.unit, t.unit);
    ASSERT_EQ(table.count, t.count);
    for (int i = 0; i < table.count; ++i) {
      EXPECT_EQ(table.entries[i].name, t.first + UINT(i));
      EXPECT_STRNE(ResLoadString(table.entries[i].name), "") << t.first + i;
    }
    EXPECT_EQ(table.entries[0].width, 0);
  }
}

TEST_F(NewImage, ASizeMatchesItsPaperEntry) {
  constexpr double DPI72 = 2834646, DPI300 = 11811024;
  struct Case {
    const char* name;
    int table;
    double width, height, resolution;
    int entry;
    bool landscape;
  };
  const Case cases[] = {
      {"640 x 480", PAPER_TABLE_PIXELS, 640, 480, DPI72, 3, false},
      // Pixel entries are never turned: 480 x 640 is a size of its own, not 640 x 480.
      {"480 x 640", PAPER_TABLE_PIXELS, 480, 640, DPI72, 0, false},
      {"an odd size", PAPER_TABLE_PIXELS, 641, 480, DPI72, 0, false},
      {"Letter", PAPER_TABLE_INCHES, 612, 792, DPI72, 1, false},
      {"Letter turned", PAPER_TABLE_INCHES, 792, 612, DPI72, 1, true},
      {"Executive", PAPER_TABLE_INCHES, 2175, 3150, DPI300, 5, false},
      {"A4 at 300 dpi", PAPER_TABLE_MILLIMETRES, 2480, 3508, DPI300, 2, false},
      {"A5 turned", PAPER_TABLE_MILLIMETRES, 2480, 1748, DPI300, 3, true},
      {"the default size", PAPER_TABLE_INCHES, 360, 504, DPI72, 0, false},
      {"no table", 3, 640, 480, DPI72, -1, false},
  };
  for (const Case& c : cases) {
    bool landscape = !c.landscape;
    EXPECT_EQ(NewImageMatchPaperSize(c.table, c.width, c.height, c.resolution, c.resolution, &landscape),
              c.entry)
        << c.name;
    EXPECT_EQ(landscape, c.landscape) << c.name;
  }
}

TEST_F(NewImage, LandscapeTurnsLengthsButNeverPixels) {
  double w = 0, h = 0;
  ASSERT_TRUE(PaperEntrySize(PAPER_TABLE_INCHES, 1, true, &w, &h));
  EXPECT_EQ(w, 11);
  EXPECT_EQ(h, 8.5);
  // 8.5 x 11 inches turned, at 72 dots per inch: 792 x 612 pixels.
  EXPECT_NEAR(UnitConvert(UNIT_PIXEL, UNIT_INCH, 2834646, w), 792, 0.01);
  EXPECT_NEAR(UnitConvert(UNIT_PIXEL, UNIT_INCH, 2834646, h), 612, 0.01);
  ASSERT_TRUE(PaperEntrySize(PAPER_TABLE_MILLIMETRES, 2, true, &w, &h));
  EXPECT_EQ(w, 297);
  EXPECT_EQ(h, 210);
  ASSERT_TRUE(PaperEntrySize(PAPER_TABLE_PIXELS, 3, true, &w, &h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_FALSE(PaperEntrySize(PAPER_TABLE_INCHES, 0, false, &w, &h));  // the custom entry
  EXPECT_FALSE(PaperEntrySize(PAPER_TABLE_INCHES, 6, false, &w, &h));
}

TEST_F(NewImage, ThePaletteDialogsBuiltInPalettes) {
  struct Case {
    UINT entry;
    int count, index, r, g, b;
  };
  const Case cases[] = {
      {PALETTE_START_CUSTOM + 1, 256, 85, 255, 0, 0},    // the ramp: black to red,
      {PALETTE_START_CUSTOM + 1, 256, 170, 255, 255, 0},  // then yellow,
      {PALETTE_START_CUSTOM + 1, 256, 255, 255, 255, 255},  // then white
      {PALETTE_START_CUSTOM + 2, 256, 77, 77, 77, 77},
      {PALETTE_START_CUSTOM + 3, 256, 0, 255, 0, 255},     // hues from magenta
      {PALETTE_START_CUSTOM + 3, 256, 100, 0, 255, 153},
      {PALETTE_START_CUSTOM + 3, 256, 254, 170, 170, 170},  // and four greys at the end
      {PALETTE_START_CUSTOM + 4, 236, 0, -1, -1, -1},
      {PALETTE_START_CUSTOM + 5, 16, 0, -1, -1, -1},
  };
  for (const Case& c : cases) {
    PaletteRec* palette = PaletteStartPalette(c.entry);
    ASSERT_NE(palette, nullptr) << c.entry;
    EXPECT_EQ(PalGetCount(palette), c.count) << c.entry;
    int r = 0, g = 0, b = 0;
    PalGetEntry(palette, &r, &g, &b, c.index);
    if (c.r >= 0) {
      EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{c.r, c.g, c.b})) << c.entry << " " << c.index;
    }
    PalFree(palette);
  }
  EXPECT_EQ(PaletteStartPalette(PALETTE_START_CUSTOM), nullptr);  // the caller's own
}

}  // namespace
}  // namespace doc_test
