// The document's tool-setting handlers: the path tool's options and actions through the record's
// path display word, the pick tools' modes by their codes and the marked item, and the option
// toggles with what they need.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "framework/wnd/cmd_ui.h"
#include "tests/document/docclass/command_fixture.h"

namespace cmd_test {
namespace {

// What the fake shell was asked to do, and the words it answers with. A word that was never set
// reads as 0, since the map inserts a zero on lookup.
struct ToolLog {
  std::map<int, int> words;
  std::vector<int> modeCodes;
  std::vector<int32_t> refreshedWith;  // the path display word at each refresh
  int notices = 0;
  CImageDocument* doc = nullptr;
};
ToolLog g_tool;

ShellHooks ToolShell() {
  ShellHooks h = {};
  h.toolStateWord = [](int word) { return g_tool.words[word]; };
  h.setToolStateWord = [](int word, int value) { g_tool.words[word] = value; };
  h.pickToolSetMode = [](int code) { g_tool.modeCodes.push_back(code); };
  // Reads the word during the refresh itself, because an action's code is there only for that
  // moment; g_tool.doc must be set by then.
  h.refreshCurrentTool = [] { g_tool.refreshedWith.push_back(g_tool.doc->record->pathDisplayMode); };
  h.notifyToolSettingsChanged = [](int) { ++g_tool.notices; };
  return h;
}
const ShellHooks g_toolShell = ToolShell();

struct State : CCmdUI {
  // The -1 means the update handler never made the call, which keeps it apart from an explicit 0.
  int enabled = -1;
  int checked = -1;
  void Enable(BOOL on) override { enabled = on ? 1 : 0; }
  void SetCheck(int check) override { checked = check; }
};

class ToolHandlers : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The log is reset before the document is made, as resetting it later would wipe the doc
    // pointer that the hooks and helpers use.
    g_tool = ToolLog{};
    ShellSetHooks(&g_toolShell);
    g_tool.doc = NewDocument();
  }
  // Goes through the document's command routing, so FALSE means that no handler took the command.
  static BOOL Command(UINT id) { return g_tool.doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
  static State Update(UINT id) {
    State ui;
    ui.m_nID = id;
    g_tool.doc->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui;
  }
};

TEST_F(ToolHandlers, PathActionsHandTheirCodesToTheToolAndLeave350) {
  DocRecord* record = g_tool.doc->record;
  record->pathDisplayMode = 350;
  // Indexed by the item's offset from the first action. The codes are not a plain run: offset 3
  // gives 360, offset 4 gives 362, and 361 belongs to the last item.
  const int32_t codes[] = {357, 358, 359, 360, 362, 363, 364, 365, 367, 361};
  for (UINT id = ID_PATH_ACTION_FIRST; id <= ID_PATH_ACTION_LAST; ++id) {
    EXPECT_TRUE(Command(id));
    EXPECT_EQ(g_tool.refreshedWith.back(), codes[id - ID_PATH_ACTION_FIRST]) << id;
    // The action's code must not stay behind: after the refresh saw 357, say, the word is 350
    // again, which is also what keeps the next action enabled.
    EXPECT_EQ(record->pathDisplayMode, 350) << id;
  }
  EXPECT_EQ(g_tool.notices, 10);
  EXPECT_EQ(Update(ID_PATH_ACTION_FIRST).enabled, 1);
  record->pathDisplayMode = 351;
  EXPECT_EQ(Update(ID_PATH_ACTION_LAST).enabled, 0);
}

TEST_F(ToolHandlers, PlainDisplayNeedsAPath) {
  DocRecord* record = g_tool.doc->record;
  Shell().toolId = 34508;
  record->pathDisplayMode = 350;
  EXPECT_FALSE(Command(ID_PATH_DISPLAY_PLAIN)) << "no path: not handled";
  EXPECT_TRUE(g_tool.refreshedWith.empty());
  // This update has a side effect that the rest of the test builds on: it turns 350 into 351 and
  // refreshes the tool once, so the other display item is then the checked one.
  const State plain = Update(ID_PATH_DISPLAY_PLAIN);
  EXPECT_EQ(plain.enabled, 0);
  EXPECT_EQ(record->pathDisplayMode, 351) << "the update forces the option";
  EXPECT_EQ(g_tool.refreshedWith.size(), 1u);
  const State shown = Update(ID_PATH_DISPLAY_SHOWN);
  EXPECT_EQ(shown.enabled, 1);
  EXPECT_EQ(shown.checked, 1);
  EXPECT_TRUE(Command(ID_PATH_DISPLAY_SHOWN));
  Shell().toolId = 34501;
  EXPECT_EQ(Update(ID_PATH_DISPLAY_SHOWN).enabled, 0) << "only with the path tool";
}

TEST_F(ToolHandlers, ModesGoByTheirCodesAndTheCurrentOneIsMarked) {
  Shell().toolId = 34509;
  for (UINT id = ID_TRANSFORM_MODE_FIRST; id <= ID_TRANSFORM_MODE_LAST; ++id) Command(id);
  EXPECT_EQ(g_tool.modeCodes, (std::vector<int>{245, 246, 247, 248, 249, 250, 251}));
  struct Case {
    int mode;
    UINT marked;
  };
  // Modes 0 to 6 mark the item at that offset, so mode 3 marks 35188 + 3 = 35191. Values outside
  // the range, here 9 and -1, fall back to the first item.
  for (const Case& c : {Case{0, 35188}, Case{3, 35191}, Case{6, 35194}, Case{9, 35188},
                        Case{-1, 35188}}) {
    g_tool.words[TOOL_WORD_TRANSFORM_MODE] = c.mode;
    for (UINT id = ID_TRANSFORM_MODE_FIRST; id <= ID_TRANSFORM_MODE_LAST; ++id) {
      const State s = Update(id);
      EXPECT_EQ(s.enabled, 1);
      // Every item is checked for each mode, so a second mark left on another item would fail too.
      EXPECT_EQ(s.checked, id == c.marked ? 1 : 0) << "mode " << c.mode << " item " << id;
    }
  }
  Shell().toolId = 34507;
  EXPECT_EQ(Update(ID_TRANSFORM_MODE_FIRST).enabled, 0);
}

TEST_F(ToolHandlers, TogglesFlipTheirOptions) {
  Shell().toolId = 34501;
  struct Case {
    UINT id;
    int word;
    int mode;  // the mode that enables it, -1 any
  };
  // Items and words do not run in step: 35181 flips option D and 35182 option C.
  const Case cases[] = {{35178, TOOL_WORD_OPTION_A, 0}, {35180, TOOL_WORD_OPTION_B, -1},
                        {35181, TOOL_WORD_OPTION_D, 2}, {35182, TOOL_WORD_OPTION_C, 2},
                        {35183, TOOL_WORD_OPTION_E, -1}};
  for (const Case& c : cases) {
    // Mode 4 stands for any, as no row of the table requires it.
    g_tool.words[TOOL_WORD_TRANSFORM_MODE] = c.mode < 0 ? 4 : c.mode;
    EXPECT_EQ(Update(c.id).enabled, 1) << c.id;
    EXPECT_EQ(Update(c.id).checked, 0) << c.id;
    EXPECT_TRUE(Command(c.id));
    EXPECT_EQ(g_tool.words[c.word], 1) << c.id;
    EXPECT_EQ(Update(c.id).checked, 1) << c.id;
    if (c.mode >= 0) {
      // One mode further on, for example 3 for an option that needs 2, must grey the item although
      // its option is still set.
      g_tool.words[TOOL_WORD_TRANSFORM_MODE] = c.mode + 1;
      EXPECT_EQ(Update(c.id).enabled, 0) << c.id << " needs mode " << c.mode;
    }
  }
  EXPECT_EQ(g_tool.words[TOOL_WORD_SCALE_X], 100) << "option E set resets the scales";
  EXPECT_EQ(g_tool.words[TOOL_WORD_SCALE_Y], 100);
  // A value other than 100 shows whether clearing the option touches the scale.
  g_tool.words[TOOL_WORD_SCALE_X] = 50;
  Command(35183);
  EXPECT_EQ(g_tool.words[TOOL_WORD_OPTION_E], 0);
  EXPECT_EQ(g_tool.words[TOOL_WORD_SCALE_X], 50) << "cleared, E leaves them";
}

}  // namespace
}  // namespace cmd_test
