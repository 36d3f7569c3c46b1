// Checkpoints: taking one keeps the record's name, format and modified state; returning to it
// brings back the pixels of that moment under the document's name; a checkpoint that cannot be
// written leaves the one taken before.
#include <gtest/gtest.h>

#include <cstring>

#include "color/color_rec.h"
#include "document/commands/checkpoint_command.h"
#include "document/commands/floating_commands.h"
#include "document/doc_checkpoint.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "foundation/temp_storage.h"
#include "platform/kernel/files.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/transfer.h"
#include "tests/io/formats/format_test.h"

namespace {

class Checkpoint : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    ASSERT_TRUE(TempStorageStartup());
    DocRecord* record = DocFromBitmap(PatternImage(IMG_RGB24, 33, 17, 0, 3, 2834646));
    DocSetFileName(record, "/somewhere/picture.png");
    record->formatId = 0x322;
    m_doc.record = record;
    record->document = &m_doc;
    DocSetModified(record, 1);
  }
  void TearDown() override {
    if (m_doc.record) {
      DocFreeCheckpoint(m_doc.record);
      m_doc.record->document = nullptr;
      DocFree(&m_doc.record);
    }
    TempStorageShutdown();
  }
  CImageDocument m_doc;
};

TEST_F(Checkpoint, TakingKeepsTheRecordAndRestoringBringsThePixelsBack) {
  const std::vector<uint8_t> before = PixelsOf(m_doc.record->objects->bitmap);
  EXPECT_FALSE(CRestoreCheckpointCommand::CanRun(&m_doc));
  ASSERT_EQ((new CCheckpointCommand(&m_doc))->Run(0), 1);
  EXPECT_TRUE(DocHasCheckpoint(m_doc.record));
  EXPECT_STREQ(m_doc.record->fileName, "/somewhere/picture.png");
  EXPECT_EQ(m_doc.record->formatId, 0x322);
  EXPECT_EQ(m_doc.record->modified, 1);
  // A change after the checkpoint: the image goes white.
  const std::vector<uint8_t> white(size_t(100) * 17, 255);
  ASSERT_TRUE(ImgWriteRect(m_doc.record->objects->bitmap, 0, 0, 33, 17, 100, white.data(), 0));
  ASSERT_FALSE(PixelsOf(m_doc.record->objects->bitmap) == before);
  ASSERT_TRUE(CRestoreCheckpointCommand::CanRun(&m_doc));
  ASSERT_EQ((new CRestoreCheckpointCommand(&m_doc))->Run(0), 1);
  EXPECT_TRUE(PixelsOf(m_doc.record->objects->bitmap) == before);
  EXPECT_STREQ(m_doc.record->fileName, "/somewhere/picture.png");
  EXPECT_EQ(m_doc.record->formatId, 0x322);
  EXPECT_TRUE(DocHasCheckpoint(m_doc.record));
}

TEST_F(Checkpoint, ACheckpointThatCannotBeWrittenKeepsThePreviousOne) {
  const std::vector<uint8_t> first = PixelsOf(m_doc.record->objects->bitmap);
  ASSERT_EQ((new CCheckpointCommand(&m_doc))->Run(0), 1);
  const std::vector<uint8_t> white(size_t(100) * 17, 255);
  ASSERT_TRUE(ImgWriteRect(m_doc.record->objects->bitmap, 0, 0, 33, 17, 100, white.data(), 0));
  // The disk is full for the second checkpoint.
  FileSetWriteLimit(0);
  CCheckpointCommand* second = new CCheckpointCommand(&m_doc);
  const int taken = second->Run(0);
  FileSetWriteLimit(-1);
  EXPECT_EQ(taken, 0);
  if (!taken) delete second;
  ASSERT_TRUE(CRestoreCheckpointCommand::CanRun(&m_doc)) << "the first checkpoint is still there";
  ASSERT_EQ((new CRestoreCheckpointCommand(&m_doc))->Run(0), 1);
  EXPECT_TRUE(PixelsOf(m_doc.record->objects->bitmap) == first);
}

// A selection lifted and moved when the checkpoint is taken is merged into the image first, so
// that the checkpoint holds what the user sees and returning to it loses nothing.
TEST_F(Checkpoint, ASelectionFloatingAtTheCheckpointComesBackInTheImage) {
  DocRecord* record = m_doc.record;
  const RectL area = {2, 9, 9, 2};
  ImageHeader* mask = DocGetMask(record, 1, 0);
  const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  DrawContext* ctx = CtxCreate();
  ASSERT_EQ(ImgPaintRect(ctx, mask, &area, &open), 1);
  CtxFree(ctx);
  record->maskBounds = area;
  DocAttachMask(record, nullptr);
  auto* lift = new CFloatSelectionCommand(&m_doc);
  lift->x = 20;
  lift->y = 4;
  ASSERT_EQ(lift->Run(0), 1);
  ASSERT_NE(record->floating, nullptr);
  const std::vector<uint8_t> cutOut = PixelsOf(record->objects->bitmap);

  ASSERT_EQ((new CCheckpointCommand(&m_doc))->Run(0), 1);
  EXPECT_EQ(m_doc.record->floating, nullptr);
  const std::vector<uint8_t> shown = PixelsOf(m_doc.record->objects->bitmap);
  EXPECT_FALSE(shown == cutOut) << "the moved selection is in the image";
  ASSERT_EQ((new CRestoreCheckpointCommand(&m_doc))->Run(0), 1);
  EXPECT_TRUE(PixelsOf(m_doc.record->objects->bitmap) == shown);
}

}  // namespace
