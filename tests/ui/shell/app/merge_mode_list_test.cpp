// The property bar's merge-mode list: the names each image type allows, the choice written into
// the tool state, and its live instances kept and refreshed together.
#include <string>
#include <vector>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "raster/image_rec.h"
#include "tests/foundation/memory/mem_test_util.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tools/settings/bar_lists.h"
#include "tools/settings/merge_mode_list.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/toolbox.h"
#include "tools/tool_state.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"

namespace {

// Both ends are included, so IdRun(6350, 6369) gives 20 ids; a first above last gives none.
std::vector<int> IdRun(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

class MergeModeList : public DocWindowTest {
 protected:
  CAppToolbar* Bar() { return FindBarById(BAR_PROPERTY, PropBarUpdateTarget()); }
  // A list made on the property bar, as the bar makes its items.
  CToolMergeModeList* Make() {
    // The caller ends the list with Delete(), as each test here does before it returns.
    auto* list = new CToolMergeModeList;
    list->commandId = ID_BAR_TOOL_MERGE_MODE;
    list->Attach(Bar(), 0);
    return list;
  }
  // The names the list holds, as string ids.
  static std::vector<int> Names(CToolMergeModeList* list) {
    // Each text is matched against the resource strings 6350 to 6373. A text that matches none is
    // kept as 0, so an unexpected name fails the comparison instead of dropping out of it.
    std::vector<int> ids;
    for (int i = 0; i < list->GetCount(); ++i) {
      CString text;
      list->GetLBText(i, text);
      int id = 0;
      for (int s = 6350; s <= 6373 && id == 0; ++s)
        if (text == ResLoadString(UINT(s))) id = s;
      ids.push_back(id);
    }
    return ids;
  }
  void Select(int toolId) {
    // A high word of 1 with a zero lParam is the form WM_COMMAND has for an accelerator key.
    g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(toolId, 1), 0);
    Pump();
  }
};

TEST_F(MergeModeList, EachImageTypeOffersItsNames) {
  Select(34526);
  EXPECT_EQ(ActiveImageType(), -5);
  CToolMergeModeList* list = Make();
  ASSERT_NE(list->m_hWnd, HWND(0));
  // No fill has been called yet: the attached list already holds all 24 names.
  EXPECT_EQ(Names(list), IdRun(6350, 6373)) << "no document";
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  DocRecord* record = GetActiveDocRecord();
  ASSERT_NE(record, nullptr);
  ImageHeader* image = record->objects->bitmap;
  EXPECT_EQ(ActiveImageType(), 1);
  // 6371 is not among the RGB names, so the fill has to put the state back to 6350, at index 0.
  ToolStateSetMergeModeId(GetToolState(), 6371);
  BarListFillMergeModes(list, GetToolState());
  EXPECT_EQ(Names(list), IdRun(6350, 6369)) << "RGB";
  EXPECT_EQ(ToolStateGetMergeModeId(GetToolState()), 6350);
  EXPECT_EQ(list->GetCurSel(), 0);
  const int savedType = image->type;
  // Only the type field of the open image changes, its pixels stay as they are; the saved type
  // must go back before the test ends.
  image->type = 3;
  ToolStateSetMergeModeId(GetToolState(), 6368);
  BarListFillMergeModes(list, GetToolState());
  std::vector<int> cmyk = IdRun(6350, 6366);
  // The order counts: after the 17 common names come these four, with 6372 before 6371.
  cmyk.insert(cmyk.end(), {6370, 6372, 6371, 6373});
  EXPECT_EQ(Names(list), cmyk) << "CMYK";
  EXPECT_EQ(ToolStateGetMergeModeId(GetToolState()), 6350);
  image->type = 5;
  // Grey does offer 6352, so the choice survives the fill and is selected at 6352 - 6350 = 2.
  ToolStateSetMergeModeId(GetToolState(), 6352);
  BarListFillMergeModes(list, GetToolState());
  EXPECT_EQ(Names(list), IdRun(6350, 6366)) << "grey";
  EXPECT_EQ(list->GetCurSel(), 2);
  image->type = savedType;
  list->Delete();
}

TEST_F(MergeModeList, AChoiceIsTheToolsMergeModeAndMarksABrushChanged) {
  Select(34526);
  CToolMergeModeList* list = Make();
  ToolState* state = GetToolState();
  // Both values differ from those expected below, so the checks prove that Choose wrote them.
  state->presetChanged = 0;
  state->presetIndex = 3;
  // Choose takes an index into the list, not a string id: index 1 is 6350 + 1 = 6351.
  EXPECT_EQ(list->Choose(1), 1);
  EXPECT_EQ(ToolStateGetMergeModeId(state), 6351);
  EXPECT_EQ(state->presetChanged, 1);
  EXPECT_EQ(state->presetIndex, -1);
  EXPECT_EQ(g_propBarState.toolMergeChanged, 1);
  Select(34514);  // the eyedropper has no merge mode
  EXPECT_EQ(list->Choose(2), 0);
  list->Delete();
}

TEST_F(MergeModeList, TheLiveListsAgreeAfterIdleAndTheTouchedOneLeads) {
  Select(34521);
  using Instances = CToolMergeModeList::Instances;
  const int before = Instances::Count();  // the property bar's own
  CToolMergeModeList* first = Make();
  CToolMergeModeList* second = Make();
  EXPECT_EQ(Instances::Count(), before + 2);
  first->Refresh();
  // The user picks Add in the second; the first follows at the next refresh.
  second->SetCurSel(1);
  // SetCurSel sends no selection notice, so the choice is passed on by hand.
  EXPECT_EQ(second->Choose(second->GetCurSel()), 1);
  first->Refresh();
  EXPECT_EQ(first->GetCurSel(), 1);
  EXPECT_EQ(g_propBarState.toolMergeShown, 6351);
  // The second list was added after the first, so only the focus can have brought it to the head.
  second->OnComboSetFocus();
  EXPECT_EQ(Instances::Head(), second);
  first->Delete();
  second->Delete();
  EXPECT_EQ(Instances::Count(), before);
}

// A type of its own gives the template a separate instance list, apart from the merge-mode lists.
// The tests using Items share it, so each must remove what it adds.
struct Item {};
using Items = CPropBarInstances<Item>;

TEST(PropBarInstances, TheListLivesWhileThereAreInstancesTheTouchedOneFirst) {
  Item a, b, c;
  EXPECT_FALSE(Items::Listed());
  Items::Add(&a);
  Items::Add(&b);
  Items::Add(&c);
  EXPECT_EQ(Items::Count(), 3);
  EXPECT_EQ(Items::Head(), &a);
  // The others keep their order: a, b, c becomes c, a, b.
  Items::MoveToHead(&c);
  std::vector<Item*> order;
  Items::ForEach([&](Item* item) { order.push_back(item); });
  EXPECT_EQ(order, (std::vector<Item*>{&c, &a, &b}));
  Items::Remove(&c);
  EXPECT_EQ(Items::Head(), &a);
  Items::Remove(&a);
  Items::Remove(&a);  // not listed any more: nothing
  EXPECT_EQ(Items::Count(), 1);
  Items::Remove(&b);
  EXPECT_FALSE(Items::Listed());
  EXPECT_EQ(Items::Count(), 0);
  Items::Add(&b);
  EXPECT_TRUE(Items::Listed());
  EXPECT_EQ(Items::Count(), 1);
  Items::Remove(&b);
}

// The arena's ceiling is set to what is already committed and the remaining blocks of the vector's
// size are used up, so the allocation inside Add fails.
TEST_F(MergeModeList, AnInstanceListThatCannotBeMadeIsReportedAndLeavesItsControlUnlisted) {
  if (!NewGoesToTheAllocator()) GTEST_SKIP() << "new is the C++ library's here";
  // Static, because a lambda that converts to a plain function pointer can capture nothing.
  static std::string shown;
  shown.clear();
  const ReportMessageBoxProc oldBox =
      ReportSetMessageBox([](HWND, LPCSTR text, LPCSTR, UINT) { return (shown = text), IDOK; });
  const MemErrorHook oldHook = MemSetErrorHook([](const MemErrorInfo*) { return 0; });
  MemArena* arena = MemDefaultArena();
  ASSERT_NE(MemArenaSetLimit(arena, uint64_t(MemArenaCommitted(arena))), MEM_REFUSED);
  // Takes every block of the list's size the ceiling leaves, chained through themselves.
  void* taken = nullptr;
  // Each block holds the pointer to the one taken before it, so the chain needs no memory of its
  // own. The count only bounds the loop should allocation never fail.
  for (int i = 0; i < 50'000'000; ++i) {
    void* block = ::operator new(sizeof(std::vector<Item*>), std::nothrow);
    if (block == nullptr) break;
    *static_cast<void**>(block) = taken;
    taken = block;
  }
  Item item;
  Items::Add(&item);
  // Kept for later: a failing expectation would need memory itself, so the checks wait until the
  // blocks are freed and the hooks restored.
  const bool listed = Items::Listed();
  while (taken != nullptr) {
    // The link lies inside the block, so it is read before the block is freed.
    void* next = *static_cast<void**>(taken);
    ::operator delete(taken);
    taken = next;
  }
  MemArenaSetLimit(arena, MEM_REFUSED);
  MemSetErrorHook(oldHook);
  ReportSetMessageBox(oldBox);

  EXPECT_FALSE(listed);
  EXPECT_EQ(Items::Count(), 0);
  EXPECT_NE(shown.find("Error 1000 in PROP_BAR_LIST"), std::string::npos) << shown;
  Items::Remove(&item);  // never listed: nothing
  Items::Add(&item);
  EXPECT_TRUE(Items::Listed()) << "the next instance makes the list";
  // Leaves the shared list empty for the other test of Items.
  Items::Remove(&item);
}

}  // namespace
