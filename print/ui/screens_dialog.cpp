/*
 * Edits the screen angle, frequency and overprint flags of a print job's plates, from preset files
 * or by typing. Choices flow downward: the preset decides the resolutions, the resolution decides
 * the rulings, and the ruling writes values into the job's plate list, from which the rows and
 * fields are shown. Edits reach the job at once, so a copy taken at the start lets Cancel put old
 * values back. A typed angle or frequency makes the choice custom, found by comparing the plate
 * with the values last shown. The dialog object lives from WM_INITDIALOG to WM_DESTROY.
 */
#include "print/ui/screens_dialog.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/app_handles.h"
#include "foundation/memory/mem_block.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_kit.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/base/msgbox_codes.h"
#include "platform/base/codepage.h"
#include "platform/comctl/header.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "print/plate_list.h"
#include "print/postscript/ps_plate_names.h"
#include "print/postscript/tex_file.h"
#include "print/print_job.h"
#include "print/print_strings.h"
#include "print/screen_presets.h"
#include "print/ui/dialog_help.h"
#include "print/ui/plate_list_box.h"
#include "print/ui/preview_repaint.h"
#include "print/ui/print_options_dialog.h"

namespace {

constexpr UINT PRN_STR_PRINTER_DEFAULT = 12449;
constexpr UINT PRN_STR_NO_PRESETS = 12450;
constexpr UINT PRN_STR_PRESET_MISSING = 12451;  // takes the preset's name (%s)
constexpr UINT PRN_STR_SCREEN_TYPES = 12452;    // three built-in types
constexpr UINT PRN_STR_CUSTOM = 12460;
constexpr UINT PRN_STR_BAD_ANGLE = 12463;
constexpr UINT PRN_STR_BAD_FREQUENCY = 12464;
constexpr UINT PRN_STR_BAD_SCREENS = 35310;     // ID_STR_SCREENS_BAD_BOTH
constexpr UINT PRN_STR_PLATE_LABEL = 12623;     // takes the plate's name (%s)
constexpr int ID_HELP_BUTTON = 9;
// Types 0 to 2 are built in and equal their combo index. Type 3 stands for any named definition,
// told apart by the atom in screenDefinition.
constexpr int kBuiltInTypes = 3, kNamedType = 3;
constexpr int32_t kSecondAngle = 45000000;
constexpr double kAngleMin = -360, kAngleMax = 360, kFrequencyMin = 0;
constexpr int kDecimals = 4;

class CScreensDialog {
 public:
  CScreensDialog(HWND dialog, PrintJob* job) : m_dialog(dialog), m_job(job) {}
  ~CScreensDialog() { SavedScreensFree(&m_copy); }

  BOOL OnInit();
  BOOL OnCommand(int id, UINT code, HWND control);
  void OnDestroy();
  UiKit* Kit() const { return m_kit; }
  PrintJob* Job() const { return m_job; }

 private:
  // Locks the plate list and hands it out. A non-null result must be paired with Unlock; after
  // null, Unlock must not be called, since it goes through outputState.
  PlateListData* Plates() const;
  void Unlock() const { MemBlockUnlock(m_job->outputState->plateList); }
  int Selected(int id) const { return int(SendDlgItemMessageA(m_dialog, id, CB_GETCURSEL, 0, 0)); }
  // Preset combo indexes: 0 is the printer default, 1 to n are m_presets, and n + 1 is the custom
  // entry once it has been added. No selection (-1) counts as the default.
  bool IsDefault() const { return Selected(SCR_ID_PRESET) <= 0; }
  bool IsCustom() const { return m_customAdded && Selected(SCR_ID_PRESET) == int(m_presets.size()) + 1; }
  const ScreenPreset* Preset() const;
  void FillTypes();
  void FillPresets();
  void AddCustom();
  void FillResolutions(bool saved);
  void FillRulings(int index, bool apply);
  void ApplyChosen();
  void ApplyDefaults(double frequency);
  int SelectedPlate() const;
  void ShowPlate();
  bool ShownChanged() const;
  // The first failing plate from the last (-1 when all pass) and which tests failed.
  int CheckPlates(bool* badAngle, bool* badFrequency) const;
  bool ReportBadPlate();
  void OnPlateChange();
  void OnValueText(int id);
  void SetCustomFlags(uint32_t bits, bool on);
  void OnOk();
  void OnCancel();
  void Refresh();

  HWND m_dialog;
  PrintJob* m_job;
  // Zeroed until OnInit has taken the copy; while its plates are null, restoring changes nothing.
  SavedScreens m_copy = {};
  UiKit* m_kit = nullptr;
  std::vector<ScreenPreset> m_presets;
  std::string m_presetFile;
  bool m_customAdded = false;
  bool m_showing = false;  // the fields are being set, not typed
  // The plate last put in the fields, with its values at that moment: the baseline for
  // ShownChanged. It is -1 before the first plate is shown.
  int m_shownPlate = -1;
  double m_shownAngle = 0, m_shownFrequency = 0;
};

char g_helpFile[MAX_PATH];

CScreensDialog* DialogOf(HWND dialog) {
  return reinterpret_cast<CScreensDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

void AddString(HWND dialog, int id, const char* text) {
  SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, LPARAM(text));
}

void Message(const PrintJob* job, UINT textId) {
  ReportMessageBox(0, ResLoadString(textId), job->title, MB_OK | MB_ICONHAND | MB_TASKMODAL);
}

PlateListData* CScreensDialog::Plates() const {
  MemBlock* block = m_job->outputState ? m_job->outputState->plateList : nullptr;
  return block ? static_cast<PlateListData*>(MemBlockLock(block)) : nullptr;
}

// Combo entry i is m_presets[i - 1]. The default entry, the custom entry and no selection all give
// null. The pointer goes into the vector, so it holds only while m_presets is unchanged.
const ScreenPreset* CScreensDialog::Preset() const {
  const int i = Selected(SCR_ID_PRESET);
  return i >= 1 && i <= int(m_presets.size()) ? &m_presets[size_t(i - 1)] : nullptr;
}

// Adds the built-in types, then the named spot definitions, each with its atom as item data for
// OnOk to read back. The index starts at 3, so a wanted atom that is enumerated second selects
// entry 4. A named type whose atom is not enumerated leaves entry 0 selected.
void CScreensDialog::FillTypes() {
  for (int i = 0; i < kBuiltInTypes; ++i) AddString(m_dialog, SCR_ID_TYPE, ResLoadString(PRN_STR_SCREEN_TYPES + UINT(i)));
  struct Fill {
    HWND dialog;
    int selected, index;
    ATOM wanted;
  } fill = {m_dialog, m_job->screenType < kNamedType ? m_job->screenType : 0, kBuiltInTypes,
            m_job->screenType == kNamedType ? ATOM(m_job->screenDefinition) : ATOM(0)};
  TexEnumDefinitions(TEX_KIND_SPOT, [](ATOM atom, ATOM, const char* name, void* user) {
    auto* f = static_cast<Fill*>(user);
    const LRESULT i = SendDlgItemMessageA(f->dialog, SCR_ID_TYPE, CB_ADDSTRING, 0, LPARAM(name));
    if (i >= 0) SendDlgItemMessageA(f->dialog, SCR_ID_TYPE, CB_SETITEMDATA, WPARAM(i), LPARAM(atom));
    if (f->wanted && atom == f->wanted) f->selected = f->index;
    ++f->index;
    return 1;
  }, &fill);
  if (fill.selected < 0) fill.selected = 0;
  SendDlgItemMessageA(m_dialog, SCR_ID_TYPE, CB_SETCURSEL, WPARAM(fill.selected), 0);
}

// Must run after the presets are in the combo, because IsCustom expects this entry right behind
// them. The flag keeps it from being added twice.
void CScreensDialog::AddCustom() {
  if (m_customAdded) return;
  AddString(m_dialog, SCR_ID_PRESET, ResLoadString(PRN_STR_CUSTOM));
  m_customAdded = true;
}

void CScreensDialog::FillPresets() {
  AddString(m_dialog, SCR_ID_PRESET, ResLoadString(PRN_STR_PRINTER_DEFAULT));
  m_presets = ScrReadPresetList();
  if (m_presets.empty()) Message(m_job, PRN_STR_NO_PRESETS);
  for (const ScreenPreset& p : m_presets) AddString(m_dialog, SCR_ID_PRESET, p.text.c_str());
  int selected = m_job->screenPreset;
  // The job stores only an index. One beyond the list, such as 7 with five presets, is shown as
  // the custom entry at index 6.
  if (selected > int(m_presets.size())) {
    AddCustom();
    selected = int(m_presets.size()) + 1;
  }
  SendDlgItemMessageA(m_dialog, SCR_ID_PRESET, CB_SETCURSEL, WPARAM(selected < 0 ? 0 : selected), 0);
}

// Without a preset the combo holds just the job's dpiX. With one, the sections of its file are
// listed, and m_presetFile stays set for the ruling steps that follow. With saved, a valid index
// stored in the job wins over the match on dpiX.
void CScreensDialog::FillResolutions(bool saved) {
  SendDlgItemMessageA(m_dialog, SCR_ID_RESOLUTION, CB_RESETCONTENT, 0, 0);
  m_presetFile.clear();
  const ScreenPreset* preset = Preset();
  if (!preset) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(m_job->dpiX));
    AddString(m_dialog, SCR_ID_RESOLUTION, text);
    SendDlgItemMessageA(m_dialog, SCR_ID_RESOLUTION, CB_SETCURSEL, 0, 0);
    return;
  }
  m_presetFile = ScrFindPresetFile(preset->key);
  // The combo stays empty here, so FillRulings finds no resolution selected and returns before it
  // applies anything; the plates keep their values.
  if (m_presetFile.empty()) {
    std::string text(ResLoadString(PRN_STR_PRESET_MISSING));
    char formatted[512];
    std::snprintf(formatted, sizeof formatted, text.c_str(), preset->key.c_str());
    ReportMessageBox(0, formatted, m_job->title, MB_OK | MB_ICONHAND | MB_TASKMODAL);
    return;
  }
  const std::vector<std::string> sections = ScrPresetResolutions(m_presetFile);
  int selected = 0;
  for (size_t i = 0; i < sections.size(); ++i) {
    AddString(m_dialog, SCR_ID_RESOLUTION, sections[i].c_str());
    // atoi reads the number at the start of the section name: with dpiX 600 and sections 300, 600
    // and 1200, entry 1 is selected. Without a match entry 0 stays.
    if (std::atoi(sections[i].c_str()) == m_job->dpiX && selected == 0) selected = int(i);
  }
  if (saved && m_job->screenResolution >= 0 && m_job->screenResolution < int(sections.size()))
    selected = m_job->screenResolution;
  SendDlgItemMessageA(m_dialog, SCR_ID_RESOLUTION, CB_SETCURSEL, WPARAM(selected), 0);
}

void CScreensDialog::ApplyDefaults(double frequency) {
  if (PlateListData* d = Plates()) {
    ApplyScreenPreset(nullptr, nullptr, nullptr, d, frequency);
    Unlock();
  }
}

// The chosen preset line; the defaults for the printer's own entry; nothing for the custom
// entry.
void CScreensDialog::ApplyChosen() {
  if (IsCustom()) return;
  char ruling[256] = "";
  GetDlgItemTextA(m_dialog, SCR_ID_RULING, ruling, sizeof ruling);
  // For the printer default the ruling is a plain number that FillRulings wrote, so its text is
  // used rather than an index into a file's keys.
  if (!Preset()) {
    ApplyDefaults(std::atof(ruling));
    return;
  }
  const int r = Selected(SCR_ID_RESOLUTION), k = Selected(SCR_ID_RULING);
  if (m_presetFile.empty() || r < 0 || k < 0) return;
  // The lists are read from the file again, and each combo index is checked against the fresh
  // list, which may be shorter than when the combos were filled.
  const std::vector<std::string> sections = ScrPresetResolutions(m_presetFile);
  if (size_t(r) >= sections.size()) return;
  const std::vector<std::string> keys = ScrPresetRulings(m_presetFile, sections[size_t(r)]);
  if (size_t(k) >= keys.size()) return;
  if (PlateListData* d = Plates()) {
    ApplyScreenPreset(m_presetFile.c_str(), sections[size_t(r)].c_str(), keys[size_t(k)].c_str(), d, 0);
    Unlock();
  }
}

// Depends on the selected resolution, so FillResolutions must have run first. An index outside the
// new list, including -1, falls back to entry 0. With apply, the selection is then written into
// the plates.
void CScreensDialog::FillRulings(int index, bool apply) {
  const HWND rulings = GetDlgItem(m_dialog, SCR_ID_RULING);
  SendMessageA(rulings, CB_RESETCONTENT, 0, 0);
  if (Preset()) {
    const int r = Selected(SCR_ID_RESOLUTION);
    const std::vector<std::string> sections = ScrPresetResolutions(m_presetFile);
    if (r < 0 || size_t(r) >= sections.size()) return;
    const std::vector<std::string> keys = ScrPresetRulings(m_presetFile, sections[size_t(r)]);
    for (const std::string& key : keys) AddString(m_dialog, SCR_ID_RULING, key.c_str());
    SendMessageA(rulings, CB_SETCURSEL, WPARAM(index >= 0 && size_t(index) < keys.size() ? index : 0), 0);
  } else {
    // A job frequency of 0 falls back to the first plate's, rounded down: 94.87 is shown as 94.
    // For the default entry ApplyChosen reads this text back, so 94 is then what ApplyDefaults
    // gets.
    double frequency = m_job->screenFrequency;
    if (frequency == 0)
      if (PlateListData* d = Plates()) {
        if (d->count > 0) frequency = std::floor(d->entries[0].screenFrequency);
        Unlock();
      }
    char text[32];
    std::snprintf(text, sizeof text, "%d", int(frequency));
    AddString(m_dialog, SCR_ID_RULING, text);
    SendMessageA(rulings, CB_SETCURSEL, 0, 0);
  }
  if (apply) ApplyChosen();
}

// Row numbers are not plate numbers: a row's item data holds the index of its plate. No selected
// row gives -1, which the callers test for.
int CScreensDialog::SelectedPlate() const {
  const HWND list = GetDlgItem(m_dialog, PRN_ID_SCREEN_PLATES);
  const LRESULT row = SendMessageA(list, LB_GETCURSEL, 0, 0);
  return row < 0 ? -1 : int(SendMessageA(list, LB_GETITEMDATA, WPARAM(row), 0));
}

void CScreensDialog::ShowPlate() {
  const int plate = SelectedPlate();
  PlateListData* d = Plates();
  if (!d) return;
  if (plate < 0 || uint32_t(plate) >= d->count) {
    Unlock();
    return;
  }
  // Copied so that the list is unlocked before the controls are set, as their notifications can
  // lead to handlers that lock it themselves.
  const PlateRec p = d->entries[plate];
  Unlock();
  char name[PS_PLATE_NAME_BYTES] = "", label[RES_STRING_MAX + PS_PLATE_NAME_BYTES];
  PrnPlateColorLabel(&p.color, name);
  std::snprintf(label, sizeof label, ResLoadString(PRN_STR_PLATE_LABEL), name);
  SetDlgItemTextA(m_dialog, SCR_ID_PLATE_LABEL, label);
  char text[64];
  // Setting an edit control's text sends EN_CHANGE before the call returns. Without the flag
  // OnValueText would parse the formatted text and store it over the plate's exact value, which
  // ShownChanged could then take for an edit.
  m_showing = true;
  UnitFormatNumber(text, p.screenAngle, kDecimals, 0);
  SetDlgItemTextA(m_dialog, SCR_ID_ANGLE, text);
  UnitFormatNumber(text, p.screenFrequency, kDecimals, 0);
  SetDlgItemTextA(m_dialog, SCR_ID_FREQUENCY, text);
  m_showing = false;
  const bool a = p.flags & PLATE_OVERPRINT_A, b = p.flags & PLATE_OVERPRINT_B;
  CheckDlgButton(m_dialog, SCR_ID_CUSTOM, a || b ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_dialog, SCR_ID_CUSTOM_A, a ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_dialog, SCR_ID_CUSTOM_B, b ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(m_dialog, SCR_ID_CUSTOM_A), a || b);
  EnableWindow(GetDlgItem(m_dialog, SCR_ID_CUSTOM_B), a || b);
  m_shownPlate = plate;
  // The baseline is the stored value, not the formatted text, so the exact comparison in
  // ShownChanged finds no difference in an untouched plate.
  m_shownAngle = p.screenAngle;
  m_shownFrequency = p.screenFrequency;
}

// Compares only angle and frequency, so a changed overprint flag does not make the settings
// custom. Without a list or a shown plate the answer is false.
bool CScreensDialog::ShownChanged() const {
  PlateListData* d = Plates();
  if (!d) return false;
  bool changed = false;
  if (m_shownPlate >= 0 && uint32_t(m_shownPlate) < d->count)
    changed = d->entries[m_shownPlate].screenAngle != m_shownAngle ||
              d->entries[m_shownPlate].screenFrequency != m_shownFrequency;
  Unlock();
  return changed;
}

int CScreensDialog::CheckPlates(bool* badAngle, bool* badFrequency) const {
  *badAngle = *badFrequency = false;
  PlateListData* d = Plates();
  if (!d) return -1;
  int failing = -1;
  // Both results are set anew for each plate and the loop ends at the first failure, so they
  // describe the plate returned. With bad plates 1 and 2 of four, the result is 2 and its faults.
  for (int k = int(d->count) - 1; k >= 0 && failing < 0; --k) {
    // The range tests are negated so that NaN, for which every such comparison is false, counts as
    // bad. Angles of -360 and 360 and a frequency of 0 pass.
    const PlateRec& p = d->entries[k];
    *badAngle = !(p.screenAngle >= kAngleMin && p.screenAngle <= kAngleMax);
    *badFrequency = !(p.screenFrequency >= kFrequencyMin);
    if (*badAngle || *badFrequency) failing = k;
  }
  Unlock();
  return failing;
}

// Says which values of the first failing plate are wrong and selects its row; true when one
// failed.
bool CScreensDialog::ReportBadPlate() {
  bool angle = false, frequency = false;
  const int plate = CheckPlates(&angle, &frequency);
  if (plate < 0) return false;
  Message(m_job, angle && frequency ? PRN_STR_BAD_SCREENS : frequency ? PRN_STR_BAD_FREQUENCY : PRN_STR_BAD_ANGLE);
  const HWND list = GetDlgItem(m_dialog, PRN_ID_SCREEN_PLATES);
  const int rows = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
  // LB_SETCURSEL sends no LBN_SELCHANGE, so selecting the row does not lead back into
  // OnPlateChange.
  for (int row = 0; row < rows; ++row)
    if (SendMessageA(list, LB_GETITEMDATA, WPARAM(row), 0) == plate) SendMessageA(list, LB_SETCURSEL, WPARAM(row), 0);
  return true;
}

// The list selection has already moved, while the fields and the baseline still belong to the
// previous plate. The test for an edit must therefore come before ShowPlate replaces the baseline.
// A bad value ends the step early and leaves the fields as they are.
void CScreensDialog::OnPlateChange() {
  if (ReportBadPlate()) return;
  if (ShownChanged()) {
    // The entry must exist before it can be selected. CB_SETCURSEL sends no CBN_SELCHANGE, so the
    // two dependent combos are refilled here, without applying a ruling over the typed values.
    AddCustom();
    SendDlgItemMessageA(m_dialog, SCR_ID_PRESET, CB_SETCURSEL, m_presets.size() + 1, 0);
    FillResolutions(false);
    FillRulings(0, false);
  }
  ShowPlate();
}

// Stores each value that parses as it is typed, without a range check. CheckPlates does that
// later, so a half-typed number brings up no message. Text that does not parse leaves the last
// stored value.
void CScreensDialog::OnValueText(int id) {
  if (m_showing) return;
  char text[64];
  GetDlgItemTextA(m_dialog, id, text, sizeof text);
  double value = 0;
  if (!UnitParse(text, UNIT_PLAIN, &value)) return;
  const int plate = SelectedPlate();
  PlateListData* d = Plates();
  if (!d) return;
  if (plate >= 0 && uint32_t(plate) < d->count) {
    if (id == SCR_ID_ANGLE) d->entries[plate].screenAngle = value;
    else d->entries[plate].screenFrequency = value;
  }
  Unlock();
  InvalidateRect(GetDlgItem(m_dialog, PRN_ID_SCREEN_PLATES), nullptr, FALSE);
}

// Changes the given bits of the selected plate and sets the three boxes from what is left. With A
// and B on, clearing B leaves A, so the main box stays checked and both sub-boxes enabled;
// clearing A as well unchecks and disables them.
void CScreensDialog::SetCustomFlags(uint32_t bits, bool on) {
  const int plate = SelectedPlate();
  PlateListData* d = Plates();
  if (!d) return;
  uint32_t left = 0;
  if (plate >= 0 && uint32_t(plate) < d->count) {
    uint32_t& flags = d->entries[plate].flags;
    flags = on ? (flags | bits) : (flags & ~bits);
    left = flags & (PLATE_OVERPRINT_A | PLATE_OVERPRINT_B);
  }
  Unlock();
  CheckDlgButton(m_dialog, SCR_ID_CUSTOM, left ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_dialog, SCR_ID_CUSTOM_A, (left & PLATE_OVERPRINT_A) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_dialog, SCR_ID_CUSTOM_B, (left & PLATE_OVERPRINT_B) ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(m_dialog, SCR_ID_CUSTOM_A), left != 0);
  EnableWindow(GetDlgItem(m_dialog, SCR_ID_CUSTOM_B), left != 0);
  InvalidateRect(GetDlgItem(m_dialog, PRN_ID_SCREEN_PLATES), nullptr, FALSE);
}

void CScreensDialog::Refresh() {
  PrnFillPlateListBox(m_dialog, PRN_ID_SCREEN_PLATES, m_job);
  ShowPlate();
}

// Writes the combo choices to the job before the plates are checked. If a plate fails, the dialog
// stays open with those choices already stored, and a later Cancel puts the saved ones back.
void CScreensDialog::OnOk() {
  m_job->screenPreset = Selected(SCR_ID_PRESET);
  m_job->screenResolution = Selected(SCR_ID_RESOLUTION);
  m_job->screenRuling = Selected(SCR_ID_RULING);
  const int type = Selected(SCR_ID_TYPE);
  if (type >= kBuiltInTypes) {
    m_job->screenType = kNamedType;
    m_job->screenDefinition = int32_t(SendDlgItemMessageA(m_dialog, SCR_ID_TYPE, CB_GETITEMDATA, WPARAM(type), 0));
  } else {
    m_job->screenType = int16_t(type < 0 ? 0 : type);
    m_job->screenDefinition = 0;
  }
  m_job->screenAngle2 = kSecondAngle;
  if (ReportBadPlate()) return;
  // OnPlateChange notices an edit only when another row is chosen; this catches one made to the
  // plate still shown. With five presets it stores 6, which FillPresets shows as the custom entry
  // next time if the list has not grown.
  if (ShownChanged()) m_job->screenPreset = int32_t(m_presets.size()) + 1;
  PrnPreviewInvalidate(m_dialog, m_job, 0);
  // EndDialog only marks the dialog for closing; this object stays alive until WM_DESTROY.
  EndDialog(m_dialog, IDOK);
}

// The plates were edited in place, so leaving them as they were takes an explicit restore. The
// preview is invalidated after it, so that it is redrawn from the restored values.
void CScreensDialog::OnCancel() {
  SavedScreensRestore(&m_copy, m_job);
  PrnPreviewInvalidate(m_dialog, m_job, 0);
  EndDialog(m_dialog, IDCANCEL);
}

BOOL CScreensDialog::OnInit() {
  PrnPlateHeaderInit(m_dialog, PRN_ID_SCREEN_HEADER);
  UiSetFontAll(m_dialog);
  DlgRestorePlacement(AppGetInstance(), m_dialog, PRN_SCREENS_DIALOG);
  AppGetHelpPath(g_helpFile, sizeof g_helpFile);
  m_kit = UiKitCreate(AppGetResourceModule());
  if (m_kit) UiKitLoadBitmap(m_kit, PRN_BITMAP_SCREEN_MARKS);
  // The combos are filled in order of dependence: the resolutions need the selected preset, and
  // the rulings further down need the selected resolution.
  FillTypes();
  FillPresets();
  FillResolutions(true);
  if (!m_job->outputState || !m_job->outputState->plateList) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 1);
  } else if (!SavedScreensTake(&m_copy, m_job)) {
    ReportError(REPORT_CODE_BLOCK_LOCK, __FILE__, __LINE__, nullptr, 1);
  } else {
    // Applying writes into the plates, so this must follow SavedScreensTake. Otherwise the copy
    // would hold the preset's values and Cancel could not bring back the earlier ones.
    FillRulings(m_job->screenRuling, true);
    Refresh();
  }
  // Only the three preset combos are disabled; the plate list and its value fields are left as
  // they are.
  if (m_job->markFlags & MARK_SIX_COLOUR)
    for (int id : {SCR_ID_PRESET, SCR_ID_RESOLUTION, SCR_ID_RULING}) EnableWindow(GetDlgItem(m_dialog, id), FALSE);
  SendMessageA(GetParent(m_dialog), UI_MSG_HELP_CONTEXT, WPARAM(m_dialog), PRN_HELP_SEPARATIONS_PAGE);
  PrnAddHelpToSystemMenu(m_dialog);
  return TRUE;
}

BOOL CScreensDialog::OnCommand(int id, UINT code, HWND control) {
  switch (id) {
    case SCR_ID_PRESET:
    case SCR_ID_RESOLUTION:
    case SCR_ID_RULING:
      // A change reported while the list is still dropped down is passed over and leaves the
      // plates alone.
      if (code != CBN_SELCHANGE || SendMessageA(control, CB_GETDROPPEDSTATE, 0, 0)) return TRUE;
      if (id == SCR_ID_PRESET) {
        // Must come before FillRulings, which takes the shown ruling from the first plate when the
        // job has no frequency of its own.
        if (IsDefault())
          ApplyDefaults(m_job->screenFrequency ? m_job->screenFrequency
                                               : PrnDefaultScreenFrequency(m_job, m_job->dpiX));
        FillResolutions(false);
      }
      // A new ruling only needs applying. A new preset or resolution makes the old rulings
      // invalid, so they are refilled, starting at the first entry, and then applied.
      if (id == SCR_ID_RULING) ApplyChosen();
      else FillRulings(0, true);
      Refresh();
      return TRUE;
    case PRN_ID_SCREEN_PLATES:
      if (code == LBN_SELCHANGE) OnPlateChange();
      return TRUE;
    case SCR_ID_ANGLE:
    case SCR_ID_FREQUENCY:
      if (code == EN_CHANGE) OnValueText(id);
      return TRUE;
    case SCR_ID_CUSTOM:
      SetCustomFlags(PLATE_OVERPRINT_A | PLATE_OVERPRINT_B, IsDlgButtonChecked(m_dialog, id) == BST_CHECKED);
      return TRUE;
    case SCR_ID_CUSTOM_A:
    case SCR_ID_CUSTOM_B:
      SetCustomFlags(id == SCR_ID_CUSTOM_A ? PLATE_OVERPRINT_A : PLATE_OVERPRINT_B,
                     IsDlgButtonChecked(m_dialog, id) == BST_CHECKED);
      return TRUE;
    case IDOK: OnOk(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    case ID_HELP_BUTTON: HelpShowTopic(g_helpFile, m_dialog, PRN_SCREENS_DIALOG); return TRUE;
    default: return FALSE;
  }
}

// Runs while the window and its controls still exist, so the placement can be read. The 0 sent to
// the parent replaces the help context that OnInit set.
void CScreensDialog::OnDestroy() {
  DlgSavePlacement(AppGetInstance(), m_dialog, PRN_SCREENS_DIALOG);
  SendMessageA(GetParent(m_dialog), UI_MSG_HELP_CONTEXT, WPARAM(m_dialog), 0);
  if (m_kit) UiKitDestroy(m_kit);
  m_kit = nullptr;
}

}  // namespace

// Copies the whole plate block and the job's five screen choices. On failure it returns 0 with the
// copy zeroed, which makes a later restore do nothing. The copied block belongs to saved until
// SavedScreensFree.
int SavedScreensTake(SavedScreens* saved, PrintJob* job) {
  *saved = {};
  MemBlock* block = job->outputState ? job->outputState->plateList : nullptr;
  saved->plates = block ? MemBlockDup(block) : nullptr;
  if (!saved->plates) return 0;
  saved->preset = job->screenPreset;
  saved->resolution = job->screenResolution;
  saved->ruling = job->screenRuling;
  saved->screenType = job->screenType;
  saved->screenDefinition = job->screenDefinition;
  return 1;
}

// Writes the saved values into the job's existing plate block instead of swapping blocks, so the
// job's handle to it stays the same. Saved keeps its copy and must still be freed.
void SavedScreensRestore(const SavedScreens* saved, PrintJob* job) {
  if (!saved->plates) return;
  job->screenPreset = saved->preset;
  job->screenResolution = saved->resolution;
  job->screenRuling = saved->ruling;
  job->screenType = saved->screenType;
  job->screenDefinition = saved->screenDefinition;
  MemBlock* block = job->outputState ? job->outputState->plateList : nullptr;
  auto* d = block ? static_cast<PlateListData*>(MemBlockLock(block)) : nullptr;
  const auto* s = static_cast<const PlateListData*>(MemBlockLock(saved->plates));
  if (d && s) {
    const uint32_t kept = PLATE_PRINT | PLATE_ENABLED | PLATE_OVERPRINT_A | PLATE_OVERPRINT_B;
    // Plates are matched by index, and only as far as both lists reach: with 6 plates now and 4
    // saved, plates 4 and 5 are left unchanged.
    for (uint32_t k = 0; k < d->count && k < s->count; ++k) {
      PlateRec& p = d->entries[k];
      // Only the print, enabled and overprint bits come from the copy; the plate's other flag bits
      // keep their current state.
      p.flags = (p.flags & ~kept) | (s->entries[k].flags & kept);
      p.screenAngle = s->entries[k].screenAngle;
      p.screenFrequency = s->entries[k].screenFrequency;
    }
  }
  if (s) MemBlockUnlock(saved->plates);
  if (d) MemBlockUnlock(block);
}

// Zeroing the copy makes a second call harmless, and a copy that was never taken can be passed
// too.
void SavedScreensFree(SavedScreens* saved) {
  if (saved->plates) MemBlockFree(saved->plates);
  *saved = {};
}

INT_PTR CALLBACK ScreensDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* screens = new CScreensDialog(dialog, reinterpret_cast<PrintJob*>(lParam));
    // Stored before OnInit runs, because filling the controls sends notifications back to this
    // procedure, which needs the object to handle them.
    SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(screens));
    return screens->OnInit();
  }
  CScreensDialog* screens = DialogOf(dialog);
  // The list measures its rows while the dialog is being made.
  if (message == WM_MEASUREITEM) return PlateListItemMessage(dialog, message, lParam, PRN_ID_SCREEN_PLATES, nullptr, nullptr);
  // There is no object before WM_INITDIALOG, nor after WM_DESTROY has cleared the pointer.
  if (!screens) return FALSE;
  if (INT_PTR answer = 0; PrnDialogHelpMessage(dialog, message, wParam, lParam, g_helpFile, PRN_SCREENS_DIALOG, &answer))
    return answer;
  switch (message) {
    case WM_COMMAND: return screens->OnCommand(LOWORD(wParam), HIWORD(wParam), HWND(lParam));
    case WM_DRAWITEM:
      return PlateListItemMessage(dialog, message, lParam, PRN_ID_SCREEN_PLATES, screens->Job(), screens->Kit());
    case WM_DESTROY:
      screens->OnDestroy();
      // Cleared before the delete, so messages that still follow WM_DESTROY do not reach a freed
      // object.
      SetWindowLongPtrA(dialog, DWLP_USER, 0);
      delete screens;
      return FALSE;
    default: return FALSE;
  }
}

// Returns IDOK or IDCANCEL from the closing handlers, or the zero or negative value of
// DialogBoxParamA when the dialog cannot be run. The job is used throughout and must outlive the
// call.
INT_PTR ScreensDialogRun(HWND owner, PrintJob* job) {
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(PRN_SCREENS_DIALOG), owner,
                         ScreensDlgProc, LPARAM(job));
}
