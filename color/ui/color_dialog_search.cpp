/*
 * Finds a custom palette entry by part of its name and makes it the working colour. The search
 * text and the palette names are folded to lower case and compared as substrings, and the current
 * index is handed through so that a failed search changes nothing. A change in the search field
 * then updates the selection, strip, values and name field together.
 */
#include "color/ui/color_dialog_search.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "color/cms_context.h"
#include "color/pal_kind.h"
#include "color/ui/color_dialog_views.h"
#include "color/ui/picker_state.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"

namespace {

std::string Folded(const char* text, bool keepHyphens) {
  std::string out;
  for (const char* p = text; *p; ++p)
    if (keepHyphens || *p != '-') out += char(std::tolower(static_cast<unsigned char>(*p)));
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 0 no match, 1 a match inside a longer number only, 2 a match that stands on its own.
int Match(const std::string& name, const std::string& text, bool digitLed) {
  // Only the character before a match is tested: "18" scores 1 in "Grey 118" but 2 in "Grey 18"
  // and "Grey 185".
  int found = 0;
  for (size_t at = name.find(text); at != std::string::npos; at = name.find(text, at + 1)) {
    if (!digitLed || at == 0 || !IsDigit(name[at - 1])) return 2;
    found = 1;
  }
  return found;
}

}  // namespace

int ColorDlgFindNameIn(const char* const* names, int count, const char* text, int current) {
  if (!text || !text[0]) return current;
  // Hyphens count only if the user typed one: "bluegreen" finds "Blue-Green", while "blue-green"
  // does not find "Bluegreen".
  const bool hyphens = std::strchr(text, '-') != nullptr;
  const std::string wanted = Folded(text, true);
  const bool digitLed = IsDigit(text[0]);
  int fallback = -1;
  for (int i = 0; i < count; ++i) {
    const int m = Match(Folded(names[i], hyphens), wanted, digitLed);
    if (m == 2) return i;
    // The first full match wins at once, but among weak ones the last is kept: "18" against "Grey
    // 118" and "Grey 218" gives index 1.
    if (m == 1) fallback = i;
  }
  return fallback >= 0 ? fallback : current;
}

int ColorDlgFindByName(ColorDlgState* state, int editId, int current) {
  char text[PAL_NAME_BYTES + 1] = "";
  if (GetDlgItemTextA(state->dialog, editId, text, sizeof text) == 0) return current;
  ColorContext* context = state->context;
  const int count = PalKindCount(context, PAL_KIND_CUSTOM);
  // Sized in advance because the c_str pointers must stay valid; growing the vector could move the
  // strings.
  std::vector<std::string> names(size_t(count > 0 ? count : 0));
  std::vector<const char*> pointers;
  for (int i = 0; i < count; ++i) {
    char name[PAL_NAME_BYTES] = "";
    PalKindEntry(context, PAL_KIND_CUSTOM, i, nullptr, name);
    names[size_t(i)] = name;
    pointers.push_back(names[size_t(i)].c_str());
  }
  return ColorDlgFindNameIn(pointers.data(), count, text, current);
}

void ColorDlgOnSearchChanged(ColorDlgState* state) {
  const int found = ColorDlgFindByName(state, CDLG_FIND, state->customIndex);
  // Also stops when the search returned the current index, so an unchanged selection is not loaded
  // again over the user's edits.
  if (found < 0 || found == state->customIndex) return;
  ColorRec colour;
  char name[PAL_NAME_BYTES] = "";
  if (!PalKindEntry(state->context, PAL_KIND_CUSTOM, found, &colour, name)) return;
  state->customIndex = found;
  if (state->customStrip) SendMessageA(state->customStrip, PICKER_SELECT_ENTRY, WPARAM(found), 0);
  *state->colour = colour;
  state->colour->name = nullptr;
  state->edited = 0;
  ColorDlgColorToValues(state);
  ColorDlgValuesToColor(state, CDLG_FIND);
  ColorDlgSetName(state, name);
}
