// Brush strokes on the road: the paint brush dragged over a view, undone and redone, a stroke
// replayed with its seed, a stroke's script played in the paint colour it recorded, a click that
// keeps laying dabs and an airbrush that keeps adding paint while it rests, strokes that rest
// or pause on the way played back as they were painted, the spray and the eraser, and the
// restore brush on a document without undo records.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/dispatch_ids.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "document/commands/command_strings.h"
#include "document/commands/stroke_command.h"
#include "document/commands/undo_settings.h"
#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/doc_mask.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "framework/doc/mdi.h"
#include "io/export/export_run.h"
#include "io/filter/native_blocks.h"
#include "io/import/import_run.h"
#include "document/docclass/image_document.h"
#include "platform/base/msgbox_codes.h"
#include "platform/ole/variant.h"
#include "raster/cache/image_fill.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/nib_rec.h"
#include "raster/pixel.h"
#include "raster/rect.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "tests/platform/user/golden.h"
#include "raster/painting/pixel_paint.h"
#include "raster/palettes/palette.h"
#include "tests/ui/shell/app/tool_road.h"
#include "tools/brush_presets.h"
#include "tools/brushes/brush_library.h"
#include "tools/brushes/effect_stroke_engines.h"
#include "tools/brushes/nib_shapes.h"
#include "tools/brushes/clone_stroke_engine.h"
#include "tools/clone_tool.h"
#include "tools/color_replace_apply.h"
#include "tools/color_replace_tool.h"
#include "tools/effect_brush_tool.h"
#include "tools/object_mask_brush_tool.h"
#include "tools/settings/pages/view_pages.h"
#include "tools/settings/tool_panel.h"
#include "tools/stroke_tool.h"
#include "tools/tool_settings.h"
#include "tools/tool_shell.h"
#include "ui/shell/accessors.h"
#include "ui/shell/exit_codes.h"
#include "ui/shell/message_boxes.h"
#include "ui/shell/preferences.h"
#include "ui/shell/tools.h"

namespace {

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);
const ColorRec kGrey = ClrPlain(CLR_RGB, 128, 128, 128, 0);
const ColorRec kRed = ClrPlain(CLR_RGB, 20, 30, 200, 0), kBlue = ClrPlain(CLR_RGB, 200, 30, 20, 0);

class StrokeRoad : public ClockedToolRoad {
 protected:
  // The tool with a soft round nib of the size, anti-aliased, 25 % spacing.
  CStrokeTool* Choose(int toolId, int size, int brushType = 1) {
    app_->SelectTool(toolId);
    ToolState* s = GetToolState();
    RoundNib(s, size, 50);
    s->nib.antiAlias = 1;
    s->nib.transparency = 0;
    s->nib.brushType = brushType;
    s->nib.amount = 40;
    s->nib.maxExtraStep = 0;
    RefreshCurrentTool();
    Pump();
    CToolBase* tool = GetCurrentTool();
    EXPECT_TRUE(tool && tool->IsKindOf(RUNTIME_CLASS(CStrokeTool)));
    return static_cast<CStrokeTool*>(tool);
  }
  // A 120 x 80 image, red left of x 60 and from x `redAgain` on, blue between.
  void OpenRedAndBlue(int redAgain = 120) {
    Open(120, 80, kWhite);
    ImageHeader* base = Record()->objects->bitmap;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x)
        ImgPutPixel(base, x, y, x < 60 || x >= redAgain ? &kRed : &kBlue, 255, 0);
    DocAddDirtyRect(Record(), nullptr);
  }
  // A left-button drag through the view in `steps` moves.
  void Drag(POINT from, POINT to, int steps) {
    MoveTo(from.x, from.y);
    Button(BB_LEFT, true);
    for (int i = 1; i <= steps; ++i)
      MoveTo(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    Button(BB_LEFT, false);
  }
  // The same stroke given to the tool directly, in image pixels, after the generator is seeded.
  void Stroke(CStrokeTool* tool, POINT from, POINT to, unsigned seed) {
    std::srand(seed);
    tool->StartAtImagePoint({from.x * 256 + 128, from.y * 256 + 128});
    for (int i = 1; i <= 10; ++i)
      tool->MoveToImagePoint({(from.x + (to.x - from.x) * i / 10) * 256 + 128,
                              (from.y + (to.y - from.y) * i / 10) * 256 + 128});
    tool->EndImagePoints();
    Pump();
  }
  // The command's recorded points played on the tool after its seed, as a replay does.
  void Replay(CStrokeTool* tool, const CStrokeCommand& command) {
    std::srand(unsigned(command.seed));
    tool->SetReplaying(1);
    for (size_t i = 0; i < command.points.size(); ++i) {
      const StrokePoint& p = command.points[i];
      if (i == 0)
        tool->StartBrushPoint({p.x, p.y}, p.value1, p.value2);
      else
        tool->MoveBrushPoint({p.x, p.y}, p.value1, p.value2);
    }
    tool->EndImagePoints();
    tool->SetReplaying(0);
    Pump();
  }
  DocRecord* Record() { return app_->GetActiveDocument()->record; }
  // Levels that differ from pixel to pixel, so that each copied pixel tells where it came from.
  void PaintLevels() {
    ImageHeader* base = Record()->objects->bitmap;
    for (int y = 0; y < base->height; ++y)
      for (int x = 0; x < base->width; ++x) {
        const ColorRec c = ClrPlain(CLR_RGB, 2 * x, 3 * y, (x * 37 + y * 11) % 256, 0);
        ImgPutPixel(base, x, y, &c, 255, 0);
      }
    DocAddDirtyRect(Record(), nullptr);
  }
  // The calls the history recorded from entry `from` on, into a recorded-command file.
  std::string WriteScript(INT_PTR from, const char* name) {
    CCommandHistory* history = app_->GetActiveDocument()->history;
    CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
    for (INT_PTR i = from; i < history->GetCount(); ++i)
      script.GetList().AddTail(new CHistoryEntry(*history->EntryAt(i)));
    const std::string path = (folder_ / name).string();
    EXPECT_EQ(RecordedFileWrite(&script, path.c_str()), RECFILE_OK);
    return path;
  }
  // The calls of the history's last entry and its sub-list.
  std::vector<std::vector<int32_t>> LastCalls() {
    std::vector<std::vector<int32_t>> calls;
    const CRecordedCommand* last = app_->GetActiveDocument()->history->GetList().GetTail();
    calls.push_back(RecordedCall(last));
    if (CRecordedCommandList* sub = last->SubList())
      for (POSITION p = sub->GetHeadPosition(); p;) calls.push_back(RecordedCall(sub->GetNext(p)));
    return calls;
  }
  // The document's pixels as a picture, top row first.
  Surface Picture() {
    DocRecord* record = Record();
    const std::vector<uint8_t> rows = BasePixels(record);
    const int w = record->width, h = record->height, stride = ImgRowBytesFor(w, 24);
    Surface s;
    EXPECT_TRUE(SurfaceInit(&s, w, h, 32));
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = rows.data() + size_t(h - 1 - y) * stride;
      for (int x = 0; x < w; ++x)
        SurfaceRow(s, y)[x] = uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 |
                              row[3 * x];
    }
    return s;
  }
  // The first channel of the document pixel at (x, y), y from the top.
  int Channel(int x, int y) {
    DocRecord* record = Record();
    const std::vector<uint8_t> rows = BasePixels(record);
    return rows[size_t(record->height - 1 - y) * ImgRowBytesFor(record->width, 24) + 3 * x];
  }
  // The pointer over the image pixel (x, y), rows counted from the top (at 100 %).
  void MoveOver(int x, int y) {
    POINT origin;
    CtxGetDeviceOrigin(&origin, view_->m_ctx);
    MoveTo(x + origin.x, y + origin.y);
  }
  static bool AllOf(const std::vector<uint8_t>& rows, uint8_t value, int width) {
    (void)width;
    for (uint8_t b : rows)
      if (b != value && b != 0) return false;
    return true;
  }
};

TEST_F(StrokeRoad, APaintBrushDragPaintsUndoesAndRedoes) {
  Open(120, 80, kWhite);
  Choose(TOOL_PAINT_FAMILY, 20);
  const std::vector<uint8_t> white = BasePixels(Record());
  Drag({20, 40}, {100, 40}, 8);
  EXPECT_EQ(CompareGolden(Picture(), "tools", "stroke_soft20"), "");
  const std::vector<uint8_t> painted = BasePixels(Record());
  ASSERT_NE(painted, white);
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc->GetUndoTop(), nullptr);
  EXPECT_TRUE(doc->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CStrokeCommand)));
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(BasePixels(Record()), white);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(BasePixels(Record()), painted);
}

TEST_F(StrokeRoad, EditRepeatPaintsTheNewestStrokeAgainAsAStepOfItsOwn) {
  Open(120, 80, kWhite);
  Choose(TOOL_PAINT_FAMILY, 20);
  GetToolState()->nib.transparency = 60;  // each dab shows what lies beneath
  RefreshCurrentTool();
  const std::vector<uint8_t> white = BasePixels(Record());
  Drag({20, 40}, {100, 40}, 8);
  const std::vector<uint8_t> once = BasePixels(Record());
  CImageDocument* doc = app_->GetActiveDocument();
  CCommand* stroke = doc->GetUndoTop();
  ASSERT_TRUE(stroke && stroke->IsKindOf(RUNTIME_CLASS(CStrokeCommand)));
  EXPECT_STREQ(stroke->text, ResLoadString(STROKE_TEXT_ID));
  EXPECT_FALSE(stroke->text.IsEmpty()) << "the item names the stroke";
  doc->OnEditRepeat();
  Pump();
  const std::vector<uint8_t> twice = BasePixels(Record());
  EXPECT_NE(twice, once) << "the stroke laid over itself";
  CCommand* repeat = doc->GetUndoTop();
  ASSERT_TRUE(repeat && repeat->IsKindOf(RUNTIME_CLASS(CStrokeCommand)));
  EXPECT_FALSE(repeat->text.IsEmpty());
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(BasePixels(Record()), once) << "the repeat undoes alone";
  EXPECT_NE(BasePixels(Record()), white);
}

TEST_F(StrokeRoad, TheDabsHeldBackShowAtThePointerAndLeaveTheStrokeAsWithoutThem) {
  // With the boost of the brush's default extra step the sampler keeps the dabs near the
  // pointer back; they are painted ahead to show, and taken back before the stroke goes on.
  // A pick-up of the colour beneath, which the dabs carry on, changes nothing of that.
  for (int pickup : {0, 60}) {
    std::vector<uint8_t> strokes[2];
    for (int live = 1; live >= 0; --live) {
      Open(120, 80, kGrey);
      CStrokeTool* tool = Choose(TOOL_PAINT_FAMILY, 20);
      GetToolState()->nib.maxExtraStep = 10;
      GetToolState()->nib.pickup = pickup;
      RefreshCurrentTool();
      tool->m_liveRefresh = live;
      const std::vector<uint8_t> grey = BasePixels(Record());
      MoveOver(16, 36);
      Button(BB_LEFT, true);
      for (int x = 28; x <= 60; x += 8) {
        MoveOver(x - 4, 36);
        // The last dab lies less than a step short of the pointer, the held ones farther back
        // than the boost and a step, beyond the nib's reach of a pixel just ahead of it.
        if (live)
          EXPECT_LT(Channel(x, 40), 128) << "painted up to the pointer at " << x;
        else
          EXPECT_EQ(Channel(x, 40), 128) << "held back at " << x;
      }
      MoveOver(56, 56);
      MoveOver(86, 26);
      Button(BB_LEFT, false);
      EXPECT_LT(Channel(90, 30), 128);
      strokes[live] = BasePixels(Record());
      CImageDocument* doc = app_->GetActiveDocument();
      ASSERT_EQ(doc->Undo(), 1);
      EXPECT_EQ(BasePixels(Record()), grey) << "live " << live;
    }
    EXPECT_EQ(strokes[1], strokes[0]) << "pick-up " << pickup;
  }
}

TEST_F(StrokeRoad, AStrokeReplayedWithItsSeedPaintsTheSamePixels) {
  Open(120, 80, kWhite);
  const std::vector<uint8_t> white = BasePixels(Record());
  Choose(TOOL_PAINT_FAMILY, 12);
  ToolState* s = GetToolState();
  s->value1 = 40;  // hue jitter: every dab draws its colour anew
  s->value2 = 30;
  const ColorRec red = ClrPlain(CLR_RGB, 20, 20, 220, 0);
  SelectCurrentColor(1, &red);
  RefreshCurrentTool();
  Drag({15, 20}, {105, 60}, 10);
  const std::vector<uint8_t> painted = BasePixels(Record());
  CImageDocument* doc = app_->GetActiveDocument();
  CCommand* stroke = doc->GetUndoTop();
  ASSERT_TRUE(stroke && stroke->IsKindOf(RUNTIME_CLASS(CStrokeCommand)));
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_NE(BasePixels(Record()), painted);
  ASSERT_EQ(stroke->Replay(), 1);
  Pump();
  const std::vector<uint8_t> replayed = BasePixels(Record());
  size_t differ = 0, first = replayed.size();
  for (size_t i = 0; i < replayed.size(); ++i)
    if (replayed[i] != painted[i]) {
      ++differ;
      first = std::min(first, i);
    }
  EXPECT_EQ(differ, 0u) << "first at byte " << first;
  // The replay's undo record keeps what its dabs covered.
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_TRUE(BasePixels(Record()) == white);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_TRUE(BasePixels(Record()) == replayed);
}

TEST_F(StrokeRoad, AClickKeepsLayingDabsUpToTheMostRepeats) {
  Open(60, 40, kWhite);
  CStrokeTool* tool = Choose(TOOL_PAINT_FAMILY, 6);
  GetToolState()->nib.airbrushOn = 1;
  GetToolState()->nib.airbrushRate = 100;  // every millisecond
  RefreshCurrentTool();
  EXPECT_EQ(tool->m_repeatInterval, 1);
  MoveTo(30, 20);
  Button(BB_LEFT, true);
  // The count climbs tick by tick to the most repeats and stays there.
  int ticks = 0, most = 0;
  for (; ticks < 20000 && tool->m_repeatCount < STROKE_REPEAT_MOST; ++ticks) {
    HeadlessClockAdvance(1);
    Pump();
    EXPECT_GE(tool->m_repeatCount, most);
    most = tool->m_repeatCount;
  }
  EXPECT_GT(ticks, STROKE_REPEAT_MOST);
  for (int i = 0; i < 100; ++i) {
    HeadlessClockAdvance(1);
    Pump();
  }
  EXPECT_EQ(tool->m_repeatCount, STROKE_REPEAT_MOST);
  MoveTo(34, 20);
  EXPECT_EQ(tool->m_repeatCount, 0) << "a move starts the count again";
  Button(BB_LEFT, false);
}

// A faint airbrush held still keeps adding paint while virtual time passes; a plain brush
// adds nothing while it rests and paints its point at the release.
TEST_F(StrokeRoad, AnAirbrushHeldStillKeepsAddingPaint) {
  for (int airbrush : {0, 1}) {
    Open(60, 40, kWhite);
    Choose(TOOL_PAINT_FAMILY, 10);
    GetToolState()->nib.transparency = 90;
    GetToolState()->nib.airbrushOn = airbrush;
    GetToolState()->nib.airbrushRate = 80;  // every 25 ms
    const ColorRec blue = ClrPlain(CLR_RGB, 200, 30, 30, 0);
    SelectCurrentColor(1, &blue);
    RefreshCurrentTool();
    MoveTo(30, 20);
    Button(BB_LEFT, true);
    HeadlessClockAdvance(30);
    Pump();
    const std::vector<uint8_t> white(BasePixels(Record()).size(), 255);
    std::vector<uint8_t> last = BasePixels(Record());
    int changes = 0;
    for (int i = 0; i < 10; ++i) {
      HeadlessClockAdvance(50);
      Pump();
      const std::vector<uint8_t> now = BasePixels(Record());
      changes += now != last;
      last = now;
    }
    Button(BB_LEFT, false);
    const char* kind = airbrush ? "airbrush" : "plain";
    EXPECT_EQ(changes, airbrush ? 10 : 0) << kind;
    const std::vector<uint8_t> painted = BasePixels(Record());
    EXPECT_NE(painted, white) << "the release paints the point";
    // Replayed, the stroke lays the dabs it laid, the resting ones too.
    CImageDocument* doc = app_->GetActiveDocument();
    CCommand* stroke = doc->GetUndoTop();
    ASSERT_TRUE(stroke && stroke->IsKindOf(RUNTIME_CLASS(CStrokeCommand))) << kind;
    ASSERT_EQ(doc->Undo(), 1) << kind;
    ASSERT_EQ(stroke->Replay(), 1) << kind;
    Pump();
    EXPECT_TRUE(BasePixels(Record()) == painted) << kind;
  }
}

// One leg of a stroke on the virtual clock: the pointer dragged to a point of the view in
// `moves` moves `ms` apart, each at the next pen pressure of the list (none: no pen), then held
// there for `restMs`.
struct StrokeLeg {
  POINT to;
  int moves, ms, restMs;
  std::vector<int> pressures;
};
struct TimedStrokeCase {
  const char* name;
  int airbrush;   // the repeat on, every 25 ms
  int extraStep;  // the step boost's most, in pixels
  POINT from;
  std::vector<StrokeLeg> legs;
};

// Strokes whose live timers paint the path out where the pointer rests and go on from there;
// the stroke they record plays back to the very pixels, as a command of the document and as
// a script in the batch.
TEST_F(StrokeRoad, ATimedStrokePlaysBackAsItWasPainted) {
  const TimedStrokeCase cases[] = {
      {"move, rest, move", 1, 0, {20, 40}, {{{50, 41}, 6, 10, 1000, {}}, {{85, 60}, 6, 10, 0, {}}}},
      {"rest at the end", 1, 0, {20, 40}, {{{61, 47}, 5, 10, 400, {}}}},
      {"several rests",
       1,
       10,
       {15, 30},
       {{{40, 33}, 4, 10, 150, {}},
        {{60, 50}, 3, 10, 75, {}},
        {{95, 45}, 5, 10, 600, {}},
        {{100, 20}, 2, 10, 0, {}}}},
      {"a rest where it began",
       1,
       0,
       {30, 30},
       {{{55, 30}, 4, 10, 0, {}}, {{30, 30}, 4, 10, 300, {}}}},
      {"a fast drag that pauses",
       0,
       10,
       {10, 20},
       {{{60, 30}, 3, 5, 250, {}}, {{110, 60}, 3, 5, 0, {}}}},
      {"a pen that rests",
       1,
       10,
       {20, 60},
       {{{50, 40}, 5, 10, 300, {2000, 4000, 6000, 8000, 9000}},
        {{90, 20}, 4, 10, 0, {7000, 5000, 3000, 1000}}}},
  };
  for (const TimedStrokeCase& c : cases) {
    Open(120, 80, kWhite);
    const std::string start = (folder_ / "timed.lmn").string();
    ASSERT_EQ(ExportFile(start.c_str(), nullptr, NB_FORMAT_NATIVE, 0, Record(), 0, 1), 1);
    Choose(TOOL_PAINT_FAMILY, 10);
    ToolState* s = GetToolState();
    s->nib.transparency = 80;  // each dab shows through the others
    s->nib.airbrushOn = c.airbrush;
    s->nib.airbrushRate = 80;
    s->nib.maxExtraStep = c.extraStep;
    s->pressureFlags = 1;  // the pen sets the size
    s->pressureAmounts[0] = 100;
    RefreshCurrentTool();
    // Kept as the pressure dialog keeps them, for the tools that play the stroke back.
    ToolDefaultsSave(s);
    CImageDocument* doc = app_->GetActiveDocument();
    const INT_PTR from = doc->history->GetCount();
    MoveTo(c.from.x, c.from.y);
    Button(BB_LEFT, true);
    POINT at = c.from;
    for (const StrokeLeg& leg : c.legs) {
      for (int i = 1; i <= leg.moves; ++i) {
        if (!leg.pressures.empty()) {
          view_->m_penSeen = 1;
          view_->m_penPressure = leg.pressures[size_t(i - 1)];
        }
        MoveTo(at.x + (leg.to.x - at.x) * i / leg.moves, at.y + (leg.to.y - at.y) * i / leg.moves);
        HeadlessClockAdvance(leg.ms);
        Pump();
      }
      at = leg.to;
      for (int t = 0; t < leg.restMs; t += 5) {
        HeadlessClockAdvance(5);
        Pump();
      }
    }
    Button(BB_LEFT, false);
    const std::vector<uint8_t> painted = BasePixels(Record());
    CCommand* stroke = doc->GetUndoTop();
    ASSERT_TRUE(stroke && stroke->IsKindOf(RUNTIME_CLASS(CStrokeCommand))) << c.name;
    const std::string script = WriteScript(from, "timed.lrec");
    const auto differ = [&painted](const std::vector<uint8_t>& made) {
      if (made.size() != painted.size()) return std::string("another size");
      size_t n = 0, first = 0;
      for (size_t i = 0; i < made.size(); ++i)
        if (made[i] != painted[i] && n++ == 0) first = i;
      return n == 0 ? std::string()
                    : std::to_string(n) + " bytes, the first at " + std::to_string(first);
    };
    ASSERT_EQ(doc->Undo(), 1) << c.name;
    ASSERT_EQ(stroke->Replay(), 1) << c.name;
    Pump();
    EXPECT_EQ(differ(BasePixels(Record())), "") << c.name << ", replayed";
    const std::string out = (folder_ / "timed").string();
    ASSERT_EQ(RunBatch(script, start, out), SHELL_EXIT_NORMAL) << c.name;
    DocRecord* batched = ImportFile(nullptr, (out + "/timed.lmn").c_str(), IMPORT_PROGRESS_WAIT);
    ASSERT_NE(batched, nullptr) << c.name;
    EXPECT_EQ(differ(BasePixels(batched)), "") << c.name << ", in the batch";
    DocFree(&batched);
  }
}

TEST_F(StrokeRoad, SprayAndEraserStrokes) {
  Open(120, 80, kWhite);
  CStrokeTool* spray = Choose(TOOL_PAINT_FAMILY, 20, 2);
  Stroke(spray, {20, 40}, {100, 40}, 77);
  EXPECT_EQ(CompareGolden(Picture(), "tools", "stroke_spray"), "");

  Open(120, 80, kGrey);
  CStrokeTool* eraser = Choose(TOOL_ERASER, 20);
  Stroke(eraser, {20, 40}, {100, 40}, 77);
  EXPECT_EQ(CompareGolden(Picture(), "tools", "stroke_erase"), "");
}

TEST_F(StrokeRoad, TheCloneBrushCopiesFromThePickedPointUndoesAndReplays) {
  Open(120, 80, kWhite);
  PaintLevels();
  const std::vector<uint8_t> before = BasePixels(Record());
  CStrokeTool* tool = Choose(TOOL_CLONE_FAMILY, 9, 14);
  GetToolState()->nib.softness = 0;
  GetToolState()->nib.antiAlias = 0;
  RefreshCurrentTool();
  Pump();
  ASSERT_TRUE(tool->IsKindOf(RUNTIME_CLASS(CCloneTool)));
  auto* clone = static_cast<CCloneTool*>(tool);
  ASSERT_TRUE(tool->m_engine && tool->m_engine->IsKindOf(RUNTIME_CLASS(CCloneStrokeEngine)));
  const int stride = ImgRowBytesFor(120, 24);
  // The pixel at (x, y), y from the top, of the pixels.
  const auto at = [stride](const std::vector<uint8_t>& pixels, int x, int y) {
    const size_t i = size_t(79 - y) * stride + 3 * size_t(x);
    return std::vector<uint8_t>(pixels.begin() + i, pixels.begin() + i + 3);
  };
  // Every pixel of the row from x0 to x1 holds the pixel `dx` columns to its left and `dy`
  // rows above it before.
  const auto copied = [&](const std::vector<uint8_t>& pixels, int y, int x0, int x1, int dx,
                          int dy = 0) {
    for (int x = x0; x <= x1; ++x)
      if (at(pixels, x, y) != at(before, x - dx, y - dy)) return false;
    return true;
  };
  // The first press only picks the source point.
  MoveTo(20, 40);
  Button(BB_LEFT, true);
  Button(BB_LEFT, false);
  EXPECT_EQ(BasePixels(Record()), before) << "picking the source paints nothing";
  EXPECT_EQ(clone->m_choosing, 0);
  EXPECT_EQ(clone->m_offsetSet, 0);
  // The cross at the source point blinks: off, and on again while no source is fixed.
  EXPECT_EQ(clone->m_markerDrawn, 1);
  clone->ViewTimer(CLONE_TIMER_MARKER);
  EXPECT_EQ(clone->m_markerDrawn, 0);
  clone->ViewTimer(CLONE_TIMER_MARKER);
  EXPECT_EQ(clone->m_markerDrawn, 1);
  Drag({60, 40}, {100, 40}, 10);
  const std::vector<uint8_t> painted = BasePixels(Record());
  EXPECT_TRUE(copied(painted, 40, 58, 96, 40)) << "from 40 columns to the left";
  EXPECT_EQ(at(painted, 80, 48), at(before, 80, 48)) << "beyond the nib";
  EXPECT_EQ(at(painted, 110, 40), at(before, 110, 40)) << "beyond the stroke";
  CImageDocument* doc = app_->GetActiveDocument();
  CCommand* stroke = doc->GetUndoTop();
  ASSERT_TRUE(stroke && stroke->IsKindOf(RUNTIME_CLASS(CStrokeCommand)));
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_TRUE(BasePixels(Record()) == before);
  // The recorded points and seed played on the tool that painted them give the same pixels.
  const auto* command = static_cast<CStrokeCommand*>(stroke);
  Replay(tool, *command);
  EXPECT_TRUE(BasePixels(Record()) == painted) << "the replay differs";
  ASSERT_EQ(doc->Undo(), 1);
  // A second stroke keeps the offset; with S held at its release the one after starts from
  // its source point, (20, 20), again.
  Key('S', true);
  Drag({60, 20}, {100, 20}, 10);
  Key('S', false);
  EXPECT_TRUE(copied(BasePixels(Record()), 20, 58, 96, 40)) << "aligned";
  Drag({90, 60}, {110, 60}, 5);
  EXPECT_TRUE(copied(BasePixels(Record()), 60, 88, 106, 70, 40)) << "from (20, 20) again";
  // A press with Shift picks the source point anew.
  const std::vector<uint8_t> three = BasePixels(Record());
  Key(VK_SHIFT, true);
  MoveTo(10, 70);
  Button(BB_LEFT, true);
  Button(BB_LEFT, false);
  Key(VK_SHIFT, false);
  EXPECT_EQ(BasePixels(Record()), three) << "picking the source paints nothing";
  Drag({40, 70}, {60, 70}, 5);
  EXPECT_TRUE(copied(BasePixels(Record()), 70, 38, 56, 30)) << "from (10, 70)";
  // The source forgotten: the next press picks it again.
  EXPECT_EQ(GetToolState()->cloneSource, 1) << "a source is picked";
  EXPECT_EQ(clone->ResetSource(), 1);
  EXPECT_EQ(GetToolState()->cloneSource, 0);
  const std::vector<uint8_t> four = BasePixels(Record());
  Drag({70, 10}, {90, 10}, 4);
  EXPECT_EQ(BasePixels(Record()), four) << "the press after the reset picks the source";
  EXPECT_EQ(GetToolState()->cloneSource, 1);
}

TEST_F(StrokeRoad, ARecordedCloneStrokePlaysFromItsSourceInAScript) {
  // A fresh tool plays the script: its first point would only pick a source, were the source
  // not recorded with it.
  Open(120, 80, kWhite);
  PaintLevels();
  const std::vector<uint8_t> before = BasePixels(Record());
  Choose(TOOL_CLONE_FAMILY, 9, 14);
  // Settings the recorded calls carry; the rest the script's tool takes from the stored ones.
  GetToolState()->nib.softness = 0;
  RefreshCurrentTool();
  Pump();
  MoveTo(10, 30);
  Button(BB_LEFT, true);
  Button(BB_LEFT, false);
  CImageDocument* doc = app_->GetActiveDocument();
  const INT_PTR from = doc->history->GetCount();
  Drag({70, 40}, {110, 40}, 10);
  const std::vector<uint8_t> painted = BasePixels(Record());
  ASSERT_NE(painted, before);
  const std::string path = WriteScript(from, "clone.lrec");
  // The first point leads with its source: 60 columns left and 10 rows up, y from the top.
  bool begun = false;
  for (const std::vector<int32_t>& call : LastCalls())
    if (call[0] == 201) {
      begun = true;
      ASSERT_EQ(call.size(), 7u);
      EXPECT_EQ(call[3] - call[1], 60 * 256);
      EXPECT_EQ(call[4] - call[2], 10 * 256);
    }
  EXPECT_TRUE(begun);
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_TRUE(BasePixels(Record()) == before);
  // The user picks another source meanwhile: the script keeps its own.
  MoveTo(5, 5);
  Key(VK_SHIFT, true);
  Button(BB_LEFT, true);
  Button(BB_LEFT, false);
  Key(VK_SHIFT, false);
  ASSERT_EQ(ScriptRunFile(path.c_str()), 1);
  Pump();
  const std::vector<uint8_t> played = BasePixels(Record());
  EXPECT_TRUE(played == painted) << "the script's stroke differs";
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_TRUE(BasePixels(Record()) == before);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_TRUE(BasePixels(Record()) == painted);
  // The stroke replayed as a command on the tool, whose source was picked anew, paints the
  // recorded offset too.
  CCommand* stroke = doc->GetUndoTop();
  ASSERT_TRUE(stroke && stroke->IsKindOf(RUNTIME_CLASS(CStrokeCommand)));
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_EQ(stroke->Replay(), 1);
  Pump();
  EXPECT_TRUE(BasePixels(Record()) == painted) << "the command's replay differs";
}

TEST_F(StrokeRoad, ARecordedStrokePlaysInItsOwnPaintColourWhateverTheCurrentOne) {
  // The script's tool is made by the settings that open the stroke's group, before the group's
  // paint colour plays.
  const ColorRec red = ClrPlain(CLR_RGB, 200, 30, 30, 0);
  const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  Open(120, 80, kWhite);
  const std::vector<uint8_t> before = BasePixels(Record());
  SelectCurrentColor(CURRENT_PAINT, &red);
  Choose(TOOL_PAINT_FAMILY, 9);
  CImageDocument* doc = app_->GetActiveDocument();
  const INT_PTR from = doc->history->GetCount();
  Drag({20, 40}, {100, 40}, 10);
  const std::vector<uint8_t> painted = BasePixels(Record());
  ASSERT_NE(painted, before);
  const std::string path = WriteScript(from, "red.lrec");
  ASSERT_EQ(doc->Undo(), 1);
  SelectCurrentColor(CURRENT_PAINT, &black);
  Pump();
  ASSERT_EQ(ScriptRunFile(path.c_str()), 1);
  Pump();
  EXPECT_TRUE(BasePixels(Record()) == painted) << "the script's stroke differs";
}

// The answer the tools' questions get while the case runs.
int g_answer = IDYES;
int g_asked = 0;

TEST_F(StrokeRoad, TheObjectTransparencyBrushPaintsTheSelectedMasksAndAsksToKeepThem) {
  Open(120, 80, kWhite);
  const ColorRec grey = ClrPlain(CLR_RGB, 90, 90, 90, 0), open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  ObjectNode* node = NodeCreate(ImgCreate(IMG_RGB24, 80, 60, 0, 0, 2, &grey, nullptr));
  ASSERT_NE(node, nullptr);
  node->rect = node->box = RectOfBox(20, 10, 80, 60);
  node->nodeMask = ImgCreate(IMG_MASK8, 80, 60, 0, 0, 2, &open, nullptr);
  node->visible = node->selected = 1;
  ASSERT_TRUE(DocAppendObject(Record(), node));
  const int32_t id = node->id;
  DocAddDirtyRect(Record(), nullptr);
  // The object's mask as it is now (undo puts copies of the object in its place).
  const auto mask = [this, id] {
    std::vector<uint8_t> levels;
    const ObjectNode* n = DocFindNodeById(Record(), id);
    for (int y = 0; n && y < 60; ++y)
      for (int x = 0; x < 80; ++x) {
        ColorRec c;
        ImgGetPixel(&c, n->nodeMask, x, y);
        levels.push_back(c.comp[0]);
      }
    return levels;
  };
  const std::vector<uint8_t> before = mask();
  CStrokeTool* stroke = Choose(TOOL_OBJECT_BRUSH, 12);
  ASSERT_TRUE(stroke->IsKindOf(RUNTIME_CLASS(CStrokeTool34533)));
  auto* tool = static_cast<CStrokeTool34533*>(stroke);
  GetToolState()->transparencyStart = 40;
  GetToolState()->combineFlag = 0;
  GetToolState()->nib.softness = 0;
  RefreshCurrentTool();
  // The questions answered here.
  const ToolShellHooks app = ToolShell();
  ToolShellHooks hooks = app;
  hooks.askAgainYesNo = hooks.askAgainYesNoCancel = [](const char*, UINT, const char*,
                                                       const char*) {
    ++g_asked;
    return g_answer;
  };
  ToolShellSetHooks(&hooks);
  CImageDocument* doc = app_->GetActiveDocument();

  // Without a selected object a stroke leaves the tool clean: nothing to ask.
  node->selected = 0;
  Drag({30, 50}, {60, 50}, 6);
  EXPECT_EQ(tool->m_clean, 1);
  EXPECT_EQ(mask(), before);
  node->selected = 1;

  const INT_PTR from = doc->history->GetCount();
  Drag({30, 40}, {90, 40}, 10);
  const std::vector<uint8_t> one = mask();
  ASSERT_NE(one, before);
  EXPECT_EQ(one[size_t(79 - 40 - 10) * 80 + 40], 40) << "the level under the stroke";
  EXPECT_EQ(one[0], 255) << "beyond the stroke";
  EXPECT_EQ(tool->m_clean, 0);
  const std::string script = WriteScript(from, "transparency.lrec");
  // An undo settles the edit as kept: the strokes before it are no longer to take back.
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(mask(), before);
  EXPECT_EQ(tool->m_clean, 1);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(mask(), one);
  // The recorded stroke plays again, as a command of its own that leaves nothing to settle.
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_EQ(mask(), before);
  ASSERT_EQ(ScriptRunFile(script.c_str()), 1);
  Pump();
  EXPECT_EQ(mask(), one);
  EXPECT_EQ(tool->m_clean, 1);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(mask(), before);
  // Cancel keeps the edit open; No after three strokes puts the masks back and takes the
  // strokes out of the history and the undo list.
  const INT_PTR entries = doc->history->GetCount();
  Drag({30, 20}, {90, 20}, 10);
  Drag({30, 60}, {90, 60}, 10);
  Drag({40, 30}, {40, 50}, 10);
  ASSERT_EQ(doc->history->GetCount(), entries + 3);
  g_answer = IDCANCEL;
  EXPECT_EQ(tool->MayEnd(0), 0);
  EXPECT_EQ(tool->m_clean, 0);
  g_answer = IDNO;
  EXPECT_EQ(tool->MayEnd(0), 1);
  EXPECT_EQ(g_asked, 2);
  EXPECT_EQ(tool->m_clean, 1);
  EXPECT_EQ(mask(), before);
  EXPECT_EQ(doc->history->GetCount(), entries);
  CCommand* top = doc->GetUndoTop();
  EXPECT_FALSE(top && top->IsKindOf(RUNTIME_CLASS(CStrokeCommand)) &&
               static_cast<CStrokeCommand*>(top)->toolId == TOOL_OBJECT_BRUSH);
  // Yes keeps the edits.
  Drag({30, 40}, {90, 40}, 10);
  g_answer = IDYES;
  EXPECT_EQ(tool->MayEnd(0), 1);
  EXPECT_EQ(mask(), one);
  EXPECT_EQ(tool->m_clean, 1);
  ToolShellSetHooks(&app);
}

std::vector<std::string> g_warnings;
LRESULT NoteWarning(LPCSTR text) {
  g_warnings.emplace_back(text);
  return 0;
}

TEST_F(StrokeRoad, TheSavedVersionBrushPaintsTheSavedFileBackOrTellsWhyItCannot) {
  // The saved-version variant of the clone brush, hard-edged, on the view's document.
  const auto choose = [this](int antiAlias) {
    CStrokeTool* tool = Choose(TOOL_CLONE_FAMILY, 9, 14);
    GetToolState()->variantId = CLONE_VARIANT_SAVED;
    GetToolState()->nib.softness = 0;
    GetToolState()->nib.antiAlias = antiAlias;
    CurrentToolApplyState();
    CurrentToolAttachView();
    Pump();
    return static_cast<CCloneTool*>(tool);
  };
  g_warnings.clear();
  ShellSetServices(nullptr, NoteWarning);
  // A document never saved: the press says so and paints nothing.
  Open(120, 80, kWhite);
  choose(1);
  std::vector<uint8_t> white = BasePixels(Record());
  Drag({20, 40}, {100, 40}, 10);
  ASSERT_EQ(g_warnings.size(), 1u);
  EXPECT_EQ(g_warnings[0], ResLoadString(CLONE_NEVER_SAVED));
  EXPECT_EQ(BasePixels(Record()), white);

  // A saved photo painted white: the stroke paints the photo back where it goes.
  ASSERT_NE(app_->OpenDocumentFile(WritePhoto(120, 80, "saved.png").c_str()), nullptr);
  view_ = ActiveImageView();
  const std::vector<uint8_t> photo = BasePixels(Record());
  ImageHeader* base = Record()->objects->bitmap;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) ImgPutPixel(base, x, y, &kWhite, 255, 0);
  DocAddDirtyRect(Record(), nullptr);
  white = BasePixels(Record());
  // Whole pixels, copied as they are, where the stroke went and nowhere else.
  CCloneTool* tool = choose(0);
  ASSERT_NE(tool->m_savedRecord, nullptr);
  EXPECT_EQ(GetToolState()->cloneSource, 1);
  CImageDocument* doc = app_->GetActiveDocument();
  Drag({20, 40}, {100, 40}, 10);
  std::vector<uint8_t> painted = BasePixels(Record());
  int back = 0;
  for (size_t i = 0; i < painted.size(); ++i) {
    EXPECT_TRUE(painted[i] == photo[i] || painted[i] == white[i]) << "byte " << i;
    back += painted[i] != white[i];
  }
  EXPECT_GT(back, 3 * 60 * 5) << "the photo back along the stroke";
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_TRUE(BasePixels(Record()) == white);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_TRUE(BasePixels(Record()) == painted);
  ASSERT_EQ(doc->Undo(), 1);
  // The recorded stroke plays back from the saved version too (with the stored anti-aliasing,
  // which the recorded calls do not carry).
  choose(1);
  const INT_PTR from = doc->history->GetCount();
  Drag({24, 50}, {96, 50}, 10);
  painted = BasePixels(Record());
  ASSERT_NE(painted, white);
  const std::string script = WriteScript(from, "saved_clone.lrec");
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_EQ(ScriptRunFile(script.c_str()), 1);
  Pump();
  EXPECT_TRUE(BasePixels(Record()) == painted) << "the script's stroke differs";
  ASSERT_EQ(doc->Undo(), 1);

  // The document's file is now one of another size: the press tells so.
  DocSetFileName(Record(), WritePhoto(60, 40, "small.png").c_str());
  choose(1);
  EXPECT_EQ(GetToolState()->cloneSource, 0);
  g_warnings.clear();
  Drag({20, 30}, {100, 30}, 10);
  ASSERT_EQ(g_warnings.size(), 1u);
  EXPECT_EQ(g_warnings[0], ResLoadString(CLONE_SAVED_OTHER_SIZE));
  EXPECT_TRUE(BasePixels(Record()) == white);
  ShellSetServices(nullptr, FrameWarningToFrame);
}

TEST_F(StrokeRoad, TheSmearBrushDragsTheRedIntoTheWhiteAndUndoes) {
  Open(120, 80, kWhite);
  ImageHeader* base = Record()->objects->bitmap;
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 40; ++x) ImgPutPixel(base, x, y, &red, 255, 0);
  const std::vector<uint8_t> before = BasePixels(Record());
  CStrokeTool* smear = Choose(TOOL_EFFECT_FAMILY, 10, BRUSH_TYPE_SMEAR);
  EXPECT_TRUE(smear->IsKindOf(RUNTIME_CLASS(CEffectBrushTool)));
  GetToolState()->nib.pickup = 0;
  GetToolState()->nib.softness = 0;  // the core of every dab lays the carried pixels whole
  RefreshCurrentTool();
  Drag({20, 40}, {90, 40}, 14);
  EXPECT_EQ(Channel(80, 40), 0) << "the red carried along";
  EXPECT_EQ(Channel(80, 60), 255) << "beyond the nib";
  ASSERT_EQ(app_->GetActiveDocument()->Undo(), 1);
  EXPECT_EQ(BasePixels(Record()), before);
}

TEST_F(StrokeRoad, EachEffectBrushChangesTheStrokeUndoesAndReplays) {
  // Colours that every effect changes: hues and levels that vary along the row.
  const auto pattern = [this] {
    ImageHeader* base = Record()->objects->bitmap;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) {
        const ColorRec c = ClrPlain(CLR_RGB, 60 + x, 200 - x, 90 + (x * 37 + y * 11) % 120, 0);
        ImgPutPixel(base, x, y, &c, 255, 0);
      }
    DocAddDirtyRect(Record(), nullptr);
  };
  for (int type = BRUSH_TYPE_DIFFUSE; type <= BRUSH_TYPE_AVERAGE; ++type) {
    for (int live : {0, 1}) {
      Open(120, 80, kWhite);
      pattern();
      const std::vector<uint8_t> before = BasePixels(Record());
      Choose(TOOL_EFFECT_FAMILY, 12, type);
      GetToolState()->nib.amount = 60;
      GetToolState()->nib.liveSource = live;
      RefreshCurrentTool();
      Drag({20, 40}, {100, 40}, 10);
      const std::vector<uint8_t> painted = BasePixels(Record());
      const int stride = ImgRowBytesFor(120, 24);
      const auto row = [stride](const std::vector<uint8_t>& pixels, int y) {
        return std::vector<uint8_t>(pixels.begin() + size_t(79 - y) * stride,
                                    pixels.begin() + size_t(80 - y) * stride);
      };
      EXPECT_NE(row(painted, 40), row(before, 40)) << type << " live " << live;
      EXPECT_EQ(row(painted, 60), row(before, 60)) << type << ": beyond the nib";
      CImageDocument* doc = app_->GetActiveDocument();
      CCommand* stroke = doc->GetUndoTop();
      ASSERT_TRUE(stroke && stroke->IsKindOf(RUNTIME_CLASS(CStrokeCommand))) << type;
      ASSERT_EQ(doc->Undo(), 1);
      EXPECT_TRUE(BasePixels(Record()) == before) << type << " live " << live;
      // The recorded points and seed played on the tool that painted them, as a replay does
      // (a tool of the command's own loads the family's stored preset, not these settings);
      // replaying, the engine reads the document live, so the live stroke comes back.
      if (!live) continue;
      const auto* command = static_cast<CStrokeCommand*>(stroke);
      CStrokeTool* tool = static_cast<CStrokeTool*>(GetCurrentTool());
      Replay(tool, *command);
      const std::vector<uint8_t> replayed = BasePixels(Record());
      EXPECT_EQ(std::mismatch(replayed.begin(), replayed.end(), painted.begin()).first,
                replayed.end())
          << type << ": the replay differs";
    }
  }
}

TEST_F(StrokeRoad, ChoosingAnEffectVariantPaintsItsEffect) {
  // The family's third variant is the brightness brush; its preset as the family file gives it.
  Open(120, 80, kGrey);
  app_->SelectTool(TOOL_EFFECT_FAMILY);
  ToolState* s = GetToolState();
  s->variantId = 6517;
  s->presetIndex = 0;
  BrushFamilyLoad(s, 0);
  RefreshCurrentTool();
  Pump();
  auto* tool = static_cast<CStrokeTool*>(GetCurrentTool());
  ASSERT_NE(tool->m_engine, nullptr);
  EXPECT_TRUE(tool->m_engine->IsKindOf(RUNTIME_CLASS(CBrightnessStrokeEngine)));
  Drag({20, 40}, {100, 40}, 10);
  EXPECT_GT(Channel(60, 40), 128) << "brighter under the stroke";
  EXPECT_EQ(Channel(60, 75), 128);
}

TEST_F(StrokeRoad, AnEffectStrokeOverItselfAppliesItsEffectOnce) {
  // From the snapshot taken before the stroke, by its coverage: the core of a hard nib gives
  // the same brightness once or after going back over the line, however often the views were
  // drawn in between.
  std::vector<uint8_t> rows[2];
  for (int back = 0; back <= 1; ++back) {
    Open(120, 80, kGrey);
    Choose(TOOL_EFFECT_FAMILY, 12, BRUSH_TYPE_BRIGHTNESS);
    GetToolState()->nib.softness = 0;
    GetToolState()->nib.liveSource = 0;
    RefreshCurrentTool();
    MoveTo(20, 40);
    Button(BB_LEFT, true);
    for (int x = 28; x <= 100; x += 8) MoveTo(x, 40);
    if (back)
      for (int x = 92; x >= 20; x -= 8) MoveTo(x, 40);
    Button(BB_LEFT, false);
    for (int x = 30; x <= 90; ++x) rows[back].push_back(uint8_t(Channel(x, 40)));
  }
  EXPECT_EQ(rows[0][30], 128 + 255 * 40 / 100);
  EXPECT_EQ(rows[1], rows[0]);
}

TEST_F(StrokeRoad, AnEffectStrokeReplaysWithTheOptionsItWasPaintedWith) {
  // Brightness at an amount of its own, painted there and back: its script and the repeat of
  // the newest command paint the same pixels, not those of the family's stored preset.
  Open(120, 80, kGrey);
  const std::vector<uint8_t> before = BasePixels(Record());
  Choose(TOOL_EFFECT_FAMILY, 12, BRUSH_TYPE_BRIGHTNESS);
  GetToolState()->nib.amount = 10;
  GetToolState()->nib.liveSource = 0;
  RefreshCurrentTool();
  CImageDocument* doc = app_->GetActiveDocument();
  const INT_PTR from = doc->history->GetCount();
  MoveTo(20, 40);
  Button(BB_LEFT, true);
  for (int x = 28; x <= 100; x += 8) MoveTo(x, 40);
  for (int x = 92; x >= 20; x -= 8) MoveTo(x, 41);
  Button(BB_LEFT, false);
  const std::vector<uint8_t> painted = BasePixels(Record());
  const std::string script = WriteScript(from, "brighter.lrec");
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_EQ(BasePixels(Record()), before);
  ASSERT_EQ(ScriptRunFile(script.c_str()), 1);
  Pump();
  EXPECT_TRUE(BasePixels(Record()) == painted) << "the script's stroke differs";
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_EQ(doc->GetRedoTop()->Replay(), 1);
  Pump();
  EXPECT_TRUE(BasePixels(Record()) == painted) << "the repeated stroke differs";
}

// The nib-shape calls of the history's entries from `from` on as an older version recorded
// them: the image file's name alone, in lower case.
void NibNameAlone(CCommandHistory* history, INT_PTR from, const char* name) {
  for (INT_PTR i = from; i < history->GetCount(); ++i) {
    std::vector<CRecordedCommand*> calls = {history->EntryAt(i)};
    if (CRecordedCommandList* sub = calls[0]->SubList())
      for (POSITION p = sub->GetHeadPosition(); p;) calls.push_back(sub->GetNext(p));
    for (CRecordedCommand* call : calls) {
      if (call->DispatchId() != AUTO_ID_NIB_SHAPE) continue;
      DISPID id;
      LCID locale;
      WORD flags;
      DISPPARAMS params;
      call->GetCall(&id, &locale, &flags, &params);
      ASSERT_EQ(params.cNamedArgs, 0u);
      std::vector<VARIANT> block(params.cArgs);
      for (UINT a = 0; a < params.cArgs; ++a) {
        VariantInit(&block[a]);
        VariantCopy(&block[a], &params.rgvarg[a]);
      }
      VARIANT& file = block.back();  // the first parameter
      ASSERT_EQ(file.vt, VT_BSTR);
      VariantClear(&file);
      file.vt = VT_BSTR;
      file.bstrVal = SysAllocStringUtf8(name);
      DISPPARAMS older = {block.data(), nullptr, UINT(block.size()), 0};
      ASSERT_EQ(call->SetFromCall(id, locale, flags, &older), S_OK);
      for (VARIANT& v : block) VariantClear(&v);
    }
  }
}

// A nib library at `file` holding a bar nib of each size, filled whole.
void OpenBarNibLibrary(CBrushLibrary* library, const std::string& file,
                       std::initializer_list<SIZE> bars) {
  std::ofstream(file) << "[Library]\nCount=0\n";
  ASSERT_EQ(library->Open(file.c_str()), 1);
  for (SIZE side : bars) {
    ToolState nib{};
    nib.toolId = TOOL_PAINT_FAMILY;
    ToolStateSetSize(&nib, 15);
    ToolStateSetAttr7101(&nib, NIB_IMAGE);
    nib.nibImage = NibMaskCreate(side.cx, side.cy);
    ImgFill(nib.nibImage, 255);
    ASSERT_EQ(library->AddFromToolState(&nib), 1);
    ToolStateFreeImages(&nib);
  }
}

TEST_F(StrokeRoad, AStrokeOfALibraryNibPlaysWithThatNibWhicheverTheSettingsHold) {
  // A library of two image nibs: a bar across and a bar down.
  CBrushLibrary library(0);
  ASSERT_NO_FATAL_FAILURE(
      OpenBarNibLibrary(&library, (folder_ / "Nibs.lbl").string(), {SIZE{15, 3}, SIZE{3, 15}}));
  Open(120, 80, kWhite);
  const std::vector<uint8_t> before = BasePixels(Record());
  Choose(TOOL_PAINT_FAMILY, 15);
  // An entry picked as the library's picker picks it, and a stroke painted with it.
  CImageDocument* doc = app_->GetActiveDocument();
  auto paint = [&](int entry) {
    EXPECT_EQ(library.ReadEntry(entry), 1);
    EXPECT_EQ(library.ApplyToToolState(GetToolState()), 1);
    RefreshCurrentTool();
    Pump();
    HeadlessClockAdvance(1000);  // no double click
    Drag({20, 40}, {100, 40}, 10);
    return BasePixels(Record());
  };
  const INT_PTR from = doc->history->GetCount();
  const std::vector<uint8_t> across = paint(0);
  const std::string script = WriteScript(from, "across.lrec");
  // The same script as an older version recorded it, naming the file alone.
  NibNameAlone(doc->history, from, "nibs.lbi");
  const std::string older = WriteScript(from, "older.lrec");
  ASSERT_EQ(doc->Undo(), 1);
  // The settings kept with the other nib, as after the user chose it.
  const std::vector<uint8_t> down = paint(1);
  ASSERT_EQ(doc->Undo(), 1);
  ToolStateSave(GetToolState());
  ASSERT_NE(across, down);
  ASSERT_NE(across, before);
  ASSERT_EQ(BasePixels(Record()), before);
  ASSERT_EQ(ScriptRunFile(script.c_str()), 1);
  Pump();
  EXPECT_TRUE(BasePixels(Record()) == across) << "the script's stroke differs";
  ASSERT_EQ(doc->Undo(), 1);
  // The older script reads no file for the name alone: it plays, without the recorded nib.
  ASSERT_EQ(ScriptRunFile(older.c_str()), 1);
  Pump();
  EXPECT_TRUE(BasePixels(Record()) != across) << "the older script read a nib";
}

TEST_F(StrokeRoad, ALibraryNibPickedForTheBrushIsThereAgainAfterAToolSwitch) {
  CBrushLibrary library(0);
  ASSERT_NO_FATAL_FAILURE(
      OpenBarNibLibrary(&library, (folder_ / "Nibs.lbl").string(), {SIZE{15, 3}}));
  Open(120, 80, kWhite);
  Choose(TOOL_PAINT_FAMILY, 15);
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_EQ(library.ReadEntry(0), 1);
  ASSERT_EQ(library.ApplyToToolState(GetToolState()), 1);
  GetToolState()->presetChanged = 1;
  RefreshCurrentTool();
  Pump();
  auto stroke = [&] {
    HeadlessClockAdvance(1000);  // no double click
    Drag({20, 40}, {100, 40}, 10);
    const std::vector<uint8_t> painted = BasePixels(Record());
    EXPECT_EQ(doc->Undo(), 1);
    return painted;
  };
  const std::vector<uint8_t> picked = stroke();
  for (int round = 0; round < 2; ++round) {
    app_->SelectTool(TOOL_EFFECT_FAMILY);
    app_->SelectTool(TOOL_PAINT_FAMILY);
    Pump();
    const ToolState* s = GetToolState();
    EXPECT_EQ(ToolStateGetAttr7101(s), NIB_IMAGE) << round;
    ASSERT_NE(s->nibImage, nullptr) << round;
    EXPECT_EQ(s->nibImage->width, 15) << round;
    EXPECT_EQ(s->nibImage->height, 3) << round;
    EXPECT_STREQ(s->nibLibraryPath, library.GetImageFilePath()) << round;
    EXPECT_TRUE(stroke() == picked) << "the stroke after switch " << round << " differs";
  }
}

TEST_F(StrokeRoad, TheColourReplaceBrushTurnsThePaintColourToThePaperAndUndoes) {
  OpenRedAndBlue();
  const std::vector<uint8_t> before = BasePixels(Record());
  SelectCurrentColor(1, &kRed);
  CStrokeTool* tool = Choose(TOOL_COLOR_REPLACE, 12);
  EXPECT_TRUE(tool->IsKindOf(RUNTIME_CLASS(CColorReplaceTool)));
  GetToolState()->nib.softness = 0;
  RefreshCurrentTool();
  Drag({20, 40}, {100, 40}, 10);
  EXPECT_EQ(Channel(40, 40), 255) << "the red under the stroke is paper now";
  EXPECT_EQ(Channel(80, 40), 200) << "the blue is left";
  EXPECT_EQ(Channel(40, 60), 20) << "beyond the nib";
  ASSERT_EQ(app_->GetActiveDocument()->Undo(), 1);
  EXPECT_TRUE(BasePixels(Record()) == before);
}

TEST_F(StrokeRoad, OnAPalettedDocumentTheColourReplaceBrushTakesAPickedIndex) {
  // Eight entries of distinct colours; the left half entry 3, the right half entry 5.
  uint8_t bgr[24];
  for (int i = 0; i < 8; ++i) {
    bgr[3 * i] = uint8_t(i * 30);
    bgr[3 * i + 1] = uint8_t(i % 2 ? 200 : 40);
    bgr[3 * i + 2] = uint8_t(250 - i * 30);
  }
  PaletteRec* palette = PalCreate(2, 8);
  std::copy(bgr, bgr + 24, PalEntries(palette));
  const auto entry = [&](int i) {
    return ClrPlain(CLR_RGB, bgr[3 * i], bgr[3 * i + 1], bgr[3 * i + 2], 0);
  };
  ImageHeader* image =
      ImgCreatePaletted(palette, 120, 80, 8, 1, RES_96DPI, RES_96DPI, 2, nullptr, nullptr);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      const ColorRec c = entry(x < 60 ? 3 : 5);
      ImgPutPixel(image, x, y, &c, 255, 0);
    }
  DocRecord* record = DocFromBitmap(image);
  DocSetFileName(record, "paletted.png");
  ASSERT_EQ(OpenDocWindow(record), 1);
  view_ = ActiveImageView();
  Pump();
  CImageDocument* doc = app_->GetActiveDocument();
  // The entry a pixel shows, -1 for none; y from the top.
  const auto indexAt = [&](int x, int y) {
    ColorRec c;
    ImgGetPixel(&c, Record()->objects->bitmap, x, Record()->height - 1 - y);
    for (int i = 0; i < 8; ++i)
      if (c.comp[0] == bgr[3 * i] && c.comp[1] == bgr[3 * i + 1] && c.comp[2] == bgr[3 * i + 2])
        return i;
    return -1;
  };
  ASSERT_EQ(indexAt(40, 40), 3);
  // Entry 3 as the eyedropper picks it on a paletted document; the replace colour entry 6.
  ColorRec picked = ClrPlain(CLR_PALETTE_INDEX, 0, 0, 0, 0);
  ClrSetWord(&picked, 0, 3);
  const ColorRec paper = entry(6);
  SelectCurrentColor(1, &picked);
  SelectCurrentColor(0, &paper);
  Choose(TOOL_COLOR_REPLACE, 12);
  GetToolState()->nib.softness = 0;
  RefreshCurrentTool();
  Drag({20, 40}, {100, 40}, 10);
  struct Spot {
    int x, y, stroked, undone;
  };
  const Spot spots[] = {
      {40, 40, 6, 3},  // the picked entry under the stroke
      {80, 40, 5, 5},  // another entry under the stroke
      {40, 60, 3, 3},  // beyond the nib
  };
  for (const Spot& s : spots) EXPECT_EQ(indexAt(s.x, s.y), s.stroked) << s.x << "," << s.y;
  ASSERT_EQ(doc->Undo(), 1);
  for (const Spot& s : spots) EXPECT_EQ(indexAt(s.x, s.y), s.undone) << s.x << "," << s.y;
  ASSERT_EQ(doc->Redo(), 1);
  for (const Spot& s : spots) EXPECT_EQ(indexAt(s.x, s.y), s.stroked) << s.x << "," << s.y;
}

TEST_F(StrokeRoad, TheColourFillReplacesThePaintColourOverTheImageUndoesAndReplays) {
  OpenRedAndBlue(100);  // red at both ends, blue between
  const std::vector<uint8_t> before = BasePixels(Record());
  SelectCurrentColor(1, &kRed);
  SelectCurrentColor(0, &kWhite);
  Choose(TOOL_COLOR_REPLACE, 12);
  ToolStateSetTolerance(GetToolState(), 0);
  CImageDocument* doc = app_->GetActiveDocument();
  const INT_PTR from = doc->history->GetCount();
  ASSERT_EQ((new CColorFillCommand(doc, view_))->Run(RUN_INTERACTIVE | RUN_COMMIT), 1);
  Pump();
  const std::vector<uint8_t> filled = BasePixels(Record());
  EXPECT_EQ(Channel(10, 10), 255) << "the red is paper now";
  EXPECT_EQ(Channel(110, 70), 255) << "all over the image";
  EXPECT_EQ(Channel(80, 40), 200) << "the blue is left";
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_TRUE(BasePixels(Record()) == before);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_TRUE(BasePixels(Record()) == filled);
  // The recorded colours and call play it again.
  const std::string script = WriteScript(from, "colour_fill.lrec");
  ASSERT_EQ(doc->Undo(), 1);
  SelectCurrentColor(1, &kBlue);
  ASSERT_EQ(ScriptRunFile(script.c_str()), 1);
  Pump();
  EXPECT_TRUE(BasePixels(Record()) == filled) << "the script's fill differs";
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_TRUE(BasePixels(Record()) == before);
}

// A colour fill whose undo cannot be kept (its mask holds nothing) says so and fails: nothing
// changes, and neither the undo list nor the history takes it.
TEST_F(StrokeRoad, AColourFillWhoseUndoCannotBeKeptSaysSoAndFails) {
  OpenRedAndBlue(100);
  SelectCurrentColor(1, &kRed);
  SelectCurrentColor(0, &kWhite);
  Choose(TOOL_COLOR_REPLACE, 12);
  DocRecord* record = Record();
  ASSERT_NE(DocGetMask(record, 1, 0), nullptr);
  record->maskBounds = {0, 0, -1, 0};
  DocMaskChanged(record);
  record->modified = 0;
  const std::vector<uint8_t> before = BasePixels(record);
  CImageDocument* doc = app_->GetActiveDocument();
  const INT_PTR history = doc->history->GetCount(), undo = doc->undoList.GetCount();
  g_warnings.clear();
  ShellSetServices(nullptr, NoteWarning);
  auto* command = new CColorFillCommand(doc, view_);
  EXPECT_EQ(command->Run(RUN_INTERACTIVE | RUN_COMMIT), 0);
  delete command;
  ShellSetServices(nullptr, FrameWarningToFrame);
  Pump();
  EXPECT_EQ(g_warnings, std::vector<std::string>{ResLoadString(CMD_STR_UNDO_NOT_SAVED)});
  EXPECT_EQ(BasePixels(record), before);
  EXPECT_EQ(DocIsModified(record), 0);
  EXPECT_EQ(doc->history->GetCount(), history);
  EXPECT_EQ(doc->undoList.GetCount(), undo);
}

// The colour replace tool's page asks the main window for the same replacement over the image.
TEST_F(StrokeRoad, TheColourReplacePagesButtonReplacesThePaintColourOverTheImage) {
  OpenRedAndBlue();
  SelectCurrentColor(1, &kRed);
  SelectCurrentColor(0, &kWhite);
  Choose(TOOL_COLOR_REPLACE, 12);
  ToolStateSetTolerance(GetToolState(), 0);
  ShowToolSettingsPanel();
  Pump();
  ASSERT_NE(g_page12074, 0u);
  const HWND button = GetDlgItem(g_page12074, PAGE_REPLACE_COMMAND);
  ASSERT_NE(button, 0u);
  SendMessageA(g_page12074, WM_COMMAND, MAKEWPARAM(PAGE_REPLACE_COMMAND, BN_CLICKED),
               LPARAM(button));
  Pump();
  while (app_->GetActiveDocument()->IsBusy()) AppPumpMessage();
  Pump();
  EXPECT_EQ(Channel(10, 10), 255) << "the red is paper now";
  EXPECT_EQ(Channel(80, 40), 200) << "the blue is left";
  ASSERT_EQ(app_->GetActiveDocument()->Undo(), 1);
  EXPECT_EQ(Channel(10, 10), 20) << "undone as one step";
}

TEST_F(StrokeRoad, TheRestoreBrushWithoutUndoRecordsChangesNothing) {
  Open(60, 40, kGrey);
  CStrokeTool* restore = Choose(TOOL_RESTORE_BRUSH, 10);
  EXPECT_EQ(restore->m_undoable, 0);
  const std::vector<uint8_t> before = BasePixels(Record());
  Drag({10, 20}, {50, 20}, 5);
  const CCommand* top = app_->GetActiveDocument()->GetUndoTop();
  EXPECT_TRUE(top == nullptr || top->undoRecord == nullptr) << "no undo record";
  EXPECT_EQ(BasePixels(Record()), before);
}

TEST_F(StrokeRoad, TheRestoreBrushPaintsBackTheLastUndoRecord) {
  Open(120, 80, kGrey);
  Choose(TOOL_PAINT_FAMILY, 20);
  const std::vector<uint8_t> grey = BasePixels(Record());
  Drag({20, 40}, {100, 40}, 8);
  ASSERT_NE(BasePixels(Record()), grey);
  CStrokeTool* restore = Choose(TOOL_RESTORE_BRUSH, 40);
  EXPECT_EQ(restore->m_undoable, 1);
  Drag({10, 40}, {110, 40}, 10);
  EXPECT_EQ(BasePixels(Record()), grey);
}

}  // namespace

namespace {

// Of two document windows side by side, the press that activates one goes no further: the brush
// paints at the next press. A window activated by the keys or by the Window menu paints at the
// first press.
TEST_F(StrokeRoad, ThePressThatActivatesOneOfTwoWindowsPaintsNothing) {
  Open(120, 80, kWhite);
  CImageView* const first = view_;
  Open(120, 80, kWhite);
  CImageView* const second = view_;
  auto* frame = static_cast<CMDIFrameWnd*>(app_->m_pMainWnd);
  frame->MDITile(MDITILE_VERTICAL);
  Pump();
  Choose(TOOL_PAINT_FAMILY, 20);
  auto pixels = [](CImageView* view) {
    return BasePixels(static_cast<CImageDocument*>(view->GetDocument())->record);
  };
  const std::vector<uint8_t> white = pixels(first);
  // A click on the view over the image pixel (x, 40), which is painted when the press goes on.
  auto clickOn = [this](CImageView* view, int x = 60) {
    view_ = view;
    MoveOver(x, 40);
    Button(BB_LEFT, true);
    Button(BB_LEFT, false);
  };

  clickOn(first);
  EXPECT_EQ(ActiveImageView(), first);
  EXPECT_EQ(pixels(first), white) << "the press that activated the window";
  clickOn(first);
  EXPECT_NE(pixels(first), white) << "the next press";

  // Ctrl+F6 moves on to the other window.
  Key(VK_CONTROL, true);
  Key(VK_F6, true);
  Key(VK_F6, false);
  Key(VK_CONTROL, false);
  ASSERT_EQ(ActiveImageView(), second);
  clickOn(second);
  EXPECT_NE(pixels(second), white) << "the first press after Ctrl+F6";

  // The Window menu's item of the first window.
  const std::vector<uint8_t> once = pixels(first);
  frame->SendMessage(WM_COMMAND, (WPARAM)first->GetParentFrame()->GetDlgCtrlID(), 0);
  Pump();
  ASSERT_EQ(ActiveImageView(), first);
  clickOn(first, 20);
  EXPECT_NE(pixels(first), once) << "the first press after the Window menu";
}

}  // namespace

namespace {

// The restore brush's stroke alone in a script, played where its own was undone, paints back
// the same undo record and undoes as the stroke did. With one undo step kept, the stroke's own
// step pushed out the record it painted back: played, it finds none, changes nothing and leaves
// no step that fails to undo.
TEST_F(StrokeRoad, ARecordedRestoreStrokePlaysBackTheLastUndoRecordOrNothing) {
  const int32_t depth = g_undoDepth;
  for (const int32_t steps : {2, 1}) {
    g_undoDepth = steps;
    Open(120, 80, kGrey);
    Choose(TOOL_PAINT_FAMILY, 20);
    Drag({20, 40}, {100, 40}, 8);
    const std::vector<uint8_t> painted = BasePixels(Record());
    Choose(TOOL_RESTORE_BRUSH, 30);
    CImageDocument* doc = app_->GetActiveDocument();
    const INT_PTR from = doc->history->GetCount();
    Drag({50, 10}, {50, 70}, 6);
    const std::vector<uint8_t> restored = BasePixels(Record());
    ASSERT_NE(restored, painted);
    const std::string script = WriteScript(from, "restore.lrec");
    ASSERT_EQ(doc->Undo(), 1);
    ASSERT_EQ(BasePixels(Record()), painted);
    g_boxes.clear();
    ASSERT_EQ(ScriptRunFile(script.c_str()), 1);
    Pump();
    EXPECT_TRUE(BasePixels(Record()) == (steps == 2 ? restored : painted))
        << steps << ": the script's stroke differs";
    EXPECT_EQ(doc->Undo(), steps == 2 ? 1 : 0) << steps;
    Pump();
    EXPECT_TRUE(BasePixels(Record()) == painted) << steps << ": the undo differs";
    EXPECT_TRUE(g_boxes.empty()) << steps << ": " << (g_boxes.empty() ? "" : g_boxes[0]);
    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
    Pump();
  }
  g_undoDepth = depth;
}

// With objects edited whole, a stroke on an empty object of the image's size lands in its mask:
// its box grows to the paint, so the outline shows it and a save, which writes the object cut
// to its box, keeps it.
TEST_F(StrokeRoad, AStrokeOnAnEmptyObjectEditedWholeGrowsItsBox) {
  Open(120, 80, kWhite);
  CImageDocument* doc = app_->GetActiveDocument();
  doc->objectModeFlags = DOC_OBJECTS_WHOLE;
  Record()->objects->editable = 0;
  ObjectNode* node = NodeCreate(ImageNewFilled(IMG_RGB24, 120, 80, 255));
  ASSERT_NE(node, nullptr);
  node->rect = {0, 79, 119, 0};
  node->box = {0, 0, -1, 0};
  node->editable = node->visible = 1;
  node->nodeMask = ImageNewFilled(IMG_MASK8, 120, 80, 0);
  ASSERT_EQ(DocAppendObject(Record(), node), 1);
  DocAttachMask(Record(), node);
  Choose(TOOL_PAINT_FAMILY, 20);
  Drag({20, 40}, {100, 40}, 8);
  const RectL box = node->box;
  ASSERT_FALSE(RectIsEmpty(&box)) << "the painted object keeps an empty box";
  EXPECT_LE(box.x0, 20);
  EXPECT_GE(box.x1, 100);
}

// With objects edited whole, strokes on an object that does not start at the image's corner
// undo to the object's own pixels and mask as they were before each, and redo.
TEST_F(StrokeRoad, StrokesOnAnObjectEditedWholeUndoToItsPixelsAndMask) {
  const int32_t depth = g_undoDepth;
  g_undoDepth = 5;
  Open(120, 80, kWhite);
  CImageDocument* doc = app_->GetActiveDocument();
  doc->objectModeFlags = DOC_OBJECTS_WHOLE;
  ObjectNode* node = NodeCreate(ImageNewFilled(IMG_RGB24, 40, 40, 255));
  ASSERT_NE(node, nullptr);
  node->rect = node->box = {30, 69, 69, 30};
  node->editable = node->visible = node->selected = 1;
  node->nodeMask = ImageNewFilled(IMG_MASK8, 40, 40, 200);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const ColorRec c = ClrPlain(CLR_RGB, uint8_t(5 * x), uint8_t(6 * y), 100, 0);
      ImgPutPixel(node->bitmap, x, y, &c, 255, 0);
    }
  ASSERT_EQ(DocAppendObject(Record(), node), 1);
  DocAttachMask(Record(), node);
  DocUpdateCoverage(Record(), nullptr);
  Choose(TOOL_PAINT_FAMILY, 10);
  const auto look = [this] {
    const ObjectNode* n = Record()->objects->next;
    return std::make_pair(ImagePixels(n->bitmap), ImagePixels(n->nodeMask));
  };
  const auto before = look();
  Drag({50, 40}, {64, 30}, 4);
  const auto once = look();
  ASSERT_NE(once, before);
  Drag({45, 45}, {60, 50}, 4);
  const auto twice = look();
  ASSERT_NE(twice, once);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_TRUE(look() == once) << "the second stroke undone";
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_TRUE(look() == before) << "the first stroke undone";
  ASSERT_EQ(doc->Redo(), 1);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_TRUE(look() == twice) << "both redone";
  g_undoDepth = depth;
}

}  // namespace
