// The printer driver's properties dialog: a modal dialog over a device mode that offers what the
// printer can do (its papers, the orientation, copies and collation, its resolutions, colour and
// two-sided printing), from the template of the owner window's module.
#pragma once
#include "platform/base/types.h"
#include "platform/print/cups_caps.h"
#include "platform/print/dev_mode.h"

inline constexpr int DLG_PRINTER_PROPERTIES = 1552;

// Template 1552's strings: the resolution format (two numbers) and the two-sided choices.
inline constexpr UINT IDS_PRINTER_RESOLUTION = 1552;
inline constexpr UINT IDS_PRINTER_ONE_SIDED = 1553;

// Controls of template 1552.
inline constexpr int IDC_PRINTER_PAPER = 1000;
inline constexpr int IDC_PRINTER_PORTRAIT = 1001;
inline constexpr int IDC_PRINTER_LANDSCAPE = 1002;
inline constexpr int IDC_PRINTER_COPIES = 1003;
inline constexpr int IDC_PRINTER_COLLATE = 1004;
inline constexpr int IDC_PRINTER_RESOLUTION = 1005;
inline constexpr int IDC_PRINTER_COLOR = 1006;
inline constexpr int IDC_PRINTER_DUPLEX = 1007;
inline constexpr int IDC_PRINTER_NAME = 1010;

// Shows the dialog on `dm` (settings the printer can do) for printer `name`; IDOK with the
// user's settings in `dm`, IDCANCEL leaving it, -1 when the owner's module has no template.
LONG CupsDriverDialogRun(HWND owner, const char* name, const CupsPrinterCaps& caps, DEVMODEA* dm);
