// JPEG: grey, RGB and CMYK written at quality 95 come back within 40 dB with their resolution
// and pass djpeg and ImageMagick; files of ImageMagick and libvips (baseline, progressive, grey,
// CMYK) read within 1 of ImageMagick's decoding; cut, damaged and oversized files are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io/formats/module_kit.h"
#include "platform/kernel/memory.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/io/formats/format_test.h"

namespace {

constexpr int32_t JPEG = 0x306;
constexpr int32_t BEST_QUALITY = 0;  // the format's first option, quality 95
// 300 dots an inch are 300 / 0.0254 = 11811.024 a metre, held here times 1000.
constexpr int32_t RES_300DPI = 11811024;

using Jpeg = FormatTest;

// Smooth waves in every channel, as photographs are.
ImageHeader* Smooth(int32_t type, int32_t width, int32_t height) {
  // Values stay within 128 - 100 and 128 + 100, so none wraps in a byte. Each channel has
  // wavelengths of its own, so mixed-up channels would not match. The caller frees the image.
  ImageHeader* image = ImgCreate(type, width, height, RES_300DPI, RES_300DPI, 1, nullptr, nullptr);
  const int n = ImgBytesPerPixel(type);
  std::vector<uint8_t> rows(size_t(image->rowBytes) * height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      for (int c = 0; c < n; ++c)
        rows[size_t(y) * image->rowBytes + size_t(x * n + c)] =
            uint8_t(128 + 100 * std::sin(x / (9.0 + 3 * c)) * std::cos(y / (13.0 + 2 * c)));
  // With a positive row step the buffer's first row is the image's bottom one; the tests compare
  // with the image itself, so the direction does not matter to them.
  ImgWriteRect(image, 0, 0, width, height, image->rowBytes, rows.data(), 0x80000);
  return image;
}

// The peak signal-to-noise ratio in decibels; b must be at least as long as a. Equal data would
// divide by zero and gives 99 instead. An error of 2 in every byte gives about 42 dB and one of 3
// about 38.6, so the limit of 40 lies between them.
double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
  return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * double(a.size()) / sum);
}

struct ModeCase {
  const char* what;
  int32_t type;
  const char* map;
};
const ModeCase MODES[] = {{"grey", IMG_GRAY8, "gray"}, {"RGB", IMG_RGB24, "RGB"}, {"CMYK", IMG_CMYK32, "CMYK"}};

// Our pixels in the order of ImageMagick's map.
std::vector<uint8_t> InMap(const ImageHeader* image) {
  // RGB images are stored blue first and have to be turned round; grey and CMYK bytes are compared
  // in the order they are stored.
  return image->type == IMG_RGB24 ? RgbOf(image) : PixelsOf(image);
}

TEST_F(Jpeg, WrittenModesComeBackAndPassThePeers) {
  for (const ModeCase& c : MODES) {
    // Neither side is a multiple of 8, so the last blocks of each row and column are only partly
    // filled by the image.
    ImageHeader* image = Smooth(c.type, 131, 77);
    const std::string path = IoScratchFolder() + "ours";
    ASSERT_EQ(SaveFile(path, JPEG, {{image, FPK_IMAGE, ""}}, BEST_QUALITY), 0u) << c.what;
    LoadedPage page = LoadFile(path);
    ASSERT_NE(page.image, nullptr) << c.what << " " << page.text;
    EXPECT_EQ(page.formatId, JPEG) << c.what;
    EXPECT_EQ(page.image->type, c.type) << c.what;
    EXPECT_GE(Psnr(PixelsOf(page.image), PixelsOf(image)), 40.0) << c.what;
    EXPECT_EQ(page.xResolution, RES_300DPI) << c.what;
    EXPECT_EQ(page.yResolution, RES_300DPI) << c.what;
    // It stays -1 if djpeg cannot be run, so a missing program fails the check instead of passing
    // it.
    int status = -1;
    RunProgram({"djpeg", "-outfile", "/dev/null", path}, &status);
    EXPECT_EQ(status, 0) << c.what;
    // Both sides decode the same written file, so the loss of compression does not count here; the
    // tolerance of 1 leaves room for decoders that round differently.
    EXPECT_EQ(Difference(InMap(page.image), MagickPixels(path, c.map), 1), "") << c.what;
    ImgFree(image);
  }
}

// Each option's quality, in the order of the format's options, and a word past them the default;
// the colour is halved both ways only below quality 90.
TEST_F(Jpeg, EachOptionWritesItsQuality) {
  ImageHeader* image = Smooth(IMG_RGB24, 64, 48);
  const std::string path = IoScratchFolder() + "sampled.jpg";
  struct Case {
    int32_t option;
    const char* quality;
    const char* factors;
  };
  // In "2x2,1x1,1x1" the first component has twice the samples of the other two each way, so
  // colour is kept at half size. Options 4 and -1 lie outside the list and both have to give
  // quality 90.
  const Case cases[] = {{BEST_QUALITY, "95", "1x1,1x1,1x1"}, {1, "90", "1x1,1x1,1x1"},
                        {2, "75", "2x2,1x1,1x1"}, {3, "50", "2x2,1x1,1x1"},
                        {4, "90", "1x1,1x1,1x1"}, {-1, "90", "1x1,1x1,1x1"}};
  for (const Case& c : cases) {
    ASSERT_EQ(SaveFile(path, JPEG, {{image, FPK_IMAGE, ""}}, c.option), 0u) << c.option;
    EXPECT_EQ(RunProgram({"identify", "-format", "%Q %[jpeg:sampling-factor]", path}),
              std::string(c.quality) + " " + c.factors)
        << c.option;
  }
  ImgFree(image);
}

TEST_F(Jpeg, FilesOfOtherProgramsReadAsImageMagickDecodesThem) {
  const std::string source = SourcePicture(97, 61);
  struct Case {
    const char* what;
    std::vector<std::string> argv;  // "@" stands for the output file
    const char* map;
  };
  const std::string convert = MagickConvert();
  // The CMYK case passes only when our samples have the same sense as ImageMagick's, since an
  // inverted channel would be far beyond the tolerance of 1.
  const Case cases[] = {
      {"baseline", {convert, source, "-quality", "85", "JPEG:@"}, "RGB"},
      {"progressive", {convert, source, "-interlace", "JPEG", "JPEG:@"}, "RGB"},
      {"grey", {convert, source, "-colorspace", "gray", "JPEG:@"}, "gray"},
      {"CMYK, Adobe's inverted form", {convert, source, "-colorspace", "CMYK", "JPEG:@"}, "CMYK"},
      {"vips", {"vips", "copy", source, "@[Q=90]"}, "RGB"},
      {"vips progressive, no subsampling", {"vips", "jpegsave", source, "@", "--interlace", "--subsample-mode", "off"}, "RGB"},
  };
  for (const Case& c : cases) {
    const std::string file = IoScratchFolder() + "peer.jpg";
    ASSERT_TRUE(MakePeerFile(c.argv, file)) << c.what;
    LoadedPage page = LoadFile(file);
    ASSERT_NE(page.image, nullptr) << c.what << " " << page.text;
    EXPECT_EQ(Difference(InMap(page.image), MagickPixels(file, c.map), 1), "") << c.what;
  }
}

// Offsets of the markers of a JPEG file up to its scan data, then points inside the scan and
// the end marker.
std::vector<size_t> JpegCuts(const std::string& f) {
  std::vector<size_t> at;
  // The segments start after the two bytes of the start marker.
  size_t pos = 2;
  while (pos + 4 <= f.size() && uint8_t(f[pos]) == 0xFF) {
    at.push_back(pos);
    const uint8_t marker = uint8_t(f[pos + 1]);
    // The two length bytes, high byte first, count themselves but not the marker: a length of 17
    // moves on by 19.
    pos += 2 + (size_t(uint8_t(f[pos + 2])) << 8 | uint8_t(f[pos + 3]));
    // Leaving after the step puts pos just past the scan header, where the compressed data begins.
    if (marker == 0xDA) break;
  }
  // Cuts at a quarter, half and three quarters of what follows the scan header.
  for (size_t k = 1; k < 4; ++k) at.push_back(pos + (f.size() - pos) * k / 4);
  // Takes off only the two bytes of the end marker.
  at.push_back(f.size() - 2);
  return at;
}

// Walks the segments as JpegCuts does and returns the offset of the marker's 0xFF byte, or npos
// when the walk ends without it.
size_t FindMarker(const std::string& f, uint8_t marker) {
  for (size_t pos = 2; pos + 4 <= f.size() && uint8_t(f[pos]) == 0xFF;) {
    if (uint8_t(f[pos + 1]) == marker) return pos;
    pos += 2 + (size_t(uint8_t(f[pos + 2])) << 8 | uint8_t(f[pos + 3]));
  }
  return std::string::npos;
}

// The code must be a module's: each cut keeps at least the start marker, so the file should still
// reach the JPEG reader.
void ExpectRefused(const std::string& bytes, const std::string& what, uint32_t code = 0) {
  ExpectFileRefused("bad.jpg", bytes, what, code);
}

TEST_F(Jpeg, DamagedAndOversizedFilesAreRefused) {
  ImageHeader* image = Smooth(IMG_RGB24, 120, 90);
  const std::string path = IoScratchFolder() + "whole.jpg";
  ASSERT_EQ(SaveFile(path, JPEG, {{image, FPK_IMAGE, ""}}, 1), 0u);
  ImgFree(image);
  const std::string file = IoReadFile(path);
  for (size_t cut : JpegCuts(file)) ExpectRefused(file.substr(0, cut), "cut at " + std::to_string(cut));
  const size_t dht = FindMarker(file, 0xC4);
  ASSERT_NE(dht, std::string::npos);
  std::string huffman = file;
  // After the marker, the length and the table's id, 5 bytes in all, come 16 counts of codes by
  // length. Setting each to 255 claims 4080 codes, where a table can have 256 at most.
  for (int i = 0; i < 16; ++i) huffman[dht + 5 + size_t(i)] = char(0xFF);
  ExpectRefused(huffman, "a Huffman table of too many codes");

  const size_t frame = FindMarker(file, 0xC0);
  ASSERT_NE(frame, std::string::npos);
  auto sized = [&](int side) {
    std::string f = file;
    // The height is at 5 and the width at 7 after the frame marker, high byte first: 65500 is
    // written as 0xFF, 0xDC.
    f[frame + 5] = f[frame + 7] = char(side >> 8);
    f[frame + 6] = f[frame + 8] = char(side);
    return f;
  };
  // Any module's code will do for this size, and it is tried with the machine's real memory.
  ExpectRefused(sized(65535), "65535 pixels each way");
  MEMORYSTATUS small{};
  small.dwTotalPhys = small.dwAvailPhys = SIZE_T{1} << 30;
  MemStatusSetHook(&small);
  // Within 1 GiB, 65500 x 65500 pixels of 3 bytes, nearly 13 billion bytes, cannot fit, and the
  // refusal must say so by its code.
  ExpectRefused(sized(65500), "65500 pixels each way", MOD_ERR_TOO_LARGE);
  // Taken off before the local variable it points at goes away.
  MemStatusSetHook(nullptr);
}

}  // namespace
