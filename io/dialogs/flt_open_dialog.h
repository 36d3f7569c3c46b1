// The open dialog of the filter layer: the common file dialog over the open list's filters,
// starting in the setup's folder (else the folder last opened from), several files at once
// when the setup asks. In the new-shell form the dialog's own panel below the common
// dialog's controls tells of the file chosen: its format and sub-format, its size and depth,
// its option text, how to open it; a preview of it, read while the user browses (Escape or Cancel stops the
// read), fitted into the preview area, with a page bar for files of several pages; a menu of
// up to five remembered folders, with their editor.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "io/dialogs/folder_list_dialog.h"
#include "io/filter/filter_request.h"
#include "platform/base/msgbox_codes.h"
#include "platform/comdlg/commdlg.h"

struct DisplayContext;
struct FormatDialogList;
struct ImageHeader;
struct OpenDialogSetup;

// The preview's place in the area for a picture of width x height: the longer side fills the
// area, the other is centred; empty for a picture without width or height.
RECT FitPreview(RECT area, int32_t width, int32_t height);

// The file's preview read through the filter layer at its fit into side x side pixels (the
// page given, 0 for the first), the file's size in width and height: the image, which the
// caller frees; null for a format without pictures or a read that failed or was stopped.
ImageHeader* ReadFilePreview(const char* path, int32_t page, int32_t side,
                             FltProgressProc progress, int32_t* width, int32_t* height);

// The new-shell form: the panel is a child of the common dialog, below its controls. (The
// classic form below.)
class CFltOpenDialog {
 public:
  CFltOpenDialog(FormatDialogList* list, OpenDialogSetup* setup, FilterRequest* request,
                 HWND parent, bool newShell = false, const char* settingsPath = nullptr);
  CFltOpenDialog(const CFltOpenDialog&) = delete;
  CFltOpenDialog& operator=(const CFltOpenDialog&) = delete;
  ~CFltOpenDialog();

  // IDOK with the results in the request, the setup and the list; IDCANCEL, the request's
  // error code the common dialog's (0 for a cancel).
  int DoModal();

  OPENFILENAMEA m_ofn = {};

 private:
  // The dialog the user sees: the common dialog around the panel, or the classic form itself.
  HWND Outer(HWND dialog) const;
  // The path chosen now; the names quoted when there are several.
  std::string ChosenPath(HWND dialog) const;
  // The result kind and the panel's settings kept as the user confirms.
  void OnFileOk(HWND dialog);
  // The classic form's commands that change the selection, folder or type, and its OK.
  void OnClassicCommand(HWND dialog, int id, int code);
  // The chosen names joined into the full path of the first, then the further names; the
  // list taken within the buffer, cut where it lacks its closing empty name.
  void OnOk();
  // The crop or resample dialog of the result kind chosen, over a request of its own: its area
  // (and, resampled, its resolutions) go into the caller's request; false when it was
  // cancelled or the file could not be read (the request's error code says which).
  bool RunOpenKind();
  static UINT_PTR CALLBACK Hook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  // The path chosen now in the common dialog, into m_path; the texts follow it (empty for
  // several files, a folder or a file no format reads).
  void OnSelectionChange(HWND dialog);
  void UpdateFileInfo(HWND dialog);
  void OnInitDialog(HWND dialog);
  // Reads the chosen file's preview (the page bar's page) when the preview is on; a read that
  // fails or is stopped leaves none.
  void UpdatePreview(HWND dialog);
  // The preview fitted into the area and centred, the rest in the window colour; without a
  // preview the area crossed by its diagonals.
  void PaintPreview(HWND area, HDC dc);
  void OnPageScroll(HWND dialog, int code, int thumb);
  // The panel folded up: the dialog ends 10 pixels below the panel's button; unfolded: 10
  // pixels below its lowest control (one hidden for now included).
  void SetExpanded(HWND dialog, bool expanded);
  // The way of opening chosen (0 a plain open); the list held at a plain open or freed.
  int ResultKind(HWND dialog) const;
  void SetKindsOpen(HWND dialog, bool openOnly);
  void FreePreview();
  // The menu of remembered folders below the folders button (read on first use); a folder
  // chosen becomes the one shown, the last entry opens their editor and saves its changes.
  void ShowFoldersMenu(HWND dialog);
  void OnFoldersCommand(HWND dialog, UINT command);
  // Answers 0 (the read stops) when Escape or Cancel waits in the queue, else moves the bar.
  static int32_t PreviewProgress(int32_t percent, void* dialog);

  bool m_newShell;
  FormatDialogList* m_list;
  OpenDialogSetup* m_setup;
  FilterRequest* m_request;
  std::vector<char> m_file;
  std::string m_folder;
  std::string m_path;
  std::string m_settingsPath;
  bool m_previewOn = false;
  bool m_expanded = true;
  int m_resultKind = 0;
  HWND m_progressBar = 0;
  ImageHeader* m_preview = nullptr;
  int32_t m_previewWidth = 0, m_previewHeight = 0;  // the file's size, for the fit
  int32_t m_pages = 0;                                // of the chosen file, when the bar shows them
  DisplayContext* m_display = nullptr;
  char* m_folders[FOLDER_SLOTS] = {};
  bool m_foldersLoaded = false;
};

// The classic form: one dialog of the program's own that holds the common dialog's controls
// and the panel below them.
class CFltOpenDialogClassic : public CFltOpenDialog {
 public:
  CFltOpenDialogClassic(FormatDialogList* list, OpenDialogSetup* setup, FilterRequest* request,
                        HWND parent, const char* settingsPath = nullptr)
      : CFltOpenDialog(list, setup, request, parent, false, settingsPath) {}
};
