// The native container: every image type and page kind comes back as it went in, serialised
// blocks byte for byte, and damaged or cut files are refused with the module's code and text.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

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

TEST_F(Native, PagesOfEveryKindKeepTheirBlocks) {
  ImageHeader* base = PatternImage(IMG_RGB24, 40, 30, 0, 1);
  ImageHeader* mask = PatternImage(IMG_MASK8, 40, 30, 0, 2);
  ImageHeader* object = PatternImage(IMG_CMYK32, 12, 7, 0, 3);
  const std::vector<SavePage> pages = {{base, FPK_IMAGE, Block(1, "document settings")},
                                       {mask, FPK_CHANNEL, Block(2, std::string("channel\0x", 9))},
                                       {object, FPK_OBJECT, Block(8, std::string(300, 'o'))}};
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
