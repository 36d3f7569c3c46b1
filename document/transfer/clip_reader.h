// Reading the clipboard for a paste: the clipboard is held open from the reader's making to its
// end, and the data it gives stays the clipboard's, valid while the reader lives.
#pragma once
#include "platform/base/types.h"
#include "platform/user/data_object.h"

class CClipReader : public IDataObject {
 public:
  CClipReader();
  ~CClipReader();
  CClipReader(const CClipReader&) = delete;
  CClipReader& operator=(const CClipReader&) = delete;

  // The clipboard could be opened.
  bool IsOpen() const { return m_open; }
  bool Offers(UINT format) const override;
  HANDLE Get(UINT format) const override;

 private:
  bool m_open;
};
