// The about box: a modal dialog built from a product descriptor (icon, caption, name, version,
// text lines, the registration texts the user can edit there, free disk space), which also
// opens the credits window. The descriptor stays the caller's.
#pragma once
#include "platform/base/types.h"

inline constexpr int ABOUT_TEMPLATE = 20513;
inline constexpr int REG_TEXT_TEMPLATE = 20514;
// The about box's answers besides 0: its callback is to run, the credits window is to open.
inline constexpr int ABOUT_RUN_CALLBACK = 100, ABOUT_RUN_CREDITS = 101;

struct ProductInfo {
  HWND owner;
  HINSTANCE iconModule;
  UINT iconId;              // control 100
  HINSTANCE stringModule;
  UINT noticeId;            // control 107; 0 or an empty text hides it
  UINT captionArgId;        // the argument of the dialog's caption format
  UINT nameId;              // control 102
  UINT versionId;           // control 103, or
  UINT versionFallbackId;   // when that text is missing
  UINT firstLineId;         // control 104: `lineCount` strings from `firstLineId`
  UINT lineCount;
  UINT textResourceId = 0;  // control 105's scrolling text (0: none)
  UINT textFontSize = 0;
  LPCSTR freeText = nullptr;  // control 108 (null or empty: hidden)
  LPCSTR diskPath = nullptr;  // control 109 shows the free space of its disk
  void (*callback)() = nullptr;  // run when the box ends with ABOUT_RUN_CALLBACK
  // Button 110's dialog, run with `secondaryValue` (null: the button is hidden).
  INT_PTR (*secondaryDialog)(HWND about, LPARAM value) = nullptr;
  LPARAM secondaryValue = 0;
};

// Runs the about box for `info`, then its callback or the credits window as it answered; 1.
int AboutBoxRun(const ProductInfo* info);

// The two registration texts (controls 100 and 101 of template 20514) edited in place; 1 on OK.
int RegTextDlg(HWND owner, char* textA, int sizeA, char* textB, int sizeB);
