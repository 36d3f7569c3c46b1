// The native format through the windows: a photo's whole selection floated to an object,
// duplicated and the copy moved, saved by Save As in the native format, closed and opened again
// by the open dialog; the objects come back in their places, the document draws what it drew
// before, and the opened document has no history and no changes.
#include <cstring>
#include <string>
#include <vector>

#include "document/commands/command.h"
#include "document/commands/mask_ids.h"
#include "document/commands/object_geometry_commands.h"
#include "document/commands/object_ids.h"
#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "document/render.h"
#include "framework/doc/frame.h"
#include "framework/wnd/fw_ids.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/key_steps.h"
#include "tests/raster/rect_print.h"
#include "tests/ui/shell/app/file_dialog_keys.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "raster/image.h"
#include "raster/rect.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/accessors.h"
#include "tools/object_pick_tool.h"

namespace {

constexpr int32_t FORMAT_NATIVE = 0x707;

// The document's visible nodes drawn over black, row by row (the view's frames of selected
// objects move with the clock, so the screen is not compared).
std::vector<uint8_t> Rendered(DocRecord* record) {
  const RectL& r = record->objects->rect;
  ImageHeader* image = ImgCreate(IMG_RGB24, RectWidth(r), RectHeight(r), 0, 0, IMG_STORE_STRIP,
                                 nullptr, nullptr);
  std::vector<uint8_t> pixels;
  if (image && DocRender(image, 0, 0, record, nullptr, DOC_RENDER_VISIBLE, DOC_BACK_BLACK) == 1)
    for (int32_t y = 0; y < image->height; ++y) {
      const uint8_t* row = ImgPixelAddress(image, 0, y);
      pixels.insert(pixels.end(), row, row + image->width * 3);
    }
  ImgFree(image);
  return pixels;
}

std::vector<RectL> ObjectRects(const DocRecord* record) {
  std::vector<RectL> rects;
  for (const ObjectNode* node = record->objects; node; node = node->next) rects.push_back(node->rect);
  return rects;
}

// The main road with its document closed and the saved file opened again by the open dialog.
class NativeRoad : public MainRoad {
 protected:
  void Pump() {
    for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);) app_->PumpMessage();
  }
  // The document opened from `path` once the active one has closed; null when either failed.
  CImageDocument* CloseAndOpen(const std::string& path) {
    SendFrameCommand(ID_FILE_CLOSE);
    Pump();
    EXPECT_EQ(DocumentCount(), 0);
    Steps({Type(path.c_str()), Press(VK_RETURN)});
    app_->FileOpenCommand();
    Pump();
    return DocumentCount() == 1 ? app_->GetActiveDocument() : nullptr;
  }
};

TEST_F(NativeRoad, ObjectsSavedInTheNativeFormatOpenAgainAsTheyWere) {
  const std::string photo = WritePhoto(160, 120, "photo.png");
  SetPreference("ObjectOption", "0");
  ASSERT_TRUE(Start(photo));
  for (UINT id : {ID_CMD_MASK_ALL, OBJ_ID_FLOAT_TO_OBJECT, OBJ_ID_DUPLICATE}) {
    SendFrameCommand(id);
    Pump();
  }
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(DocCountObjects(doc->record), 3);
  auto* move = new CMoveObjectsCommand(doc);
  move->dx = 30;
  move->dy = -20;
  ASSERT_EQ(move->Run(RUN_COMMIT), 1);
  Pump();
  const std::vector<RectL> places = ObjectRects(doc->record);
  ASSERT_FALSE(places[1] == places[2]);
  const std::vector<uint8_t> shown = Rendered(doc->record);
  ASSERT_FALSE(shown.empty());

  const std::string path = folder_.string() + "/objects.lmn";
  Steps({NameAndType(folder_.string() + "/objects.xyz", FORMAT_NATIVE), Press(VK_RETURN)});
  SendFrameCommand(ID_FILE_SAVE_AS);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();

  CImageDocument* opened = CloseAndOpen(path);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(std::string(opened->GetPathName().GetString()), path);
  EXPECT_EQ(ObjectRects(opened->record), places);
  EXPECT_EQ(Rendered(opened->record) == shown, true);
  // The history starts at the open, which undoes nothing.
  for (POSITION pos = opened->undoList.GetHeadPosition(); pos;) {
    const CCommand* entry = opened->undoList.GetNext(pos);
    EXPECT_EQ(entry->undoRecord, nullptr) << entry->GetRuntimeClass()->m_lpszClassName;
  }
  EXPECT_LE(opened->undoList.GetCount(), 1);
  EXPECT_EQ(opened->GetRedoTop(), nullptr);
  EXPECT_FALSE(opened->IsModified());
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
  // The copy was saved selected: the pick tool shows its handles at once, and again when its
  // window becomes active after another's.
  const auto pick = [] { return dynamic_cast<CObjectPickTool*>(GetCurrentTool()); };
  ASSERT_NE(pick(), nullptr);
  EXPECT_EQ(pick()->m_handlesShown, 1);
  EXPECT_EQ(pick()->m_bounds, places[2]);
  Steps({Type(photo.c_str()), Press(VK_RETURN)});
  app_->FileOpenCommand();
  Pump();
  ASSERT_NE(app_->GetActiveDocument(), opened);
  ASSERT_NE(pick(), nullptr);
  EXPECT_EQ(pick()->m_handlesShown, 0);
  POSITION at = opened->GetFirstViewPosition();
  opened->GetNextView(at)->GetParentFrame()->ActivateFrame();
  Pump();
  ASSERT_EQ(app_->GetActiveDocument(), opened);
  EXPECT_EQ(pick()->m_handlesShown, 1);
}

// A floating selection painted on before the save: File Save As in the native format writes the
// painted pixels, and the document opened again shows them.
TEST_F(NativeRoad, APaintedFloatingSelectionIsSavedWithTheImage) {
  const std::string photo = WritePhoto(64, 48, "floating.png");
  ASSERT_TRUE(Start(photo));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  MaskRect(doc, {8, 40, 40, 8});
  SendFrameCommand(ID_CMD_MASK_FLOAT_MERGE);
  Pump();
  ObjectNode* floating = doc->record->floating;
  ASSERT_NE(floating, nullptr);
  // The stroke: the floating object's pixels painted white.
  ImageHeader* bitmap = floating->bitmap;
  for (int32_t y = 0; y < bitmap->height; ++y)
    std::memset(ImgPixelAddress(bitmap, 0, y), 0xff, size_t(bitmap->width) * 3);
  DocSetModified(doc->record, 1);
  doc->SetModifiedFlag(TRUE);

  const std::string path = folder_.string() + "/floating.lmn";
  Steps({NameAndType(path, FORMAT_NATIVE), Press(VK_RETURN)});
  SendFrameCommand(ID_FILE_SAVE_AS);
  Pump();
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
  ASSERT_FALSE(doc->IsModified());
  // The merge made for the file is taken back: the selection still floats.
  EXPECT_NE(doc->record->floating, nullptr);
  const std::vector<uint8_t> shown = Rendered(doc->record);

  CImageDocument* opened = CloseAndOpen(path);
  ASSERT_NE(opened, nullptr);
  const std::vector<uint8_t> reopened = Rendered(opened->record);
  ASSERT_EQ(reopened.size(), size_t(64 * 48 * 3));
  EXPECT_EQ(reopened == shown, true);
  // The middle of the floated area is white.
  const uint8_t* mid = &reopened[(size_t(24) * 64 + 24) * 3];
  EXPECT_EQ(int(mid[0]) + mid[1] + mid[2], 3 * 255);
}

}  // namespace
