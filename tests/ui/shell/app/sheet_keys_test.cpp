// The page keys in the program's own sheets, run modally from their commands as the menus run
// them: Ctrl+Tab and Ctrl+Page Down show the next page, Ctrl+Shift+Tab and Ctrl+Page Up the
// previous one, wrapping round at either end, and the keys go on into the page shown. The
// Customize sheet's last page starts with a value field, which turns the pages by Ctrl+Page Up
// and Ctrl+Page Down (it keeps Ctrl+Tab, which moves to its next control as Tab does).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/wnd/property_sheet.h"
#include "framework/wnd/wnd.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/app_commands.h"
#include "ui/shell/customize_opener.h"

namespace {

struct Chord {
  std::vector<UINT> held;
  UINT key;
};

KeyStep Send(const Chord& chord) {
  return [chord](HWND) {
    for (UINT k : chord.held) HeadlessKey(k, true);
    HeadlessPress(chord.key);
    for (UINT k : chord.held) HeadlessKey(k, false);
  };
}

// The active page of the sheet that is up, into `pages`; the focus lies in the sheet.
KeyStep NotePage(std::vector<int>* pages, bool* focusInSheet) {
  return [pages, focusInSheet](HWND shown) {
    auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(shown));
    pages->push_back(sheet ? sheet->GetActiveIndex() : -2);
    const HWND focus = GetFocus();
    *focusInSheet = *focusInSheet && focus && (focus == shown || IsChild(shown, focus));
  };
}

class SheetKeys : public MainRoad {};

TEST_F(SheetKeys, CtrlTabAndCtrlPageKeysTurnThePagesOfPreferencesAndCustomize) {
  ASSERT_TRUE(Start());
  const Chord next = {{VK_CONTROL}, VK_TAB}, back = {{VK_CONTROL, VK_SHIFT}, VK_TAB};
  const Chord pageDown = {{VK_CONTROL}, VK_NEXT}, pageUp = {{VK_CONTROL}, VK_PRIOR};
  struct Sheet {
    const char* name;
    UINT command;
    int pages;
  };
  for (const Sheet& s : {Sheet{"Preferences", ID_APP_PREFERENCES, 6},
                         Sheet{"Customize", ID_CUSTOMIZE_KEYS, 5}}) {
    SCOPED_TRACE(s.name);
    std::vector<int> pages;
    bool focusInSheet = true;
    Steps({NotePage(&pages, &focusInSheet), Send(next), NotePage(&pages, &focusInSheet),
           Send(pageDown), NotePage(&pages, &focusInSheet), Send(back), Send(back), Send(back),
           NotePage(&pages, &focusInSheet), Send(pageUp), NotePage(&pages, &focusInSheet),
           Send(pageDown), Send(pageDown), NotePage(&pages, &focusInSheet), Press(VK_ESCAPE)});
    app_->m_pMainWnd->SendMessage(WM_COMMAND, s.command);
    const int last = s.pages - 1;
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, last, last - 1, 0}));
    EXPECT_TRUE(focusInSheet) << "the keys stay in the sheet";
  }
}

}  // namespace
