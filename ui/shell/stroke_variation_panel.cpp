/*
 * Moves the pen-pressure settings between three places: the panel's controls, the members (rows,
 * flags, toolId, presetName), and the tool state or the preset library. UpdateData(TRUE) carries
 * controls to members and UpdateData(FALSE) carries members to controls. Apply, SavePreset and
 * LoadPreset then work between the members and the outside. An entry of the preset list keeps its
 * library index as item data, since its place in the list may differ. The enabled state of the
 * Apply button doubles as the mark of changes not yet applied, which Close looks at.
 */
#include "ui/shell/stroke_variation_panel.h"

#include <algorithm>
#include <cstring>

#include "document/tool_ids.h"
#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/push_button.h"
#include "foundation/units.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/msg_map.h"
#include "effects/grid_columns.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"
#include "ui/controls/grid_check_column.h"
#include "ui/shell/message_boxes.h"
#include "ui/shell/preset_name_dlg.h"
#include "ui/shell/tools.h"

namespace {

constexpr UINT STR_REPLACE = 1360;
constexpr UINT STR_APPLY_CHANGES = 1361;
constexpr UINT STR_DELETE_ALL = 1362;
constexpr UINT STR_WRITE_FAILED = 2084;
constexpr UINT STR_NAME_RESERVED = 2085;
constexpr UINT STR_LIBRARY_FULL = 38983;  // ID_STR_STROKE_LIBRARY_FULL
constexpr UINT STR_BAD_NAME = 38984;      // ID_STR_STROKE_PRESET_NAME
constexpr UINT STR_ON_TITLE = 4205;
constexpr UINT STR_VALUE_TITLE = 4206;
constexpr UINT STR_FIRST_LABEL = 4207;
constexpr UINT STR_TOOL_NAME_END = 4218;
constexpr int ON_WIDTH = 100, VALUE_WIDTH = 176;
constexpr DWORD MENU_BUTTON_STATE = PBS_RIGHT | PBS_FIREONPRESS;
// The grid has saved an edit of the value column (row in lParam).
constexpr UINT MSG_VALUE_EDITED = WM_USER + 0x151;

// The on/off column: each row's box with the setting's name after it.
class CSettingColumn : public CCheckColumn {
 public:
  // The box is centred in the cell's height. A row beyond the labels still gets its box, only
  // without text.
  void DrawCell(HDC dc, int row, int x, int y) override {
    if (!HasRow(row)) return;
    RECT cell;
    CellRect(x, y, &cell);
    const int top = (cell.top + cell.bottom - BOX) / 2;
    RECT box = {cell.left + marginX, top, cell.left + marginX + BOX, top + BOX};
    DrawFrameControl(dc, &box, DFC_BUTTON,
                     DFCS_BUTTONCHECK | (checked[size_t(row)] ? DFCS_CHECKED : 0));
    if (size_t(row) >= labels.size()) return;
    RECT text = {box.right + 2 * marginX, cell.top, cell.right - marginX, cell.bottom};
    const int mode = SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, labels[size_t(row)].c_str(), -1, &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetBkMode(dc, mode);
  }
  // Measured with the grid's font, because a fresh DC starts with the system font and would give
  // other widths.
  int PreferredWidth() override {
    int widest = 0;
    const HDC dc = ::GetDC(grid->m_hWnd);
    const HGDIOBJ old = grid->font ? SelectObject(dc, grid->font) : 0;
    for (const std::string& label : labels) {
      SIZE size = {};
      GetTextExtentPoint32A(dc, label.c_str(), int(label.size()), &size);
      widest = std::max<int>(widest, size.cx);
    }
    if (old) SelectObject(dc, old);
    ::ReleaseDC(grid->m_hWnd, dc);
    // The four margins match DrawCell: one before the box, two between box and text, one after the
    // text.
    return 4 * marginX + BOX + widest;
  }

  std::vector<std::string> labels;
};

// A tool's name for the list: its command string after the line break, ended after the
// string 4218 when more text follows it.
std::string ToolName(int id) {
  // A string without a line break yields an empty name, which makes FillTools leave that tool out.
  // The end string itself stays in the name: found at position 10 with length 1, it cuts the text
  // to 11 characters.
  std::string text = ResLoadString(UINT(id));
  const size_t line = text.find('\n');
  if (line == std::string::npos) return std::string();
  text.erase(0, line + 1);
  const std::string end = ResLoadString(STR_TOOL_NAME_END);
  const size_t at = end.empty() ? std::string::npos : text.find(end);
  if (at != std::string::npos && at + end.size() < text.size()) text.resize(at + end.size());
  return text;
}

// Gives an empty string for an entry the list does not have, as the length query then returns
// CB_ERR.
std::string ComboText(HWND combo, int entry) {
  const LRESULT n = ::SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(entry), 0);
  if (n == CB_ERR || n < 0) return std::string();
  // The length reported leaves out the terminating null that CB_GETLBTEXT writes, hence one byte
  // more; the resize below drops it again.
  std::string text(size_t(n) + 1, '\0');
  ::SendMessageA(combo, CB_GETLBTEXT, WPARAM(entry), LPARAM(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

void Say(UINT id) { MsgWarning(ResLoadString(id)); }

}  // namespace

BEGIN_MESSAGE_MAP(CStrokeVariationDlg, CAppDialog)
  ON_MESSAGE(MSG_VALUE_EDITED, &CStrokeVariationDlg::OnValueEdited)
END_MESSAGE_MAP()

CStrokeVariationDlg::CStrokeVariationDlg() : CAppDialog(DLG_STROKE_VARIATION, nullptr) {
  // The labels are consecutive strings, so row 0 takes 4207 and row 8 takes 4215.
  for (int i = 0; i < SV_ROWS; ++i) rowLabels[i] = ResLoadString(STR_FIRST_LABEL + UINT(i));
  OpenLibrary();
}

CStrokeVariationDlg::~CStrokeVariationDlg() {
  // Done in this destructor's body, where virtual calls made while the window goes down still
  // reach this class's overrides and the members still exist.
  if (m_hWnd) DestroyWindow();
}

BOOL CStrokeVariationDlg::CreatePanel(CWnd* parent) {
  // The constructor passed no parent, so it is set here before the window is made.
  m_pParentWnd = parent;
  if (!Create(DLG_STROKE_VARIATION, parent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

// Runs in the constructor so that libraryPath is set before OnInitDialog lists the presets.
void CStrokeVariationDlg::OpenLibrary() {
  libraryPath = StrokeLibraryPath();
  StrokeLibraryOpen(libraryPath);
}

BOOL CStrokeVariationDlg::OnInitDialog() {
  // The grid: the on/off column with the settings' names, then their amounts.
  auto made = std::make_unique<CGridWnd>();
  // If the control cannot be subclassed, grid stays null and the panel runs without it: FillGrid
  // and ReadGrid return at once and the rows keep the values they were loaded with.
  if (made->SubclassItem(SVD_GRID, this)) {
    grid = std::move(made);
    ValueGridItem amounts[SV_ROWS] = {};
    for (int i = 0; i < SV_ROWS; ++i) {
      const StrokeVariationLimits limits = StrokeVariationRowLimits(i);
      amounts[i] = {{0, UNIT_COUNT_WHOLE, 0}, {limits.min, limits.max, 1}};
    }
    GridColumnDesc descs[2] = {
        {nullptr, STR_ON_TITLE, ON_WIDTH, ON_WIDTH, GridColumnNew<CSettingColumn>, SV_ROWS,
         nullptr, 0, 0},
        {nullptr, STR_VALUE_TITLE, 50, VALUE_WIDTH, GridColumnNew<CValueGridColumn>, SV_ROWS,
         amounts, 0, 0},
    };
    // Both columns or none: the code elsewhere uses columns 0 and 1 without checking them. The
    // casts below rely on the order of the descriptors above.
    if (grid->AddColumns(2, descs) == 2) {
      auto* names = static_cast<CSettingColumn*>(grid->GetColumn(0));
      names->labels.assign(rowLabels, rowLabels + SV_ROWS);
      if (CValueField* field = static_cast<CValueGridColumn*>(grid->GetColumn(1))->valueField)
        field->SetStep(1, UNIT_COUNT_WHOLE);
    } else {
      grid.reset();
    }
  }
  // The members and both lists are filled before the base class call, because DoDataExchange can
  // only select a tool or preset that its list already holds.
  LoadFromToolState();
  FillTools();
  FillPresets();
  CAppDialog::OnInitDialog();
  if (grid) {
    const int automatic = grid->AutoSizeColumn(0, true);
    RECT client = {};
    ::GetClientRect(grid->m_hWnd, &client);
    grid->GetColumn(0)->SetWidth(automatic + 10);
    // The two widths add up to one pixel more than the client width: with a client of 300 and an
    // automatic width of 120 they are 130 and 171.
    grid->GetColumn(1)->SetWidth(client.right - automatic - 9);
    // The amounts end where the cells do, beside the scroll bar; the header follows.
    grid->DistributeWidths(GRID_FIT);
  }
  Enable(SVD_APPLY, false);
  // A name found in the list means the settings came from a stored preset, so there is nothing to
  // save yet.
  Enable(SVD_SAVE, FindPreset(presetName) < 0);
  DlgSetButtonState(m_hWnd, SVD_MENU, MENU_BUTTON_STATE);
  open = 1;
  return TRUE;
}

void CStrokeVariationDlg::DoDataExchange(CDataExchange* dx) {
  const HWND tools = ::GetDlgItem(m_hWnd, SVD_TOOLS), presets = ::GetDlgItem(m_hWnd, SVD_PRESETS);
  if (dx->m_bSaveAndValidate) {
    const LRESULT entry = ::SendMessageA(tools, CB_GETCURSEL, 0, 0);
    // With no tool selected, toolId keeps its earlier value.
    if (entry != CB_ERR) toolId = int32_t(::SendMessageA(tools, CB_GETITEMDATA, WPARAM(entry), 0));
    char name[RES_STRING_MAX] = "";
    ::GetWindowTextA(presets, name, sizeof name);
    presetName = name;
    ReadGrid();
    return;
  }
  const LRESULT count = ::SendMessageA(tools, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i)
    if (::SendMessageA(tools, CB_GETITEMDATA, WPARAM(i), 0) == toolId)
      ::SendMessageA(tools, CB_SETCURSEL, WPARAM(i), 0);
  // The text is set after the selection, so a name without an entry, such as the unnamed text,
  // still goes to the control.
  const int entry = FindPreset(presetName);
  if (entry >= 0) ::SendMessageA(presets, CB_SETCURSEL, WPARAM(entry), 0);
  ::SetWindowTextA(presets, presetName.c_str());
  // On the way to the controls flags decides and the rows' on fields follow it; in ReadGrid flags
  // is built from the cells instead.
  for (int i = 0; i < SV_ROWS; ++i) rows[i].on = (flags >> i) & 1;
  FillGrid();
}

void CStrokeVariationDlg::LoadFromToolState() {
  TakeSettings(StrokeVariationFromState(*GetToolState()));
  presetName = StrokeVariationLastPreset();
}

// Built from the members alone, so whatever is still only in the controls is missed unless
// UpdateData(TRUE) ran before, as Apply and SavePreset do.
StrokeVariation CStrokeVariationDlg::Settings() const {
  StrokeVariation v = {{}, flags, toolId};
  for (int i = 0; i < SV_ROWS; ++i) v.values[i] = rows[i].value;
  return v;
}

// Changes the members only; LoadPreset and Reset follow it with UpdateData(FALSE) to show the
// result. Flags of 5, for example, turn on rows 0 and 2.
void CStrokeVariationDlg::TakeSettings(const StrokeVariation& v) {
  for (int i = 0; i < SV_ROWS; ++i) {
    const StrokeVariationLimits limits = StrokeVariationRowLimits(i);
    rows[i] = {v.values[i], UNIT_COUNT_WHOLE, int32_t((v.flags >> i) & 1), limits.min,
               limits.max};
  }
  flags = v.flags;
  toolId = v.toolId;
}

void CStrokeVariationDlg::FillGrid() {
  if (!grid) return;
  for (int i = 0; i < SV_ROWS; ++i) {
    const int32_t on = rows[i].on;
    grid->SetCellValue(0, i, &on);
    const ValueGridItem item = {{rows[i].value, rows[i].unit, 0}, {rows[i].min, rows[i].max, 1}};
    grid->SetCellValue(1, i, &item);
  }
  grid->InvalidateAll(FALSE);
}

void CStrokeVariationDlg::ReadGrid() {
  if (!grid) return;
  // An open edit is ended before any cell is read, since its value reaches the cell only when the
  // grid saves it.
  grid->EndEdit(true);
  flags = 0;
  for (int i = 0; i < SV_ROWS; ++i) {
    rows[i].on = grid->GetCellValue(0, i) != 0;
    // Holds the amount to the row's limits: 150 in row 4, whose limits are -100 and 100, becomes
    // 100.
    rows[i].value = std::clamp(grid->GetCellValue(1, i), double(rows[i].min), double(rows[i].max));
    if (rows[i].on) flags |= 1u << i;
  }
}

void CStrokeVariationDlg::FillTools() {
  const HWND tools = ::GetDlgItem(m_hWnd, SVD_TOOLS);
  ::SendMessageA(tools, CB_RESETCONTENT, 0, 0);
  // Ids without a name and the two skipped here leave gaps, so a list position says nothing about
  // the tool; the id travels as item data.
  for (int id = TOOL_FIRST; id <= TOOL_LAST; ++id) {
    if (id == 34519 || id == 34520) continue;
    const std::string name = ToolName(id);
    if (name.empty()) continue;
    const LRESULT entry = ::SendMessageA(tools, CB_ADDSTRING, 0, LPARAM(name.c_str()));
    if (entry >= 0) ::SendMessageA(tools, CB_SETITEMDATA, WPARAM(entry), LPARAM(id));
  }
}

void CStrokeVariationDlg::FillPresets() {
  const HWND presets = ::GetDlgItem(m_hWnd, SVD_PRESETS);
  ::SendMessageA(presets, CB_RESETCONTENT, 0, 0);
  const std::vector<std::string> names = StrokeLibraryNames(libraryPath);
  for (size_t i = 0; i < names.size(); ++i) {
    // An empty name is skipped but keeps its index: with the names "A", "" and "B", the entry for
    // "B" carries index 2 though only two entries are listed.
    if (names[i].empty()) continue;
    const LRESULT entry = ::SendMessageA(presets, CB_ADDSTRING, 0, LPARAM(names[i].c_str()));
    if (entry >= 0) ::SendMessageA(presets, CB_SETITEMDATA, WPARAM(entry), LPARAM(i));
  }
}

// CB_FINDSTRINGEXACT compares whole strings without regard to case, so "soft" finds "Soft".
// Starting from -1 searches the whole list. Before the window exists the answer is -1.
int CStrokeVariationDlg::FindPreset(const std::string& name) const {
  if (!m_hWnd || name.empty()) return -1;
  const LRESULT entry = ::SendDlgItemMessageA(m_hWnd, SVD_PRESETS, CB_FINDSTRINGEXACT, WPARAM(-1),
                                              LPARAM(name.c_str()));
  return entry == CB_ERR ? -1 : int(entry);
}

void CStrokeVariationDlg::Enable(int id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on); }

bool CStrokeVariationDlg::Enabled(int id) const {
  return ::IsWindowEnabled(::GetDlgItem(m_hWnd, id)) != 0;
}

void CStrokeVariationDlg::MarkEdited() {
  Enable(SVD_APPLY, true);
  Enable(SVD_SAVE, true);
  // Only a name that belongs to a stored preset is replaced; other text stays as it is. Save stays
  // enabled either way.
  if (FindPreset(presetName) >= 0) {
    presetName = StrokeVariationUnnamed();
    ::SetDlgItemTextA(m_hWnd, SVD_PRESETS, presetName.c_str());
  }
}

// Reads the controls first, then writes the tool state, because ToolDefaultsSave and
// RefreshCurrentTool come after and are meant to work with the new settings. Disabling Apply at
// the end keeps Close from asking about changes already handed over.
void CStrokeVariationDlg::Apply() {
  UpdateData(TRUE);
  ToolState* state = GetToolState();
  StrokeVariationToState(Settings(), state);
  ToolDefaultsSave(state);
  StrokeVariationSetLastPreset(presetName);
  Enable(SVD_APPLY, false);
  RefreshCurrentTool();
}

void CStrokeVariationDlg::SelectPreset(int entry) {
  const HWND presets = ::GetDlgItem(m_hWnd, SVD_PRESETS);
  // Setting the selection from code sends no CBN_SELCHANGE, so the preset is loaded explicitly
  // below. With an empty list even entry 0 gives CB_ERR; the settings then stay and only the name
  // becomes unnamed.
  if (::SendMessageA(presets, CB_SETCURSEL, WPARAM(entry), 0) == CB_ERR) {
    presetName = StrokeVariationUnnamed();
    ::SetWindowTextA(presets, presetName.c_str());
    return;
  }
  // Taken from the list entry, as the combo's own text may not yet be updated while CBN_SELCHANGE
  // is handled.
  presetName = ComboText(presets, entry);
  LoadPreset();
}

void CStrokeVariationDlg::LoadPreset() {
  TakeSettings(StrokeLibraryRead(libraryPath, presetName));
  // The tool state does not have these settings yet, so Apply is on; they equal the stored preset,
  // so Save is off.
  Enable(SVD_APPLY, true);
  Enable(SVD_SAVE, false);
  UpdateData(FALSE);
}

void CStrokeVariationDlg::SavePreset() {
  // Tested before the prompt, so a full library also takes no replacement of an existing preset.
  if (StrokeLibraryFull(libraryPath)) return Say(STR_LIBRARY_FULL);
  // Brings the grid's and the tool list's current contents into the members that WritePreset
  // stores.
  UpdateData(TRUE);
  std::string name = presetName;
  for (;;) {
    CPresetNameDlg prompt(DLG_STROKE_PRESET_NAME, SVD_NAME, &name, SV_NAME_MAX, this);
    if (prompt.DoModal() != IDOK) return;
    // StrokeVariationNameValid refuses this text too; testing it first gives it a message of its
    // own.
    if (name == StrokeVariationUnnamed()) {
      Say(STR_NAME_RESERVED);
      continue;
    }
    if (!StrokeVariationNameValid(name)) {
      Say(STR_BAD_NAME);
      continue;
    }
    const HWND presets = ::GetDlgItem(m_hWnd, SVD_PRESETS);
    int entry = FindPreset(name), index = -1;
    // A new name goes into the library index first, because StrokeLibraryWrite stores only under
    // an index that already holds the name. The index returned becomes the entry's item data.
    if (entry < 0) {
      if (!AddPreset(name, &index)) return Say(STR_WRITE_FAILED);
      entry = int(::SendMessageA(presets, CB_ADDSTRING, 0, LPARAM(name.c_str())));
      ::SendMessageA(presets, CB_SETITEMDATA, WPARAM(entry), LPARAM(index));
    } else {
      const int answer = MsgYesNoCancel(ResLoadString(STR_REPLACE));
      // No returns to the prompt with the typed name still in it; Cancel gives up the save.
      if (answer == IDNO) continue;
      if (answer != IDYES) return;
      index = int(::SendMessageA(presets, CB_GETITEMDATA, WPARAM(entry), 0));
      // The list search ignores case, so the stored spelling replaces the typed one; the library
      // entry at this index is written under its own name.
      name = ComboText(presets, entry);
    }
    if (!WritePreset(name, index)) return Say(STR_WRITE_FAILED);
    ::SendMessageA(presets, CB_SETCURSEL, WPARAM(entry), 0);
    presetName = name;
    Enable(SVD_APPLY, true);
    Enable(SVD_SAVE, false);
    return;
  }
}

bool CStrokeVariationDlg::AddPreset(const std::string& name, int* index) {
  return StrokeLibraryAdd(libraryPath, name, index);
}

bool CStrokeVariationDlg::WritePreset(const std::string& name, int index) {
  return StrokeLibraryWrite(libraryPath, name, index, Settings());
}

// Removes the preset from the library and renumbers the list, but leaves the entry itself for the
// caller to delete. Deleting index 1 of 0..3 turns the item data 2 and 3 into 1 and 2. When the
// library refuses, nothing in the list changes.
bool CStrokeVariationDlg::DeletePreset(int index) {
  if (!StrokeLibraryDelete(libraryPath, index)) return false;
  // The later presets moved down by one in the index.
  const HWND presets = ::GetDlgItem(m_hWnd, SVD_PRESETS);
  const LRESULT count = ::SendMessageA(presets, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT data = ::SendMessageA(presets, CB_GETITEMDATA, WPARAM(i), 0);
    if (data > index) ::SendMessageA(presets, CB_SETITEMDATA, WPARAM(i), data - 1);
  }
  return true;
}

void CStrokeVariationDlg::DeleteSelectedPreset() {
  const int entry = FindPreset(presetName);
  if (entry < 0) return;
  const HWND presets = ::GetDlgItem(m_hWnd, SVD_PRESETS);
  // A preset the library refuses to delete keeps its entry. In either case the first entry is then
  // selected and its settings loaded.
  if (DeletePreset(int(::SendMessageA(presets, CB_GETITEMDATA, WPARAM(entry), 0))))
    ::SendMessageA(presets, CB_DELETESTRING, WPARAM(entry), 0);
  SelectPreset(0);
}

void CStrokeVariationDlg::DeleteAllPresets() {
  if (MsgYesNo(ResLoadString(STR_DELETE_ALL)) != IDYES) return;
  const HWND presets = ::GetDlgItem(m_hWnd, SVD_PRESETS);
  // Goes from the last entry to the first, so deleting an entry does not move those still to come.
  // The index is read anew at each step because DeletePreset renumbers the rest. Protected presets
  // remain.
  for (int entry = int(::SendMessageA(presets, CB_GETCOUNT, 0, 0)) - 1; entry >= 0; --entry)
    if (DeletePreset(int(::SendMessageA(presets, CB_GETITEMDATA, WPARAM(entry), 0))))
      ::SendMessageA(presets, CB_DELETESTRING, WPARAM(entry), 0);
  SelectPreset(0);
}

// Changes the panel only; the tool state keeps its settings until Apply.
void CStrokeVariationDlg::Reset() {
  TakeSettings(StrokeVariationReset());
  UpdateData(FALSE);
  MarkEdited();
}

void CStrokeVariationDlg::ShowPresetMenu() {
  const HMENU menu = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(MENU_STROKE_PRESETS));
  if (!menu) return;
  const HMENU popup = GetSubMenu(menu, 0);
  const int entry = FindPreset(presetName);
  const bool deletable = entry >= 0 && !StrokeLibraryProtected(libraryPath, presetName);
  // Delete needs a name that is in the list and is not protected; the unnamed state greys it.
  EnableMenuItem(popup, SVD_CMD_DELETE, MF_BYCOMMAND | (deletable ? MF_ENABLED : MF_GRAYED));
  RECT button = {};
  ::GetWindowRect(::GetDlgItem(m_hWnd, SVD_MENU), &button);
  // Without TPM_RETURNCMD the choice comes back as WM_COMMAND to this window and is handled in
  // OnCommand.
  TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.right, button.top, 0, m_hWnd,
                 nullptr);
  // Destroying the loaded menu takes its submenu with it, so popup needs no call of its own.
  DestroyMenu(menu);
}

BOOL CStrokeVariationDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  switch (id) {
    case SVD_APPLY: Apply(); return TRUE;
    case SVD_SAVE: SavePreset(); return TRUE;
    case SVD_MENU: ShowPresetMenu(); return TRUE;
    case SVD_CMD_DELETE: DeleteSelectedPreset(); return TRUE;
    case SVD_CMD_DELETE_ALL: DeleteAllPresets(); return TRUE;
    case SVD_CMD_RESET: Reset(); return TRUE;
    case SVD_TOOLS:
      if (code == CBN_SELCHANGE) {
        // Brings the chosen tool into toolId before the settings are marked as edited.
        UpdateData(TRUE);
        MarkEdited();
        return TRUE;
      }
      break;
    case SVD_PRESETS:
      if (code == CBN_SELCHANGE) {
        SelectPreset(int(::SendDlgItemMessageA(m_hWnd, SVD_PRESETS, CB_GETCURSEL, 0, 0)));
        return TRUE;
      }
      break;
    default: break;
  }
  return CAppDialog::OnCommand(wParam, lParam);
}

BOOL CStrokeVariationDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* note = reinterpret_cast<const GridNotify*>(lParam);
  // Row and column are read only after the sender proves to be the grid; other notifications go to
  // the base class.
  if (!note || !grid || note->window != grid->m_hWnd)
    return CAppDialog::OnNotify(wParam, lParam, result);
  *result = 0;
  const int row = note->row;
  if (row < 0 || row >= SV_ROWS) return TRUE;
  if (note->code == UINT(GN_CELLCHANGED) && note->column == 0) {
    rows[row].on = grid->GetCellValue(0, row) != 0;
    // Sets or clears just this row's bit: turning row 2 on takes flags from 1 to 5, turning it off
    // takes them back to 1.
    flags = rows[row].on ? flags | (1u << row) : flags & ~(1u << row);
    MarkEdited();
  } else if (note->code == UINT(GN_ENDEDIT) && note->column == 1) {
    // The cell holds the edit once the grid has saved it.
    ::PostMessageA(m_hWnd, MSG_VALUE_EDITED, 0, LPARAM(row));
  }
  return TRUE;
}

LRESULT CStrokeVariationDlg::OnValueEdited(WPARAM, LPARAM lParam) {
  const int row = int(lParam);
  // The message was posted, so the grid may be gone by the time it arrives.
  if (!grid || row < 0 || row >= SV_ROWS) return 0;
  const double value = grid->GetCellValue(1, row);
  // Ending an edit without changing the amount leaves the preset name and the buttons alone.
  if (value == rows[row].value) return 0;
  rows[row].value = value;
  // In a row that is off, a new amount is kept but does not mark the settings as edited.
  if (rows[row].on) MarkEdited();
  return 0;
}

void CStrokeVariationDlg::OnOK() { Close(); }

void CStrokeVariationDlg::OnCancel() { Close(); }

void CStrokeVariationDlg::Close() {
  // Apply reads the controls, so the question comes before the grid and the window are destroyed.
  if (Enabled(SVD_APPLY) && MsgYesNo(ResLoadString(STR_APPLY_CHANGES)) == IDYES) Apply();
  if (grid) {
    if (grid->m_hWnd) grid->DestroyWindow();
    grid.reset();
  }
  DestroyWindow();
}

// Also covers a window destroyed without Close, as from the destructor; after Close the grid is
// already null and the reset does nothing. The object itself is not deleted here, as the
// application owns it.
void CStrokeVariationDlg::PostNcDestroy() {
  grid.reset();
  open = 0;
}
