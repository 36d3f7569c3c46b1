// The inks dialog of grey images shown through ink curves (12027): how many inks, each ink's
// colour and tone curve, and the overprint colours, edited on a copy of the set with a preview
// of the document in the new inks. One dialog at a time. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct DocRecord;
struct ToneCurveSet;

inline constexpr int MULTI_INK_DIALOG = 12027;

// Runs the dialog over the record, which it leaves as it is: 1 on OK with the edited set in
// *edited (the caller's to free), 0 on Cancel or when the dialog cannot be made.
int MultiInkDialogRun(DocRecord* record, ToneCurveSet** edited);

INT_PTR CALLBACK MultiInkDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
