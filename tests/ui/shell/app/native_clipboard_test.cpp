// The objects the program puts on the clipboard in its own format, read as another running copy
// of the program reads them once the copy's owner is gone: each object with its mask and place,
// pasted as objects or as a new document; damaged bytes paste nothing.
#include <cstring>
#include <vector>

#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "document/tool_ids.h"
#include "document/transfer/clip_native.h"
#include "document/transfer/clip_owner.h"
#include "document/transfer/clip_record.h"
#include "document/commands/clipboard_commands.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "raster/transfer.h"
#include "tests/platform/user/clipboard_offer.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/sweep_documents.h"

namespace {

// The rows of an image, bottom first.
std::vector<uint8_t> Pixels(ImageHeader* image) {
  const int32_t stride = int32_t(ImgRowBytesFor(image->width, image->bitsPerPixel));
  std::vector<uint8_t> bytes(size_t(stride) * image->height);
  const ImgReadRequest read = {image, 0, 0, image->width, image->height, bytes.data()};
  EXPECT_EQ(ImgReadRect(&read), 1);
  return bytes;
}

// The clipboard's bytes of the program's own format, rendered by the program.
std::vector<uint8_t> NativeBytes() {
  std::vector<uint8_t> bytes;
  if (!OpenClipboard(0)) return bytes;
  if (const HGLOBAL block = GetClipboardData(g_clipFormat125)) {
    const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
    if (p) bytes.assign(p, p + GlobalSize(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return bytes;
}

// The bytes on the clipboard in the program's own format as another program's: the program's
// copy is gone.
void OfferAsAnotherCopy(const std::vector<uint8_t>& bytes) {
  ClipOwnerClose();
  DocFree(&g_clipRecord);
  ClipboardOffer(g_clipFormat125, bytes);
}

TEST_F(MainRoad, ObjectsInTheProgramsOwnFormatPasteInAnotherCopyWithTheirMasks) {
  ASSERT_TRUE(Start(WritePhoto(120, 90)));
  ASSERT_NE(g_clipFormat125, 0u);
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  SweepAddObject(record, {10, 39, 49, 20}, 3);
  SweepAddObject(record, {60, 59, 89, 30}, 5);
  g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(TOOL_OBJECT_PICK, 1), 0);
  Pump();
  doc->OnEditCopy();
  ASSERT_TRUE(ClipOwnsClipboard());
  const std::vector<uint8_t> bytes = NativeBytes();
  ASSERT_FALSE(bytes.empty());
  OfferAsAnotherCopy(bytes);

  // Pasted into the document, both objects come in above the two, in their order, at their
  // distance from each other, with their pixels and masks.
  doc->OnEditPaste();
  ASSERT_EQ(DocCountObjects(record), 5);
  ObjectNode* first = record->objects->next;
  ObjectNode* second = first->next;
  for (int i = 0; i < 2; ++i) {
    ObjectNode* source = i == 0 ? first : second;
    ObjectNode* pasted = i == 0 ? second->next : second->next->next;
    EXPECT_EQ(Pixels(pasted->bitmap), Pixels(source->bitmap)) << i;
    ASSERT_NE(pasted->nodeMask, nullptr) << i;
    EXPECT_EQ(Pixels(pasted->nodeMask), Pixels(source->nodeMask)) << i;
  }
  const ObjectNode* a = second->next;
  const ObjectNode* b = a->next;
  EXPECT_EQ(b->rect.x0 - a->rect.x0, 50);
  EXPECT_EQ(b->rect.bottom - a->rect.bottom, 10);

  // As a new document: a base of the objects' bounds and the two objects.
  const std::vector<uint8_t> firstMask = Pixels(first->nodeMask);
  EXPECT_EQ(PasteAsNewDocument(), 1);
  CImageDocument* made = app_->GetActiveDocument();
  ASSERT_NE(made, doc);
  EXPECT_EQ(made->record->width, 80);
  EXPECT_EQ(made->record->height, 40);
  ASSERT_EQ(DocCountObjects(made->record), 3);
  EXPECT_EQ(Pixels(made->record->objects->next->nodeMask), firstMask);

  // Damaged bytes are nothing to paste.
  std::vector<uint8_t> damaged(bytes.begin(), bytes.begin() + bytes.size() / 2);
  OfferAsAnotherCopy(damaged);
  doc->OnEditPaste();
  EXPECT_EQ(DocCountObjects(record), 5);
}

}  // namespace
