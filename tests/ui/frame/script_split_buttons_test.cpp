// Script buttons and split buttons: a script button borrows its script's user command while it
// lives (shared by the buttons of one script), draws its script glyph, sends the command when
// clicked and comes back from a layout with its script; a damaged or unregistrable script entry
// ends the load without a crash. A split button's halves press, run and check on their own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/exceptions.h"
#include "framework/core/mem_file.h"
#include "platform/gdi/dc.h"
#include "tests/ui/frame/bar_layout_fixture.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/frame/toolbars/glyph_renderer.h"
#include "ui/frame/toolbars/script_button.h"
#include "ui/frame/toolbars/split_button.h"
#include "ui/frame/toolbars/toolbar_edit.h"
#include "ui/frame/toolbars/toolbar_module.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/frame/toolbars/toolbar_set.h"
#include "ui/frame/toolbars/toolbar_stream.h"
#include "ui/menus/user_commands.h"

namespace {

constexpr UINT FIRST_ID = 34100;
constexpr UINT CMD_SPLIT = 41060, CMD_PAIR = 41062;  // each with the next id for its lower half

const BarItemDesc SPLIT_KINDS[] = {
    {CMD_SPLIT, 0, CreateSplitButtonItem, 0, 2},
    {CMD_PAIR, 0, CreateExclusiveSplitButtonItem, 0, 3},
};

bool SamePictures(const Surface& a, const Surface& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    if (std::memcmp(SurfaceRow(a, y), SurfaceRow(b, y), size_t(a.width) * 4) != 0) return false;
  return true;
}

// Whether rows [top, bottom) of the two pictures are alike.
bool SameRows(const Surface& a, const Surface& b, int top, int bottom) {
  for (int y = top; y < bottom; ++y)
    if (std::memcmp(SurfaceRow(a, y), SurfaceRow(b, y), size_t(a.width) * 4) != 0) return false;
  return true;
}

class ScriptButtons : public BarLayoutTest {
 protected:
  void SetUp() override {
    BarLayoutTest::SetUp();
    table_.firstId = FIRST_ID;
    table_.lastId = FIRST_ID + 1;
    AddBarItemKinds(SPLIT_KINDS, int(std::size(SPLIT_KINDS)));
  }
  // A script button at the end of the bar, laid out and enabled.
  CScriptButtonItem* AddScript(CAppToolbar* bar, const char* name, UINT row = 1022,
                               UINT column = 0) {
    auto* button = dynamic_cast<CScriptButtonItem*>(
        ToolbarAddButton(bar, 0x7FFFFFFF, SCRIPT_BUTTON_KIND, true));
    EXPECT_NE(button, nullptr);
    if (button == nullptr) return nullptr;
    button->SetScript("Scripts", name, row, column);
    bar->RelayoutBar();
    button->Enable(TRUE);
    return button;
  }
  // Takes the item out of its bar and deletes it.
  static void Remove(CAppToolbar* bar, CBarItem* item) {
    CBarItemArray* set = bar->GetCurrentSet();
    for (INT_PTR i = 0; i < set->GetSize(); ++i)
      if (set->GetAt(i) == item) set->RemoveAt(i);
    ToolbarDeleteItemPair(item);
  }
  Surface Drawn(CBarItem* item) {
    RECT r;
    item->GetRect(&r, SIDE_OWN);
    CDC dc;
    return DrawnPicture(r.right, r.bottom, [&](HDC h) {
      dc.Attach(h);
      item->Draw(&dc);
      dc.Detach();
    });
  }

  UserCommandTable table_;
};

TEST_F(ScriptButtons, ButtonsOfOneScriptShareItsCommandUntilTheLastGoes) {
  CAppToolbar* bar = MakeBar({int(CMD_A)});
  CScriptButtonItem* blur = AddScript(bar, "Blur", 1023, 4);
  CScriptButtonItem* again = AddScript(bar, "Blur", 1025, 9);
  CScriptButtonItem* sharpen = AddScript(bar, "Sharpen");
  ASSERT_TRUE(blur && again && sharpen);
  EXPECT_EQ(blur->scriptCommandId, FIRST_ID);
  EXPECT_EQ(again->scriptCommandId, FIRST_ID);
  EXPECT_EQ(table_.RefCount(FIRST_ID), 2);
  EXPECT_EQ(sharpen->GetCommandId(), FIRST_ID + 1);
  EXPECT_STREQ(table_.GetParameter(FIRST_ID), "Blur");
  EXPECT_STREQ(table_.GetProviderName(FIRST_ID), "Scripts");
  // The range is used up: a third script gets no command.
  CScriptButtonItem* third = AddScript(bar, "Third");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->scriptCommandId, 0u);

  // The script is the button's tip and text; two buttons are the same button by their script.
  CString tip, text;
  blur->GetTooltipText(tip);
  blur->GetDefaultText(text);
  EXPECT_EQ(tip, "Blur");
  EXPECT_EQ(text, "Blur");
  EXPECT_EQ(blur->text, "Blur");
  EXPECT_TRUE(blur->IsSameAs(again));
  EXPECT_FALSE(blur->IsSameAs(sharpen));
  EXPECT_FALSE(blur->IsSameAs(Item(bar, 0)));
  EXPECT_FALSE(Item(bar, 0)->IsSameAs(blur));

  // A click sends the script's command.
  PostedCommands();
  const POINT p = Centre(blur);
  blur->OnButtonDown(0, p.x, p.y);
  blur->OnButtonUp(0, p.x, p.y);
  EXPECT_EQ(PostedCommands(), std::vector<UINT>{FIRST_ID});

  Remove(bar, sharpen);
  EXPECT_FALSE(table_.IsUserCommand(FIRST_ID + 1));
  Remove(bar, again);
  EXPECT_EQ(table_.RefCount(FIRST_ID), 1);
  Remove(bar, blur);
  EXPECT_FALSE(table_.IsUserCommand(FIRST_ID));
}

TEST_F(ScriptButtons, EachOfTheFortyScriptGlyphsDrawsAPictureOfItsOwn) {
  const RECT r = {0, 0, 24, 22};
  const Surface face = DrawnPicture(24, 22, [&](HDC dc) {
    RECT inside = r;
    GlyphDrawFrame(dc, inside, GLYPH_FRAME);
  });
  std::vector<Surface> glyphs;
  for (bool small : {true, false}) {
    glyphs.clear();
    for (UINT row = 1022; row <= 1025; ++row)
      for (int column = 0; column < 10; ++column) {
        glyphs.push_back(DrawnPicture(24, 22, [&](HDC dc) {
          g_glyphRenderer->DrawGlyph(dc, r, row, column, 0, small);
        }));
        EXPECT_FALSE(SamePictures(glyphs.back(), face)) << row << " " << column;
        for (size_t i = 0; i + 1 < glyphs.size(); ++i)
          EXPECT_FALSE(SamePictures(glyphs[i], glyphs.back())) << row << " " << column;
      }
  }
  // The button draws its own glyph.
  CAppToolbar* bar = MakeBar({});
  CScriptButtonItem* button = AddScript(bar, "Blur", 1024, 7);
  ASSERT_NE(button, nullptr);
  const Surface drawn = Drawn(button);
  RECT b;
  button->GetRect(&b, SIDE_OWN);
  const Surface glyph = DrawnPicture(b.right, b.bottom, [&](HDC dc) {
    g_glyphRenderer->DrawGlyph(dc, b, 1024, 7, 0, true);
  });
  EXPECT_TRUE(SamePictures(drawn, glyph));
}

TEST_F(ScriptButtons, AScriptButtonIsKeptInTheLayoutAndComesBackWithItsScript) {
  const int standard[] = {int(CMD_A)};
  RegisterToolbar("Standard", BAR_STANDARD, standard, 1, 0x1, nullptr, 0);
  ToolbarsLoad(frame_);
  CAppToolbar* bar = FindBarById(BAR_STANDARD, frame_);
  ASSERT_NE(bar, nullptr);
  AddScript(bar, "Blur", 1023, 4);
  ASSERT_EQ(ToolbarsSave(frame_), 1);
  const std::string saved = ReadLayout("toolbars");
  frame_->DestroyWindow();  // the frame deletes itself
  frame_ = nullptr;
  EXPECT_FALSE(table_.IsUserCommand(FIRST_ID)) << "the buttons went with their frame";

  CMDIFrameBase* second = NewFrame();
  ToolbarsLoad(second);
  Pump();
  EXPECT_TRUE(reports_.empty());
  CAppToolbar* back = FindBarById(BAR_STANDARD, second);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Commands(back), (std::vector<UINT>{CMD_A, SCRIPT_BUTTON_KIND}));
  auto* script = dynamic_cast<CScriptButtonItem*>(Item(back, 1));
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->scriptName, "Scripts");
  EXPECT_EQ(script->scriptTitle, "Blur");
  EXPECT_EQ(script->glyphRow, 1023u);
  EXPECT_EQ(script->glyphColumn, 4u);
  EXPECT_EQ(table_.RefCount(FIRST_ID), 1);
  ASSERT_EQ(ToolbarsSave(second), 1);
  EXPECT_EQ(ReadLayout("toolbars"), saved);
}

// One stored script entry read back; the item, or null when the reading raised.
CScriptButtonItem* ReadEntry(const std::string& bytes, CToolbarDesc* desc) {
  CMemFile file;
  file.Write(bytes.data(), UINT(bytes.size()));
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  desc->sets = new CButtonMap;
  (*desc->sets)[0] = new CBarItemArray;
  CBarItem* item = nullptr;
  try {
    item = BarItemRead(desc, 0, ar);
  } catch (CException&) {
    item = nullptr;
  }
  ar.Abort();
  return dynamic_cast<CScriptButtonItem*>(item);
}

// A script entry: kind, provider, name, glyph, then a push button's data with no glyph.
std::string Entry(const std::string& provider, const std::string& name, int32_t row,
                  int32_t column) {
  StreamBytes out;
  out.I32(int32_t(SCRIPT_BUTTON_KIND)).Str(provider).Str(name).I32(row).I32(column);
  out.I32(0).I32(0).I32(0).I32(0);
  for (int i = 0; i < 8; ++i) out.I32(0);
  return out.bytes;
}

TEST_F(ScriptButtons, DamagedScriptEntriesAreRefused) {
  const std::string good = Entry("Scripts", "Blur", 1022, 2);
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
    UINT row, column;
  };
  std::string longName = good;
  longName[5 + 7] = char(0xFF);  // the name's length byte: a longer form follows
  const Case cases[] = {
      {"whole", good, true, 1022, 2},
      {"a glyph of no script", Entry("Scripts", "Blur", 7, 99), true, 1022, 0},
      {"a glyph row far out", Entry("Scripts", "Blur", -1, 3), true, 1022, 0},
      {"cut in the name", good.substr(0, 14), false, 0, 0},
      {"cut in the glyph", good.substr(0, 22), false, 0, 0},
      {"cut in the button's data", good.substr(0, good.size() - 6), false, 0, 0},
      {"a name longer than the stream", longName, false, 0, 0},
  };
  for (const Case& c : cases) {
    CToolbarDesc desc;
    CScriptButtonItem* item = ReadEntry(c.bytes, &desc);
    EXPECT_EQ(item != nullptr, c.read) << c.what;
    if (item) {
      EXPECT_EQ(item->glyphRow, c.row) << c.what;
      EXPECT_EQ(item->glyphColumn, c.column) << c.what;
      EXPECT_EQ(item->scriptCommandId, FIRST_ID) << c.what;
    }
  }
  EXPECT_FALSE(table_.IsUserCommand(FIRST_ID)) << "every reference given back";

  // A script whose command cannot be had fails its entry, and so the rest of the stream.
  table_.lastId = FIRST_ID - 1;
  CToolbarDesc desc;
  EXPECT_EQ(ReadEntry(good, &desc), nullptr);
  table_.lastId = FIRST_ID + 1;

  // In a layout file: the toolbars before the entry stay, the defaults take the rest.
  const int standard[] = {int(CMD_A)};
  RegisterToolbar("Standard", BAR_STANDARD, standard, 1, 0x1, nullptr, 0);
  StreamBytes out;
  out.Header("Toolbars", LAYOUT_KEY_TOOLBARS, 30).I32(2).I32(1).I32(2);
  WriteRecord30(out, 1, 0, {CMD_B});
  WriteRecord30(out, 2, 0, {});
  out.bytes.resize(out.bytes.size() - 4);
  out.I32(1);
  out.bytes += good.substr(0, 20);
  WriteLayout("toolbars", out.bytes);
  CMDIFrameBase* frame = NewFrame();
  ToolbarsLoad(frame);
  EXPECT_EQ(reports_, std::vector<std::string>{"Loading: bad Toolbars; load"});
  std::vector<int> ids;
  for (CAppToolbar* bar : Bars(frame)) ids.push_back(bar->barId);
  EXPECT_EQ(ids, (std::vector<int>{1, BAR_STANDARD}));
  EXPECT_FALSE(table_.IsUserCommand(FIRST_ID));
}

using SplitButtons = ScriptButtons;

TEST_F(SplitButtons, EachHalfPressesAndRunsOnItsOwn) {
  CAppToolbar* bar = MakeBar({int(CMD_SPLIT), int(CMD_A)});
  auto* split = dynamic_cast<CSplitButtonItem*>(Item(bar, 0));
  ASSERT_NE(split, nullptr);
  split->Show(TRUE);
  RECT r;
  split->GetRect(&r, SIDE_OWN);
  EXPECT_EQ(r.bottom - r.top, bar->buttonHeight + 4) << "taller than the bar's buttons";
  const int x = (r.left + r.right) / 2, upper = r.top + 3, lower = r.bottom - 3;
  struct Press {
    const char* what;
    int down, move, up;
    std::vector<UINT> sent;
  };
  const Press presses[] = {
      {"the upper half", upper, upper, upper, {CMD_SPLIT}},
      {"the lower half", lower, lower, lower, {CMD_SPLIT + 1}},
      {"from the lower half into the upper", lower, upper, upper, {}},
      {"from the upper half off the button", upper, r.bottom + 30, r.bottom + 30, {}},
  };
  PostedCommands();
  for (const Press& p : presses) {
    split->OnButtonDown(0, x, p.down);
    EXPECT_EQ(split->HalfPress(p.down == upper ? 0 : 1), 2u) << p.what;
    split->OnMouseMove(0, x, p.move);
    if (p.sent.empty()) {
      EXPECT_EQ(split->HalfPress(0), 1u) << p.what << ": the upper half does not go down";
      EXPECT_EQ(split->HalfPress(1), 1u) << p.what;
    }
    split->OnButtonUp(0, x, p.up);
    EXPECT_EQ(PostedCommands(), p.sent) << p.what;
    EXPECT_EQ(split->HalfPress(0) | split->HalfPress(1), 1u) << p.what;
    EXPECT_EQ(bar->GetCaptureItem(), nullptr) << p.what;
  }
  EXPECT_EQ(split->HalfCheck(0) | split->HalfCheck(1), 0u) << "a plain split button checks nothing";

  // Each half shows its own look: the lower half pressed leaves the upper half as it was.
  const Surface up = Drawn(split);
  split->OnButtonDown(0, x, lower);
  const Surface pressed = Drawn(split);
  split->OnButtonUp(0, x, lower);
  const int middle = (r.bottom - r.top) / 2;
  EXPECT_TRUE(SameRows(up, pressed, 0, r.top + middle - 1));
  EXPECT_FALSE(SameRows(up, pressed, r.top + middle, r.bottom));
}

TEST_F(SplitButtons, TheExclusiveHalvesAreAPairOfStates) {
  CAppToolbar* bar = MakeBar({int(CMD_PAIR)});
  auto* pair = dynamic_cast<CSplitButtonItem*>(Item(bar, 0));
  ASSERT_NE(pair, nullptr);
  pair->Show(TRUE);
  RECT r;
  pair->GetRect(&r, SIDE_OWN);
  const int x = (r.left + r.right) / 2;
  PostedCommands();
  pair->OnButtonDown(0, x, r.bottom - 3);
  pair->OnButtonUp(0, x, r.bottom - 3);
  EXPECT_EQ(PostedCommands(), std::vector<UINT>{CMD_PAIR + 1});
  EXPECT_EQ(pair->HalfCheck(1), 1u);
  EXPECT_EQ(pair->HalfCheck(0), 0u);

  struct Check {
    int value;
    UINT upper, lower;
  };
  const Check checks[] = {
      {2, 1, 0},  // upper checked: the lower unchecked
      {1, 1, 0},  // the lower already unchecked: nothing changes
      {4, 2, 2},  // upper indeterminate: both
      {3, 0, 1},  // lower checked: the upper unchecked
      {2, 1, 0},
      {0, 0, 1},  // upper unchecked: the lower checked
  };
  for (const Check& c : checks) {
    pair->SetCheck(c.value);
    EXPECT_EQ(pair->HalfCheck(0), c.upper) << c.value;
    EXPECT_EQ(pair->HalfCheck(1), c.lower) << c.value;
  }

  // Disabled during a press, both halves come up and the capture goes.
  pair->OnButtonDown(0, x, r.top + 3);
  pair->Enable(FALSE);
  EXPECT_EQ(pair->HalfPress(0), 1u);
  EXPECT_EQ(bar->GetCaptureItem(), nullptr);
  EXPECT_FALSE(pair->IsEnabled());
}

}  // namespace
