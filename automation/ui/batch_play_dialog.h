// The batch playback dialog (template 12210): a list of image files, a list of scripts, how each
// file is saved once every script played on it (not at all, over itself, into the output
// folder in its own format or in an export format) and whether it is closed then. OK runs the
// batch of ui/shell/batch.h (Esc stops it between two steps) and then tells which files were
// not done. The output folder stays
// in the settings (section 2641, key 2642), the folder of the script chosen last in section 38,
// key 2584.
#pragma once
#include <string>

#include "ui/shell/app_dialog.h"

struct BatchSpec;

inline constexpr UINT DLG_BATCH_PLAY = 12210;
// Controls of the template.
inline constexpr int ID_BATCH_FILES = 101;
inline constexpr int ID_BATCH_REMOVE_FILES = 102;
inline constexpr int ID_BATCH_SCRIPTS = 103;
inline constexpr int ID_BATCH_ADD_FILES = 104;
inline constexpr int ID_BATCH_ADD_SCRIPT = 105;
inline constexpr int ID_BATCH_REMOVE_SCRIPTS = 106;
inline constexpr int ID_BATCH_FOLDER_LABEL = 108;
inline constexpr int ID_BATCH_FORMAT_LABEL = 109;
inline constexpr int ID_BATCH_CLOSE = 111;
inline constexpr int ID_BATCH_FORMAT = 112;
inline constexpr int ID_BATCH_SAVE_MODE = 113;
inline constexpr int ID_BATCH_BROWSE = 115;
inline constexpr int ID_BATCH_FOLDER = 116;
// The export-format box lists at most this many formats.
inline constexpr int BATCH_FORMATS_MAX = 50;

class CBatchPlayDlg : public CAppDialog {
 public:
  explicit CBatchPlayDlg(CWnd* parent = nullptr);

  // The save modes, the export formats that hold raster images, the output folder from the
  // settings.
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // The files chosen in the open dialog, at the end of the list.
  void OnAddFiles();
  // The script chosen in the script dialog, at the end of the list; its folder kept.
  void OnAddScript();
  void OnRemoveFiles();
  void OnRemoveScripts();
  void OnBrowseFolder();
  // The export format's options asked for once when its module has them; the dialog ends,
  // the batch runs over the lists unless its scripts cannot be read or its output folder is
  // gone, and the files not done are told.
  void OnOK() override;
  // Enables the folder's controls in modes 2 and 3, the format's in mode 3, OK with scripts
  // (or files in mode 3) and the files' Remove with files.
  void UpdateControls();

  int m_formatIds[BATCH_FORMATS_MAX] = {};
  int m_formatCount = 0;
  int m_close = 0;
  std::string m_outFolder;  // empty, or ending in a separator

 private:
  void RemoveSelected(int list);
  void ShowFolder();
  // The batch the controls describe.
  void DescribeBatch(BatchSpec* spec) const;

  DECLARE_MESSAGE_MAP()
};

// File Batch Playback: the dialog without a parent, run modally.
void BatchPlayDialogRun();
