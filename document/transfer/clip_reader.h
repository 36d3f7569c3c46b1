// Reading the clipboard for a paste: the clipboard is held open from the reader's making to its
// end, and the data it gives stays the clipboard's, valid while the reader lives.
#pragma once
#include "platform/base/types.h"

class CClipReader {
 public:
  CClipReader();
  ~CClipReader();
  CClipReader(const CClipReader&) = delete;
  CClipReader& operator=(const CClipReader&) = delete;

  // The clipboard could be opened.
  bool IsOpen() const { return m_open; }
  bool Offers(UINT format) const;
  // The data of the format, or 0.
  HANDLE Get(UINT format) const;

 private:
  bool m_open;
};
