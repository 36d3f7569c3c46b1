// The tools' status texts on the road: each tool tells where the pointer is, how far a drag
// reaches and what a click would do through the status read-outs, so that every tool shows
// points in the document's units with rows counted alike.
#include <functional>
#include <string>
#include <vector>

#include "document/doc_record.h"
#include "document/tool_ids.h"
#include "framework/wnd/fw_ids.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/transform_tool_base.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/status_readouts.h"

namespace {

class ToolStatus : public MaskTools {
 protected:
  static std::string Shown() { return g_statusText; }
  // The pointer over the first image point; with more, a drag through them held at the last.
  // The status text then; the button is let go (after Esc when asked) afterwards.
  std::string Gesture(const std::vector<POINT>& path, bool escape = false) {
    HeadlessClockAdvance(1000);
    POINT at = Over(path[0].x, path[0].y);
    MoveTo(at.x, at.y);
    if (path.size() == 1) return Shown();
    Button(1, true);
    for (size_t i = 1; i < path.size(); ++i) {
      at = Over(path[i].x, path[i].y);
      MoveTo(at.x, at.y);
    }
    const std::string shown = Shown();
    if (escape) Key(VK_ESCAPE, true), Key(VK_ESCAPE, false);
    Button(1, false);
    return shown;
  }
  // What the read-outs make of the same points.
  static std::string ReadOut(const std::function<void()>& show) {
    show();
    return Shown();
  }
  // The image pixel under the point halfway between the view points of two image pixels.
  POINT Halfway(POINT a, POINT b) const {
    const POINT da = Over(a.x, a.y), db = Over(b.x, b.y);
    return PixelUnder((da.x + db.x) / 2, (da.y + db.y) / 2);
  }
};

TEST_F(ToolStatus, EveryToolTellsPointsAndDragsThroughTheReadOuts) {
  const POINT a = {10, 69}, b = {39, 40}, in = {25, 55}, out = {80, 10};
  struct Case {
    const char* what;
    int toolId;
    std::vector<POINT> path;
    std::function<void()> readOut;
    bool escape = false;
  };
  const Case cases[] = {
      {"text: the point", TOOL_TEXT, {in}, [&] { StatusShowPointPrompt(in, 404); }},
      {"polygon mask: the point", TOOL_POLYGON_MASK, {in}, [&] { StatusShowPointPrompt(in, 404); }},
      {"rectangle mask: the point it would start at", TOOL_RECT_MASK, {in},
       [&] { StatusShowPointPrompt(in, 411); }},
      {"ellipse mask: from the centre", TOOL_ELLIPSE_MASK, {a, b},
       [&] { StatusShowLine2(Halfway(a, b), b); }, true},
      {"paint brush: the point", TOOL_PAINT_FAMILY, {in}, [&] { StatusShowPointPrompt(in, 412); }},
      {"paint brush: the point while painting", TOOL_PAINT_FAMILY, {a, b},
       [&] { StatusShowPointPrompt(b, 412); }},
      {"paint brush: after a stroke, which can be continued", TOOL_PAINT_FAMILY, {in},
       [&] { StatusShowPointPrompt(in, 456); }},
      {"clone: where to pick the source", TOOL_CLONE_FAMILY, {in},
       [&] { StatusShowPointPrompt(in, 454); }},
      {"hand: where a drag would start", TOOL_HAND, {in}, [&] { StatusShowPointPrompt2(in, 465); }},
      {"hand: the point while dragging", TOOL_HAND, {a, b}, [&] { StatusShowPointPrompt(b, 404); }},
      {"path stamp: where a double click ends", TOOL_PATH_STAMP, {in},
       [&] { StatusShowPointPrompt2(in, 466); }},
      {"object pick: the point", TOOL_OBJECT_PICK, {in}, [&] { StatusShowPointPrompt(in, 404); }},
      {"object pick: the marquee", TOOL_OBJECT_PICK, {a, b}, [&] { StatusShowLine(a, b); }},
      {"crop: the point", TOOL_CROP, {in}, [&] { StatusShowPointPrompt(in, 404); }},
      {"crop: the first rectangle", TOOL_CROP, {a, b}, [&] { StatusShowLine(a, b); }},
      {"crop: inside the rectangle", TOOL_CROP, {in}, [&] { StatusShowPointPrompt2(in, 463); }},
      {"crop: outside it", TOOL_CROP, {out}, [&] { StatusShowPointPrompt2(out, 464); }},
      {"zoom: the point", TOOL_ZOOM, {in}, [&] { StatusShowPointPrompt(in, 403); }},
      {"zoom: the drag", TOOL_ZOOM, {a, b}, [&] { StatusShowLine(a, b); }, true},
  };
  int chosen = 0;
  for (const Case& c : cases) {
    // Kept between cases of one tool: the crop rectangle stays for the cases after it.
    if (c.toolId != chosen) Select(chosen = c.toolId);
    const std::string shown = Gesture(c.path, c.escape);
    EXPECT_FALSE(shown.empty()) << c.what;
    EXPECT_EQ(shown, ReadOut(c.readOut)) << c.what;
  }
}

TEST_F(ToolStatus, SelectionsAndPathsTellTheirPromptsThroughTheReadOuts) {
  const POINT a = {10, 69}, b = {39, 40}, in = {25, 55};
  Select(TOOL_RECT_MASK);
  Gesture({a, b});
  ASSERT_GT(MaskAt(in.x, in.y), 0);
  EXPECT_EQ(Gesture({in}), ReadOut([&] { StatusShowPointPrompt(in, 405); }))
      << "over the selection";

  // Over the selection with the mask pick tool: what a drag does in the property bar's mode.
  Select(TOOL_MASK_PICK);
  const UINT steps[] = {418, 420, 419, 419, 421, 422, 423};
  for (int page = 0; page < 7; ++page) {
    GetToolState()->settingsPage = page;
    const std::string shown = Gesture({in});
    EXPECT_NE(shown.find("Drag"), std::string::npos) << page;
    EXPECT_EQ(shown, ReadOut([&] { StatusShowPointPrompt2(in, steps[page]); })) << page;
  }
  GetToolState()->settingsPage = 0;

  // Dragging the selection: its bounds moved by the drag.
  const POINT to = {in.x + 5, in.y - 3};
  const std::string moved = Gesture({in, {in.x + 2, in.y}, to}, true);
  EXPECT_EQ(moved, ReadOut([&] { StatusShowLine({a.x + 5, a.y - 3}, {b.x + 5, b.y - 3}); }));
  // A scale by the lower-right handle stays pending: the prompts tell on the shape from off it.
  auto* pick = static_cast<CTransformToolBase*>(GetCurrentTool());
  const POINT corner = {pick->m_bounds.x1, pick->m_bounds.bottom};
  Gesture({corner, {corner.x + 3, corner.y - 3}, {corner.x + 10, corner.y - 10}});
  ASSERT_TRUE(pick->m_pending);
  EXPECT_EQ(Gesture({to}), ReadOut([&] { StatusShowPointPrompt2(to, 459); }));
  EXPECT_EQ(Gesture({{90, 90}}), ReadOut([&] { StatusShowPointPrompt2({90, 90}, 460); }));
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);

  // While a handle is dragged each step tells its own measure: the scaled box against the
  // bounds, the angle of a turn, the point a corner goes to.
  struct Step {
    const char* what;
    int pickMode;
    std::function<void(CTransformToolBase*, POINT, POINT)> readOut;
  };
  const Step reshapes[] = {
      {"scale", 1,
       [](CTransformToolBase* t, POINT from, POINT at) {
         StatusShowRectArea(&t->m_bounds, &t->m_stepBox, from, at);
       }},
      {"rotate", 3, [](CTransformToolBase* t, POINT, POINT) { StatusShowInteger(t->m_angle / 10); }},
      {"corner", 6, [](CTransformToolBase*, POINT, POINT at) { StatusShowPointPrompt(at, 404); }},
  };
  for (const Step& step : reshapes) {
    GetToolState()->pickMode = step.pickMode;
    Select(TOOL_MASK_PICK);
    auto* tool = static_cast<CTransformToolBase*>(GetCurrentTool());
    const POINT from = {tool->m_bounds.x1, tool->m_bounds.bottom}, at = {from.x + 9, from.y - 6};
    const std::string shown = Gesture({from, {from.x + 3, from.y - 3}, at}, true);
    EXPECT_TRUE(step.pickMode != 3 || tool->m_angle != 0);
    EXPECT_EQ(shown, ReadOut([&] { step.readOut(tool, from, at); })) << step.what;
  }
  GetToolState()->pickMode = 1;

  Select(TOOL_PATH_EDIT);
  Record()->pathDisplayMode = PATH_TOOL_NODES;
  EXPECT_EQ(Gesture({in}), ReadOut([&] { StatusShowPointPrompt2(in, 461); }));
}

TEST_F(ToolStatus, ClosingTheLastDocumentClearsWhatItShowedInTheStatusBar) {
  Select(TOOL_RECT_MASK);
  Gesture({{10, 69}, {39, 40}});
  ASSERT_FALSE(Gesture({{25, 55}}).empty());
  StatusBarUpdateIndicators();
  ASSERT_EQ(g_propBarState.maskPresent, 1);
  ClearSwatchBits();
  app_->answers.push_back(IDNO);  // the changes are not kept
  SendFrameCommand(ID_FILE_CLOSE);
  Pump();
  ASSERT_EQ(GetActiveDocument(), nullptr);
  EXPECT_EQ(Shown(), "") << "no point or prompt of a document that went";
  EXPECT_EQ(g_propBarState.maskPresent, 0);
  EXPECT_EQ(DirtySwatchBits(), 7);
}

// A zoom changes the pixel under a pointer that stays: the prompt the repaint tells again is of
// that pixel, never of a point the tool kept from before.
TEST_F(ToolStatus, AfterAZoomThePromptTellsThePixelUnderThePointer) {
  Select(TOOL_RECT_MASK);
  const POINT at = Over(25, 55);
  Gesture({{25, 55}});
  for (int step = 0; step < 2; ++step) {
    ASSERT_EQ(step == 0 ? ZoomIn(view_, nullptr) : ZoomOut(view_, nullptr), 1);
    Pump();
    const POINT under = PixelUnder(at.x, at.y);
    const std::string shown = Shown();
    EXPECT_EQ(shown, ReadOut([&] { StatusShowPointPrompt(under, 411); })) << step;
  }
}

}  // namespace
