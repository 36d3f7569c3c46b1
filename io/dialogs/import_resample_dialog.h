// The dialog that opens a file at a smaller size: the file's name, size, resolution and memory,
// a new size as percentages of it or in a length unit (5 % to 100 %), and lower resolutions
// (1 to the file's). OK leaves the size in the request's area (right and bottom) and the
// resolutions in its resolution fields; the import then reads the file at that size.
#pragma once
#include <cstdint>
#include <string>

#include "platform/base/types.h"

struct FilterRequest;

// The units of the import dialogs' size fields: the lengths, pixels, ciceros and decimetres.
extern const int IMPORT_SIZE_UNITS[];

// Dots per inch of a resolution of the raster engine (72 dots per inch are 2834646), rounded;
// and back.
int32_t ResolutionToDpi(int32_t resolution);
int32_t DpiToResolution(int32_t dpi);
// Bytes of a w x h image at 1, 4, 8, 16, 24 or 32 bits a pixel (rows not padded); 0 for any
// other depth.
int64_t ImageMemory(int64_t width, int64_t height, int32_t bitsPerPixel);

class CImportResampleDlg {
 public:
  CImportResampleDlg(FilterRequest* request, HWND parent);
  CImportResampleDlg(const CImportResampleDlg&) = delete;
  CImportResampleDlg& operator=(const CImportResampleDlg&) = delete;

  INT_PTR DoModal();

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog(HWND dialog);
  void SetLimits(HWND dialog);
  void OnCommand(HWND dialog, int id, int code);
  // A new unit for the size fields: the sizes converted, the percentages kept.
  void OnUnit(HWND dialog);
  void ShowSourceTexts(HWND dialog);
  // The memory at the new size, in pixels at the new resolutions.
  void ShowNewMemory(HWND dialog);
  double PixelsOf(double size, int32_t dpi) const;
  void OnOk();

  FilterRequest* m_request;
  HWND m_parent;
  int m_keepSize = 1;
  int m_keepResolution = 1;
  std::string m_fileName;
  double m_sourceWidth, m_sourceHeight;  // in the current unit
  int32_t m_sourceX, m_sourceY;          // dots per inch
  int m_unit;
  double m_newWidth, m_newHeight;
  double m_widthPercent = 100, m_heightPercent = 100;
  int32_t m_newX, m_newY;
};
