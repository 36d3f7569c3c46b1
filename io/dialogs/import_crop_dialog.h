// The dialog that opens a part of a file: a small preview read through the filter layer in a
// crop preview control with a movable rectangle, and the rectangle's width, height, left and
// top as value fields in a length unit. OK leaves the rectangle (image pixels, inclusive, rows
// from the top) in the request's area; a file that cannot be read closes the dialog with
// Cancel at once.
#pragma once
#include <cstdint>
#include <string>

#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"

struct DisplayContext;
struct FilterRequest;
struct ImageHeader;

// Bytes of a crop of w x h pixels at the depth, rows padded to 32 bits.
int64_t CropMemory(int64_t width, int64_t height, int32_t bitsPerPixel);

class CImportCropDlg {
 public:
  CImportCropDlg(FilterRequest* request, HWND parent);
  CImportCropDlg(const CImportCropDlg&) = delete;
  CImportCropDlg& operator=(const CImportCropDlg&) = delete;
  ~CImportCropDlg();

  INT_PTR DoModal();
  // The rectangle the preview was read into, in the control's client pixels.
  RECT PreviewArea() const { return m_previewArea; }

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  // False when the file cannot be read: the dialog is cancelled.
  bool OnInitDialog(HWND dialog);
  bool ReadPreview(HWND dialog);
  void SetFields(HWND dialog);
  // The rectangle held inside the image (the whole image when nothing of it is left), shown in
  // the fields but for the one that changed it, when that one shows the right value already.
  void Refresh(HWND dialog, int changedId);
  void OnCommand(HWND dialog, int id, int code);
  void FreePreview();

  FilterRequest* m_request;
  HWND m_parent;
  std::string m_fileName;
  int32_t m_imageWidth = 0, m_imageHeight = 0;
  int32_t m_xResolution = 0, m_yResolution = 0;
  RECT m_crop = {0, 0, -1, -1};
  DisplayContext* m_display = nullptr;  // owned
  int32_t m_bitsPerPixel = 0;
  ImageHeader* m_preview = nullptr;
  RECT m_previewArea = {0, 0, 0, 0};
  // The control is being given the rectangle typed: its own notices then change nothing.
  bool m_givingControl = false;
};
