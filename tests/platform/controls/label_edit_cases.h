// The label edits the list and tree view cases both run: Return with the parent taking the
// text, Return with the parent keeping the old one, and Esc dropping it.
#pragma once
#include "platform/backend/keys.h"
#include "platform/base/types.h"

struct LabelEditCase {
  UINT key;
  LRESULT take;       // what the parent answers the end notification
  const char* told;   // the text it is told ("<null>": none)
  const char* after;  // the item's text after
};

inline constexpr LabelEditCase LABEL_EDIT_CASES[] = {
    {VK_RETURN, 1, "New", "New"},
    {VK_RETURN, 0, "Other", "New"},  // the parent keeps the old text
    {VK_ESCAPE, 1, "<null>", "New"},
};

// What the case types into the editor.
inline const char* LabelEditTyped(const LabelEditCase& c) {
  return c.key == VK_RETURN && c.take ? "New" : "Other";
}
