/*
 * Fills a check list with the extensions found in the open dialog's filter string and writes
 * changed ticks back to the registry's classes root. OnInitDialog takes over the list control,
 * gives it its images and column and then walks the filter string, where Find keeps an extension
 * from entering twice. OnOK hands the list to AssociationsApply, which reads the registry again
 * and writes only where tick and key disagree. An item's text is the only record of its extension,
 * so its first word has to stay the bare extension.
 */
#include "io/dialogs/filter_settings_types.h"

#include <strings.h>

#include <cstring>

#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "framework/doc/doc_template.h"
#include "io/dialogs/import_dialog_help.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_manager.h"
#include "platform/comctl/listview.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/registry/registry.h"
#include "platform/user/window.h"

namespace {

constexpr int CHECK_SIDE = 16;
constexpr int REG_TEXT_BYTES = 260;
constexpr char NAME_OPEN[] = " (", NAME_CLOSE[] = ")";

// Without a blank, find gives npos and substr returns the whole text.
std::string FirstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

// The default value of the classes root's key for the extension; empty when there is none.
std::string ExtensionType(const std::string& extension) {
  char value[REG_TEXT_BYTES] = {};
  LONG size = sizeof value;
  if (RegQueryValueA(HKEY_CLASSES_ROOT, ("." + extension).c_str(), value, &size) != ERROR_SUCCESS)
    return std::string();
  // Ends the text even when the value fills the buffer.
  value[sizeof value - 1] = 0;
  return value;
}

// A filter's name: its description up to the first '(', without trailing blanks.
std::string FilterName(const char* description) {
  std::string name(description);
  name = name.substr(0, name.find('('));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

std::string AppFileTypeId() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return std::string();
  POSITION pos = app->GetFirstDocTemplatePosition();
  CDocTemplate* first = pos ? app->GetNextDocTemplate(pos) : nullptr;
  CString id;
  if (first == nullptr || !first->GetDocString(id, CDocTemplate::regFileTypeId)) return std::string();
  return (const char*)id;
}

void CAssociationList::SetStateImages(HIMAGELIST images) {
  const HIMAGELIST previous = HIMAGELIST(SendMessage(LVM_SETIMAGELIST, LVSIL_STATE, LPARAM(images)));
  // Only a list that this object set earlier is destroyed; one the control had from elsewhere is
  // left alone. Passing 0 detaches the current list and frees it.
  if (previous && previous == m_states) ImageList_Destroy(previous);
  m_states = images;
}

int CAssociationList::GetItemCount() const { return int(SendMessage(LVM_GETITEMCOUNT)); }

std::string CAssociationList::GetItemText(int index) const {
  char text[REG_TEXT_BYTES * 2] = {};
  LVITEMA get = {};
  get.pszText = text;
  get.cchTextMax = sizeof text;
  SendMessage(LVM_GETITEMTEXTA, WPARAM(index), LPARAM(&get));
  return text;
}

bool CAssociationList::IsChecked(int index) const {
  // The index of the state image sits from bit 12 up: a ticked item answers 0x2000, which shifted
  // gives 2, ASSOC_CHECKED.
  return (SendMessage(LVM_GETITEMSTATE, WPARAM(index), LVIS_STATEIMAGEMASK) >> 12) == ASSOC_CHECKED;
}

void CAssociationList::SetChecked(int index, bool checked) {
  LVITEMA set = {};
  set.state = INDEXTOSTATEIMAGEMASK(checked ? ASSOC_CHECKED : ASSOC_UNCHECKED);
  set.stateMask = LVIS_STATEIMAGEMASK;
  SendMessage(LVM_SETITEMSTATE, WPARAM(index), LPARAM(&set));
}

int CAssociationList::AddItem(const std::string& text, bool checked) {
  LVITEMA in = {};
  in.mask = LVIF_TEXT | LVIF_STATE;
  // Index 0 is only a request: a control with a sorting style places the item by its text and
  // answers the real index.
  in.iItem = 0;
  in.pszText = const_cast<LPSTR>(text.c_str());
  in.state = INDEXTOSTATEIMAGEMASK(checked ? ASSOC_CHECKED : ASSOC_UNCHECKED);
  in.stateMask = LVIS_STATEIMAGEMASK;
  return int(SendMessage(LVM_INSERTITEMA, 0, LPARAM(&in)));
}

// Halves the range by comparing first words. An empty list starts with high at -1 and so gives -1
// at once.
int CAssociationList::Find(const std::string& word) const {
  // The items are sorted by their text, so by their first words.
  int low = 0, high = GetItemCount() - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int order = strcasecmp(word.c_str(), FirstWord(GetItemText(mid)).c_str());
    if (order == 0) return mid;
    if (order < 0) high = mid - 1;
    else low = mid + 1;
  }
  return -1;
}

LRESULT CAssociationList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) {
    LVHITTESTINFO hit = {{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, 0, -1, 0};
    const int index = int(SendMessage(LVM_HITTEST, 0, LPARAM(&hit)));
    // Only a hit on the state image toggles. The click goes on to the base class in either case,
    // so selecting still works.
    if (index >= 0 && (hit.flags & LVHT_ONITEMSTATEICON)) SetChecked(index, !IsChecked(index));
  } else if (message == WM_DESTROY) {
    SetStateImages(0);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void AssociationsApply(CAssociationList* list) {
  FilterManager* m = FltGetManager();
  if (m == nullptr || !m->extraPageSwitch || list->m_hWnd == 0) return;
  const std::string own = AppFileTypeId();
  // An empty id would equal the empty type of an unregistered extension and make that extension
  // count as the program's own.
  if (own.empty()) return;
  for (int i = 0; i < list->GetItemCount(); ++i) {
    // An item "tif (TIFF Bitmap)" gives the key ".tif"; ExtensionType puts the dot in front
    // itself, so it gets the part behind it.
    const std::string key = "." + FirstWord(list->GetItemText(i));
    const bool ours = strcasecmp(ExtensionType(key.substr(1)).c_str(), own.c_str()) == 0;
    const bool checked = list->IsChecked(i);
    if (checked && !ours) {
      RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, own.c_str(), DWORD(own.size()));
    } else if (!checked && ours) {
      HKEY opened = 0;
      if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_SET_VALUE, &opened) == ERROR_SUCCESS) {
        // A null name removes the key's default value; the key and its other values stay.
        RegDeleteValueA(opened, nullptr);
        RegCloseKey(opened);
      }
    }
  }
}

CAssociationPage::CAssociationPage() : CPlainPage(FLT_TYPES_PAGE, 0) {}

BOOL CAssociationPage::OnInitDialog() {
  CPlainPage::OnInitDialog();
  // Comes before the list is filled, as box clicks and the release of the images run through the
  // WindowProc of m_list.
  m_list.SubclassWindow(::GetDlgItem(m_hWnd, ID_TYPES_LIST));
  FilterManager* m = FltGetManager();
  if (m == nullptr || m->settingsPath == nullptr || m_list.m_hWnd == 0) return FALSE;

  // The check boxes.
  const HIMAGELIST checks = ImageList_Create(CHECK_SIDE, CHECK_SIDE, ILC_COLOR24 | ILC_MASK, 3, 2);
  if (const HBITMAP strip = LoadBitmapA(g_resModule, FLT_CHECKS_BITMAP)) {
    // White becomes transparent. State images count from 1, so the strip's first picture is the
    // unticked box and its second the ticked one.
    ImageList_AddMasked(checks, strip, RGB(255, 255, 255));
    DeleteObject(strip);
  }
  m_list.SetStateImages(checks);
  LVCOLUMNA column = {};
  column.mask = LVCF_WIDTH;
  column.cx = ASSOC_COLUMN_WIDTH;
  m_list.SendMessage(LVM_INSERTCOLUMNA, 0, LPARAM(&column));

  CWinApp* app = AfxGetApp();
  ::SetDlgItemTextA(m_hWnd, ID_TYPES_APP, app && app->m_pszAppName ? app->m_pszAppName : "");
  const std::string own = AppFileTypeId();

  // One item an extension of the open list's filters after the first ("name\0patterns\0").
  const FormatDialogList& open = m->openList;
  const char* at = open.filterString;
  // Ends at an empty description or after filterCount filters, whichever comes first.
  for (int f = 0; at && *at && f < open.filterCount; ++f) {
    const char* description = at;
    const char* patterns = description + std::strlen(description) + 1;
    at = patterns + std::strlen(patterns) + 1;
    if (f == 0) continue;
    const std::string name = FilterName(description);
    const std::string text = patterns;
    // A dot starts a candidate that runs to the next ';' or to the end: "*.TIF;*.TIFF" gives "TIF"
    // and then "TIFF".
    for (size_t dot = text.find('.'); dot != std::string::npos; dot = text.find('.', dot + 1)) {
      const size_t end = text.find(';', dot);
      const std::string extension = text.substr(dot + 1, end == std::string::npos ? end : end - dot - 1);
      // A wildcard is no extension of a file.
      if (extension.empty() || extension.find_first_of("*?. ") != std::string::npos ||
          m_list.Find(extension) >= 0)
        continue;
      const std::string type = ExtensionType(extension);
      // Without an id of the program nothing is ticked, not even an extension whose type is empty
      // as well.
      m_list.AddItem(extension + NAME_OPEN + name + NAME_CLOSE,
                     !own.empty() && strcasecmp(type.c_str(), own.c_str()) == 0);
    }
  }
  return TRUE;
}

void CAssociationPage::OnOK() {
  AssociationsApply(&m_list);
  CPlainPage::OnOK();
}

BOOL CAssociationPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (!FltPageHelpNotify(m_hWnd, lParam)) return CPlainPage::OnNotify(wParam, lParam, pResult);
  *pResult = 0;
  return TRUE;
}
