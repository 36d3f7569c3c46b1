// The property bar's brush pickers: the library picker takes the library's count and cuts the
// remembered entry to it, and a library brush chosen becomes the tool's; the variant picker
// follows the brush family, makes a chosen variant the tool's as its sub-tool command does,
// and names each cell by that command's tip; a choice in either hands the keyboard back to the
// document's view.
#include <string>
#include <vector>

#include "document/tool_ids.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tools/settings/brush_pickers.h"
#include "tools/settings/brush_variants.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/toolbox.h"
#include "tools/tool_state.h"
#include "ui/controls/picker_popup.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/shell/image_app.h"

namespace {

class BrushPickers : public DocWindowTest {
 protected:
  CAppToolbar* Bar() { return FindBarById(BAR_PROPERTY, PropBarUpdateTarget()); }
  template <class T>
  T* Make(UINT id) {
    auto* picker = new T;
    picker->commandId = id;
    picker->Attach(Bar(), 0);
    return picker;
  }
  void Select(int toolId) {
    g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(toolId, 1), 0);
    Pump();
  }
  // A library of round entries of the sizes given, the one the pickers are to show.
  void UseLibrary(const std::vector<int>& sizes) {
    std::string text = "[Library]\nCount=" + std::to_string(sizes.size()) + "\n";
    for (size_t i = 0; i < sizes.size(); ++i)
      text += "[Brush" + std::to_string(i) + "]\nNibSize=" + std::to_string(sizes[i]) + "\n";
    const std::string path = own_ + "/bar.lbl";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    g_propBarState.SetLibraryPath(path.c_str());
  }
  // The pop-up opened by Space, the keys pressed in it, then Enter.
  void ChooseByKeys(CPickerButton* picker, const std::vector<UINT>& keys) {
    picker->SetFocus();
    Pump();
    PressKey(VK_SPACE);
    ASSERT_NE(CPickerPopup::Current(), nullptr);
    for (UINT key : keys) PressKey(key);
    PressKey(VK_RETURN);
    EXPECT_EQ(CPickerPopup::Current(), nullptr);
  }
};

TEST_F(BrushPickers, TheLibraryPickerTakesTheCountAndCutsTheRememberedEntryToIt) {
  Select(TOOL_PAINT_FAMILY);
  UseLibrary({5, 10, 15, 20, 25, 30, 35});
  g_propBarState.SetLibraryEntry(9);
  auto* picker = Make<CBrushLibraryPicker>(ID_BAR_LIBRARY_PICKER);
  ASSERT_NE(picker->m_hWnd, HWND(0));
  RECT r;
  picker->GetWindowRect(&r);
  EXPECT_EQ(r.right - r.left, 42);
  EXPECT_EQ(r.bottom - r.top, 22);
  EXPECT_EQ(picker->cellWidth, 40);
  EXPECT_EQ(picker->popupCols, 4);
  EXPECT_EQ(picker->popupRows, 4);
  EXPECT_EQ(picker->count, 100) << "until the first update";
  EXPECT_EQ(picker->current, 0) << "the set-up selects the first cell";
  picker->Refresh();
  EXPECT_EQ(picker->count, 7);
  EXPECT_EQ(g_propBarState.libraryEntryIndex, 6);
  EXPECT_EQ(picker->current, 6);
  EXPECT_EQ(g_propBarState.brushLibraryChanged, 0);
  EXPECT_EQ(g_propBarState.libraryEntryChanged, 0);
  const int instances = CBrushLibraryPicker::Instances();
  picker->Delete();
  EXPECT_EQ(CBrushLibraryPicker::Instances(), instances - 1);
}

TEST_F(BrushPickers, ALibraryBrushChosenBecomesTheToolsBrush) {
  Select(TOOL_PAINT_FAMILY);
  UseLibrary({5, 10, 15, 20, 25});
  g_propBarState.SetLibraryEntry(0);
  auto* picker = Make<CBrushLibraryPicker>(ID_BAR_LIBRARY_PICKER);
  picker->Refresh();
  ToolState* state = GetToolState();
  state->presetIndex = 3;
  state->presetChanged = 0;
  ChooseByKeys(picker, {VK_RIGHT, VK_RIGHT, VK_RIGHT});
  EXPECT_EQ(picker->current, 3);
  EXPECT_EQ(ToolStateGetSize(state), 20);
  EXPECT_EQ(g_propBarState.libraryEntryIndex, 3);
  EXPECT_EQ(state->presetIndex, -1) << "the family's brush is no longer its library entry";
  EXPECT_EQ(state->presetChanged, 1);
  // While the tool state is being applied the entry index stays.
  state->presetFlag = 1;
  state->presetIndex = 2;
  ChooseByKeys(picker, {VK_LEFT});
  EXPECT_EQ(ToolStateGetSize(state), 15);
  EXPECT_EQ(state->presetIndex, 2);
  state->presetFlag = 0;
  // A cancelled pop-up leaves the brush and shows the entry it opened with.
  picker->SetFocus();
  PressKey(VK_SPACE);
  PressKey(VK_RIGHT);
  PressKey(VK_ESCAPE);
  EXPECT_EQ(picker->current, 2);
  EXPECT_EQ(ToolStateGetSize(state), 15);
  picker->Delete();
}

TEST_F(BrushPickers, TheVariantPickerFollowsTheBrushFamily) {
  Select(TOOL_PAINT_FAMILY);
  auto* picker = Make<CBrushVariantPicker>(ID_BAR_VARIANT_PICKER);
  EXPECT_EQ(picker->cellWidth, 33);
  EXPECT_EQ(picker->flags, PICK_TOOLTIPS);
  picker->Refresh();
  const NibCollection* nibs = CBrushVariantPicker::Collection();
  ASSERT_NE(nibs, nullptr);
  EXPECT_EQ(picker->count, 15);
  EXPECT_EQ(nibs->stripId, 2843u);
  Select(TOOL_CLONE_FAMILY);
  picker->Refresh();
  EXPECT_EQ(picker->count, 4);
  EXPECT_EQ(nibs->stripId, 2845u);
  EXPECT_EQ(nibs->family, TOOL_CLONE_FAMILY);
  EXPECT_EQ(picker->current, GetToolState()->variantId - 6535);
  picker->Delete();
}

TEST_F(BrushPickers, AVariantChosenInThePickerIsTheToolsVariantAsItsCommandMakesIt) {
  Select(TOOL_EFFECT_FAMILY);
  g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(34620 + 1, 1), 0);
  Pump();
  auto* picker = Make<CBrushVariantPicker>(ID_BAR_VARIANT_PICKER);
  picker->Refresh();
  EXPECT_EQ(picker->current, 1);
  EXPECT_EQ(picker->GetCommandId(), 34621u) << "the cell stands for its sub-tool command";
  ChooseByKeys(picker, {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT});
  ToolState* state = GetToolState();
  EXPECT_EQ(state->variantId, SubToolOf(34625).variantId);
  EXPECT_EQ(g_propBarState.currentVariant, 5);
  EXPECT_EQ(g_propBarState.recentVariants[0], 5) << "heads the recent variants";
  EXPECT_EQ(g_propBarState.libraryListsStale, 1);
  EXPECT_EQ(picker->GetCommandId(), 34625u);
  // The sub-tool command and the picker agree the other way round too.
  g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(34620 + 7, 1), 0);
  Pump();
  picker->Refresh();
  EXPECT_EQ(picker->current, 7);
  picker->Delete();
}

// The bar's sets each have a variant picker, all drawing from the one collection: back on a
// family whose picker saw its variant before, the face is drawn again from the collection
// reloaded for that family, not left as it was drawn while the other family's was loaded.
TEST_F(BrushPickers, AFacePaintedFromAnotherFamilysCollectionIsDrawnAgain) {
  Select(TOOL_EFFECT_FAMILY);
  g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(34620 + 1, 1), 0);
  Pump();
  auto* effects = Make<CBrushVariantPicker>(ID_BAR_VARIANT_PICKER);
  auto* paints = Make<CBrushVariantPicker>(ID_BAR_VARIANT_PICKER);
  effects->Refresh();
  Select(TOOL_PAINT_FAMILY);
  paints->Refresh();
  EXPECT_EQ(CBrushVariantPicker::Collection()->family, TOOL_PAINT_FAMILY);
  Select(TOOL_EFFECT_FAMILY);
  ::ValidateRect(effects->m_hWnd, nullptr);  // painted while the paint family's was loaded
  effects->Refresh();
  EXPECT_EQ(CBrushVariantPicker::Collection()->currentVariant, 1);
  EXPECT_EQ(effects->current, 1);
  EXPECT_TRUE(::GetUpdateRect(effects->m_hWnd, nullptr, FALSE)) << "the face is drawn again";
  effects->Delete();
  paints->Delete();
}

// As the bar's lists do: a choice leaves the keyboard with the view, so that its keys reach the
// tool; a cancelled pop-up leaves it on the picker.
TEST_F(BrushPickers, AChoiceHandsTheKeyboardBackToTheView) {
  Select(TOOL_PAINT_FAMILY);
  UseLibrary({5, 10, 15});
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  CView* view = g_app->GetActiveView();
  ASSERT_NE(view, nullptr);
  auto* library = Make<CBrushLibraryPicker>(ID_BAR_LIBRARY_PICKER);
  auto* variants = Make<CBrushVariantPicker>(ID_BAR_VARIANT_PICKER);
  CBarButtons* const both[] = {library, variants};
  for (CBarButtons* picker : both) {
    picker->ShowWindow(SW_SHOW);
    picker->Refresh();
    picker->SetFocus();
    Pump();
    PressKey(VK_SPACE);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(GetFocus(), picker->m_hWnd) << "cancelled";
    ChooseByKeys(picker, {VK_RIGHT});
    Pump();
    EXPECT_EQ(GetFocus(), view->m_hWnd) << "chosen";
  }
  library->Delete();
  variants->Delete();
}

TEST_F(BrushPickers, AVariantCellsTipIsItsSubToolCommandsTip) {
  Select(TOOL_EFFECT_FAMILY);
  auto* picker = Make<CBrushVariantPicker>(ID_BAR_VARIANT_PICKER);
  CString tip, expected;
  picker->GetItemText(3, tip);
  expected.LoadString(34623);
  EXPECT_STREQ(tip.GetString(), expected.Mid(expected.Find('\n') + 1).GetString());
  EXPECT_STREQ(tip.GetString(), "Effect 4");
  Select(TOOL_ERASER);
  picker->GetItemText(3, tip);
  EXPECT_TRUE(tip.IsEmpty()) << "no tip outside the brush families";
  picker->Delete();
}

}  // namespace
