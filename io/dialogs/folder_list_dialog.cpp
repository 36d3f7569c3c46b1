/*
 * Keeps the folder list in an array of five heap blocks and edits it in place through a list view.
 * UsedSlots, the menu and the dialog rely on the used slots coming first without a gap:
 * FoldersLoad packs them so, OnAdd appends and OnDelete closes the hole. In the dialog item n is
 * slot n, and the list stores no text but asks OnNotify for it, so the slots are the one copy.
 * Call FoldersLoad before the menu or the dialog, FoldersSave to make edits last, and FoldersFree
 * at the end.
 */
#include "io/dialogs/folder_list_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/app_handles.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "io/filter/dialog_texts.h"
#include "platform/base/msgbox_codes.h"
#include "platform/comctl/listview.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/profile/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"

namespace {

constexpr int DLG_FOLDER_LIST = 24846, ID_LIST = 267, ID_ADD = 268, ID_DELETE = 269;
constexpr UINT BMP_FOLDER = 24851;
// The key names are consecutive strings counted up from STR_KEY_FIRST, so the five slots use 24911
// to 24915.
constexpr UINT STR_NEW_FOLDER = 24905, STR_SECTION = 24910, STR_KEY_FIRST = 24911;
constexpr UINT STR_EDIT_FOLDERS = 24906;
constexpr int ICON_SIDE = 16;
constexpr size_t MENU_WIDTH = 25;  // characters of a folder in the menu

// Counts up to the first null, so a block behind a gap would be neither counted nor shown.
int UsedSlots(char* const folders[FOLDER_SLOTS]) {
  int used = 0;
  while (used < FOLDER_SLOTS && folders[used]) ++used;
  return used;
}

// Takes the full FOLDER_BYTES whatever the text's length, because a label edit later writes a new
// name into the same block. Text beyond 259 characters is cut; null when there is no memory.
char* NewBlock(const char* text) {
  auto* block = static_cast<char*>(MemCalloc(FOLDER_BYTES, 1));
  if (block) std::snprintf(block, FOLDER_BYTES, "%s", text);
  return block;
}

}  // namespace

// Overwrites the array without freeing it, so pass one that holds no blocks. Without a settings
// path all slots end up null.
void FoldersLoad(const char* settingsPath, char* folders[FOLDER_SLOTS]) {
  for (int i = 0; i < FOLDER_SLOTS; ++i) folders[i] = nullptr;
  if (settingsPath == nullptr || !settingsPath[0]) return;
  const std::string section = ResLoadString(STR_SECTION);
  int used = 0;
  for (int i = 0; i < FOLDER_SLOTS; ++i) {
    char value[FOLDER_BYTES] = {};
    GetPrivateProfileStringA(section.c_str(), ResLoadString(STR_KEY_FIRST + UINT(i)), "", value,
                             sizeof value, settingsPath);
    // The slot index moves on only when a block was made, so an empty key or a failed allocation
    // leaves no gap: with only the first and third keys set, their folders land in slots 0 and 1.
    if (value[0] && (folders[used] = NewBlock(value)) != nullptr) ++used;
  }
}

void FoldersSave(const char* settingsPath, char* const folders[FOLDER_SLOTS]) {
  if (settingsPath == nullptr || !settingsPath[0]) return;
  const std::string section = ResLoadString(STR_SECTION);
  // Unused slots are written too; otherwise the key of a deleted folder would keep its old value
  // and the folder would return at the next load.
  for (int i = 0; i < FOLDER_SLOTS; ++i)
    WritePrivateProfileStringA(section.c_str(), ResLoadString(STR_KEY_FIRST + UINT(i)),
                               folders[i] ? folders[i] : "", settingsPath);
}

void FoldersFree(char* folders[FOLDER_SLOTS]) {
  for (int i = 0; i < FOLDER_SLOTS; ++i) {
    MemFree(folders[i]);
    // Cleared so that the array reads as empty and a second call frees nothing twice.
    folders[i] = nullptr;
  }
}

// The command less ID_FOLDER_FIRST is the slot, so 10002 means slot 2. Take the folder from the
// slot and not from the menu's text, which is shortened. A sixth slot would collide with
// ID_FOLDERS_EDIT.
HMENU FoldersMenu(char* const folders[FOLDER_SLOTS]) {
  const HMENU menu = CreatePopupMenu();
  if (menu == 0) return 0;
  const int used = UsedSlots(folders);
  for (int i = 0; i < used; ++i)
    AppendMenuA(menu, MF_STRING, ID_FOLDER_FIRST + UINT(i),
                PathCompact(folders[i], MENU_WIDTH).c_str());
  if (used > 0) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, ID_FOLDERS_EDIT, ResLoadString(STR_EDIT_FOLDERS));
  return menu;
}

INT_PTR CFolderListDlg::DoModal() {
  // The list's window class must exist before the dialog is created from its template.
  ListViewRegisterClass();
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_FOLDER_LIST), m_parent,
                         Proc, LPARAM(this));
}

INT_PTR CALLBACK CFolderListDlg::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    reinterpret_cast<CFolderListDlg*>(lParam)->OnInitDialog(dialog);
    return TRUE;
  }
  auto* self = reinterpret_cast<CFolderListDlg*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // Messages sent before WM_INITDIALOG find no object stored yet.
  if (self == nullptr) return FALSE;
  switch (message) {
    case WM_NOTIFY:
      // A dialog procedure's return value only says that the message was handled; the answer to a
      // notification travels in DWLP_MSGRESULT.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT,
                        self->OnNotify(dialog, reinterpret_cast<const NMHDR*>(lParam)));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case ID_ADD: self->OnAdd(dialog); return TRUE;
        case ID_DELETE: self->OnDelete(dialog); return TRUE;
        case IDOK:
        // Cancel undoes nothing, since adds, renames and deletes have already changed the caller's
        // slots.
        case IDCANCEL: EndDialog(dialog, LOWORD(wParam)); return TRUE;
        default: return FALSE;
      }
    case WM_DESTROY:
      if (self->m_images) ImageList_Destroy(self->m_images);
      self->m_images = 0;
      return FALSE;
    default: return FALSE;
  }
}

void CFolderListDlg::OnInitDialog(HWND dialog) {
  HWND list = GetDlgItem(dialog, ID_LIST);
  RECT client;
  GetClientRect(list, &client);
  LVCOLUMNA column = {};
  column.mask = LVCF_WIDTH;
  column.cx = client.right;
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, LPARAM(&column));
  m_images = ImageList_Create(ICON_SIDE, ICON_SIDE, ILC_COLOR24 | ILC_MASK, 1, 0);
  if (const HBITMAP bitmap = LoadBitmapA(AppGetResourceModule(), BMP_FOLDER)) {
    // White pixels become the transparent part of the icon. The image list keeps its own copy, so
    // the bitmap can be deleted at once.
    ImageList_AddMasked(m_images, bitmap, RGB(255, 255, 255));
    DeleteObject(bitmap);
  }
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, LPARAM(m_images));
  for (int i = 0; i < UsedSlots(m_folders); ++i) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = i;
    // The text is fetched through OnNotify at each need, so a rename or a shift of the slots needs
    // no update of the items.
    item.pszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(list, LVM_INSERTITEMA, 0, LPARAM(&item));
  }
}

void CFolderListDlg::OnAdd(HWND dialog) {
  HWND list = GetDlgItem(dialog, ID_LIST);
  // The item count doubles as the index of the first free slot, because items and slots are added
  // and removed together.
  const int count = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  if (count >= FOLDER_SLOTS) return;
  char* block = NewBlock(ResLoadString(STR_NEW_FOLDER));
  if (block == nullptr) return;
  // The slot is filled before the item goes in, since the list may ask for its text from then on.
  m_folders[count] = block;
  // The new folder alone is selected, so that a delete next takes only it.
  LVITEMA item = {};
  item.stateMask = LVIS_SELECTED;
  // Index -1 addresses all items; with the state still zero, the mask clears their selection.
  SendMessageA(list, LVM_SETITEMSTATE, WPARAM(-1), LPARAM(&item));
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
  item.iItem = count;
  item.pszText = LPSTR_TEXTCALLBACKA;
  item.state = item.stateMask = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT;
  const int at = int(SendMessageA(list, LVM_INSERTITEMA, 0, LPARAM(&item)));
  // The list must have the focus before a label edit can start.
  SetFocus(list);
  if (at >= 0) SendMessageA(list, LVM_EDITLABELA, WPARAM(at), 0);
}

void CFolderListDlg::OnDelete(HWND dialog) {
  HWND list = GetDlgItem(dialog, ID_LIST);
  // The search restarts from the top after each delete because the indexes shift: with items 1 and
  // 3 selected, deleting 1 moves the other to 2, where the next round finds it.
  for (int at; (at = int(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED))) >= 0;) {
    if (at >= FOLDER_SLOTS) break;
    MemFree(m_folders[at]);
    for (int i = at; i + 1 < FOLDER_SLOTS; ++i) m_folders[i] = m_folders[i + 1];
    // After the shift the last two entries can point to the same block; clearing the last keeps it
    // from being freed twice.
    m_folders[FOLDER_SLOTS - 1] = nullptr;
    SendMessageA(list, LVM_DELETEITEM, WPARAM(at), 0);
  }
}

LRESULT CFolderListDlg::OnNotify(HWND, const NMHDR* hdr) {
  if (hdr->idFrom != ID_LIST) return 0;
  auto* info = const_cast<NMLVDISPINFOA*>(reinterpret_cast<const NMLVDISPINFOA*>(hdr));
  const int slot = info->item.iItem;
  const bool inUse = slot >= 0 && slot < FOLDER_SLOTS && m_folders[slot];
  if (hdr->code == LVN_GETDISPINFOA) {
    if (info->item.mask & LVIF_IMAGE) info->item.iImage = 0;
    if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0)
      std::snprintf(info->item.pszText, size_t(info->item.cchTextMax), "%s",
                    inUse ? m_folders[slot] : "");
  } else if (hdr->code == LVN_ENDLABELEDITA && inUse && info->item.pszText) {
    // Written into the existing block, cut to 259 characters. A cancelled edit arrives with null
    // text and leaves the name alone.
    std::snprintf(m_folders[slot], FOLDER_BYTES, "%s", info->item.pszText);
  }
  // For an ended label edit, 0 tells the list not to store the text itself; it goes on asking for
  // the slot's text, which is already the new one.
  return 0;
}
