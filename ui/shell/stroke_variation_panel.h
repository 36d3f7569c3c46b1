// The pen-pressure panel (template 12058): a modeless panel that edits the nine pen-pressure
// amounts of the current tool state with their on/off switches and the tool the pen's other
// end selects, and keeps named presets of them in the preset library
// (stroke_variation_library.h). Apply hands the settings to the tool state and the current
// tool. The application makes the panel once and owns it. GUI thread only.
#pragma once
#include <memory>
#include <string>

#include "ui/controls/grid_wnd.h"
#include "ui/shell/app_dialog.h"
#include "ui/shell/stroke_variation_library.h"

inline constexpr UINT DLG_STROKE_VARIATION = 12058;
inline constexpr UINT DLG_STROKE_PRESET_NAME = 12059;
inline constexpr UINT MENU_STROKE_PRESETS = 10230;

enum : int {
  SVD_APPLY = 100,
  SVD_TOOLS = 101,
  SVD_PRESETS = 102,
  SVD_MENU = 104,
  SVD_GRID = 105,
  SVD_SAVE = 106,
  SVD_NAME = 121,  // the name prompt's edit
};

// The preset menu's commands.
inline constexpr UINT SVD_CMD_DELETE = 34065;
inline constexpr UINT SVD_CMD_DELETE_ALL = 38981;
inline constexpr UINT SVD_CMD_RESET = 38982;

// A setting as the grid shows it.
struct StrokeVariationRow {
  double value;
  int32_t unit;  // a whole number
  int32_t on;
  int32_t min, max;
};

class CStrokeVariationDlg : public CAppDialog {
 public:
  CStrokeVariationDlg();
  ~CStrokeVariationDlg() override;

  // Makes the panel's window under `parent` and shows it; false when it cannot be made.
  BOOL CreatePanel(CWnd* parent);
  void OpenLibrary();
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // The rows, their flags and the tool from the tool state; the last preset's name.
  void LoadFromToolState();
  void Apply();
  // The settings of the preset named in the preset list.
  void LoadPreset();
  void SavePreset();
  bool AddPreset(const std::string& name, int* index);
  bool WritePreset(const std::string& name, int index);
  bool DeletePreset(int index);
  void DeleteSelectedPreset();
  void DeleteAllPresets();
  void Reset();
  void ShowPresetMenu();
  // The settings no longer match a stored preset: Apply and Save enabled, the name unnamed.
  void MarkEdited();
  // The list entry of the preset named `name`, or -1.
  int FindPreset(const std::string& name) const;
  StrokeVariation Settings() const;

  std::unique_ptr<CGridWnd> grid;
  StrokeVariationRow rows[SV_ROWS] = {};
  uint32_t flags = 0;
  std::string rowLabels[SV_ROWS];
  int32_t toolId = 0;
  std::string presetName;
  std::string libraryPath;
  int32_t open = 0;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  LRESULT OnValueEdited(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void TakeSettings(const StrokeVariation& settings);
  void FillGrid();
  void ReadGrid();
  void FillTools();
  void FillPresets();
  void SelectPreset(int entry);
  void Enable(int id, bool on);
  bool Enabled(int id) const;
  void Close();
};
