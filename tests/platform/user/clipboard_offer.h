// Bytes put on the clipboard as another program's: the tests of pastes from elsewhere.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"

// The bytes go on the clipboard as the format, owned by no window of the program.
inline void ClipboardOffer(UINT format, const std::vector<uint8_t>& bytes) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  SetClipboardData(format, block);
  CloseClipboard();
}
