/*
 * Runs the export options dialog and keeps its choices in the settings. The constructor loads the
 * stored values, and DoModal first fits them to the mask and paths at hand, then either stores
 * them at once or opens the dialog. While it is open, Proc passes commands to OnCommand, which
 * copies the controls into the members and adjusts what is enabled. OK reads the controls once
 * more and stores them; Cancel leaves the settings as they were.
 */
#include "io/dialogs/export_options_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "geometry/paths/path_points.h"
#include "io/import/options_step.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int DLG_EXPORT_OPTIONS = 12100;

enum : int {
  ID_PREVIEW = 1001,
  ID_KIND = 1002,
  ID_DEPTH = 1003,
  ID_RESOLUTION = 1004,
  ID_CLIP = 1005,
  ID_CLIP_MASK = 1006,
  ID_CLIP_PATHS = 1007,
  ID_PATHS = 1008,
  ID_CLIP_OPTION = 1009,
};

constexpr UINT STR_SECTION = 4155;
enum : UINT {
  KEY_PREVIEW = 4156,
  KEY_KIND = 4157,
  KEY_DEPTH = 4158,
  KEY_RESOLUTION = 4159,
  KEY_CLIP = 4160,
  KEY_CLIP_SOURCE = 4161,
  KEY_CLIP_OPTION = 4162,
  KEY_PATH_INDEX = 4163,
};
// The list texts are loaded as base plus index, so each group must keep consecutive numbers in the
// order of the list entries: depths run from 5282 to 5286.
constexpr UINT STR_KINDS = 5280;   // two
constexpr UINT STR_DEPTHS = 5282;  // five
constexpr UINT STR_UNNAMED = 6560;
constexpr int KINDS = 2, DEPTHS = 5;
// This is a position in the kind list, compared directly with the list's selection.
constexpr int KIND_NO_DEPTH = 1;  // a preview kind without depth or resolution
constexpr int MIN_POINTS = 3;
constexpr double RESOLUTION_MIN = 1, RESOLUTION_MAX = 400;

int Setting(UINT key, int value) {
  return IniGetInt(ResLoadString(STR_SECTION), ResLoadString(key), value);
}

// A collection the output can be clipped to: one path of three points or more.
bool Usable(const CPathCollection* collection) {
  for (const CPathPoints* p = collection->paths; p; p = p->next)
    if (p->count >= MIN_POINTS) return true;
  return false;
}

}  // namespace

CExportOptionsDlg::CExportOptionsDlg(int hasMask, CObList* pathList, int clipPathIndex, HWND parent)
    : m_parent(parent), m_hasMask(hasMask), m_pathList(pathList), m_clipPathIndex(clipPathIndex) {
  m_includePreview = Setting(KEY_PREVIEW, 0);
  m_previewKind = Setting(KEY_KIND, 0);
  m_previewDepth = Setting(KEY_DEPTH, 4);
  m_previewResolution = Setting(KEY_RESOLUTION, 72);
  m_clipOutput = Setting(KEY_CLIP, 0);
  // The setting holds the opposite of the member: a stored 0, also the default, turns the option
  // on. Store inverts it again, so both places must change together.
  m_clipOption = Setting(KEY_CLIP_OPTION, 0) ? 0 : 1;
  // The class stays registered for the life of this object, which covers the dialog; the
  // destructor undoes it only if it succeeded.
  m_registered = VfRegisterClass();
}

CExportOptionsDlg::~CExportOptionsDlg() {
  if (m_registered) VfUnregisterClass();
}

INT_PTR CExportOptionsDlg::DoModal() {
  // This comes before the branch so that both the silent and the interactive way start from the
  // same adjusted choices.
  TakeStartingChoice();
  // With no one to answer, the choices the dialog opens with are taken as its OK takes them.
  if (!FltOptionsMayAsk()) {
    Store();
    return IDOK;
  }
  // The object travels as the dialog's parameter and reaches Proc with WM_INITDIALOG. The call is
  // modal, so the object outlives the window.
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_EXPORT_OPTIONS), m_parent,
                         Proc, LPARAM(this));
}

std::vector<int> CExportOptionsDlg::OfferedPaths() const {
  std::vector<int> offered;
  // The results are positions in the whole collection list, not a running count: if the second of
  // three collections has no usable path, they are 0 and 2. The walk ends at the first null entry,
  // and without a list nothing is offered.
  for (int i = 0; m_pathList; ++i) {
    const CPathCollection* collection = CPathCollectionList::GetAt(m_pathList, i);
    if (collection == nullptr) break;
    if (Usable(collection)) offered.push_back(i);
  }
  return offered;
}

void CExportOptionsDlg::TakeStartingChoice() {
  const std::vector<int> offered = OfferedPaths();
  m_hasPaths = !offered.empty();
  if (std::find(offered.begin(), offered.end(), m_clipPathIndex) == offered.end()) m_clipPathIndex = 0;
  // 0 stands for the mask, 1 for a path and -1 for neither; a mask takes precedence when both
  // exist. The stored source is not consulted.
  m_clipSource = m_hasMask ? 0 : m_hasPaths ? 1 : -1;
  if (!m_hasMask && !m_hasPaths) m_clipOutput = 0;
  // A stored resolution may lie outside the field's range: 1000 becomes 400 and 0 becomes 1.
  m_previewResolution = std::clamp(m_previewResolution, int(RESOLUTION_MIN), int(RESOLUTION_MAX));
}

void CExportOptionsDlg::FillLists() {
  for (int i = 0; i < KINDS; ++i)
    SendDlgItemMessageA(m_hWnd, ID_KIND, CB_ADDSTRING, 0, LPARAM(ResLoadString(STR_KINDS + i)));
  for (int i = 0; i < DEPTHS; ++i)
    SendDlgItemMessageA(m_hWnd, ID_DEPTH, CB_ADDSTRING, 0, LPARAM(ResLoadString(STR_DEPTHS + i)));
  for (int i : OfferedPaths()) {
    const char* name = CPathCollectionList::GetAt(m_pathList, i)->GetName().GetString();
    const LRESULT item = SendDlgItemMessageA(m_hWnd, ID_PATHS, CB_ADDSTRING, 0,
                                             LPARAM(*name ? name : ResLoadString(STR_UNNAMED)));
    // Each entry carries its collection's position, because entry numbers differ from it as soon
    // as a collection is left out. Reading and selecting both go through this value.
    SendDlgItemMessageA(m_hWnd, ID_PATHS, CB_SETITEMDATA, WPARAM(item), LPARAM(i));
  }
}

void CExportOptionsDlg::Enable(int id, bool enable) { EnableWindow(GetDlgItem(m_hWnd, id), enable); }

void CExportOptionsDlg::EnableClipControls() {
  Enable(ID_CLIP_OPTION, m_clipOutput);
  Enable(ID_CLIP_MASK, m_clipOutput && m_hasMask);
  Enable(ID_CLIP_PATHS, m_clipOutput && m_hasPaths);
  // The path list needs all three: clipping on, paths present and paths chosen as the source. With
  // the mask chosen, both source buttons may be enabled while the list stays disabled.
  Enable(ID_PATHS, m_clipOutput && m_hasPaths && m_clipSource == 1);
}

void CExportOptionsDlg::OnInitDialog() {
  // The lists must be filled before WriteControls, which selects entries in them.
  FillLists();
  VfAttach(m_hWnd, ID_RESOLUTION, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
  VfSetLimits(m_hWnd, ID_RESOLUTION, RESOLUTION_MIN, RESOLUTION_MAX, m_previewResolution, nullptr,
              UNIT_COUNT_WHOLE, 0, 1.0, UNIT_COUNT_WHOLE);
  VfSetRounding(m_hWnd, ID_RESOLUTION, 0);
  const bool depthApplies = m_includePreview && m_previewKind != KIND_NO_DEPTH;
  Enable(ID_KIND, m_includePreview);
  Enable(ID_DEPTH, depthApplies);
  VfEnable(m_hWnd, ID_RESOLUTION, depthApplies);
  // With nothing to clip to, the check box itself is disabled; TakeStartingChoice has already
  // cleared m_clipOutput, so EnableClipControls disables the rest.
  if (!m_hasMask && !m_hasPaths) Enable(ID_CLIP, false);
  EnableClipControls();
  WriteControls();
}

void CExportOptionsDlg::ReadControls() {
  m_includePreview = IsDlgButtonChecked(m_hWnd, ID_PREVIEW) == BST_CHECKED;
  m_previewKind = int(SendDlgItemMessageA(m_hWnd, ID_KIND, CB_GETCURSEL, 0, 0));
  m_previewDepth = int(SendDlgItemMessageA(m_hWnd, ID_DEPTH, CB_GETCURSEL, 0, 0));
  m_previewResolution = int(VfGetValue(m_hWnd, ID_RESOLUTION, UNIT_COUNT_WHOLE));
  m_clipOutput = IsDlgButtonChecked(m_hWnd, ID_CLIP) == BST_CHECKED;
  m_clipSource = IsDlgButtonChecked(m_hWnd, ID_CLIP_MASK) == BST_CHECKED    ? 0
                 : IsDlgButtonChecked(m_hWnd, ID_CLIP_PATHS) == BST_CHECKED ? 1
                                                                            : -1;
  const LRESULT path = SendDlgItemMessageA(m_hWnd, ID_PATHS, CB_GETCURSEL, 0, 0);
  // With no entry selected CB_GETCURSEL returns -1, and the earlier path index is kept.
  if (path >= 0) m_clipPathIndex = int(SendDlgItemMessageA(m_hWnd, ID_PATHS, CB_GETITEMDATA, WPARAM(path), 0));
  m_clipOption = IsDlgButtonChecked(m_hWnd, ID_CLIP_OPTION) == BST_CHECKED;
}

void CExportOptionsDlg::WriteControls() {
  CheckDlgButton(m_hWnd, ID_PREVIEW, m_includePreview ? BST_CHECKED : BST_UNCHECKED);
  SendDlgItemMessageA(m_hWnd, ID_KIND, CB_SETCURSEL, WPARAM(m_previewKind), 0);
  SendDlgItemMessageA(m_hWnd, ID_DEPTH, CB_SETCURSEL, WPARAM(m_previewDepth), 0);
  VfSetValue(m_hWnd, ID_RESOLUTION, m_previewResolution, UNIT_COUNT_WHOLE);
  CheckDlgButton(m_hWnd, ID_CLIP, m_clipOutput ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, ID_CLIP_MASK, m_clipSource == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, ID_CLIP_PATHS, m_clipSource == 1 ? BST_CHECKED : BST_UNCHECKED);
  const int items = int(SendDlgItemMessageA(m_hWnd, ID_PATHS, CB_GETCOUNT, 0, 0));
  // The entry is found by the collection position it carries. If none matches, nothing is
  // selected, and a later ReadControls leaves m_clipPathIndex alone.
  for (int i = 0; i < items; ++i)
    if (int(SendDlgItemMessageA(m_hWnd, ID_PATHS, CB_GETITEMDATA, WPARAM(i), 0)) == m_clipPathIndex)
      SendDlgItemMessageA(m_hWnd, ID_PATHS, CB_SETCURSEL, WPARAM(i), 0);
  CheckDlgButton(m_hWnd, ID_CLIP_OPTION, m_clipOption ? BST_CHECKED : BST_UNCHECKED);
}

void CExportOptionsDlg::OnOK() {
  ReadControls();
  Store();
  EndDialog(m_hWnd, IDOK);
}

void CExportOptionsDlg::Store() const {
  const char* section = ResLoadString(STR_SECTION);
  // The copy keeps the section name independent of the ResLoadString calls in the loop below.
  const std::string sectionName = section;
  const struct {
    UINT key;
    int value;
  } values[] = {{KEY_PREVIEW, m_includePreview}, {KEY_KIND, m_previewKind},
                {KEY_DEPTH, m_previewDepth},     {KEY_RESOLUTION, m_previewResolution},
                {KEY_CLIP, m_clipOutput},        {KEY_CLIP_SOURCE, m_clipSource},
                {KEY_PATH_INDEX, m_clipPathIndex}, {KEY_CLIP_OPTION, m_clipOption ? 0 : 1}};
  for (const auto& v : values) IniSetInt(sectionName.c_str(), ResLoadString(v.key), v.value);
}

void CExportOptionsDlg::OnCommand(int id, int code) {
  if (id == IDOK) return OnOK();
  if (id == IDCANCEL) {
    EndDialog(m_hWnd, IDCANCEL);
    return;
  }
  const bool clicked = code == BN_CLICKED;
  // Only clicks on the preview and clip controls and a new choice of kind affect what is enabled.
  // Other notifications end here, and their values are picked up at the next ReadControls.
  if (!(clicked && (id == ID_PREVIEW || id == ID_CLIP || id == ID_CLIP_MASK || id == ID_CLIP_PATHS)) &&
      !(code == CBN_SELCHANGE && id == ID_KIND))
    return;
  // The members must match the controls before the cases below use them. This changes only the
  // object; the settings are written by Store.
  ReadControls();
  switch (id) {
    case ID_PREVIEW:
      Enable(ID_KIND, m_includePreview);
      Enable(ID_DEPTH, m_includePreview);
      VfEnable(m_hWnd, ID_RESOLUTION, m_includePreview);
      break;
    case ID_KIND:
      Enable(ID_DEPTH, m_previewKind != KIND_NO_DEPTH);
      VfEnable(m_hWnd, ID_RESOLUTION, m_previewKind != KIND_NO_DEPTH);
      break;
    case ID_CLIP: EnableClipControls(); break;
    // The path list follows the source buttons, which can be clicked only while clipping is on.
    case ID_CLIP_MASK: Enable(ID_PATHS, false); break;
    case ID_CLIP_PATHS: Enable(ID_PATHS, m_hasPaths); break;
    default: break;
  }
}

INT_PTR CALLBACK CExportOptionsDlg::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages can arrive before WM_INITDIALOG, when no object is attached yet; self is then null,
  // hence the test before OnCommand.
  auto* self = reinterpret_cast<CExportOptionsDlg*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<CExportOptionsDlg*>(lParam);
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    // The handle is set before OnInitDialog, since the control helpers it calls all go through
    // m_hWnd.
    self->m_hWnd = dialog;
    self->OnInitDialog();
    // TRUE lets the system give the focus to the first control.
    return TRUE;
  }
  if (message == WM_COMMAND && self) {
    self->OnCommand(LOWORD(wParam), HIWORD(wParam));
    return TRUE;
  }
  return FALSE;
}
