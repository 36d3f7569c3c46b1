// The grouped list box: groups in the order their keys came with a line between two, logical
// indices mapped to list positions and back, sorting within a group, and the selection kept
// off the lines when keys move it.
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "tests/ui/controls/field_fixture.h"
#include "ui/controls/grouped_combo.h"

namespace {

// The fixture makes a combo box in a parent window, and each test fills it with AddItem and
// compares two numberings. The methods of CGroupedComboBox speak in logical indices that leave the
// lines out, while calls qualified with CComboBox:: read or set the raw list position, where a
// line takes a place. Listed reads the rows raw, so a line shows up there as an empty string.
constexpr UINT COMBO_ID = 150;

class GroupedCombo : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0));
  }
  void TearDown() override {
    if (combo_.m_hWnd) combo_.DestroyWindow();
    parent_.DestroyWindow();
    FieldTest::TearDown();
  }
  // Each test calls this first, with its extra styles. CBS_HASSTRINGS makes the owner-drawn box
  // keep the texts, which Listed reads back. A failed assertion here leaves only Make, not the
  // test.
  void Make(DWORD extra = 0) {
    ASSERT_TRUE(combo_.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                                  CBS_HASSTRINGS | extra,
                              RECT{10, 10, 150, 150}, &parent_, COMBO_ID));
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> out;
    for (int i = 0; i < combo_.GetCount(); ++i) {
      CString text;
      combo_.GetLBText(i, text);
      out.emplace_back(text);
    }
    return out;
  }

  CWnd parent_;
  CGroupedComboBox combo_;
};

TEST_F(GroupedCombo, GroupsFollowTheirFirstKeyWithALineBetweenAndIndicesMap) {
  Make();
  EXPECT_EQ(combo_.AddItem("one", 5), 0);
  EXPECT_EQ(combo_.AddItem("two", 7), 1);
  // "three" joins group 5 at logical index 1, so "two" goes from 1 to 2 and, with the line before
  // it, to list position 3.
  EXPECT_EQ(combo_.AddItem("three", 5), 1);
  EXPECT_EQ(combo_.ToLogicalIndex(3), 2) << "the later group moved on";
  EXPECT_EQ(Listed(), (std::vector<std::string>{"one", "three", "", "two"}));
  EXPECT_EQ(combo_.ToListIndex(2), 3);
  EXPECT_EQ(combo_.ToListIndex(-1), -1);
  EXPECT_TRUE(combo_.IsSeparator(2));
  EXPECT_FALSE(combo_.IsSeparator(1));
  EXPECT_EQ(combo_.GroupKeyAt(1), 5);
  EXPECT_EQ(combo_.GroupKeyAt(3), 7);
  // The list has positions 0 to 3, so 4 is past the end.
  EXPECT_EQ(combo_.GroupKeyAt(4), -1);
  combo_.SetCurSel(2);
  EXPECT_EQ(combo_.CComboBox::GetCurSel(), 3);
  EXPECT_EQ(combo_.GetCurSel(), 2);
}

TEST_F(GroupedCombo, WithOneGroupTheSelectionIsTheListPosition) {
  Make();
  combo_.AddItem("a", 1);
  combo_.AddItem("b", 1);
  combo_.CComboBox::SetCurSel(1);
  EXPECT_EQ(combo_.GetCurSel(), 1);
}

TEST_F(GroupedCombo, TheSortedStyleSortsEachGroupOnItsOwn) {
  Make(CBS_SORT);
  for (const char* text : {"pear", "apple"}) combo_.AddItem(text, 1);
  for (const char* text : {"fig", "banana", "cherry"}) combo_.AddItem(text, 2);
  // A late item still goes into its own group, ahead of the line and of group 2.
  combo_.AddItem("zucchini", 1);
  EXPECT_EQ(Listed(),
            (std::vector<std::string>{"apple", "pear", "zucchini", "", "banana", "cherry", "fig"}));
  EXPECT_EQ(combo_.GetStyle() & CBS_SORT, 0u) << "only the box orders its items";
}

TEST_F(GroupedCombo, KeysStepOverTheLineInTheirDirection) {
  Make();
  combo_.AddItem("a", 1);
  combo_.AddItem("b", 1);
  combo_.AddItem("c", 2);
  // "b" is at position 1, the line at 2 and "c" at 3, so a plain step of one would stop on the
  // line.
  combo_.SetCurSel(1);
  combo_.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(combo_.CComboBox::GetCurSel(), 3) << "onto the first item of the next group";
  EXPECT_EQ(combo_.GetCurSel(), 2);
  combo_.SendMessage(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(combo_.CComboBox::GetCurSel(), 1) << "onto the last item of the group before";
}

}  // namespace
