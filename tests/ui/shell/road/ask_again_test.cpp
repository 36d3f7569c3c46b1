// The ask-again questions: while their key reads 0 they answer at once without a dialog, as
// they were answered when they were turned off; every answer but Cancel stores the check box;
// the message is laid out beside the icon over as many lines as it needs.
#include <string>

#include "foundation/settings.h"
#include "platform/backend/headless/headless.h"
#include "platform/base/msgbox_codes.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "tests/ui/shell/road/road_fixture.h"
#include "ui/shell/ask_again.h"

namespace {

constexpr char SECTION[] = "Questions";

class AskAgain : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    ASSERT_TRUE(Start());
  }
  static int Stored(const char* key) { return IniGetInt(SECTION, key, -1); }
};

TEST_F(AskAgain, AnswersAndWhatTheyStore) {
  using Ask = int (*)(const char*, UINT, const char*, const char*);
  struct Case {
    const char* what;
    Ask ask;
    const char* keys;  // typed into the dialog
    int answer;
    int stored;        // the key afterwards, -1 when never written
  };
  // Keys: the focus starts on the first button; Tab moves through the buttons to the check box.
  const Case cases[] = {
      {"yes", AskAgainYesNo, " ", IDYES, 1},
      {"no", AskAgainYesNo, "\t ", IDNO, 1},
      {"no, not again", AskAgainYesNo, "\t\t \t\t ", IDNO, 0},
      {"yes, not again", AskAgainYesNoCancel, "\t\t\t \t ", IDYES, 0},
      {"cancel", AskAgainYesNoCancel, "\t\t\t \x1b", IDCANCEL, -1},
      {"ok, not again", AskAgainOk, "\t \r", IDOK, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string key = "Key" + std::to_string(n++);
    Type(c.keys);
    EXPECT_EQ(c.ask("Go on?", 0, SECTION, key.c_str()), c.answer);
    EXPECT_EQ(Stored(key.c_str()), c.stored);
    // Turned off, it answers at once as it was answered: a No stays No.
    if (c.stored == 0) { EXPECT_EQ(c.ask("Go on?", 0, SECTION, key.c_str()), c.answer); }
  }
  // A key turned off before answers were kept answers Yes.
  IniSetInt(SECTION, "Old", 0);
  EXPECT_EQ(AskAgainYesNo("Go on?", 0, SECTION, "Old"), IDYES);
}

// Measures the message control once the dialog has laid it out, then ends with Cancel.
class MeasuredDialog : public CAskAgainDlg {
 public:
  using CAskAgainDlg::CAskAgainDlg;
  BOOL OnInitDialog() override {
    const BOOL result = CAskAgainDlg::OnInitDialog();
    HWND message = ::GetDlgItem(m_hWnd, 201);
    ::GetWindowRect(message, &rect);
    HDC dc = ::GetDC(message);
    ::SelectObject(dc, (HGDIOBJ)::SendMessageA(message, WM_GETFONT, 0, 0));
    ::GetTextExtentPoint32A(dc, "X", 1, &line);
    ::ReleaseDC(message, dc);
    ::GetWindowTextA(m_hWnd, caption, sizeof caption);
    EndDialog(IDCANCEL);
    return result;
  }
  RECT rect = {};
  SIZE line = {};
  char caption[80] = {};
};

TEST_F(AskAgain, TheMessageTakesTheLinesItsWidthNeeds) {
  std::string shortText = "Save?", longText;
  while (longText.size() < 300) longText += "The images will be saved now. ";
  MeasuredDialog once(shortText.c_str(), 0, SECTION, "Short", nullptr, DLG_ASK_AGAIN_YES_NO);
  once.DoModal();
  EXPECT_EQ(once.rect.bottom - once.rect.top, once.line.cy);
  EXPECT_STREQ(once.caption, "Limner - Question");
  MeasuredDialog lines(longText.c_str(), 0, SECTION, "Long", nullptr, DLG_ASK_AGAIN_YES_NO);
  lines.DoModal();
  const int count = (lines.rect.bottom - lines.rect.top) / lines.line.cy;
  EXPECT_GT(count, 3);
  EXPECT_EQ(lines.rect.bottom - lines.rect.top, count * lines.line.cy);
  // The message from a string id; Cancel stored nothing.
  MeasuredDialog byId(nullptr, 1354, SECTION, "ById", nullptr, DLG_ASK_AGAIN_YES_NO);
  byId.DoModal();
  EXPECT_EQ(byId.m_message, "Do you want to switch automatic saving off?");
  EXPECT_EQ(Stored("ById"), -1);
}

}  // namespace
