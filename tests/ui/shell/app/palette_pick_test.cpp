// A colour the eyedropper picks on a paletted document, painted on documents of every mode: the
// brush, the rectangle, the colour replace brush and the fill paint the picked entry's own colour
// on RGB, grey and CMYK documents and on one of another palette, and its index on the document
// it came from; once that document is closed the current colours and the colour panel still
// hold the entry's colour. Colours chosen while one document window is active reach the
// windows opened before: the brush paints the picked colour there, the eraser the paper colour.
#include <cstdint>
#include <cstring>
#include <string>

#include "color/convert.h"
#include "document/composite.h"
#include "document/docclass/image_document.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "framework/doc/frame.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/painting/pixel_paint.h"
#include "raster/palettes/palette.h"
#include "raster/pixel.h"
#include "tests/ui/shell/app/panel_fixture.h"
#include "tests/ui/shell/app/tool_road.h"
#include "tools/eyedropper_tool.h"
#include "tools/settings/fill_settings.h"
#include "tools/tool_state.h"
#include "ui/shell/color_panel.h"
#include "ui/shell/preferences.h"
#include "ui/shell/tools.h"

namespace {

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);

// Blue, green, red of eight distinct entries; entry 0 white.
constexpr uint8_t kEntries[8][3] = {{255, 255, 255}, {0, 0, 0},    {200, 40, 10}, {30, 160, 220},
                                    {90, 20, 140},   {10, 210, 60}, {120, 120, 0}, {60, 60, 60}};
constexpr int kPaint = 3, kFill = 5;  // the entries picked as the paint and the fill

ColorRec Entry(int i) { return ClrPlain(CLR_RGB, kEntries[i][0], kEntries[i][1], kEntries[i][2], 0); }

// The eight entries, entry i at (i + shift) % 8; the document made of its image frees it.
PaletteRec* Palette(int shift) {
  PaletteRec* palette = PalCreate(PAL_COLORS, 8);
  for (int i = 0; i < 8; ++i)
    std::memcpy(PalEntries(palette) + 3 * ((i + shift) % 8), kEntries[i], 3);
  return palette;
}

// The colour a pixel of the image's type holds when given `colour`, as it reads back.
ColorRec Stored(const ImageHeader* like, const ColorRec& colour) {
  ImageHeader* one = like->type == IMG_PALETTED
                         ? ImgCreatePaletted(like->palette, 1, 1, 8, 1, RES_96DPI, RES_96DPI, 2,
                                             nullptr, nullptr)
                         : ImgCreate(like->type, 1, 1, RES_96DPI, RES_96DPI, 2, nullptr, nullptr);
  ColorRec out = {};
  ImgPutPixel(one, 0, 0, &colour, 255, 0);
  ImgGetPixel(&out, one, 0, 0);
  ImgFree(one);
  return out;
}

bool Same(const ColorRec& a, const ColorRec& b) {
  return a.model == b.model && std::memcmp(a.comp, b.comp, 4) == 0;
}

std::string Text(const ColorRec& c) {
  return std::to_string(c.model) + ":" + std::to_string(c.comp[0]) + "," +
         std::to_string(c.comp[1]) + "," + std::to_string(c.comp[2]) + "," +
         std::to_string(c.comp[3]);
}

class PalettePick : public ClockedToolRoad {
 protected:
  // A window on the image, which becomes the document's.
  CImageDocument* OpenImage(ImageHeader* image) {
    DocRecord* record = DocFromBitmap(image);
    DocSetFileName(record, "picked.png");
    EXPECT_EQ(OpenDocWindow(record), 1);
    view_ = ActiveImageView();
    Pump();
    return app_->GetActiveDocument();
  }
  void Activate(CImageDocument* doc) {
    POSITION at = doc->GetFirstViewPosition();
    doc->GetNextView(at)->GetParentFrame()->ActivateFrame();
    Pump();
    view_ = ActiveImageView();
    ASSERT_EQ(app_->GetActiveDocument(), doc);
  }
  ImageHeader* Bitmap() { return app_->GetActiveDocument()->record->objects->bitmap; }
  ColorRec Pixel(int x, int y) {
    ColorRec c = {};
    ImgGetPixel(&c, Bitmap(), x, y);
    return c;
  }
  POINT Over(int x, int y) const {
    POINT device, image = {x, y};
    CtxImageToDevice(&device, view_->m_ctx, &image);
    return device;
  }
  // A left-button drag between two image pixels, apart in time from the last.
  void Drag(POINT from, POINT to, UINT key = 0) {
    const POINT a = Over(from.x, from.y), b = Over(to.x, to.y);
    HeadlessClockAdvance(1000);
    if (key) Key(key, true);
    MoveTo(a.x, a.y);
    Button(BB_LEFT, true);
    for (int i = 1; i <= 8; ++i) MoveTo(a.x + (b.x - a.x) * i / 8, a.y + (b.y - a.y) * i / 8);
    Button(BB_LEFT, false);
    if (key) Key(key, false);
  }
  // The tool with a hard, opaque, aliased nib of the size.
  void Choose(int toolId, int size) {
    app_->SelectTool(toolId);
    ToolState* s = GetToolState();
    RoundNib(s, size, 0);
    ToolStateSetAttr7102(s, 0);
    ToolStateSetAntiAlias(s, 0);
    ToolStateSetMergeModeId(s, 6350);
    if (toolId == TOOL_PAINT_FAMILY) s->nib.brushType = 1;
    if (toolId == TOOL_RECTANGLE) {
      s->fillOn = 1;
      s->asObject = 0;
      s->cornerRoundness = 0;
    }
    RefreshCurrentTool();
    Pump();
  }
};

TEST_F(PalettePick, APickedEntryPaintsItsColourEverywhereAndItsIndexAtHome) {
  HWND page = 0;
  OpenPanelList(PANEL_COLOUR, CPANEL_PICKER, &page);
  ColorPanelState* panel = ColorPanelFromWindow(page);
  ASSERT_NE(panel, nullptr);

  // The source: white, with a patch of each picked entry; the document keeps the palette.
  ImageHeader* source = ImgCreatePaletted(Palette(0), 60, 40, 8, 1, RES_96DPI, RES_96DPI, 2, nullptr, nullptr);
  ImgFill(source, 255);
  for (int y = 0; y < 10; ++y)
    for (int x = 35; x < 55; ++x) {
      const ColorRec c = Entry(x < 45 ? kPaint : kFill);
      ImgPutPixel(source, x, y, &c, 255, 0);
    }
  CImageDocument* home = OpenImage(source);
  app_->SelectTool(TOOL_EYEDROPPER);
  Pump();
  GetToolState()->sampleSize = SAMPLE_PIXEL;
  SelectCurrentColor(0, &kWhite);
  Drag({40, 5}, {40, 5});
  Drag({50, 5}, {50, 5}, VK_SHIFT);
  ColorRec paint;
  GetCurrentColor(1, &paint);
  EXPECT_TRUE(Same(paint, Entry(kPaint))) << Text(paint);
  EXPECT_TRUE(Same(CurrentFillSettings().Color(), Entry(kFill)))
      << Text(CurrentFillSettings().Color());

  struct Target {
    const char* name;
    int32_t type;  // 0: the source itself
    int shift;     // of the entries of a paletted target
  };
  const Target targets[] = {
      {"RGB", IMG_RGB24, 0}, {"grey", IMG_GRAY8, 0},   {"CMYK", IMG_CMYK32, 0},
      {"other palette", IMG_PALETTED, 3}, {"its own", 0, 0},
  };
  for (const Target& t : targets) {
    if (t.type == IMG_PALETTED) {
      ImageHeader* image = ImgCreatePaletted(Palette(t.shift), 60, 40, 8, 1, RES_96DPI, RES_96DPI, 2, nullptr, nullptr);
      ImgFill(image, 255);
      OpenImage(image);
    } else if (t.type != 0) {
      OpenImage(ImgCreate(t.type, 60, 40, RES_96DPI, RES_96DPI, 2, &kWhite, nullptr));
    } else {
      Activate(home);
    }
    const ColorRec wantPaint = Stored(Bitmap(), Entry(kPaint));
    const ColorRec wantFill = Stored(Bitmap(), Entry(kFill));
    const ColorRec white = Pixel(2, 38);
    // The colour replace brush over a patch of the paint colour gives it the paper colour.
    for (int y = 20; y < 36; ++y)
      for (int x = 30; x < 56; ++x) ImgPutPixel(Bitmap(), x, y, &wantPaint, 255, 0);
    DocAddDirtyRect(app_->GetActiveDocument()->record, nullptr);
    Choose(TOOL_COLOR_REPLACE, 8);
    ToolStateSetTolerance(GetToolState(), 10);
    RefreshCurrentTool();
    Drag({27, 28}, {58, 28});
    EXPECT_TRUE(Same(Pixel(42, 28), white)) << t.name << ": " << Text(Pixel(42, 28));
    EXPECT_TRUE(Same(Pixel(42, 21), wantPaint)) << t.name << ": beyond the nib";
    Choose(TOOL_PAINT_FAMILY, 6);
    Drag({5, 5}, {25, 5});
    EXPECT_TRUE(Same(Pixel(15, 5), wantPaint)) << t.name << ": " << Text(Pixel(15, 5));
    // The index of the picked entry at home, of the entry of its colour in another palette.
    if (t.type == 0 || t.type == IMG_PALETTED) {
      EXPECT_EQ(ImgGetByte(Bitmap(), 15, 5), (kPaint + t.shift) % 8) << t.name;
    }
    Choose(TOOL_RECTANGLE, 3);
    Drag({5, 35}, {25, 20});
    EXPECT_TRUE(Same(Pixel(6, 28), wantPaint)) << t.name << ": " << Text(Pixel(6, 28));
    EXPECT_TRUE(Same(Pixel(15, 28), wantFill)) << t.name << ": " << Text(Pixel(15, 28));
    app_->SelectTool(TOOL_FILL);
    Pump();
    Drag({58, 38}, {58, 38});
    EXPECT_TRUE(Same(Pixel(58, 38), wantFill)) << t.name << ": " << Text(Pixel(58, 38));
    if (t.type == 0 || t.type == IMG_PALETTED) {
      EXPECT_EQ(ImgGetByte(Bitmap(), 58, 38), (kFill + t.shift) % 8) << t.name;
    }
  }

  // The paletted document gone, the colours are still the entries' own.
  home->OnCloseDocument();
  Pump();
  GetCurrentColor(1, &paint);
  EXPECT_TRUE(Same(paint, Entry(kPaint))) << Text(paint);
  ColorRec shown;
  ClrConvert(&shown, CLR_RGB, &panel->colours[1]);
  EXPECT_EQ(std::memcmp(shown.comp, Entry(kPaint).comp, 3), 0) << Text(panel->colours[1]);
}

TEST_F(PalettePick, ColoursChosenOnOneDocumentReachTheWindowsOpenedBefore) {
  const ColorRec red = ClrPlain(CLR_RGB, 200, 30, 30, 0);
  const ColorRec green = ClrPlain(CLR_RGB, 30, 180, 60, 0);
  CImageDocument* other =
      OpenImage(ImgCreate(IMG_RGB24, 60, 40, RES_96DPI, RES_96DPI, 2, &kWhite, nullptr));
  ImageHeader* source = ImgCreate(IMG_RGB24, 60, 40, RES_96DPI, RES_96DPI, 2, &kWhite, nullptr);
  for (int y = 0; y < 10; ++y)
    for (int x = 35; x < 55; ++x) ImgPutPixel(source, x, y, &red, 255, 0);
  OpenImage(source);
  // On the second window: the paint colour from the eyedropper, the paper colour as the colour
  // panel sets it, and the brush chosen.
  app_->SelectTool(TOOL_EYEDROPPER);
  Pump();
  GetToolState()->sampleSize = SAMPLE_PIXEL;
  Drag({40, 5}, {40, 5});
  SelectCurrentColor(CURRENT_PAPER, &green);
  ColorRec paint;
  GetCurrentColor(CURRENT_PAINT, &paint);
  ASSERT_TRUE(Same(paint, red)) << Text(paint);
  Choose(TOOL_PAINT_FAMILY, 6);

  Activate(other);
  Drag({5, 20}, {25, 20});
  EXPECT_TRUE(Same(Pixel(15, 20), red)) << Text(Pixel(15, 20));
  Choose(TOOL_ERASER, 6);
  Drag({5, 32}, {25, 32});
  EXPECT_TRUE(Same(Pixel(15, 32), green)) << Text(Pixel(15, 32));
}

}  // namespace
