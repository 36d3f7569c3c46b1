// A recorded image stamp stroke plays back with the cells of its sheet it stamped and their
// order, whatever the stored settings of the tool that plays it.
#include <string>
#include <vector>

#include "document/doc_list_grid.h"
#include "io/export/export_run.h"
#include "raster/image.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tests/ui/shell/app/sweep_documents.h"
#include "tools/brushes/stamp_stroke_engine.h"
#include "tools/settings/pages/image_lists.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"
#include "ui/shell/image_app.h"

namespace {

constexpr int32_t FORMAT_NATIVE = 0x707;

class StampScript : public MaskTools {};

TEST_F(StampScript, AStrokePlaysTheCellsAndOrderItStamped) {
  // A sheet of two patterned cells side by side.
  const std::string sheetPath = (folder_ / "cells.lmn").string();
  DocRecord* sheet = PlainRecord(IMG_RGB24, 40, 20, ClrPlain(CLR_RGB, 20, 20, 220, 0), "cells.lmn");
  ASSERT_NE(sheet, nullptr);
  SweepPattern(sheet->objects->bitmap, 5);
  DocSetListGrid(sheet, {1, 2, 2, LIST_KIND_PLAIN});
  ASSERT_EQ(ExportFile(sheetPath.c_str(), nullptr, FORMAT_NATIVE, 0, sheet, 0, 0), 1);
  DocFree(&sheet);
  Select(TOOL_IMAGE_STAMP);
  ToolState* s = GetToolState();
  ASSERT_TRUE(ImageListLoad(g_hwndMain, s, sheetPath.c_str()));
  s->nib.spacing = 100;
  s->stampMode = STAMP_SEQUENCE;
  s->stampFirst = 1;
  s->stampLast = 2;
  RefreshCurrentTool();
  const std::vector<uint8_t> before = Pixels();
  const INT_PTR first = doc_->history->GetCount();
  Drag({10, 50}, {90, 50});
  const std::vector<uint8_t> painted = Pixels();
  ASSERT_NE(painted, before);
  const auto script = Script(first);
  ASSERT_EQ(doc_->Undo(), 1);
  // The tool's stored settings stamp the first cell alone, in no order.
  s->stampMode = 0;
  s->stampLast = 1;
  ToolStateSave(s);
  PlayBack(*script);
  EXPECT_EQ(Pixels(), painted);
}

}  // namespace
