// The rasterising options dialog: the pixel size, resolutions and colour depth a drawing is read
// at (mode 1, when the filter layer begins the request) or a raster image is made at before a
// format's own export options (mode 2), kept in the request's settings file between runs. It
// puts itself into the filter layer's slot for those steps.
#pragma once
#include <cstdint>
#include <string>

#include "io/filter/raster_options.h"
#include "platform/base/types.h"

struct FormatEntry;

// The estimated bytes of a width x height bitmap of `bits` per pixel: rows padded to 32 bits,
// in unsigned 32-bit arithmetic.
uint32_t RasterMemoryBytes(int32_t width, int32_t height, int32_t bits);

class CFltRasterizeDialog {
 public:
  // Template DLG_RASTERIZE, or the one given; the stored settings are loaded at once.
  CFltRasterizeDialog(FilterRequest* request, int mode, HWND parent);
  CFltRasterizeDialog(FilterRequest* request, int templateId, int mode, HWND parent);
  ~CFltRasterizeDialog();
  CFltRasterizeDialog(const CFltRasterizeDialog&) = delete;
  CFltRasterizeDialog& operator=(const CFltRasterizeDialog&) = delete;

  // IDOK with the choice kept (and stored), else IDCANCEL.
  INT_PTR DoModal();
  // The choice as it stands (after loading, or after OK).
  FltRasterChoice Choice() const;

  // The memory text of the choice: the estimate with its unit.
  std::string MemoryText() const;

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void LoadSettings();
  void SaveSettings() const;
  void OnInitDialog();
  void OnCommand(int id, int code);
  void OnOK();
  void OnDefaults();
  void FillDepthList(const FormatEntry& info);
  // Controls to members and back.
  void ReadControls();
  void WriteControls();
  void UpdateMemoryText();
  void OnDepthChange();
  void OnSizeChange();
  void OnResolutionChange();
  void OnSameResolution();
  void OnKeepProportions();
  void OnFieldChange(int id);
  void SizeFromResolution();
  void EnableKeep(bool enable);
  // The proportion's two sides: g across, c up.
  void Proportion(double* g, double* c) const;
  int32_t SelectedBits() const;

  HWND m_hWnd = 0;
  HWND m_parent;
  int m_templateId;
  FilterRequest* m_request;
  int m_mode;
  int32_t m_depthCodes[7] = {};
  int m_depthCount = 0;
  int m_depthCode = 0;
  int m_sizePreset = 0;
  int m_resolutionPreset = 7;
  int m_dither = 1;
  int m_sameResolution = 0;
  int m_smoothing = 0;
  int m_keep = 0;
  double m_width = 4800, m_height = 4800;
  double m_xRes = 300, m_yRes = 300;
  double m_fileXRes = 0, m_fileYRes = 0;
  float m_pictureWidth = 0, m_pictureHeight = 0;
  bool m_writing = false;  // controls being set: their notifications are ours
  bool m_registered = false;
};

// Puts the dialog into the filter layer's slot. It is not shown when no one may be asked
// (FltOptionsMayAsk) or when it cannot be made: the loaded choice is then taken unseen.
void RasterizeDialogInstall();
