// TIFF: every mode we write, in every compression and as several pages, small and large, comes
// back and passes tiffinfo and ImageMagick; files of ImageMagick and libvips (depths, colour
// modes, strips and tiles, planes, pages, alpha) read as ImageMagick decodes them; damaged files
// are refused, in the words for a damaged file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io/formats/module_kit.h"
#include "platform/base/bytes.h"
#include "platform/kernel/memory.h"
#include "raster/image.h"
#include "tests/io/formats/format_test.h"

namespace {

constexpr int32_t TIFF = 0x304;
// The format's options, in their order.
constexpr int32_t LZW = 0, DEFLATE = 1, UNCOMPRESSED = 2;
constexpr int32_t RES_300DPI = 11811024;

using Tiff = FormatTest;

struct ModeCase {
  const char* what;
  int32_t type;
  int32_t bits;
  const char* map;  // ImageMagick's map for its decoding; "Lab" for the channels as stored
};
const ModeCase MODES[] = {
    {"1 bit", IMG_BITS1, 0, "RGB"},          {"grey", IMG_GRAY8, 0, "gray"},
    {"paletted 1", IMG_PALETTED, 1, "RGB"},  {"paletted 4", IMG_PALETTED, 4, "RGB"},
    {"paletted 8", IMG_PALETTED, 8, "RGB"},  {"RGB", IMG_RGB24, 0, "RGB"},
    {"CMYK", IMG_CMYK32, 0, "CMYK"},         {"CIELAB", IMG_LAB24, 0, "Lab"},
};

// Our pixels in the order of an ImageMagick map.
std::vector<uint8_t> InMap(const ImageHeader* image, const char* map) {
  const std::string m = map;
  return m == "RGB" ? RgbOf(image) : PixelsOf(image);
}

// ImageMagick's decoding in the map; "Lab" gives its channels as they stand (its 16-bit
// samples, rounded).
std::string Magick(const std::string& path, const char* map, int frame = 0, bool sixteen = false) {
  if (std::string(map) != "Lab") return MagickPixels(path, map, frame, sixteen);
  const std::string bytes = RunProgram({MagickConvert(), path + "[" + std::to_string(frame) + "]", "-set",
                                        "colorspace", "sRGB", "-depth", "16", "-endian", "MSB", "rgb:-"});
  std::string rounded;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    rounded.push_back(char((((uint8_t(bytes[i]) << 8) | uint8_t(bytes[i + 1])) + 128) / 257));
  return rounded;
}

// The compression of each of the format's options, in their order, and of a word past them.
struct OptionCase {
  int32_t option;
  const char* scheme;  // as tiffinfo names it
};
const OptionCase OPTIONS[] = {
    {LZW, "LZW"}, {DEFLATE, "AdobeDeflate"}, {UNCOMPRESSED, "None"}, {3, "LZW"}};

TEST_F(Tiff, WrittenModesComeBackInEveryCompression) {
  for (const OptionCase& o : OPTIONS) {
    for (const ModeCase& c : MODES) {
      ImageHeader* image = PatternImage(c.type, 83, 57, c.bits, o.option + 1, RES_300DPI);
      const std::string path = IoScratchFolder() + "ours";
      const std::string what = std::string(c.what) + ", option " + std::to_string(o.option);
      ASSERT_EQ(SaveFile(path, TIFF, {{image, FPK_IMAGE, ""}}, o.option), 0u) << what;
      LoadedPage page = LoadFile(path);
      ASSERT_NE(page.image, nullptr) << what << " " << page.text;
      EXPECT_EQ(page.formatId, TIFF) << what;
      EXPECT_EQ(page.image->type, c.type) << what;
      EXPECT_TRUE(PixelsOf(page.image) == PixelsOf(image)) << what;
      EXPECT_EQ(page.xResolution, RES_300DPI) << what;
      int status = -1;
      const std::string info = RunProgram({"tiffinfo", "-D", path}, &status);
      EXPECT_EQ(status, 0) << what;
      EXPECT_NE(info.find(std::string("Compression Scheme: ") + o.scheme + "\n"), std::string::npos)
          << what;
      // ImageMagick keeps a and b of CIELAB within half a level of the stored bytes.
      const int tolerance = std::string(c.map) == "Lab" ? 1 : 0;
      EXPECT_EQ(Difference(InMap(image, c.map), Magick(path, c.map), tolerance), "") << what;
      ImgFree(image);
    }
  }
}

TEST_F(Tiff, PagesOfSeveralModesComeBack) {
  ImageHeader* one = PatternImage(IMG_RGB24, 40, 30, 0, 1, RES_300DPI);
  ImageHeader* two = PatternImage(IMG_GRAY8, 17, 90, 0, 2, RES_300DPI);
  ImageHeader* three = PatternImage(IMG_PALETTED, 64, 8, 4, 3, RES_300DPI);
  const std::string path = IoScratchFolder() + "pages.tif";
  ASSERT_EQ(SaveFile(path, TIFF, {{one, FPK_IMAGE, ""}, {two, FPK_IMAGE, ""}, {three, FPK_IMAGE, ""}}), 0u);
  std::vector<LoadedPage> pages = LoadAll(path);
  ASSERT_EQ(pages.size(), 3u);
  const ImageHeader* images[] = {one, two, three};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(pages[size_t(i)].image, nullptr) << i << " " << pages[size_t(i)].text;
    EXPECT_TRUE(PixelsOf(pages[size_t(i)].image) == PixelsOf(images[i])) << i;
    EXPECT_EQ(Difference(RgbOf(images[i]), MagickPixels(path, "RGB", i)), "") << i;
  }
  ImgFree(one);
  ImgFree(two);
  ImgFree(three);
}

TEST_F(Tiff, AMaskPageBecomesTheExtraSampleOfTheImageBeforeIt) {
  struct Case {
    const char* what;
    int32_t type;
  };
  const Case cases[] = {{"RGB", IMG_RGB24}, {"grey", IMG_GRAY8}, {"CMYK", IMG_CMYK32},
                        {"Lab", IMG_LAB24}};
  ImageHeader* mask = PatternImage(IMG_MASK8, 35, 19, 0, 6, RES_300DPI);
  for (const Case& c : cases) {
    ImageHeader* image = PatternImage(c.type, 35, 19, 0, 7, RES_300DPI);
    const std::string path = IoScratchFolder() + "masked.tif";
    ASSERT_EQ(SaveFile(path, TIFF, {{image, FPK_IMAGE, ""}, {mask, FPK_CHANNEL, ""}}), 0u) << c.what;
    std::vector<LoadedPage> pages = LoadAll(path);
    ASSERT_EQ(pages.size(), 2u) << c.what;
    ASSERT_NE(pages[0].image, nullptr) << c.what << " " << pages[0].text;
    ASSERT_NE(pages[1].image, nullptr) << c.what << " " << pages[1].text;
    EXPECT_TRUE(PixelsOf(pages[0].image) == PixelsOf(image)) << c.what;
    EXPECT_EQ(pages[1].kind, FPK_CHANNEL) << c.what;
    EXPECT_TRUE(PixelsOf(pages[1].image) == PixelsOf(mask)) << c.what;
    int status = -1;
    RunProgram({"tiffinfo", path}, &status);
    EXPECT_EQ(status, 0) << c.what;
    if (c.type == IMG_RGB24) { EXPECT_EQ(Difference(PixelsOf(mask), MagickPixels(path, "A")), ""); }
    ImgFree(image);
  }
  ImgFree(mask);
}

// Images of many strips go out in bands and the file in large blocks: pages several megabytes
// long, an odd width's RGB (the last pixels of a row swapped one by one) and a grey image with
// its mask as the extra sample, come back whole behind each other.
TEST_F(Tiff, LargePagesComeBackWhole) {
  ImageHeader* rgb = PatternImage(IMG_RGB24, 1203, 917, 0, 8, RES_300DPI);
  ImageHeader* grey = PatternImage(IMG_GRAY8, 2500, 700, 0, 9, RES_300DPI);
  ImageHeader* mask = PatternImage(IMG_MASK8, 2500, 700, 0, 10, RES_300DPI);
  for (int32_t option : {UNCOMPRESSED, LZW}) {
    const std::string path = IoScratchFolder() + "large.tif";
    const std::string what = "option " + std::to_string(option);
    ASSERT_EQ(SaveFile(path, TIFF, {{rgb, FPK_IMAGE, ""}, {grey, FPK_IMAGE, ""}, {mask, FPK_CHANNEL, ""}},
                       option), 0u) << what;
    std::vector<LoadedPage> pages = LoadAll(path);
    ASSERT_EQ(pages.size(), 3u) << what;
    const ImageHeader* images[] = {rgb, grey, mask};
    for (size_t i = 0; i < 3; ++i) {
      ASSERT_NE(pages[i].image, nullptr) << what << " " << pages[i].text;
      EXPECT_TRUE(PixelsOf(pages[i].image) == PixelsOf(images[i])) << what << ", page " << i;
    }
    EXPECT_EQ(Difference(RgbOf(rgb), MagickPixels(path, "RGB")), "") << what;
    int status = -1;
    RunProgram({"tiffinfo", "-D", path}, &status);
    EXPECT_EQ(status, 0) << what;
  }
  ImgFree(rgb);
  ImgFree(grey);
  ImgFree(mask);
}

TEST_F(Tiff, FilesOfOtherProgramsReadAsImageMagickDecodesThem) {
  const std::string source = SourcePicture(71, 47);
  const std::string second = SourcePicture(23, 19, "second.ppm");
  struct Case {
    const char* what;
    std::vector<std::string> argv;  // "@" stands for the output file
    const char* map;
    int pages;
    bool mask;
    bool sixteen;
  };
  const std::string convert = MagickConvert();
  const Case cases[] = {
      {"1 bit, Group 4", {convert, source, "-monochrome", "-compress", "Group4", "TIFF:@"}, "RGB", 1, false, false},
      {"1 bit, white is zero", {convert, source, "-monochrome", "-define", "quantum:polarity=min-is-white", "TIFF:@"}, "RGB", 1, false, false},
      {"grey 8, LZW", {convert, source, "-colorspace", "gray", "-compress", "LZW", "TIFF:@"}, "gray", 1, false, false},
      {"grey 16, Zip", {convert, source, "-colorspace", "gray", "-depth", "16", "-compress", "Zip", "TIFF:@"}, "gray", 1, false, true},
      {"grey 4", {convert, source, "-colorspace", "gray", "-depth", "4", "TIFF:@"}, "gray", 1, false, false},
      {"palette", {convert, source, "-colors", "40", "-type", "Palette", "TIFF:@"}, "RGB", 1, false, true},
      {"RGB 8, PackBits", {convert, source, "-compress", "RLE", "TIFF:@"}, "RGB", 1, false, false},
      {"RGB 16", {convert, source, "-depth", "16", "TIFF:@"}, "RGB", 1, false, true},
      {"RGB planar", {convert, source, "-interlace", "Plane", "TIFF:@"}, "RGB", 1, false, false},
      {"RGB tiled", {convert, source, "-define", "tiff:tile-geometry=32x16", "TIFF:@"}, "RGB", 1, false, false},
      {"RGB, JPEG compressed", {convert, source, "-compress", "JPEG", "-quality", "95", "TIFF:@"}, "RGB", 1, false, false},
      {"CMYK 8", {convert, source, "-colorspace", "CMYK", "TIFF:@"}, "CMYK", 1, false, false},
      {"CMYK 16", {convert, source, "-colorspace", "CMYK", "-depth", "16", "TIFF:@"}, "CMYK", 1, false, true},
      {"CIELAB", {convert, source, "-colorspace", "Lab", "TIFF:@"}, "Lab", 1, false, false},
      {"RGB with alpha", {convert, source, "-alpha", "copy", "TIFF:@"}, "RGB", 2, true, false},
      {"palette 4 with alpha", {convert, source, "-alpha", "copy", "-colors", "16", "-type", "PaletteAlpha", "TIFF:@"}, "RGB", 2, true, true},
      {"palette 8 with alpha", {convert, source, "-alpha", "copy", "-colors", "100", "-type", "PaletteAlpha", "TIFF:@"}, "RGB", 2, true, true},
      {"two pages", {convert, source, second, "TIFF:@"}, "RGB", 2, false, false},
      {"vips tiled LZW", {"vips", "tiffsave", source, "@", "--tile", "--tile-width", "32", "--tile-height", "32", "--compression", "lzw", "--predictor", "horizontal"}, "RGB", 1, false, false},
      {"vips Deflate", {"vips", "tiffsave", source, "@", "--compression", "deflate"}, "RGB", 1, false, false},
  };
  for (const Case& c : cases) {
    const std::string file = IoScratchFolder() + "peer.tif";
    ASSERT_TRUE(MakePeerFile(c.argv, file)) << c.what;
    std::vector<LoadedPage> pages = LoadAll(file);
    ASSERT_EQ(int(pages.size()), c.pages) << c.what;
    ASSERT_NE(pages[0].image, nullptr) << c.what << " " << pages[0].text;
    const int tolerance = std::string(c.what).find("JPEG") != std::string::npos || std::string(c.map) == "Lab";
    EXPECT_EQ(Difference(InMap(pages[0].image, c.map), Magick(file, c.map, 0, c.sixteen), tolerance), "")
        << c.what;
    if (c.mask) {
      ASSERT_NE(pages[1].image, nullptr) << c.what;
      EXPECT_EQ(pages[1].kind, FPK_CHANNEL);
      EXPECT_EQ(Difference(PixelsOf(pages[1].image), MagickPixels(file, "A")), "") << c.what;
    } else if (c.pages == 2) {
      ASSERT_NE(pages[1].image, nullptr) << c.what;
      EXPECT_EQ(Difference(RgbOf(pages[1].image), MagickPixels(file, "RGB", 1)), "") << c.what;
    }
  }
}

// The entries of a little-endian TIFF's first directory: tag, and where its value lies.
struct Entry {
  uint16_t tag;
  size_t at;  // offset of the entry
};
std::vector<Entry> FirstDirectory(const std::string& f) {
  const auto* b = reinterpret_cast<const uint8_t*>(f.data());
  const size_t ifd = LeGetU32(b + 4);
  std::vector<Entry> entries;
  const int count = LeGetU16(b + ifd);
  for (int i = 0; i < count; ++i) entries.push_back({LeGetU16(b + ifd + 2 + 12 * size_t(i)), ifd + 2 + 12 * size_t(i)});
  return entries;
}

void ExpectRefused(const std::string& bytes, const std::string& what) {
  const std::string path = IoWriteFile("bad.tif", bytes);
  LoadedPage page = LoadFile(path);
  std::vector<LoadedPage> all = LoadAll(path);
  const bool refused = page.image == nullptr || (!all.empty() && all[0].image == nullptr);
  EXPECT_TRUE(refused) << what;
  const LoadedPage& failed = page.image == nullptr ? page : all[0];
  EXPECT_NE(failed.code, 0u) << what;
  if (failed.code >= FLT_ERR_MODULE_FIRST) {
    EXPECT_FALSE(failed.text.empty()) << what;
  }
}

TEST_F(Tiff, DamagedAndOversizedFilesAreRefused) {
  ImageHeader* image = PatternImage(IMG_RGB24, 300, 200, 0, 4, RES_300DPI);
  const std::string path = IoScratchFolder() + "whole.tif";
  ASSERT_EQ(SaveFile(path, TIFF, {{image, FPK_IMAGE, ""}}, DEFLATE), 0u);
  ImgFree(image);
  const std::string file = IoReadFile(path);
  const std::vector<Entry> entries = FirstDirectory(file);
  std::vector<size_t> boundaries = {8, LeGetU32(reinterpret_cast<const uint8_t*>(file.data()) + 4)};
  for (const Entry& e : entries) boundaries.push_back(e.at);
  for (size_t cut : CutsAt(boundaries)) ExpectRefused(file.substr(0, cut), "cut at " + std::to_string(cut));
  // Damaged Deflate data in the first strip.
  const uint8_t* b = reinterpret_cast<const uint8_t*>(file.data());
  size_t strips = 0;
  for (const Entry& e : entries)
    if (e.tag == 273) strips = LeGetU32(b + LeGetU32(b + e.at + 8));
  ASSERT_GT(strips, 0u);
  std::string deflate = file;
  for (size_t i = 2; i < 40; ++i) deflate[strips + i] ^= char(0x5A);
  ExpectRefused(deflate, "damaged Deflate data");
  // Sides beyond what can be held.
  MEMORYSTATUS small{};
  small.dwTotalPhys = small.dwAvailPhys = SIZE_T{1} << 30;
  MemStatusSetHook(&small);
  for (auto [w, h] : {std::pair{INT32_MAX, 200}, std::pair{300, INT32_MAX}, std::pair{INT32_MAX, INT32_MAX}}) {
    std::string huge = file;
    for (const Entry& e : entries) {
      if (e.tag != 256 && e.tag != 257) continue;
      // As a LONG value.
      LePutU16(reinterpret_cast<uint8_t*>(huge.data()) + e.at + 2, 4);
      LePutU32(reinterpret_cast<uint8_t*>(huge.data()) + e.at + 8, uint32_t(e.tag == 256 ? w : h));
    }
    ExpectRefused(huge, std::to_string(w) + " x " + std::to_string(h));
  }
  MemStatusSetHook(nullptr);
}

// Files of ImageMagick damaged as files are in the world: cut short, with a directory offset
// past the end, or with strips that point past the end or count more bytes than the file holds.
// Each is refused with the module's words for a damaged file, and the next good file reads.
TEST_F(Tiff, DamagedFilesOfAnotherProgramAreRefusedInPlainWords) {
  const std::string source = SourcePicture(64, 48);
  const std::string file = IoScratchFolder() + "peer.tif";
  ASSERT_TRUE(MakePeerFile({MagickConvert(), source, "-compress", "none", "TIFF:@"}, file));
  const std::string good = IoReadFile(file);
  const auto* b = reinterpret_cast<const uint8_t*>(good.data());
  const std::vector<Entry> entries = FirstDirectory(good);
  // The bytes with the first value of `tag` set to `value`.
  auto with = [&](uint16_t tag, uint32_t value) {
    std::string bad = good;
    for (const Entry& e : entries) {
      if (e.tag != tag) continue;
      const uint32_t count = LeGetU32(b + e.at + 4);
      const size_t at = count == 1 ? e.at + 8 : LeGetU32(b + e.at + 8);
      if (LeGetU16(b + e.at + 2) == 3 && count == 1) LePutU16(reinterpret_cast<uint8_t*>(bad.data()) + at, uint16_t(value));
      else LePutU32(reinterpret_cast<uint8_t*>(bad.data()) + at, value);
    }
    return bad;
  };
  // The strip offsets and byte counts said to be a thousand, read from where they stand.
  std::string many = good;
  for (const Entry& e : entries)
    if (e.tag == 273 || e.tag == 279) LePutU32(reinterpret_cast<uint8_t*>(many.data()) + e.at + 4, 1000);
  std::string pastEnd = good;
  LePutU32(reinterpret_cast<uint8_t*>(pastEnd.data()) + 4, uint32_t(good.size() + 4096));
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut in the header", good.substr(0, 6)},
      {"cut in half, its directory lost", good.substr(0, good.size() / 2)},
      {"directory past the end", pastEnd},
      {"strips past the end", with(273, uint32_t(good.size() + 100))},
      {"more strips than the file holds", many},
  };
  for (const auto& c : cases) {
    const std::string path = IoWriteFile("bad.tif", c.bytes);
    LoadedPage page = LoadFile(path);
    EXPECT_EQ(page.image, nullptr) << c.what;
    EXPECT_EQ(page.code, uint32_t(MOD_ERR_DAMAGED)) << c.what;
    EXPECT_EQ(page.text, "The TIFF file is damaged or incomplete.") << c.what;
  }
  LoadedPage page = LoadFile(file);
  ASSERT_NE(page.image, nullptr);
  // The directory moved to the end of the file, where the link to a next one is cut off: its
  // page is whole and reads.
  const size_t directory = LeGetU32(b + 4);
  std::string unlinked = good + good.substr(directory, 2 + 12 * size_t(LeGetU16(b + directory)));
  LePutU32(reinterpret_cast<uint8_t*>(unlinked.data()) + 4, uint32_t(good.size()));
  LoadedPage cut = LoadFile(IoWriteFile("unlinked.tif", unlinked));
  ASSERT_NE(cut.image, nullptr) << cut.text;
  EXPECT_EQ(cut.pageCount, 1);
  EXPECT_TRUE(PixelsOf(cut.image) == PixelsOf(page.image));
}

}  // namespace
