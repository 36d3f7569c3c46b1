// The text tool's style commands, from the property bar and the text page: bold, italic and
// underline toggles, the three alignments and the further option, with the check each shows.
// GUI thread only.
#pragma once
#include "tools/settings/pages/text_page.h"

inline constexpr UINT CMD_TEXT_ITALIC = 35104,
                      CMD_TEXT_UNDERLINE = 35105, CMD_TEXT_ALIGN_FIRST = 35106,
                      CMD_TEXT_ALIGN_LAST = 35108;
inline constexpr UINT CMD_TEXT_OPTION = 34770;  // res/ids.lrc

// The text tool, when current, reads its settings again; the objects panel hears of it unless
// the tool state is being applied.
void TextToolFontChanged();
// One of the commands above; nothing for another id.
void TextToolCommand(UINT id);
// Whether the command's button shows checked.
int TextToolCommandChecked(UINT id);
