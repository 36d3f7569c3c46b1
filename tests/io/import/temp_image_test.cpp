// The temporary image store: the layout a store is written in, what it reads back as (4-bit
// and 1-bit paletted stores, the paper colour's rows), the damaged stores refused; the path
// helpers and the depth of each colour mode.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "io/import/file_paths.h"
#include "document/temp_image.h"
#include "platform/base/bytes.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "tests/io/import/stored_boxes.h"

namespace {

// Gives the store's cases a suite name of their own; the temporary storage is started before each
// case and shut down after it.
class TempImage : public StoredBoxes {};

// A file that can't be opened gives an empty vector, just as an empty file does.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The buffer starts as an empty string, so a name that was not filled in comes back empty.
std::string BlockName(TEMPID id) {
  char name[MAX_PATH] = "";
  TempBlockGetName(id, name, MAX_PATH);
  return name;
}

// A store written byte for byte: the header, the palette block of `bgr` (when given) and rows.
std::string WriteStore(const std::string& name, TempImageHeader h, const std::vector<uint8_t>& bgr,
                       const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> bytes(TEMP_IMAGE_HEADER_BYTES);
  const uint32_t words[8] = {h.type, h.width, h.height, h.resolution,
                             h.zero, h.bitsPerPixel, h.paletteOffset, h.rowOffset};
  // The header is eight little-endian words of 4 bytes, 32 bytes in all, written one by one so
  // that the file does not depend on how the compiler lays out the struct.
  for (int i = 0; i < 8; ++i) LePutU32(bytes.data() + 4 * i, words[i]);
  if (!bgr.empty()) {
    // The palette's head holds its kind and its entry count, 2 bytes each, and is otherwise zero.
    // The count comes from `bgr` and not from the header, so a case can make the two disagree. The
    // block goes straight after the header, whatever the header's palette offset says.
    std::vector<uint8_t> block(TEMP_IMAGE_PALETTE_HEAD, 0);
    LePutU16(block.data(), PAL_COLORS);
    LePutU16(block.data() + 2, uint16_t(bgr.size() / 3));
    bytes.insert(bytes.end(), block.begin(), block.end());
    bytes.insert(bytes.end(), bgr.begin(), bgr.end());
  }
  // Pads the file up to the row offset, but only for small offsets: the damaged case with
  // 0x7fffffff must not make a file of 2 GB. An offset inside the header adds nothing, and the
  // rows then follow what is already there.
  if (h.rowOffset < 4096 && h.rowOffset > bytes.size()) bytes.resize(h.rowOffset);
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  const std::string path = IoScratchFolder() + name;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a caller opens it by the path.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return path;
}

// Holds the three things a read hands out and gives them back together at the end of the scope,
// because the image's rows lie in the mapped view.
struct Mapped {
  HANDLE file = 0;
  void* view = nullptr;
  ImageHeader* image = nullptr;
  ~Mapped() { TempImageFree(&image, &file, &view); }
  int Read(const std::string& path) { return TempImageRead(path.c_str(), 0, &file, &view, &image); }
};

// Copies the bytes as they are, so entries are stored blue, green, red. The size of `bgr` must be
// a multiple of 3: the count rounds down, while the copy takes all bytes. The caller frees the
// palette.
PaletteRec* Palette(const std::vector<uint8_t>& bgr) {
  PaletteRec* p = PalCreate(PAL_COLORS, int(bgr.size() / 3));
  std::memcpy(PalEntries(p), bgr.data(), bgr.size());
  return p;
}

TEST_F(TempImage, StoresAreLaidOutByTypeAndFilledWithThePaperColour) {
  // The paper is white: each type's row of it.
  struct Case {
    int32_t type;
    int paletteEntries;
    int32_t width;
    uint32_t bits, paletteOffset, rowOffset;
    int64_t rowBytes;
    std::vector<uint8_t> firstPixel;
  };
  // Rows are rounded up to 4 bytes: 5 RGB pixels are 15 bytes, so 16; 33 one-bit pixels need 5
  // bytes, so 8. White is 255 in RGB and grey but 0 in CMYK, where it means no ink. The palette of
  // four entries sits at 32 and takes a head of 12 and 4 * 3 = 12 bytes, so its rows start at 56.
  const Case cases[] = {
      {IMG_RGB24, 0, 5, 24, 0, 32, 16, {255, 255, 255}},
      {IMG_CMYK32, 0, 3, 32, 0, 32, 12, {0, 0, 0, 0}},
      {IMG_GRAY8, 0, 5, 8, 0, 32, 8, {255}},
      {IMG_BITS1, 0, 33, 1, 0, 32, 8, {0xff}},
      // Four entries, the last white: the rows hold its index.
      {IMG_PALETTED, 4, 6, 8, 32, 32 + 12 + 12, 8, {3}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bgr;
    // Steps of 85 give the greys 0, 85, 170 and 255, which makes entry 3 the white one.
    for (int i = 0; i < c.paletteEntries; ++i) bgr.insert(bgr.end(), 3, uint8_t(i * 85));
    PaletteRec* palette = c.paletteEntries ? Palette(bgr) : nullptr;
    TEMPID id = 0;
    ASSERT_EQ(TempImageWrite(&id, c.type, palette, c.width, 3, 1), 1) << c.type;
    PalFree(palette);
    const std::string name = BlockName(id);
    const std::vector<uint8_t> bytes = FileBytes(name);
    // The file ends right after the third row, with nothing behind it: for RGB that is 32 + 3 * 16
    // = 80 bytes.
    ASSERT_EQ(int64_t(bytes.size()), c.rowOffset + 3 * c.rowBytes) << c.type;
    const uint32_t expected[8] = {uint32_t(c.type), uint32_t(c.width), 3, 0, 0, c.bits, c.paletteOffset, c.rowOffset};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(LeGetU32(bytes.data() + 4 * i), expected[i]) << c.type << " word " << i;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + c.rowOffset, bytes.begin() + c.rowOffset + c.firstPixel.size()),
              c.firstPixel) << c.type;
    // Read back over the mapped rows, with the stored type and size.
    Mapped m;
    ASSERT_EQ(m.Read(name), 1) << c.type;
    EXPECT_EQ(m.image->type, c.type);
    EXPECT_EQ(m.image->width, c.width);
    EXPECT_EQ(m.image->rowBytes, c.rowBytes);
    const uint8_t* rows = static_cast<uint8_t*>(m.view) + c.rowOffset;
    // The first and last rows must both lie inside the mapped rows. That shows the image uses the
    // view and not a copy, in whichever order it runs through the rows.
    for (int32_t y : {0, 2}) {
      EXPECT_GE(ImgPixelAddress(m.image, 0, y), rows) << c.type;
      EXPECT_LT(ImgPixelAddress(m.image, 0, y), rows + 3 * c.rowBytes) << c.type;
    }
    TempBlockFree(id);
  }
}

TEST_F(TempImage, AStoreWithoutPixelsHasNoHeaderAndDoesNotRead) {
  for (const auto& [w, h] : {std::pair{0, 4}, std::pair{4, 0}}) {
    TEMPID id = 0;
    // Writing succeeds and gives an id even with no pixels; only the later read fails, and it must
    // leave the view null and the file 0.
    ASSERT_EQ(TempImageWrite(&id, IMG_RGB24, nullptr, w, h, 1), 1);
    const std::string name = BlockName(id);
    EXPECT_TRUE(FileBytes(name).empty());
    Mapped m;
    EXPECT_EQ(m.Read(name), 0);
    EXPECT_EQ(m.view, nullptr);
    EXPECT_EQ(m.file, HANDLE(0));
    TempBlockFree(id);
  }
}

TEST_F(TempImage, PalettedStoresReadBackByTheirBits) {
  const std::vector<uint8_t> white{255, 255, 255, 0, 0, 0}, black{0, 0, 0, 255, 255, 255};
  // Two rows of 4 bytes. The same bytes serve 8 pixels at 1 bit, padded, and 8 pixels at 4 bits,
  // which fill the 4 bytes exactly.
  const std::vector<uint8_t> rows1{0x0f, 0, 0, 0, 0xa5, 0, 0, 0};
  struct Case {
    const char* name;
    uint32_t bits;
    std::vector<uint8_t> bgr;
    int32_t type;
    uint8_t firstByte;
  };
  // Three entries are fine for 4 bits, which allow 16. With white first, the 0x0f of the first row
  // must appear as 0xf0 and the palette is dropped; with black first the bits stay.
  const Case cases[] = {
      {"four.tmp", 4, {1, 2, 3, 4, 5, 6, 7, 8, 9}, IMG_PALETTED, 0x0f},
      {"white.tmp", 1, white, IMG_BITS1, 0xf0},  // every bit inverted: black is 0
      {"black.tmp", 1, black, IMG_BITS1, 0x0f},
  };
  for (const Case& c : cases) {
    PaletteRec* palette = Palette(c.bgr);
    const TempImageHeader h = TempImageHeaderMake(IMG_PALETTED, 8, 2, int32_t(c.bits), palette);
    PalFree(palette);
    const std::string path = WriteStore(c.name, h, c.bgr, rows1);
    // The inversion must stay in the view: if it reached the file, the second read would turn 0xf0
    // back into 0x0f. The first mapping is gone before the second read, since Mapped lives inside
    // the loop.
    for (int read = 0; read < 2; ++read) {  // a store read again gives the same image
      Mapped m;
      ASSERT_EQ(m.Read(path), 1) << c.name;
      EXPECT_EQ(m.image->type, c.type) << c.name;
      EXPECT_EQ(m.image->bitsPerPixel, int32_t(c.bits)) << c.name;
      EXPECT_EQ(m.image->palette != nullptr, c.type == IMG_PALETTED) << c.name;
      const uint8_t* first = static_cast<uint8_t*>(m.view) + h.rowOffset;
      EXPECT_EQ(first[0], c.firstByte) << c.name << " read " << read;
    }
  }
}

TEST_F(TempImage, DamagedStoresAreRefused) {
  // Exactly the 12 bytes that 3 rows of 4 grey pixels need, so a height of 4, which needs 16,
  // already goes past the end.
  const std::vector<uint8_t> rows(4 * 3, 7);
  TempImageHeader good = TempImageHeaderMake(IMG_GRAY8, 4, 3, 8, nullptr);
  struct Case {
    const char* name;
    void (*damage)(TempImageHeader*);
    std::vector<uint8_t> bgr;
  };
  // Each case damages one thing in a good header. The palette that is too long has three entries
  // where 1 bit allows two; its row offset of 53 is set right behind them, so the rows themselves
  // fit and only the count is at fault.
  const Case cases[] = {
      {"rows past the end", [](TempImageHeader* h) { h->height = 4; }, {}},
      {"row offset past the end", [](TempImageHeader* h) { h->rowOffset = 0x7fffffff; }, {}},
      {"row offset in the header", [](TempImageHeader* h) { h->rowOffset = 8; }, {}},
      {"bits of another type", [](TempImageHeader* h) { h->bitsPerPixel = 24; }, {}},
      {"unknown type", [](TempImageHeader* h) { h->type = 77; }, {}},
      {"huge width", [](TempImageHeader* h) { h->width = 0x80000000u; }, {}},
      {"palette too long for its bits",
       [](TempImageHeader* h) { *h = TempImageHeaderMake(IMG_PALETTED, 4, 3, 1, nullptr); h->rowOffset = 32 + 12 + 9; },
       {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"paletted without a palette", [](TempImageHeader* h) { h->type = IMG_PALETTED; }, {}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so that damage does not add up.
    TempImageHeader h = good;
    c.damage(&h);
    const std::string path = WriteStore("damaged.tmp", h, c.bgr, rows);
    Mapped m;
    EXPECT_EQ(m.Read(path), 0) << c.name;
    EXPECT_EQ(m.image, nullptr) << c.name;
    EXPECT_EQ(m.view, nullptr) << c.name;
  }
  Mapped m;
  // The same header and rows without damage do read, which ties the refusals above to the damage.
  EXPECT_EQ(m.Read(WriteStore("good.tmp", good, {}, rows)), 1);
}

TEST_F(TempImage, AnImageOfTheStoredSizeIsPointedAtTheRows) {
  TEMPID a = 0, b = 0;
  ASSERT_EQ(TempImageWrite(&a, IMG_GRAY8, nullptr, 4, 2, 1), 1);
  ASSERT_EQ(TempImageWrite(&b, IMG_GRAY8, nullptr, 4, 2, 0), 1);
  Mapped first;
  // With no path given, the store is found by its id.
  ASSERT_EQ(TempImageRead(nullptr, a, &first.file, &first.view, &first.image), 1);
  ImageHeader* kept = first.image;
  HANDLE file = 0;
  void* view = nullptr;
  // The image passed in already has the size and type of the second store, so the read keeps the
  // object and moves its rows to the new view.
  ASSERT_EQ(TempImageRead(nullptr, b, &file, &view, &first.image), 1);
  EXPECT_EQ(first.image, kept);
  // The first store was filled with white, 255, and the second was not, so a 0 proves that the
  // rows are the second store's.
  EXPECT_EQ(*ImgPixelAddress(first.image, 0, 0), 0);  // the unfilled store's rows
  // Closes only the second store's file and view. From here the image's rows are no longer mapped,
  // so its pixels must not be read; the image itself is freed by `first`.
  TempImageClose(&file, &view);
  TempBlockFree(a);
  TempBlockFree(b);
}

TEST(FilePaths, SplitJoinAndTwinNames) {
  struct Split {
    const char* path;
    const char *dir, *name, *ext;
  };
  // The extension starts at the last dot of the name, so "Photo.Final" keeps its first dot and the
  // dot in the folder "/a.b/" does not count. The folder keeps its separator, and both kinds of
  // slash end it.
  const Split splits[] = {
      {"/a.b/c", "/a.b/", "c", ""},
      {"/img/Photo.Final.TIF", "/img/", "Photo.Final", ".TIF"},
      {"C:\\pics\\a.png", "C:\\pics\\", "a", ".png"},
      {"plain", "", "plain", ""},
      {"/dir/", "/dir/", "", ""},
  };
  for (const Split& s : splits) {
    char dir[MAX_PATH], name[MAX_PATH], ext[MAX_PATH];
    FileSplitDirNameExt(s.path, dir, name, ext);
    EXPECT_STREQ(dir, s.dir) << s.path;
    EXPECT_STREQ(name, s.name) << s.path;
    EXPECT_STREQ(ext, s.ext) << s.path;
  }
  char path[MAX_PATH] = "/img/photo.tif";
  FileChangeExtension(path, ".png");
  EXPECT_STREQ(path, "/img/photo.png");
  char name[MAX_PATH];
  FileNamePart("/Img/photo.tif", name);
  EXPECT_STREQ(name, "photo.tif");  // the case stays: it names the same file

  const std::pair<const char*, const char*> backslashes[] = {{"/a/b", "/a/b/"}, {"/a/b/", "/a/b/"}, {"", "/"}, {"a\\", "a\\"}};
  for (const auto& [in, out] : backslashes) {
    char p[MAX_PATH];
    std::strcpy(p, in);
    FileAddBackslash(p);
    EXPECT_STREQ(p, out) << in;
  }
  char current[MAX_PATH];
  FileGetCurrentDir(current);
  EXPECT_EQ(current[std::strlen(current) - 1], '/');

  struct Twin {
    const char* path;
    int result;
    const char* twin;
  };
  // The twin replaces the last character of the extension with a dollar sign, or adds ".$" when
  // there is no extension; a dot in the folder's name is not taken for one. A name that is a twin
  // already is refused, as is an empty path.
  const Twin twins[] = {{"/img/a.tif", 1, "/img/a.ti$"}, {"/img/a.", 1, "/img/a.$"},
                        {"/img/readme", 1, "/img/readme.$"}, {"/img.d/readme", 1, "/img.d/readme.$"},
                        {"/img/a.ti$", 0, ""}, {"", 0, ""}};
  for (const Twin& t : twins) {
    // The output starts as "x", so the empty string expected after a refusal shows that the call
    // cleared it.
    char out[MAX_PATH] = "x";
    EXPECT_EQ(FileMakeTempName(t.path, out), t.result) << t.path;
    EXPECT_STREQ(out, t.twin) << t.path;
  }
  // MAX_PATH - 2 characters and the two of ".$" fill MAX_PATH exactly, which leaves no room for
  // the closing zero.
  const std::string longest(MAX_PATH - 2, 'a');
  char out[MAX_PATH];
  EXPECT_EQ(FileMakeTempName(longest.c_str(), out), 0);  // ".$" does not fit
}

TEST_F(TempImage, ExistenceIsToldAndAReplaceAsked) {
  const std::string here = WriteStore("exists.tmp", {}, {}, {1});
  const std::string missing = IoScratchFolder() + "missing.tmp";
  EXPECT_EQ(FileCheckExists(here.c_str(), 0, 0), 1);
  EXPECT_TRUE(Boxes().empty());
  // A file that is to be read and is missing brings up a box with its path. For writing, a missing
  // file is the normal case: the next call returns 0, and the count of boxes further down stays at
  // 1.
  EXPECT_EQ(FileCheckExists(missing.c_str(), 0, 0), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find(missing), std::string::npos);
  EXPECT_EQ(FileCheckExists(missing.c_str(), 1, 1), 0);
  EXPECT_EQ(FileCheckExists(here.c_str(), 1, 0), 1);
  EXPECT_EQ(Boxes().size(), 1u);  // writing without asking is silent
  const ReportMessageBoxProc previous =
      ReportSetMessageBox([](HWND, LPCSTR, LPCSTR, UINT) -> int { return IDNO; });
  // When asked about replacing the file, No gives 0, the same result as for a file that is not
  // there, and Yes gives 1.
  EXPECT_EQ(FileCheckExists(here.c_str(), 1, 1), 0);
  ReportSetMessageBox([](HWND, LPCSTR, LPCSTR, UINT) -> int { return IDYES; });
  EXPECT_EQ(FileCheckExists(here.c_str(), 1, 1), 1);
  // The message box procedure outlives the test, so the one that was set before has to be put back
  // for the cases that follow.
  ReportSetMessageBox(previous);
}

TEST(ModeDepth, EachColourModesBitsAndPalette) {
  // Each row is mode, bits, palette entries. Mode 3 is the only one with 1 bit, and 9 gets the
  // same 24 bits without a palette as 0, 1 and 7.
  const int cases[][3] = {{3, 1, 2}, {2, 8, 256}, {4, 8, 256}, {6, 8, 256},
                          {5, 32, 0}, {7, 24, 0}, {1, 24, 0}, {0, 24, 0}, {9, 24, 0}};
  for (const auto& c : cases) {
    // Starting from -1 shows that both values are written, even where 0 entries are expected.
    int32_t bits = -1, entries = -1;
    ModeToDepth(c[0], &bits, &entries);
    EXPECT_EQ(bits, c[1]) << c[0];
    EXPECT_EQ(entries, c[2]) << c[0];
  }
}

}  // namespace
