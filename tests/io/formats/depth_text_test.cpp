// What the open dialog tells of a file's depth, from what each reader's begin reports: grey
// files of other programs read as "256 grey levels" and still open as grey images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/filter/dialog_texts.h"
#include "io/filter/filter_api.h"
#include "raster/image.h"
#include "tests/io/formats/format_test.h"
#include "tests/io/io_fixture.h"

namespace {

// The numbers DepthTextId is expected to return for grey, paletted and true-colour files.
constexpr unsigned STR_GREYS = 24926, STR_COLOURS = 24927, STR_TRUE = 24928;

class DepthText : public FormatTest {};

TEST_F(DepthText, GreyFilesOfEveryReaderTellTheirGreyLevels) {
  struct Case {
    const char* what;
    std::vector<std::string> args;  // convert's arguments before the output
    // The part up to the colon tells convert which format to write and the rest is the bare file
    // name: "PNG:g.png" splits into "PNG:" and "g.png".
    const char* name;
    unsigned depthText;
    int32_t type;  // of the image read
  };
  // Grey at 4 or 16 bits a sample, or with alpha, is still expected as IMG_GRAY8. The BMP is 256
  // rows high because the gradient runs from top to bottom, so its palette has room for each grey
  // level, where 10 rows give at most 10.
  const Case cases[] = {
      {"grey PNG", {"-size", "20x10", "gradient:", "-colorspace", "Gray"}, "PNG:g.png", STR_GREYS, IMG_GRAY8},
      {"16-bit grey PNG", {"-size", "20x10", "gradient:", "-colorspace", "Gray", "-depth", "16"}, "PNG:g16.png", STR_GREYS, IMG_GRAY8},
      {"4-bit grey PNG", {"-size", "20x10", "gradient:", "-colorspace", "Gray", "-depth", "4"}, "PNG:g4.png", STR_GREYS, IMG_GRAY8},
      {"grey PNG with alpha", {"-size", "20x10", "gradient:", "-colorspace", "Gray", "-alpha", "set", "-channel", "A", "-evaluate", "set", "50%"}, "PNG:ga.png", STR_GREYS, IMG_GRAY8},
      {"grey TIFF", {"-size", "20x10", "gradient:", "-colorspace", "Gray"}, "TIFF:g.tif", STR_GREYS, IMG_GRAY8},
      {"grey JPEG", {"-size", "20x10", "gradient:", "-colorspace", "Gray"}, "JPEG:g.jpg", STR_GREYS, IMG_GRAY8},
      {"grey BMP", {"-size", "20x256", "gradient:", "-colorspace", "Gray", "-type", "Palette"}, "BMP3:g.bmp", STR_GREYS, IMG_GRAY8},
      {"paletted PNG", {"-size", "20x10", "gradient:red-blue", "-colors", "16"}, "PNG8:p.png", STR_COLOURS, IMG_PALETTED},
      {"RGB PNG", {"-size", "20x10", "gradient:red-blue"}, "PNG24:c.png", STR_TRUE, IMG_RGB24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = c.name;
    const std::string path = IoScratchFolder() + name.substr(name.find(':') + 1);
    std::vector<std::string> args = c.args;
    // The scratch folder goes between prefix and name, as convert needs the prefix ahead of the
    // whole path.
    args.push_back(name.substr(0, name.find(':') + 1) + path);
    ASSERT_TRUE(MagickMake(args, path));
    FilterRequest r = IoRequest();
    std::string file = path;
    r.fileName = file.data();
    ASSERT_NE(FltBegin(&r), 0);
    // The depth and palette are taken after FltBegin with nothing imported, which is the state the
    // text has to be chosen from.
    EXPECT_EQ(DepthTextId(r.bitsPerPixel, r.palette, r.paletteCount), c.depthText);
    FltEnd(&r);
    IoFreeRequest(&r);
    // A second, separate request reads the pixels, so the type is checked on a complete load.
    const LoadedPage page = LoadFile(path);
    ASSERT_NE(page.image, nullptr) << page.text;
    EXPECT_EQ(page.image->type, c.type);
  }
}

}  // namespace
