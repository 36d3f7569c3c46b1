// The path stamp tool on the road: a figure read from a path file of the tool's list is stamped
// with the paint brush at random inside a dragged rectangle or at equal distances along the
// document's path (turned with it when asked); one undo puts the image back and redo paints it
// again, the same seed gives the same pixels, the recorded calls play back to the same pixels,
// a colour taken from a paletted image and varied paints entries near it, and an empty list or
// a figure file that cannot be read stamps nothing and says so.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "color/convert.h"
#include "document/commands/path_stamp_command.h"
#include "document/commands/stroke_command.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "foundation/res_string.h"
#include "framework/doc/frame.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/path_points.h"
#include "raster/cache/image_fill.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/palettes/palette.h"
#include "raster/pixel.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/path_stamp_tool.h"
#include "tools/settings/path_stroke_commands.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/toolbox.h"
#include "tools/tool_settings.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/frame/toolbars/two_half_button.h"
#include "ui/shell/tool_commands.h"
#include "ui/shell/preferences.h"

namespace {

const ColorRec kRed = ClrPlain(CLR_RGB, 220, 20, 20, 0);

bool Same(const ColorRec& a, const ColorRec& b) {
  return a.comp[0] == b.comp[0] && a.comp[1] == b.comp[1] && a.comp[2] == b.comp[2];
}

// A path of line nodes through the points.
CPathPoints* Polyline(const std::vector<GeoPoint>& at) {
  std::vector<uint8_t> types(at.size(), NODE_LINE | NODE_MARKED);
  types[0] = NODE_MOVE | NODE_MARKED;
  return new CPathPoints(int(at.size()), at.data(), types.data());
}

class PathStamp : public MaskTools {
 protected:
  void SetUp() override {
    MaskTools::SetUp();
    SelectCurrentColor(1, &kRed);
    figure_ = own_ + "/figure.pth";
    // The figure: a line six pixels to the right of its first point.
    CPathCollection paths;
    paths.AddPath(Polyline({{0, 0}, {6, 0}}));
    ASSERT_TRUE(paths.OnSaveDocument(figure_.c_str()));
    RecentListSet(GetToolState(), 0, figure_.c_str());
  }
  void TearDown() override {
    RecentListSet(GetToolState(), 0, nullptr);
    MaskTools::TearDown();
  }
  // The tool with the settings, its brush a hard round nib of 3 pixels (in the settings a
  // script records).
  CPathStampTool* Choose(int copies, int variation = 0, int followPath = 0) {
    Select(TOOL_PATH_STAMP);
    auto& p = GetToolState()->pathStamp;
    p = {};
    p.copyCount = copies;
    p.scale = 100;
    p.angleVariation = p.scaleVariation = variation;
    p.value1 = variation;
    p.followPath = followPath;
    p.innerToolId = TOOL_PAINT_FAMILY;
    p.innerVariantId = 6495;
    p.figureChanged = 1;
    RefreshCurrentTool();
    auto* tool = static_cast<CPathStampTool*>(GetCurrentTool());
    EXPECT_TRUE(tool->IsKindOf(RUNTIME_CLASS(CPathStampTool)));
    if (CToolBase* inner = tool->m_innerTool) {
      ToolState& s = tool->m_innerState;
      ToolStateSetSize(&s, 3);
      s.nib.roundness = 100;
      s.nib.nibShape = 0;
      s.nib.softness = 0;
      s.nib.spacing = 25;
      s.nib.bristles = 1;
      s.nib.scatter = 0;
      s.value1 = s.value2 = s.value3 = 0;
      inner->OnApplyState(&s);
    }
    return tool;
  }
  bool Painted(int x, int y) const { return Pixel(x, y).comp[0] != kGrey.comp[0]; }
  // The bounds of the pixels that differ from the grey; false when none does.
  bool PaintedBounds(RectL* bounds) const {
    bool any = false;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        if (!Painted(x, y)) continue;
        if (!any) *bounds = {x, y, x, y};
        bounds->x0 = std::min(bounds->x0, int32_t(x));
        bounds->x1 = std::max(bounds->x1, int32_t(x));
        bounds->top = std::max(bounds->top, int32_t(y));
        bounds->bottom = std::min(bounds->bottom, int32_t(y));
        any = true;
      }
    return any;
  }
  // The document's current path through the points.
  void DocumentPath(const std::vector<GeoPoint>& at) {
    auto* paths = new CPathCollection;
    paths->AddPath(Polyline(at));
    CPathCollectionList::AddHead(Record()->pathCollections, paths);
    Record()->currentPaths = paths;
    Record()->currentPathIndex = 0;
  }
  // A placement as the toolbox runs it: along the paths, without a rect.
  int RunAlongPaths(CPathStampTool* tool) {
    auto* command = new CToolCommand34529(doc_, tool, nullptr);
    command->alongPaths = 1;
    const int ok = command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND);
    if (!ok) delete command;
    Pump();
    return ok;
  }
  bool Shown(UINT id) const {
    for (const std::string& box : g_boxes)
      if (box == ResLoadString(id)) return true;
    return false;
  }

  std::string figure_;
};

TEST_F(PathStamp, CopiesLandInsideTheDraggedRectangleAndUndoRedo) {
  const std::vector<uint8_t> before = Pixels();
  Choose(6);
  ASSERT_NE(GetToolState()->pathStamp.figureCommand, nullptr);
  Drag({20, 60}, {40, 30});
  RectL bounds;
  ASSERT_TRUE(PaintedBounds(&bounds));
  // Each copy starts inside the rect and runs six pixels right of it, with the nib's radius.
  EXPECT_GE(bounds.x0, 20 - 2);
  EXPECT_LE(bounds.x1, 40 + 6 + 2);
  EXPECT_GE(bounds.bottom, 30 - 2);
  EXPECT_LE(bounds.top, 60 + 2);
  ASSERT_TRUE(doc_->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CToolCommand34529)));
  const std::vector<uint8_t> painted = Pixels();
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Pixels(), before);
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(Pixels(), painted);
}

TEST_F(PathStamp, OneCopyWithoutVariationIsTheFigureAtItsPlace) {
  Choose(1);
  // A one-pixel rect: the copy's first point lies on it.
  Drag({30, 40}, {30, 40});
  for (int x = 30; x <= 36; ++x) EXPECT_TRUE(Painted(x, 40)) << x;
  EXPECT_FALSE(Painted(30, 45));
  EXPECT_FALSE(Painted(40, 40));
}

TEST_F(PathStamp, TheSameSeedGivesTheSameBytes) {
  CPathStampTool* tool = Choose(5, 20);
  const std::vector<uint8_t> before = Pixels();
  Drag({10, 80}, {80, 20});
  const std::vector<uint8_t> painted = Pixels();
  ASSERT_NE(painted, before);
  auto* dragged = static_cast<CToolCommand34529*>(doc_->GetUndoTop());
  ASSERT_TRUE(dragged->IsKindOf(RUNTIME_CLASS(CToolCommand34529)));
  ASSERT_NE(dragged->figure, nullptr);
  const int32_t seed = dragged->figure->seed;
  const RectL rect = dragged->rect;
  EXPECT_NE(seed, 0);
  EXPECT_EQ(rect.x0, 10);
  EXPECT_EQ(rect.top, 80);
  ASSERT_EQ(doc_->Undo(), 1);
  // Another placement over the rect from the same seed, whatever the generator did since.
  for (int32_t again : {seed, seed + 1}) {
    std::srand(99);
    tool->GetFigure()->seed = again;
    auto* command = new CToolCommand34529(doc_, tool, &rect);
    ASSERT_EQ(command->Run(RUN_COMMIT), 1);
    Pump();
    if (again == seed)
      EXPECT_EQ(Pixels(), painted);
    else
      EXPECT_NE(Pixels(), painted);
    ASSERT_EQ(doc_->Undo(), 1);
  }
}

TEST_F(PathStamp, TheRecordedCallsPlayBackToTheSamePixels) {
  const std::vector<uint8_t> before = Pixels();
  Choose(4, 15);
  const INT_PTR first = doc_->history->GetCount();
  Drag({15, 80}, {70, 20});
  const std::vector<uint8_t> painted = Pixels();
  ASSERT_NE(painted, before);
  // One group: the brush's settings, the stamp call (the settings, the flag and the rect from
  // the top: rows 80..20 are 19..79 of a 100-row image) and the figure's points.
  const CHistoryEntry* entry = doc_->history->EntryAt(doc_->history->GetCount() - 1);
  EXPECT_EQ(RecordedCall(entry)[0], 198);
  ASSERT_NE(entry->SubList(), nullptr);
  std::vector<int32_t> stamp;
  for (POSITION at = entry->SubList()->GetHeadPosition(); at;) {
    const std::vector<int32_t> call = RecordedCall(entry->SubList()->GetNext(at));
    if (call[0] == AUTO_ID_PATH_STAMP) stamp = call;
  }
  EXPECT_EQ(stamp, (std::vector<int32_t>{AUTO_ID_PATH_STAMP, 4, 0, 15, 0, 15, 0, 0, 0, 0, 100,
                                         15, 0, 15, 19, 70, 79}));
  EXPECT_EQ(RecordedCall(entry->SubList()->GetTail())[0], 60);
  const auto script = Script(first);
  ASSERT_EQ(doc_->Undo(), 1);
  ASSERT_EQ(Pixels(), before);
  // Other settings in the tool state: the script's own are played.
  GetToolState()->pathStamp.copyCount = 9;
  PlayBack(*script);
  EXPECT_EQ(Pixels(), painted);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(PathStamp, CopiesLieAtEqualDistancesAlongThePathAndTurnWithIt) {
  // 40 pixels to the right, then 40 up: two copies, at the start and at the corner.
  DocumentPath({{10, 50}, {50, 50}, {50, 90}});
  struct Case {
    int follow;
    POINT painted, clear;
  };
  const Case cases[] = {
      {0, {54, 50}, {50, 54}},  // the second copy lies as the figure does
      {1, {50, 54}, {54, 50}},  // turned a quarter with the path
  };
  for (const Case& c : cases) {
    CPathStampTool* tool = Choose(2, 0, c.follow);
    ASSERT_EQ(RunAlongPaths(tool), 1) << c.follow;
    EXPECT_TRUE(Painted(13, 50)) << "the first copy keeps the base angle";
    EXPECT_FALSE(Painted(10, 54));
    EXPECT_TRUE(Painted(c.painted.x, c.painted.y)) << c.follow;
    EXPECT_FALSE(Painted(c.clear.x, c.clear.y)) << c.follow;
    EXPECT_FALSE(Painted(30, 50)) << "nothing between the copies";
    if (!c.follow) {
      // Without variations the copies are the same, pixel for pixel.
      int differ = 0;
      for (int y = 45; y <= 55; ++y)
        for (int x = -2; x <= 9; ++x)
          differ += !Same(Pixel(10 + x, y), Pixel(50 + x, y));
      EXPECT_EQ(differ, 0);
    }
    ASSERT_EQ(doc_->Undo(), 1);
  }
}

// On the property bar shown for the tool, a click on a half of the option's button sets the
// option, and a click on the stamping button places the copies along the path as one command
// that one undo takes back.
TEST_F(PathStamp, ThePropertyBarsButtonsSetTheOptionAndStampAlongThePaths) {
  DocumentPath({{10, 50}, {50, 50}});
  const std::vector<uint8_t> before = Pixels();
  Choose(2);
  app_->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APP_PROPERTY_BAR, 0), 0);
  Pump();
  CAppToolbar* bar = FindBarById(BAR_PROPERTY, PropBarUpdateTarget());
  ASSERT_NE(bar, nullptr);
  // The headless screen does not keep owned windows above their owner: raised as a window
  // manager would.
  ::SetWindowPos(bar->GetParentFrame()->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  app_->OnIdle(0);
  Pump();
  auto item = [&](UINT id) -> CTextButtonItem* {
    const CBarItemArray* set = bar->GetCurrentSet();
    for (INT_PTR i = 0; set && i < set->GetSize(); ++i)
      if (set->GetAt(i)->commandId == id) return static_cast<CTextButtonItem*>(set->GetAt(i));
    return nullptr;
  };
  auto click = [&](const RECT& r) {
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    bar->ClientToScreen(&at);
    HeadlessClick(at.x, at.y);
    Pump();
    app_->OnIdle(0);
    Pump();
  };
  auto* option = static_cast<CTwoHalfButtonItem*>(item(CMD_PATH_STROKE_FLAG1_ON));
  ASSERT_NE(option, nullptr);
  EXPECT_TRUE(option->HalfChecked(1) && !option->HalfChecked(0)) << "off at first";
  click(option->HalfRect(0));
  EXPECT_EQ(GetToolState()->pathStamp.options[0], 1);
  EXPECT_TRUE(option->HalfChecked(0) && !option->HalfChecked(1));

  CTextButtonItem* stamp = item(CMD_PATH_STROKE_RUN);
  ASSERT_NE(stamp, nullptr);
  ASSERT_TRUE(stamp->IsEnabled());
  EXPECT_STREQ(stamp->text.GetString(), "Along Paths");
  const INT_PTR undoable = doc_->undoList.GetCount();
  RECT r;
  stamp->GetRect(&r, SIDE_OWN);
  click(r);
  EXPECT_EQ(doc_->undoList.GetCount(), undoable + 1);
  ASSERT_TRUE(doc_->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CToolCommand34529)));
  EXPECT_TRUE(Painted(13, 50) && Painted(33, 50)) << "a copy at the start and half way";
  EXPECT_EQ(stamp->CheckBits(), 0) << "a push button shows no check after the click";
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Pixels(), before);
}

// The status-bar progress as if Esc was pressed at its first step.
int g_progressSteps = 0;
int CancelAtOnce(int) { return ++g_progressSteps, 0; }

TEST_F(PathStamp, ACancelKeepsTheCopyInProgressUndoably) {
  const std::vector<uint8_t> before = Pixels();
  Choose(5);
  const DocHooks* previous = DocSetHooks(nullptr);
  DocHooks cancelling = *previous;
  cancelling.statusProgressStep = CancelAtOnce;
  DocSetHooks(&cancelling);
  g_progressSteps = 0;
  Drag({30, 40}, {30, 40});
  DocSetHooks(previous);
  EXPECT_EQ(g_progressSteps, 1);
  // All copies would lie on the one pixel: the one placed is the figure there.
  EXPECT_TRUE(Painted(33, 40));
  ASSERT_TRUE(doc_->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CToolCommand34529)));
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(PathStamp, WithColourFromImageACopyTakesTheColourUnderItsPoint) {
  // A blue square under the copy's first point; the figure runs out of it into the grey.
  const ColorRec blue = ClrPlain(CLR_RGB, 20, 20, 220, 0);
  const RectL square = {20, 45, 29, 35};
  DrawContext* ctx = CtxCreate();
  ASSERT_EQ(ImgPaintRect(ctx, Record()->objects->bitmap, &square, &blue), 1);
  CtxFree(ctx);
  DocAddDirtyRect(Record(), &square);
  for (int fromImage : {0, 1}) {
    Choose(1);
    GetToolState()->pathStamp.colorFromImage = fromImage;
    RefreshCurrentTool();
    Drag({25, 40}, {25, 40});
    const ColorRec c = Pixel(31, 40);
    EXPECT_EQ(Same(c, blue), fromImage == 1) << fromImage;
    EXPECT_EQ(Same(c, kRed), fromImage == 0) << fromImage;
    ASSERT_EQ(doc_->Undo(), 1);
  }
}

// Entry 0 grey, then 36 full colours round the hue circle, entry i at hue (i - 1) x 10.
constexpr int kRingEntries = 37;
PaletteRec* HueRing() {
  PaletteRec* palette = PalCreate(PAL_COLORS, kRingEntries);
  std::memcpy(PalEntries(palette), kGrey.comp, 3);
  for (int i = 1; i < kRingEntries; ++i) {
    ColorRec hls = ClrPlain(CLR_HLS, 0, 0, 128, 255), rgb;
    ClrSetWord(&hls, 0, (i - 1) * 10);
    ClrConvert(&rgb, CLR_RGB, &hls);
    std::memcpy(PalEntries(palette) + 3 * i, rgb.comp, 3);
  }
  return palette;
}

TEST_F(PathStamp, OnAPalettedDocumentTheJitteredColourFromTheImageIsAnEntryNearIt) {
  // A square of the entry at hue 240 under the copies, on a grey paletted document.
  constexpr int kBlue = 25;
  ImageHeader* image = ImgCreatePaletted(HueRing(), 100, 100, 8, 1, RES_96DPI, RES_96DPI, 2,
                                         nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  ImgFill(image, 0);
  for (int y = 20; y <= 70; ++y)
    for (int x = 10; x <= 60; ++x) *ImgPixelAddress(image, x, y) = kBlue;
  DocRecord* record = DocFromBitmap(image);
  DocSetFileName(record, "ring.png");
  ASSERT_EQ(OpenDocWindow(record), 1);
  Pump();
  view_ = ActiveImageView();
  doc_ = app_->GetActiveDocument();
  ASSERT_EQ(doc_->record, record);
  const std::vector<uint8_t> before = Pixels();

  // The hue varies by up to 10 percent of a turn, 36 degrees: four entries either way.
  CPathStampTool* tool = Choose(5, 10);
  GetToolState()->pathStamp.colorFromImage = 1;
  RefreshCurrentTool();
  Drag({25, 55}, {35, 35});
  const std::vector<uint8_t> painted = Pixels();
  ASSERT_NE(painted, before);
  bool varied = false;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const int index = ImgGetByte(Record()->objects->bitmap, x, y);
      if (x < 10 || x > 60 || y < 20 || y > 70) {
        ASSERT_EQ(index, 0) << x << "," << y;
        continue;
      }
      ASSERT_GE(index, kBlue - 4) << x << "," << y;
      ASSERT_LE(index, kBlue + 4) << x << "," << y;
      varied |= index != kBlue;
    }
  EXPECT_TRUE(varied);

  // The placement's seed paints the same entries again; undo gives the document back.
  auto* dragged = static_cast<CToolCommand34529*>(doc_->GetUndoTop());
  ASSERT_TRUE(dragged->IsKindOf(RUNTIME_CLASS(CToolCommand34529)));
  const int32_t seed = dragged->figure->seed;
  const RectL rect = dragged->rect;
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Pixels(), before);
  std::srand(7);
  tool->GetFigure()->seed = seed;
  auto* again = new CToolCommand34529(doc_, tool, &rect);
  ASSERT_EQ(again->Run(RUN_COMMIT), 1);
  Pump();
  EXPECT_EQ(Pixels(), painted);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(PathStamp, AFigureIndexBeyondTheListIsTheFirstEntryOnceAttached) {
  CPathStampTool* tool = Choose(1);
  GetToolState()->pathStamp.figureIndex = 5;
  RefreshCurrentTool();
  EXPECT_EQ(tool->m_figureCommand, nullptr);
  tool->OnAttachView(view_);
  EXPECT_EQ(GetToolState()->pathStamp.figureIndex, 0);
  EXPECT_NE(tool->m_figureCommand, nullptr);
}

TEST_F(PathStamp, AnInnerToolThatPaintsNoStrokesGivesWayToThePaintBrush) {
  for (int inner : {TOOL_PATH_STAMP, TOOL_FILL, -1}) {
    CPathStampTool* tool = Choose(1);
    GetToolState()->pathStamp.innerToolId = inner;
    RefreshCurrentTool();
    ASSERT_NE(tool->m_innerTool, nullptr) << inner;
    EXPECT_EQ(tool->m_innerState.toolId, TOOL_PAINT_FAMILY) << inner;
    EXPECT_EQ(GetToolState()->pathStamp.innerToolId, TOOL_PAINT_FAMILY) << inner;
    Drag({30, 40}, {30, 40});
    EXPECT_TRUE(Painted(33, 40)) << inner;
    ASSERT_EQ(doc_->Undo(), 1);
  }
}

TEST_F(PathStamp, NothingIsStampedWithoutPathsFiguresOrAfterEscape) {
  const std::vector<uint8_t> before = Pixels();
  const INT_PTR entries = doc_->history->GetCount();
  CPathStampTool* tool = Choose(3);
  // A document without paths.
  EXPECT_EQ(RunAlongPaths(tool), 0);
  // Esc during the drag.
  const POINT a = Over(10, 60), b = Over(40, 20);
  HeadlessClockAdvance(1000);
  MoveTo(a.x, a.y);
  Button(1, true);
  MoveTo(b.x, b.y);
  GetCurrentTool()->ViewKeyDown(VK_ESCAPE, 1, 0);
  Button(1, false);
  Pump();
  EXPECT_FALSE(Captured());
  // An empty figure list.
  RecentListSet(GetToolState(), 0, nullptr);
  Choose(3);
  g_boxes.clear();
  Drag({20, 60}, {40, 30});
  EXPECT_TRUE(Shown(STR_PATH_STAMP_NO_FIGURES));
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(doc_->history->GetCount(), entries);
}

TEST_F(PathStamp, AFigureFileThatCannotBeReadStampsNothing) {
  const std::vector<uint8_t> before = Pixels();
  // Not a path file; a path file whose node count runs past its end; no file at all.
  const std::string bad[] = {"not paths at all", std::string()};
  std::string truncated;
  {
    CPathCollection paths;
    paths.AddPath(Polyline({{0, 0}, {6, 0}, {6, 6}}));
    ASSERT_TRUE(paths.OnSaveDocument(figure_.c_str()));
    std::ifstream in(figure_, std::ios::binary);
    truncated.assign(std::istreambuf_iterator<char>(in), {});
    truncated.resize(truncated.size() - 5);
  }
  for (const std::string& content : {bad[0], truncated, bad[1]}) {
    std::remove(figure_.c_str());
    if (!content.empty()) std::ofstream(figure_, std::ios::binary) << content;
    g_boxes.clear();
    CPathStampTool* tool = Choose(3);
    EXPECT_EQ(tool->m_figureCommand, nullptr) << content.size();
    Drag({20, 60}, {40, 30});
    EXPECT_TRUE(Shown(STR_PATH_STAMP_BAD_FIGURE)) << content.size();
    EXPECT_EQ(Pixels(), before) << content.size();
  }
}

TEST(PathStampColor, TheHueWrapsAndTheOtherComponentsAreHeld) {
  struct Case {
    int hue, second, third;
    int wantHue, wantSecond, wantThird;
  };
  // Hue 10, then the two components 100 and 200.
  const ColorRec colour = ClrPlain(CLR_HLS, 10, 0, 100, 200);
  const Case cases[] = {
      {-10, 0, 0, 334, 100, 200},  // below 0: to the top of the range
      {100, 0, 0, 10, 100, 200},   // a whole turn
      {50, 20, -20, 190, 151, 149},
      {0, 80, -90, 10, 255, 0},    // held to 0..255
      {0, 0, 0, 10, 100, 200},
  };
  for (const Case& c : cases) {
    const ColorRec out = PathStampShiftColor(colour, nullptr, c.hue, c.second, c.third);
    EXPECT_EQ(out.model, CLR_HLS);
    EXPECT_EQ(ClrGetWord(out, 0), c.wantHue) << c.hue;
    EXPECT_EQ(out.comp[2], c.wantSecond) << c.second;
    EXPECT_EQ(out.comp[3], c.wantThird) << c.third;
  }
}

TEST(PathStampColor, AnIndexIsItsEntrysColourShiftedAsRgb) {
  std::unique_ptr<PaletteRec, int (*)(PaletteRec*)> ring(HueRing(), PalFree);
  ColorRec index = ClrPlain(CLR_PALETTE_INDEX, 0, 0, 0, 0);
  ClrSetWord(&index, 0, 25);  // hue 240
  ColorRec shifted = PathStampShiftColor(index, ring.get(), 50, 0, 0), hls;
  EXPECT_EQ(shifted.model, CLR_RGB);
  ClrConvert(&hls, CLR_HLS, &shifted);
  EXPECT_NEAR(ClrGetWord(hls, 0), 60, 1);
  // An index the palette does not hold, or no palette: the colour as it was.
  for (const PaletteRec* palette : {(const PaletteRec*)ring.get(), (const PaletteRec*)nullptr}) {
    ColorRec outside = index;
    if (palette) ClrSetWord(&outside, 0, kRingEntries);
    const ColorRec out = PathStampShiftColor(outside, palette, 50, 0, 0);
    EXPECT_EQ(out.model, CLR_PALETTE_INDEX);
    EXPECT_EQ(ClrGetWord(out, 0), ClrGetWord(outside, 0));
  }
}

}  // namespace
