// The document information dialog (12001): the name, size, resolution, colour mode, memory,
// file size and format, frames, objects and modified state of one record. It only reads.
#pragma once
#include "platform/base/types.h"

struct DocRecord;

// Shows the dialog over the record until OK or Cancel; nothing for a null record.
void RunDocumentInfoDialog(const DocRecord* record);

INT_PTR CALLBACK DocInfoDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Draws the labels of the items that have one, left of each, into the dialog's paint context.
void DocInfoPaintLabels(HWND dialog, HDC dc);
// Draws `text` on one line from x 10 to 5 pixels left of the item, 2 pixels above it.
void DocInfoDrawLabel(HWND dialog, HDC dc, int item, LPCSTR text);
// The name item's text into `text` (`size` bytes): the title, with the loaded share in percent
// for a record with a linked image; the title shortened with a suffix until the text fits the
// item in the dialog's font or the title is down to the suffix.
void DocInfoFitName(HWND dialog, const DocRecord* record, LPCSTR title, int share, LPSTR text,
                    int size);
