// The text tool's buttons on the shown property bar: a click on each sets the font's style, the
// alignment and the buttons show the state as checks, the alignments one
// at a time; without a document or while the bars are customised they are greyed out; their
// tips, and the bar as it shows them.
#include <iterator>
#include <string>

#include "framework/doc/frame.h"
#include "tests/ui/shell/app/prop_bar_fixture.h"
#include "tools/settings/text_commands.h"
#include "tools/settings/toolbox.h"
#include "tools/tool_state.h"
#include "ui/frame/toolbars/button_item.h"
#include "ui/shell/accessors.h"
#include "ui/shell/tool_commands.h"

namespace {

constexpr UINT ALIGN_CENTRE = CMD_TEXT_ALIGN_FIRST + 1;
constexpr UINT BUTTONS[] = {CMD_TEXT_BOLD,        CMD_TEXT_ITALIC, CMD_TEXT_UNDERLINE,
                            CMD_TEXT_ALIGN_FIRST, ALIGN_CENTRE,    CMD_TEXT_ALIGN_LAST};

class TextStyleButtons : public PropBarTest {
 protected:
  // The text tool current and the bar shown over the frame, refreshed.
  void ShowBar() {
    Select(TOOL_TEXT);
    g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APP_PROPERTY_BAR, 0), 0);
    Pump();
    // The headless screen does not keep owned windows above their owner: raised as a window
    // manager would.
    ::SetWindowPos(Bar()->GetParentFrame()->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Refresh();
  }
  void Refresh() {
    g_app->OnIdle(0);
    Pump();
  }
  CTextButtonItem* Item(UINT id) {
    const CBarItemArray* set = Bar()->GetCurrentSet();
    for (INT_PTR i = 0; set && i < set->GetSize(); ++i)
      if (set->GetAt(i)->commandId == id) return static_cast<CTextButtonItem*>(set->GetAt(i));
    return nullptr;
  }
  void Click(UINT id) {
    RECT r;
    Item(id)->GetRect(&r, SIDE_OWN);
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    Bar()->ClientToScreen(&at);
    HeadlessClick(at.x, at.y);
    Pump();
    Refresh();
  }
  // The checked ones among the three alignments, as a string of 0 and 1.
  std::string Alignments() {
    std::string shown;
    for (UINT id = CMD_TEXT_ALIGN_FIRST; id <= CMD_TEXT_ALIGN_LAST; ++id)
      shown += Item(id)->CheckBits() == 1 ? '1' : '0';
    return shown;
  }
};

TEST_F(TextStyleButtons, ClicksSetTheStyleAndTheButtonsShowIt) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  ToolState* state = GetToolState();
  LOGFONTA& font = state->textFont;
  font.lfWeight = 400;
  font.lfItalic = font.lfUnderline = 0;
  state->textAlign = int(CMD_TEXT_ALIGN_FIRST);
  ShowBar();
  for (UINT id : BUTTONS) ASSERT_NE(Item(id), nullptr) << id;
  ASSERT_TRUE(Item(CMD_TEXT_BOLD)->IsEnabled());
  EXPECT_EQ(Item(CMD_TEXT_BOLD)->CheckBits(), 0);
  // Each click lands on another button than the last (two on one would be a double click).
  Click(CMD_TEXT_BOLD);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(Item(CMD_TEXT_BOLD)->CheckBits(), 1);
  Click(CMD_TEXT_ITALIC);
  Click(CMD_TEXT_UNDERLINE);
  EXPECT_EQ(font.lfItalic, 1);
  EXPECT_EQ(font.lfUnderline, 1);
  EXPECT_EQ(Item(CMD_TEXT_ITALIC)->CheckBits(), 1);
  EXPECT_EQ(Item(CMD_TEXT_UNDERLINE)->CheckBits(), 1);
  Click(CMD_TEXT_BOLD);
  EXPECT_EQ(font.lfWeight, 400);
  EXPECT_EQ(Item(CMD_TEXT_BOLD)->CheckBits(), 0);

  EXPECT_EQ(Alignments(), "100");
  Click(ALIGN_CENTRE);
  EXPECT_EQ(state->textAlign, int(ALIGN_CENTRE));
  EXPECT_EQ(Alignments(), "010");
  Click(CMD_TEXT_ALIGN_LAST);
  EXPECT_EQ(Alignments(), "001");

  Click(CMD_TEXT_BOLD);  // another button between, so that the next click is not a double click
  Click(CMD_TEXT_ALIGN_LAST);
  EXPECT_EQ(Alignments(), "001") << "a click on the alignment in force keeps it";
}

TEST_F(TextStyleButtons, GreyedOutWithoutADocumentAndWhileTheBarsAreCustomised) {
  ShowBar();
  const struct {
    bool document, customising, enabled;
  } cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
  for (const auto& c : cases) {
    if (c.document && GetActiveDocument() == nullptr) {
      ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
      Pump();
    }
    g_app->m_customising = c.customising;
    Refresh();
    for (UINT id : BUTTONS)
      EXPECT_EQ(Item(id)->IsEnabled() != FALSE, c.enabled)
          << id << " document " << c.document << " customising " << c.customising;
  }
}

// The tips are the text page's and the buttons show their pictures: the bar as it paints them,
// the bold and centre buttons checked.
TEST_F(TextStyleButtons, GoldenTheirTipsAndPictures) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  ToolState* state = GetToolState();
  state->textFont.lfWeight = 700;
  state->textFont.lfItalic = state->textFont.lfUnderline = 0;
  state->textAlign = int(ALIGN_CENTRE);
  ShowBar();
  const char* tips[] = {"Bold",   "Italic",      "Underline", "Align left",
                        "Centre", "Align right"};
  for (size_t i = 0; i < std::size(BUTTONS); ++i) {
    CString tip;
    Item(BUTTONS[i])->GetTooltipText(tip);
    EXPECT_STREQ(tip.GetString(), tips[i]) << BUTTONS[i];
    EXPECT_FALSE(Item(BUTTONS[i])->showText) << BUTTONS[i];
  }
  CRect bar;
  Bar()->GetParentFrame()->GetWindowRect(bar);
  Surface screen;
  ASSERT_TRUE(HeadlessScreenshot(&screen));
  EXPECT_EQ(CompareGolden(SurfaceCrop(screen, bar), "ui/frame", "propbar_34524"), "");
}

}  // namespace
