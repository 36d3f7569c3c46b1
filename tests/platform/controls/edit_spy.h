// A subclass of an edit control that records the keys and characters it sees, with the
// edit's text at that moment, and the order a key and its character must arrive in.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/window.h"

struct SeenKey {
  UINT message;
  WPARAM key;
  std::string text;
};

inline std::vector<SeenKey>& SeenKeys() {
  static std::vector<SeenKey> seen;
  return seen;
}

inline WNDPROC& EditSpyNext() {
  static WNDPROC next = nullptr;
  return next;
}

inline LRESULT EditSpy(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_KEYDOWN || m == WM_CHAR || m == WM_KEYUP) {
    char text[64];
    CallWindowProcA(EditSpyNext(), w, WM_GETTEXT, sizeof text, (LPARAM)text);
    SeenKeys().push_back({m, wp, text});
  }
  return CallWindowProcA(EditSpyNext(), w, m, wp, lp);
}

// Subclasses the edit and starts a new record.
inline void SpyOnEdit(HWND edit) {
  EditSpyNext() = (WNDPROC)SetWindowLongPtrA(edit, GWL_WNDPROC, (LONG_PTR)EditSpy);
  SeenKeys().clear();
}

// One key typed into an empty edit: the subclass sees the key go down before the edit has the
// character, then the character, then the key go up with the character in the text.
inline void ExpectDownThenCharThenUp(char key) {
  const std::vector<SeenKey>& seen = SeenKeys();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].message, (UINT)WM_KEYDOWN);
  EXPECT_EQ(seen[0].key, (WPARAM)key);
  EXPECT_EQ(seen[0].text, "") << "the key comes before the edit has the character";
  EXPECT_EQ(seen[1].message, (UINT)WM_CHAR);
  EXPECT_EQ(seen[1].key, (WPARAM)key);
  EXPECT_EQ(seen[2].message, (UINT)WM_KEYUP);
  EXPECT_EQ(seen[2].text, std::string(1, key)) << "at the key's release the text holds it";
}
