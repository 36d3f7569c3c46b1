// The export driver: a record saved by extension to PNG, JPEG, TIFF and the native format is
// recognised as that format, passes the peers' checks and reads back with its pixels and
// resolution (JPEG at quality 90 within 1 of djpeg); the native format keeps the mask; a save
// cut short leaves the old file byte for byte and the record modified; a frame sequence goes out
// frame by frame, one that holds a range of its file's frames between the file's others.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "io/export/export_run.h"
#include "io/export/save_dialog.h"
#include "io/filter/filter_manager.h"
#include "io/import/import_run.h"
#include "platform/kernel/files.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"
#include "tests/io/caught_boxes.h"
#include "tests/io/import/stored_boxes.h"

namespace {

constexpr int32_t RES_150DPI = 5905512;

class Export : public BoxesCaught {
 protected:
  void TearDown() override {
    FileSetWriteLimit(-1);
    BoxesCaught::TearDown();
  }
};

struct Record {
  DocRecord* record;
  explicit Record(DocRecord* r) : record(r) {}
  ~Record() {
    if (record) DocFree(&record);
  }
};

// A modified RGB record of a pattern, with a mask of a ramp when asked.
DocRecord* PatternRecord(bool withMask) {
  DocRecord* record = DocFromBitmap(PatternImage(IMG_RGB24, 45, 29, 0, 7, RES_150DPI));
  record->xResolution = record->yResolution = RES_150DPI;
  if (withMask) {
    ImageHeader* mask = DocGetMask(record, 0, 0);
    std::vector<uint8_t> rows(size_t(48) * 29);
    for (int y = 0; y < 29; ++y)
      for (int x = 0; x < 45; ++x) rows[size_t(y) * 48 + x] = uint8_t(x * 5 + y);
    ImgWriteRect(mask, 0, 0, 45, 29, 48, rows.data(), 0);
    DocMaskChanged(record);
  }
  DocSetModified(record, 1);
  return record;
}

TEST_F(Export, EachFormatByExtensionReadsBack) {
  struct Case {
    const char* name;
    int32_t formatId;
    std::vector<std::string> peer;  // a check the file must pass, the path appended
    bool keepsMask;
  };
  const Case cases[] = {{"out.png", 0x322, {"pngcheck", "-q"}, false},
                        {"out.jpg", 0x306, {"djpeg", "-outfile", "/dev/null"}, false},
                        {"out.tif", 0x304, {"tiffinfo"}, false},
                        {"out.lmn", 0x707, {}, true}};
  for (const Case& c : cases) {
    Record source(PatternRecord(c.keepsMask));
    const std::string path = IoScratchFolder() + c.name;
    const int32_t format = ExportFormatForPath(path.c_str());
    EXPECT_EQ(format, c.formatId) << c.name;
    ASSERT_EQ(ExportFile(path.c_str(), nullptr, format, ExportDefaultOption(format), source.record, 0, 1), 1)
        << c.name;
    EXPECT_EQ(source.record->modified, 0) << c.name;
    EXPECT_EQ(source.record->saveFailed, 0) << c.name;
    EXPECT_EQ(LoadFile(path).formatId, c.formatId) << c.name;
    if (!c.peer.empty()) {
      std::vector<std::string> argv = c.peer;
      argv.push_back(path);
      int status = -1;
      RunProgram(argv, &status);
      EXPECT_EQ(status, 0) << c.name;
    }
    Record back(ImportFile(nullptr, path.c_str(), 1));
    ASSERT_NE(back.record, nullptr) << c.name;
    EXPECT_EQ(back.record->xResolution, RES_150DPI) << c.name;
    const std::vector<uint8_t> ours = RgbOf(source.record->objects->bitmap);
    if (c.formatId == 0x306) {
      // What djpeg decodes from the file, within 1 per channel.
      const std::string theirs = RunProgram({"djpeg", "-pnm", path});
      const std::string pixels = theirs.substr(theirs.size() - ours.size());
      EXPECT_EQ(Difference(RgbOf(back.record->objects->bitmap), pixels, 1), "") << c.name;
    } else {
      EXPECT_TRUE(RgbOf(back.record->objects->bitmap) == ours) << c.name;
    }
    if (c.keepsMask) {
      ASSERT_NE(back.record->mask, nullptr) << c.name;
      EXPECT_TRUE(PixelsOf(back.record->mask) == PixelsOf(source.record->mask)) << c.name;
    }
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Export, EachFormatWritesTheRecordsResolutionNotItsImages) {
  constexpr int32_t RES_72DPI = 2834646;
  for (const char* name : {"res.png", "res.jpg", "res.tif", "res.lmn"}) {
    Record source(PatternRecord(false));
    source.record->objects->bitmap->resolutionX = source.record->objects->bitmap->resolutionY =
        RES_72DPI;
    const std::string path = IoScratchFolder() + name;
    const int32_t format = ExportFormatForPath(path.c_str());
    ASSERT_EQ(ExportFile(path.c_str(), nullptr, format, ExportDefaultOption(format), source.record,
                         0, 1),
              1)
        << name;
    EXPECT_EQ(source.record->objects->bitmap->resolutionX, RES_72DPI) << name;
    Record back(ImportFile(nullptr, path.c_str(), 1));
    ASSERT_NE(back.record, nullptr) << name;
    EXPECT_EQ(back.record->xResolution, RES_150DPI) << name;
    EXPECT_EQ(back.record->yResolution, RES_150DPI) << name;
  }
}

TEST_F(Export, AShortWriteKeepsTheOldFileAndTheRecordModified) {
  const std::string path = IoScratchFolder() + "kept.png";
  const std::string old = "the file as it was";
  IoWriteFile("kept.png", old);
  Record source(PatternRecord(false));
  FileSetWriteLimit(100);
  EXPECT_EQ(ExportFile(path.c_str(), nullptr, 0x322, 0, source.record, 0, 1), 0);
  FileSetWriteLimit(-1);
  EXPECT_EQ(IoReadFile(path), old);
  EXPECT_EQ(source.record->modified, 1);
  EXPECT_EQ(source.record->saveFailed, 1);
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(Export, FormatsHoldTheirColourModes) {
  EXPECT_EQ(ExportFormatSupportsMode(1, 0x322), 1);
  EXPECT_EQ(ExportFormatSupportsMode(2, 0x306), 1);
  EXPECT_EQ(ExportFormatSupportsMode(3, 0x306), 0);
  EXPECT_EQ(ExportFormatSupportsMode(5, 0x304), 1);
  EXPECT_EQ(ExportFormatSupportsMode(9, 0x304), 0);
}

// The program's own EPS writer takes a multi-ink image only: every other colour mode is
// refused before anything is written, not failed half-way through a save.
TEST_F(Export, EpsHoldsTheMultiInkModeOnly) {
  constexpr int32_t EPS = 1289;
  const struct {
    int mode;
    int holds;
  } cases[] = {{DOC_MODE_RGB, 0},  {DOC_MODE_GRAY, 0}, {DOC_MODE_BITS, 0}, {DOC_MODE_PALETTED, 0},
               {DOC_MODE_CMYK, 0}, {DOC_MODE_INKS, 1}, {DOC_MODE_LAB, 0},  {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(ExportFormatSupportsMode(c.mode, EPS), c.holds) << c.mode;
}

// Frames are held in temporary storage.
class FrameExport : public StoredBoxes {};

TEST_F(FrameExport, EveryFrameOfASequenceGoesOutInOrder) {
  // Three frames over one colour table: the first as the record shows it, the others read
  // from their stores.
  const std::string source = IoScratchFolder() + "three.gif";
  const std::string ppm = SourcePicture(30, 20);
  ASSERT_TRUE(MagickMake({ppm, "(", ppm, "-flop", ")", "(", ppm, "-flip", ")", "+remap", source}, source));
  Record record(ImportFile(nullptr, source.c_str(), 1));
  ASSERT_NE(record.record, nullptr);
  ASSERT_NE(record.record->frames, nullptr);
  ASSERT_EQ(record.record->frames->frameCount, 3);
  const std::string path = IoScratchFolder() + "frames.gif";
  ASSERT_EQ(ExportFile(path.c_str(), nullptr, 773, 0, record.record, 0, 1), 1);
  for (int frame = 0; frame < 3; ++frame) {
    const std::string expected = MagickPixels(source, "RGB", frame);
    ASSERT_EQ(expected.size(), 30u * 20 * 3) << frame;
    EXPECT_EQ(Difference(MagickPixels(path, "RGB", frame), expected), "") << frame;
  }
  Record back(ImportFile(nullptr, path.c_str(), 1));
  ASSERT_NE(back.record, nullptr);
  ASSERT_NE(back.record->frames, nullptr);
  EXPECT_EQ(back.record->frames->frameCount, 3);
  EXPECT_TRUE(Boxes().empty());
}

// The formats the Save As list offers a record of the colour mode, with or without frames.
std::vector<int32_t> OfferedFormats(int colorMode, int frames) {
  static uint32_t asked = 0;
  ExportSetSaveDialog([](FilterRequest*, HWND, SaveDialogSetup* setup) {
    asked = setup->formatMask;
    return 0;
  });
  char path[MAX_PATH] = "picture";
  int32_t formatId = 0, option = 0, backup = 0;
  ExportSaveDialog(nullptr, colorMode, 3002, frames, 1, path, &formatId, &option, &backup);
  ExportSetSaveDialog(nullptr);
  FormatDialogList list = {};
  EXPECT_EQ(FltGetFormatLists(nullptr, &list, asked, 1), 1);
  return std::vector<int32_t>(list.formatIds, list.formatIds + list.filterCount);
}

// A record of frames is offered the formats that keep every frame, the native one and the GIF
// animation, in every mode they hold; a still record is offered the formats of still images,
// never the animation's, which writes only frames.
TEST_F(FrameExport, SaveAsOffersTheFormatsThatHoldFrames) {
  const auto offers = [](const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  struct Case {
    int mode;
    bool gif;
  };
  for (const Case& c : {Case{DOC_MODE_RGB, true}, Case{DOC_MODE_PALETTED, true},
                        Case{DOC_MODE_GRAY, true}, Case{DOC_MODE_BITS, true},
                        Case{DOC_MODE_CMYK, false}, Case{DOC_MODE_LAB, false}}) {
    const std::vector<int32_t> ids = OfferedFormats(c.mode, 1);
    EXPECT_TRUE(offers(ids, 1799)) << c.mode;
    EXPECT_EQ(offers(ids, 1558), c.gif) << c.mode;
    EXPECT_FALSE(offers(ids, 773) || offers(ids, 802) || offers(ids, 772)) << c.mode;
  }
  for (const int mode : {DOC_MODE_RGB, DOC_MODE_GRAY, DOC_MODE_PALETTED, DOC_MODE_BITS}) {
    const std::vector<int32_t> still = OfferedFormats(mode, 0);
    EXPECT_TRUE(offers(still, 802) && offers(still, 1799)) << mode;
    EXPECT_FALSE(offers(still, 1558)) << mode;
  }
}

// A record of new frames of its own colours, painted, saved as the native format and as a GIF
// animation reopens with every frame and their delay as they were (ImageMagick reading the
// GIF's frames the same).
TEST_F(FrameExport, NewFramesSavedNativeOrAsGifReopenTheSame) {
  constexpr int W = 40, H = 24, FRAMES = 3;
  FrameSeq* seq = FrameSeqCreate(FRAMES, IMG_RGB24, nullptr, W, H, 1);
  ASSERT_NE(seq, nullptr);
  std::vector<std::string> painted;
  const int32_t stride = (W * 3 + 3) & ~3;
  for (int number = 1; number <= FRAMES; ++number) {
    ImageHeader* frame = FrameSeqGoTo(seq, number);
    ASSERT_NE(frame, nullptr);
    // Bands of a few colours, other in each frame.
    std::vector<uint8_t> rows(size_t(stride) * H, 0);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        uint8_t* bgr = &rows[size_t(y) * stride + 3 * x];
        bgr[0] = uint8_t(40 * number);
        bgr[1] = uint8_t(x / 8 * 50);
        bgr[2] = uint8_t(y / 6 * 60 + number);
      }
    ASSERT_TRUE(ImgWriteRect(frame, 0, 0, W, H, stride, rows.data(), 0));
    const std::vector<uint8_t> rgb = RgbOf(frame);
    painted.emplace_back(rgb.begin(), rgb.end());
  }
  seq->frameDelay = 200;
  Record record(DocFromFrameSeq(seq, 2));
  ASSERT_NE(record.record, nullptr);
  for (const int32_t format : {1799, 1558}) {
    const std::string path = IoScratchFolder() + (format == 1799 ? "frames.lmn" : "frames.gif");
    ASSERT_EQ(ExportFile(path.c_str(), nullptr, format, 0, record.record, 0, 1), 1) << format;
    Record back(ImportFile(nullptr, path.c_str(), 1));
    ASSERT_NE(back.record, nullptr) << format;
    FrameSeq* read = back.record->frames;
    ASSERT_NE(read, nullptr) << format;
    ASSERT_EQ(read->frameCount, FRAMES) << format;
    EXPECT_EQ(read->frameDelay, 200) << format;
    for (int number = 1; number <= FRAMES; ++number) {
      const std::vector<uint8_t> rgb = RgbOf(FrameSeqGoTo(read, number));
      EXPECT_EQ(Difference(rgb, painted[size_t(number - 1)]), "") << format << " frame " << number;
      if (format == 1558) {
        EXPECT_EQ(Difference(MagickPixels(path, "RGB", number - 1), painted[size_t(number - 1)]), "")
            << "frame " << number;
      }
    }
  }
  EXPECT_TRUE(Boxes().empty());
}

// An object of a frame sequence lies over every frame written, not only over the one shown.
TEST_F(FrameExport, ObjectsLieOverEveryFrame) {
  constexpr int W = 30, H = 20;
  const std::string source = IoScratchFolder() + "three.gif";
  const std::string ppm = SourcePicture(W, H);
  ASSERT_TRUE(MagickMake({ppm, "(", ppm, "-flop", ")", "(", ppm, "-flip", ")", "+remap", source}, source));
  Record record(ImportFile(nullptr, source.c_str(), 1));
  ASSERT_NE(record.record, nullptr);
  ASSERT_NE(record.record->frames, nullptr);
  // An object of the first colour of the frames' table over x 2..11, rows 2..9 from the bottom.
  ObjectNode* base = record.record->objects;
  const PaletteRec* table = base->bitmap->palette;
  ASSERT_NE(table, nullptr);
  ImageHeader* patch = ImgCreatePaletted(PalCopy(table), 10, 8, 8, 1, base->bitmap->resolutionX,
                                         base->bitmap->resolutionY, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_NE(patch, nullptr);
  patch->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  ObjectNode* object = NodeCreate(patch);
  ASSERT_NE(object, nullptr);
  object->rect = object->box = RectL{2, 9, 11, 2};
  base->next = object;
  object->prev = base;
  const uint8_t* bgr = PalEntries(const_cast<PaletteRec*>(table));
  const std::string path = IoScratchFolder() + "covered.gif";
  ASSERT_EQ(ExportFile(path.c_str(), nullptr, 773, 0, record.record, 0, 1), 1);
  for (int frame = 0; frame < 3; ++frame) {
    const std::string shown = MagickPixels(path, "RGB", frame), plain = MagickPixels(source, "RGB", frame);
    ASSERT_EQ(shown.size(), size_t(W * H * 3)) << frame;
    ASSERT_EQ(plain.size(), shown.size()) << frame;
    int covered = 0, others = 0;
    for (int y = 0; y < H; ++y)  // rows of the file from the top
      for (int x = 0; x < W; ++x) {
        const int row = H - 1 - y;
        const bool inside = x >= 2 && x <= 11 && row >= 2 && row <= 9;
        for (int c = 0; c < 3; ++c) {
          const size_t at = size_t(3 * (y * W + x) + c);
          if (inside) covered += uint8_t(shown[at]) != bgr[2 - c];
          else others += shown[at] != plain[at];
        }
      }
    EXPECT_EQ(covered, 0) << frame;
    EXPECT_EQ(others, 0) << frame;
  }
}

// A sequence read as a range of its file's frames goes out between the file's frames before and
// after that range, read from the record's own file while the new one replaces it.
TEST_F(FrameExport, ARangeOfFramesGoesOutBetweenTheFilesOtherFrames) {
  constexpr int W = 30, H = 20;
  const std::string ppm = SourcePicture(W, H);
  struct Case {
    int32_t mark;                // the file's last frame the held frames stand for
    std::vector<int> expected;   // the file's frames written, 0 for the edited held one
  };
  for (const Case& c : {Case{3, {1, 0, 3, 4, 5}}, Case{4, {1, 0, 3, 5}}}) {
    const std::string source = IoScratchFolder() + "five.gif";
    ASSERT_TRUE(MagickMake({ppm, "(", ppm, "-flop", ")", "(", ppm, "-flip", ")", "(", ppm, "-rotate", "180",
                            ")", "(", ppm, "-negate", ")", "+remap", source},
                           source));
    std::vector<std::string> frames;
    for (int frame = 0; frame < 5; ++frame) frames.push_back(MagickPixels(source, "RGB", frame));
    FilterRequest range = {};
    range.size = sizeof range;
    range.fileName = const_cast<char*>(source.c_str());
    range.firstFrame = 2;
    range.lastFrame = 3;
    Record record(ImportRun(nullptr, &range, 1, 0));
    FreeRequestBlocks(&range);
    ASSERT_NE(record.record, nullptr);
    FrameSeq* seq = record.record->frames;
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->partial, 1);
    EXPECT_EQ(seq->firstNumber, 2);
    EXPECT_EQ(seq->rangeMark, 3);
    EXPECT_EQ(seq->rangeTotal, 5);
    // The frame shown is edited: one colour of the table all over.
    ImageHeader* shown = record.record->objects->bitmap;
    ASSERT_EQ(shown->type, IMG_PALETTED);
    const std::vector<uint8_t> zeros(size_t(32) * H, 0);
    ASSERT_TRUE(ImgWriteRect(shown, 0, 0, W, H, 32, zeros.data(), 0));
    const uint8_t* bgr = PalEntries(shown->palette);
    std::string edited;
    for (int i = 0; i < W * H; ++i) edited += {char(bgr[2]), char(bgr[1]), char(bgr[0])};
    // As though the held frames had taken the place of the file's frames 2 to mark.
    seq->rangeMark = c.mark;
    const int32_t count = int32_t(c.expected.size());
    auto framesOf = [&](const std::string& path) {
      Record back(ImportFile(nullptr, path.c_str(), 1));
      EXPECT_NE(back.record, nullptr) << path;
      EXPECT_EQ(back.record && back.record->frames ? back.record->frames->frameCount : 0, count) << path;
      for (int32_t page = 0; page < count; ++page) {
        const int from = c.expected[size_t(page)];
        EXPECT_EQ(Difference(MagickPixels(path, "RGB", page), from ? frames[size_t(from - 1)] : edited), "")
            << path << " page " << page + 1 << " mark " << c.mark;
      }
    };
    // Saved over the file it reads the others from: afterwards the held frames stand for the
    // new file's frames 2 and 3, and a second save gives the same frames.
    ASSERT_EQ(ExportFile(source.c_str(), nullptr, 773, 0, record.record, 0, 1), 1) << c.mark;
    EXPECT_EQ(seq->firstNumber, 2);
    EXPECT_EQ(seq->rangeMark, 3);
    EXPECT_EQ(seq->rangeTotal, count);
    framesOf(source);
    const std::string again = IoScratchFolder() + "again.gif";
    ASSERT_EQ(ExportFile(again.c_str(), nullptr, 773, 0, record.record, 0, 1), 1) << c.mark;
    framesOf(again);
    EXPECT_TRUE(Boxes().empty());
    // A file that lost its last frames fails the save after the pages before them went out,
    // and the target stays as it was; without the file the save fails at once. Told once each.
    ASSERT_TRUE(MagickMake({ppm, ppm, ppm, "+remap", source}, source));
    const std::string kept = IoScratchFolder() + "kept.gif";
    for (bool gone : {false, true}) {
      if (gone) {
        ASSERT_EQ(unlink(source.c_str()), 0);
      }
      IoWriteFile("kept.gif", "the file as it was");
      EXPECT_EQ(ExportFile(kept.c_str(), nullptr, 773, 0, record.record, 0, 1), 0) << c.mark << gone;
      EXPECT_TRUE(IoReadFile(kept) == "the file as it was") << c.mark << gone;
      EXPECT_EQ(record.record->saveFailed, 1) << c.mark << gone;
      ASSERT_EQ(Boxes().size(), 1u) << c.mark << gone;
      EXPECT_NE(Boxes()[0].find("five.gif"), std::string::npos) << Boxes()[0];
      Boxes().clear();
    }
  }
}

}  // namespace
