// Saving and loading through the filter layer with the shipped format modules, engine images of
// every type with a pattern of their own, their pixels, and the outside programs the tests
// compare with.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "raster/image_rec.h"
#include "tests/io/io_fixture.h"

// A page to save: the image (not owned), its kind and its serialised block (empty for none).
struct SavePage {
  const ImageHeader* image;
  uint32_t kind = FPK_IMAGE;
  std::string extra;
};
// Saves the pages to `path` in the format; 0, or the error code of the step that failed.
uint32_t SaveFile(const std::string& path, int32_t formatId, const std::vector<SavePage>& pages,
                  int32_t formatOption = 0);

// A page read back.
struct LoadedPage {
  ImageHeader* image = nullptr;  // owned
  uint32_t code = 0;
  std::string text;
  int32_t formatId = 0;
  int32_t pageCount = 0;
  uint32_t kind = 0;
  int32_t xResolution = 0, yResolution = 0;
  std::string extra;
  LoadedPage() = default;
  LoadedPage(LoadedPage&& other) noexcept;
  LoadedPage& operator=(LoadedPage&& other) noexcept;
  ~LoadedPage();
};
// Begins `path`, recognising its format, and reads `page`.
LoadedPage LoadFile(const std::string& path, int32_t page = 1);
// Every page of `path`, read through one request.
std::vector<LoadedPage> LoadAll(const std::string& path);

// An image of the type with a pattern of (x, y) and `seed`; paletted ones get a palette of
// 2^bits colours.
ImageHeader* PatternImage(int32_t type, int32_t width, int32_t height, int32_t bits = 0,
                          int seed = 0, int32_t resolution = 0);
// The pixels, rows top-down, each (width x bits + 7) / 8 bytes, in the image's own layout.
std::vector<uint8_t> PixelsOf(const ImageHeader* image);
// The pixels as R, G, B bytes (paletted, grey and 1-bit images through their colours).
std::vector<uint8_t> RgbOf(const ImageHeader* image);

// Runs a program with its arguments; its standard output, and its exit status in *status.
std::string RunProgram(const std::vector<std::string>& argv, int* status = nullptr);
// ImageMagick's decoding of `path` (frame `frame`) as bytes of `map` ("RGB", "gray", "CMYK",
// "A"), 8 bits a sample; with `fromSixteen`, its 16-bit samples rounded to 8 bits.
std::string MagickPixels(const std::string& path, const char* map, int frame = 0,
                         bool fromSixteen = false);
// The path of ImageMagick's convert.
const char* MagickConvert();

// A P6 picture of smooth ramps and a few sharp edges, in the scratch folder.
std::string SourcePicture(int width, int height, const std::string& name = "source.ppm");
// Runs `argv` with every '@' in its arguments replaced by `file`, removed first; true when the
// program succeeded.
bool MakePeerFile(std::vector<std::string> argv, const std::string& file);
// Runs ImageMagick's convert with `args`; true when it succeeded and `output` exists.
bool MagickMake(const std::vector<std::string>& args, const std::string& output);
// The cuts of a file to try: every offset in `offsets` and a few bytes past each.
std::vector<size_t> CutsAt(const std::vector<size_t>& offsets);

// "" when the byte strings are equal, else where and how they differ (for a test's message).
std::string Difference(const std::string& ours, const std::string& theirs, int tolerance = 0);
inline std::string Difference(const std::vector<uint8_t>& ours, const std::string& theirs,
                              int tolerance = 0) {
  return Difference(std::string(ours.begin(), ours.end()), theirs, tolerance);
}
