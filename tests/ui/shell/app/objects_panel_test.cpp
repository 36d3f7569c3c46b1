// The objects panel over a document window: its rows for the base, the objects and the
// floating object, the cells that select, show and lock objects through the object commands
// (undone with the others), dragged rows, renaming, and the tools that switch it off.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "document/commands/object_state_commands.h"
#include "document/commands/undo_commands.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/floating.h"
#include "document/image_like.h"
#include "document/merge_names.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "foundation/app_handles.h"
#include "foundation/units.h"
#include "platform/comctl/trackbar.h"
#include "platform/resource/resource.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "platform/backend/headless/headless.h"
#include "raster/palettes/palette.h"
#include "tools/settings/geometry_fields.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/toolbox.h"
#include "tools/tool_state.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/panel_fixture.h"
#include "tests/ui/shell/app/tool_road.h"
#include "ui/controls/item_list.h"
#include "ui/shell/accessors.h"
#include "ui/shell/objects_panel.h"
#include "ui/shell/rollup_commands.h"

namespace {

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);
constexpr int ROW = 28;  // view kind 1
// The cells' x with the separators: link 0-10, thumbnail 11-39, eye 40-62, pencil 63-85.
constexpr int X_PICTURE = 20, X_EYE = 50, X_PENCIL = 70, X_NAME = 150;

class ObjectsPanel : public ToolRoad {
 protected:
  void SetUp() override {
    ToolRoad::SetUp();
    Open(60, 40, kWhite);
    doc_ = app_->GetActiveDocument();
    ASSERT_NE(doc_, nullptr);
    for (const char* name : {"A", "B", "C"}) Add(name);
  }
  ObjectNode* Add(const char* name) {
    DocRecord* record = doc_->record;
    ObjectNode* node = NodeCreateBlank(DOC_MODE_RGB, 8, 6, RES_96DPI, RES_96DPI, nullptr);
    NodeSetName(node, name);
    node->editable = node->visible = 1;
    DocInsertAfter(record, NodeTop(record->objects), node);
    return node;
  }
  ObjectNode* Named(const char* name) const {
    for (ObjectNode* n = doc_->record->objects->next; n; n = n->next)
      if (std::string(n->name) == name) return n;
    return nullptr;
  }
  // The panel opened; its list.
  HWND OpenPanel() { return list_ = OpenPanelList(PANEL_OBJECTS, OBJECTS_LIST, &page_); }
  std::string Name(int row) const { return ItemListRowName(list_, row); }
  LRESULT Cell(UINT key, int row) const { return SendMessageA(list_, ILM_GETCELL, key, row); }
  LRESULT Enabled(UINT key, int row) const {
    return SendMessageA(list_, ILM_GETCELLENABLED, key, row);
  }
  void ClickList(int x, int row) {
    const int y = row * ROW + ROW / 2;
    SendMessageA(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(list_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    Pump();
  }
  void DragRow(int from, int to) {
    SendMessageA(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X_NAME, from * ROW + ROW / 2));
    SendMessageA(list_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(X_NAME, to * ROW + ROW / 2));
    SendMessageA(list_, WM_LBUTTONUP, 0, MAKELPARAM(X_NAME, to * ROW + ROW / 2));
    Pump();
  }
  // The names of the objects above the base from the bottom up, "|" between groups.
  std::string Order() const {
    std::string out;
    for (ObjectNode* n = doc_->record->objects->next; n; n = n->next) {
      if (!out.empty() && n->prev->groupId != n->groupId) out += '|';
      out += n->name;
    }
    return out;
  }
  // Sends the page a rename of the row as the list would; the allow flag.
  int Rename(int row, const std::string& name) {
    ItemListNotify n = {};
    n.hdr.hwndFrom = list_;
    n.hdr.idFrom = OBJECTS_LIST;
    n.hdr.code = ILN_RENAME;
    n.row = row;
    n.allow = 1;
    n.text = name.c_str();
    SendMessageA(page_, WM_NOTIFY, OBJECTS_LIST, (LPARAM)&n);
    return n.allow;
  }

  CImageDocument* doc_ = nullptr;
  HWND page_ = 0, list_ = 0;
};

TEST_F(ObjectsPanel, TheRowsRunFromTheFloatingObjectAndTheTopmostDownToTheBase) {
  DocRecord* record = doc_->record;
  record->floating = NodeCreateBlank(DOC_MODE_RGB, 4, 4, RES_96DPI, RES_96DPI, nullptr);
  OpenPanel();
  ASSERT_EQ(SendMessageA(list_, ILM_GETCOUNT, 0, 0), 5);
  char floating[64] = "";
  LoadStringA(AppGetResourceModule(), 6479, floating, sizeof floating);
  EXPECT_EQ(Name(0), floating);
  for (UINT key : {OBJECTS_COL_LINK, OBJECTS_COL_PICTURE, OBJECTS_COL_VISIBLE, OBJECTS_COL_EDITABLE})
    EXPECT_EQ(Enabled(key, 0), 0) << key;
  EXPECT_EQ(SendMessageA(list_, ILM_GETRENAMABLE, 0, 0), 0);
  EXPECT_EQ(ObjectsNodeAtRow(record, 0), record->floating);
  ASSERT_EQ(DocCountObjects(record), 4);
  for (int row = 1; row < 5; ++row) {
    EXPECT_EQ(ObjectsNodeAtRow(record, row), NodeNth(record->objects, 4 - row)) << row;
    EXPECT_EQ(ObjectsIndexOfRow(record, row), 4 - row) << row;
    EXPECT_EQ(Name(row), NodeNth(record->objects, 4 - row)->name) << row;
  }
  EXPECT_EQ(Enabled(OBJECTS_COL_PICTURE, 4), 0);  // the base cannot be selected
  EXPECT_EQ(Enabled(OBJECTS_COL_PICTURE, 3), 1);

  // The floating row's cells go back and nothing runs.
  ClickList(X_EYE, 0);
  ClickList(X_PENCIL, 0);
  EXPECT_EQ(Cell(OBJECTS_COL_VISIBLE, 0), 1);
  EXPECT_EQ(doc_->GetUndoTop(), nullptr);
  EXPECT_EQ(Rename(0, "F"), 0);

  // View kind 0 has no thumbnail column.
  SendMessageA(page_, WM_COMMAND, 150, 0);
  list_ = GetDlgItem(page_, OBJECTS_LIST);
  EXPECT_EQ(SendMessageA(list_, ILM_GETCOLUMNWIDTH, OBJECTS_COL_PICTURE, 0), -1);
  EXPECT_EQ(SendMessageA(list_, ILM_GETCOUNT, 0, 0), 5);
  SendMessageA(page_, WM_COMMAND, 151, 0);
  list_ = GetDlgItem(page_, OBJECTS_LIST);
  EXPECT_EQ(SendMessageA(list_, ILM_GETCOLUMNWIDTH, OBJECTS_COL_PICTURE, 0), ROW);
}

TEST_F(ObjectsPanel, TheEyeAndThePencilRunTheirCommandsAndUndoWithTheOthers) {
  OpenPanel();  // rows C, B, A, base
  ClickList(X_EYE, 1);  // B
  EXPECT_FALSE(Named("B")->visible);
  EXPECT_EQ(Cell(OBJECTS_COL_VISIBLE, 1), 0);
  EXPECT_EQ(Cell(OBJECTS_COL_EDITABLE, 1), 0);  // hidden objects are not editable
  ASSERT_NE(doc_->GetUndoTop(), nullptr);
  EXPECT_TRUE(doc_->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CSetVisibleCommand)));
  ASSERT_EQ(CUndoCommand(doc_).Run(RUN_NO_PUSH), 1);
  EXPECT_TRUE(Named("B")->visible);

  ClickList(X_PENCIL, 0);  // C
  EXPECT_FALSE(Named("C")->editable);
  EXPECT_TRUE(doc_->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CSetEditableCommand)));
  EXPECT_EQ(Cell(OBJECTS_COL_EDITABLE, 0), 0);

  // The pencil's header sets every row.
  ItemListNotify n = {};
  n.hdr = {list_, OBJECTS_LIST, ILN_CELLCHANGED};
  n.row = -1;
  n.key = OBJECTS_COL_EDITABLE;
  n.value = 1;
  n.allow = 1;
  SendMessageA(page_, WM_NOTIFY, OBJECTS_LIST, (LPARAM)&n);
  EXPECT_TRUE(doc_->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CSetAllEditableCommand)));
  EXPECT_TRUE(Named("C")->editable);
  EXPECT_EQ(Cell(OBJECTS_COL_EDITABLE, 0), 1);
}

// The cell menu's Set All goes to the document, and the cells show what it did there: nothing
// in object mode, and all objects hidden or shown but the base outside it.
TEST_F(ObjectsPanel, TheCellMenusSetAllLeavesTheCellsTellingTheObjectsState) {
  OpenPanel();  // rows C, B, A, base
  auto setAll = [&](int x, int row) {
    POINT at = {x, row * ROW + ROW / 2};
    ClientToScreen(list_, &at);
    Steps({Press('A')});
    SendMessageA(list_, WM_CONTEXTMENU, (WPARAM)list_, MAKELPARAM(at.x, at.y));
    Pump();
  };
  auto cellsTellTheNodes = [&] {
    for (int row = 0; row < 4; ++row) {
      const ObjectNode* node = ObjectsNodeAtRow(doc_->record, row);
      EXPECT_EQ(Cell(OBJECTS_COL_VISIBLE, row), node->visible) << row;
      EXPECT_EQ(Cell(OBJECTS_COL_EDITABLE, row), node->editable) << row;
    }
  };
  doc_->objectModeFlags = DOC_OBJECTS_SELECT_VISIBLE;
  setAll(X_EYE, 1);
  EXPECT_TRUE(Named("A")->visible && Named("B")->visible && Named("C")->visible);
  cellsTellTheNodes();
  EXPECT_EQ(doc_->GetUndoTop(), nullptr);
  doc_->objectModeFlags = 0;
  setAll(X_EYE, 1);
  EXPECT_FALSE(Named("A")->visible || Named("B")->visible || Named("C")->visible);
  cellsTellTheNodes();
  setAll(X_EYE, 2);
  EXPECT_TRUE(Named("A")->visible && Named("B")->visible && Named("C")->visible);
  cellsTellTheNodes();
}

TEST_F(ObjectsPanel, TheThumbnailCellSelectsAWholeGroupAndRecordsIt) {
  Named("C")->groupId = Named("B")->groupId;
  OpenPanel();
  ClickList(X_PICTURE, 0);  // C, with B in its group
  EXPECT_TRUE(Named("C")->selected);
  EXPECT_TRUE(Named("B")->selected);
  EXPECT_FALSE(Named("A")->selected);
  EXPECT_EQ(Cell(OBJECTS_COL_PICTURE, 1), 1);
  EXPECT_EQ(RecordedCall(doc_->history->GetList().GetTail()), (std::vector<int32_t>{80, 3, 1}));
  ClickList(X_PICTURE, 3);  // the base
  EXPECT_FALSE(doc_->record->objects->selected);
  EXPECT_EQ(Cell(OBJECTS_COL_PICTURE, 3), 0);
}

// The pick tool's position fields on the property bar follow a selection made in the list:
// left and rows from the top of the selected objects' bounds.
TEST_F(ObjectsPanel, ASelectionInTheListReachesThePickToolsPositionFields) {
  doc_->SetUnitX(UNIT_PIXEL);
  doc_->SetUnitY(UNIT_PIXEL);
  Named("C")->rect = Named("C")->box = {30, 35, 37, 30};
  Named("B")->rect = Named("B")->box = {10, 25, 17, 20};
  OpenPanel();  // rows C, B, A, base
  app_->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(TOOL_OBJECT_PICK, 1), 0);
  Pump();
  GetToolState()->settingsPage = 0;
  auto* fields = new CTransformFields;
  fields->commandId = ID_BAR_TRANSFORM_VALUES;
  fields->Attach(FindBarById(BAR_PROPERTY, PropBarUpdateTarget()), 0);
  const auto shows = [&](int n) {
    fields->Refresh();
    return fields->Field(n)->GetValue(UNIT_PIXEL);
  };
  ClickList(X_PICTURE, 0);  // C
  EXPECT_EQ(shows(1), 30);
  EXPECT_EQ(shows(2), 40 - 35 - 1);
  ClickList(X_PICTURE, 1);  // B beside it
  EXPECT_EQ(shows(1), 10);
  EXPECT_EQ(shows(2), 40 - 35 - 1);
  ClickList(X_PICTURE, 0);  // C off again
  EXPECT_EQ(shows(1), 10);
  EXPECT_EQ(shows(2), 40 - 25 - 1);
  fields->Delete();
}

// The document layer's notices reach the open panel, which fills its rows again: 1233 after
// the empty objects are removed, 1250 when the floating object goes.
TEST_F(ObjectsPanel, TheDocumentsNoticesOfRemovedAndMergedObjectsRefillTheRows) {
  DocRecord* record = doc_->record;
  Named("B")->nodeMask = ImgCreate(IMG_MASK8, 8, 6, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  record->floating = NodeCreateBlank(DOC_MODE_RGB, 4, 4, RES_96DPI, RES_96DPI, nullptr);
  record->floating->nodeMask = ImgCreate(IMG_MASK8, 4, 4, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ImgFillLevel(record->floating->nodeMask, 255);
  OpenPanel();  // rows floating, C, B, A, base
  ASSERT_EQ(SendMessageA(list_, ILM_GETCOUNT, 0, 0), 5);
  ASSERT_EQ(DocRemoveEmptyObjects(record, 0), 1);
  Pump();
  ASSERT_EQ(SendMessageA(list_, ILM_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(Name(1), "C");
  EXPECT_EQ(Name(2), "A");
  ASSERT_EQ(DocMergeFloating(record), 1);
  Pump();
  ASSERT_EQ(SendMessageA(list_, ILM_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(Name(0), "C");
}

TEST_F(ObjectsPanel, ADraggedRowMovesItsGroupAsOneUndoableStep) {
  Named("C")->groupId = Named("B")->groupId;
  OpenPanel();  // rows C, B (one group), A, base
  DragRow(0, 2);  // C's group under A
  EXPECT_EQ(Order(), "BC|A");
  EXPECT_EQ(Name(0), "A");
  ASSERT_EQ(CUndoCommand(doc_).Run(RUN_NO_PUSH), 1);
  EXPECT_EQ(Order(), "A|BC");
  DragRow(2, 0);  // A over C's group
  EXPECT_EQ(Order(), "BC|A");
  // Within a group, or onto the base: nothing.
  ASSERT_EQ(CUndoCommand(doc_).Run(RUN_NO_PUSH), 1);
  DragRow(0, 1);
  DragRow(2, 3);
  EXPECT_EQ(Order(), "A|BC");
}

TEST_F(ObjectsPanel, ANameOfThirtyNineCharactersIsKeptAndFortyAreRefused) {
  OpenPanel();
  ClickList(X_PICTURE, 0);  // the rename command wants a selection
  const std::string kept(OBJECTS_NAME_MOST, 'k'), refused(OBJECTS_NAME_MOST + 1, 'r');
  EXPECT_EQ(Rename(0, refused), 0);
  EXPECT_EQ(std::string(Named("C") ? Named("C")->name : ""), "C");
  EXPECT_EQ(Rename(0, kept), 1);
  EXPECT_EQ(std::string(NodeTop(doc_->record->objects)->name), kept);
}

TEST_F(ObjectsPanel, TheRestoreBrushAndTheMaskPickToolSwitchThePanelOff) {
  OpenPanel();
  for (int tool : {34515, 34509}) {
    g_currentToolId = tool;
    EXPECT_FALSE(ObjectsUsable()) << tool;
    SendMessageA(page_, PANEL_TOOL_CHANGED, 0, 0);
    EXPECT_FALSE(IsWindowEnabled(list_)) << tool;
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, 115))) << tool;
    g_currentToolId = 34501;
    SendMessageA(page_, PANEL_TOOL_CHANGED, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(list_)) << tool;
  }
}

}  // namespace

namespace {

TEST_F(ObjectsPanel, TheButtonsFollowTheSelectionAndLockingTheOthersIsRecordedOnce) {
  OpenPanel();
  const HWND combo = GetDlgItem(page_, OBJECTS_MERGE);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 20);  // RGB: 6350 to 6369
  for (int id : {119, 121, 122, 115, 116}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, id))) << id;
  EXPECT_FALSE(IsWindowEnabled(combo));
  ClickList(X_PICTURE, 0);  // C
  for (int id : {119, 121, 122, 115, 116}) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page_, id))) << id;
  EXPECT_TRUE(IsWindowEnabled(combo));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, 120)));  // no mask

  const size_t entries = doc_->history->GetCount();
  SendMessageA(page_, WM_COMMAND, 116, 0);
  EXPECT_TRUE(Named("C")->editable);
  EXPECT_FALSE(Named("B")->editable);
  EXPECT_FALSE(Named("A")->editable);
  EXPECT_EQ(doc_->history->GetCount(), entries + 1);
  EXPECT_EQ(RecordedCall(doc_->history->GetList().GetTail()), std::vector<int32_t>{82});
  EXPECT_EQ(Cell(OBJECTS_COL_EDITABLE, 1), 0);
}

}  // namespace

namespace {

TEST_F(ObjectsPanel, GoldenThreeObjectsWithAGroupAndOneHidden) {
  Named("C")->groupId = Named("B")->groupId;
  Named("A")->visible = Named("A")->editable = 0;
  Named("B")->selected = Named("C")->selected = 1;
  OpenPanel();
  const HWND window = GetParent(page_);
  UpdateWindow(window);
  EXPECT_EQ(CompareWindowGolden(window, "ui/shell", "objects_panel"), "");
}

}  // namespace

namespace {

TEST_F(ObjectsPanel, TheViewMenuOpensEachPanelCheckedWhileItIsOpen) {
  const UINT objects = ID_APP_OBJECTS_PANEL, channels = ID_APP_CHANNELS_PANEL;
  EXPECT_EQ(UpdatedState(objects).checked, 0);
  EXPECT_EQ(UpdatedState(channels).checked, 0);
  SendFrameCommand(objects);
  Pump();
  EXPECT_NE(RollupIsShown(g_rollupHost, PANEL_OBJECTS), 0);
  EXPECT_EQ(UpdatedState(objects).checked, 1);
  EXPECT_EQ(UpdatedState(channels).checked, 0);
  // The rows drew the thumbnails kept; they are made again from the pixels once the
  // application is idle.
  ObjectNode* c = Named("C");
  ASSERT_NE(c->thumbnail, nullptr);
  auto corner = [&] {
    const uint8_t* p = ImgPixelAddress(c->thumbnail, 0, 0);
    return std::vector<uint8_t>(p, p + 3);
  };
  const std::vector<uint8_t> before = corner();
  const ColorRec red = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  ASSERT_EQ(ImgFillColor(NodeGetBitmap(doc_->record, c), &red), 1);
  Pump();
  EXPECT_EQ(corner(), before);
  for (LONG count = 0; app_->OnIdle(count); ++count) {
  }
  Pump();
  EXPECT_NE(corner(), before);
  EXPECT_EQ(doc_->panelsStale, 0);
  // The two pages share one window: the channels take the objects' place.
  SendFrameCommand(channels);
  Pump();
  EXPECT_EQ(UpdatedState(objects).checked, 0);
  EXPECT_EQ(UpdatedState(channels).checked, 1);
  EXPECT_NE(GetDlgItem(RollupGetWindow(g_rollupHost, PANEL_CHANNELS), 104), HWND(0));
}

TEST_F(ObjectsPanel, ATallerPanelKeepsTheButtonsAtTheBottomAndGivesTheListTheRoom) {
  OpenPanel();
  RECT client, list, button;
  GetClientRect(page_, &client);
  const auto below = [&](int id) {
    RECT r;
    GetWindowRect(GetDlgItem(page_, id), &r);
    ScreenToClient(page_, reinterpret_cast<POINT*>(&r));
    return client.bottom - r.top;
  };
  const int buttonGap = below(119), sliderGap = below(OBJECTS_OPACITY);
  GetWindowRect(list_, &list);
  SendMessageA(page_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom + 60));
  client.bottom += 60;
  EXPECT_EQ(below(119), buttonGap);
  EXPECT_EQ(below(OBJECTS_OPACITY), sliderGap);
  list_ = GetDlgItem(page_, OBJECTS_LIST);
  RECT taller;
  GetWindowRect(list_, &taller);
  GetWindowRect(GetDlgItem(page_, 119), &button);
  EXPECT_EQ(taller.bottom - taller.top, list.bottom - list.top + 60);
  EXPECT_EQ(taller.bottom, button.top - 2);
  EXPECT_EQ(SendMessageA(list_, ILM_GETCOUNT, 0, 0), 4);
}

}  // namespace

namespace {

void MaskAllOf(CImageDocument* doc) {
  ImageHeader* mask = DocGetMask(doc->record, 1, 0);
  ASSERT_NE(mask, nullptr);
  ASSERT_EQ(ImgFillLevel(mask, 255), 1);
  DocMaskChanged(doc->record);
}

std::vector<UINT> IdRun(UINT first, UINT last) {
  std::vector<UINT> ids;
  for (UINT id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

// The merge list's entries as string ids.
std::vector<UINT> MergeIds(HWND combo) {
  std::vector<UINT> ids;
  char entry[64], text[64];
  for (int i = 0; i < (int)SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
    SendMessageA(combo, CB_GETLBTEXT, i, (LPARAM)entry);
    for (UINT id = 6350; id <= 6373; ++id) {
      LoadStringA(AppGetResourceModule(), id, text, sizeof text);
      if (std::string(text) == entry) {
        ids.push_back(id);
        break;
      }
    }
  }
  return ids;
}

class ObjectsPanelTypes : public ToolRoad {};

TEST_F(ObjectsPanelTypes, TheMergeListFollowsTheBaseImagesType) {
  std::vector<UINT> cmyk = IdRun(6350, 6366), grey = IdRun(6350, 6359), other = IdRun(6350, 6366);
  for (UINT id : IdRun(6370, 6373)) cmyk.push_back(id);
  for (UINT id : IdRun(6363, 6366)) grey.push_back(id);
  const struct {
    int32_t type;
    ColorRec colour;
    std::vector<UINT> names;
  } cases[] = {
      {IMG_RGB24, ClrPlain(CLR_RGB, 1, 2, 3, 0), IdRun(6350, 6369)},
      {IMG_CMYK32, ClrPlain(CLR_CMYK, 1, 2, 3, 4), cmyk},
      {IMG_GRAY8, ClrPlain(CLR_GRAY, 9, 0, 0, 0), grey},
      {IMG_LAB24, ClrPlain(CLR_LAB, 50, 0, 0, 0), other},
  };
  auto* manager = static_cast<CAppRollupManager*>(g_rollupHost);
  // The panel's merge list once the document of `bitmap` is the active one.
  auto listed = [&](ImageHeader* bitmap) {
    DocRecord* record = DocFromBitmap(bitmap);
    DocSetFileName(record, "types.png");
    EXPECT_EQ(OpenDocWindow(record), 1);
    Pump();
    EXPECT_TRUE(manager->OpenPanel(PANEL_OBJECTS));
    Pump();
    const HWND page = manager->FindRollUp(PANEL_OBJECTS)->m_hWnd;
    SendMessageA(page, PANEL_DOCUMENT_CHANGED, 0, 0);
    return MergeIds(GetDlgItem(page, OBJECTS_MERGE));
  };
  for (const auto& c : cases)
    EXPECT_EQ(listed(ImgCreate(c.type, 40, 30, RES_96DPI, RES_96DPI, 2, &c.colour, nullptr)), c.names)
        << c.type;
  PaletteRec* palette = PalCreate(2, 16);
  EXPECT_EQ(listed(ImgCreatePaletted(palette, 40, 30, 8, 1, RES_96DPI, RES_96DPI, 2, nullptr, nullptr)),
            IdRun(6350, 6369))
      << "paletted";

  // Without a view the list is empty and off, the slider too.
  app_->CloseAllDocuments(FALSE);
  Pump();
  const HWND page = manager->FindRollUp(PANEL_OBJECTS)->m_hWnd;
  SendMessageA(page, PANEL_DOCUMENT_CHANGED, 0, 0);
  EXPECT_TRUE(MergeIds(GetDlgItem(page, OBJECTS_MERGE)).empty());
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, OBJECTS_MERGE)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, OBJECTS_OPACITY)));
}

TEST_F(ObjectsPanel, TheMergeListShowsTheTopSelectedObjectAndIsOffForAOneBitOne) {
  Named("C")->mergeMode = 21;  // a CMYK mode: Normal elsewhere
  Named("C")->opacity = 40;
  Named("C")->selected = 1;
  OpenPanel();
  SendMessageA(page_, PANEL_TOOL_SETTINGS_CHANGED, 0, 0);
  const HWND combo = GetDlgItem(page_, OBJECTS_MERGE), slider = GetDlgItem(page_, OBJECTS_OPACITY);
  const int shown = (int)SendMessageA(combo, CB_GETCURSEL, 0, 0);
  ASSERT_GE(shown, 0);
  EXPECT_EQ(MergeIds(combo)[(size_t)shown], 6350u);
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 40);

  ObjectNode* bits = Add("D");
  ImgFree(bits->bitmap);
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  bits->bitmap = ImgCreate(IMG_BITS1, 8, 6, RES_96DPI, RES_96DPI, 2, &white, nullptr);
  bits->selected = 1;
  SendMessageA(page_, PANEL_TOOL_SETTINGS_CHANGED, 0, 0);
  EXPECT_FALSE(IsWindowEnabled(combo));
  EXPECT_FALSE(IsWindowEnabled(slider));
}

// A click on a row's name only marks the row (for renaming and dragging): the merge mode and the
// opacity set below the list go to the objects selected in the document, as the thumbnail cells
// show them, and to the marked row's object once its thumbnail selects it too.
TEST_F(ObjectsPanel, TheMergeModeAndOpacityGoToTheSelectedObjectsNotTheMarkedRow) {
  Named("C")->selected = 1;
  OpenPanel();  // rows C, B, A, base
  ClickList(X_NAME, 1);  // B's name
  EXPECT_EQ(SendMessageA(list_, ILM_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(Named("B")->selected);
  EXPECT_EQ(Cell(OBJECTS_COL_PICTURE, 1), 0);
  const HWND combo = GetDlgItem(page_, OBJECTS_MERGE), slider = GetDlgItem(page_, OBJECTS_OPACITY);
  const auto set = [&](UINT mergeName, int opacity) {
    const std::vector<UINT> ids = MergeIds(combo);
    const auto at = std::find(ids.begin(), ids.end(), mergeName);
    ASSERT_NE(at, ids.end());
    SendMessageA(combo, CB_SETCURSEL, WPARAM(at - ids.begin()), 0);
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(OBJECTS_MERGE, CBN_SELCHANGE), (LPARAM)combo);
    SendMessageA(slider, TBM_SETPOS, TRUE, opacity);
    SendMessageA(page_, WM_HSCROLL, TB_ENDTRACK, (LPARAM)slider);
    Pump();
  };
  const int b = Named("B")->mergeMode, bOpacity = Named("B")->opacity;
  set(6354, 40);
  EXPECT_EQ(Named("C")->mergeMode, MergeModeFromStringId(6354));
  EXPECT_EQ(Named("C")->opacity, 40);
  EXPECT_EQ(Named("B")->mergeMode, b);
  EXPECT_EQ(Named("B")->opacity, bOpacity);

  ClickList(X_PICTURE, 1);  // B's thumbnail: B joins the selection
  set(6356, 70);
  for (const char* name : {"B", "C"}) {
    EXPECT_EQ(Named(name)->mergeMode, MergeModeFromStringId(6356)) << name;
    EXPECT_EQ(Named(name)->opacity, 70) << name;
  }
  EXPECT_FALSE(Named("A")->selected);
}

// Selecting a hidden object in the list makes it editable and so shows it, as the recorded
// selection does when a script plays it.
TEST_F(ObjectsPanel, SelectingAHiddenObjectShowsItAsTheRecordedSelectionWould) {
  OpenPanel();  // rows C, B, A, base
  ClickList(X_EYE, 1);  // B hidden, not editable
  ASSERT_FALSE(Named("B")->visible);
  ClickList(X_PICTURE, 1);
  EXPECT_TRUE(Named("B")->selected);
  EXPECT_TRUE(Named("B")->editable);
  EXPECT_TRUE(Named("B")->visible);
  EXPECT_EQ(Cell(OBJECTS_COL_VISIBLE, 1), 1);
  EXPECT_EQ(Cell(OBJECTS_COL_EDITABLE, 1), 1);
  EXPECT_EQ(RecordedCall(doc_->history->GetList().GetTail()), (std::vector<int32_t>{80, 2, 1}));
}

TEST_F(ObjectsPanel, ObjectModeFlagsChooseTheNewObjectButtonOrTheLockButtons) {
  OpenPanel();
  const auto shown = [&](int id) { return IsWindowVisible(GetDlgItem(page_, id)) != 0; };
  doc_->objectModeFlags = DOC_OBJECTS_SELECT_VISIBLE | DOC_OBJECTS_WHOLE;
  SendMessageA(page_, PANEL_DOCUMENT_CHANGED, 0, 0);
  EXPECT_TRUE(shown(145));
  EXPECT_FALSE(shown(115));
  EXPECT_FALSE(shown(116));
  doc_->objectModeFlags = DOC_OBJECTS_SELECT_VISIBLE;
  Named("C")->selected = 1;
  SendMessageA(page_, PANEL_DOCUMENT_CHANGED, 0, 0);
  EXPECT_FALSE(shown(145));
  EXPECT_TRUE(shown(115));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, 115)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, 116)));
  MaskAllOf(doc_);
  SendMessageA(page_, PANEL_MASK_CHANGED, 0, 0);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page_, 120)));
}

TEST_F(ObjectsPanel, EachObjectModeButtonLooksPressedInItsOwnModes) {
  OpenPanel();
  // The three buttons' pixels on the screen under the modes.
  // A pressed button keeps its glyph: inside its 3D frame there is more than the face colour.
  auto looks = [&](int modes) {
    doc_->objectModeFlags = modes;
    SendMessageA(page_, PANEL_DOCUMENT_CHANGED, 0, 0);
    UpdateWindow(GetParent(page_));
    Surface screen;
    EXPECT_TRUE(HeadlessScreenshot(&screen));
    std::vector<std::vector<uint32_t>> out;
    for (int id : {142, 143, 144}) {
      RECT r;
      GetWindowRect(GetDlgItem(page_, id), &r);
      const Surface button = SurfaceCrop(screen, r);
      std::vector<uint32_t> pixels;
      for (int y = 0; y < button.height; ++y)
        pixels.insert(pixels.end(), SurfaceRow(button, y), SurfaceRow(button, y) + button.width);
      out.push_back(pixels);
      std::set<uint32_t> inside;
      for (int y = 4; y < button.height - 4; ++y)
        inside.insert(SurfaceRow(button, y) + 4, SurfaceRow(button, y) + button.width - 4);
      EXPECT_GT(inside.size(), 1u) << "button " << id << " in modes " << modes;
    }
    return out;
  };
  // Pressed: 142 in mode 1 alone, 143 with mode 2, 144 without mode 1.
  const auto none = looks(0), one = looks(DOC_OBJECTS_SELECT_VISIBLE),
             both = looks(DOC_OBJECTS_SELECT_VISIBLE | DOC_OBJECTS_WHOLE);
  EXPECT_NE(one[0], none[0]);
  EXPECT_EQ(none[0], both[0]);
  EXPECT_NE(both[1], none[1]);
  EXPECT_EQ(none[1], one[1]);
  EXPECT_NE(none[2], one[2]);
  EXPECT_EQ(one[2], both[2]);
}

}  // namespace

// A marked row is not a selection: a right click on a name marks the row and leaves the view
// as it was; the thumbnail selects the object and the pick tool shows its handles round it, a
// repaint keeping them and a second click taking them off.
TEST_F(ObjectsPanel, APickedThumbnailShowsThePickToolsHandlesAMarkedRowNone) {
  Named("C")->rect = Named("C")->box = {30, 35, 37, 30};
  OpenPanel();  // rows C, B, A, base
  app_->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(TOOL_OBJECT_PICK, 1), 0);
  Pump();
  const auto shown = [&] {
    view_->UpdateWindow();
    Pump();
    return ViewPixels(view_);
  };
  const std::vector<uint32_t> plain = shown();
  ASSERT_FALSE(plain.empty());
  POINT name = {X_NAME, ROW / 2};
  ::ClientToScreen(list_, &name);
  SendMessageA(list_, WM_CONTEXTMENU, (WPARAM)list_, MAKELPARAM(name.x, name.y));
  Pump();
  EXPECT_EQ(SendMessageA(list_, LB_GETCURSEL, 0, 0), 0) << "the row is marked";
  EXPECT_FALSE(Named("C")->selected);
  EXPECT_EQ(shown(), plain);
  ClickList(X_PICTURE, 0);  // C
  ASSERT_TRUE(Named("C")->selected);
  const std::vector<uint32_t> handles = shown();
  EXPECT_NE(handles, plain) << "the handles are on the view";
  view_->Invalidate(FALSE);
  EXPECT_EQ(shown(), handles);
  ClickList(X_PICTURE, 0);  // C off again
  EXPECT_EQ(shown(), plain);
}
