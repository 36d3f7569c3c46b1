// A page strip following its provider: names renamed in place, pages added as tabs, surplus tabs
// removed from the end, the current page selected.
#include <string>
#include <vector>

#include "tests/ui/controls/field_fixture.h"
#include "ui/controls/page_navigator.h"

namespace {

class PageTabs : public FieldTest {};

std::vector<std::string> Texts(const PageNavigator& strip) {
  std::vector<std::string> texts;
  for (const CPageTabItem* tab : strip.tabs) texts.push_back(tab->text.GetString());
  return texts;
}

TEST_F(PageTabs, TheStripFollowsItsPages) {
  PageNavigator strip;
  ASSERT_TRUE(strip.Create(WS_CHILD, RECT{0, 0, 400, 24}, CWnd::FromHandle(dialog_), 500));
  struct Case {
    std::vector<std::string> pages;
    int current;
    int selected;
  };
  const Case cases[] = {
      {{"A", "B", "C"}, 1, 1},       // from no tabs: inserted
      {{"A", "X", "C", "D"}, 3, 3},  // renamed in place, one more
      {{"A"}, 0, 0},                 // surplus removed, the selected one among them
      {{}, -1, -1},
  };
  for (const Case& c : cases) {
    PageTabsRefresh(&strip, int(c.pages.size()), c.current,
                    [&](int page) { return c.pages[size_t(page)]; });
    EXPECT_EQ(Texts(strip), c.pages);
    EXPECT_EQ(strip.Current(), c.selected);
  }
  strip.DestroyWindow();
}

}  // namespace
