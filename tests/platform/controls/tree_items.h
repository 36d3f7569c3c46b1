// A tree view's items as tests read them: each root's text with the texts of its children.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/comctl/treeview.h"
#include "platform/user/queue.h"

using TreeSection = std::pair<std::string, std::vector<std::string>>;

// Walks the top level and, under each root, its direct children; deeper levels are left out. A
// tree without items gives an empty list.
inline std::vector<TreeSection> TreeSections(HWND tree) {
  auto text = [&](HTREEITEM item) {
    // Starts out empty, so an item that cannot be read gives an empty text and not stray bytes.
    // Longer texts are cut to fit the buffer.
    char buffer[512] = "";
    TVITEMA get = {};
    get.mask = TVIF_TEXT;
    get.hItem = item;
    get.pszText = buffer;
    get.cchTextMax = sizeof buffer;
    SendMessageA(tree, TVM_GETITEMA, 0, LPARAM(&get));
    return std::string(buffer);
  };
  auto next = [&](UINT how, HTREEITEM from) {
    return HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, how, LPARAM(from)));
  };
  std::vector<TreeSection> sections;
  for (HTREEITEM root = next(TVGN_ROOT, nullptr); root; root = next(TVGN_NEXT, root)) {
    sections.push_back({text(root), {}});
    for (HTREEITEM kid = next(TVGN_CHILD, root); kid; kid = next(TVGN_NEXT, kid))
      sections.back().second.push_back(text(kid));
  }
  return sections;
}
