// The filter settings on an X server, driven by keys: from the open dialog's Settings button,
// the second offered format moved up on the format list page and OK; the next start's open
// dialog offers the two formats in that order (its type list dropped, the two rows' pixels
// swapped against what the first start offered).
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

// The selected entry of a list.
constexpr uint32_t HIGHLIGHT = 0x000080;
// The drop list's entries: their text starts past its border, its scroll bar lies within
// SCROLL_BAR_SPAN pixels of its right edge.
constexpr int TEXT_LEFT = 3, SCROLL_BAR_SPAN = 24;

// The shown pop-up window (override-redirect) on the screen, when there is exactly one: a
// combo box's drop list; its rectangle.
bool ShownPopup(RECT* out) {
  const XConnection d = ConnectX();
  if (!d) return false;
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d.get(), DefaultRootWindow(d.get()), &root, &parent, &children, &count)) return false;
  int found = 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d.get(), children[i], &a) || a.map_state != IsViewable ||
        !a.override_redirect)
      continue;
    *out = {a.x, a.y, a.x + a.width, a.y + a.height};
    ++found;
  }
  if (children) XFree(children);
  return found == 1;
}

// A dropped list as shown: its pixels, and the top and height of its selected entry (the
// highlight's band just inside its left border).
struct DropList {
  Surface pixels;
  int selectedTop = -1, entryHeight = 0;
};

bool ReadDropList(DropList* list) {
  RECT r;
  if (!ShownPopup(&r) || !ReadScreen(r.left, r.top, r.right - r.left, r.bottom - r.top, &list->pixels))
    return false;
  const Surface& s = list->pixels;
  list->selectedTop = -1;
  list->entryHeight = 0;
  for (int y = 0; y < s.height; ++y)
    if ((SurfaceRow(s, y)[2] & 0xFFFFFF) == HIGHLIGHT) {
      if (list->selectedTop < 0) list->selectedTop = y;
      ++list->entryHeight;
    } else if (list->selectedTop >= 0) {
      break;
    }
  // Drawn whole: the two entries below the selected one have their text.
  const int first = list->selectedTop + list->entryHeight;
  auto written = [&](int top) {
    for (int y = top; y < top + list->entryHeight && y < s.height; ++y)
      for (int x = TEXT_LEFT; x < s.width - SCROLL_BAR_SPAN; ++x)
        if ((SurfaceRow(s, y)[x] & 0xFFFFFF) == 0) return true;
    return false;
  };
  return list->entryHeight > 0 && written(first) && written(first + list->entryHeight);
}

// Whether `after` is `before` with the two entries below the selected one swapped (left of
// the scroll bar), everything else alike.
bool EntriesSwapped(const DropList& before, const DropList& after) {
  const Surface &was = before.pixels, &now = after.pixels;
  if (now.width != was.width || now.height != was.height ||
      after.entryHeight != before.entryHeight || after.selectedTop != before.selectedTop)
    return false;
  const int h = before.entryHeight, first = before.selectedTop + h, second = first + h;
  if (second + h > was.height) return false;
  bool differ = false;
  for (int y = 0; y < was.height; ++y) {
    int from = y;
    if (y >= first && y < second) from = y + h;
    else if (y >= second && y < second + h) from = y - h;
    for (int x = 0; x < was.width - SCROLL_BAR_SPAN; ++x) {
      const uint32_t shown = SurfaceRow(now, y)[x] & 0xFFFFFF;
      if (shown != (SurfaceRow(was, from)[x] & 0xFFFFFF)) return false;
      differ = differ || shown != (SurfaceRow(was, y)[x] & 0xFFFFFF);
    }
  }
  return differ;
}

// The open dialog's type list dropped by keys and read once shown.
bool DropTheTypeList(DropList* list) {
  return Keys({"alt+t", "alt+Down"}) == 0 && ServerUntil([&] { return ReadDropList(list); });
}

bool CloseTheTypeList() {
  RECT r;
  return Keys({"alt+Up"}) == 0 && ServerUntil([&] { return !ShownPopup(&r); });
}

TEST(OptionDialogsX11, TheOrderSetFromTheOpenDialogsSettingsIsTheNextOpenDialogsTypeOrder) {
  const fs::path root = FreshRoot("filter-settings");
  DropList before, after;
  {
    const OpenDialogRun run = StartOnTheOpenDialog(root);
    ASSERT_NE(run.dialog, 0u);
    ASSERT_TRUE(DropTheTypeList(&before)) << "the type list never showed";
    ASSERT_TRUE(CloseTheTypeList());
    // The settings button; on the format list page the offered list's second entry moved up,
    // then OK from the list (the move button keeps the keyboard).
    EXPECT_EQ(Keys({"alt+s"}), 0);
    ASSERT_NE(WaitForFocusedWindow("^File Formats$"), 0u) << "the settings sheet shows";
    EXPECT_EQ(Keys({"alt+o", "Home", "Down", "alt+u", "alt+o", "Return"}), 0);
    EXPECT_TRUE(WaitGone("^File Formats$"));
    ASSERT_TRUE(WaitForFocus(run.dialog));
    EXPECT_EQ(Keys({"Escape"}), 0);
    EXPECT_TRUE(WaitGone("^Open$"));
    ASSERT_TRUE(WaitForFocus(run.frame));
    SendDeleteWindow(run.frame);
    EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
  }
  EXPECT_TRUE(fs::is_regular_file(root / "config/limner/filters.lst")) << "the user's copy of the list";
  const OpenDialogRun run = StartOnTheOpenDialog(root);
  ASSERT_NE(run.dialog, 0u);
  EXPECT_EQ(Keys({"alt+t", "alt+Down"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return ReadDropList(&after) && EntriesSwapped(before, after); }))
      << "the next start's type list does not offer the two formats swapped";
  ASSERT_TRUE(CloseTheTypeList());
  EXPECT_EQ(Keys({"Escape"}), 0);
  EXPECT_TRUE(WaitGone("^Open$"));
  ASSERT_TRUE(WaitForFocus(run.frame));
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
