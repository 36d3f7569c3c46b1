// The number fields of the preferences pages: a whole number between limits, stepped by 1,
// over an edit of the page's template.
#pragma once
#include "framework/wnd/data_exchange.h"
#include "ui/controls/unit_spin.h"

// Takes over the page's edit `id`; false when it is missing.
bool PrefsAttachNumber(CUnitSpinField& field, CWnd* page, int id, int min, int max, int value);
// Shows the value, or reads the typed text back (held to the limits, truncated).
void PrefsExchangeNumber(CDataExchange* pDX, CUnitSpinField& field, int& value);
// The number the field's text shows now, held to its limits, before it is committed.
int PrefsTypedNumber(const CUnitSpinField& field);
