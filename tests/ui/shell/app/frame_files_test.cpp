// The frame commands that exchange a sequence with files, in the application: the frames of a
// GIF of another size and type inserted (converted, undone and redone), another range of a
// partly read GIF loaded (asking before changes go; a run that asks nothing saves them into the
// file first), and a partly read sequence saved whole.
#include <filesystem>
#include <string>
#include <vector>

#include "document/commands/frame_file_commands.h"
#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "foundation/res_string.h"
#include "io/import/import_run.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"
#include "tests/tool_run.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/accessors.h"

namespace {

constexpr UINT STR_SAVE_BEFORE_RANGE = 1345;

class FrameFiles : public MainRoad {
 protected:
  // A GIF of `size` ("16x12") with one frame of each colour; with `shared` the frames share one
  // colour map (they read as paletted, which GIF writes back), else each has its own (RGB).
  std::string WriteGif(const std::string& name, const std::string& size,
                       const std::vector<std::string>& colours, bool shared = false) {
    std::vector<std::string> args = {"convert", "-size", size};
    for (const std::string& colour : colours) args.push_back("xc:" + colour);
    if (shared) args.push_back("+map");
    const std::string path = (folder_ / name).string();
    args.push_back(path);
    EXPECT_EQ(RunTool(args), 0);
    return path;
  }
  // A window on the record; its document.
  CImageDocument* Show(DocRecord* record) {
    EXPECT_NE(record, nullptr);
    if (record == nullptr || OpenDocWindow(record) != 1) return nullptr;
    return app_->GetActiveDocument();
  }
  // The first pixel of the frame of the number: red, green and blue, or the one byte of a grey
  // or paletted frame.
  static std::vector<uint8_t> FirstPixel(FrameSeq* seq, int32_t number) {
    ImageHeader* frame = FrameSeqGoTo(seq, number);
    if (frame == nullptr) return {};
    uint8_t bytes[4] = {};
    const ImgReadRequest read = {frame, 0, 0, 1, 1, bytes};
    EXPECT_EQ(ImgReadRect(&read), 1);
    if (frame->type == IMG_RGB24) return {bytes[2], bytes[1], bytes[0]};
    return {bytes[0]};
  }
  // The first pixel of frame `index` of a file, as ImageMagick reads it.
  static std::vector<uint8_t> FilePixel(const std::string& path, int index) {
    std::string rgb;
    EXPECT_EQ(RunTool({"convert", path + "[" + std::to_string(index) + "]", "-crop", "1x1+0+0",
                       "rgb:-"},
                      &rgb),
              0);
    return std::vector<uint8_t>(rgb.begin(), rgb.end());
  }
};

TEST_F(FrameFiles, AnRgbSequenceTakesTheFramesOfASmallerFile) {
  ASSERT_TRUE(Start());
  const std::string gif = WriteGif("two.gif", "16x12", {"red", "blue"});
  FrameSeq* seq = FrameSeqCreate(3, IMG_RGB24, nullptr, 64, 48, 1);
  ASSERT_NE(seq, nullptr);
  CImageDocument* doc = Show(DocFromFrameSeq(seq, 1));
  ASSERT_NE(doc, nullptr);
  seq = doc->record->frames;
  for (int round = 0; round < 2; ++round) {
    auto* command = new CFrameInsertFileCommand(doc);
    std::snprintf(command->path, sizeof command->path, "%s", gif.c_str());
    command->frameNumber = 1;
    ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  }
  EXPECT_EQ(seq->frameCount, 7);
  EXPECT_EQ(FirstPixel(seq, 2), (std::vector<uint8_t>{255, 0, 0}));
}

TEST_F(FrameFiles, AnImageMadeASequenceTakesTheFramesOfAFile) {
  const std::string photo = WritePhoto(64, 48, "single.png");
  ASSERT_TRUE(Start(photo));
  const std::string gif = WriteGif("two.gif", "16x12", {"red", "blue"});
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ((new CMakeFrameSequenceCommand(doc))->Run(RUN_COMMIT), 1);
  ASSERT_NE(doc->record->frames, nullptr);
  auto* command = new CFrameInsertFileCommand(doc);
  std::snprintf(command->path, sizeof command->path, "%s", gif.c_str());
  command->frameNumber = 1;
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(doc->record->frames->frameCount, 3);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(doc->record->frames->frameCount, 1);
}

TEST_F(FrameFiles, FramesOfAnotherSizeAndTypeAreConvertedOnTheirWayIn) {
  ASSERT_TRUE(Start());
  const std::string gif = WriteGif("two.gif", "16x12", {"red", "blue"});
  FrameSeq* seq = FrameSeqCreate(3, IMG_GRAY8, nullptr, 40, 30, 1);
  ASSERT_NE(seq, nullptr);
  CImageDocument* doc = Show(DocFromFrameSeq(seq, 1));
  ASSERT_NE(doc, nullptr);
  seq = doc->record->frames;
  const std::vector<uint8_t> paper = FirstPixel(seq, 1);
  auto* command = new CFrameInsertFileCommand(doc);
  std::snprintf(command->path, sizeof command->path, "%s", gif.c_str());
  command->frameNumber = 1;
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  ASSERT_EQ(seq->frameCount, 5);
  EXPECT_EQ(FrameSeqCurrentNumber(seq), 2) << "the first frame put in";
  // Each frame of the file now has the sequence's type and size, and its own grey.
  for (int32_t number : {2, 3}) {
    ImageHeader* frame = FrameSeqGoTo(seq, number);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->type, IMG_GRAY8) << number;
    EXPECT_EQ(frame->width, 40) << number;
    EXPECT_EQ(frame->height, 30) << number;
  }
  const std::vector<uint8_t> red = FirstPixel(seq, 2), blue = FirstPixel(seq, 3);
  EXPECT_NE(red, paper);
  EXPECT_NE(blue, paper);
  EXPECT_NE(red, blue);
  EXPECT_EQ(FirstPixel(seq, 4), paper);
  EXPECT_TRUE(DocIsModified(doc->record));
  // Undone the file's frames go; redone they come back.
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(seq->frameCount, 3);
  for (int32_t number : {1, 2, 3}) EXPECT_EQ(FirstPixel(seq, number), paper) << number;
  ASSERT_EQ(doc->Redo(), 1);
  ASSERT_EQ(seq->frameCount, 5);
  EXPECT_EQ(FirstPixel(seq, 2), red);
  EXPECT_EQ(FirstPixel(seq, 3), blue);
}

TEST_F(FrameFiles, AnotherRangeOfThePartlyReadFileTakesThePlaceOfTheFrames) {
  ASSERT_TRUE(Start());
  const std::string gif = WriteGif("three.gif", "8x6", {"red", "lime", "blue"});
  CImageDocument* doc = Show(ImportFileFrames(nullptr, gif.c_str(), 1, 1, 1));
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->record->frames, nullptr);
  EXPECT_EQ(doc->record->frames->partial, 1);
  EXPECT_TRUE(CFrameImportCommand::CanRun(doc));
  EXPECT_TRUE(CFrameSaveWholeCommand(doc).IsEnabled());

  // Changed frames: the question comes first, and Cancel leaves everything as it was.
  DocSetModified(doc->record, 1);
  g_boxes.clear();
  app_->answers.push_back(IDCANCEL);
  auto* asked = new CFrameImportCommand(doc);
  EXPECT_EQ(asked->Run(RUN_INTERACTIVE | RUN_COMMIT), 0);
  delete asked;
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], ResLoadString(STR_SAVE_BEFORE_RANGE));
  EXPECT_EQ(doc->record->frames->frameCount, 1);

  // Frames 2 and 3 in place of frame 1, numbered as in the file.
  auto* range = new CFrameImportCommand(doc);
  range->saveFirst = 0;
  range->rangeStart = 2;
  range->rangeEnd = 3;
  ASSERT_EQ(range->Run(RUN_COMMIT), 1);
  FrameSeq* seq = doc->record->frames;
  ASSERT_NE(seq, nullptr);
  EXPECT_EQ(seq->firstNumber, 2);
  EXPECT_EQ(seq->frameCount, 2);
  EXPECT_EQ(seq->rangeTotal, 3);
  EXPECT_EQ(FirstPixel(seq, 3), FilePixel(gif, 2));

  // A range the file does not hold reads nothing.
  auto* outside = new CFrameImportCommand(doc);
  outside->saveFirst = 0;
  outside->rangeStart = 2;
  outside->rangeEnd = 7;
  EXPECT_EQ(outside->Run(RUN_COMMIT), 0);
  delete outside;
  EXPECT_EQ(doc->record->frames->firstNumber, 2);
  EXPECT_EQ(doc->record->frames->frameCount, 2);
}

TEST_F(FrameFiles, ARunThatAsksNothingSavesTheChangedFramesIntoTheFileFirst) {
  ASSERT_TRUE(Start());
  const std::string gif = WriteGif("shared.gif", "8x6", {"red", "lime", "blue"}, true);
  CImageDocument* doc = Show(ImportFileFrames(nullptr, gif.c_str(), 2, 3, 1));
  ASSERT_NE(doc, nullptr);
  FrameSeq* seq = doc->record->frames;
  ASSERT_NE(seq, nullptr);
  // Frame 3's pixels copied into frame 2 (the frames share their colours).
  std::vector<uint8_t> rows(8 * 6);
  const ImgReadRequest read = {FrameSeqGoTo(seq, 3), 0, 0, 8, 6, rows.data()};
  ASSERT_EQ(ImgReadRect(&read), 1);
  ASSERT_EQ(ImgWriteRect(FrameSeqGoTo(seq, 2), 0, 0, 8, 6, 8, rows.data(), 0), 1);
  DocSetModified(doc->record, 1);
  auto* replayed = new CFrameImportCommand(doc);
  replayed->rangeStart = 1;
  replayed->rangeEnd = 1;
  ASSERT_EQ(replayed->Run(RUN_COMMIT), 1);
  EXPECT_EQ(doc->record->frames->firstNumber, 1);
  EXPECT_EQ(doc->record->frames->frameCount, 1);
  EXPECT_EQ(FilePixel(gif, 0), (std::vector<uint8_t>{255, 0, 0}));
  EXPECT_EQ(FilePixel(gif, 1), (std::vector<uint8_t>{0, 0, 255}));
  EXPECT_EQ(FilePixel(gif, 2), (std::vector<uint8_t>{0, 0, 255}));
}

TEST_F(FrameFiles, APartlyReadSequenceSavedWholeStartsAtFrameOne) {
  ASSERT_TRUE(Start());
  const std::string gif = WriteGif("parts.gif", "8x6", {"red", "lime", "blue"}, true);
  CImageDocument* doc = Show(ImportFileFrames(nullptr, gif.c_str(), 2, 3, 1));
  ASSERT_NE(doc, nullptr);
  const std::string whole = (folder_ / "whole.gif").string();
  auto* save = new CFrameSaveWholeCommand(doc);
  std::snprintf(save->path, sizeof save->path, "%s", whole.c_str());
  save->formatId = FRAME_SEQUENCE_FORMAT;
  ASSERT_EQ(save->Run(0), 1);
  FrameSeq* seq = doc->record->frames;
  EXPECT_EQ(seq->firstNumber, 1);
  EXPECT_EQ(seq->partial, 0);
  EXPECT_EQ(seq->rangeTotal, 2);
  std::string frames;
  ASSERT_EQ(RunTool({"identify", "-format", "%p ", whole}, &frames), 0);
  EXPECT_EQ(frames, "0 1 ");
  EXPECT_EQ(FilePixel(whole, 0), (std::vector<uint8_t>{0, 255, 0}));
}

}  // namespace
