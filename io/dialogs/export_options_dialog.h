// The EPS export options, asked before a document is saved as EPS: whether a preview image goes
// with the file (its kind, depth and resolution), and whether the output is clipped to the
// document's mask or to one of its path collections. OK stores the choices in the settings
// file's export section, where the EPS writer reads them; with no one to answer (a batch, no
// display) the dialog is not shown and the choices it opens with are stored as OK stores them.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/types.h"

class CObList;

class CExportOptionsDlg {
 public:
  // The stored choices are read at once; `pathList` may be null.
  CExportOptionsDlg(int hasMask, CObList* pathList, int clipPathIndex, HWND parent);
  ~CExportOptionsDlg();
  CExportOptionsDlg(const CExportOptionsDlg&) = delete;
  CExportOptionsDlg& operator=(const CExportOptionsDlg&) = delete;

  // IDOK once the choices are stored, else IDCANCEL (nothing stored).
  INT_PTR DoModal();

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  // The indices of the collections offered: those with a path of three points or more.
  std::vector<int> OfferedPaths() const;
  // The choices the dialog opens with beside the stored ones: the remembered collection when
  // it is offered (else the first index), the mask before the paths as the clip's source, no
  // clip without either.
  void TakeStartingChoice();
  void FillLists();
  void OnInitDialog();
  void OnCommand(int id, int code);
  void OnOK();
  // The choices into the settings file's export section.
  void Store() const;
  // Controls to members and back.
  void ReadControls();
  void WriteControls();
  void Enable(int id, bool enable);
  void EnableClipControls();

  HWND m_hWnd = 0;
  HWND m_parent;
  bool m_registered = false;
  int m_hasMask;
  int m_hasPaths = 0;
  CObList* m_pathList;
  int m_clipPathIndex;
  int m_includePreview;
  int m_previewKind;
  int m_previewDepth;
  int m_previewResolution;
  int m_clipOutput;
  int m_clipSource = -1;  // 0 the mask, 1 a path collection, -1 none
  int m_clipOption;       // check box 1009, stored inverted
};
