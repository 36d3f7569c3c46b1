// The import driver's readings of a file: the page asked for, at half size, as a preview, the
// frames of an animation, with its resolution snapped, and a file that cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "document/mask_channel_list.h"
#include "io/filter/filter_api.h"
#include "io/import/import_run.h"
#include "platform/base/bytes.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/io/import/stored_boxes.h"
#include "tests/io/filter/probe.h"

namespace {

// A probe script of plain image pages of the sizes, page n's pixels n * 10.
std::string Script(const std::vector<std::pair<uint32_t, uint32_t>>& sizes) {
  std::string s(PROBE_SCRIPT, PROBE_SCRIPT_BYTES);
  auto u32 = [&s](uint32_t v) {
    uint8_t w[4];
    LePutU32(w, v);
    s.append(reinterpret_cast<char*>(w), 4);
  };
  u32(uint32_t(sizes.size()));
  uint32_t value = 10;
  for (const auto& [w, h] : sizes) {
    for (uint32_t v : {uint32_t(FPK_IMAGE), w, h, value, 0u, 0u}) u32(v);
    value += 10;
  }
  return s;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct Read {
  DocRecord* record = nullptr;
  uint32_t code = 0;
  ~Read() {
    if (record) DocFree(&record);
  }
};

class Driver : public BoxesCaught {
 protected:
  void SetUp() override {
    BoxesCaught::SetUp();
    ASSERT_TRUE(StartProbeLayer());
  }
  void Open(Read* out, const std::string& script, int32_t page, uint32_t flags, uint32_t flags2) {
    const std::string path = IoWriteFile("driver.prb", script);
    FilterRequest r = {};
    r.size = sizeof r;
    r.fileName = const_cast<char*>(path.c_str());
    r.formatId = PROBE_ID;
    r.page = page;
    r.flags = flags;
    r.flags2 = flags2;
    out->record = ImportRun(nullptr, &r, 1, 0);
    out->code = r.errorCode;
    FreeRequestBlocks(&r);
  }
};

uint8_t GreyOf(const DocRecord* record) {
  uint8_t row[4] = {};
  const ImgReadRequest read = {record->objects->bitmap, 0, 0, 1, 1, row};
  ImgReadRect(&read);
  return row[0];
}

TEST_F(Driver, ThePageAskedForItsSizeAndItsPreview) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    int32_t page;
    uint32_t flags, flags2;
    int32_t width, height;
    uint8_t grey;
  };
  const Case cases[] = {
      {"page 0 reads page 1", {{4, 3}, {5, 2}}, 0, 0, 0, 4, 3, 10},
      {"page 2", {{4, 3}, {5, 2}}, 2, 0, 0, 5, 2, 20},
      {"half size", {{1001, 501}}, 1, 0, FRQ2_HALF_SIZE, 500, 250, 10},
      {"half of a single pixel", {{1, 1}}, 1, 0, FRQ2_HALF_SIZE, 1, 1, 10},
      {"a wide preview", {{320, 100}}, 1, FRQ_PREVIEW, 0, 160, 50, 10},
      {"a tall preview", {{100, 320}}, 1, FRQ_PREVIEW, 0, 50, 160, 10},
      {"a thin preview keeps a pixel", {{2000, 1}}, 1, FRQ_PREVIEW, 0, 160, 1, 10},
  };
  for (const Case& c : cases) {
    Read read;
    Open(&read, Script(c.sizes), c.page, c.flags, c.flags2);
    ASSERT_NE(read.record, nullptr) << c.what << " " << read.code;
    EXPECT_EQ(read.record->width, c.width) << c.what;
    EXPECT_EQ(read.record->height, c.height) << c.what;
    EXPECT_EQ(GreyOf(read.record), c.grey) << c.what;
  }
  EXPECT_TRUE(Boxes().empty());
}

// The phases the owner's document was given, as base and span.
std::vector<std::pair<double, double>> g_phases;
double g_base = 0, g_span = 0;

TEST_F(Driver, EachPageMovesTheOwnersProgressOnByItsShare) {
  DocHooks hooks{};
  hooks.getProgressBase = [](CImageDocument*) { return g_base; };
  hooks.getProgressSpan = [](CImageDocument*) { return g_span; };
  hooks.setProgressBase = [](CImageDocument*, double base) { g_base = base; };
  hooks.setProgressSpan = [](CImageDocument*, double span) {
    g_span = span;
    g_phases.emplace_back(g_base, span);
  };
  const DocHooks* previous = DocSetHooks(&hooks);
  DocRecord owner{};
  owner.document = reinterpret_cast<CImageDocument*>(&owner);  // the hooks stand for it
  struct Case {
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    std::vector<std::pair<double, double>> phases;
  };
  const Case cases[] = {
      {{{4, 3}}, {{0, 100}, {0, 100}, {100, 100}}},
      {{{4, 3}, {4, 3}, {4, 3}, {4, 3}}, {{0, 100}, {0, 25}, {25, 25}, {50, 25}, {75, 25}, {100, 25}}},
  };
  for (const Case& c : cases) {
    g_phases.clear();
    const std::string path = IoWriteFile("progress.prb", Script(c.sizes));
    FilterRequest r = {};
    r.size = sizeof r;
    r.fileName = const_cast<char*>(path.c_str());
    r.formatId = PROBE_ID;
    DocRecord* record = ImportRun(&owner, &r, 1, 0);
    FreeRequestBlocks(&r);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(g_phases, c.phases) << c.sizes.size();
    DocFree(&record);
  }
  DocSetHooks(previous);
}

// Files of the shipped formats, with temporary storage for frames.
class DriverFiles : public StoredBoxes {};

TEST_F(DriverFiles, ResolutionsSnapAndReadOnlyFilesCannotBeSaved) {
  // 299.6 dots per inch come back as 300.
  ImageHeader* image = PatternImage(IMG_RGB24, 6, 4, 0, 1, 11795276);
  const std::string path = IoScratchFolder() + "fine.lmn";
  ASSERT_EQ(SaveFile(path, 1799, {{image, FPK_IMAGE, ""}}), 0u);
  ImgFree(image);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  DocRecord* record = ImportFile(nullptr, path.c_str(), 1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->xResolution, 11811024);
  EXPECT_EQ(record->yResolution, 11811024);
  if (geteuid() != 0) {  // the superuser writes any file
    EXPECT_EQ(record->saveFailed, 1);
  }
  DocFree(&record);
}

TEST_F(DriverFiles, AnAnimationOpensAsAFrameSequence) {
  std::vector<std::string> args = {MagickConvert(), "-delay", "10"};
  for (int seed : {1, 2, 3}) {
    ImageHeader* image = PatternImage(IMG_RGB24, 9, 7, 0, seed);
    args.push_back(IoScratchFolder() + "frame" + std::to_string(seed) + ".png");
    ASSERT_EQ(SaveFile(args.back(), 0x322, {{image, FPK_IMAGE, ""}}), 0u);
    ImgFree(image);
  }
  struct Case {
    const char* name;
    const char* option;  // one colour map for every frame, or each frame its own
    int32_t frameType;
  };
  for (const Case& c : {Case{"own.gif", nullptr, IMG_RGB24}, Case{"shared.gif", "+map", IMG_PALETTED}}) {
    std::vector<std::string> run = args;
    if (c.option) run.push_back(c.option);
    const std::string gif = IoScratchFolder() + c.name;
    run.push_back(gif);
    int status = -1;
    RunProgram(run, &status);
    ASSERT_EQ(status, 0) << c.name;
    DocRecord* record = ImportFile(nullptr, gif.c_str(), 1);
    ASSERT_NE(record, nullptr) << c.name << (Boxes().empty() ? "" : Boxes()[0]);
    ASSERT_NE(record->frames, nullptr) << c.name;
    FrameSeq* seq = record->frames;
    EXPECT_EQ(seq->frameCount, 3) << c.name;
    EXPECT_EQ(ImgPixelAddress(record->objects->bitmap, 0, 0), ImgPixelAddress(seq->image, 0, 0)) << c.name;
    EXPECT_EQ(seq->image->type, c.frameType) << c.name;
    EXPECT_EQ(RgbOf(record->objects->bitmap), Bytes(MagickPixels(gif, "RGB", 0))) << c.name;
    ASSERT_NE(FrameSeqGoTo(seq, 2), nullptr) << c.name;
    EXPECT_EQ(RgbOf(seq->image), Bytes(MagickPixels(gif, "RGB", 1))) << c.name;
    // Numbers outside the sequence wrap round.
    for (const auto& [number, index] : {std::pair{0, 2}, std::pair{4, 0}, std::pair{8, 1}}) {
      ASSERT_NE(FrameSeqGoTo(seq, number), nullptr) << number;
      EXPECT_EQ(seq->current, index) << number;
    }
    DocFree(&record);
    // A frame range is held inside the file's frames.
    for (const auto& [first, last, count] : {std::tuple{0, 9, 3}, std::tuple{2, 2, 1}, std::tuple{7, 1, 1}}) {
      FilterRequest range = {};
      range.size = sizeof range;
      range.fileName = const_cast<char*>(gif.c_str());
      range.firstFrame = first;
      range.lastFrame = last;
      DocRecord* part = ImportRun(nullptr, &range, 1, 0);
      FreeRequestBlocks(&range);
      ASSERT_NE(part, nullptr) << first << "-" << last;
      ASSERT_NE(part->frames, nullptr);
      EXPECT_EQ(part->frames->frameCount, count) << first << "-" << last;
      EXPECT_EQ(part->frames->partial, count != 3) << first << "-" << last;
      DocFree(&part);
    }
    // With a page asked for, that frame alone.
    FilterRequest r = {};
    r.size = sizeof r;
    r.fileName = const_cast<char*>(gif.c_str());
    r.page = 3;
    record = ImportRun(nullptr, &r, 1, 0);
    FreeRequestBlocks(&r);
    ASSERT_NE(record, nullptr) << c.name;
    EXPECT_EQ(record->frames, nullptr) << c.name;
    EXPECT_EQ(RgbOf(record->objects->bitmap), Bytes(MagickPixels(gif, "RGB", 2))) << c.name;
    DocFree(&record);
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DriverFiles, AnAreaReadGivesTheAreaAlone) {
  ImageHeader* image = PatternImage(IMG_RGB24, 9, 7, 0, 4);
  ImageHeader* channel = PatternImage(IMG_GRAY8, 9, 7, 0, 5);
  const std::string path = IoScratchFolder() + "area.lmn";
  ASSERT_EQ(SaveFile(path, 1799, {{image, FPK_IMAGE, ""}, {channel, FPK_CHANNEL, ""}}), 0u);
  const std::vector<uint8_t> all = RgbOf(image);
  struct Case {
    const char* what;
    int32_t area[4];
    int32_t left, top, width, height;
  };
  const Case cases[] = {
      {"inside", {1, 1, 3, 2}, 1, 1, 3, 2},
      {"given turned round", {3, 2, 1, 1}, 1, 1, 3, 2},
      {"outside: the top left third", {20, 20, 30, 30}, 0, 0, 4, 3},
  };
  for (const Case& c : cases) {
    Boxes().clear();
    FilterRequest r = {};
    r.size = sizeof r;
    r.fileName = const_cast<char*>(path.c_str());
    r.flags = FRQ_AREA;
    std::memcpy(r.area, c.area, sizeof r.area);
    DocRecord* record = ImportRun(nullptr, &r, 1, 0);
    FreeRequestBlocks(&r);
    ASSERT_NE(record, nullptr) << c.what;
    EXPECT_EQ(record->width, c.width) << c.what;
    EXPECT_EQ(record->height, c.height) << c.what;
    std::vector<uint8_t> expected;
    for (int32_t y = c.top; y < c.top + c.height; ++y) {
      const auto row = all.begin() + 3 * (y * 9 + c.left);
      expected.insert(expected.end(), row, row + 3 * c.width);
    }
    EXPECT_EQ(RgbOf(record->objects->bitmap), expected) << c.what;
    EXPECT_EQ(MaskChannelCount(record), 0) << c.what;
    ASSERT_EQ(Boxes().size(), 1u) << c.what;  // the channel was left out
    DocFree(&record);
  }
  ImgFree(image);
  ImgFree(channel);
}

TEST_F(DriverFiles, EitherPageOfATwoPageTiff) {
  ImageHeader* first = PatternImage(IMG_RGB24, 7, 5, 0, 1);
  ImageHeader* second = PatternImage(IMG_GRAY8, 3, 9, 0, 2);
  const std::string a = IoScratchFolder() + "a.tif", b = IoScratchFolder() + "b.tif";
  const std::string both = IoScratchFolder() + "both.tif";
  ASSERT_EQ(SaveFile(a, 0x304, {{first, FPK_IMAGE, ""}}), 0u);
  ASSERT_EQ(SaveFile(b, 0x304, {{second, FPK_IMAGE, ""}}), 0u);
  int status = -1;
  RunProgram({"tiffcp", a, b, both}, &status);
  ASSERT_EQ(status, 0);
  for (int32_t page : {1, 2}) {
    FilterRequest r = {};
    r.size = sizeof r;
    r.fileName = const_cast<char*>(both.c_str());
    r.page = page;
    DocRecord* record = ImportRun(nullptr, &r, 1, 0);
    FreeRequestBlocks(&r);
    ASSERT_NE(record, nullptr) << page;
    const ImageHeader* expected = page == 1 ? first : second;
    EXPECT_EQ(record->width, expected->width) << page;
    EXPECT_EQ(PixelsOf(record->objects->bitmap), PixelsOf(expected)) << page;
    DocFree(&record);
  }
  ImgFree(first);
  ImgFree(second);
}

}  // namespace
