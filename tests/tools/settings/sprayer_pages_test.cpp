// The image stamp tool's pages and image lists: the range of cells that follows and is held to
// the list, the size limit of the list's cells, what the list menu offers, the reset, a list
// file that does not read, the dialog that asks a grid, and lists made from selected objects.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "color/color_rec.h"
#include "document/doc_info.h"
#include "document/doc_list_grid.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "io/filter/filter_request.h"
#include "io/export/save_dialog.h"
#include "io/import/open_dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/pixel.h"
#include "tests/tools/settings/more_pages_fixture.h"
#include "tests/tools/settings/scripted_open.h"
#include "tools/settings/pages/image_list_dialogs.h"
#include "tools/settings/pages/image_list_make.h"
#include "tools/settings/pages/image_lists.h"
#include "tools/settings/pages/sprayer_pages.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "ui/options/app_globals.h"

namespace {

ImageHeader* Solid(int width, int height, int red, int green, int blue) {
  // ClrPlain takes the components as blue, green, red, the reverse of this function's own order.
  const ColorRec color = ClrPlain(CLR_RGB, blue, green, red, 0);
  return ImgCreate(IMG_RGB24, width, height, 0, 0, IMG_STORE_TILES, &color, nullptr);
}

// An object of one colour over `rect`, selected, in a group of its own unless `groupId` is given.
ObjectNode* AddObject(DocRecord* record, const RectL& rect, int red, int green, int blue,
                      bool selected = true, int groupId = 0) {
  // RectL includes its edges, so {1, 30, 4, 27} is 4 x 4. The image is made to the rectangle's
  // size, so the object covers it exactly.
  ObjectNode* node = NodeCreate(Solid(RectWidth(rect), RectHeight(rect), red, green, blue));
  node->rect = node->box = rect;
  node->selected = selected;
  // With 0 the node keeps the group id that NodeCreate gave it, which makes it a group by itself.
  if (groupId) node->groupId = groupId;
  // The record holds the node from here on; the pointer returned is for reading or changing it,
  // and no test frees it.
  DocAppendObject(record, node);
  DocAttachMask(record, node);
  return node;
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
Rgb PixelAt(const ImageHeader* image, int x, int y) {
  ColorRec c = {};
  ImgGetPixel(&c, image, x, y);
  // The components come in the order blue, green, red, so red is taken from index 2.
  return {c.comp[2], c.comp[1], c.comp[0]};
}
int LevelAt(const ImageHeader* mask, int x, int y) {
  ColorRec c = {};
  ImgGetPixel(&c, mask, x, y);
  // A mask has one channel, its level in component 0.
  return c.comp[0];
}

class SprayerPages : public DocumentPages {
 protected:
  void SetUp() override {
    // The base class goes first here and last in TearDown, so its own set-up stands for as long as
    // the list is handled.
    DocumentPages::SetUp();
    state_ = GetToolState();
    // Two rows of four cells, all eight in use, with the range over the whole list. The tool state
    // is not made anew here, so each test sets out from these numbers.
    state_->stampRows = 2;
    state_->stampColumns = 4;
    state_->stampCount = 8;
    state_->stampFirst = 1;
    state_->stampLast = 8;
  }
  void TearDown() override {
    // A test leaves its list in the state and need not free it. The pointer is cleared as well, or
    // the next test would find an image already freed; in tests without a list this frees null.
    ImgFree(state_->image34531);
    state_->image34531 = nullptr;
    state_->imagePath34531[0] = 0;
    DocumentPages::TearDown();
  }
  // The active document: an RGB image of `width` x `height` in white.
  void RgbDocument(int width, int height) {
    doc_ = new CImageDocument;
    doc_->record = DocFromBitmap(Solid(width, height, 255, 255, 255));
    // A failed ASSERT leaves just this helper and not the test that called it; the document is
    // then not made the active one.
    ASSERT_NE(doc_->record, nullptr);
    // The document and its record point to each other, and both links have to be set by hand here.
    doc_->record->document = doc_;
    doc_->record->editMode = 2;
    active_ = doc_;
  }
  // The menu's items that are greyed, of the five commands.
  std::vector<UINT> Greyed() {
    HMENU popup = 0;
    const HMENU bar = ImageListMenu(state_, &popup);
    EXPECT_NE(bar, HMENU(0));
    // Filled in the order of the commands in the loop below, so the lists expected by the tests
    // have to keep that order too.
    std::vector<UINT> greyed;
    for (UINT id : {CMD_LIST_LOAD, CMD_LIST_RESET, CMD_LIST_FROM_IMAGE, CMD_LIST_FROM_OBJECTS,
                    CMD_LIST_OPEN})
      if (GetMenuState(popup, id, MF_BYCOMMAND) & MF_GRAYED) greyed.push_back(id);
    if (bar) DestroyMenu(bar);
    // The popup's states are read before its bar is destroyed; the answer holds command ids and no
    // menu.
    return greyed;
  }

  ToolState* state_ = nullptr;
};

TEST_F(SprayerPages, TheToolHasTheListAndTheStampsPagesAndTheFirstIsCurrent) {
  Open(TOOL_IMAGE_STAMP);
  ASSERT_NE(g_page12121, 0u);
  ASSERT_NE(g_page12122, 0u);
  EXPECT_TRUE(IsWindowVisible(g_page12121));
  EXPECT_FALSE(IsWindowVisible(g_page12122));
  // The panel's manager must name the same page that is visible as the current one.
  EXPECT_EQ(manager_->FindRollUp(PANEL_TOOL_SETTINGS)->m_currentTemplate, PAGE_SPRAYER_LIST);
  char text[16];
  // The 4 and the 8 are the columns and the count that SetUp put into the state.
  GetDlgItemTextA(g_page12121, PAGE_LIST_COLUMNS, text, sizeof text);
  EXPECT_STREQ(text, "4");
  GetDlgItemTextA(g_page12121, PAGE_LIST_COUNT, text, sizeof text);
  EXPECT_STREQ(text, "8");
}

// First 5 and last 3 cannot stay: the other end follows the one committed.
TEST_F(SprayerPages, TheOtherEndOfTheRangeFollowsTheOneCommitted) {
  Open(TOOL_IMAGE_STAMP);
  const HWND page = g_page12122;
  ASSERT_NE(page, 0u);
  // In the first two cases the range would turn over, so the other end moves along: 1 to 3 with
  // first set to 5 becomes 5 to 5. In the last two it still holds and the other end stays; a range
  // of one cell, 2 to 2, is allowed.
  struct Case { int first, last, id, value, wantFirst, wantLast; } cases[] = {
      {1, 3, PAGE_STAMP_FIRST, 5, 5, 5},
      {5, 8, PAGE_STAMP_LAST, 3, 3, 3},
      {2, 6, PAGE_STAMP_FIRST, 4, 4, 6},
      {2, 6, PAGE_STAMP_LAST, 2, 2, 2},
  };
  for (const Case& c : cases) {
    state_->stampFirst = c.first;
    state_->stampLast = c.last;
    // The state was changed behind the page's back, so the page is told to read it again before
    // anything is typed.
    SendMessageA(page, PAGE_SETTINGS_CHANGED, 0, 0);
    // Set to 0 after that message, so that the single refresh expected comes from the commit.
    g_refreshes = 0;
    Type(page, c.id, c.value, VFN_EDITED);
    EXPECT_EQ(state_->stampFirst, c.first) << "no store before the commit";
    Type(page, c.id, c.value, VFN_COMMITTED);
    EXPECT_EQ(state_->stampFirst, c.wantFirst) << c.id << " " << c.value;
    EXPECT_EQ(state_->stampLast, c.wantLast) << c.id << " " << c.value;
    EXPECT_EQ(Shown(page, PAGE_STAMP_FIRST), c.wantFirst);
    EXPECT_EQ(Shown(page, PAGE_STAMP_LAST), c.wantLast);
    EXPECT_EQ(g_refreshes, 1);
  }
  // Neither end goes past the list's cells.
  Type(page, PAGE_STAMP_LAST, 20, VFN_COMMITTED);
  EXPECT_EQ(state_->stampLast, 8);
}

TEST_F(SprayerPages, ARangeThatNoLongerFitsTheListBecomesTheWholeList) {
  Open(TOOL_IMAGE_STAMP);
  // A range that does not fit is not trimmed: 2 to 9 becomes 1 to 8 and not 2 to 8.
  struct Case { int first, last, wantFirst, wantLast; } cases[] = {
      {2, 9, 1, 8},  // past the count
      {6, 4, 1, 8},  // turned over
      {3, 7, 3, 7},  // kept
  };
  for (const Case& c : cases) {
    state_->stampFirst = c.first;
    state_->stampLast = c.last;
    // This message makes the page check the range against the list and show the result.
    SendMessageA(g_page12122, PAGE_OBJECTS_CHANGED, 0, 0);
    EXPECT_EQ(state_->stampFirst, c.wantFirst) << c.first << " " << c.last;
    EXPECT_EQ(state_->stampLast, c.wantLast) << c.first << " " << c.last;
    EXPECT_EQ(Shown(g_page12122, PAGE_STAMP_LAST), c.wantLast);
  }
}

TEST_F(SprayerPages, TheStampFieldsAndTheOrderStoreOnCommitAndANumberOfNoneShowsOne) {
  // Set before the pages open, so that the page meets the 0 when it first fills its fields.
  state_->nib.bristles = 0;
  Open(TOOL_IMAGE_STAMP);
  const HWND page = g_page12122;
  EXPECT_EQ(Shown(page, PAGE_STAMP_NUMBER), 1);
  // Each case finds its field through a small function, so one loop can check them all for both
  // steps: an edit under way leaves the old value, a commit stores the new one.
  struct Case { int id; int value; int* (*field)(ToolState*); } cases[] = {
      {PAGE_STAMP_NUMBER, 7, [](ToolState* s) { return &s->nib.bristles; }},
      {PAGE_STAMP_SPACING, 120, [](ToolState* s) { return &s->nib.spacing; }},
      {PAGE_STAMP_SPREAD, 300, [](ToolState* s) { return &s->nib.scatter; }},
      {PAGE_STAMP_FADE, 40, [](ToolState* s) { return &s->nib.fade; }},
  };
  for (const Case& c : cases) {
    const int before = *c.field(state_);
    Type(page, c.id, c.value, VFN_EDITED);
    EXPECT_EQ(*c.field(state_), before) << c.id;
    Type(page, c.id, c.value, VFN_COMMITTED);
    EXPECT_EQ(*c.field(state_), c.value) << c.id;
  }
  EXPECT_EQ(SendDlgItemMessageA(page, PAGE_STAMP_ORDER, CB_GETCOUNT, 0, 0), 3);
  SendDlgItemMessageA(page, PAGE_STAMP_ORDER, CB_SETCURSEL, 2, 0);
  // Setting a combo box's selection by message sends no CBN_SELCHANGE, so the notification a
  // user's choice would cause is sent by hand.
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_STAMP_ORDER, CBN_SELCHANGE),
               LPARAM(GetDlgItem(page, PAGE_STAMP_ORDER)));
  EXPECT_EQ(state_->stampMode, 2);
}

TEST_F(SprayerPages, TheSizeGoesUpToTwiceTheListsLargerCellSide) {
  // Without a list there are no cells to measure, and the general limit of 999 holds.
  EXPECT_EQ(SprayerSizeMax(state_), 999) << "no list";
  state_->image34531 = Solid(80, 30, 0, 0, 0);  // cells of 20 x 15
  // 80 / 4 columns = 20 and 30 / 2 rows = 15; twice the larger side is 40.
  EXPECT_EQ(SprayerSizeMax(state_), 40);
  state_->stampColumns = 1;
  state_->stampRows = 1;
  // The state has the one pointer to the list, so the old image is freed before another takes its
  // place.
  ImgFree(state_->image34531);
  state_->image34531 = Solid(900, 20, 0, 0, 0);
  // One cell of 900 x 20 would allow 1800, which is cut to 999.
  EXPECT_EQ(SprayerSizeMax(state_), 999) << "at most 999";
  state_->stampColumns = 4;
  state_->stampRows = 2;
  ImgFree(state_->image34531);
  state_->image34531 = Solid(80, 30, 0, 0, 0);
  ToolStateSetSize(state_, 30);
  Open(TOOL_IMAGE_STAMP);
  // The page applies the same limit to a typed size: 500 is stored as 40.
  Type(g_page12121, PAGE_SIZE, 500, VFN_COMMITTED);
  EXPECT_EQ(ToolStateGetSize(state_), 40);
}

TEST_F(SprayerPages, TheMenuOffersWhatTheDocumentAndTheLoadedListAllow) {
  // Reset and open need a loaded list, whatever the document allows, so they are greyed until the
  // last check.
  const std::vector<UINT> kNoList = {CMD_LIST_RESET, CMD_LIST_OPEN};
  EXPECT_EQ(Greyed(), (std::vector<UINT>{CMD_LIST_RESET, CMD_LIST_FROM_IMAGE,
                                         CMD_LIST_FROM_OBJECTS, CMD_LIST_OPEN}))
      << "no document, no list";
  ActiveDocument(20, 20);
  // A document makes the list from the image possible; the one from objects also needs a selected
  // object.
  EXPECT_EQ(Greyed(), (std::vector<UINT>{CMD_LIST_RESET, CMD_LIST_FROM_OBJECTS, CMD_LIST_OPEN}));
  ObjectNode* object = AddObject(doc_->record, {2, 10, 5, 8}, 255, 0, 0);
  EXPECT_EQ(Greyed(), kNoList) << "an object selected";
  object->selected = 0;
  EXPECT_EQ(Greyed(), (std::vector<UINT>{CMD_LIST_RESET, CMD_LIST_FROM_OBJECTS, CMD_LIST_OPEN}));
  object->selected = 1;
  doc_->record->colorMode = 6;
  EXPECT_EQ(Greyed(), (std::vector<UINT>{CMD_LIST_RESET, CMD_LIST_FROM_IMAGE,
                                         CMD_LIST_FROM_OBJECTS, CMD_LIST_OPEN}))
      << "the ink mode";
  // Put back before the next check, so that the frames alone account for what is greyed there.
  doc_->record->colorMode = 3;
  FrameSeq frames = {};
  doc_->record->frames = &frames;
  EXPECT_EQ(Greyed(), (std::vector<UINT>{CMD_LIST_RESET, CMD_LIST_FROM_IMAGE, CMD_LIST_OPEN}))
      << "frames";
  // The frames are a local of this test, so the record must let go of them before the test ends
  // and the document is taken down.
  doc_->record->frames = nullptr;
  state_->image34531 = Solid(8, 8, 0, 0, 0);
  // The object is still selected, so with a list loaded all five commands are offered.
  EXPECT_EQ(Greyed(), std::vector<UINT>{}) << "a list loaded";
}

TEST_F(SprayerPages, ResetPutsTheToolsUseOfTheListBack) {
  Open(TOOL_IMAGE_STAMP);
  // Every value is first moved away from what the reset gives, so that each check below proves a
  // change.
  ToolStateSetAttr7102(state_, 40);
  ToolStateSetMergeModeId(state_, 6355);
  state_->stampMode = 2;
  state_->nib.scatter = 9;
  state_->nib.fade = 9;
  state_->nib.bristles = 9;
  state_->nib.spacing = 9;
  // A range of the fourth cell alone must open up again to 1 to 8, the last taken from the list's
  // count.
  state_->stampFirst = state_->stampLast = 4;
  // Cleared along with the refresh counter, so the 1 expected in each comes from the reset.
  state_->presetChanged = 0;
  g_refreshes = 0;
  SendMessageA(g_page12121, WM_COMMAND, MAKEWPARAM(CMD_LIST_RESET, 0), 0);
  EXPECT_EQ(ToolStateGetAttr7102(state_), 0);
  EXPECT_EQ(ToolStateGetMergeModeId(state_), 6350);
  EXPECT_EQ(state_->stampMode, 0);
  EXPECT_EQ(state_->nib.scatter, 0);
  EXPECT_EQ(state_->nib.fade, 0);
  // The number goes back to 1 and not to 0 like the values before it.
  EXPECT_EQ(state_->nib.bristles, 1);
  EXPECT_EQ(state_->nib.spacing, 25);
  EXPECT_EQ(state_->stampFirst, 1);
  EXPECT_EQ(state_->stampLast, 8);
  EXPECT_EQ(state_->presetChanged, 1);
  EXPECT_EQ(g_refreshes, 1);
  EXPECT_EQ(Shown(g_page12122, PAGE_STAMP_LAST), 8) << "the stamps page shows it";
}

// The tools read no image format of their own here: a chosen file is one that does not read.
// The dialog starts in the presets even before a list was saved there (the settings folder has
// none yet), not in the process's working folder.
TEST_F(SprayerPages, AListFileThatDoesNotReadLeavesTheOldListAndPath) {
  OpenScript script;
  // The scripted dialog reads its answer through this global, which points to a local and is
  // therefore cleared at the end.
  g_open = &script;
  ImportSetOpenDialog(ScriptedOpen);
  ImageHeader* list = Solid(8, 4, 0, 0, 0);
  state_->image34531 = list;
  std::strcpy(state_->imagePath34531, "/kept/stars.lmn");
  Open(TOOL_IMAGE_STAMP);
  const auto command = [](UINT id) { SendMessageA(g_page12121, WM_COMMAND, MAKEWPARAM(id, 0), 0); };
  // The script has no file chosen yet, so this opening counts as cancelled.
  command(CMD_LIST_LOAD);  // cancelled
  script.chosen = ToolsScratchFolder() + "missing.lmn";
  command(CMD_LIST_LOAD);
  // Called directly the load opens no dialog, which is why just two openings are expected below.
  EXPECT_FALSE(ImageListLoad(owner_, state_, script.chosen.c_str()));
  ASSERT_EQ(script.starts.size(), 2u);
  for (const std::string& start : script.starts) {
    EXPECT_NE(start.find(ResLoadString(2564)), std::string::npos) << "the presets: " << start;
    EXPECT_TRUE(std::filesystem::is_directory(start)) << "a folder to start in: " << start;
  }
  // The very same image, not an equal one: the old list may be given up only once the new one has
  // been read.
  EXPECT_EQ(state_->image34531, list);
  EXPECT_STREQ(state_->imagePath34531, "/kept/stars.lmn");
  EXPECT_EQ(state_->stampCount, 8);
  EXPECT_EQ(state_->stampLast, 8);
  ImportSetOpenDialog(nullptr);
  g_open = nullptr;
}

// The dialog's cells field goes up to rows x columns as they commit.
constexpr UINT TYPE_AND_OK = WM_APP;
int g_typedCount = 0;
// Stands in for the dialog's procedure and passes each message on to the real one first, so on
// WM_INITDIALOG the fields are set up before anything is typed.
INT_PTR GridTypist(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const INT_PTR answer = ImageListGridProc(dialog, message, wParam, lParam);
  // Posted and not sent, so the typing starts once the dialog has finished opening and runs its
  // message loop.
  if (message == WM_INITDIALOG) PostMessageA(dialog, TYPE_AND_OK, 0, 0);
  if (message == TYPE_AND_OK) {
    for (auto [id, value] : {std::pair{LIST_GRID_ROWS, 2}, std::pair{LIST_GRID_COLUMNS, 3}}) {
      VfSetValue(dialog, id, value, UNIT_COUNT_WHOLE);
      // Setting a value does not commit it, so the commit is sent as well. Rows and columns go
      // first, because their product is the limit for the cells.
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, VFN_COMMITTED), 0);
    }
    VfSetValue(dialog, LIST_GRID_COUNT, 10, UNIT_COUNT_WHOLE);
    // With 2 rows and 3 columns the 10 is held at 6. It is read before OK, while the dialog still
    // exists.
    g_typedCount = int(VfGetValue(dialog, LIST_GRID_COUNT, UNIT_COUNT_WHOLE));
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }
  return answer;
}

TEST_F(SprayerPages, TheGridDialogHoldsTheCellsToRowsTimesColumns) {
  // The grid is both what the dialog starts from and where it puts its answer; these first numbers
  // differ from the ones typed.
  DocListGrid grid = {5, 5, 20, LIST_KIND_PLAIN};
  ASSERT_EQ(RunDialog(DLG_LIST_GRID, owner_, GridTypist, LPARAM(&grid)), 1);
  EXPECT_EQ(g_typedCount, 6);
  EXPECT_EQ(grid.rows, 2);
  EXPECT_EQ(grid.columns, 3);
  EXPECT_EQ(grid.count, 6);
}

// The owner answers OK for the modal dialog that is up when its message comes.
constexpr UINT ANSWER_OK = WM_APP + 5;
// The owner's procedure before AnsweringOwner took its place; it gets all other messages, and the
// test puts it back.
WNDPROC g_ownerProc = nullptr;
LRESULT CALLBACK AnsweringOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != ANSWER_OK) return CallWindowProcA(g_ownerProc, window, message, wParam, lParam);
  const HWND front = GetActiveWindow();
  // The active window is the modal dialog. If none is up it may be the owner itself, which must
  // not get the command.
  if (front && front != window) SendMessageA(front, WM_COMMAND, IDOK, 0);
  return 0;
}

std::vector<std::string> g_proposed;
// Notes the proposed path and format as one string, then answers 0, which stands for a cancelled
// dialog.
int CancelSave(FilterRequest*, HWND, SaveDialogSetup* setup) {
  g_proposed.push_back(std::string(setup->path) + " " + std::to_string(setup->formatId));
  return 0;
}

// The grid is asked and kept; the save dialog proposes the list file and is cancelled.
TEST_F(SprayerPages, ACancelledSaveOfAListFromTheImageGivesTheDocumentItsNameAndFormatBack) {
  g_proposed.clear();
  ExportSetSaveDialog(CancelSave);
  RgbDocument(40, 20);
  DocRecord* record = doc_->record;
  DocSetFileName(record, "/pictures/stars.png");
  record->formatId = 1000;
  g_ownerProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AnsweringOwner)));
  // Posted ahead, because the next call does not return until its grid dialog is closed; the
  // dialog's own message loop delivers the message and so closes it.
  PostMessageA(owner_, ANSWER_OK, 0, 0);
  EXPECT_FALSE(ImageListFromDocument(owner_, state_));
  SetWindowLongPtrA(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_ownerProc));
  ExportSetSaveDialog(nullptr);
  ASSERT_EQ(g_proposed.size(), 1u);
  const std::string proposed = std::string("/") + ResLoadString(2564) + "/stars" +
                               ResLoadString(1006) + " 1799";
  // Just the end of the path is compared, as the folder above the presets depends on the scratch
  // folder. The proposal keeps the picture's name, stars, with the list's extension and format.
  EXPECT_NE(g_proposed[0].find(proposed), std::string::npos) << g_proposed[0];
  // The name and format were changed for the proposal, so a cancelled save has to put both back,
  // while the grid that was asked stays with the document.
  EXPECT_STREQ(record->fileName, "/pictures/stars.png");
  EXPECT_EQ(record->formatId, 1000);
  DocListGrid grid;
  EXPECT_TRUE(DocGetListGrid(record, &grid)) << "the grid asked is the document's";
  EXPECT_EQ(state_->image34531, nullptr);
  EXPECT_STREQ(state_->imagePath34531, "");
}

std::vector<std::string> g_boxes;
// Answers Yes to any box and keeps its text, so the question and the error can be told apart by
// their order.
int AnswerYes(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.push_back(text);
  return IDYES;
}

// One object asks for turned copies and their count; without a window for the new document
// the list is given up with an error and the tool keeps its list.
TEST_F(SprayerPages, OneObjectAsksForTurnedCopiesAndAListWithoutAWindowIsGivenUp) {
  RgbDocument(40, 40);
  AddObject(doc_->record, {2, 30, 7, 27}, 255, 0, 0);
  g_boxes.clear();
  const ReportMessageBoxProc before = ReportSetMessageBox(AnswerYes);
  g_ownerProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AnsweringOwner)));
  // Answers the dialog that asks for the number of copies; the question before it is answered by
  // AnswerYes.
  PostMessageA(owner_, ANSWER_OK, 0, 0);
  g_refreshes = 0;
  EXPECT_FALSE(ImageListFromObjects(owner_, state_));
  SetWindowLongPtrA(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_ownerProc));
  ReportSetMessageBox(before);
  // An ASSERT, since the first entry is read straight after.
  ASSERT_EQ(g_boxes.size(), 2u) << "the question, then the error";
  EXPECT_EQ(g_boxes[0], ResLoadString(STR_LIST_TURNED));
  EXPECT_EQ(g_refreshes, 1);
  EXPECT_EQ(state_->image34531, nullptr);
  EXPECT_EQ(state_->stampCount, 8);
}

TEST(ImageListLayout, GroupsGiveACellEachAtMostEightAcross) {
  struct Case { int groups; int columns, rows; } cases[] = {
      {1, 1, 1}, {3, 3, 1}, {8, 8, 1}, {9, 8, 2}, {17, 8, 3},
  };
  for (const Case& c : cases) {
    // Each box is 5 x 10 but the last, which is 12 x 4. The cell takes the width from one and the
    // height from another, 12 x 10; with a single group just the last box is there, and the height
    // is 4.
    std::vector<RectL> boxes(size_t(c.groups), RectL{0, 9, 4, 0});
    boxes.back() = {0, 3, 11, 0};  // the largest width and height make the cell
    const ImageListLayout layout = ImageListLayoutOf(boxes, 0);
    EXPECT_EQ(layout.cells, c.groups);
    EXPECT_EQ(layout.columns, c.columns) << c.groups;
    EXPECT_EQ(layout.rows, c.rows) << c.groups;
    EXPECT_EQ(layout.cellWidth, 12);
    EXPECT_EQ(layout.cellHeight, c.groups == 1 ? 4 : 10);
    EXPECT_FALSE(layout.turned);
  }
}

TEST(ImageListLayout, TurnedCopiesOfOneGroupStartAt270AndTurnByTheirShare) {
  const std::vector<RectL> box = {{0, 39, 29, 0}};  // 30 x 40: a diagonal of 50
  const ImageListLayout four = ImageListLayoutOf(box, 4);
  EXPECT_TRUE(four.turned);
  EXPECT_EQ(four.columns, 4);
  EXPECT_EQ(four.rows, 1);
  EXPECT_EQ(four.cellWidth, 50);
  EXPECT_EQ(four.cellHeight, 50);
  std::vector<int> angles;
  for (int i = 0; i < four.cells; ++i) angles.push_back(ImageListAngle(four, i));
  // Four copies turn by 90 degrees each: 270, then 360 as 0, 90 and 180. Two copies, checked next,
  // start at 0 instead.
  EXPECT_EQ(angles, (std::vector<int>{270, 0, 90, 180}));
  const ImageListLayout two = ImageListLayoutOf(box, 2);
  EXPECT_EQ(ImageListAngle(two, 0), 0);
  EXPECT_EQ(ImageListAngle(two, 1), 180);
  const ImageListLayout seven = ImageListLayoutOf(box, 7);
  // 360 / 7 is 51.4, rounded to 51, so the second copy stands at 321 degrees.
  EXPECT_EQ(ImageListAngle(seven, 1), (270 + 51) % 360) << "360 / 7 rounded";
  const ImageListLayout many = ImageListLayoutOf(box, 360);
  EXPECT_EQ(many.columns, 8);
  // 360 cells at eight across make 45 rows. The last copy is at 270 + 359 = 629, less a full turn
  // 269.
  EXPECT_EQ(many.rows, 45);
  EXPECT_EQ(ImageListAngle(many, 359), (270 + 359) % 360);
}

TEST_F(SprayerPages, AListOfTheSelectedGroupsHoldsEachCentredInItsCellOverThePaper) {
  RgbDocument(40, 40);
  DocRecord* source = doc_->record;
  AddObject(source, {1, 30, 4, 27}, 255, 0, 0);         // 4 x 4 red
  // A group of two, 6 x 4 in all, under the blue one's own group id: ids are program-wide, so
  // a made-up one could be another object's.
  const ObjectNode* blue = AddObject(source, {10, 30, 15, 29}, 0, 0, 255);
  AddObject(source, {10, 28, 11, 27}, 0, 255, 0, true, blue->groupId);
  AddObject(source, {20, 20, 25, 15}, 9, 9, 9, false);  // not selected
  const std::vector<RectL> boxes = ImageListGroupBoxes(source);
  // Three selected objects but two boxes: those of one group share a box, and the unselected
  // object has none.
  ASSERT_EQ(boxes.size(), 2u);
  const ImageListLayout layout = ImageListLayoutOf(boxes, 0);
  DocRecord* list = ImageListFromGroups(source, layout);
  ASSERT_NE(list, nullptr);
  const ImageHeader* image = NodeGetBitmap(list, list->objects);
  ASSERT_NE(image, nullptr);
  // The cell is 6 x 4, as wide as the larger group and as high as both, and two of them stand side
  // by side.
  EXPECT_EQ(image->width, 12);
  EXPECT_EQ(image->height, 4);
  DocListGrid grid;
  ASSERT_TRUE(DocGetListGrid(list, &grid));
  EXPECT_EQ(grid.rows, 1);
  EXPECT_EQ(grid.columns, 2);
  EXPECT_EQ(grid.count, 2);
  EXPECT_EQ(grid.kind, LIST_KIND_PLAIN);
  // The red square is centred in the first cell, paper beside it; the group fills the second.
  EXPECT_EQ(PixelAt(image, 0, 0), (Rgb{255, 255, 255}));
  // The red square is 4 wide in a cell of 6, so it covers columns 1 to 4 with one column of paper
  // on each side.
  EXPECT_EQ(PixelAt(image, 1, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(image, 4, 3), (Rgb{255, 0, 0}));
  // Rows count from the bottom here, so row 3 is the top one, where blue lies, and row 0 shows the
  // green, which is just 2 wide: column 8 is paper again.
  EXPECT_EQ(PixelAt(image, 6, 3), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(image, 6, 0), (Rgb{0, 255, 0}));
  EXPECT_EQ(PixelAt(image, 8, 0), (Rgb{255, 255, 255}));
  ASSERT_NE(list->mask, nullptr);
  // The mask follows the objects and not the cells: 0 over paper, 255 over an object.
  EXPECT_EQ(LevelAt(list->mask, 0, 0), 0);
  EXPECT_EQ(LevelAt(list->mask, 1, 0), 255);
  EXPECT_EQ(LevelAt(list->mask, 8, 0), 0);
  EXPECT_EQ(LevelAt(list->mask, 6, 3), 255);
  // The source's selection is as it was.
  EXPECT_EQ(DocCountSelected(source), 3);
  // Frees the image and the mask read above along with the document, so neither is freed by
  // itself.
  DocFree(&list);
}

TEST_F(SprayerPages, TurnedCopiesFillASquareCellEachAndTheListSaysSo) {
  RgbDocument(40, 40);
  AddObject(doc_->record, {2, 30, 7, 27}, 255, 0, 0);  // 6 x 4: a diagonal of 7
  const ImageListLayout layout = ImageListLayoutOf(ImageListGroupBoxes(doc_->record), 4);
  DocRecord* list = ImageListFromGroups(doc_->record, layout);
  ASSERT_NE(list, nullptr);
  const ImageHeader* image = NodeGetBitmap(list, list->objects);
  // The diagonal of 6 x 4 is 7.2, cut to 7; four such cells in a row make 28 x 7.
  EXPECT_EQ(image->width, 28);
  EXPECT_EQ(image->height, 7);
  DocListGrid grid;
  ASSERT_TRUE(DocGetListGrid(list, &grid));
  EXPECT_EQ(grid.kind, LIST_KIND_TURNED);
  EXPECT_EQ(grid.count, 4);
  // Upright in the second cell (0 degrees), on its side in the first (270).
  EXPECT_EQ(PixelAt(image, 7 + 3, 1), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(image, 7 + 0, 3), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(image, 3, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(image, 0, 3), (Rgb{255, 255, 255}));
  DocFree(&list);
}

}  // namespace
