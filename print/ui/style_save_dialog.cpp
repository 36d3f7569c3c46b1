/*
 * Lets the user choose which print settings a style holds and saves it under a name. OnInit copies
 * the job's style mask into g_save and FillTree shows it as a tree of groups and settings with
 * check boxes. While the dialog is up the ticks live in the tree; OnOk gathers them into the mask,
 * gives that to the job and calls PrintStyleSave. The state is a single global, so one such dialog
 * can be up at a time.
 */
#include "print/ui/style_save_dialog.h"

#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/ui_resources.h"
#include "platform/base/msgbox_codes.h"
#include "platform/comctl/imagelist.h"
#include "platform/comctl/treeview.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "print/print_job.h"
#include "print/print_style.h"
#include "print/ui/print_options_dialog.h"
#include "print/ui/print_style_combo.h"

namespace {

constexpr int ID_HELP_BUTTON = 9;
constexpr int kGroups = 6;
// First ids of two runs of strings: group g uses 12775 + g and setting s uses 12781 + s, so
// setting 24 has label 12805. The six titles end right where the labels begin.
constexpr UINT STR_GROUP_TITLES = 12775, STR_SETTING_LABELS = 12781;
constexpr int IMAGE_CLOSED = 0, IMAGE_OPEN = 1, IMAGE_SETTING = 2;
// Bit 31 of an item's data marks a group, with the group number below it; settings carry their
// plain number, 0 to 61, which never reaches that bit.
constexpr LPARAM GROUP_ITEM = LPARAM(1u << 31);
// The colour in the tree bitmap that becomes transparent.
constexpr COLORREF PICTURE_CLEAR = RGB(0, 0, 255);
// State image numbers of a tree view check box; 0 would mean no box at all.
constexpr UINT UNCHECKED = 1, CHECKED = 2;

// The group of every setting: 0 separations, 1 layout, 2 trapping and overprinting, 3 printer
// marks, 4 output, 5 options. Groups 0 and 2 exist only where separations do.
constexpr int8_t kGroupOf[PRN_STYLE_SETTINGS] = {
    4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,           // 0-11
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,           // 12-23
    0, 0, 0, 0, 0, 0,                             // 24-29
    2, 2, 2, 2, 2,                                // 30-34
    4, 4, 4, 4, 4,                                // 35-39
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,  // 40-54
    5, 5, 5, 5, 5, 5, 5,                          // 55-61
};

// The dialog's state while it is up: the mask being edited, the item of every setting (none for
// a setting not shown) and the tree's pictures.
struct SaveState {
  // One bit per setting, lowest bit first; ten bytes hold 80 bits, of which the 62 settings use
  // the first 62.
  uint8_t mask[10];
  HTREEITEM items[PRN_STYLE_SETTINGS];
  HIMAGELIST images;
  char helpFile[MAX_PATH];
};
SaveState g_save;

// Setting 30, for example, is bit 6 of byte 3.
bool MaskHas(int setting) { return (g_save.mask[setting / 8] >> (setting % 8)) & 1; }

HTREEITEM Insert(HWND tree, HTREEITEM parent, HTREEITEM after, const char* text, int image,
                 LPARAM data, UINT state) {
  TVINSERTSTRUCTA in = {};
  in.hParent = parent;
  in.hInsertAfter = after;
  in.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
  in.item.pszText = const_cast<LPSTR>(text);
  // The same picture for both states, so selecting an item does not change how it looks.
  in.item.iImage = in.item.iSelectedImage = image;
  in.item.lParam = data;
  in.item.state = state;
  in.item.stateMask = TVIS_STATEIMAGEMASK;
  return HTREEITEM(SendMessageA(tree, TVM_INSERTITEMA, 0, LPARAM(&in)));
}

UINT CheckOf(HWND tree, HTREEITEM item) {
  TVITEMA get = {};
  get.mask = TVIF_STATE;
  get.hItem = item;
  get.stateMask = TVIS_STATEIMAGEMASK;
  SendMessageA(tree, TVM_GETITEMA, 0, LPARAM(&get));
  // The state image number sits in bits 12 to 15, so a state of 0x2000 comes back as 2, CHECKED.
  return (get.state & TVIS_STATEIMAGEMASK) >> 12;
}

void SetCheck(HWND tree, HTREEITEM item, UINT check) {
  TVITEMA set = {};
  set.mask = TVIF_STATE;
  set.hItem = item;
  set.state = INDEXTOSTATEIMAGEMASK(check);
  set.stateMask = TVIS_STATEIMAGEMASK;
  SendMessageA(tree, TVM_SETITEMA, 0, LPARAM(&set));
}

HTREEITEM Next(HWND tree, UINT code, HTREEITEM from) {
  return HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, code, LPARAM(from)));
}

// A group's box is checked while every setting in it is.
void ShowGroupCheck(HWND tree, HTREEITEM group) {
  // Starts as checked, and a single setting that is not checked turns it over.
  UINT check = CHECKED;
  for (HTREEITEM s = Next(tree, TVGN_CHILD, group); s; s = Next(tree, TVGN_NEXT, s))
    if (CheckOf(tree, s) != CHECKED) check = UNCHECKED;
  SetCheck(tree, group, check);
}

void FillTree(HWND tree, const PrintJob* job) {
  // A job without a request is treated as one without separations.
  const bool separations = job->request && (job->request->callerOptions & CALLER_SEPARATIONS);
  HTREEITEM after = TVI_FIRST;
  for (int g = 0; g < kGroups; ++g) {
    // The settings of a skipped group keep a null item, which tells OnOk to leave their mask bits
    // alone.
    if ((g == 0 || g == 2) && !separations) continue;
    // Inserted unchecked for now; its real state can be worked out only after its settings are in
    // the tree.
    const HTREEITEM group = Insert(tree, TVI_ROOT, after, ResLoadString(STR_GROUP_TITLES + UINT(g)),
                                   IMAGE_CLOSED, GROUP_ITEM | g, INDEXTOSTATEIMAGEMASK(UNCHECKED));
    after = group;
    for (int s = 0; s < PRN_STYLE_SETTINGS; ++s)
      if (kGroupOf[s] == g)
        g_save.items[s] = Insert(tree, group, TVI_LAST, ResLoadString(STR_SETTING_LABELS + UINT(s)),
                                 IMAGE_SETTING, s,
                                 INDEXTOSTATEIMAGEMASK(MaskHas(s) ? CHECKED : UNCHECKED));
    ShowGroupCheck(tree, group);
  }
}

// A group's box turned over takes every setting in it along; a setting's shows in its group's.
void OnCheckTurned(const NMTVITEMCHANGE* note) {
  const HWND tree = note->hdr.hwndFrom;
  // The data that comes with the notification tells the two kinds of item apart: a setting just
  // refreshes the box of its parent.
  if (!(note->lParam & GROUP_ITEM)) {
    ShowGroupCheck(tree, Next(tree, TVGN_PARENT, note->hItem));
    return;
  }
  const UINT check = (note->uStateNew & TVIS_STATEIMAGEMASK) >> 12;
  for (HTREEITEM s = Next(tree, TVGN_CHILD, note->hItem); s; s = Next(tree, TVGN_NEXT, s))
    SetCheck(tree, s, check);
}

BOOL OnInit(HWND dialog, PrintJob* job) {
  UiSetFontAll(dialog);
  SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(job));
  AppGetHelpPath(g_save.helpFile, sizeof g_save.helpFile);
  const HWND name = GetDlgItem(dialog, PRN_ID_STYLE_NAME);
  SetWindowTextA(name, job->styleName);
  SendMessageA(name, EM_LIMITTEXT, PRN_STYLE_NAME_CHARS, 0);
  // Selects the whole name, so typing replaces it.
  SendMessageA(name, EM_SETSEL, 0, -1);
  SetFocus(name);

  const HWND tree = GetDlgItem(dialog, PRN_ID_STYLE_TREE);
  // The check box style is set while the tree is still empty, because the items inserted later
  // come with their check states.
  SetWindowLongA(tree, GWL_STYLE, GetWindowLongA(tree, GWL_STYLE) | TVS_CHECKBOXES);
  // Edited as a copy, so Cancel leaves the job's mask as it was.
  std::memcpy(g_save.mask, job->styleMask, sizeof g_save.mask);
  // Clears the handles of an earlier run, which belonged to a tree that no longer exists.
  std::memset(g_save.items, 0, sizeof g_save.items);
  g_save.images = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR24, 3, 3);
  if (const HBITMAP bitmap = LoadBitmapA(AppGetResourceModule(), PRN_BITMAP_STYLE_TREE)) {
    ImageList_AddMasked(g_save.images, bitmap, PICTURE_CLEAR);
    // The image list holds its own copy of the pixels, so the bitmap can go at once.
    DeleteObject(bitmap);
  }
  SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, LPARAM(g_save.images));
  FillTree(tree, job);
  // FALSE, because the focus was set to the name field above and the dialog manager must not move
  // it.
  return FALSE;
}

// A group shows itself open or closed.
void OnExpanded(const NMTREEVIEWA* note) {
  if (!(note->itemNew.lParam & GROUP_ITEM)) return;
  TVITEMA item = {};
  item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = note->itemNew.hItem;
  // Both pictures change, so an open group looks open whether or not it is selected.
  item.iImage = item.iSelectedImage = note->action == TVE_EXPAND ? IMAGE_OPEN : IMAGE_CLOSED;
  SendMessageA(note->hdr.hwndFrom, TVM_SETITEMA, 0, LPARAM(&item));
}

// The settings checked become the job's mask; the style is saved under the name typed.
void OnOk(HWND dialog, PrintJob* job) {
  const HWND tree = GetDlgItem(dialog, PRN_ID_STYLE_TREE);
  for (int s = 0; s < PRN_STYLE_SETTINGS; ++s) {
    if (!g_save.items[s]) continue;
    const uint8_t bit = uint8_t(1u << (s % 8));
    const bool checked = CheckOf(tree, g_save.items[s]) == CHECKED;
    // Only the bit of this setting changes: for setting 30 the bit is 0x40 in byte 3, set when
    // checked and cleared otherwise.
    g_save.mask[s / 8] = checked ? g_save.mask[s / 8] | bit : g_save.mask[s / 8] & ~bit;
  }
  // The mask goes into the job before PrintStyleSave, which is handed the job.
  std::memcpy(job->styleMask, g_save.mask, sizeof job->styleMask);
  char name[PRN_STYLE_NAME_BYTES] = "";
  GetDlgItemTextA(dialog, PRN_ID_STYLE_NAME, name, sizeof name);
  // When the save returns 0 the dialog stays open with the name and ticks as they are.
  if (PrintStyleSave(job, dialog, name)) EndDialog(dialog, 1);
}

}  // namespace

INT_PTR CALLBACK SaveStyleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInit(dialog, reinterpret_cast<PrintJob*>(lParam));
  auto* job = reinterpret_cast<PrintJob*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // The job is in the window data from WM_INITDIALOG on; earlier messages get the default
  // handling.
  if (!job) return FALSE;
  switch (message) {
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr->idFrom != UINT_PTR(PRN_ID_STYLE_TREE)) return FALSE;
      if (hdr->code == TVN_ITEMEXPANDEDA) OnExpanded(reinterpret_cast<const NMTREEVIEWA*>(lParam));
      if (hdr->code == TVN_ITEMCHANGEDA) OnCheckTurned(reinterpret_cast<const NMTVITEMCHANGE*>(lParam));
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: OnOk(dialog, job); return TRUE;
        case IDCANCEL: EndDialog(dialog, 2); return TRUE;
        case ID_HELP_BUTTON: HelpShowTopic(g_save.helpFile, dialog, PRN_STYLE_SAVE_DIALOG); return TRUE;
        default: return FALSE;
      }
    case WM_HELP:
      return HelpWhatsThis(AppGetResourceModule(), g_save.helpFile, wParam,
                           reinterpret_cast<const HELPINFO*>(lParam), PRN_STYLE_SAVE_DIALOG);
    case WM_CONTEXTMENU:
      return HelpContextMenu(AppGetResourceModule(), g_save.helpFile, HWND(wParam), lParam,
                             PRN_STYLE_SAVE_DIALOG);
    case WM_DESTROY:
      // Passes help context 0 to the parent as this dialog goes away.
      SendMessageA(GetParent(dialog), UI_MSG_HELP_CONTEXT, WPARAM(dialog), 0);
      // The tree view does not free an image list it was given, so the dialog does.
      ImageList_Destroy(g_save.images);
      g_save.images = 0;
      return FALSE;
    default: return FALSE;
  }
}

INT_PTR PrnStyleSaveDialogRun(PrintJob* job, HWND owner) {
  // The template holds a tree view, and a dialog cannot be created with an unknown window class. A
  // failure here returns 2, the same result as Cancel.
  if (!TreeViewRegisterClass()) return 2;
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(PRN_STYLE_SAVE_DIALOG), owner,
                         SaveStyleDlgProc, LPARAM(job));
}
