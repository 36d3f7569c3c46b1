// The import driver's readings of a file: the page asked for, at half size, as a preview, the
// frames of an animation, with its resolution snapped, and a file that cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "document/mask_channel_list.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_manager.h"
#include "io/filter/host_slots.h"
#include "io/filter/raster_options.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "io/import/import_run.h"
#include "io/import/open_dialog.h"
#include "io/import/options_step.h"
#include "io/import/row_sinks.h"
#include "platform/base/bytes.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/io/import/stored_boxes.h"
#include "tests/platform/kernel/physical_memory.h"
#include "tests/io/filter/probe.h"

namespace {

// The user that owns nothing.
constexpr uid_t NOBODY = 65534;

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
  void Open(Read* out, const std::string& script, int32_t page, uint32_t flags, uint32_t flags2,
            int32_t probeOption = 0) {
    const std::string path = IoWriteFile("driver.prb", script);
    FilterRequest r = {};
    r.size = sizeof r;
    r.fileName = const_cast<char*>(path.c_str());
    r.formatId = PROBE_ID;
    r.page = page;
    r.flags = flags;
    r.flags2 = flags2;
    r.formatOption = probeOption;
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

// The probe layer with the swap folders for frames' stores.
class DriverStored : public Driver {
 protected:
  void SetUp() override {
    Driver::SetUp();
    ASSERT_TRUE(TempStorageStartup());
  }
  void TearDown() override {
    TempStorageShutdown();
    Driver::TearDown();
  }
};

// Without row sinks the module hands over whole images, which the layer does not write to the
// frame's store: each is copied into a store of the first frame's size, a smaller one at its
// top left over an empty rest.
TEST_F(DriverStored, FramesOfAModuleThatKeepsWholeImagesFillTheirStores) {
  Read read;
  Open(&read, Script({{4, 3}, {4, 3}, {2, 2}}), 0, FRQ_MULTIPART, 0);
  ASSERT_NE(read.record, nullptr) << read.code;
  FrameSeq* seq = read.record->frames;
  ASSERT_NE(seq, nullptr);
  ASSERT_EQ(seq->frameCount, 3);
  for (int32_t number = 1; number <= 3; ++number) {
    ImageHeader* frame = FrameSeqGoTo(seq, number);
    ASSERT_NE(frame, nullptr) << number;
    EXPECT_EQ(frame->width, 4) << number;
    EXPECT_EQ(frame->height, 3) << number;
    uint8_t rows[3][4] = {};  // engine rows, the bottom first
    const ImgReadRequest all = {frame, 0, 0, 4, 3, &rows[0][0]};
    ASSERT_TRUE(ImgReadRect(&all)) << number;
    const uint8_t value = uint8_t(10 * number);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(rows[y][x], number < 3 || (x < 2 && y >= 1) ? value : 0) << number << " " << x << "," << y;
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Driver, AFileWithoutResolutionTakesTheNewImagesDefault) {
  // The probe's pages name no resolution.
  const std::string section = ResLoadString(2604), across = ResLoadString(2607), down = ResLoadString(2608);
  struct Case {
    const char* what;
    int32_t across, down;  // stored, 0 for none
    int32_t x, y;
  };
  const Case cases[] = {
      {"nothing stored: 72 dots per inch", 0, 0, FLT_RES_72DPI, FLT_RES_72DPI},
      {"300 and 150 dots per inch", 11811024, 5905512, 11811024, 5905512},
  };
  for (const Case& c : cases) {
    IniSetNumber(section.c_str(), across.c_str(), c.across);
    IniSetNumber(section.c_str(), down.c_str(), c.down);
    Read read;
    Open(&read, Script({{4, 3}}), 1, 0, 0);
    ASSERT_NE(read.record, nullptr) << c.what;
    EXPECT_EQ(read.record->xResolution, c.x) << c.what;
    EXPECT_EQ(read.record->yResolution, c.y) << c.what;
  }
  IniSetNumber(section.c_str(), across.c_str(), FLT_RES_72DPI);
  IniSetNumber(section.c_str(), down.c_str(), FLT_RES_72DPI);
}

// The options steps handed to the interface thread: their import flag and request.
std::vector<std::pair<int, const FilterRequest*>> g_steps;

int RecordedStep(int import, FilterRequest* request) {
  g_steps.emplace_back(import, request);
  return FltRunOptionsStep(import, request);
}

TEST_F(Driver, TheFormatsOptionsStepGoesToTheSenderAndItsCancelEndsTheReadSilently) {
  constexpr int32_t AT_OPTIONS = FLT_SEL_IMPORT_OPTIONS << PROBE_SELECTOR_SHIFT;
  struct Case {
    const char* what;
    OptionsStepSender sender;
    int32_t option;
    bool read;
    uint32_t code;
    size_t boxes;
  };
  const Case cases[] = {
      {"through the sender", RecordedStep, 0, true, 0, 0},
      {"run in place without one", nullptr, 0, true, 0, 0},
      {"cancelled", nullptr, AT_OPTIONS | PROBE_CANCEL, false, FLT_ERR_CANCEL, 0},
      {"failed with the module's words", RecordedStep, AT_OPTIONS | PROBE_MODULE_CODE, false, PROBE_CODE, 1},
  };
  for (const Case& c : cases) {
    Boxes().clear();
    g_steps.clear();
    FltSetOptionsStepSender(c.sender);
    const int32_t before = ProbeLogOf()->count;
    Read read;
    Open(&read, Script({{4, 3}}), 1, 0, 0, c.option);
    FltSetOptionsStepSender(nullptr);
    EXPECT_EQ(read.record != nullptr, c.read) << c.what;
    EXPECT_EQ(read.code, c.code) << c.what;
    EXPECT_EQ(Boxes().size(), c.boxes) << c.what;
    if (c.boxes) { EXPECT_NE(Boxes()[0].find(PROBE_TEXT), std::string::npos) << c.what; }
    // The step runs once, after the file's begin and before its read.
    std::vector<int32_t> selectors;
    for (int32_t i = before; i < ProbeLogOf()->count; ++i) selectors.push_back(ProbeLogOf()->calls[i].selector);
    const std::vector<int32_t> expected =
        c.read ? std::vector<int32_t>{FLT_SEL_BEGIN, FLT_SEL_IMPORT_OPTIONS, FLT_SEL_READ, FLT_SEL_END}
               : std::vector<int32_t>{FLT_SEL_BEGIN, FLT_SEL_IMPORT_OPTIONS, FLT_SEL_END};
    EXPECT_EQ(selectors, expected) << c.what;
    if (c.sender) {
      ASSERT_EQ(g_steps.size(), 1u) << c.what;
      EXPECT_EQ(g_steps[0].first, 1) << c.what;
    }
  }
}

// The open dialog's stand-in: what it was given, and the file it answers (none: cancelled).
struct DialogSeen {
  OpenDialogSetup setup;
  uint32_t flags;
};
std::vector<DialogSeen> g_dialogs;
std::string g_chosen;
int32_t g_resultKind = 0;
bool g_multipart = false;

int ChooseFile(FilterRequest* request, HWND, OpenDialogSetup* setup) {
  g_dialogs.push_back({*setup, request->flags});
  if (g_chosen.empty()) return 0;
  setup->resultKind = g_resultKind;
  if (g_multipart) request->flags |= FRQ_MULTIPART;
  request->formatId = PROBE_ID;
  request->fileName = static_cast<char*>(MemAlloc(g_chosen.size() + 1));
  std::memcpy(request->fileName, g_chosen.c_str(), g_chosen.size() + 1);
  return 1;
}

TEST_F(Driver, TheImportDialogReadsTheChosenFile) {
  ImportSetOpenDialog(ChooseFile);
  struct Case {
    const char* what;
    ImportDialogSpec spec;
    bool chosen;
    uint32_t formatMask, optionFlags;
  };
  const Case cases[] = {
      {"plain", {0, 1, 0, 0, "", 0, 0}, true, 0xd000, OPEN_DLG_ONE_KIND},
      {"more formats, no kinds, size kept", {0, 1, 1, 0, "", 1, 1}, true, 0x2d000,
       OPEN_DLG_NO_KINDS | OPEN_DLG_KEEP_SIZE},
      {"cancelled", {0, 0, 0, 0, "", 0, 0}, false, 0xd000, 0},
  };
  for (const Case& c : cases) {
    g_dialogs.clear();
    g_chosen = c.chosen ? IoWriteFile("chosen.prb", Script({{5, 2}})) : "";
    DocRecord* record = ImportByDialog(&c.spec);
    ASSERT_EQ(g_dialogs.size(), 1u) << c.what;
    EXPECT_EQ(g_dialogs[0].setup.formatMask, c.formatMask) << c.what;
    EXPECT_EQ(g_dialogs[0].setup.optionFlags, c.optionFlags) << c.what;
    EXPECT_TRUE(g_dialogs[0].flags & FRQ_NO_DIALOG) << c.what;
    ASSERT_EQ(record != nullptr, c.chosen) << c.what;
    if (record) {
      EXPECT_EQ(record->width, 5) << c.what;
      EXPECT_EQ(std::string(record->fileName), g_chosen) << c.what;
      DocFree(&record);
    }
  }
  ImportSetOpenDialog(nullptr);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Driver, TheOpenDialogsKindOfOpeningGivesTheOpenMode) {
  ImportSetOpenDialog(ChooseFile);
  g_chosen = IoWriteFile("kind.prb", Script({{5, 2}}));
  struct Case {
    int32_t kind;
    bool multipart;
    int mode;
    size_t boxes;
  };
  const Case cases[] = {{0, false, 0, 0}, {1, false, 4, 0}, {2, false, 2, 0}, {3, false, 1, 0}, {3, true, 0, 1}};
  for (const Case& c : cases) {
    Boxes().clear();
    g_resultKind = c.kind;
    g_multipart = c.multipart;
    const ImportDialogSpec spec = {0, 0, 0, 1, "", 0, 0};
    char path[MAX_PATH] = "";
    int32_t area[4] = {};
    int mode = -1;
    ASSERT_EQ(ImportOpenDialog(nullptr, &spec, path, area, &mode), 1) << c.kind;
    EXPECT_EQ(g_dialogs.back().setup.formatMask, 0xd000u) << c.kind;
    EXPECT_EQ(std::string(path), g_chosen) << c.kind;
    EXPECT_EQ(mode, c.mode) << c.kind << c.multipart;
    ASSERT_EQ(Boxes().size(), c.boxes) << c.kind << c.multipart;
    if (c.boxes) { EXPECT_EQ(Boxes()[0], ResLoadString(2066)); }
  }
  g_resultKind = 0;
  g_multipart = false;
  ImportSetOpenDialog(nullptr);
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

// Files of the shipped formats, with temporary storage for frames and the program's row sinks.
class DriverFiles : public StoredBoxes {
 protected:
  void SetUp() override {
    StoredBoxes::SetUp();
    FltSetImportSinks(ImportSinkImage, ImportSinkTempFile, ImportSinkHost);
  }
  void TearDown() override {
    FltSetImportSinks(nullptr, nullptr, nullptr);
    StoredBoxes::TearDown();
  }
};

TEST_F(DriverFiles, ResolutionsSnapAndReadOnlyFilesCannotBeSaved) {
  // 299.6 dots per inch come back as 300.
  ImageHeader* image = PatternImage(IMG_RGB24, 6, 4, 0, 1, 11795276);
  const std::string path = IoScratchFolder() + "fine.lmn";
  ASSERT_EQ(SaveFile(path, 1799, {{image, FPK_IMAGE, ""}}), 0u);
  ImgFree(image);
  DocRecord* record = ImportFile(nullptr, path.c_str(), 1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->xResolution, 11811024);
  EXPECT_EQ(record->yResolution, 11811024);
  EXPECT_EQ(record->saveFailed, 0);
  DocFree(&record);
  // A file others may only read, opened in a child process as another user than its owner
  // (the superuser, whom modes do not stop, takes the effective user of nobody for the read):
  // it opens, with saving barred.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // The scratch folder and the test's own folder above it let others through.
        const std::string scratch = IoScratchFolder().substr(0, IoScratchFolder().size() - 1);
        const std::string own = scratch.substr(0, scratch.rfind('/'));
        int failed = chmod(path.c_str(), 0444) != 0 || chmod(scratch.c_str(), 0755) != 0 ||
                             chmod(own.c_str(), 0755) != 0
                         ? 1
                         : 0;
        if (geteuid() == 0 && setresuid(NOBODY, NOBODY, 0) != 0) failed |= 2;
        DocRecord* locked = ImportFile(nullptr, path.c_str(), 1);
        if (locked == nullptr) failed |= 4;
        else if (locked->saveFailed != 1) failed |= 8;
        if (locked) DocFree(&locked);
        // Straight out: a process that changed its user may not read itself for a leak check.
        _exit(failed);
      },
      testing::ExitedWithCode(0), "");
}

// Rows the image and store sinks took.
int64_t g_imageRows = 0, g_storeRows = 0;
int32_t CountImageRows(const uint8_t* rows, int32_t y, int32_t x, int32_t count, int32_t width,
                       int32_t rowBytes, int32_t percent, void* context) {
  g_imageRows += count;
  return ImportSinkImage(rows, y, x, count, width, rowBytes, percent, context);
}
int32_t CountStoreRows(const uint8_t* rows, int32_t y, int32_t x, int32_t count, int32_t width,
                       int32_t rowBytes, int32_t percent, void* context) {
  g_storeRows += count;
  return ImportSinkTempFile(rows, y, x, count, width, rowBytes, percent, context);
}

TEST_F(DriverFiles, AnAnimationOpensAsAFrameSequence) {
  FltSetImportSinks(CountImageRows, CountStoreRows, ImportSinkHost);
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
    g_imageRows = g_storeRows = 0;
    DocRecord* record = ImportFile(nullptr, gif.c_str(), 1);
    ASSERT_NE(record, nullptr) << c.name << (Boxes().empty() ? "" : Boxes()[0]);
    ASSERT_NE(record->frames, nullptr) << c.name;
    // The module wrote every frame's rows straight into the frame's store.
    EXPECT_EQ(g_storeRows, 3 * 7) << c.name;
    EXPECT_EQ(g_imageRows, 0) << c.name;
    FrameSeq* seq = record->frames;
    EXPECT_EQ(seq->frameCount, 3) << c.name;
    EXPECT_EQ(seq->frameDelay, 100) << c.name;  // ten hundredths of a second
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
    // At a size of the caller's, 5 x 4, every frame comes scaled: the nearest columns 1, 3, 5,
    // 7, 8 and rows 1, 3, 5, 6.
    FilterRequest smaller = {};
    smaller.size = sizeof smaller;
    smaller.fileName = const_cast<char*>(gif.c_str());
    smaller.flags = FRQ_AREA_AS_GIVEN;
    const int32_t size[4] = {0, 0, 4, 3};
    std::memcpy(smaller.area, size, sizeof size);
    DocRecord* scaled = ImportRun(nullptr, &smaller, 1, 0);
    FreeRequestBlocks(&smaller);
    ASSERT_NE(scaled, nullptr) << c.name;
    ASSERT_NE(scaled->frames, nullptr) << c.name;
    EXPECT_EQ(scaled->frames->frameCount, 3) << c.name;
    ASSERT_NE(FrameSeqGoTo(scaled->frames, 2), nullptr) << c.name;
    const std::vector<uint8_t> second = Bytes(MagickPixels(gif, "RGB", 1));
    std::vector<uint8_t> nearest;
    for (int y : {1, 3, 5, 6})
      for (int x : {1, 3, 5, 7, 8}) nearest.insert(nearest.end(), &second[3 * (y * 9 + x)], &second[3 * (y * 9 + x)] + 3);
    EXPECT_EQ(scaled->frames->image->width, 5) << c.name;
    EXPECT_EQ(RgbOf(scaled->frames->image), nearest) << c.name;
    DocFree(&scaled);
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

// Frames of few colours keep them: two other than black and white (one bit a pixel) in maps of
// their own (kept as RGB) or in one map, and four in one map (four bits, made eight in the store).
TEST_F(DriverFiles, FramesOfFewColoursKeepTheirColours) {
  auto Frame = [](const char* name, const char* paper, const char* ink) {
    const std::string path = IoScratchFolder() + name;
    int status = -1;
    RunProgram({MagickConvert(), "-size", "12x6", std::string("xc:") + paper, "-fill", ink, "-draw",
                "rectangle 2,1 5,3", path},
               &status);
    EXPECT_EQ(status, 0) << name;
    return path;
  };
  const std::string red = Frame("red.png", "#c02040", "white"), swapped = Frame("swapped.png", "white", "#c02040"),
                    green = Frame("green.png", "#20c040", "#2040c0");
  struct Case {
    const char* name;
    std::vector<std::string> frames;
    bool oneMap;
    int32_t frameType;
  };
  for (const Case& c : {Case{"own.gif", {red, green}, false, IMG_RGB24}, Case{"one.gif", {red, swapped}, true, IMG_PALETTED},
                       Case{"four.gif", {red, green}, true, IMG_PALETTED}}) {
    const std::string gif = IoScratchFolder() + c.name;
    std::vector<std::string> run = {MagickConvert(), "-delay", "10"};
    run.insert(run.end(), c.frames.begin(), c.frames.end());
    if (c.oneMap) run.push_back("+map");
    run.push_back(gif);
    int status = -1;
    RunProgram(run, &status);
    ASSERT_EQ(status, 0) << c.name;
    DocRecord* record = ImportFile(nullptr, gif.c_str(), 1);
    ASSERT_NE(record, nullptr) << c.name << (Boxes().empty() ? "" : Boxes()[0]);
    ASSERT_NE(record->frames, nullptr) << c.name;
    for (int number : {1, 2}) {
      ASSERT_NE(FrameSeqGoTo(record->frames, number), nullptr) << c.name << number;
      EXPECT_EQ(record->frames->image->type, c.frameType) << c.name;
      EXPECT_EQ(record->frames->image->bitsPerPixel, c.frameType == IMG_RGB24 ? 24 : 8) << c.name;
      EXPECT_EQ(RgbOf(record->frames->image), Bytes(MagickPixels(gif, "RGB", number - 1))) << c.name << number;
    }
    DocFree(&record);
  }
  EXPECT_TRUE(Boxes().empty());
}

// An area of a two-colour file of other colours than black and white keeps its colours, the
// light one first or the dark one.
TEST_F(DriverFiles, AnAreaOfATwoColourFileKeepsItsColours) {
  for (const auto& [paper, ink] : {std::pair{"#c02040", "white"}, std::pair{"white", "#c02040"}}) {
    const std::string path = IoScratchFolder() + "two-" + paper + ".gif";
    int status = -1;
    RunProgram({MagickConvert(), "-size", "12x6", std::string("xc:") + paper, "-fill", ink, "-draw",
                "rectangle 2,1 5,3", path},
               &status);
    ASSERT_EQ(status, 0) << paper;
    const int32_t area[4] = {0, 0, 11, 5};
    DocRecord* record = ImportFileArea(nullptr, path.c_str(), area, 1);
    ASSERT_NE(record, nullptr) << paper << (Boxes().empty() ? "" : Boxes()[0]);
    EXPECT_EQ(RgbOf(record->objects->bitmap), Bytes(MagickPixels(path, "RGB", 0))) << paper;
    DocFree(&record);
  }
  EXPECT_TRUE(Boxes().empty());
}

// A one-colour picture written as a two-colour paletted PNG (one bit a pixel) opens in its
// colour, not as black and white.
TEST_F(DriverFiles, AOneBitPngOfOtherColoursKeepsThem) {
  const std::string path = IoScratchFolder() + "green.png";
  int status = -1;
  RunProgram({MagickConvert(), "-size", "8x4", "xc:green", path}, &status);
  ASSERT_EQ(status, 0);
  DocRecord* record = ImportFile(nullptr, path.c_str(), 1);
  ASSERT_NE(record, nullptr) << (Boxes().empty() ? "" : Boxes()[0]);
  EXPECT_NE(record->colorMode, 3) << "not black and white";
  EXPECT_EQ(RgbOf(record->objects->bitmap), Bytes(MagickPixels(path, "RGB", 0)));
  DocFree(&record);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DriverFiles, AFileTooLargeForMemoryIsRefusedNamingIt) {
  ImageHeader* image = PatternImage(IMG_RGB24, 6, 4, 0, 1);
  const std::string path = IoScratchFolder() + "large.png";
  ASSERT_EQ(SaveFile(path, 0x322, {{image, FPK_IMAGE, ""}}), 0u);
  ImgFree(image);
  {
    PhysicalMemory little(40);  // three quarters of 80 bytes free: less than 6 x 4 x 3
    EXPECT_EQ(ImportFile(nullptr, path.c_str(), 1), nullptr);
  }
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find(path), std::string::npos) << Boxes()[0];
  Boxes().clear();
  {
    PhysicalMemory enough(80);  // 120 bytes
    DocRecord* record = ImportFile(nullptr, path.c_str(), 1);
    ASSERT_NE(record, nullptr);
    DocFree(&record);
  }
  EXPECT_TRUE(Boxes().empty());
}

// The rows of the area (left, top, width, height, rows from the top) of R, G, B pixels of a
// `width`-pixel-wide image.
std::vector<uint8_t> AreaOf(const std::vector<uint8_t>& all, int32_t width, int32_t left, int32_t top,
                            int32_t w, int32_t h) {
  std::vector<uint8_t> part;
  for (int32_t y = top; y < top + h; ++y) {
    const auto row = all.begin() + 3 * (y * width + left);
    part.insert(part.end(), row, row + 3 * w);
  }
  return part;
}

TEST_F(DriverFiles, AnAreaReadGivesTheAreaAlone) {
  // The native module reads whole pages (the driver cuts the area out); the others hand their
  // rows over, cut to the area as they come: 1 and 4 bits cut inside a byte, the 4-bit store
  // taken to 8 bits, the tiled TIFF read over the tiles the area needs.
  constexpr int32_t W = 40, H = 36;
  const std::string folder = IoScratchFolder();
  ImageHeader* rgb = PatternImage(IMG_RGB24, W, H, 0, 4);
  ImageHeader* channel = PatternImage(IMG_GRAY8, W, H, 0, 5);
  ImageHeader* low = PatternImage(IMG_PALETTED, W, H, 4, 6);
  ImageHeader* bits = PatternImage(IMG_BITS1, W, H, 0, 7);
  ASSERT_EQ(SaveFile(folder + "area.lmn", 1799, {{rgb, FPK_IMAGE, ""}, {channel, FPK_CHANNEL, ""}}), 0u);
  ASSERT_EQ(SaveFile(folder + "area.png", 0x322, {{rgb, FPK_IMAGE, ""}}), 0u);
  ASSERT_EQ(SaveFile(folder + "strips.tif", 0x304, {{rgb, FPK_IMAGE, ""}}), 0u);
  ASSERT_EQ(SaveFile(folder + "low.tif", 0x304, {{low, FPK_IMAGE, ""}}), 0u);
  ASSERT_EQ(SaveFile(folder + "bits.tif", 0x304, {{bits, FPK_IMAGE, ""}}), 0u);
  int status = -1;
  RunProgram({"tiffcp", "-t", "-w", "16", "-l", "16", folder + "strips.tif", folder + "tiled.tif"}, &status);
  ASSERT_EQ(status, 0);
  struct File {
    const char* name;
    const ImageHeader* image;
    size_t boxes;  // the channel left out
  };
  const File files[] = {{"area.lmn", rgb, 1}, {"area.png", rgb, 0}, {"tiled.tif", rgb, 0},
                        {"low.tif", low, 0}, {"bits.tif", bits, 0}};
  struct Case {
    const char* what;
    int32_t area[4];
    int32_t left, top, width, height;
  };
  const Case cases[] = {
      {"inside", {17, 18, 30, 33}, 17, 18, 14, 16},
      {"given turned round", {30, 33, 17, 18}, 17, 18, 14, 16},
      {"a single row", {3, 5, 21, 5}, 3, 5, 19, 1},
      {"outside: the top left third", {50, 50, 60, 60}, 0, 0, 14, 13},
  };
  for (const File& f : files) {
    const std::string path = folder + f.name;
    const std::vector<uint8_t> all = RgbOf(f.image);
    for (const Case& c : cases) {
      Boxes().clear();
      FilterRequest r = {};
      r.size = sizeof r;
      r.fileName = const_cast<char*>(path.c_str());
      r.flags = FRQ_AREA;
      std::memcpy(r.area, c.area, sizeof r.area);
      DocRecord* record = ImportRun(nullptr, &r, 1, 0);
      FreeRequestBlocks(&r);
      ASSERT_NE(record, nullptr) << f.name << " " << c.what;
      EXPECT_EQ(record->width, c.width) << f.name << " " << c.what;
      EXPECT_EQ(record->height, c.height) << f.name << " " << c.what;
      EXPECT_EQ(record->objects->bitmap->type, f.image->type) << f.name << " " << c.what;
      EXPECT_EQ(RgbOf(record->objects->bitmap), AreaOf(all, W, c.left, c.top, c.width, c.height))
          << f.name << " " << c.what;
      EXPECT_EQ(MaskChannelCount(record), 0) << f.name << " " << c.what;
      EXPECT_EQ(Boxes().size(), f.boxes) << f.name << " " << c.what;
      DocFree(&record);
    }
  }
  for (ImageHeader* image : {rgb, channel, low, bits}) ImgFree(image);
}

// The process's peak resident memory since the last reset, in kB.
long PeakKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

TEST_F(DriverFiles, AnAreaReadOfALargeFileHoldsAboutTheArea) {
  // 48 MB of pixels in the file, 750 kB in the area: the rows outside it are dropped as they
  // come, never held.
  constexpr int32_t SIDE = 4000, AREA = 500;
  ImageHeader* image = PatternImage(IMG_RGB24, SIDE, SIDE, 0, 4);
  const std::string folder = IoScratchFolder();
  ASSERT_EQ(SaveFile(folder + "large.png", 0x322, {{image, FPK_IMAGE, ""}}), 0u);
  ASSERT_EQ(SaveFile(folder + "large.tif", 0x304, {{image, FPK_IMAGE, ""}}), 0u);
  ImgFree(image);
  int status = -1;
  RunProgram({"tiffcp", "-t", "-w", "256", "-l", "256", folder + "large.tif", folder + "large-tiled.tif"}, &status);
  ASSERT_EQ(status, 0);
  for (const char* name : {"large.png", "large.tif", "large-tiled.tif"}) {
    const std::string path = folder + name;
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long before = PeakKb();
    const int32_t area[4] = {1700, 1700, 1700 + AREA - 1, 1700 + AREA - 1};
    DocRecord* record = ImportFileArea(nullptr, path.c_str(), area, IMPORT_PROGRESS_WAIT);
    const long peak = PeakKb();
    ASSERT_NE(record, nullptr) << name;
    EXPECT_EQ(record->width, AREA) << name;
    EXPECT_LT(peak - before, 16 * 1024) << name << ": " << before << " kB before, a peak of " << peak << " kB";
    DocFree(&record);
  }
}

TEST_F(DriverFiles, APreviewIsScaledAsTheRowsCome) {
  // Nearest rows and columns: every second one of a 320 x 100 image, from the second on.
  ImageHeader* image = PatternImage(IMG_RGB24, 320, 100, 0, 8);
  const std::vector<uint8_t> all = RgbOf(image);
  std::vector<uint8_t> expected;
  for (int32_t y = 1; y < 100; y += 2)
    for (int32_t x = 1; x < 320; x += 2) expected.insert(expected.end(), &all[3 * (y * 320 + x)], &all[3 * (y * 320 + x)] + 3);
  for (const auto& [name, format] : {std::pair{"preview.png", 0x322}, std::pair{"preview.tif", 0x304}}) {
    const std::string path = IoScratchFolder() + name;
    ASSERT_EQ(SaveFile(path, format, {{image, FPK_IMAGE, ""}}), 0u);
    DocRecord* record = ImportFileSimple(path.c_str());
    ASSERT_NE(record, nullptr) << name;
    EXPECT_EQ(record->width, 160) << name;
    EXPECT_EQ(record->height, 50) << name;
    EXPECT_EQ(RgbOf(record->objects->bitmap), expected) << name;
    DocFree(&record);
  }
  ImgFree(image);
}

TEST_F(DriverFiles, AReadAtAChosenSizeScalesTheImageAndItsChannels) {
  // The open dialog's resample: the area (rows from the top) gives the size. The PNG and TIFF
  // modules scale their rows as they come, the nearest ones; the native module reads whole
  // pages, which the driver scales, its channels too, so the second becomes a mask channel.
  ImageHeader* image = PatternImage(IMG_RGB24, 40, 30, 0, 9);
  ImageHeader* channel = PatternImage(IMG_GRAY8, 40, 30, 0, 3);
  const std::vector<uint8_t> all = RgbOf(image);
  std::vector<uint8_t> nearest;
  for (int32_t y = 1; y < 30; y += 2)
    for (int32_t x = 1; x < 40; x += 2) nearest.insert(nearest.end(), &all[3 * (y * 40 + x)], &all[3 * (y * 40 + x)] + 3);
  struct File {
    const char* name;
    int32_t format;
    bool rowsScaled;
    int channels;
  };
  const File files[] = {{"half.png", 0x322, true, 0}, {"half.tif", 0x304, true, 0}, {"half.lmn", 1799, false, 1}};
  for (const File& f : files) {
    const std::string path = IoScratchFolder() + f.name;
    std::vector<SavePage> pages = {{image, FPK_IMAGE, ""}};
    if (f.channels) pages.insert(pages.end(), {{channel, FPK_CHANNEL, ""}, {channel, FPK_CHANNEL, ""}});
    ASSERT_EQ(SaveFile(path, f.format, pages), 0u) << f.name;
    FilterRequest r = {};
    r.size = sizeof r;
    r.fileName = const_cast<char*>(path.c_str());
    r.flags = FRQ_AREA_AS_GIVEN;
    const int32_t area[4] = {0, 0, 19, 14};
    std::memcpy(r.area, area, sizeof area);
    DocRecord* record = ImportRun(nullptr, &r, 1, 0);
    FreeRequestBlocks(&r);
    ASSERT_NE(record, nullptr) << f.name;
    EXPECT_EQ(record->width, 20) << f.name;
    EXPECT_EQ(record->height, 15) << f.name;
    if (f.rowsScaled) { EXPECT_EQ(RgbOf(record->objects->bitmap), nearest) << f.name; }
    EXPECT_EQ(MaskChannelCount(record), f.channels) << f.name;
    EXPECT_EQ(r.flags & FRQ_AREA_AS_GIVEN, 0u) << f.name;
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

// Files of 16 and of 2 colours open as 8-bit paletted images in their colours, a black and
// white one as one bit a pixel, so that every command of the image takes them.
TEST_F(DriverFiles, FilesOfFewColoursOpenAsEightBitsOrBlackAndWhite) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int32_t type, bits;
  };
  const Case cases[] = {
      {"sixteen.gif", {"gradient:red-blue", "-colors", "16"}, IMG_PALETTED, 8},
      {"sixteen.bmp", {"gradient:red-blue", "-colors", "16", "-type", "palette"}, IMG_PALETTED, 8},
      {"two.gif", {"gradient:red-blue", "-colors", "2"}, IMG_PALETTED, 8},
      {"black-white.gif", {"gradient:black-white", "-monochrome"}, IMG_BITS1, 1},
  };
  for (const Case& c : cases) {
    const std::string path = IoScratchFolder() + c.name;
    std::vector<std::string> run = {MagickConvert(), "-size", "20x15"};
    run.insert(run.end(), c.args.begin(), c.args.end());
    run.push_back(std::string(std::strstr(c.name, ".bmp") ? "BMP3:" : "") + path);
    int status = -1;
    RunProgram(run, &status);
    ASSERT_EQ(status, 0) << c.name;
    DocRecord* record = ImportFile(nullptr, path.c_str(), 1);
    ASSERT_NE(record, nullptr) << c.name;
    const ImageHeader* base = record->objects->bitmap;
    EXPECT_EQ(base->type, c.type) << c.name;
    EXPECT_EQ(base->bitsPerPixel, c.bits) << c.name;
    EXPECT_EQ(RgbOf(record->objects->bitmap), Bytes(MagickPixels(path, "RGB", 0))) << c.name;
    DocFree(&record);
  }
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace

namespace {

// A drawing is read through the rendering service of the host table: a program that gives none
// cannot read it, and says so rather than that memory ran out.
TEST_F(Driver, ADrawingWithoutTheRenderingServiceIsReportedAsSuch) {
  ASSERT_EQ(StartProbeDrawingLayer(), 1);
  FltSetRasterOptionsProc([](FilterRequest*, int, int, FltRasterChoice* out) {
    *out = {64, 48, 100, 100, 4, 0, 0};
    return 1;
  });
  const std::string drawing = IoWriteFile("service.prd", std::string(64, '\x07'));
  HostProc& create = g_filterManager.hostServices->slot[HOST_RP_CREATE];
  const HostProc kept = create;
  create = nullptr;
  DocRecord* record = ImportFile(nullptr, drawing.c_str(), IMPORT_PROGRESS_WAIT);
  create = kept;
  FltSetRasterOptionsProc(nullptr);
  EXPECT_EQ(record, nullptr);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], std::string("service.prd\n\n") + ResLoadString(0x611c));
}

}  // namespace
