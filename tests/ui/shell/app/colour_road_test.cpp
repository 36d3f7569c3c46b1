// The effects that ask nothing on the main road: Effects > Desaturate, Self Composite and the
// automatic Levels, each run from its menu row on an opened photo, leave what the engine makes
// of the photo, and Edit Undo gives the photo back.
#include <functional>
#include <string>
#include <vector>

#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/hue_sat_light.h"
#include "effects/engine/level_tables.h"
#include "effects/engine/tone_tables.h"
#include "raster/composite/composite.h"
#include "raster/composite/histogram.h"
#include "raster/image.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/document_commands.h"

namespace {

using Engine = std::function<void(ImageHeader* out, ImageHeader* photo)>;

void RunDescriptor(ImageHeader* out, ImageHeader* photo, EffectDesc* desc) {
  RectL all;
  RectOfImage(&all, photo);
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(FxRun(out, photo, &all, &all, &all, desc, nullptr), FX_DONE);
  FxFree(desc);
}

// What the engine makes of a copy of the photo.
std::vector<uint8_t> EngineOutput(DocRecord* record, const Engine& engine) {
  ImageHeader* base = record->objects->bitmap;
  const auto copy = [&] {
    ImageHeader* image = ImgCreate(base->type, base->width, base->height, 0, 0, IMG_STORE_TILES,
                                   nullptr, nullptr);
    ImgComposite(nullptr, image, 0, 0, base->width, base->height, nullptr, base, 0, 0,
                 base->width, base->height, nullptr, COMP_PLAIN);
    return image;
  };
  ImageHeader* photo = copy();
  ImageHeader* out = copy();
  engine(out, photo);
  DocRecord view = {};
  ObjectNode node = {};
  node.bitmap = out;
  view.objects = &node;
  std::vector<uint8_t> pixels = BasePixels(&view);
  ImgFree(out);
  ImgFree(photo);
  return pixels;
}

TEST_F(MainRoad, TheEffectsThatAskNothingRunFromTheMenuAndUndo) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  const std::vector<uint8_t> photo = BasePixels(record);
  struct Case {
    const char* what;
    UINT row;
    Engine engine;
  };
  const Case cases[] = {
      {"desaturate", CMD_ID_EFFECT_FIRST + 1,
       [](ImageHeader* out, ImageHeader* in) {
         RunDescriptor(out, in, FxCreateHueSatLight(in->type, 0, -100, 0));
       }},
      {"self composite", CMD_ID_EFFECT_FIRST + 0,
       [](ImageHeader* out, ImageHeader* in) {
         EXPECT_EQ(ImgComposite(nullptr, out, 0, 0, in->width, in->height, nullptr, in, 0, 0,
                                in->width, in->height, nullptr, 6),
                   1);
       }},
      {"automatic levels", CMD_ID_EFFECT_FIRST + 68,
       [](ImageHeader* out, ImageHeader* in) {
         uint32_t counts[HIST_COUNTERS] = {};
         uint32_t total = 0;
         HistogramRequest request = {};
         request.image = in;
         RectOfImage(&request.area, in);
         request.counts = counts;
         request.total = &total;
         ASSERT_EQ(ImgHistogram(request), 1);
         uint8_t tables[FX_TABLE_BYTES];
         FxBuildAutoLevelTables(tables, in->type, counts, 5, 5);
         RunDescriptor(out, in, FxCreateTableMap(in->type, tables));
       }},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> expected = EngineOutput(record, c.engine);
    if (c.row != CMD_ID_EFFECT_FIRST + 0) ASSERT_NE(expected, photo) << c.what;
    ASSERT_EQ(DocumentCommand(doc, c.row, CN_COMMAND, nullptr, 0), 1) << c.what;
    while (doc->IsBusy()) AfxGetApp()->PumpMessage();
    Pump();
    EXPECT_EQ(BasePixels(record), expected) << c.what;
    EXPECT_TRUE(g_boxes.empty()) << c.what;
    CtrlKey('Z');
    EXPECT_EQ(BasePixels(record), photo) << c.what;
  }
}

}  // namespace
