// Every tool of the toolbox, and every kind of the brush families, driven through the view on a
// document suited to it, records its calls; Undo gives the document before and Redo the one
// after; the recorded script played on a fresh copy of the starting file, by the frame's player
// and by the batch, leaves the same document. The tools that edit nothing and those the sweep
// cannot drive are named with the reason, so that a new tool of the toolbox goes in a list. The
// same runs on documents of every other colour mode, made as Image > Mode makes them or opened
// from files ImageMagick writes, where the tools a mode greys must be greyed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "document/commands/command.h"
#include "document/commands/convert_mode_command.h"
#include "document/commands/object_ids.h"
#include "document/commands/undo_settings.h"
#include "document/doc_hooks.h"
#include "document/doc_list_grid.h"
#include "document/image_like.h"
#include "document/paths/path_collection.h"
#include "document/tool_ids.h"
#include "framework/wnd/cmd_ui.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/path_points.h"
#include "io/export/export_run.h"
#include "platform/base/codepage.h"
#include "raster/painting/paint_rect.h"
#include "raster/painting/pixel_paint.h"
#include "raster/palettes/palette.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tests/ui/shell/app/sweep_documents.h"
#include "tools/settings/brush_variants.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/pages/image_lists.h"
#include "tools/settings/toolbox.h"
#include "tools/tool_images.h"
#include "tools/tool_settings.h"
#include "tools/tool_shell.h"
#include "ui/frame/toolbars/bar_item.h"
#include "ui/frame/toolbars/button_item.h"
#include "ui/frame/toolbars/toolbar_module.h"
#include "ui/shell/exit_codes.h"
#include "ui/shell/preferences.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t FORMAT_NATIVE = 0x707;
const ColorRec kBlue = ClrPlain(CLR_RGB, 20, 20, 220, 0);

// The starting files: squares of colours, with a mask over their middle, or with one selected
// object (with a mask of its own) there.
enum Origin { PLAIN, MASKED, OBJECT, STARTS };

// What the user does with the tool, over image pixels of the 100 x 100 document.
enum Gesture {
  DRAG,        // a drag through a few points
  CLICK,       // a click in the middle
  FIGURE,      // clicks at the corners of a triangle, then a double click
  TEXT,        // a click, four letters typed, a click elsewhere
  CURVE,       // a drag, then a click that strokes the curve
  CLONE,       // a click that picks the source, then a drag
  CROP,        // a drag, then a double click inside the rectangle
  DRAG_ENTER,  // a drag, then Enter
  AFTER_PAINT,  // a drag of the paint brush first (in the script too), then a drag of the tool
  STAMP,        // a picture sheet read from a file, then a drag
};

struct SweepCase {
  UINT command;  // the tool's, or a brush kind's
  Origin start;
  Gesture gesture;
};

// The tools that edit, each with the document it starts from and what is done with it; a brush
// kind not named here is dragged as its family is.
const SweepCase kSwept[] = {
    {34501, OBJECT, DRAG},        // object pick: the object moved
    {34502, PLAIN, DRAG},         {34503, PLAIN, DRAG},   {34504, PLAIN, FIGURE},
    {34505, PLAIN, FIGURE},       {34506, PLAIN, CLICK},  {34507, PLAIN, DRAG},
    {34509, MASKED, DRAG},        // mask pick: the mask moved
    {34510, PLAIN, CROP},
    {34515, PLAIN, AFTER_PAINT},  // restore brush: paints back the stroke before
    {34516, PLAIN, DRAG},         {34517, PLAIN, DRAG},   {34518, PLAIN, DRAG},
    {34519, PLAIN, CURVE},        {34521, PLAIN, DRAG},   {34522, PLAIN, DRAG},
    {34523, PLAIN, FIGURE},       {34524, PLAIN, TEXT},   {34525, PLAIN, CLICK},
    {34526, PLAIN, DRAG},         {34527, PLAIN, DRAG},   {34528, PLAIN, CLONE},
    {34529, PLAIN, DRAG},         // path stamp: copies of the figure of its list's file
    {34530, OBJECT, DRAG_ENTER},  {34531, PLAIN, STAMP},  {34532, PLAIN, DRAG_ENTER},
    {34533, OBJECT, DRAG},        {34534, PLAIN, FIGURE},
    {34643, PLAIN, AFTER_PAINT},  // the clone brush of the saved version
};

// Tools that edit no document: they zoom, scroll or pick a colour.
const std::set<UINT> kNotEdits = {34511, 34513, 34514};

// Tools that edit a document but that this sweep cannot drive alone.
const std::set<UINT> kNotDriven = {
    34508,  // path edit: its edits are paths, which neither this comparison nor the native file
            // holds (path_edit_tool_test plays them back)
};

// Tools whose recording, replay or undo is at fault, left out until mended.
const std::set<UINT> kFaults = {};

// The property bar's settings a tool may have, in the record as the bar writes them.
struct BarValues {
  int size, roundness, angle, nibShape, transparency, softness, antiAlias, mergeModeId;
  int tolerance, maskValue, feather, corner, join, spacing, scatter, textSize;
  int fillOn, bristles, toleranceMode, hueJitter, startLevel, endLevel, fillKind, textAlign;
  int pickMode, maskSizeMode, maskHeight, bold, fade, minStep;
};

BarValues ReadBar(const ToolState* s) {
  return {ToolStateGetSize(s),        ToolStateGetAttr7108(s),      ToolStateGetAttr7109(s),
          ToolStateGetAttr7101(s),    ToolStateGetAttr7102(s),      ToolStateGetAttr7122(s),
          ToolStateGetAntiAlias(s),   ToolStateGetMergeModeId(s),   ToolStateGetTolerance(s),
          ToolStateGetMaskAttr7137(s), s->maskFeather,              s->cornerRoundness,
          s->joinStyle,               s->nib.spacing,               s->nib.scatter,
          s->textSize,                s->fillOn,                    s->nib.bristles,
          ToolStateGetToleranceMode(s), ToolStateGetValue1(s),      s->transparencyStart,
          s->transparencyEnd,         ToolStateGetIndex(s),         s->textAlign,
          s->pickMode,                ToolStateGetMaskAttr7135(s),  ToolStateGetMaskAttr7136(s),
          int(s->textFont.lfWeight),  s->nib.fade,                  s->nib.minStep};
}

void WriteBar(ToolState* s, const BarValues& v) {
  ToolStateSetSize(s, v.size);
  ToolStateSetAttr7108(s, v.roundness);
  ToolStateSetAttr7109(s, v.angle);
  ToolStateSetAttr7101(s, v.nibShape);
  ToolStateSetAttr7102(s, v.transparency);
  ToolStateSetAttr7122(s, v.softness);
  ToolStateSetAntiAlias(s, v.antiAlias);
  ToolStateSetMergeModeId(s, v.mergeModeId);
  ToolStateSetTolerance(s, v.tolerance);
  ToolStateSetMaskAttr7137(s, v.maskValue);
  s->maskFeather = v.feather;
  s->cornerRoundness = int16_t(v.corner);
  s->joinStyle = int16_t(v.join);
  s->nib.spacing = v.spacing;
  s->nib.scatter = v.scatter;
  s->textSize = v.textSize;
  s->fillOn = v.fillOn;
  s->nib.bristles = v.bristles;
  ToolStateSetToleranceMode(s, v.toleranceMode);
  ToolStateSetValue1(s, v.hueJitter);
  s->transparencyStart = v.startLevel;
  s->transparencyEnd = v.endLevel;
  ToolStateSetIndex(s, v.fillKind);
  s->textAlign = v.textAlign;
  s->pickMode = v.pickMode;
  ToolStateSetMaskAttr7135(s, v.maskSizeMode);
  ToolStateSetMaskAttr7136(s, v.maskHeight);
  s->textFont.lfWeight = v.bold;
  s->nib.fade = v.fade;
  s->nib.minStep = v.minStep;
}

// Values other than the defaults, each of them still one with which the tool edits.
BarValues OtherBar(const BarValues& v) {
  BarValues o = v;
  o.size = v.size == 7 ? 9 : 7;
  o.roundness = 60;
  o.angle = 35;
  o.transparency = 30;
  o.softness = 45;
  o.antiAlias = !v.antiAlias;
  o.mergeModeId = v.mergeModeId == 6353 ? 6351 : 6353;  // difference
  o.tolerance = v.tolerance == 30 ? 20 : 30;
  o.maskValue = 70;
  o.feather = 3;
  o.corner = 25;
  o.join = v.join == 603 ? 602 : 603;
  o.spacing = v.spacing == 40 ? 30 : 40;
  o.scatter = 15;
  o.textSize = v.textSize == 30 ? 26 : 30;
  o.fillOn = !v.fillOn;
  o.bristles = v.bristles == 3 ? 2 : 3;
  o.toleranceMode = !v.toleranceMode;
  o.hueJitter = v.hueJitter == 20 ? 10 : 20;
  o.startLevel = v.startLevel == 20 ? 10 : 20;
  o.endLevel = v.endLevel == 80 ? 70 : 80;
  o.fillKind = v.fillKind == 1 ? 2 : 1;
  o.textAlign = v.textAlign == TEXT_ALIGN_RIGHT ? TEXT_ALIGN_CENTRE : TEXT_ALIGN_RIGHT;
  o.pickMode = v.pickMode == 6 ? 1 : 6;  // free corners: a drag inside still moves
  o.maskSizeMode = v.maskSizeMode == 1 ? 3 : 1;  // a fixed size
  o.maskHeight = v.maskHeight == 15 ? 12 : 15;
  o.bold = v.bold >= 700 ? 400 : 700;
  o.fade = v.fade == 30 ? 20 : 30;
  o.minStep = v.minStep == 3 ? 2 : 3;
  return o;
}

// The squares' colour at an image pixel.
ColorRec Square(int x, int y) {
  const int sx = x / 20, sy = y / 20;
  return ClrPlain(CLR_RGB, uint8_t(40 + sx * 50), uint8_t(30 + sy * 45),
                  uint8_t((sx + sy) % 2 ? 210 : 60), 0);
}

// The mask over the middle, or the selected object there (of the base's type), on a start.
void Decorate(DocRecord* record, Origin start) {
  if (start == MASKED) {
    const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    const RectL middle = {30, 69, 69, 30};
    ImgPaintRectSolid(nullptr, DocGetMask(record, 1, 0), &middle, &open);
    DocRedrawMaskAnew(nullptr, record, 0);
    DocMaskChanged(record);
  }
  if (start == OBJECT) SweepAddObject(record, {30, 69, 69, 30}, 5, record->objects->bitmap);
  DocUpdateCoverage(record, nullptr);
}

DocRecord* StartRecord(Origin start) {
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  DocRecord* record = PlainRecord(IMG_RGB24, 100, 100, white, "start.lmn");
  ImageHeader* base = record->objects->bitmap;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const ColorRec c = Square(x, y);
      ImgPutPixel(base, x, y, &c, 255, 0);
    }
  Decorate(record, start);
  return record;
}

// The colour modes the starts are made in: the RGB of the squares, the modes Image > Mode
// converts them to (duotone from their grey), and files ImageMagick writes of them.
struct ColourStart {
  const char* name;  // a case's name
  int mode;          // the document's colour mode, converted to unless from a file
  int bits;          // its base image's bits per pixel
  int paletteKind;   // a paletted target's palette
  const char* magick;  // a file's options and format, for ImageMagick's convert
};
const ColourStart kColourStarts[] = {
    {"Rgb", DOC_MODE_RGB, 24, 0, nullptr},
    {"Grey", DOC_MODE_GRAY, 8, 0, nullptr},
    {"BlackAndWhite", DOC_MODE_BITS, 1, 0, nullptr},
    {"Paletted", DOC_MODE_PALETTED, 8, CONVERT_PALETTE_STANDARD, nullptr},
    {"SixteenColours", DOC_MODE_PALETTED, 8, CONVERT_PALETTE_SIXTEEN, nullptr},
    {"Cmyk", DOC_MODE_CMYK, 32, 0, nullptr},
    {"Lab", DOC_MODE_LAB, 24, 0, nullptr},
    {"Duotone", DOC_MODE_INKS, 8, 0, nullptr},
    {"SixteenBitFile", DOC_MODE_RGB, 24, 0, "-depth 16 png48:"},  // opens rounded to 8 bits
    {"SixteenColourFile", DOC_MODE_PALETTED, 8, 0, "-colors 16 -depth 4 png8:"},  // opens 8-bit
};

// The tools a black-and-white document greys (with the effect brush's kinds): the frame refuses
// their commands.
bool GreyedIn(int colourMode, UINT command) {
  const UINT family = SubToolOf(command).familyTool ? UINT(SubToolOf(command).familyTool) : command;
  return colourMode == DOC_MODE_BITS &&
         (family == 34517 || family == 34527 || family == 34532);
}

// A palette as the sweeps compare it: its count and entries.
std::string PaletteLook(const PaletteRec* palette) {
  if (!palette) return "none";
  std::vector<uint8_t> bytes;
  for (int i = 0; i < palette->count; ++i) {
    int r = 0, g = 0, b = 0;
    PalGetEntry(palette, &r, &g, &b, i);
    bytes.insert(bytes.end(), {uint8_t(r), uint8_t(g), uint8_t(b)});
  }
  return std::to_string(palette->count) + ":" + std::to_string(SweepHash(bytes));
}

// The pixels of the record's 8-bit paletted bitmaps whose index lies past their palette.
int IndicesPastThePalette(DocRecord* record) {
  int past = 0;
  for (ObjectNode* n = record->objects; n; n = n->next) {
    ImageHeader* image = n->bitmap;
    if (image->type != IMG_PALETTED || image->bitsPerPixel != 8 || !image->palette) continue;
    const int32_t stride = int32_t(ImgRowBytesFor(image->width, 8));
    std::vector<uint8_t> rows(size_t(stride) * image->height);
    const ImgReadRequest read = {image, 0, 0, image->width, image->height, rows.data()};
    EXPECT_EQ(ImgReadRect(&read), 1);
    for (int32_t y = 0; y < image->height; ++y)
      for (int32_t x = 0; x < image->width; ++x)
        past += rows[size_t(y) * stride + x] >= image->palette->count;
  }
  return past;
}

// The document as this sweep compares it: the sweeps' look with the colour mode, the palette
// and each bitmap's depth and palette.
std::string Look(DocRecord* record) {
  std::ostringstream out;
  out << SweepLook(record) << " mode " << record->colorMode << "/" << record->originalColorMode
      << " palette " << PaletteLook(record->palette) << " bitmaps";
  for (ObjectNode* n = record->objects; n; n = n->next)
    out << " " << n->bitmap->bitsPerPixel << " " << PaletteLook(n->bitmap->palette);
  if (const ObjectNode* f = record->floating)
    out << " floating " << f->bitmap->bitsPerPixel << " " << PaletteLook(f->bitmap->palette);
  return out.str();
}

// The questions of the tools (keep the object edits?) answered Yes.
int AnswerYes(const char*, UINT, const char*, const char*) { return IDYES; }
int AnswerOk(LPCSTR) { return IDOK; }

class ToolReplaySweep : public MaskTools {
 protected:
  void SetUp() override {
    MaskTools::SetUp();
    MakeStarts(kColourStarts[0]);
    undoDepth_ = g_undoDepth;
    toolHooks_ = ToolShell();
    ToolShellHooks hooks = toolHooks_;
    hooks.askAgainYesNo = hooks.askAgainYesNoCancel = AnswerYes;
    ToolShellSetHooks(&hooks);
    docHooks_ = DocSetHooks(nullptr);
    ownDocHooks_ = *docHooks_;
    ownDocHooks_.msgOkCancel = AnswerOk;
    DocSetHooks(&ownDocHooks_);
    Colours(Square(50, 50), ClrPlain(CLR_RGB, 250, 240, 230, 0));
    SetCurrentFillColor(&kBlue);
    // The path stamp's figure: a line six pixels long.
    const std::string figure = (folder_ / "figure.pth").string();
    CPathCollection paths;
    const GeoPoint line[2] = {{0, 0}, {6, 0}};
    const uint8_t types[2] = {NODE_MOVE | NODE_MARKED, NODE_LINE | NODE_MARKED};
    paths.AddPath(new CPathPoints(2, line, types));
    ASSERT_TRUE(paths.OnSaveDocument(figure.c_str()));
    RecentListSet(GetToolState(), 0, figure.c_str());
    // The image stamp's sheet: two patterned pictures side by side, in a list file's grid.
    sheet_ = (folder_ / "sheet.lmn").string();
    DocRecord* sheet = PlainRecord(IMG_RGB24, 40, 20, kBlue, "sheet.lmn");
    SweepPattern(sheet->objects->bitmap, 7);
    DocSetListGrid(sheet, {1, 2, 2, LIST_KIND_PLAIN});
    ASSERT_EQ(ExportFile(sheet_.c_str(), nullptr, FORMAT_NATIVE, 0, sheet, 0, 0), 1);
    DocFree(&sheet);
    // A texture for the nibs: a pattern of its own.
    texture_ = (folder_ / "texture.lmn").string();
    DocRecord* texture = PlainRecord(IMG_RGB24, 16, 16, kBlue, "texture.lmn");
    SweepPattern(texture->objects->bitmap, 11);
    ASSERT_EQ(ExportFile(texture_.c_str(), nullptr, FORMAT_NATIVE, 0, texture, 0, 0), 1);
    DocFree(&texture);
  }
  void TearDown() override {
    RecentListSet(GetToolState(), 0, nullptr);
    g_undoDepth = undoDepth_;
    DocSetHooks(docHooks_);
    ToolShellSetHooks(&toolHooks_);
    MaskTools::TearDown();
  }
  // The starting files in the colour mode: the RGB ones converted, or the file ImageMagick
  // writes of the squares opened with the mask or object added.
  void MakeStarts(const ColourStart& colour) {
    const std::string squares = (folder_ / "squares.ppm").string();
    const std::string file = (folder_ / "squares.png").string();
    if (colour.magick) {
      std::string ppm = "P6 100 100 255\n";
      for (int y = 99; y >= 0; --y)
        for (int x = 0; x < 100; ++x) {
          const ColorRec c = Square(x, y);
          ppm += {char(c.comp[2]), char(c.comp[1]), char(c.comp[0])};
        }
      std::FILE* out = std::fopen(squares.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      std::fwrite(ppm.data(), 1, ppm.size(), out);
      std::fclose(out);
      const std::string command =
          "convert '" + squares + "' " + colour.magick + "'" + file + "'";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    for (int start = 0; start < STARTS; ++start) {
      start_[start] = (folder_ / ("start" + std::to_string(start) + ".lmn")).string();
      if (!colour.magick) {
        DocRecord* record = StartRecord(Origin(start));
        ASSERT_EQ(ExportFile(start_[start].c_str(), nullptr, FORMAT_NATIVE, 0, record, 0, 0), 1);
        DocFree(&record);
        if (colour.mode == DOC_MODE_RGB) continue;
      }
      CImageDocument* doc = OpenFile(colour.magick ? file : start_[start]);
      ASSERT_NE(doc, nullptr) << colour.name;
      if (colour.magick) Decorate(doc->record, Origin(start));
      for (int mode : {colour.mode == DOC_MODE_INKS ? DOC_MODE_GRAY : 0, colour.mode}) {
        if (!mode || colour.magick) continue;
        auto* convert = new CConvertModeCommand(doc, mode);
        convert->paletteKind = colour.paletteKind;
        ASSERT_EQ(convert->Run(RUN_COMMIT | RUN_ARGS), 1) << colour.name;
      }
      ASSERT_EQ(ExportFile(start_[start].c_str(), nullptr, FORMAT_NATIVE, 0, doc->record, 0, 0), 1);
      CloseDocument(doc);
    }
  }
  // Whether the toolbox offers the tool (its family's button for a kind) for the active
  // document.
  bool Offered(UINT command) {
    const SubTool kind = SubToolOf(command);
    CEnabledCmdUI ui(kind.familyTool ? UINT(kind.familyTool) : command, TRUE);
    ui.DoUpdate(app_.get(), FALSE);
    return ui.m_bEnabled;
  }
  // The nib's texture file and its core and edge depths, as the brush pages set them.
  static void Texture(ToolState* s, const char* path, int core, int edge) {
    lstrcpynA(s->nib.texturePath, path, sizeof s->nib.texturePath);
    BrushTextureLoad(s);
    s->nib.textureCoreDepth = core;
    s->nib.textureEdgeDepth = edge;
  }
  static void Colours(const ColorRec& paint, const ColorRec& paper) {
    SelectCurrentColor(1, &paint);
    SelectCurrentColor(0, &paper);
  }
  // The file opened in a window of its own, which becomes the case's document.
  CImageDocument* OpenFile(const std::string& path) {
    auto* doc = static_cast<CImageDocument*>(app_->OpenDocumentFile(path.c_str()));
    Pump();
    if (doc) {
      doc_ = doc;
      view_ = ActiveImageView();
    }
    return doc;
  }
  void CloseDocument(CImageDocument* doc) {
    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
    Pump();
    doc_ = app_->GetActiveDocument();
    view_ = ActiveImageView();
  }
  // The look of a file read back.
  std::string LookOfFile(const std::string& path) {
    CImageDocument* doc = OpenFile(path);
    if (!doc) return "the file " + path + " did not open";
    const std::string look = Look(doc->record);
    CloseDocument(doc);
    return look;
  }
  // A drag through image pixels, a few moves between each two.
  void DragThrough(const std::vector<POINT>& points) {
    HeadlessClockAdvance(1000);
    POINT at = Over(points[0].x, points[0].y);
    MoveTo(at.x, at.y);
    Button(1, true);
    for (size_t i = 1; i < points.size(); ++i) {
      const POINT to = Over(points[i].x, points[i].y);
      for (int step = 1; step <= 4; ++step)
        MoveTo(at.x + (to.x - at.x) * step / 4, at.y + (to.y - at.y) * step / 4);
      at = to;
    }
    Button(1, false);
  }
  void Press(UINT vk) {
    Key(vk, true);
    Key(vk, false);
  }
  void Choose(UINT command) {
    const SubTool kind = SubToolOf(command);
    if (kind.familyTool) SendMessageA(g_hwndMain, WM_COMMAND, WPARAM(kind.familyTool), 0);
    SendMessageA(g_hwndMain, WM_COMMAND, command, 0);
    Pump();
  }
  void Perform(Gesture gesture) {
    const std::vector<POINT> stroke = {{20, 50}, {40, 44}, {60, 56}, {80, 50}};
    switch (gesture) {
      case DRAG: DragThrough({{50, 50}, {58, 44}, {64, 40}}); break;
      case CLICK: ClickAt({50, 50}); break;
      case FIGURE:
        for (POINT p : std::vector<POINT>{{20, 20}, {75, 30}, {45, 80}}) ClickAt(p);
        Close();
        break;
      case TEXT:
        ClickAt({20, 60});
        HeadlessType("Limn");
        Pump();
        ClickAt({80, 10});
        break;
      case CURVE:
        DragThrough(stroke);
        ClickAt({50, 90});
        break;
      case CLONE:
        ClickAt({30, 30});
        DragThrough(stroke);
        break;
      case CROP: {
        DragThrough({{20, 69}, {59, 30}});
        const POINT inside = Over(40, 50);
        MoveTo(inside.x, inside.y);
        GetCurrentTool()->ViewDoubleClick(MK_LBUTTON, inside.x, inside.y);
        break;
      }
      case DRAG_ENTER:
        DragThrough({{35, 50}, {65, 50}});
        Press(VK_RETURN);
        break;
      case AFTER_PAINT: DragThrough(stroke); break;
      case STAMP:
        EXPECT_TRUE(ImageListLoad(g_hwndMain, GetToolState(), sheet_.c_str()));
        RefreshCurrentTool();
        DragThrough(stroke);
        break;
    }
    WaitIdle();
  }
  // Empty when the tool recorded calls that undo, redo and replay to what it did; else what
  // went wrong.
  std::string Sweep(UINT command, Origin start, Gesture gesture) {
    CImageDocument* doc = OpenFile(start_[start]);
    if (!doc) return "the starting file did not open";
    const INT_PTR from = doc->history->GetCount();
    if (gesture == AFTER_PAINT) {
      Choose(TOOL_PAINT_FAMILY);
      DragThrough({{10, 20}, {90, 30}, {50, 70}});
      WaitIdle();
    }
    Choose(command);
    const std::string before = Look(doc->record);
    const CCommand* undoTop = doc->GetUndoTop();
    const INT_PTR calls = doc->history->GetCount();
    // The property bar's values are part of the use: a gradient tool lays its fill out anew
    // when its kind changes.
    const int toolId = g_currentToolId;
    const BarValues defaults = ReadBar(GetToolState());
    if (varied_) {
      SetZoom(view_, 2, 1, nullptr);
      WriteBar(GetToolState(), OtherBar(defaults));
      Texture(GetToolState(), texture_.c_str(), 40, 30);
      RefreshCurrentTool();
      Pump();
    }
    Perform(gesture);
    // The tool is left, so that whatever it holds is kept.
    Choose(TOOL_ZOOM);
    WaitIdle();
    if (app_->GetActiveDocument() != doc) return "another document came up";
    const std::string direct = Look(doc->record);
    std::string wrong;
    if (direct == before) wrong = "the document did not change";
    else if (const int past = IndicesPastThePalette(doc->record))
      wrong = std::to_string(past) + " pixels past the palette";
    else if (doc->history->GetCount() == calls) wrong = "no call recorded";
    if (!wrong.empty()) {
      CloseDocument(doc);
      return wrong;
    }
    // Undo back to the command before the tool's, and Redo as many steps; twice.
    int steps = 0;
    while (doc->GetUndoTop() != undoTop && steps < 10 && doc->Undo() == 1) ++steps;
    for (int round = 0; round < 2 && wrong.empty(); ++round) {
      for (int i = 0; round > 0 && i < steps; ++i) doc->Undo();
      Pump();
      if (Look(doc->record) != before)
        wrong = "the undo differs:\n  before " + before + "\n  undone " + Look(doc->record);
      for (int i = 0; i < steps; ++i) doc->Redo();
      Pump();
      if (wrong.empty() && Look(doc->record) != direct)
        wrong = "the redo differs:\n  direct " + direct + "\n  redone " + Look(doc->record);
    }
    CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
    for (INT_PTR i = from; i < doc->history->GetCount(); ++i)
      script.GetList().AddTail(new CHistoryEntry(*doc->history->EntryAt(i)));
    // What the tool did, as a file reads it back.
    const std::string edited = (folder_ / "edited.lmn").string();
    const int saved = ExportFile(edited.c_str(), nullptr, FORMAT_NATIVE, 0, doc->record, 0, 0);
    CloseDocument(doc);
    if (!wrong.empty()) return wrong;
    if (saved != 1) return "the edited document was not saved";
    const std::string expected = LookOfFile(edited);

    // The defaults back in the record and the settings file: the script's own are played.
    if (varied_) {
      g_toolState.toolId = toolId;
      WriteBar(&g_toolState, defaults);
      Texture(&g_toolState, "", 0, 0);
      ToolStateSave(&g_toolState);
      GetToolState();
    }
    // Other colours now: the script's own are played.
    Colours(ClrPlain(CLR_RGB, 10, 200, 10, 0), ClrPlain(CLR_RGB, 0, 0, 0, 0));
    CImageDocument* again = OpenFile(start_[start]);
    if (!again) return "the copy did not open";
    ReplayFailure failure;
    const bool played =
        AutoPlayList(script, again, ActiveImageView(), AUTO_REPLAY_STOP_AT_FAILURE, &failure);
    WaitIdle();
    const std::string replayedPath = (folder_ / "replayed.lmn").string();
    ExportFile(replayedPath.c_str(), nullptr, FORMAT_NATIVE, 0, again->record, 0, 0);
    CloseDocument(again);
    if (!played)
      wrong = "the replay failed: " + std::string(AutoReplayFailureText(failure).GetString());
    else if (const std::string replayed = LookOfFile(replayedPath); replayed != expected)
      wrong = "the replay differs:\n  direct   " + expected + "\n  replayed " + replayed;
    // The batch plays the script's file on the starting file into a folder of its own.
    const std::string scriptPath = (folder_ / "tool.lrec").string();
    const std::string out = (folder_ / ("batch" + std::to_string(command))).string();
    if (wrong.empty() && RecordedFileWrite(&script, scriptPath.c_str()) != RECFILE_OK)
      wrong = "the script was not written";
    if (wrong.empty() && RunBatch(scriptPath, start_[start], out) != SHELL_EXIT_NORMAL)
      wrong = "the batch failed";
    if (wrong.empty()) {
      const std::string batched =
          LookOfFile(out + "/" + fs::path(start_[start]).filename().string());
      if (batched != expected)
        wrong = "the batch differs:\n  direct  " + expected + "\n  batched " + batched;
    }
    Colours(Square(50, 50), ClrPlain(CLR_RGB, 250, 240, 230, 0));
    return wrong;
  }

  std::string start_[STARTS];
  bool varied_ = false;  // the property bar set to other values and the view zoomed in
  std::string sheet_;    // the image stamp's pictures
  std::string texture_;  // the nibs' texture
  int32_t undoDepth_ = 0;
  ToolShellHooks toolHooks_;
  const DocHooks* docHooks_ = nullptr;
  DocHooks ownDocHooks_;
};

// The cases of the sweep: the tools of the toolbox with the kinds of the brush families, each
// kind without a case of its own dragged as its family is.
std::map<UINT, SweepCase> SweptTools(std::vector<UINT>* commands) {
  std::map<UINT, SweepCase> swept;
  for (const SweepCase& c : kSwept) swept[c.command] = c;
  for (int i = 0; i < g_barItemDescCount; ++i) {
    const BarItemDesc& item = g_barItemDescs[i];
    if (item.creator == CreateToolboxToolItem && int(item.commandId) >= TOOL_FIRST &&
        int(item.commandId) <= TOOL_LAST)
      commands->push_back(item.commandId);
    const SubTool kind = SubToolOf(item.commandId);
    if (item.creator == CreateToolboxItem && kind.familyTool &&
        kind.index < BrushFamilyVariantCount(kind.familyTool)) {
      commands->push_back(item.commandId);
      if (!swept.count(item.commandId) && swept.count(UINT(kind.familyTool))) {
        swept[item.commandId] = swept[UINT(kind.familyTool)];
        swept[item.commandId].command = item.commandId;
      }
    }
  }
  for (UINT id : kFaults) swept.erase(id);
  return swept;
}

TEST_F(ToolReplaySweep, EveryToolThatEditsRecordsUndoesAndReplaysAlike) {
  std::vector<UINT> commands;
  std::map<UINT, SweepCase> swept = SweptTools(&commands);
  ASSERT_GT(commands.size(), 50u);
  for (UINT id : commands) {
    const int lists = int(swept.count(id)) + int(kNotEdits.count(id)) +
                      int(kNotDriven.count(id)) + int(kFaults.count(id));
    EXPECT_EQ(lists, 1) << id << ": in none or several of the lists";
    const auto at = swept.find(id);
    if (at == swept.end()) continue;
    g_boxes.clear();
    EXPECT_EQ(Sweep(id, at->second.start, at->second.gesture), "") << id;
  }
}

// Tools that edit nothing in a mode, with the property bar's defaults and with its other values:
// the hue shift, colourise and saturation brushes (34624 to 34626) change no grey pixels (the
// difference merge mode of the other values then changes what they leave) and the averaging
// brush (34630) no paletted ones; among sixteen colours the square under the colour replace
// brush (34517) lies outside its tolerance of the paint colour (the squares' own), and the
// colourised hues of the standard sixteen (34625) fall back on the entries they had. With the
// other tolerance the fill (34525) of a black-and-white document grows over black pixels only,
// which its blue leaves black.
const std::map<std::string, std::set<UINT>> kEditsNothingIn[2] = {
    {
        {"Grey", {34624, 34625, 34626}},
        {"Duotone", {34624, 34625, 34626}},
        {"Paletted", {34630}},
        {"SixteenColours", {34517, 34625, 34630}},
        {"SixteenColourFile", {34517, 34630}},
    },
    {
        {"BlackAndWhite", {34525}},
        {"Paletted", {34630}},
        {"SixteenColours", {34517, 34625, 34630}},
        {"SixteenColourFile", {34517, 34630}},
    },
};

// Tools whose edit, undo or replay in a mode is at fault, left out until mended.
const std::map<std::string, std::set<UINT>> kModeFaults = {};

// Every tool the toolbox offers for a document of another colour mode edits it, records, undoes,
// redoes and replays alike; the tools the mode greys are greyed, and their commands leave them
// not current.
class ToolReplayModes : public ToolReplaySweep, public ::testing::WithParamInterface<int> {
 protected:
  void SweepEveryTool() {
    const ColourStart& colour = kColourStarts[GetParam()];
    MakeStarts(colour);
    std::vector<UINT> commands;
    const std::map<UINT, SweepCase> swept = SweptTools(&commands);
    const auto listed = [&](const auto& lists, UINT id) {
      const auto at = lists.find(colour.name);
      return at != lists.end() && at->second.count(id) > 0;
    };
    for (UINT id : commands) {
      const auto at = swept.find(id);
      if (at == swept.end() || listed(kModeFaults, id)) continue;
      CImageDocument* doc = OpenFile(start_[PLAIN]);
      ASSERT_NE(doc, nullptr);
      ASSERT_EQ(doc->record->colorMode, colour.mode);
      ASSERT_EQ(doc->record->objects->bitmap->bitsPerPixel, colour.bits);
      const bool greyed = GreyedIn(colour.mode, id);
      EXPECT_EQ(Offered(id), !greyed) << id;
      if (greyed) {
        // The command of a greyed button is refused; a kind chosen otherwise makes its family
        // current, which the next update of the button replaces by the eraser.
        Choose(id);
        Offered(id);
        EXPECT_NE(g_currentToolId, SubToolOf(id).familyTool ? SubToolOf(id).familyTool : int(id))
            << id;
      }
      CloseDocument(doc);
      if (greyed) continue;
      g_boxes.clear();
      EXPECT_EQ(Sweep(id, at->second.start, at->second.gesture),
                listed(kEditsNothingIn[varied_], id) ? "the document did not change" : "")
          << id;
    }
  }
};

TEST_P(ToolReplayModes, EveryToolOfferedEditsRecordsUndoesAndReplaysAlike) { SweepEveryTool(); }

TEST_P(ToolReplayModes, ThePropertyBarsValuesAndTheZoomRecordAndReplay) {
  varied_ = true;
  SweepEveryTool();
}

// A colour the eyedropper picks as the fill's (Shift) fills the document with pixels of that
// very colour: nothing of it is lost going through the colour records of the mode.
TEST_P(ToolReplayModes, APickedColourFillsWithThePixelsItWasPickedFrom) {
  MakeStarts(kColourStarts[GetParam()]);
  for (const POINT at : {POINT{10, 10}, POINT{70, 30}}) {
    CImageDocument* doc = OpenFile(start_[PLAIN]);
    ASSERT_NE(doc, nullptr);
    ColorRec picked = {};
    ASSERT_EQ(ImgGetPixel(&picked, doc->record->objects->bitmap, at.x, at.y), 1);
    Choose(TOOL_EYEDROPPER);
    Key(VK_SHIFT, true);
    ClickAt(at);
    Key(VK_SHIFT, false);
    Choose(TOOL_FILL);
    ClickAt({50, 50});
    WaitIdle();
    int others = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        ColorRec c = {};
        ImgGetPixel(&c, doc->record->objects->bitmap, x, y);
        others += c.model != picked.model || std::memcmp(c.comp, picked.comp, 4) != 0;
      }
    EXPECT_EQ(others, 0) << at.x << "," << at.y;
    CloseDocument(doc);
  }
}

INSTANTIATE_TEST_SUITE_P(ColourModes, ToolReplayModes,
                         ::testing::Range(1, int(std::size(kColourStarts))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kColourStarts[info.param].name);
                         });

// With the property bar's sizes, transparency, softness, merge mode, tolerance and shape values
// changed and the view zoomed in, the undo, the redo and the replay still give the document
// before and the one the tool made.
TEST_F(ToolReplaySweep, ThePropertyBarsValuesAndTheZoomRecordAndReplay) {
  std::vector<UINT> commands;
  const std::map<UINT, SweepCase> swept = SweptTools(&commands);
  varied_ = true;
  for (const auto& [id, c] : swept) {
    g_boxes.clear();
    EXPECT_EQ(Sweep(id, c.start, c.gesture), "") << id;
  }
}

// An object a tool made comes back through the undo of a later flip, which puts copies of the
// objects in their places, and goes with its own undo; both redo.
TEST_F(ToolReplaySweep, AnObjectAToolMadeUndoesAfterAnUndoneFlip) {
  g_undoDepth = 2;
  const SweepCase cases[] = {{TOOL_POLYGON, PLAIN, FIGURE}, {TOOL_TEXT, PLAIN, TEXT}};
  for (const SweepCase& c : cases) {
    CImageDocument* doc = OpenFile(start_[c.start]);
    ASSERT_NE(doc, nullptr);
    const std::string start = SweepLook(doc->record);
    Choose(c.command);
    GetToolState()->asObject = 1;
    RefreshCurrentTool();
    Perform(c.gesture);
    Choose(TOOL_ZOOM);
    const std::string made = SweepLook(doc->record);
    ASSERT_NE(made, start) << c.command;
    SendMessageA(g_hwndMain, WM_COMMAND, OBJ_ID_FLIP_HORIZONTAL, 0);
    WaitIdle();
    const std::string flipped = SweepLook(doc->record);
    ASSERT_NE(flipped, made) << c.command;
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(SweepLook(doc->record), made) << c.command;
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(SweepLook(doc->record), start) << c.command;
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(SweepLook(doc->record), made) << c.command;
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(SweepLook(doc->record), flipped) << c.command;
    GetToolState()->asObject = 0;
    CloseDocument(doc);
  }
}

}  // namespace
