// The native container: every image type and page kind comes back as it went in, serialised
// blocks byte for byte, and damaged or cut files are refused with the module's code and text; a
// page all in the tile cache's coded tiles is delivered tile by tile.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/memory/memory.h"
#include "io/filter/dialog_texts.h"
#include "io/filter/filter_api.h"
#include "io/filter/native_blocks.h"
#include "io/formats/module_kit.h"
#include "platform/base/bytes.h"
#include "platform/kernel/memory.h"
#include "raster/image.h"
#include "tests/io/formats/format_test.h"

namespace {

constexpr int32_t NATIVE = 1799;
constexpr int32_t RES_300DPI = 11811024;

using Native = FormatTest;

// A serialised block of `kind` with a payload.
std::string Block(uint32_t kind, const std::string& payload) {
  std::string b(8, '\0');
  LePutU32(reinterpret_cast<uint8_t*>(b.data()), uint32_t(8 + payload.size()));
  LePutU32(reinterpret_cast<uint8_t*>(b.data()) + 4, kind);
  return b + payload;
}

struct TypeCase {
  const char* what;
  int32_t type;
  int32_t bits;
};
const TypeCase TYPES[] = {
    {"RGB", IMG_RGB24, 0},         {"CMYK", IMG_CMYK32, 0},         {"grey", IMG_GRAY8, 0},
    {"1 bit", IMG_BITS1, 0},       {"Lab", IMG_LAB24, 0},           {"mask", IMG_MASK8, 0},
    {"paletted 1", IMG_PALETTED, 1}, {"paletted 4", IMG_PALETTED, 4}, {"paletted 8", IMG_PALETTED, 8},
};

TEST_F(Native, EveryTypeComesBackAsItWent) {
  for (const TypeCase& c : TYPES) {
    ImageHeader* image = PatternImage(c.type, 301, 263, c.bits, 5, RES_300DPI);
    const std::string path = IoScratchFolder() + "types.lmn";
    ASSERT_EQ(SaveFile(path, NATIVE, {{image, FPK_IMAGE, ""}}), 0u) << c.what;
    LoadedPage page = LoadFile(path);
    ASSERT_NE(page.image, nullptr) << c.what << " " << page.text;
    EXPECT_EQ(page.formatId, NATIVE);
    EXPECT_EQ(page.image->type, c.type) << c.what;
    EXPECT_EQ(page.image->bitsPerPixel, image->bitsPerPixel) << c.what;
    EXPECT_EQ(page.xResolution, RES_300DPI) << c.what;
    EXPECT_EQ(page.image->resolutionY, RES_300DPI) << c.what;
    EXPECT_TRUE(PixelsOf(page.image) == PixelsOf(image)) << c.what;
    if (c.type == IMG_PALETTED) {
      EXPECT_TRUE(RgbOf(page.image) == RgbOf(image)) << c.what;
    }
    ImgFree(image);
  }
}

// The open dialog tells a file's depth from what its begin reports: grey pixels come with the
// grey ramp as their palette, CMYK at 32 bits.
TEST_F(Native, TheBeginReportsWhatTheOpenDialogTellsOfTheDepth) {
  const std::pair<int32_t, unsigned> cases[] = {
      {IMG_GRAY8, 24926}, {IMG_CMYK32, 24929}, {IMG_RGB24, 24928}, {IMG_BITS1, 24924}};
  for (auto [type, depthText] : cases) {
    ImageHeader* image = PatternImage(type, 20, 10);
    const std::string path = IoScratchFolder() + "depth.lmn";
    ASSERT_EQ(SaveFile(path, NATIVE, {{image, FPK_IMAGE, ""}}), 0u) << type;
    ImgFree(image);
    FilterRequest r = IoRequest();
    std::string name = path;
    r.fileName = name.data();
    ASSERT_NE(FltBegin(&r), 0) << type;
    EXPECT_EQ(DepthTextId(r.bitsPerPixel, r.palette, r.paletteCount), depthText) << type;
    FltEnd(&r);
    IoFreeRequest(&r);
  }
}

TEST_F(Native, PagesOfEveryKindKeepTheirBlocks) {
  ImageHeader* base = PatternImage(IMG_RGB24, 40, 30, 0, 1);
  ImageHeader* mask = PatternImage(IMG_MASK8, 40, 30, 0, 2);
  ImageHeader* object = PatternImage(IMG_CMYK32, 12, 7, 0, 3);
  // An object's block gives its opacity as a percent.
  std::string objectBlock(300, 'o');
  LePutU32(reinterpret_cast<uint8_t*>(objectBlock.data()) + NB_OBJ_OPACITY_AT - 8, 55);
  const std::vector<SavePage> pages = {{base, FPK_IMAGE, Block(1, "document settings")},
                                       {mask, FPK_CHANNEL, Block(2, std::string("channel\0x", 9))},
                                       {object, FPK_OBJECT, Block(NB_KIND_OBJECT, objectBlock)}};
  const std::string path = IoScratchFolder() + "kinds.lmn";
  ASSERT_EQ(SaveFile(path, NATIVE, pages), 0u);
  std::vector<LoadedPage> loaded = LoadAll(path);
  ASSERT_EQ(loaded.size(), pages.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    ASSERT_NE(loaded[i].image, nullptr) << i << " " << loaded[i].text;
    EXPECT_EQ(loaded[i].pageCount, 3);
    EXPECT_EQ(loaded[i].kind, pages[i].kind) << i;
    EXPECT_EQ(loaded[i].extra, pages[i].extra) << i;
    EXPECT_TRUE(PixelsOf(loaded[i].image) == PixelsOf(pages[i].image)) << i;
  }
  ImgFree(base);
  ImgFree(mask);
  ImgFree(object);
}

// The offsets of the chunks of a native file, and the end.
std::vector<size_t> ChunkOffsets(const std::string& file) {
  std::vector<size_t> offsets;
  for (size_t at = 8; at + 12 <= file.size();) {
    offsets.push_back(at);
    at += 12 + LeGetU32(reinterpret_cast<const uint8_t*>(file.data()) + at + 4);
  }
  return offsets;
}

// Reading every page of the file fails somewhere, with a code (and a module's text).
void ExpectRefused(const std::string& bytes, const std::string& what) {
  const std::string path = IoWriteFile("bad.lmn", bytes);
  LoadedPage first = LoadFile(path);
  std::vector<LoadedPage> pages = LoadAll(path);
  pages.push_back(std::move(first));
  const LoadedPage* failed = nullptr;
  for (const LoadedPage& page : pages)
    if (page.image == nullptr) failed = &page;
  ASSERT_NE(failed, nullptr) << what;
  EXPECT_NE(failed->code, 0u) << what;
  if (failed->code >= FLT_ERR_MODULE_FIRST) {
    EXPECT_FALSE(failed->text.empty()) << what;
  }
}

// A native file of one page whose record says `width` x `height` grey pixels.
std::string HugePage(int32_t width, int32_t height) {
  auto chunk = [](const char* tag, const std::string& data) {
    std::string c = std::string(tag, 4);
    std::string length(4, '\0');
    LePutU32(reinterpret_cast<uint8_t*>(length.data()), uint32_t(data.size()));
    const std::string body = c + data;
    std::string crc(4, '\0');
    LePutU32(reinterpret_cast<uint8_t*>(crc.data()),
             uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    return c + length + data + crc;
  };
  auto words = [](std::initializer_list<int32_t> values) {
    std::string s;
    for (int32_t v : values) {
      std::string w(4, '\0');
      LePutU32(reinterpret_cast<uint8_t*>(w.data()), uint32_t(v));
      s += w;
    }
    return s;
  };
  return std::string("\x8ALMN\r\n\x1A\n", 8) + chunk("HEAD", words({1, 1, 0})) +
         chunk("PAGE", words({1, IMG_GRAY8, width, height, 8, 1, 0, 0, 256, 256, 0, 0})) +
         chunk("TILE", words({0, 0}) + std::string(64, 'x')) + chunk("END ", "");
}

TEST_F(Native, DamagedAndCutFilesAreRefused) {
  ImageHeader* one = PatternImage(IMG_RGB24, 300, 40, 0, 9);
  ImageHeader* two = PatternImage(IMG_PALETTED, 20, 20, 8, 9);
  const std::string path = IoScratchFolder() + "whole.lmn";
  ASSERT_EQ(SaveFile(path, NATIVE, {{one, FPK_IMAGE, Block(1, "settings")}, {two, FPK_IMAGE, ""}}), 0u);
  const std::string file = IoReadFile(path);
  for (size_t at : ChunkOffsets(file)) {
    ExpectRefused(file.substr(0, at), "cut at " + std::to_string(at));
    ExpectRefused(file.substr(0, at + 6), "cut inside the chunk at " + std::to_string(at));
    std::string damaged = file;
    damaged[at + 9] ^= 0x40;  // a byte of the chunk's data or CRC
    ExpectRefused(damaged, "damaged chunk at " + std::to_string(at));
  }
  // Sizes beyond what can be held are refused before anything is made for them.
  MEMORYSTATUS small{};
  small.dwTotalPhys = small.dwAvailPhys = SIZE_T{1} << 30;
  MemStatusSetHook(&small);
  for (auto [w, h] : {std::pair{INT32_MAX, 1}, std::pair{1, INT32_MAX}, std::pair{INT32_MAX, INT32_MAX}}) {
    const std::string huge = IoWriteFile("huge.lmn", HugePage(w, h));
    LoadedPage page = LoadFile(huge);
    EXPECT_EQ(page.code, MOD_ERR_TOO_LARGE) << w << " x " << h;
    EXPECT_FALSE(page.text.empty());
  }
  MemStatusSetHook(nullptr);
  ImgFree(one);
  ImgFree(two);
}

}  // namespace

namespace {

// A chunk of a native file: tag, length, data and CRC.
std::string Chunk(const char* tag, const std::string& data) {
  std::string length(4, '\0');
  LePutU32(reinterpret_cast<uint8_t*>(length.data()), uint32_t(data.size()));
  const std::string body = std::string(tag, 4) + data;
  std::string crc(4, '\0');
  LePutU32(reinterpret_cast<uint8_t*>(crc.data()),
           uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
  return std::string(tag, 4) + length + data + crc;
}

std::string Words(std::initializer_list<int32_t> values) {
  std::string s;
  for (int32_t v : values) {
    std::string w(4, '\0');
    LePutU32(reinterpret_cast<uint8_t*>(w.data()), uint32_t(v));
    s += w;
  }
  return s;
}

constexpr int32_t TILE = 256, TILE_PAGE = TILE * TILE;

// A 300 x 300 grey page in the tile cache's grey tiles (2 x 2), each coded tile's form as
// given: its column and row (from the bottom), the bytes it decodes to and the form.
struct CodedTile {
  int32_t column, row, pageBytes;
  std::string form;
};
std::string CodedPage(const std::vector<CodedTile>& tiles, const std::string& tail = "") {
  std::string file = std::string("\x8ALMN\r\n\x1A\n", 8) + Chunk("HEAD", Words({1, 1, 0})) +
                     Chunk("PAGE", Words({1, IMG_GRAY8, 300, 300, 8, 1, 0, 0, TILE, TILE, 0, 0}));
  for (const CodedTile& t : tiles) file += Chunk("ETIL", Words({t.column, t.row, t.pageBytes}) + t.form);
  return file + tail + Chunk("END ", "");
}

std::string Raw(char fill) { return std::string(TILE_PAGE, fill); }

std::vector<CodedTile> FourTiles() {
  return {{0, 0, TILE_PAGE, Raw('a')}, {1, 0, TILE_PAGE, ""}, {0, 1, TILE_PAGE, Raw('c')}, {1, 1, TILE_PAGE, Raw('d')}};
}

// The request begun over the file, its tile answer read.
struct BegunFile {
  FilterRequest request = {};
  explicit BegunFile(const std::string& path) {
    request.size = sizeof request;
    request.fileName = const_cast<char*>(path.c_str());
    request.flags2 = FRQ2_TILE_CACHE;
    begun = FltBegin(&request) != 0;
  }
  ~BegunFile() {
    FltEnd(&request);
    for (char* text : {request.errorText, request.subFormatText, request.infoText, request.infoText2,
                       request.optionText, request.moduleText})
      MemFree(text);
    MemFree(request.palette);
    MemFree(request.subItems);
    MemFree(request.extraBlock);
  }
  // The tile whose left and bottom are (x, y): its bytes, or empty when the read failed.
  std::string Tile(int32_t x, int32_t y) {
    request.tileX = x;
    request.tileY = y;
    request.flags2 |= FRQ2_TILE_CACHE | FRQ2_TILE_PIECE;
    if (!FltImport(&request) || request.tileData == nullptr) return "";
    return std::string(static_cast<const char*>(request.tileData), size_t(request.tileBytes));
  }
  bool begun = false;
};

TEST_F(Native, APageOfCodedTilesIsDeliveredTileByTile) {
  const std::string path = IoWriteFile("coded.lmn", CodedPage(FourTiles()));
  BegunFile file(path);
  ASSERT_TRUE(file.begun);
  EXPECT_EQ(file.request.tiled, 1);
  EXPECT_EQ(file.request.tileWidth, TILE);
  EXPECT_EQ(file.request.tileHeight, TILE);
  EXPECT_EQ(file.request.tilePageBytes, TILE_PAGE);
  EXPECT_EQ(file.Tile(0, 0), Raw('a'));
  EXPECT_EQ(file.Tile(0, TILE), Raw('c'));
  EXPECT_EQ(file.Tile(TILE, TILE), Raw('d'));
  EXPECT_EQ(file.Tile(TILE, 0), std::string(TILE_PAGE, '\0')) << "a tile never written reads as zero";
  // Places that are no tile's.
  for (const auto& [x, y] : {std::pair{1, 0}, {0, 2 * TILE}, {2 * TILE, 0}, {-TILE, 0}}) {
    EXPECT_EQ(file.Tile(x, y), "") << x << "," << y;
    EXPECT_GE(file.request.errorCode, FLT_ERR_MODULE_FIRST) << x << "," << y;
  }
}

// Tiles read one by one leave no whole read to bring the page's block (the document's inks,
// guides and settings): the begin hands it over, and refuses it damaged.
TEST_F(Native, APageOfCodedTilesBringsItsBlockWithTheBegin) {
  const std::string block = Words({16, 1, 0x2, 7});
  BegunFile file(IoWriteFile("coded.lmn", CodedPage(FourTiles(), Chunk("XTRA", block))));
  ASSERT_TRUE(file.begun);
  EXPECT_EQ(file.request.tiled, 1);
  ASSERT_NE(file.request.extraBlock, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(file.request.extraBlock), block.size()), block);
  EXPECT_EQ(file.Tile(0, TILE), Raw('c'));

  std::string damaged = CodedPage(FourTiles(), Chunk("XTRA", block));
  damaged[damaged.find("XTRA") + 8 + 12] ^= 1;
  BegunFile refused(IoWriteFile("coded.lmn", damaged));
  EXPECT_FALSE(refused.begun);
  EXPECT_EQ(refused.request.errorCode, uint32_t(MOD_ERR_DAMAGED));
}

TEST_F(Native, APageNotAllInCodedTilesIsReadWhole) {
  std::vector<CodedTile> twice = FourTiles();
  twice[3] = {0, 0, TILE_PAGE, Raw('a')};
  std::vector<CodedTile> sizes = FourTiles();
  sizes[1].pageBytes = TILE_PAGE / 2;
  std::vector<CodedTile> outside = FourTiles();
  outside[2].column = 2;
  std::vector<CodedTile> three = FourTiles();
  three.pop_back();
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"a tile missing", CodedPage(three)},
      {"a tile twice", CodedPage(twice)},
      {"tiles of two sizes", CodedPage(sizes)},
      {"a tile outside the page", CodedPage(outside)},
      {"a tile in the other form", CodedPage(three, Chunk("TILE", Words({1, 1}) + std::string(64, 'x')))},
  };
  for (const auto& c : cases) {
    BegunFile file(IoWriteFile("mixed.lmn", c.file));
    if (file.begun) { EXPECT_EQ(file.request.tiled, 0) << c.what; }
    EXPECT_EQ(file.Tile(0, 0), "") << c.what;
  }
}

TEST_F(Native, ADeliveredTileIsCheckedByItsCrc) {
  std::string bytes = CodedPage(FourTiles());
  const size_t at = bytes.find(Raw('c'));
  ASSERT_NE(at, std::string::npos);
  bytes[at + 100] = 'z';
  BegunFile file(IoWriteFile("crc.lmn", bytes));
  ASSERT_TRUE(file.begun);
  EXPECT_EQ(file.Tile(0, 0), Raw('a'));
  EXPECT_EQ(file.Tile(0, TILE), "");
  EXPECT_EQ(file.request.errorCode, uint32_t(MOD_ERR_DAMAGED));
}

}  // namespace
