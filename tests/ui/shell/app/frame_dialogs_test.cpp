// The dialogs of the frame commands as the user sees them: the numbers and counts of their
// fields are whole numbers, and no choice's text is cut by its button.
#include <functional>
#include <string>
#include <vector>

#include "document/dialogs/frame_dialogs.h"
#include "platform/controls/controls.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/frame_draw.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/control_text.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "ui/controls/value_field_api.h"

namespace {

using FrameDialogs = ShellTest;

// The text the value field of the item shows.
std::string FieldText(HWND dialog, int id) {
  char text[64] = {};
  if (const CValueField* field = VfFromItem(dialog, id))
    GetWindowTextA(field->m_edit->m_hWnd, text, sizeof text);
  return text;
}

// The texts of the radio buttons that do not fit beside their glyph (glyph, gap of 4, text).
std::vector<std::string> CutChoices(HWND dialog) {
  std::vector<std::string> cut;
  for (HWND item = GetWindow(dialog, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
    if ((GetWindowLongA(item, GWL_STYLE) & 0x0F) != BS_AUTORADIOBUTTON) continue;
    const std::string shown = ShownText(item);
    RECT client;
    GetClientRect(item, &client);
    if (FRAME_RADIO_SIZE + 4 + ShownTextWidth(item, shown) > client.right) cut.push_back(shown);
  }
  return cut;
}

TEST_F(FrameDialogs, FieldsShowWholeNumbersAndEveryChoiceFits) {
  ASSERT_TRUE(Start());
  // Insert Frames on frame 3 of 5: a count of 1 at frame 3.
  std::string count, at;
  std::vector<std::string> cut;
  Steps({[&](HWND dialog) {
           count = FieldText(dialog, 103);
           at = FieldText(dialog, 101);
           cut = CutChoices(dialog);
         },
         Press(VK_RETURN)});
  FrameInsertChoice insert = {3, 0, 0, 0};
  ASSERT_EQ(FrameInsertDialog(1, 5, &insert), 1);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(at, "3");
  EXPECT_EQ(cut, std::vector<std::string>{}) << "Insert Frames";
  EXPECT_EQ(insert.count, 1);
  EXPECT_EQ(insert.number, 3);

  // The frame a file's frames go to, the range and destination of a move, a frame to go to.
  std::vector<std::string> texts;
  cut.clear();
  const auto note = [&](std::vector<int> ids) {
    return [&texts, &cut, ids](HWND dialog) {
      for (int id : ids) texts.push_back(FieldText(dialog, id));
      const std::vector<std::string> more = CutChoices(dialog);
      cut.insert(cut.end(), more.begin(), more.end());
    };
  };
  Steps({note({101}), Press(VK_ESCAPE)});
  FrameInsertFileDialog(1, 5, &insert);
  FrameMoveChoice move = {2, 4, 1, 0};
  Steps({note({111, 113, 130}), Press(VK_ESCAPE)});
  FrameMoveDialog(1, 5, &move);
  int32_t range[2] = {2, 2};
  Steps({note({111, 113}), Press(VK_ESCAPE)});
  FrameDeleteDialog(1, 5, range);
  int32_t number = 4;
  Steps({note({121}), Press(VK_ESCAPE)});
  FrameGotoDialog(1, 5, &number);
  EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "4", "1", "2", "2", "4"}));
  EXPECT_EQ(cut, std::vector<std::string>{}) << "Insert from File, Move Frames";
}

// A range field that the user leaves after typing in it moves the other: a delete keeps one
// frame (the last edited to the end puts the first on the second frame), a move raises or lowers
// the other end of a range typed backwards.
TEST_F(FrameDialogs, LeavingARangeFieldMovesTheOther) {
  ASSERT_TRUE(Start());
  struct Case {
    bool move;
    const char *first, *last;  // typed into the first field, then into the last
    const char *wantFirst, *wantLast;
  };
  const Case cases[] = {
      {false, "1", "5", "2", "5"},
      {true, "4", "2", "2", "2"},
  };
  for (const Case& c : cases) {
    std::string first, last;
    Steps({Type(c.first), Press(VK_TAB), Type(c.last), Press(VK_TAB),
           [&](HWND dialog) {
             first = FieldText(dialog, 111);
             last = FieldText(dialog, 113);
           },
           Press(VK_ESCAPE)});
    int32_t range[2] = {3, 3};
    FrameMoveChoice move = {3, 3, 1, 0};
    if (c.move) FrameMoveDialog(1, 5, &move);
    else FrameDeleteDialog(1, 5, range);
    EXPECT_EQ(first, c.wantFirst) << (c.move ? "move" : "delete");
    EXPECT_EQ(last, c.wantLast) << (c.move ? "move" : "delete");
  }
}

}  // namespace
