// The clipboard commands with another program: a copy made in the program is read by xclip as
// PNG, its picture rendered only when xclip asks, a PNG that xclip puts there pastes in, and so
// does its text, as a text object.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/object_node.h"
#include "document/transfer/clip_owner.h"
#include "document/transfer/clip_record.h"
#include "platform/gdi/png.h"
#include "platform/gdi/surface.h"
#include "platform/user/clipboard.h"
#include "tools/text_layout.h"
#include "raster/image_rec.h"
#include "tests/document/docclass/pixel_fixture.h"
#include "tests/platform/kernel/temp_folder.h"
#include "tests/platform/user/x11/x11_fixture.h"

namespace cmd_test {
namespace {

// The 24-bit bytes of an area (rows bottom-up, blue, green, red) as a picture.
Surface PictureOf(const std::vector<uint8_t>& bgr, int width, int height) {
  Surface s;
  SurfaceInit(&s, width, height, 32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &bgr[3 * (size_t(height - 1 - y) * width + x)];
      SurfaceRow(s, y)[x] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  return s;
}

bool SamePixels(const Surface& a, const Surface& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if ((SurfaceRow(a, y)[x] & 0xFFFFFF) != (SurfaceRow(b, y)[x] & 0xFFFFFF)) return false;
  return true;
}

// Runs xclip on a thread of its own while this thread answers the clipboard's requests.
int XclipWhilePumping(const std::vector<std::string>& args, std::string* output = nullptr) {
  const DWORD thread = GetCurrentThreadId();
  std::atomic<bool> done{false};
  int rc = -1;
  std::thread tool([&] {
    rc = RunTool(args, output);
    done = true;
    PostThreadMessageA(thread, WM_NULL, 0, 0);
  });
  const bool ended = PumpUntil([&done] { return done.load(); });
  tool.join();
  return ended ? rc : -1;
}

Window SelectionOwner() {
  const XConnection d = ConnectX();
  return d ? XGetSelectionOwner(d.get(), XInternAtom(d.get(), "CLIPBOARD", False)) : None;
}

// xclip offers the PNG bytes as another program's picture; true once it owns the clipboard.
bool XclipOffersPng(const std::vector<uint8_t>& bytes, const TempFolder& folder) {
  const std::string path = folder.File("theirs.png");
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  const Window before = SelectionOwner();
  if (RunTool({"xclip", "-selection", "clipboard", "-t", "image/png", "-i", path}) != 0)
    return false;
  return PumpUntil([before] {
    const Window now = SelectionOwner();
    return now != None && now != before && !ClipOwnsClipboard();
  });
}

class ClipboardX11 : public PixelUndoTest {
 protected:
  void SetUp() override {
    ASSERT_NE(InstallX11(), nullptr);
    PixelUndoTest::SetUp();
  }
  void TearDown() override {
    ClipOwnerClose();
    if (g_clipRecord) DocFree(&g_clipRecord);
    PixelUndoTest::TearDown();
  }
};

TEST_F(ClipboardX11, ACopyReachesAnotherProgramAsPngAndItsPngPastesIn) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  const RectL area = {5, 20, 16, 11};
  MaskRect(doc->record, area);
  const Surface copied = PictureOf(AreaBytes(doc->record->objects->bitmap, area), 12, 10);
  doc->OnEditCopy();
  ASSERT_TRUE(ClipOwnsClipboard());
  std::string png;
  ASSERT_EQ(XclipWhilePumping({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}, &png),
            0);
  Surface seen;
  ASSERT_TRUE(PngDecode(png.data(), png.size(), &seen, nullptr));
  EXPECT_TRUE(SamePixels(seen, copied)) << "xclip reads the copied area";

  // A picture of another program, put there by xclip, pastes in as a new object.
  Surface theirs;
  SurfaceInit(&theirs, 13, 7, 32);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x)
      SurfaceRow(theirs, y)[x] = uint32_t(x * 19) << 16 | uint32_t(y * 31) << 8 | 0x55;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(PngEncode(theirs, nullptr, &bytes));
  const TempFolder folder;
  ASSERT_TRUE(XclipOffersPng(bytes, folder));
  CImageDocument* other = NewImageDocument(IMG_RGB24, 50, 40);
  other->OnEditPaste();
  ASSERT_EQ(DocCountObjects(other->record), 2);
  const ObjectNode* pasted = other->record->objects->next;
  EXPECT_EQ(RectWidth(pasted->rect), 13);
  EXPECT_EQ(RectHeight(pasted->rect), 7);
  EXPECT_TRUE(SamePixels(PictureOf(AreaBytes(pasted->bitmap, {0, 6, 12, 0}), 13, 7), theirs));
  // The document the copy came from no longer pastes at the copy's place: it is not the copy.
  doc->OnEditPaste();
  ASSERT_EQ(DocCountObjects(doc->record), 2);
  EXPECT_EQ(doc->record->objects->next->rect.x0, 14);
  EXPECT_EQ(doc->record->objects->next->rect.bottom, 12);
}

// A cut is offered to other programs as a PNG of the area it took, the area is left to the
// paper, and undo and redo give each state back exactly.
TEST_F(ClipboardX11, ACutReachesAnotherProgramAsPngAndUndoesToTheSamePixels) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  ImageHeader* base = doc->record->objects->bitmap;
  const RectL area = {5, 20, 16, 11};
  MaskRect(doc->record, area);
  const uint64_t before = ImageHash(base);
  const Surface cut = PictureOf(AreaBytes(base, area), 12, 10);
  doc->OnEditCut();
  ASSERT_TRUE(ClipOwnsClipboard());
  const std::vector<uint8_t> paper(12 * 10 * 3, 255);
  EXPECT_EQ(AreaBytes(base, area), paper);
  const uint64_t after = ImageHash(base);
  std::string targets, png;
  ASSERT_EQ(XclipWhilePumping({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"},
                              &targets),
            0);
  EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;
  ASSERT_EQ(XclipWhilePumping({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}, &png),
            0);
  Surface seen;
  std::vector<uint8_t> alpha;
  ASSERT_TRUE(PngDecode(png.data(), png.size(), &seen, &alpha));
  EXPECT_TRUE(SamePixels(seen, cut)) << "the cut area, 12 x 10";
  EXPECT_TRUE(alpha.empty()) << "an area of the image is opaque";
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(ImageHash(base), before) << round;
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(ImageHash(base), after) << round;
  }
}

// A picture with transparency from another program comes in at its size with the colours of
// its pixels, as a picture of another program is taken: whole.
TEST_F(ClipboardX11, APictureWithTransparencyPastesAtItsSizeWithItsColours) {
  Surface theirs;
  SurfaceInit(&theirs, 11, 6, 32);
  std::vector<uint8_t> alpha(11 * 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 11; ++x) {
      SurfaceRow(theirs, y)[x] = uint32_t(20 + x * 21) << 16 | uint32_t(40 + y * 33) << 8 | 0x66;
      alpha[size_t(y) * 11 + x] = uint8_t(x < 5 ? 255 : x * 20);
    }
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(PngEncode(theirs, alpha.data(), &bytes));
  const TempFolder folder;
  ASSERT_TRUE(XclipOffersPng(bytes, folder));
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 50, 40);
  doc->OnEditPaste();
  ASSERT_EQ(DocCountObjects(doc->record), 2);
  const ObjectNode* pasted = doc->record->objects->next;
  EXPECT_EQ(RectWidth(pasted->rect), 11);
  EXPECT_EQ(RectHeight(pasted->rect), 6);
  EXPECT_TRUE(SamePixels(PictureOf(AreaBytes(pasted->bitmap, {0, 5, 10, 0}), 11, 6), theirs));
}

TEST_F(ClipboardX11, TextThatXclipPutsTherePastesAsATextObject) {
  const TempFolder folder;
  const std::string path = folder.File("theirs.txt");
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("Limn\nText \xC3\xA9", f);
  std::fclose(f);
  const Window before = SelectionOwner();
  ASSERT_EQ(RunTool({"xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-i", path}), 0);
  ASSERT_TRUE(PumpUntil([before] {
    const Window now = SelectionOwner();
    return now != None && now != before;
  }));
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 120, 80);
  doc->OnEditPaste();
  ASSERT_EQ(DocCountObjects(doc->record), 2);
  const ObjectNode* pasted = doc->record->objects->next;
  ASSERT_NE(pasted->textCodes, nullptr);
  int count = 0;
  while (pasted->textCodes[count]) ++count;
  EXPECT_EQ(TextCodesToUtf8(pasted->textCodes, count), "Limn\rText \xC3\xA9")
      << "the line ends once, the accent kept";
}

}  // namespace
}  // namespace cmd_test
