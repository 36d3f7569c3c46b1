// The information dialog of one format: the four information texts of its format table entry.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

class CFormatInfoDlg {
 public:
  CFormatInfoDlg(int32_t formatId, HWND parent) : m_formatId(formatId), m_parent(parent) {}

  // Runs it modally; the template's texts stay where the format is not known.
  INT_PTR DoModal();

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  int32_t m_formatId;
  HWND m_parent;
};
