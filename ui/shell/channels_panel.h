// The channels panel (roll-up page 12024): the active document's colour channels (the composite
// first when there is more than one), its mask and its saved mask channels as item-list rows
// with a thumbnail, an eye (shown) and a pencil (edited); its buttons and menu turn the mask into
// a channel and back, replace, delete, load and save channels, and a channel row's text renames
// the channel. One panel at a time. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct DocRecord;

inline constexpr int CHANNELS_LIST = 104;
inline constexpr UINT CHANNELS_COL_PICTURE = 103;
inline constexpr UINT CHANNELS_COL_EYE = 115;
inline constexpr UINT CHANNELS_COL_PENCIL = 116;

INT_PTR ChannelsRollupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The colour rows' texts of a colour mode, composite first; their count.
int ChannelsColourRowTexts(int colourMode, UINT* texts);
// The channel number a row stands for, as the show command takes it: -1 the composite, then
// the colour channels (for RGB rows 1 to 3 channel 3 - row), the mask, the mask channels.
int ChannelsNumberOfRow(const DocRecord* record, int row);
// The tint index of a colour row's thumbnail with the channel-tint option (0: none): RGB rows
// 1 to 3 give 4 - row, CMYK rows 1 to 3 row + 3, Lab rows 2 and 3 row + 5.
int ChannelsThumbnailTint(int colourMode, int row);
// Whether the row is the one being edited.
bool ChannelsIsRowEdited(int row);
