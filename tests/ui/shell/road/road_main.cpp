// The test program, or with "--second-instance shared other" a second instance of the
// application: it opens `other` and `shared`, paints `shared` over in one colour, saves it in
// place and ends. Its exit code says how far it came (0: all of it).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "framework/doc/app.h"
#include "platform/kernel/modules.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "tests/ui/shell/road/road_fixture.h"

namespace {

int SecondInstance(const char* shared, const char* other) {
  TestImageApp app;
  if (!AfxWinInit(GetModuleHandleA(nullptr), "", 1) || !app.InitInstance()) return 2;
  auto* doc = static_cast<CImageDocument*>(app.OpenDocumentFile(other));
  if (doc) doc = static_cast<CImageDocument*>(app.OpenDocumentFile(shared));
  if (doc == nullptr || doc->record == nullptr) return 3;
  ImageHeader* image = doc->record->objects->bitmap;
  const std::vector<uint8_t> row(size_t(image->width) * 3, SECOND_INSTANCE_BYTE);
  for (int32_t y = 0; y < image->height; ++y)
    if (!ImgWriteRect(image, 0, y, image->width, 1, int32_t(row.size()), row.data(), 0)) return 4;
  DocSetModified(doc->record, 1);
  if (!doc->DoSave(doc->GetPathName())) return 5;
  app.m_pMainWnd->DestroyWindow();
  return app.ExitInstance() == 0 ? 0 : 6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--second-instance") == 0)
    return SecondInstance(argv[2], argv[3]);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
