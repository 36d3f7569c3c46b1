// Saves that keep what the document holds: a native file carries the base image with its
// document block, the mask and mask channels with their channel blocks and every object with
// its block and mask, read back page by page through the native module; object lists and
// stream targets; a 16-colour image goes out as 4 bits where the format writes them so; and the
// target: backup on and off, a cancel during the write, a rename that fails.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "color/tone_curves.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/mask_channel_list.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "io/export/export_blocks.h"
#include "io/export/export_run.h"
#include "io/filter/native_blocks.h"
#include "io/import/file_paths.h"
#include "platform/kernel/files.h"
#include "raster/convert/convert.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"
#include "tests/io/caught_boxes.h"
#include "tests/io/export/block_fixture.h"

namespace {

constexpr int32_t FORMAT_BMP = 769;

struct Record {
  DocRecord* record;
  explicit Record(DocRecord* r) : record(r) {}
  ~Record() {
    if (record) DocFree(&record);
  }
};

// A mask of a ramp of the image's size.
ImageHeader* RampMask(int32_t width, int32_t height, int seed) {
  ImageHeader* mask = ImgCreate(IMG_MASK8, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  const int32_t stride = (width + 3) / 4 * 4;
  std::vector<uint8_t> rows(size_t(stride) * height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) rows[size_t(y) * stride + x] = uint8_t(x * 3 + y * 5 + seed);
  ImgWriteRect(mask, 0, 0, width, height, stride, rows.data(), 0);
  return mask;
}

// An RGB record of 64 x 48 with a mask, two named mask channels, a text object with a link and
// a masked object.
DocRecord* LayeredRecord() {
  DocRecord* record = DocFromBitmap(PatternImage(IMG_RGB24, 64, 48, 0, 3));
  std::strcpy(record->objects->name, "Background");
  record->mask = RampMask(64, 48, 0);
  for (const char* name : {"Sky", "Channel 10"}) {
    ImageHeader* grey = RampMask(64, 48, int(std::strlen(name)));
    MaskChannel* channel = MaskChannelAdd(record, grey);
    std::memset(channel->name, 0, sizeof channel->name);
    std::strcpy(channel->name, name);
    ImgFree(grey);
  }
  ObjectNode* text = LinkedTextNode();
  ImgFree(text->bitmap);
  text->bitmap = PatternImage(IMG_RGB24, 20, 10, 0, 5);
  DocAppendObject(record, text);
  ObjectNode* masked = NodeCreate(PatternImage(IMG_RGB24, 7, 9, 0, 6));
  masked->rect = masked->box = {2, 8, 8, 0};
  masked->nodeMask = RampMask(7, 9, 40);
  std::strcpy(masked->name, "Patch");
  DocAppendObject(record, masked);
  return record;
}

std::string BlockOf(void* block) {
  const std::string bytes(static_cast<const char*>(block), LeU32At(block));
  MemFree(block);
  return bytes;
}

TEST_F(BoxesCaught, NativeSaveHandsOverEveryPartWithItsBlock) {
  Record source(LayeredRecord());
  const std::string path = IoScratchFolder() + "layers.lmn";
  ASSERT_EQ(ExportFile(path.c_str(), nullptr, 1799, 0, source.record, 0, 1), 1);
  const std::vector<LoadedPage> pages = LoadAll(path);
  ASSERT_EQ(pages.size(), 8u);
  const uint32_t kinds[] = {1, 2, 2, 2, 8, 4, 8, 4};
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i].code, 0u) << i;
    EXPECT_EQ(pages[i].kind, kinds[i]) << i;
    EXPECT_EQ(pages[i].pageCount, 8) << i;
  }
  // Without a document: paths (none) and the base name.
  EXPECT_EQ(pages[0].extra, Bytes().U32(12 + 8 + 1 + 11).U32(1).U32(0x11).U32(0).U32(1).Text("")
                                .Text("Background").s);
  EXPECT_EQ(pages[1].extra, Bytes().U32(12).U32(2).U32(0).s);
  EXPECT_EQ(pages[2].extra, Bytes().U32(16).U32(2).U32(1).Text("Sky").s);
  EXPECT_EQ(pages[3].extra, Bytes().U32(23).U32(2).U32(1).Text("Channel 10").s);
  const ObjectNode* text = source.record->objects->next;
  const ObjectNode* masked = text->next;
  EXPECT_EQ(pages[4].extra, BlockOf(ExportObjectBlock(1799, text, nullptr)));
  EXPECT_EQ(pages[6].extra, BlockOf(ExportObjectBlock(1799, masked, nullptr)));
  EXPECT_EQ(pages[5].extra, Bytes().U32(8).U32(4).s);

  // The pixels of each part come back as they went.
  const ImageHeader* sent[] = {source.record->objects->bitmap, source.record->mask,
                               MaskChannelImage(MaskChannelAt(source.record, 0)),
                               MaskChannelImage(MaskChannelAt(source.record, 1)),
                               text->bitmap, nullptr, masked->bitmap, masked->nodeMask};
  for (size_t i = 0; i < pages.size(); ++i) {
    ASSERT_NE(pages[i].image, nullptr) << i;
    if (sent[i]) { EXPECT_TRUE(PixelsOf(pages[i].image) == PixelsOf(sent[i])) << i; }
  }
  // An object without a mask goes out with one that keeps all of it.
  EXPECT_EQ(PixelsOf(pages[5].image), std::vector<uint8_t>(20 * 10, 0xff));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(BoxesCaught, FormatsWithoutObjectsGetTheFlattenedImage) {
  // PNG keeps the mask (as its alpha) but no objects and no mask channels; TIFF neither.
  Record source(LayeredRecord());
  ImgFree(source.record->mask);
  source.record->mask = nullptr;
  const auto text = [](const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
  int used = 0, frees = 0;
  ImageHeader* flat = DocGetOutputImage(source.record, &used, &frees);
  const std::string flatRgb = text(RgbOf(flat));
  if (frees) ImgFree(flat);
  for (const char* name : {"flat.png", "flat.tif"}) {
    const std::string path = IoScratchFolder() + name;
    const int32_t format = ExportFormatForPath(path.c_str());
    ASSERT_EQ(ExportFile(path.c_str(), nullptr, format, 0, source.record, 0, 1), 1) << name;
    EXPECT_EQ(LoadAll(path).size(), 1u) << name;
    EXPECT_EQ(Difference(MagickPixels(path, "RGB"), flatRgb), "") << name;
  }
  EXPECT_NE(flatRgb, text(RgbOf(source.record->objects->bitmap)));

  // A grey record with an object to GIF.
  Record grey(DocFromBitmap(PatternImage(IMG_GRAY8, 40, 30, 0, 2)));
  ImageHeader* patch = ImgCreate(IMG_GRAY8, 10, 8, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  const std::vector<uint8_t> light(12 * 8, 250);
  ImgWriteRect(patch, 0, 0, 10, 8, 12, light.data(), 0);
  ObjectNode* object = NodeCreate(patch);
  object->rect = object->box = {5, 20, 14, 13};
  object->mergeMode = 6350;
  DocAppendObject(grey.record, object);
  flat = DocGetOutputImage(grey.record, &used, &frees);
  const std::string flatGrey = text(PixelsOf(flat));
  if (frees) ImgFree(flat);
  const std::string gif = IoScratchFolder() + "flat.gif";
  ASSERT_EQ(ExportFile(gif.c_str(), nullptr, 773, 0, grey.record, 0, 1), 1);
  EXPECT_EQ(LoadAll(gif).size(), 1u);
  EXPECT_EQ(Difference(MagickPixels(gif, "gray"), flatGrey), "");
  EXPECT_NE(flatGrey, text(PixelsOf(grey.record->objects->bitmap)));
}

TEST_F(BoxesCaught, AnObjectListGoesOutWithTheCurvesOnItsFirstObject) {
  ObjectNode* nodes[3];
  for (int i = 0; i < 3; ++i) {
    nodes[i] = NodeCreate(PatternImage(IMG_RGB24, 5 + i, 4, 0, i));
    nodes[i]->rect = {i, 3, 4 + 2 * i, 0};
    if (i) {
      nodes[i - 1]->next = nodes[i];
      nodes[i]->prev = nodes[i - 1];
    }
  }
  ToneCurveSet* curves = ToneCurvesCreate();
  curves->inkCount = 2;
  const std::string path = IoScratchFolder() + "objects.lmn";
  ASSERT_EQ(ExportObjects(nullptr, nodes[0], curves, path.c_str(), nullptr, 1799, 0, 0, 1), 1);
  const std::vector<LoadedPage> pages = LoadAll(path);
  ASSERT_EQ(pages.size(), 6u);
  for (int i = 0; i < 3; ++i) {
    const std::string& block = pages[2 * i].extra;
    EXPECT_EQ(pages[2 * i].kind, 8u) << i;
    EXPECT_EQ(pages[2 * i + 1].kind, 4u) << i;
    EXPECT_TRUE(RgbOf(pages[2 * i].image) == RgbOf(nodes[i]->bitmap)) << i;
    ASSERT_GE(block.size(), 104u) << i;
    EXPECT_EQ(block.size(), i == 0 ? 104u + NB_TONE_BYTES : 104u) << i;
    EXPECT_EQ(LeU32At(block.data() + 100), i == 0 ? 0x1u : 0u) << i;
  }
  EXPECT_EQ(uint8_t(pages[0].extra[104 + TONE_BLOCK_INK_COUNT_AT]), 2);
  NodeFreeList(&nodes[0]);
  ToneCurvesFree(curves);
}

// A target object that keeps the bytes in memory.
struct MemoryTarget : FltStreamTarget {
  std::string bytes;
  size_t at = 0;
  MemoryTarget() : FltStreamTarget{Write, Seek} {}
  static int32_t Write(FltStreamTarget* t, const void* data, uint32_t count) {
    auto* m = static_cast<MemoryTarget*>(t);
    if (m->bytes.size() < m->at + count) m->bytes.resize(m->at + count);
    std::memcpy(&m->bytes[m->at], data, count);
    m->at += count;
    return 1;
  }
  static int32_t Seek(FltStreamTarget* t, int64_t offset, int32_t origin) {
    auto* m = static_cast<MemoryTarget*>(t);
    const int64_t base = origin == FILE_BEGIN ? 0 : origin == FILE_END ? int64_t(m->bytes.size()) : int64_t(m->at);
    if (base + offset < 0) return 0;
    m->at = size_t(base + offset);
    return 1;
  }
};

TEST_F(BoxesCaught, AStreamTargetGetsTheBytesOfTheFile) {
  Record source(LayeredRecord());
  source.record->formatId = 0;  // a new document: the native format
  MemoryTarget target;
  ASSERT_EQ(ExportToStream(source.record, &target, 0, 1), 1);
  const std::string path = IoScratchFolder() + "stream.lmn";
  ASSERT_EQ(ExportFile(path.c_str(), nullptr, 1799, 0, source.record, 0, 1), 1);
  EXPECT_EQ(target.bytes.size(), IoReadFile(path).size());
  EXPECT_TRUE(target.bytes == IoReadFile(path));
  EXPECT_EQ(source.record->formatId, 1799);
}

TEST_F(BoxesCaught, ASixteenColourImageGoesOutAsFourBitsWhereTheFormatWritesThem) {
  PaletteRec* palette = PalCreate(PAL_COLORS, 16);
  for (int i = 0; i < 16; ++i) {
    PalEntries(palette)[3 * i] = uint8_t(i * 16);
    PalEntries(palette)[3 * i + 1] = uint8_t(255 - i * 9);
    PalEntries(palette)[3 * i + 2] = uint8_t(i * 5);
  }
  ImageHeader* image = ImgCreatePaletted(palette, 13, 6, 8, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  const int32_t stride = 16;
  std::vector<uint8_t> rows(size_t(stride) * 6);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 13; ++x) rows[size_t(y) * stride + x] = uint8_t((x + 3 * y) % 16);
  ImgWriteRect(image, 0, 0, 13, 6, stride, rows.data(), 0);
  Record source(DocFromBitmap(image));
  const std::string bmp = IoScratchFolder() + "sixteen.bmp";
  const std::string native = IoScratchFolder() + "sixteen.lmn";
  ASSERT_EQ(ExportFile(bmp.c_str(), nullptr, FORMAT_BMP, 0, source.record, 0, 1), 1);
  ASSERT_EQ(ExportFile(native.c_str(), nullptr, 1799, 0, source.record, 0, 1), 1);
  const std::string file = IoReadFile(bmp);
  ASSERT_GT(file.size(), 30u);
  EXPECT_EQ(uint8_t(file[28]), 4);  // the bitmap's bits per pixel
  const LoadedPage back = LoadFile(bmp);
  ASSERT_NE(back.image, nullptr);
  EXPECT_TRUE(RgbOf(back.image) == RgbOf(image));
  const LoadedPage kept = LoadFile(native);
  ASSERT_NE(kept.image, nullptr);
  EXPECT_EQ(kept.image->bitsPerPixel, 8);
  EXPECT_TRUE(RgbOf(kept.image) == RgbOf(image));
}

// How often the four bytes of a chunk tag occur in the file.
int TagCount(const std::string& file, const char* tag) {
  int n = 0;
  for (size_t at = file.find(tag); at != std::string::npos; at = file.find(tag, at + 1)) ++n;
  return n;
}

TEST_F(BoxesCaught, LargeNativeImagesGoOutTileByTile) {
  // RGB tiles are 144 x 151 and mask tiles 256 x 256: an image of several tiles both ways goes
  // out tile by tile; one tile, one row or one column of tiles in one call. The largest image's
  // tiles take more than the writes of gathered tiles hold.
  struct Case {
    int32_t width, height;
    int codedTiles;  // of the image and of its mask
  };
  const Case cases[] = {{400, 350, 9 + 4}, {144, 151, 0}, {400, 151, 0}, {144, 500, 0}, {300, 600, 12 + 6},
                       {2000, 1500, 140 + 48}};
  for (const Case& c : cases) {
    Record source(DocFromBitmap(PatternImage(IMG_RGB24, c.width, c.height, 0, 4)));
    ASSERT_TRUE(ImgIsTiled(source.record->objects->bitmap)) << c.width;
    source.record->mask = RampMask(c.width, c.height, 1);
    ImageHeader* tiledMask = ImgCreate(IMG_MASK8, c.width, c.height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    ImgConvert(nullptr, tiledMask, 0, 0, source.record->mask, 0, 0, c.width, c.height);
    ImgFree(source.record->mask);
    source.record->mask = tiledMask;
    const std::string path = IoScratchFolder() + "tiled.lmn";
    ASSERT_EQ(ExportFile(path.c_str(), nullptr, 1799, 0, source.record, 0, 1), 1) << c.width;
    EXPECT_EQ(TagCount(IoReadFile(path), "ETIL"), c.codedTiles) << c.width << " x " << c.height;
    const std::vector<LoadedPage> pages = LoadAll(path);
    ASSERT_EQ(pages.size(), 2u) << c.width;
    EXPECT_TRUE(PixelsOf(pages[0].image) == PixelsOf(source.record->objects->bitmap)) << c.width;
    EXPECT_TRUE(PixelsOf(pages[1].image) == PixelsOf(source.record->mask)) << c.width;
  }
  EXPECT_TRUE(Boxes().empty());
}

// Files of the scratch folder whose names begin with the prefix.
std::vector<std::string> FilesStarting(const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(IoScratchFolder())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}

int g_stepsLeft = 0;
int StopAfterSteps(int) { return --g_stepsLeft > 0 ? 1 : 0; }

TEST_F(BoxesCaught, TheTargetIsReplacedOnlyWhenTheSaveSucceeded) {
  const std::string path = IoScratchFolder() + "target.lmn";
  char twinName[MAX_PATH];
  ASSERT_TRUE(FileMakeTempName(path.c_str(), twinName));
  const std::string twin = twinName;
  const std::string old = "the old file";

  // Backup on: the new file under the name, the old under the twin; off: the new one alone.
  for (int backup : {1, 0}) {
    IoWriteFile("target.lmn", old);
    std::filesystem::remove(twin);
    Record source(LayeredRecord());
    ASSERT_EQ(ExportFile(path.c_str(), nullptr, 1799, 0, source.record, backup, 1), 1) << backup;
    EXPECT_EQ(LoadAll(path).size(), 8u) << backup;
    EXPECT_EQ(std::filesystem::exists(twin), backup == 1) << backup;
    if (backup) { EXPECT_EQ(IoReadFile(twin), old); }
  }
  std::filesystem::remove(twin);

  // Esc during the write: nothing shown, no new file left, the target as it was, the record
  // modified but not marked as failed.
  IoWriteFile("target.lmn", old);
  DocHooks hooks = DocHooksOf();
  hooks.statusProgressStep = StopAfterSteps;
  const DocHooks* previous = DocSetHooks(&hooks);
  {
    Record source(LayeredRecord());
    DocSetModified(source.record, 1);
    g_stepsLeft = 3;
    EXPECT_EQ(ExportFile(path.c_str(), nullptr, 1799, 0, source.record, 0, 1), 0);
    EXPECT_EQ(source.record->modified, 1);
    EXPECT_EQ(source.record->saveFailed, 0);
  }
  DocSetHooks(previous);
  EXPECT_EQ(IoReadFile(path), old);
  EXPECT_TRUE(FilesStarting("~lm").empty());
  EXPECT_TRUE(Boxes().empty());

  // A rename that fails (a folder holds the name): the error shown, the record still modified.
  const std::string folder = IoScratchFolder() + "taken.lmn";
  std::filesystem::create_directories(folder + "/inside");
  {
    Record source(LayeredRecord());
    DocSetModified(source.record, 1);
    EXPECT_EQ(ExportFile(folder.c_str(), nullptr, 1799, 0, source.record, 0, 1), 0);
    EXPECT_EQ(source.record->modified, 1);
    EXPECT_EQ(source.record->saveFailed, 1);
  }
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(FilesStarting("~lm").empty());
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));
}

int g_steps = 0;
int CountStep(int) { return ++g_steps, 1; }

TEST_F(BoxesCaught, ATiledSaveStoppedHalfWayLeavesTheTargetAsItWas) {
  // The tiles of a large image go out in batches while the next batch is coded: Esc half way
  // through its steps ends the save with the coding stopped and nothing new left behind.
  const std::string path = IoScratchFolder() + "stopped.lmn";
  Record source(DocFromBitmap(PatternImage(IMG_RGB24, 2000, 1500, 0, 4)));
  ASSERT_TRUE(ImgIsTiled(source.record->objects->bitmap));
  DocHooks hooks = DocHooksOf();
  hooks.statusProgressStep = CountStep;
  const DocHooks* previous = DocSetHooks(&hooks);
  g_steps = 0;
  ASSERT_EQ(ExportFile(path.c_str(), nullptr, 1799, 0, source.record, 0, 1), 1);
  ASSERT_GT(g_steps, 4);
  const std::string old = IoReadFile(path);
  hooks.statusProgressStep = StopAfterSteps;
  DocSetHooks(&hooks);
  g_stepsLeft = g_steps / 2;
  EXPECT_EQ(ExportFile(path.c_str(), nullptr, 1799, 0, source.record, 0, 1), 0);
  DocSetHooks(previous);
  EXPECT_TRUE(IoReadFile(path) == old);
  EXPECT_TRUE(FilesStarting("~lm").empty());
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
