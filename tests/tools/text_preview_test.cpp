#include <gtest/gtest.h>

#include "color/color_rec.h"
#include "document/doc_record.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "tools/text_tool.h"

namespace {

struct PreviewCase {
  int red, green, blue;
};

// The typed text shows in the paint colour, red as red and blue as blue, with or without a
// document to hold it.
TEST(TextPreview, ShowsThePaintColour) {
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  DocRecord* record = DocFromBitmap(ImgCreate(IMG_RGB24, 8, 8, 0, 0, 2, &white, nullptr));
  ASSERT_NE(record, nullptr);
  DrawContext* ctx = CtxCreate();
  ASSERT_NE(ctx, nullptr);
  const PreviewCase cases[] = {{255, 0, 0}, {0, 0, 255}, {10, 120, 230}};
  for (const PreviewCase& c : cases) {
    const ColorRec paint = ClrPlain(CLR_RGB, c.blue, c.green, c.red, 0);
    CtxSetForeColor(nullptr, ctx, &paint);
    for (DocRecord* document : {record, static_cast<DocRecord*>(nullptr)})
      EXPECT_EQ(TextPreviewColor(ctx, document), RGB(c.red, c.green, c.blue))
          << c.red << ", " << c.green << ", " << c.blue << (document ? " in a document" : "");
  }
  CtxFree(ctx);
  DocFree(&record);
}

}  // namespace
