// The Customize pages' command tree: the main menu's pop-ups and commands, the listed providers'
// items (sorted when the provider asks), the pages' filters with empty groups going, the start
// selection, descriptions, and the selection carried from one tree to another through the
// Customize sheet.
#include "ui/menus/menu_command_tree.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/app_folders.h"
#include "tests/ui/menus/menus_fixture.h"
#include "ui/menus/customize_sheet.h"
#include "ui/menus/menu_text.h"
#include "ui/menus/user_commands.h"

namespace {

constexpr char SCRIPT[] = R"(
dialog 30995 {
  rect 0 0 200 160
  style 0x40000400
  caption "Trees"
  font 8 "DejaVu Sans"
}
strings {
  100 "Makes a new image.\nNew"
  101 "Opens an image."
}
)";

// Lists its items in the order given (unsorted), with a description of its own.
class ListedProvider : public CCommandProvider {
  DECLARE_DYNCREATE(ListedProvider)
 public:
  const char* GetName() override { return "Scripts"; }
  HANDLE FindFirst() override { return HANDLE(1); }
  const char* FindNext(HANDLE& handle) override {
    static const char* const items[] = {"gamma", "Alpha", "beta"};
    const size_t at = size_t(handle) - 1;
    handle = at + 1 < std::size(items) ? HANDLE(at + 2) : HANDLE(0);
    return items[at];
  }
  const char* GetDescription(const char* item) override {
    m_text = std::string("Runs ") + item;
    return m_text.c_str();
  }
  bool HasFixedOrder() override { return false; }
  std::string m_text;
};
IMPLEMENT_DYNCREATE(ListedProvider, CCommandProvider)

// Listed, but without items.
class EmptyProvider : public CCommandProvider {
  DECLARE_DYNCREATE(EmptyProvider)
 public:
  const char* GetName() override { return "Nothing"; }
};
IMPLEMENT_DYNCREATE(EmptyProvider, CCommandProvider)

// Takes what a shortcut page takes: items marked A, cleaned of '&' and the tab part, and no
// command of the pop-up "Sub".
class FilteredTree : public CMenuCommandTree {
 public:
  bool AcceptItem(CString& groupText, CString& itemText, UINT) override {
    CString& text = itemText.IsEmpty() ? groupText : itemText;
    if (!(MenuTextModeFlags(text) & MENU_MODE_A) || std::string(text) == "Deep") return false;
    MenuTextClean(&text, MENU_CLEAN_MNEMONIC | MENU_CLEAN_TAB);
    return true;
  }
};

class MenuCommandTree : public MenusTest {
 protected:
  MenuCommandTree() : MenusTest(SCRIPT) {}
  void SetUp() override {
    MenusTest::SetUp();
    commands_ = std::make_unique<UserCommandTable>();
    commands_->firstId = 34100;
    commands_->lastId = 34300;
    commands_->AddProvider(RUNTIME_CLASS(EmptyProvider));
    commands_->AddProvider(RUNTIME_CLASS(ListedProvider));
    sheet_ = std::make_unique<CCustomizeSheet>("Customize", nullptr, 0);
    sheet_->AddPage(&page_);
    ASSERT_TRUE(sheet_->Create());
    ASSERT_NE(page_.m_hWnd, HWND(0));
    for (CMenuCommandTree* tree : {&plain_, static_cast<CMenuCommandTree*>(&filtered_)})
      ASSERT_TRUE(tree->Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, {0, 0, 150, 200}, &page_,
                               300));
  }
  void TearDown() override {
    plain_.DestroyWindow();
    filtered_.DestroyWindow();
    sheet_->DestroyWindow();
    sheet_.reset();
    commands_.reset();
    MenusTest::TearDown();
  }
  // The texts below `item` (the top for null), each group's children in brackets.
  static std::string Shape(const CMenuCommandTree& tree, HTREEITEM item = nullptr) {
    std::string out;
    for (HTREEITEM i = item ? tree.GetChildItem(item) : tree.GetRootItem(); i;
         i = tree.GetNextSiblingItem(i)) {
      out += (out.empty() ? "" : " ") + std::string(tree.GetItemText(i));
      if (tree.GetChildItem(i)) out += "(" + Shape(tree, i) + ")";
    }
    return out;
  }
  static std::string Selected(const CMenuCommandTree& tree) {
    const HTREEITEM caret = tree.GetSelectedItem();
    return caret ? std::string(tree.GetItemText(caret)) : "<none>";
  }

  std::unique_ptr<UserCommandTable> commands_;
  std::unique_ptr<CCustomizeSheet> sheet_;
  CPropertyPage page_{30995};
  CMenuCommandTree plain_;
  FilteredTree filtered_;
};

TEST_F(MenuCommandTree, HoldsTheMenuThenTheListedProvidersItemsSorted) {
  plain_.Fill(0);
  EXPECT_EQ(Shape(plain_),
            "&File(&New\tTMAC &Open...\tTMA Save) "
            "&Edit(&Undo &Redo Paste\tC Sub(Deep) Recent File\tTMA) "
            "Scripts(Alpha beta gamma)")
      << "no group for a provider without items";
  EXPECT_EQ(Selected(plain_), "&File") << "nothing asked for: the first item";

  // Groups hold 0, commands their id, user commands the marker; the images say which.
  const HTREEITEM file = plain_.GetRootItem();
  const HTREEITEM open = plain_.GetNextSiblingItem(plain_.GetChildItem(file));
  const HTREEITEM scripts = plain_.FindItemByText("Scripts", nullptr);
  ASSERT_NE(scripts, nullptr);
  EXPECT_EQ(plain_.GetItemData(file), 0u);
  EXPECT_EQ(plain_.GetItemData(open), 101u);
  EXPECT_EQ(plain_.GetItemData(plain_.GetChildItem(scripts)), MENU_TREE_USER_COMMAND);
  TVITEMA item = {};
  item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
  const struct {
    HTREEITEM at;
    int image, selected;
  } images[] = {{file, 0, 1}, {open, 11, 11}};
  for (const auto& c : images) {
    item.hItem = c.at;
    ASSERT_TRUE(plain_.GetItem(&item));
    EXPECT_EQ(item.iImage, c.image);
    EXPECT_EQ(item.iSelectedImage, c.selected);
  }
  item.hItem = file;
  plain_.GetItem(&item);
  EXPECT_EQ(item.cChildren, 4) << "the pop-up's positions, the separator too";

  // Filled again: the same tree, the asked-for command selected even deep down.
  plain_.Fill(113);
  EXPECT_EQ(plain_.GetCount(), 15u);
  EXPECT_EQ(Selected(plain_), "Deep");
  plain_.FillAndSelectUserCommand("Scripts", "beta");
  EXPECT_EQ(Selected(plain_), "beta");
  plain_.FillAndSelectUserCommand("Other", "beta");
  EXPECT_EQ(Selected(plain_), "&File") << "the provider's name must match too";
}

TEST_F(MenuCommandTree, AFilterCleansTextsAndAGroupItEmptiesGoesUnlessKept) {
  filtered_.Fill(0);
  EXPECT_EQ(Shape(filtered_),
            "File(New Open... Save) Edit(Undo Redo Paste Recent File) Scripts(Alpha beta gamma)")
      << "no letters, or C alone, stand for all three; Sub lost Deep";
  filtered_.keepEmptyGroups = 1;
  filtered_.Fill(0);
  EXPECT_NE(filtered_.FindItemByText("Sub", nullptr), nullptr);
  EXPECT_EQ(Shape(filtered_, filtered_.FindItemByText("Sub", nullptr)), "");
}

TEST_F(MenuCommandTree, WithoutMenuOrUserCommandsThePartThereIsStands) {
  g_uiEnv.templateId = 10999;
  plain_.Fill(0);
  EXPECT_EQ(Shape(plain_), "Scripts(Alpha beta gamma)");
  g_uiEnv.templateId = 10221;
  commands_.reset();
  plain_.Fill(0);
  EXPECT_EQ(Shape(plain_), "&File(&New\tTMAC &Open...\tTMA Save) "
                           "&Edit(&Undo &Redo Paste\tC Sub(Deep) Recent File\tTMA)");
}

TEST_F(MenuCommandTree, DescriptionsComeFromTheCommandsStringOrTheProvider) {
  plain_.Fill(0);
  const struct {
    const char* text;
    const char* description;
  } cases[] = {
      {"&New\tTMAC", "Makes a new image."},  // the line before the short name
      {"&Open...\tTMA", "Opens an image."},   // a string of one line
      {"Save", ""},                           // no string
      {"&File", ""},                          // a group
      {"gamma", "Runs gamma"},                // the provider's
  };
  for (const auto& c : cases) {
    const HTREEITEM item = plain_.FindItemByText(c.text, nullptr);
    ASSERT_NE(item, nullptr) << c.text;
    CString description = "stale";
    EXPECT_TRUE(plain_.GetItemDescription(&description, item)) << c.text;
    EXPECT_STREQ(description, c.description) << c.text;
  }
  plain_.SelectItem(plain_.FindItemByText("&New\tTMAC", nullptr));
  CString description;
  EXPECT_TRUE(plain_.GetItemDescription(&description, nullptr));
  EXPECT_STREQ(description, "Makes a new image.") << "the caret item";
  plain_.DeleteAllItems();
  EXPECT_FALSE(plain_.GetItemDescription(&description, nullptr));
}

// One page's tree leaves its selection in the sheet, the next page's tree takes it up: a menu
// command by its id (the texts differ between the trees), a user command by its text.
TEST_F(MenuCommandTree, TheSelectionGoesFromTreeToTreeThroughTheSheet) {
  plain_.Fill(101);
  filtered_.Fill(0);
  plain_.SaveSelection(&page_, plain_.GetSelectedItem());
  EXPECT_EQ(sheet_->m_selectionData, 101u);
  filtered_.RestoreSelection(&page_);
  EXPECT_EQ(Selected(filtered_), "Open...");

  filtered_.SelectItem(filtered_.FindItemByText("beta", nullptr));
  filtered_.SaveSelection(&page_, filtered_.GetSelectedItem());
  plain_.RestoreSelection(&page_);
  EXPECT_EQ(Selected(plain_), "beta");

  // A command the other tree does not hold leaves its selection as it was.
  plain_.Fill(113);
  plain_.SaveSelection(&page_, plain_.GetSelectedItem());
  filtered_.RestoreSelection(&page_);
  EXPECT_EQ(Selected(filtered_), "beta");
}

}  // namespace
