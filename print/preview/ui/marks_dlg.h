// The preview's marks and sheet dialog (template 12310): which printer marks print, the
// registration mark kind, the label text, the colour bars' tint steps, mirror and negative, and
// the sheet's crop rectangle, edited in place on a job. Apply and OK write what differs into the
// job, note each changed setting of its print style and repaint an open preview. The caller owns
// the dialog. GUI thread only.
#pragma once
#include <cstdint>

#include "framework/core/fw_string.h"
#include "print/print_rect.h"
#include "ui/controls/grid_wnd.h"
#include "ui/controls/help_dlg.h"
#include "ui/controls/item_wnd.h"
#include "ui/controls/unit_spin.h"

struct PrintJob;

inline constexpr UINT PRV_MARKS_TEMPLATE = 12310;
inline constexpr UINT PRV_MARKS_KIND_BITMAP = 12298;  // five kinds side by side, white behind
inline constexpr UINT PRV_MARKS_SHEET_ICON = 12311;   // + 1 mirrored, + 2 negative
inline constexpr UINT PRV_STR_CROP_INSIDE_OUT = 13018;
inline constexpr int PRV_MARKS_KINDS = 5;
inline constexpr int PRV_MARKS_KIND_WIDTH = 64;
inline constexpr int PRV_MARKS_LABEL_CHARS = 79;
inline constexpr int32_t PRV_CROP_LIMIT = 457200000;

// The sheet's crop rectangle from the paper's top-left corner, y down.
PrnRect PreviewCropOnPaper(PrintJob* job);

// Control 1022: the registration mark kinds, each drawn from its picture.
class CMarkKindListWnd : public CItemListWnd {
  DECLARE_DYNAMIC(CMarkKindListWnd)
 public:
  ~CMarkKindListWnd() override;
  // Takes over the dialog's item with the five kinds, `kind` current.
  BOOL Attach(CWnd* dialog, UINT id, int kind);
  void DrawItem(HDC dc, int item, int left, int top, int right, int bottom) override;

  HBITMAP m_pictures = 0;
};

class CPreviewDlg12310 : public CHelpDlg {
  DECLARE_DYNAMIC(CPreviewDlg12310)
 public:
  CPreviewDlg12310(CWnd* parent, PrintJob* job);
  ~CPreviewDlg12310() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // Writes what differs into the job; false, with the job as it was, for a crop rectangle
  // turned inside out.
  bool OnApply();
  // Whether the dialog's states differ from the job; with `note` each differing setting is
  // noted in the job's print style.
  bool Compare(bool note);

  enum : int {
    ID_APPLY = 1021, ID_KIND = 1022, ID_LABEL = 1024, ID_TINTS = 1027, ID_PICTURE = 1028,
    ID_CROP_LEFT = 1029, ID_CROP_TOP = 1030, ID_CROP_RIGHT = 1031, ID_CROP_BOTTOM = 1032,
  };
  static constexpr int CHECKS = 10;

  PrintJob* m_job;
  CMarkKindListWnd m_kinds;
  CGridWnd m_tints;
  CUnitSpinField m_crop[4];  // left, top, right, bottom
  CString m_label;
  int m_checks[CHECKS] = {};
  HICON m_icons[4] = {};
  char m_helpPath[MAX_PATH] = "";

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The four fields as typed, truncated to whole units.
  PrnRect TypedCrop();
  // The controls into the states, the enabling and the picture after them, and Apply enabled
  // while the states differ from the job.
  void StatesChanged();
  void ShowEnabling();
};

// Runs the dialog over `parent` on the job; the dialog's answer.
INT_PTR PrnRunMarksDialog(CWnd* parent, PrintJob* job);
