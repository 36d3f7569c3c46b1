/*
 * Builds the test document, reduces records to comparable hashes and reads back the newest
 * recorded call. SetUp copies the shell's hooks and replaces the one that opens document windows,
 * so a command's new documents land in a static list instead. TearDown deletes those documents and
 * puts the earlier hooks back, so the two must run as a pair around each test.
 */
#include "tests/document/docclass/whole_image_fixture.h"

#include "automation/command_history.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/object_node.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/transfer.h"

namespace cmd_test {

namespace {

ShellHooks g_hooks;
const ShellHooks* g_previous = nullptr;

// The list owns the document from here until TearDown; the newest one opened becomes the active
// one.
int KeepOpened(DocRecord* record) {
  auto* doc = new CImageDocument;
  doc->record = record;
  record->document = doc;
  WholeImageTest::Opened().push_back(doc);
  Shell().active = doc;
  return 1;
}

}  // namespace

bool RecordPrint::operator==(const RecordPrint& o) const {
  if (rects.size() != o.rects.size()) return false;
  for (size_t i = 0; i < rects.size(); ++i) {
    if (!RectEqual(&rects[i], &o.rects[i])) return false;
  }
  return width == o.width && height == o.height && mode == o.mode && base == o.base &&
         objects == o.objects && mask == o.mask;
}

RecordPrint PrintOf(DocRecord* record) {
  RecordPrint print = {record->width, record->height, record->colorMode,
                       ImageHash(record->objects->bitmap), {}, {}, 0};
  for (ObjectNode* node = record->objects->next; node; node = node->next) {
    print.rects.push_back(node->rect);
    print.objects.push_back(ImageHash(node->bitmap));
    // A node's mask hash follows its bitmap hash, so objects can outnumber rects: two nodes, one
    // of them masked, give 2 rects and 3 hashes.
    if (node->nodeMask) print.objects.push_back(ImageHash(node->nodeMask));
  }
  print.mask = record->mask ? ImageHash(record->mask) : 0;
  return print;
}

RecordedCall NewestCall(CImageDocument* doc) {
  RecordedCall call;
  const INT_PTR count = doc->history->GetCount();
  if (count == 0) return call;
  CHistoryEntry* entry = doc->history->EntryAt(count - 1);
  call.id = entry->DispatchId();
  for (UINT i = 0; i < entry->ArgumentCount(); ++i) {
    VARIANT v = {};
    entry->GetArgument(i, &v);
    // 16-bit integers are widened; a genuine -1 looks the same as an argument of another type.
    call.args.push_back(v.vt == VT_I4 ? v.lVal : v.vt == VT_I2 ? v.iVal : -1);
    VariantClear(&v);
  }
  return call;
}

std::vector<uint8_t> PixelAt(ImageHeader* image, int32_t x, int32_t y) {
  // Both corners are inclusive, so equal corners span exactly one pixel.
  return AreaBytes(image, {x, y, x, y});
}

std::vector<CImageDocument*>& WholeImageTest::Opened() {
  static std::vector<CImageDocument*> opened;
  return opened;
}

void WholeImageTest::SetUp() {
  PixelUndoTest::SetUp();
  // Setting null first is how the current hooks are obtained for copying.
  g_previous = ShellSetHooks(nullptr);
  g_hooks = g_previous ? *g_previous : ShellHooks{};
  g_hooks.openDocWindow = KeepOpened;
  ShellSetHooks(&g_hooks);
}

void WholeImageTest::TearDown() {
  for (CImageDocument* doc : Opened()) delete doc;
  Opened().clear();
  Shell().active = nullptr;
  ShellSetHooks(g_previous);
  PixelUndoTest::TearDown();
}

CImageDocument* WholeImageTest::ThreeLayerDocument(int32_t width, int32_t height) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, width, height, 7);
  DocRecord* record = doc->record;
  // Rows count up from the bottom: height 30 gives {0, 29, 9, 20}, a 10 x 10 square.
  AddRandomObject(record, {0, height - 1, 9, height - 10}, 11, false);
  AddRandomObject(record, {12, 14, 21, 6}, 13, true);
  ImageHeader* mask = DocGetMask(record, 1, 0);
  const RectL masked = {4, 20, 24, 2};
  const ColorRec level = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  ImgPaintRectSolid(nullptr, mask, &masked, &level);
  DocRedrawMaskAnew(nullptr, record, 0);
  DocMaskChanged(record);
  return doc;
}

}  // namespace cmd_test
