// The engines' message boxes (the reporter's, the allocator's error box, the installation and
// colour file messages) shown as real message boxes of the window layer.
#pragma once
#include "foundation/report.h"

// Installs the box as the reporter's message-box hook; the styles the callers give (the
// reporter's MB_SYSTEMMODAL | MB_ICONHAND) are the box's. Returns the hook it replaces.
ReportMessageBoxProc UiReportBoxInstall();

// The hook itself: the standard controls are registered first.
int UiReportBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
