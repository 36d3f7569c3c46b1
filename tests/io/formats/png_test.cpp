// PNG: what we write comes back and passes pngcheck and ImageMagick, random pictures of every
// kind also through libvips; files of ImageMagick and libvips in every colour type, depth and
// interlace read as ImageMagick decodes them; damaged and oversized files are refused.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <string>

#include "io/filter/read_ahead.h"
#include "io/formats/module_kit.h"
#include "platform/kernel/memory.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/io/formats/format_test.h"

namespace {

constexpr int32_t PNG = 0x322;
constexpr int32_t RES_72DPI = 2834646;

using Png = FormatTest;

struct ModeCase {
  const char* what;
  int32_t type;
  int32_t bits;
};
const ModeCase WRITTEN[] = {{"1 bit", IMG_BITS1, 0},       {"grey", IMG_GRAY8, 0},
                            {"paletted 1", IMG_PALETTED, 1}, {"paletted 4", IMG_PALETTED, 4},
                            {"paletted 8", IMG_PALETTED, 8}, {"RGB", IMG_RGB24, 0}};

TEST_F(Png, WrittenModesComeBackAndPassThePeers) {
  for (const ModeCase& c : WRITTEN) {
    ImageHeader* image = PatternImage(c.type, 67, 41, c.bits, 3, RES_72DPI);
    // No extension: the file is known by its contents.
    const std::string path = IoScratchFolder() + "ours";
    ASSERT_EQ(SaveFile(path, PNG, {{image, FPK_IMAGE, ""}}), 0u) << c.what;
    LoadedPage page = LoadFile(path);
    ASSERT_NE(page.image, nullptr) << c.what << " " << page.text;
    EXPECT_EQ(page.formatId, PNG) << c.what;
    EXPECT_EQ(page.pageCount, 1) << c.what;
    EXPECT_EQ(page.image->type, c.type) << c.what;
    EXPECT_TRUE(PixelsOf(page.image) == PixelsOf(image)) << c.what;
    EXPECT_EQ(std::lround(ModDpiFromRes(page.xResolution)), 72) << c.what;
    int status = -1;
    RunProgram({"pngcheck", "-q", path}, &status);
    EXPECT_EQ(status, 0) << c.what;
    EXPECT_EQ(Difference(RgbOf(image), MagickPixels(path, "RGB")), "") << c.what;
    ImgFree(image);
  }
}

// A mask image of the values, rows top-down.
ImageHeader* MaskOf(const std::vector<uint8_t>& values, int32_t width, int32_t height) {
  ImageHeader* mask = PatternImage(IMG_MASK8, width, height, 0, 0, RES_72DPI);
  ImgWriteRect(mask, 0, 0, width, height, -width, values.data() + (height - 1) * width, 0x80000);
  return mask;
}

// The colour type in a PNG's header, and whether it has a transparency chunk.
int ColourTypeOf(const std::string& file) { return file.size() > 25 ? uint8_t(file[25]) : -1; }
bool HasTransparencyChunk(const std::string& file) { return file.find("tRNS") != std::string::npos; }

TEST_F(Png, AMaskPageBecomesTheAlphaOfTheImageBeforeIt) {
  struct Case {
    const char* what;
    int32_t type;
    int32_t bits;
    int colourType;  // of the file written
    int32_t typeRead;
  };
  // Palette indices whose mask values differ within one index go out as RGBA; black and white
  // as grey, black 0 and white 255.
  const Case cases[] = {{"RGB", IMG_RGB24, 0, 6, IMG_RGB24},
                        {"grey", IMG_GRAY8, 0, 4, IMG_GRAY8},
                        {"1 bit", IMG_BITS1, 0, 4, IMG_GRAY8},
                        {"paletted", IMG_PALETTED, 4, 6, IMG_RGB24}};
  ImageHeader* mask = PatternImage(IMG_MASK8, 33, 21, 0, 5, RES_72DPI);
  for (const Case& c : cases) {
    ImageHeader* image = PatternImage(c.type, 33, 21, c.bits, 4, RES_72DPI);
    const std::string path = IoScratchFolder() + "masked.png";
    ASSERT_EQ(SaveFile(path, PNG, {{image, FPK_IMAGE, ""}, {mask, FPK_CHANNEL, ""}}), 0u) << c.what;
    EXPECT_EQ(ColourTypeOf(IoReadFile(path)), c.colourType) << c.what;
    std::vector<LoadedPage> pages = LoadAll(path);
    ASSERT_EQ(pages.size(), 2u) << c.what;
    ASSERT_NE(pages[0].image, nullptr) << c.what;
    EXPECT_EQ(pages[0].image->type, c.typeRead) << c.what;
    if (c.type == c.typeRead) {
      EXPECT_TRUE(PixelsOf(pages[0].image) == PixelsOf(image)) << c.what;
    }
    EXPECT_TRUE(RgbOf(pages[0].image) == RgbOf(image)) << c.what;
    EXPECT_EQ(Difference(RgbOf(image), MagickPixels(path, "RGB")), "") << c.what;
    int status = -1;
    RunProgram({"pngcheck", "-q", path}, &status);
    EXPECT_EQ(status, 0) << c.what;
    ASSERT_NE(pages[1].image, nullptr) << c.what;
    EXPECT_EQ(pages[1].kind, FPK_CHANNEL) << c.what;
    EXPECT_TRUE(PixelsOf(pages[1].image) == PixelsOf(mask)) << c.what;
    EXPECT_EQ(Difference(PixelsOf(mask), MagickPixels(path, "A")), "") << c.what;
    // The mask page read alone, not after the image that brought its alpha along.
    const LoadedPage alone = LoadFile(path, 2);
    ASSERT_NE(alone.image, nullptr) << c.what;
    EXPECT_EQ(alone.kind, FPK_CHANNEL) << c.what;
    EXPECT_TRUE(PixelsOf(alone.image) == PixelsOf(mask)) << c.what;
    ImgFree(image);
  }
  ImgFree(mask);
}

// A paletted image whose mask gives all pixels of an index one value (as a GIF's transparent
// colour does) keeps its palette, the mask going out as the entries' alpha in a transparency
// chunk that ImageMagick reads, and comes back as the same indices and mask.
TEST_F(Png, APalettedImagesMaskOfOneValueAnIndexGoesOutAsItsEntriesAlpha) {
  struct Case {
    const char* what;
    int32_t bits;
    int transparentFrom;  // indices from here on are transparent, the others opaque
    bool soft;            // index 1 is half transparent too
  };
  const Case cases[] = {{"1 bit, index 1 clear", 1, 1, false},
                        {"4 bits, the upper half clear", 4, 8, false},
                        {"8 bits, the last index clear", 8, 255, false},
                        {"8 bits, with a soft index", 8, 200, true},
                        {"4 bits, nothing clear", 4, 16, false}};
  constexpr int32_t W = 37, H = 19;
  for (const Case& c : cases) {
    ImageHeader* image = PatternImage(IMG_PALETTED, W, H, c.bits, 2, RES_72DPI);
    const std::vector<uint8_t> indices = PixelsOf(image);
    const int64_t rowBytes = (int64_t{W} * c.bits + 7) / 8;
    std::vector<uint8_t> values(size_t(W) * H);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        const int i = ModPackedAt(indices.data() + y * rowBytes, x, c.bits);
        values[size_t(y) * W + x] = i >= c.transparentFrom ? 0 : (c.soft && i == 1) ? 128 : 255;
      }
    ImageHeader* mask = MaskOf(values, W, H);
    const std::string path = IoScratchFolder() + "indexed.png";
    ASSERT_EQ(SaveFile(path, PNG, {{image, FPK_IMAGE, ""}, {mask, FPK_CHANNEL, ""}}), 0u) << c.what;
    const std::string file = IoReadFile(path);
    const bool clear = c.transparentFrom < (1 << c.bits) || c.soft;
    EXPECT_EQ(ColourTypeOf(file), 3) << c.what;
    EXPECT_EQ(HasTransparencyChunk(file), clear) << c.what;
    int status = -1;
    RunProgram({"pngcheck", "-q", path}, &status);
    EXPECT_EQ(status, 0) << c.what;
    EXPECT_EQ(Difference(RgbOf(image), MagickPixels(path, "RGB")), "") << c.what;
    if (clear) {
      EXPECT_EQ(Difference(values, MagickPixels(path, "A")), "") << c.what;
      EXPECT_NE(RunProgram({"identify", "-verbose", path}).find("Type: PaletteAlpha"), std::string::npos)
          << c.what;
    }
    std::vector<LoadedPage> pages = LoadAll(path);
    ASSERT_EQ(pages.size(), clear ? 2u : 1u) << c.what;
    ASSERT_NE(pages[0].image, nullptr) << c.what;
    EXPECT_EQ(pages[0].image->type, IMG_PALETTED) << c.what;
    EXPECT_TRUE(PixelsOf(pages[0].image) == indices) << c.what;
    if (clear) {
      ASSERT_NE(pages[1].image, nullptr) << c.what;
      EXPECT_EQ(pages[1].kind, FPK_CHANNEL) << c.what;
      EXPECT_TRUE(PixelsOf(pages[1].image) == values) << c.what;
    }
    ImgFree(image);
    ImgFree(mask);
  }
}

// An image of the kind with random pixels: runs of noise, of one value and of the row above,
// so that the data compress somewhat, as pictures do.
ImageHeader* RandomImage(int32_t type, int32_t width, int32_t height, int32_t bits,
                         std::mt19937* rng) {
  ImageHeader* image = PatternImage(type, width, height, bits, 0, RES_72DPI);
  const int64_t rowBytes = image->rowBytes;
  std::vector<uint8_t> rows(size_t(rowBytes * height));
  std::uniform_int_distribution<int> byte(0, 255), run(1, 600), mode(0, 2);
  for (int64_t i = 0; i < int64_t(rows.size());) {
    const int64_t end = std::min<int64_t>(i + run(*rng), int64_t(rows.size()));
    const int m = mode(*rng), value = byte(*rng);
    for (; i < end; ++i) {
      const bool above = m == 2 && i >= rowBytes;
      rows[size_t(i)] = uint8_t(m == 0 ? byte(*rng) : above ? rows[size_t(i - rowBytes)] : value);
    }
  }
  ImgWriteRect(image, 0, 0, width, height, -int32_t(rowBytes), rows.data() + (height - 1) * rowBytes,
               0x80000);
  return image;
}

// What `vips rawsave` gives for the image: its grey or colour samples, then the mask's.
std::string VipsSamples(const ImageHeader* image, const ImageHeader* mask) {
  const bool grey = image->type == IMG_BITS1 || image->type == IMG_GRAY8;
  const std::vector<uint8_t> rgb = RgbOf(image);
  const std::vector<uint8_t> alpha = mask ? PixelsOf(mask) : std::vector<uint8_t>{};
  std::string samples;
  for (size_t p = 0; p * 3 < rgb.size(); ++p) {
    samples.append(reinterpret_cast<const char*>(rgb.data() + 3 * p), grey ? 1 : 3);
    if (mask) samples.push_back(char(alpha[p]));
  }
  return samples;
}

// Random pictures of every kind we write, a few of them large enough for many blocks of data
// and several groups of blocks, pass pngcheck and read back the same through libpng, ImageMagick
// and libvips.
TEST_F(Png, RandomPicturesComeBackThroughEveryReader) {
  struct Kind {
    int32_t type;
    int32_t bits;
    bool masked;
  };
  const Kind kinds[] = {{IMG_BITS1, 0, false},   {IMG_GRAY8, 0, false},   {IMG_PALETTED, 1, false},
                        {IMG_PALETTED, 4, false}, {IMG_PALETTED, 8, false}, {IMG_RGB24, 0, false},
                        {IMG_GRAY8, 0, true},    {IMG_RGB24, 0, true}};
  struct Size {
    int32_t width, height;
  };
  // Grey, palette indices, RGB, RGB with alpha and grey again: the last three of more than one
  // group.
  const Size large[] = {{12000, 60}, {1, 3000}, {2100, 1400}, {1700, 1300}, {3000, 3000}};
  std::mt19937 rng(71);
  std::uniform_int_distribution<int32_t> side(1, 700);
  for (int n = 0; n < 50; ++n) {
    const Kind& k = kinds[size_t(n) % std::size(kinds)];
    const Size size = n % 10 == 9 ? large[n / 10] : Size{side(rng), side(rng) / 2 + 1};
    const std::string what = "picture " + std::to_string(n) + ", " + std::to_string(size.width) +
                             " x " + std::to_string(size.height) + ", type " + std::to_string(k.type);
    ImageHeader* image = RandomImage(k.type, size.width, size.height, k.bits, &rng);
    ImageHeader* mask = k.masked ? RandomImage(IMG_MASK8, size.width, size.height, 0, &rng) : nullptr;
    const std::string path = IoScratchFolder() + "random.png";
    std::vector<SavePage> pages = {{image, FPK_IMAGE, ""}};
    if (mask) pages.push_back({mask, FPK_CHANNEL, ""});
    ASSERT_EQ(SaveFile(path, PNG, pages), 0u) << what;
    int status = -1;
    RunProgram({"pngcheck", "-q", path}, &status);
    EXPECT_EQ(status, 0) << what;
    // libpng, through our reader.
    std::vector<LoadedPage> read = LoadAll(path);
    ASSERT_EQ(read.size(), mask ? 2u : 1u) << what;
    ASSERT_NE(read[0].image, nullptr) << what << " " << read[0].text;
    EXPECT_TRUE(PixelsOf(read[0].image) == PixelsOf(image)) << what;
    if (mask) {
      ASSERT_NE(read[1].image, nullptr) << what;
      EXPECT_TRUE(PixelsOf(read[1].image) == PixelsOf(mask)) << what;
      EXPECT_EQ(Difference(PixelsOf(mask), MagickPixels(path, "A")), "") << what;
    }
    EXPECT_EQ(Difference(RgbOf(image), MagickPixels(path, "RGB")), "") << what;
    const std::string raw = IoScratchFolder() + "random.raw";
    RunProgram({"vips", "rawsave", path, raw}, &status);
    EXPECT_EQ(status, 0) << what;
    EXPECT_EQ(Difference(IoReadFile(raw), VipsSamples(image, mask)), "") << what;
    ImgFree(image);
    if (mask) ImgFree(mask);
  }
}

struct PeerCase {
  const char* what;
  std::vector<std::string> args;  // ImageMagick's options between source and output, or a
                                  // vips command when the first is "vips"
  bool transparent;
  bool sixteen = false;  // compared with ImageMagick's 16-bit samples, rounded
};

// The pages of a file as codes, texts, types and pixels, for comparing two reads.
std::vector<std::string> PagesOf(const std::string& path) {
  std::vector<std::string> out;
  for (const LoadedPage& page : LoadAll(path)) {
    std::string said = std::to_string(page.code) + " " + page.text + " " + std::to_string(page.kind);
    if (page.image) {
      const std::vector<uint8_t> pixels = PixelsOf(page.image);
      said += " " + std::to_string(page.image->type) + " " + std::string(pixels.begin(), pixels.end());
    }
    out.push_back(said);
  }
  return out;
}

TEST_F(Png, FilesOfOtherProgramsReadAsImageMagickDecodesThem) {
  const std::string source = SourcePicture(45, 31);
  auto type = [](const char* t, const char* bits) {
    return std::vector<std::string>{"-define", std::string("png:color-type=") + t, "-define",
                                    std::string("png:bit-depth=") + bits};
  };
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<std::string> grey = {"-colorspace", "gray"};
  const std::vector<std::string> alpha = {"-alpha", "copy"};
  const PeerCase cases[] = {
      {"grey 1", join(join(grey, {"-threshold", "50%"}), type("0", "1")), false},
      {"grey 2", join(grey, type("0", "2")), false},
      {"grey 4", join(grey, type("0", "4")), false},
      {"grey 8", join(grey, type("0", "8")), false},
      {"grey 16", join(grey, type("0", "16")), false, true},
      {"palette 1", join({"-colors", "2"}, type("3", "1")), false},
      {"palette 2", join({"-colors", "4"}, type("3", "2")), false},
      {"palette 4", join({"-colors", "16"}, type("3", "4")), false},
      {"palette 8", join({"-colors", "200"}, type("3", "8")), false},
      {"palette with transparency", {"-fuzz", "30%", "-transparent", "black", "-colors", "60", "-define", "png:format=png8"}, true},
      {"RGB 8", type("2", "8"), false},
      {"RGB 16", type("2", "16"), false, true},
      {"grey and alpha 8", join(join(grey, alpha), type("4", "8")), true},
      {"grey and alpha 16", join(join(grey, alpha), type("4", "16")), true, true},
      {"RGBA 8", join(alpha, type("6", "8")), true},
      {"RGBA 16", join(alpha, type("6", "16")), true, true},
      {"interlaced RGB", join({"-interlace", "PNG"}, type("2", "8")), false},
      {"interlaced palette 4", join({"-interlace", "PNG", "-colors", "16"}, type("3", "4")), false},
      {"interlaced grey 16 and alpha", join(join({"-interlace", "PNG"}, join(grey, alpha)), type("4", "16")), true, true},
      {"vips interlaced", {"vips", "copy", source, "@[interlace]"}, false},
      {"vips 16 bits, filtered", {"vips", "pngsave", source, "@", "--bitdepth", "16", "--filter", "all"}, false, true},
  };
  for (const PeerCase& c : cases) {
    const std::string file = IoScratchFolder() + "peer.png";
    std::remove(file.c_str());
    if (c.args[0] == "vips") {
      ASSERT_TRUE(MakePeerFile(c.args, file)) << c.what;
    } else {
      std::vector<std::string> args = {source};
      args.insert(args.end(), c.args.begin(), c.args.end());
      args.push_back("PNG:" + file);
      ASSERT_TRUE(MagickMake(args, file)) << c.what;
    }
    std::vector<LoadedPage> pages = LoadAll(file);
    ASSERT_EQ(pages.size(), c.transparent ? 2u : 1u) << c.what;
    ASSERT_NE(pages[0].image, nullptr) << c.what << " " << pages[0].text;
    EXPECT_EQ(Difference(RgbOf(pages[0].image), MagickPixels(file, "RGB", 0, c.sixteen)), "") << c.what;
    if (c.transparent) {
      ASSERT_NE(pages[1].image, nullptr) << c.what;
      EXPECT_EQ(pages[1].kind, FPK_CHANNEL) << c.what;
      EXPECT_EQ(Difference(PixelsOf(pages[1].image), MagickPixels(file, "A", 0, c.sixteen)), "") << c.what;
    }
    // The same pages when the file was read ahead.
    const std::vector<std::string> plain = PagesOf(file);
    FltReadAheadStart(file.c_str());
    EXPECT_TRUE(PagesOf(file) == plain) << c.what << ", read ahead";
    FltReadAheadDrop();
  }
}

// The chunks of a PNG file: their offsets.
std::vector<size_t> PngChunks(const std::string& f) {
  std::vector<size_t> at;
  for (size_t pos = 8; pos + 12 <= f.size();) {
    at.push_back(pos);
    const uint32_t length = uint32_t(uint8_t(f[pos])) << 24 | uint32_t(uint8_t(f[pos + 1])) << 16 |
                            uint32_t(uint8_t(f[pos + 2])) << 8 | uint8_t(f[pos + 3]);
    pos += 12 + length;
  }
  return at;
}

void PutBe32(std::string* f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*f)[at + size_t(i)] = char(v >> (24 - 8 * i));
}

// Sets the CRC of the chunk at `at` to match its contents.
void FixCrc(std::string* f, size_t at) {
  const uint32_t length = uint32_t(uint8_t((*f)[at])) << 24 | uint32_t(uint8_t((*f)[at + 1])) << 16 |
                          uint32_t(uint8_t((*f)[at + 2])) << 8 | uint8_t((*f)[at + 3]);
  const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(f->data() + at + 4), length + 4));
  PutBe32(f, at + 8 + length, crc);
}

void ExpectRefused(const std::string& bytes, const std::string& what, uint32_t code = 0) {
  ExpectFileRefused("bad.png", bytes, what, code);
  // The same refusal when the file was read ahead.
  const std::string path = IoWriteFile("bad.png", bytes);
  const LoadedPage plain = LoadFile(path);
  FltReadAheadStart(path.c_str());
  const LoadedPage ahead = LoadFile(path);
  FltReadAheadDrop();
  EXPECT_EQ(ahead.image, nullptr) << what << ", read ahead";
  EXPECT_EQ(ahead.code, plain.code) << what << ", read ahead";
  EXPECT_EQ(ahead.text, plain.text) << what << ", read ahead";
}

// A file read ahead reads as it does without: every page of an opaque, a masked and a cut file;
// a read of another file leaves it to its own file, and a file rewritten after the read-ahead
// began reads as it is now.
TEST_F(Png, AFileReadAheadReadsAsItDoesWithout) {
  ImageHeader* image = PatternImage(IMG_RGB24, 700, 600, 0, 4, RES_72DPI);
  ImageHeader* other = PatternImage(IMG_RGB24, 700, 600, 0, 9, RES_72DPI);
  ImageHeader* mask = PatternImage(IMG_MASK8, 700, 600, 0, 5, RES_72DPI);
  const std::string opaque = IoScratchFolder() + "opaque.png";
  const std::string masked = IoScratchFolder() + "masked.png";
  const std::string second = IoScratchFolder() + "second.png";
  ASSERT_EQ(SaveFile(opaque, PNG, {{image, FPK_IMAGE, ""}}), 0u);
  ASSERT_EQ(SaveFile(masked, PNG, {{image, FPK_IMAGE, ""}, {mask, FPK_CHANNEL, ""}}), 0u);
  ASSERT_EQ(SaveFile(second, PNG, {{other, FPK_IMAGE, ""}}), 0u);
  const std::string file = IoReadFile(opaque);
  const std::string cut = IoWriteFile("cut.png", file.substr(0, file.size() / 2));
  for (const std::string& path : {opaque, masked, cut}) {
    const std::vector<std::string> plain = PagesOf(path);
    FltReadAheadStart(path.c_str());
    EXPECT_TRUE(PagesOf(path) == plain) << path;
    FltReadAheadDrop();
  }
  const std::vector<std::string> plain = PagesOf(opaque), secondPlain = PagesOf(second);
  FltReadAheadStart(opaque.c_str());
  EXPECT_TRUE(PagesOf(second) == secondPlain);
  EXPECT_TRUE(PagesOf(opaque) == plain);
  FltReadAheadStart(opaque.c_str());
  IoWriteFile("opaque.png", IoReadFile(second));
  EXPECT_TRUE(PagesOf(opaque) == secondPlain);
  FltReadAheadDrop();
  ImgFree(image);
  ImgFree(other);
  ImgFree(mask);
}

TEST_F(Png, DamagedAndOversizedFilesAreRefused) {
  ImageHeader* image = PatternImage(IMG_RGB24, 200, 150, 0, 1, RES_72DPI);
  const std::string path = IoScratchFolder() + "whole.png";
  ASSERT_EQ(SaveFile(path, PNG, {{image, FPK_IMAGE, ""}}), 0u);
  ImgFree(image);
  const std::string file = IoReadFile(path);
  const std::vector<size_t> chunks = PngChunks(file);
  for (size_t cut : CutsAt(chunks)) ExpectRefused(file.substr(0, cut), "cut at " + std::to_string(cut));
  for (size_t at : chunks) {
    if (file.compare(at + 4, 4, "IDAT") != 0) continue;
    std::string crc = file;
    crc[at + 12] ^= 0x10;
    ExpectRefused(crc, "IDAT with a wrong CRC");
    std::string huffman = file;
    huffman[at + 8 + 2] ^= 0x55;  // the deflate block header after the zlib header
    FixCrc(&huffman, at);
    ExpectRefused(huffman, "a damaged deflate stream");
  }
  MEMORYSTATUS small{};
  small.dwTotalPhys = small.dwAvailPhys = SIZE_T{1} << 30;
  MemStatusSetHook(&small);
  for (auto [w, h] : {std::pair{INT32_MAX, 1}, std::pair{1, INT32_MAX}, std::pair{INT32_MAX, INT32_MAX}}) {
    std::string huge = file;
    PutBe32(&huge, chunks[0] + 8, uint32_t(w));
    PutBe32(&huge, chunks[0] + 12, uint32_t(h));
    FixCrc(&huge, chunks[0]);
    ExpectRefused(huge, std::to_string(w) + " x " + std::to_string(h), MOD_ERR_TOO_LARGE);
  }
  MemStatusSetHook(nullptr);
}

}  // namespace
