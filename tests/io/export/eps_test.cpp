// The EPS file of a multi-ink document: its binary wrapper, the numbers of its PostScript
// program, its TIFF preview, Ghostscript's rendering against the display palette, and a failed
// write that keeps the old file.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "color/tone_curves.h"
#include "document/doc_hooks.h"
#include "document/doc_inks.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/temp_storage.h"
#include "io/export/eps_writer.h"
#include "io/export/ink_list.h"
#include "geometry/paths/path_points.h"
#include "platform/base/bytes.h"
#include "platform/kernel/files.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/io/caught_boxes.h"
#include "tests/io/export/eps_prologs.h"
#include "tests/io/formats/format_harness.h"

namespace {

constexpr int32_t RES_144DPI = 5669291;
constexpr int32_t RES_72DPI = 2834646;

// A grey record of the levels (x * 17 + y * 40) % 256 with the inks given.
DocRecord* InkRecord(int32_t w, int32_t h, int32_t resolution, const std::vector<ColorRec>& inks,
                     int useOverprints) {
  ImageHeader* grey = ImgCreate(IMG_GRAY8, w, h, resolution, resolution, IMG_STORE_TILES, nullptr, nullptr);
  const int32_t stride = (w + 3) / 4 * 4;
  std::vector<uint8_t> rows(size_t(stride) * h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) rows[size_t(y * stride + x)] = uint8_t((x * 17 + y * 40) % 256);
  ImgWriteRect(grey, 0, 0, w, h, stride, rows.data(), 0);
  DocRecord* record = DocFromBitmap(grey);
  record->xResolution = record->yResolution = resolution;
  ToneCurveSet* set = ToneCurvesCreate();
  set->inkCount = uint8_t(inks.size());
  set->useOverprints = useOverprints;
  for (size_t i = 0; i < inks.size(); ++i) set->channels[i].inkColor = inks[i];
  // The second ink reaches only 60 %.
  set->channels[1].last->y = 60;
  ToneCurveBuildTable(&set->channels[1]);
  ToneCurvesResetOverprints(set, 4, -1);
  DocSetToneCurves(record, set);
  return record;
}

// The PostScript part's lines.
std::vector<std::string> Lines(const std::string& file) {
  const uint32_t length = LeGetU32(reinterpret_cast<const uint8_t*>(file.data()) + 8);
  std::istringstream in(file.substr(30, length));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == line) return i;
  return lines.size();
}

class EpsFile : public BoxesCaught {
 protected:
  void SetUp() override {
    BoxesCaught::SetUp();
    ASSERT_TRUE(TempStorageStartup());
    ASSERT_TRUE(InstallEpsPrologs());
    IniSetInt(ResLoadString(4155), ResLoadString(4156), 0);
  }
  void TearDown() override {
    IniSetInt(ResLoadString(4155), ResLoadString(4156), 0);
    IniSetInt(ResLoadString(4155), ResLoadString(4158), 3);
    IniSetInt(ResLoadString(4155), ResLoadString(4159), 72);
    for (UINT key : {4160u, 4161u, 4163u}) IniSetInt(ResLoadString(4155), ResLoadString(key), 0);
    TempStorageShutdown();
    BoxesCaught::TearDown();
  }
};

TEST_F(EpsFile, WrapperBoxInkDataAndCurves) {
  const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0), orange = ClrPlain(CLR_RGB, 0, 128, 255, 0);
  DocRecord* record = InkRecord(720, 360, RES_144DPI, {black, orange}, 1);
  record->modified = 1;
  const std::string path = IoScratchFolder() + "inks.eps";
  ASSERT_EQ(ExportEpsFile(record, path.c_str()), 1);
  const std::string file = IoReadFile(path);
  const auto* b = reinterpret_cast<const uint8_t*>(file.data());
  ASSERT_GT(file.size(), 30u);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 4), (std::vector<uint8_t>{0xC5, 0xD0, 0xD3, 0xC6}));
  EXPECT_EQ(LeGetU32(b + 4), 30u);
  EXPECT_EQ(LeGetU32(b + 8), file.size() - 30);
  for (int at : {12, 16, 20, 24}) EXPECT_EQ(LeGetU32(b + at), 0u) << at;
  EXPECT_EQ(LeGetU16(b + 28), 0xFFFF);
  // No format reads EPS back: the record keeps its own format, and has no file of its own yet.
  EXPECT_NE(record->formatId, EPS_FORMAT_ID);
  EXPECT_EQ(record->modified, 0);
  EXPECT_EQ(record->savedToFile, 0);

  const std::vector<std::string> lines = Lines(file);
  EXPECT_NE(IndexOf(lines, "%%BoundingBox: 0 0 360 180"), lines.size());
  // The ink data: 143 lines of 59 bytes and one of 3.
  const size_t data = IndexOf(lines, "%%LimnerInkData: 8440");
  ASSERT_LT(data + 145, lines.size());
  for (size_t i = 1; i <= 143; ++i) ASSERT_EQ(lines[data + i].size(), 1u + 118) << i;
  EXPECT_EQ(lines[data + 144].size(), 1u + 6);
  EXPECT_EQ(lines[data + 145], "%%EndComments");
  EXPECT_EQ(lines[data + 144].substr(1), "000000");  // the ink count's last bytes are zero
  // Transfer samples of the second ink at (255 k) / 40: 0, 6, 12, 19, ... 255.
  const int indices[] = {0, 6, 12, 19, 25, 31, 38, 44, 51, 57, 63};
  for (int k = 0; k < 11; ++k) EXPECT_EQ(EpsCurveIndex(k), indices[k]) << k;
  EXPECT_EQ(EpsCurveIndex(40), 255);
  const size_t second = IndexOf(lines, "2");
  ASSERT_LT(second + 2, lines.size());
  EXPECT_EQ(lines[second + 1], "InkTransfer");
  std::string expected;
  for (int k = 0; k <= 10; ++k)
    expected += (k ? " " : "") + std::to_string(1000 - 10 * record->toneCurves->channels[1].table[EpsCurveIndex(k)]);
  EXPECT_EQ(lines[second + 2], expected);
  // The image: 720 x 360 levels in 12 lines a row.
  const size_t image = IndexOf(lines, "LimnerImage");
  ASSERT_LT(image + 360 * 12, lines.size());
  EXPECT_EQ(lines[image - 1], "%%BeginData: 259200 Hex Bytes");
  EXPECT_EQ(lines[image + 360 * 12 + 1], "%%EndData");
  DocFree(&record);
}

TEST(EpsInks, ProcessInksByTheirExactName) {
  // Names of process inks are the exact texts; another case is a spot ink.
  EXPECT_EQ(EpsInkPlate(ResLoadString(7661)).plate, 3);
  EXPECT_EQ(EpsInkPlate(ResLoadString(7661)).name, ResLoadString(7665));
  std::string lower = ResLoadString(7661);
  for (char& c : lower) c = char(std::tolower(c));
  EXPECT_EQ(EpsInkPlate(lower).plate, 0);
  EXPECT_EQ(EpsInkPlate(lower).name, lower);
  EXPECT_EQ(EpsInkPlate(ResLoadString(7659)).plate, 1);
  EXPECT_EQ(EpsInkPlate(ResLoadString(7662)).plate, 4);
}

TEST_F(EpsFile, GhostscriptShowsTheDisplayColours) {
  const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0), teal = ClrPlain(CLR_RGB, 140, 120, 20, 0);
  const std::vector<std::vector<ColorRec>> sets = {{black}, {black, teal}};
  for (const auto& inks : sets) {
    DocRecord* record = InkRecord(16, 8, RES_72DPI, inks, 1);
    const std::string path = IoScratchFolder() + "shown.eps", png = IoScratchFolder() + "shown.png";
    ASSERT_EQ(ExportEpsFile(record, path.c_str()), 1);
    int status = -1;
    RunProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r72", "-sDEVICE=png16m",
                "-sOutputFile=" + png, path}, &status);
    ASSERT_EQ(status, 0) << inks.size();
    const std::string shown = MagickPixels(png, "RGB");
    ASSERT_EQ(shown.size(), size_t(16 * 8 * 3)) << inks.size();
    uint8_t rgb[TONE_LEVELS][3];
    ToneCurvesDisplayColors(record->toneCurves, rgb);
    int worst = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        const int level = (x * 17 + (7 - y) * 40) % 256;  // rows of the PNG top-down
        for (int c = 0; c < 3; ++c)
          worst = std::max(worst, std::abs(int(uint8_t(shown[size_t(3 * (y * 16 + x) + c)])) - rgb[level][c]));
      }
    EXPECT_LE(worst, 3) << inks.size() << " inks";
    DocFree(&record);
  }
}

// The pixels Ghostscript draws of an EPS file at 72 dpi, RGB rows from the top.
std::string Drawn(const std::string& eps) {
  const std::string png = eps + ".png";
  int status = -1;
  RunProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r72", "-sDEVICE=png16m",
              "-sOutputFile=" + png, eps}, &status);
  return status == 0 ? MagickPixels(png, "RGB") : std::string();
}

// Clipped to a path, the image shows inside it and the paper outside, whether the path is one
// of the record's collections (an open one, closed for the clip) or its mask's outline; tracing
// the mask takes half of the document's progress.
TEST_F(EpsFile, TheClipShowsTheImageInsideThePathOnly) {
  const std::string section = ResLoadString(4155);
  IniSetInt(section.c_str(), ResLoadString(4160), 1);
  constexpr int W = 32, H = 16;
  DocRecord* record = InkRecord(W, H, RES_72DPI, {ClrPlain(CLR_RGB, 0, 0, 0, 0)}, 1);
  // The bottom left quarter of the image, as a collection of the record and as its mask.
  auto* quarter = new CPathCollection;
  const GeoPoint corners[] = {{0, 0}, {W / 2, 0}, {W / 2, H / 2}, {0, H / 2}};
  quarter->AddNewPath()->SetPoints(corners, 4);
  CPathCollectionList::AddHead(record->pathCollections, new CPathCollection);
  CPathCollectionList::AddHead(record->pathCollections, quarter);
  ImageHeader* mask = DocGetMask(record, 0, 0);
  ASSERT_NE(mask, nullptr);
  const int32_t stride = (W + 3) & ~3;
  std::vector<uint8_t> rows(size_t(stride) * H, 0);
  for (int y = 0; y < H / 2; ++y)
    for (int x = 0; x < W / 2; ++x) rows[size_t(y * stride + x)] = 255;
  ImgWriteRect(mask, 0, 0, W, H, stride, rows.data(), 0);
  DocMaskChanged(record);
  uint8_t rgb[TONE_LEVELS][3];
  ToneCurvesDisplayColors(record->toneCurves, rgb);

  static std::vector<double> spans;
  DocHooks hooks{};
  static double base = 0, span = 0;
  hooks.getProgressBase = [](CImageDocument*) { return base; };
  hooks.getProgressSpan = [](CImageDocument*) { return span; };
  hooks.setProgressBase = [](CImageDocument*, double b) { base = b; };
  hooks.setProgressSpan = [](CImageDocument*, double s) { spans.push_back(span = s); };
  const DocHooks* previous = DocSetHooks(&hooks);
  record->document = reinterpret_cast<CImageDocument*>(record);  // the hooks stand for it

  const std::string path = IoScratchFolder() + "clipped.eps";
  for (int named : {1, 0}) {
    IniSetInt(section.c_str(), ResLoadString(4161), named);
    IniSetInt(section.c_str(), ResLoadString(4163), 0);
    spans.clear();
    ASSERT_EQ(ExportEpsFile(record, path.c_str()), 1) << named;
    EXPECT_EQ(record->currentPaths, nullptr) << "the record's own clip is given back";
    const std::vector<std::string> lines = Lines(IoReadFile(path));
    EXPECT_NE(IndexOf(lines, "clip"), lines.size()) << named;
    if (named) {
      EXPECT_NE(IndexOf(lines, "closepath"), lines.size());
    }
    if (!named) {
      ASSERT_GE(spans.size(), 2u);
      EXPECT_EQ(spans[0], 100);
      EXPECT_EQ(spans[1], 50);  // the trace
    }
    EXPECT_EQ(base, 100) << named;
    const std::string shown = Drawn(path);
    ASSERT_EQ(shown.size(), size_t(W * H * 3)) << named;
    int inside = 0, outside = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        // The traced outline runs through the edge pixels: a band of two pixels along the
        // path's edges is left out.
        const int row = H - 1 - y;  // from the bottom
        if ((x >= W / 2 - 2 && x < W / 2 + 2) || (row >= H / 2 - 2 && row < H / 2 + 2) || row < 2) continue;
        const int level = (x * 17 + row * 40) % 256;
        for (int c = 0; c < 3; ++c) {
          const int value = uint8_t(shown[size_t(3 * (y * W + x) + c)]);
          if (x < W / 2 && row < H / 2) inside = std::max(inside, std::abs(value - rgb[level][c]));
          else outside = std::max(outside, 255 - value);
        }
      }
    EXPECT_LE(inside, 3) << named;
    EXPECT_EQ(outside, 0) << named;
  }
  // The preview of the clip: the bounds of a triangle, the paper outside it.
  auto* triangle = new CPathCollection;
  const GeoPoint points[] = {{0, 0}, {W / 2, 0}, {0, H / 2}};
  triangle->AddNewPath()->SetPoints(points, 3);
  CPathCollectionList::AddHead(record->pathCollections, triangle);
  IniSetInt(section.c_str(), ResLoadString(4161), 1);
  IniSetInt(section.c_str(), ResLoadString(4163), 0);
  IniSetInt(section.c_str(), ResLoadString(4156), 1);
  ASSERT_EQ(ExportEpsFile(record, path.c_str()), 1);
  const std::string file = IoReadFile(path);
  const uint32_t at = LeGetU32(reinterpret_cast<const uint8_t*>(file.data()) + 20);
  ASSERT_GT(at, 30u);
  const std::string tiff = IoWriteFile("clipped.tif", file.substr(at));
  const std::string grey = MagickPixels(tiff, "gray");
  // The bounds hold the path with a margin m on every side.
  int m = 0;
  while (m < 16 && size_t((W / 2 + 2 * m) * (H / 2 + 2 * m)) != grey.size()) ++m;
  ASSERT_LT(m, 16) << grey.size();
  const int pw = W / 2 + 2 * m, ph = H / 2 + 2 * m;
  // The preview's pixel of the image's pixel (x, row), rows from the bottom.
  const auto sample = [&](int x, int row) { return int(uint8_t(grey[size_t((ph - 1 - (row + m)) * pw + x + m)])); };
  EXPECT_NEAR(sample(1, 1), rgb[(1 * 17 + 1 * 40) % 256][0], 2);  // inside, near the right angle
  EXPECT_NEAR(sample(3, 2), rgb[(3 * 17 + 2 * 40) % 256][0], 2);
  EXPECT_EQ(sample(W / 2 - 1, H / 2 - 1), 255);                 // the far corner is paper
  EXPECT_EQ(sample(-m, -m), 255);
  IniSetInt(section.c_str(), ResLoadString(4156), 0);

  // A collection index the record does not have: nothing is written.
  IniSetInt(section.c_str(), ResLoadString(4161), 1);
  IniSetInt(section.c_str(), ResLoadString(4163), 5);
  const std::string before = IoReadFile(path);
  EXPECT_EQ(ExportEpsFile(record, path.c_str()), 0);
  EXPECT_EQ(IoReadFile(path), before);
  DocSetHooks(previous);
  record->document = nullptr;
  DocFree(&record);
}

TEST_F(EpsFile, TiffPreviewFollowsTheProgram) {
  IniSetInt(ResLoadString(4155), ResLoadString(4156), 1);
  IniSetInt(ResLoadString(4155), ResLoadString(4159), 150);
  DocRecord* record = InkRecord(40, 30, RES_72DPI, {ClrPlain(CLR_RGB, 0, 0, 0, 0), ClrPlain(CLR_RGB, 0, 0, 255, 0)}, 0);
  const std::string path = IoScratchFolder() + "preview.eps";
  ASSERT_EQ(ExportEpsFile(record, path.c_str()), 1);
  const std::string file = IoReadFile(path);
  const auto* b = reinterpret_cast<const uint8_t*>(file.data());
  const uint32_t psLength = LeGetU32(b + 8);
  EXPECT_EQ(LeGetU32(b + 12), 0u);
  EXPECT_EQ(LeGetU32(b + 16), 0u);
  EXPECT_EQ(LeGetU32(b + 20), 30 + psLength);
  ASSERT_EQ(LeGetU32(b + 20) + LeGetU32(b + 24), file.size());
  const std::string tiff = IoWriteFile("preview.tif", file.substr(30 + psLength));
  int status = -1;
  const std::string info = RunProgram({"tiffinfo", tiff}, &status);
  EXPECT_EQ(status, 0) << info;
  EXPECT_NE(info.find("Image Width: 40 Image Length: 30"), std::string::npos) << info;
  EXPECT_NE(info.find("Resolution: 150, 150 pixels/inch"), std::string::npos) << info;
  EXPECT_NE(info.find("Bits/Sample: 8"), std::string::npos) << info;  // 8-bit grey by default
  EXPECT_NE(info.find("min-is-black"), std::string::npos) << info;
  // The 8-bit colour depth: the levels over the display palette.
  IniSetInt(ResLoadString(4155), ResLoadString(4158), 4);
  ASSERT_EQ(ExportEpsFile(record, path.c_str()), 1);
  const std::string colour = IoReadFile(path);
  const uint32_t at = LeGetU32(reinterpret_cast<const uint8_t*>(colour.data()) + 20);
  const std::string paletted = IoWriteFile("paletted.tif", colour.substr(at));
  EXPECT_NE(RunProgram({"tiffinfo", paletted}, &status).find("palette"), std::string::npos);
  DocFree(&record);
}

TEST_F(EpsFile, AFailedWriteKeepsTheOldFile) {
  DocRecord* record = InkRecord(64, 64, RES_72DPI, {ClrPlain(CLR_RGB, 0, 0, 0, 0)}, 1);
  // The limit lets the program through to its temporary file, and stops the new file half-way.
  const std::string first = IoScratchFolder() + "first.eps";
  ASSERT_EQ(ExportEpsFile(record, first.c_str()), 1);
  const int64_t length = int64_t(IoReadFile(first).size());
  const std::string path = IoWriteFile("kept.eps", "the old file");
  record->modified = 1;
  record->formatId = 1799;
  FileSetWriteLimit(length + length / 2);
  EXPECT_EQ(ExportEpsFile(record, path.c_str()), 0);
  FileSetWriteLimit(-1);
  EXPECT_EQ(IoReadFile(path), "the old file");
  EXPECT_FALSE(std::filesystem::exists(path.substr(0, path.size() - 1) + "$"));
  EXPECT_EQ(record->modified, 1);
  EXPECT_NE(record->formatId, EPS_FORMAT_ID);
  DocFree(&record);
}

TEST(InkList, CopiesTablesNamesAndColours) {
  DocRecord* record = InkRecord(4, 4, RES_72DPI, {ClrPlain(CLR_RGB, 0, 0, 0, 0), ClrPlain(CLR_RGB, 1, 2, 3, 0)}, 1);
  ExportInkList* list = ExportMakeInkList(record);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(list->tables[i], nullptr);
    EXPECT_NE(list->tables[i], record->toneCurves->channels[i].table);
    EXPECT_EQ(std::memcmp(list->tables[i], record->toneCurves->channels[i].table, 1024), 0);
    ASSERT_NE(list->names[i], nullptr);
    EXPECT_EQ(list->colors[i]->comp[2], record->toneCurves->channels[i].inkColor.comp[2]);
  }
  EXPECT_EQ(list->tables[2], nullptr);
  ExportFreeInkList(list);
  DocRecord* grey = DocFromBitmap(ImgCreate(IMG_GRAY8, 2, 2, RES_72DPI, RES_72DPI, IMG_STORE_TILES, nullptr, nullptr));
  EXPECT_EQ(ExportMakeInkList(grey), nullptr);
  DocFree(&grey);
  DocFree(&record);
}

}  // namespace
