/*
 * Lets the user choose which formats the file dialogs offer and in what order. The page's
 * constructor pairs the manager's format table with the numbered lines of the filter list file;
 * the resulting items fill a tree by category, and the listed ones a list box. Until OK, edits
 * live in the list box alone, with the format id as each entry's item data. OnOK reads the ids
 * back in their order, and if something changed FormatListSave rewrites the main section and then
 * updates the manager's table.
 */
#include "io/dialogs/filter_settings_formats.h"

#include <algorithm>

#include "foundation/install.h"
#include "foundation/memory/memory.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "io/dialogs/filter_settings_list_file.h"
#include "io/dialogs/import_dialog_help.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_manager.h"
#include "io/filter/filter_text.h"
#include "platform/backend/keys.h"
#include "platform/comctl/treeview.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/msgbox.h"
#include "platform/user/window.h"

namespace {

constexpr UINT STR_CAPTION = 24983;
constexpr int IMAGE_SIDE = 16;
constexpr COLORREF TREE_MASK = RGB(192, 192, 192);
enum : int { IMAGE_CLOSED, IMAGE_OPEN, IMAGE_FORMAT };

// A list line of the main section.
struct ListLine {
  std::string section, moduleFile, modulePath;
  int64_t index = -1;
  bool used = false;
};

std::string Joined(const std::string& folder, const std::string& file) {
  if (file.empty()) return std::string();  // a format the program writes itself
  char* path = PathJoinAlloc(folder.c_str(), file.c_str());
  std::string out = path ? path : "";
  MemFree(path);
  return out;
}

// The main section's list lines, listed or hidden, up to the first number that has neither.
std::vector<ListLine> ReadListLines(const FilterListKeys& keys, ListFileText* file,
                                    const char* mainSection, const std::string& filterFolder) {
  std::vector<ListLine> lines;
  std::string value;
  for (int n = 1;; ++n) {
    size_t begin = 0, end = 0;
    // The section's bounds are looked up again on each turn, because the search for the line's own
    // section below overwrites `begin` and `end`.
    if (!ListFindSection(file, mainSection, &begin, &end)) break;
    const std::string key = std::string(keys.key[FLK_LIST_STEM]) + std::to_string(n);
    const std::string hidden = std::string(FLT_LIST_HIDDEN_PREFIX) + key;
    if (!ListReadText(*file, begin, end, key.c_str(), FLT_LIST_VALUE_BYTES - 1, &value) &&
        !ListReadText(*file, begin, end, hidden.c_str(), FLT_LIST_VALUE_BYTES - 1, &value))
      break;
    const size_t comma = value.find(',');
    if (comma == std::string::npos) continue;
    ListLine line;
    // The value "ABC,abc.flt" gives section "ABC" and module file "abc.flt"; "ABC," gives an empty
    // module file and with it an empty path.
    line.section = value.substr(0, comma);
    line.moduleFile = value.substr(comma + 1);
    line.modulePath = Joined(filterFolder, line.moduleFile);
    // A line is usable when its module is there (or it needs none) and its section has an index.
    const bool present = line.moduleFile.empty() || FileIsPlainFile(line.modulePath.c_str());
    if (present && ListFindSection(file, line.section.c_str(), &begin, &end))
      ListReadInt(*file, begin, end, keys.key[FLK_INDEX], &line.index);
    if (line.index >= 0) lines.push_back(std::move(line));
  }
  return lines;
}

// Texts that are null in the table become empty strings, so the item can be used after the entry
// is gone. Section and module file come from the list line, as saving has to write them back.
FormatListItem ItemFrom(const FormatEntry& e, const ListLine& line) {
  FormatListItem item;
  item.modulePath = e.modulePath ? e.modulePath : "";
  item.moduleFile = line.moduleFile;
  item.section = line.section;
  item.openName = e.openName ? e.openName : "";
  item.info1 = e.infoText[0] ? e.infoText[0] : "";
  item.info2 = e.infoText[1] ? e.infoText[1] : "";
  item.openPatterns = e.openPatterns ? e.openPatterns : "";
  item.index = e.index;
  item.formatId = e.formatId;
  item.listed = e.listed;
  item.category = e.category;
  return item;
}

void ShowError(HWND owner, UINT textId) {
  MessageBoxA(owner, ResLoadString(textId), ResLoadString(STR_CAPTION), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// Appends to `items` in the order of the manager's full list, not in that of the file's lines.
// `missing` is added to and not reset, so the caller sets it to zero first. False when there is no
// manager or the full list cannot be built.
bool FormatListPair(const FilterListKeys& keys, ListFileText* file, const char* mainSection,
                    const std::string& filterFolder, std::vector<FormatListItem>* items,
                    int* missing) {
  FilterManager* m = FltGetManager();
  FormatDialogList full = {};
  if (m == nullptr || !m->BuildFullList(&full)) return false;
  std::vector<ListLine> lines = ReadListLines(keys, file, mainSection, filterFolder);
  for (int i = 0; i < full.filterCount; ++i) {
    FormatEntry e = {};
    if (!m->GetFormatInfoAny(full.formatIds[i], &e)) {
      ++*missing;
      continue;
    }
    const std::string modulePath = e.modulePath ? e.modulePath : "";
    // A module may hold several formats, so path and index must both agree. A format without a
    // module has an empty path on both sides and is paired by its index. Entries that find no line
    // are left out of the items.
    auto line = std::find_if(lines.begin(), lines.end(), [&](const ListLine& l) {
      return !l.used && l.index == e.index && l.modulePath == modulePath;
    });
    if (line == lines.end()) continue;
    line->used = true;
    items->push_back(ItemFrom(e, *line));
  }
  m->FreeDialogList(&full);
  return true;
}

std::vector<std::string> FormatListLines(const FilterListKeys& keys,
                                         const std::vector<FormatListItem>& items,
                                         const std::vector<int32_t>& offered) {
  std::vector<std::string> lines;
  std::vector<bool> written(items.size(), false);
  const std::string stem = keys.key[FLK_LIST_STEM];
  // The number is taken from the lines written so far, so offered and hidden lines share one
  // unbroken count, which ReadListLines depends on. With items A, B, C and the offer C, A, the
  // result is 1 for C, 2 for A and a hidden 3 for B.
  auto line = [&](const FormatListItem& item, bool hidden) {
    lines.push_back((hidden ? FLT_LIST_HIDDEN_PREFIX : "") + stem +
                    std::to_string(lines.size() + 1) + "=" + item.section + "," + item.moduleFile);
  };
  // The offer's order decides the order of the lines. An id without an item uses up no number, and
  // `written` keeps an item from getting a second line.
  for (int32_t id : offered)
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].formatId == id && !written[i]) {
        line(items[i], false);
        written[i] = true;
        break;
      }
  for (size_t i = 0; i < items.size(); ++i)
    if (!written[i]) line(items[i], true);
  return lines;
}

// Reads from one path and writes to another, so the file that was read need not be the one that is
// changed. 0 when the file could not be saved, with the manager's table left as it was.
int FormatListSave(const FilterListKeys& keys, const std::vector<FormatListItem>& items,
                   const std::vector<int32_t>& offered, const char* mainSection,
                   const std::string& readPath, const std::string& savePath) {
  ListFileEditor editor;
  editor.Load(readPath.c_str());
  editor.OpenSection(mainSection);
  for (const std::string& line : FormatListLines(keys, items, offered)) editor.InsertLine(line);
  if (!editor.Save(savePath)) return 0;
  // The table follows the file only once the file is in place.
  FilterManager* m = FltGetManager();
  for (const FormatListItem& item : items) {
    const bool listed = std::find(offered.begin(), offered.end(), item.formatId) != offered.end();
    if (m) m->SetFormatListed(item.modulePath.c_str(), item.index, listed ? 1 : 0);
  }
  return 1;
}

// Everything is loaded here, before the page has a window, which is why the error boxes have no
// owner. The ids of the listed items make up the starting list that Reset returns to.
CFormatListPage::CFormatListPage(const char* mainSection)
    : CPropertyPage(FLT_FORMAT_PAGE), m_mainSection(mainSection ? mainSection : "") {
  ShellWaitCursorBegin();
  m_keysLoaded = FilterListKeysLoad(&m_keys);
  // The names' string ids are consecutive and stand in the same order as FMT_CATEGORIES; FillTree
  // uses one index for both.
  for (int i = 0; i < 5; ++i) m_categoryNames[i] = ResLoadString(FLT_STR_CATEGORY_FIRST + UINT(i));
  char folder[MAX_PATH] = {};
  if (InstGetFilterDir(folder, MAX_PATH) > 0) m_filterFolder = folder;
  m_listPath = FltListFilePath();
  if (m_keysLoaded && !m_listPath.empty() && FileIsPlainFile(m_listPath.c_str())) {
    ListFileText file;
    ListFileLoad(m_listPath.c_str(), &file);
    int missing = 0;
    if (FormatListPair(m_keys, &file, m_mainSection.c_str(), m_filterFolder, &m_items, &missing))
      for (const FormatListItem& item : m_items)
        if (item.listed) m_listedIds.push_back(item.formatId);
    if (missing) ShowError(0, FLT_STR_NO_FORMAT);
  } else {
    ShowError(0, FLT_STR_NO_LIST_FILE);
  }
  ShellWaitCursorEnd();
}

// A tree view does not destroy its normal image list, so the page has to.
CFormatListPage::~CFormatListPage() {
  if (m_images) ImageList_Destroy(m_images);
}

const FormatListItem* CFormatListPage::ItemOf(int32_t formatId) const {
  for (const FormatListItem& item : m_items)
    if (item.formatId == formatId) return &item;
  return nullptr;
}

BOOL CFormatListPage::OnInitDialog() {
  const BOOL result = CPropertyPage::OnInitDialog();
  // Three images of 16 by 16, in the order of the IMAGE_ constants: closed, open, format.
  // ImageList_AddMasked copies the strip's pixels, so the bitmap can be deleted right after.
  m_images = ImageList_Create(IMAGE_SIDE, IMAGE_SIDE, ILC_COLOR24 | ILC_MASK, 3, 0);
  if (const HBITMAP strip = LoadBitmapA(g_resModule, FLT_FORMAT_TREE_BITMAP)) {
    ImageList_AddMasked(m_images, strip, TREE_MASK);
    DeleteObject(strip);
  }
  if (!FillTree()) return FALSE;
  FillList();
  SendDlgItemMessageA(m_hWnd, ID_FORMAT_TREE, TVM_SETIMAGELIST, TVSIL_NORMAL, LPARAM(m_images));
  EnableListButtons(SendDlgItemMessageA(m_hWnd, ID_FORMAT_LIST, LB_GETCOUNT, 0, 0) > 0);
  ShowInfo(0, false);
  return result;
}

// A root carries its category value as item data and a child its format id. The two are told apart
// by whether the item has a parent, as OnAdd and OnTreeSelection do.
bool CFormatListPage::FillTree() {
  const HWND tree = ::GetDlgItem(m_hWnd, ID_FORMAT_TREE);
  if (tree == 0) return false;
  auto insert = [&](HTREEITEM parent, const std::string& text, LPARAM data, int image,
                    int selected) {
    TVINSERTSTRUCTA in = {};
    in.hParent = parent;
    in.hInsertAfter = TVI_LAST;
    in.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    in.item.pszText = const_cast<LPSTR>(text.c_str());
    in.item.lParam = data;
    in.item.iImage = image;
    in.item.iSelectedImage = selected;
    return HTREEITEM(SendMessageA(tree, TVM_INSERTITEMA, 0, LPARAM(&in)));
  };
  // One root a category, in the categories' order; those left without formats go again.
  HTREEITEM roots[5] = {};
  for (int c = 0; c < 5; ++c)
    if ((roots[c] = insert(TVI_ROOT, m_categoryNames[c], LPARAM(FMT_CATEGORIES[c]), IMAGE_CLOSED,
                           IMAGE_OPEN)) == nullptr)
      return false;
  bool filled[5] = {};
  for (const FormatListItem& item : m_items) {
    const int c = int(std::find(std::begin(FMT_CATEGORIES), std::end(FMT_CATEGORIES), item.category) -
                      std::begin(FMT_CATEGORIES));
    // An item whose category is not among the five has no root to go under and is passed over; the
    // test comes first so that `roots` is not read beyond its end.
    if (c >= 5 || !insert(roots[c], item.openName, LPARAM(item.formatId), IMAGE_FORMAT, IMAGE_FORMAT))
      continue;
    filled[c] = true;
  }
  for (int c = 0; c < 5; ++c)
    if (!filled[c]) SendMessageA(tree, TVM_DELETEITEM, 0, LPARAM(roots[c]));
  return true;
}

// Rebuilds the box from m_listedIds, which stays as loaded until OnOK, so the same function serves
// both the first filling and Reset.
void CFormatListPage::FillList() {
  const HWND list = ::GetDlgItem(m_hWnd, ID_FORMAT_LIST);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (int32_t id : m_listedIds) {
    const FormatListItem* item = ItemOf(id);
    if (item == nullptr || !item->listed || item->category == 0) continue;
    const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, LPARAM(item->openName.c_str()));
    // The id is set at the index the box returned; a negative one is an error, and such an entry
    // gets no data.
    if (at >= 0) SendMessageA(list, LB_SETITEMDATA, WPARAM(at), LPARAM(id));
  }
}

void CFormatListPage::EnableListButtons(bool enabled) {
  for (int id : {ID_FORMAT_REMOVE, ID_FORMAT_UP, ID_FORMAT_DOWN})
    ::EnableWindow(::GetDlgItem(m_hWnd, id), enabled);
}

namespace {

// Indices in ascending order, empty when nothing is selected or the box reports an error, which is
// negative and taken as zero. OnRemove and OnMove rely on the order.
std::vector<int> SelectedEntries(HWND list) {
  const LRESULT count = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
  std::vector<int> selected(size_t(std::max<LRESULT>(count, 0)));
  if (!selected.empty())
    selected.resize(size_t(std::max<LRESULT>(
        0, SendMessageA(list, LB_GETSELITEMS, WPARAM(selected.size()), LPARAM(selected.data())))));
  std::sort(selected.begin(), selected.end());
  return selected;
}

bool ListHolds(HWND list, int32_t formatId) {
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i)
    if (int32_t(SendMessageA(list, LB_GETITEMDATA, WPARAM(i), 0)) == formatId) return true;
  return false;
}

}  // namespace

void CFormatListPage::OnAdd() {
  const HWND tree = ::GetDlgItem(m_hWnd, ID_FORMAT_TREE), list = ::GetDlgItem(m_hWnd, ID_FORMAT_LIST);
  const HTREEITEM chosen = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (chosen == nullptr) return;
  TVITEMA get = {};
  get.mask = TVIF_PARAM;
  get.hItem = chosen;
  SendMessageA(tree, TVM_GETITEMA, 0, LPARAM(&get));
  // A child of a category is one format; a root stands for every format of its category.
  const bool category = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, LPARAM(chosen)) == 0;
  const std::vector<int> selected = SelectedEntries(list);
  // With exactly one entry selected the new ones go in front of it, otherwise to the end.
  int before = selected.size() == 1 ? selected.front() : -1;
  for (const FormatListItem& item : m_items) {
    const bool wanted = category ? item.category == uint32_t(get.lParam) : item.formatId == int32_t(get.lParam);
    // Formats already in the list are skipped, so adding a category supplies just those that are
    // absent.
    if (!wanted || ListHolds(list, item.formatId)) continue;
    const LRESULT at = before < 0 ? SendMessageA(list, LB_ADDSTRING, 0, LPARAM(item.openName.c_str()))
                                  : SendMessageA(list, LB_INSERTSTRING, WPARAM(before),
                                                 LPARAM(item.openName.c_str()));
    if (at < 0) continue;
    SendMessageA(list, LB_SETITEMDATA, WPARAM(at), LPARAM(item.formatId));
    // The insertion point moves on with each entry, which keeps a category in the items' order:
    // with entry 2 selected, three formats land at 2, 3 and 4, and the selected one ends up at 5.
    if (before >= 0) before = int(at) + 1;
  }
  EnableListButtons(true);
  m_changed = true;
}

void CFormatListPage::OnRemove() {
  const HWND list = ::GetDlgItem(m_hWnd, ID_FORMAT_LIST);
  const std::vector<int> selected = SelectedEntries(list);
  if (selected.empty()) return;
  // Deleted from the last to the first, because a deletion shifts the entries behind it: with 1
  // and 3 selected, removing 1 first would turn 3 into 2.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    SendMessageA(list, LB_DELETESTRING, WPARAM(*it), 0);
  if (SendMessageA(list, LB_GETCOUNT, 0, 0) == 0) EnableListButtons(false);
  m_changed = true;
  // A list box sends no selection message for changes made by the program, so the info text is
  // brought up to date here.
  OnListSelection();
}

// `step` is -1 for up and 1 for down. Entries are handled starting from the end they move towards,
// so that each one leaves its place before the next selected one needs it.
void CFormatListPage::OnMove(int step) {
  const HWND list = ::GetDlgItem(m_hWnd, ID_FORMAT_LIST);
  std::vector<int> selected = SelectedEntries(list);
  if (selected.empty()) return;
  const int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
  if (step > 0) std::reverse(selected.begin(), selected.end());
  // A selected block that reached the end stays together: an entry moves only past one that
  // is not selected.
  int edge = step < 0 ? 0 : count - 1;
  // With 0, 1 and 3 selected and a step up, 0 is at the edge, which becomes 1; 1 is at that edge,
  // which becomes 2; 3 is not, and moves to 2.
  for (int from : selected) {
    if (from == edge) {
      edge -= step;
      continue;
    }
    const int to = from + step;
    char text[FLT_LIST_VALUE_BYTES] = {};
    // The length excludes the terminator, so a text as long as the buffer would already overrun
    // it; such an entry stays where it is.
    if (SendMessageA(list, LB_GETTEXTLEN, WPARAM(from), 0) >= LRESULT(sizeof text)) continue;
    SendMessageA(list, LB_GETTEXT, WPARAM(from), LPARAM(text));
    const LRESULT data = SendMessageA(list, LB_GETITEMDATA, WPARAM(from), 0);
    SendMessageA(list, LB_DELETESTRING, WPARAM(from), 0);
    // `to` also holds after the deletion: moving 2 down, the former 3 slides to 2 and the entry
    // goes in at 3, behind it. Item data and selection went with the deleted entry, so both are
    // set again.
    SendMessageA(list, LB_INSERTSTRING, WPARAM(to), LPARAM(text));
    SendMessageA(list, LB_SETITEMDATA, WPARAM(to), data);
    SendMessageA(list, LB_SETSEL, TRUE, LPARAM(to));
  }
  m_changed = true;
}

// Clearing the change mark means that OK after a reset does not write the file, unless something
// is edited again.
void CFormatListPage::OnReset() {
  FillList();
  m_changed = false;
  EnableListButtons(SendDlgItemMessageA(m_hWnd, ID_FORMAT_LIST, LB_GETCOUNT, 0, 0) > 0);
  OnListSelection();
}

// An id of 0 with `several` false shows the text for no selection, and `several` shows the one for
// more than one format. The details appear for a single id that has an item.
void CFormatListPage::ShowInfo(int32_t formatId, bool several) {
  std::string text;
  const FormatListItem* item = formatId && !several ? ItemOf(formatId) : nullptr;
  if (item)
    text = item->info1 + " (" + item->openPatterns + ")\n" + item->info2;
  else
    text = ResLoadString(formatId || several ? FLT_STR_INFO_SEVERAL : FLT_STR_INFO_NONE);
  ::SetDlgItemTextA(m_hWnd, ID_FORMAT_INFO, text.c_str());
}

void CFormatListPage::OnTreeSelection() {
  const HWND tree = ::GetDlgItem(m_hWnd, ID_FORMAT_TREE);
  const HTREEITEM chosen = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (chosen == nullptr) return ShowInfo(0, false);
  if (SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, LPARAM(chosen)) == 0)
    return ShowInfo(0, true);  // a category
  TVITEMA get = {};
  get.mask = TVIF_PARAM;
  get.hItem = chosen;
  SendMessageA(tree, TVM_GETITEMA, 0, LPARAM(&get));
  ShowInfo(int32_t(get.lParam), false);
}

void CFormatListPage::OnListSelection() {
  const HWND list = ::GetDlgItem(m_hWnd, ID_FORMAT_LIST);
  const std::vector<int> selected = SelectedEntries(list);
  if (selected.size() == 1)
    ShowInfo(int32_t(SendMessageA(list, LB_GETITEMDATA, WPARAM(selected.front()), 0)), false);
  else
    ShowInfo(0, selected.size() > 1);
}

BOOL CFormatListPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == ID_FORMAT_LIST && code == LBN_SELCHANGE) {
    OnListSelection();
    return TRUE;
  }
  // Notifications other than clicks go to the base class before the ids are looked at.
  if (code != BN_CLICKED) return CPropertyPage::OnCommand(wParam, lParam);
  switch (id) {
    case ID_FORMAT_ADD: OnAdd(); return TRUE;
    case ID_FORMAT_REMOVE: OnRemove(); return TRUE;
    case ID_FORMAT_UP: OnMove(-1); return TRUE;
    case ID_FORMAT_DOWN: OnMove(1); return TRUE;
    case ID_FORMAT_RESET: OnReset(); return TRUE;
    default: return CPropertyPage::OnCommand(wParam, lParam);
  }
}

BOOL CFormatListPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // Help is tried first because its notification does not come from the tree and would otherwise
  // be handed to the base class by the test below.
  if (FltPageHelpNotify(m_hWnd, lParam)) {
    *pResult = 0;
    return TRUE;
  }
  if (hdr->idFrom != UINT_PTR(ID_FORMAT_TREE)) return CPropertyPage::OnNotify(wParam, lParam, pResult);
  const HWND tree = hdr->hwndFrom;
  switch (hdr->code) {
    case TVN_SELCHANGEDA: OnTreeSelection(); break;
    case TVN_ITEMEXPANDEDA: {
      const auto* nm = reinterpret_cast<const NMTREEVIEWA*>(lParam);
      TVITEMA set = {};
      set.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
      set.hItem = nm->itemNew.hItem;
      // The folder picture follows the expansion; the selected picture is the open folder either
      // way.
      set.iImage = nm->action == TVE_EXPAND ? IMAGE_OPEN : IMAGE_CLOSED;
      set.iSelectedImage = IMAGE_OPEN;
      SendMessageA(tree, TVM_SETITEMA, 0, LPARAM(&set));
      break;
    }
    case NM_RCLICK: {
      // The item under the pointer is the one lit while the tree tells of the click.
      const LPARAM hit = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0);
      // Moving the caret makes the tree send its selection notification, which updates the info
      // text as for a left click.
      if (hit) SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, hit);
      break;
    }
    case NM_DBLCLK: {
      const LPARAM chosen = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
      // FillTree removes roots without formats, so an item with no child is a format. A double
      // click on a category is left to expand or collapse it.
      if (chosen && SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, chosen) == 0) OnAdd();
      break;
    }
    default: return CPropertyPage::OnNotify(wParam, lParam, pResult);
  }
  *pResult = 0;
  return TRUE;
}

LRESULT CFormatListPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The Delete key in the list removes its selected entries and goes no further.
  if (message == WM_VKEYTOITEM && LOWORD(wParam) == VK_DELETE &&
      HWND(lParam) == ::GetDlgItem(m_hWnd, ID_FORMAT_LIST)) {
    OnRemove();
    // For WM_VKEYTOITEM, -2 tells the list box that the key has been dealt with and that it should
    // do nothing more itself.
    return -2;
  }
  return CPropertyPage::WindowProc(message, wParam, lParam);
}

void CFormatListPage::OnOK() {
  const HWND list = ::GetDlgItem(m_hWnd, ID_FORMAT_LIST);
  // The list box is the authority for order and content, so the ids are collected anew from it.
  // Formats without a category follow at the end; left out, they would be written as hidden lines.
  m_listedIds.clear();
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i)
    m_listedIds.push_back(int32_t(SendMessageA(list, LB_GETITEMDATA, WPARAM(i), 0)));
  // A format of no category is not shown, and stays as it was.
  for (const FormatListItem& item : m_items)
    if (item.category == 0 && item.listed) m_listedIds.push_back(item.formatId);
  // Nothing is written without a change or without the list file's keys. If saving fails, the
  // error is shown and the page still goes on to the base class's OK.
  if (m_changed && m_keysLoaded &&
      !FormatListSave(m_keys, m_items, m_listedIds, m_mainSection.c_str(), m_listPath,
                      FltUserListFilePath()))
    ShowError(m_hWnd, FLT_STR_NOT_SAVED);
  CPropertyPage::OnOK();
}
