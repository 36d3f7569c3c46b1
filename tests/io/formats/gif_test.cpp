// GIF: 1-bit, grey and paletted images written as frames come back, are recognised as one image
// or several and read by ImageMagick; files of ImageMagick and libvips (interlaced, animated,
// transparent) read as ImageMagick decodes them; cut, damaged and oversized files are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/formats/module_kit.h"
#include "platform/base/bytes.h"
#include "platform/kernel/memory.h"
#include "raster/image.h"
#include "tests/io/formats/format_test.h"

namespace {

// The two format ids the tests save with; a file of one image is expected back as GIF and one of
// two frames as GIF_FRAMES.
constexpr int32_t GIF = 0x305;
constexpr int32_t GIF_FRAMES = 0x616;

using Gif = FormatTest;

struct ModeCase {
  const char* what;
  int32_t type;
  // Matters for paletted images only; 0 leaves the depth to the type.
  int32_t bits;
};

TEST_F(Gif, WrittenModesComeBack) {
  const ModeCase modes[] = {{"1 bit", IMG_BITS1, 0}, {"grey", IMG_GRAY8, 0},
                            {"paletted 1", IMG_PALETTED, 1}, {"paletted 4", IMG_PALETTED, 4},
                            {"paletted 8", IMG_PALETTED, 8}};
  for (const ModeCase& c : modes) {
    // An odd width makes rows end inside a byte: 61 pixels leave 3 spare bits at 1 bit and half a
    // byte at 4 bits.
    ImageHeader* image = PatternImage(c.type, 61, 37, c.bits, 6);
    // The name has no extension, so it gives no hint of the format that LoadFile has to recognise.
    const std::string path = IoScratchFolder() + "ours";
    ASSERT_EQ(SaveFile(path, GIF, {{image, FPK_IMAGE, ""}}), 0u) << c.what;
    LoadedPage page = LoadFile(path);
    ASSERT_NE(page.image, nullptr) << c.what << " " << page.text;
    EXPECT_EQ(page.formatId, GIF) << c.what;
    EXPECT_EQ(page.pageCount, 1) << c.what;
    // Comparing colours rather than indices lets the table be ordered differently from the palette
    // that was written.
    EXPECT_TRUE(RgbOf(page.image) == RgbOf(image)) << c.what;
    EXPECT_EQ(Difference(RgbOf(image), MagickPixels(path, "RGB")), "") << c.what;
    ImgFree(image);
  }
}

// An RGB image gets a colour table of its own: its colours when they fit one, else 256 near
// them; ImageMagick reads what we read.
TEST_F(Gif, RgbImagesGetAColourTableOfTheirOwn) {
  const std::string fewPath = IoScratchFolder() + "few.png", manyPath = IoScratchFolder() + "many.png";
  // Two flat colours, drawn without antialiasing so that no mixed colours arise along the
  // rectangle. The TrueColor type and PNG24 keep the file RGB although a palette would do, which
  // the type checks below rely on.
  ASSERT_TRUE(MagickMake({"-size", "33x21", "xc:#c81e0a", "+antialias", "-fill", "#0a64b4", "-draw",
                          "rectangle 4,3 20,15", "-type", "TrueColor", "PNG24:" + fewPath},
                         fewPath));
  ASSERT_TRUE(MagickMake({SourcePicture(64, 48), "PNG24:" + manyPath}, manyPath));
  LoadedPage few = LoadFile(fewPath), many = LoadFile(manyPath);
  ASSERT_NE(few.image, nullptr);
  ASSERT_NE(many.image, nullptr);
  ASSERT_EQ(few.image->type, IMG_RGB24);
  ASSERT_EQ(many.image->type, IMG_RGB24);
  const ImageHeader* fewRgb = few.image;
  for (const ImageHeader* image : {const_cast<const ImageHeader*>(fewRgb), const_cast<const ImageHeader*>(many.image)}) {
    const bool exact = image == fewRgb;
    const std::string path = IoScratchFolder() + "rgb.gif";
    ASSERT_EQ(SaveFile(path, GIF_FRAMES, {{image, FPK_IMAGE, ""}}), 0u) << exact;
    LoadedPage page = LoadFile(path);
    ASSERT_NE(page.image, nullptr) << exact << " " << page.text;
    EXPECT_EQ(page.image->type, IMG_PALETTED) << exact;
    const std::vector<uint8_t> written = RgbOf(image);
    // The first picture fits a colour table and must come back exactly. The second has far more
    // than 256 colours, so each byte may be off by up to 48.
    EXPECT_EQ(Difference(RgbOf(page.image), std::string(written.begin(), written.end()), exact ? 0 : 48), "")
        << exact;
    EXPECT_EQ(Difference(RgbOf(page.image), MagickPixels(path, "RGB")), "") << exact;
  }
}

TEST_F(Gif, FramesArePagesWithTheirDelays) {
  // The frames differ in palette size and seed, so a frame shown through the other's colour table
  // would fail the colour check.
  ImageHeader* one = PatternImage(IMG_PALETTED, 30, 20, 8, 1);
  ImageHeader* two = PatternImage(IMG_PALETTED, 30, 20, 4, 2);
  const std::string path = IoScratchFolder() + "frames";
  // The request is filled in by hand because SaveFile has no way to set a frame delay.
  FilterRequest r = IoRequest();
  std::string name = path;
  r.fileName = name.data();
  r.formatId = GIF_FRAMES;
  r.pageCount = 2;
  r.frameDelay = 120;
  ASSERT_EQ(FltWriteBegin(&r), 1);
  for (ImageHeader* image : {one, two}) {
    r.sourceImage = image;
    ++r.page;
    ASSERT_EQ(FltExport(&r), 1) << r.errorText;
  }
  ASSERT_EQ(FltWriteEnd(&r), 1);
  IoFreeRequest(&r);
  std::vector<LoadedPage> pages = LoadAll(path);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].formatId, GIF_FRAMES);
  const ImageHeader* images[] = {one, two};
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(pages[size_t(i)].image, nullptr) << i;
    EXPECT_TRUE(RgbOf(pages[size_t(i)].image) == RgbOf(images[i])) << i;
    EXPECT_EQ(Difference(RgbOf(images[i]), MagickPixels(path, "RGB", i)), "") << i;
  }
  // Begin alone must report the delay: the page is set before it and nothing is imported.
  FilterRequest again = IoRequest();
  again.fileName = name.data();
  again.page = 2;
  ASSERT_EQ(FltBegin(&again), 1);
  EXPECT_EQ(again.frameDelay, 120);
  FltEnd(&again);
  IoFreeRequest(&again);
  // A control block of six bytes gives the delay of its first four.
  std::string longer = IoReadFile(path);
  // Looks for a control block's first three bytes: the extension mark, its label and the data
  // length of 4.
  const size_t control = longer.find("\x21\xF9\x04");
  ASSERT_NE(control, std::string::npos);
  // The four data bytes lie at control + 3 to control + 6 and the closing zero at control + 7.
  // Putting two bytes in front of that zero makes the new length of 6 true, so the blocks after it
  // are still found.
  longer[control + 2] = 6;
  longer.insert(control + 7, 2, '\x55');
  std::string longName = IoWriteFile("long-control.gif", longer);
  FilterRequest third = IoRequest();
  third.fileName = longName.data();
  ASSERT_EQ(FltBegin(&third), 1) << third.errorText;
  EXPECT_EQ(third.frameDelay, 120);
  FltEnd(&third);
  IoFreeRequest(&third);
  ImgFree(one);
  ImgFree(two);
}

TEST_F(Gif, FilesOfOtherProgramsReadAsImageMagickDecodesThem) {
  const std::string source = SourcePicture(71, 47);
  const std::string second = SourcePicture(23, 19, "second.ppm");
  struct Case {
    const char* what;
    std::vector<std::string> argv;  // "@" stands for the output file
    int pages;
    std::vector<bool> masks;  // of each image
  };
  const std::string convert = MagickConvert();
  const Case cases[] = {
      {"one image", {convert, source, "GIF:@"}, 1, {false}},
      {"interlaced", {convert, source, "-interlace", "GIF", "GIF:@"}, 1, {false}},
      {"few colours", {convert, source, "-colors", "4", "GIF:@"}, 1, {false}},
      {"transparent", {convert, source, "-fuzz", "25%", "-transparent", "black", "GIF:@"}, 2, {true}},
      {"two frames", {convert, "-delay", "20", source, second, "GIF:@"}, 2, {false, false}},
      {"vips", {"vips", "gifsave", source, "@"}, 1, {false}},
  };
  for (const Case& c : cases) {
    const std::string file = IoScratchFolder() + "peer.gif";
    ASSERT_TRUE(MakePeerFile(c.argv, file)) << c.what;
    std::vector<LoadedPage> pages = LoadAll(file);
    ASSERT_EQ(int(pages.size()), c.pages) << c.what;
    // Pages and frames are counted apart, because a frame with a mask takes up two pages.
    size_t page = 0;
    for (size_t frame = 0; frame < c.masks.size(); ++frame) {
      ASSERT_NE(pages[page].image, nullptr) << c.what << " " << pages[page].text;
      EXPECT_EQ(Difference(RgbOf(pages[page].image), MagickPixels(file, "RGB", int(frame))), "") << c.what;
      ++page;
      if (!c.masks[frame]) continue;
      ASSERT_NE(pages[page].image, nullptr) << c.what;
      EXPECT_EQ(pages[page].kind, FPK_CHANNEL);
      // The sizes have to match as well, so the mask must hold one byte a pixel with the values
      // ImageMagick gives for alpha.
      EXPECT_EQ(Difference(PixelsOf(pages[page].image), MagickPixels(file, "A", int(frame))), "") << c.what;
      ++page;
    }
  }
}

// The block boundaries of a GIF: header, screen, colour table, each extension and image block
// and their sub-blocks, and the trailer.
std::vector<size_t> GifBlocks(const std::string& f) {
  const auto* b = reinterpret_cast<const uint8_t*>(f.data());
  // The signature takes 6 bytes and the screen descriptor 7 more.
  std::vector<size_t> at = {6, 13};
  // The top bit of byte 10 tells whether a global colour table follows, and its low three bits
  // give the size: 7 means 2 << 7 = 256 entries of 3 bytes, so the first block is at 13 + 768 =
  // 781.
  size_t pos = 13 + ((b[10] & 0x80) ? 3 * (size_t(2) << (b[10] & 7)) : 0);
  // Notes each sub-block, a length byte followed by that many bytes, until a length of zero, and
  // returns the offset after that zero.
  auto subBlocks = [&](size_t p) {
    while (p < f.size() && b[p] != 0) {
      at.push_back(p);
      p += 1 + b[p];
    }
    return p + 1;
  };
  while (pos < f.size()) {
    at.push_back(pos);
    if (b[pos] == 0x21) {
      // Skips the extension mark and its label.
      pos = subBlocks(pos + 2);
    } else if (b[pos] == 0x2C) {
      // The image descriptor is 10 bytes with its mark, the last one describing a local colour
      // table in the same way as the screen's. After the table comes the LZW code size byte, which
      // is noted, and then the sub-blocks.
      const uint8_t packed = b[pos + 9];
      pos += 10 + ((packed & 0x80) ? 3 * (size_t(2) << (packed & 7)) : 0);
      at.push_back(pos);
      pos = subBlocks(pos + 1);
    } else {
      // The trailer ends the walk, its own offset already noted.
      break;
    }
  }
  return at;
}

// Any code will do unless one is given, since a file cut very short may be refused by the filter
// layer before a module is chosen.
void ExpectRefused(const std::string& bytes, const std::string& what, uint32_t code = 0) {
  ExpectFileRefused("bad.gif", bytes, what, code, true);
}

TEST_F(Gif, DamagedAndOversizedFilesAreRefused) {
  ImageHeader* image = PatternImage(IMG_PALETTED, 200, 150, 8, 7);
  const std::string path = IoScratchFolder() + "whole.gif";
  ASSERT_EQ(SaveFile(path, GIF, {{image, FPK_IMAGE, ""}}), 0u);
  ImgFree(image);
  const std::string file = IoReadFile(path);
  const std::vector<size_t> blocks = GifBlocks(file);
  // A cut keeps the bytes before the boundary, so each file ends exactly where a block should
  // begin; even one that lacks only the trailer must be refused.
  for (size_t cut : blocks) ExpectRefused(file.substr(0, cut), "cut at " + std::to_string(cut));
  std::string lzw = file;
  const size_t data = blocks[blocks.size() / 2];
  // Starting at 1 leaves the byte at the chosen offset as it is, and the upper bound spares the
  // file's last two bytes.
  for (size_t i = 1; i < 60 && data + i < lzw.size() - 2; ++i) lzw[data + i] = char(0xFF);
  ExpectRefused(lzw, "damaged LZW codes");
  // The largest sides a GIF can give, beyond what memory holds.
  MEMORYSTATUS small{};
  // The hook makes memory appear to be 1 GiB, so the outcome does not depend on the machine: 65535
  // x 65535 pixels need about 4 GiB even at one byte each.
  small.dwTotalPhys = small.dwAvailPhys = SIZE_T{1} << 30;
  MemStatusSetHook(&small);
  std::string huge = file;
  auto* b = reinterpret_cast<uint8_t*>(huge.data());
  // Width and height are at 6 and 8 in the screen descriptor, and at 5 and 7 after an image's
  // mark; both places are changed so that they agree.
  LePutU16(b + 6, 65535);
  LePutU16(b + 8, 65535);
  for (size_t at : blocks)
    if (b[at] == 0x2C) LePutU16(b + at + 5, 65535), LePutU16(b + at + 7, 65535);
  ExpectRefused(huge, "65535 pixels each way", MOD_ERR_TOO_LARGE);
  // The hook points at a local variable, so it must be taken off before the test returns, and the
  // cases below need the real figures.
  MemStatusSetHook(nullptr);
  // An image of no width, or of no height, is damaged (not a file of no format).
  for (const int side : {5, 7}) {
    // A fresh copy for each side, so only one is zero at a time: offset 5 is the image's width and
    // 7 its height.
    std::string none = file;
    auto* n = reinterpret_cast<uint8_t*>(none.data());
    for (size_t at : blocks)
      if (n[at] == 0x2C) LePutU16(n + at + side, 0);
    ExpectRefused(none, side == 5 ? "no width" : "no height", MOD_ERR_DAMAGED);
  }
}

}  // namespace
