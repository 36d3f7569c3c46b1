// The saved mask channels and the record's mask: the mask stored as a channel, a channel
// replaced by the mask or loaded into it by the mask mode, and the notice that the channels
// changed. The list itself is document/mask_channel_list.h's. GUI thread only.
#pragma once
#include "document/mask_channel_list.h"

// MaskChannelAdd of the record's mask; null without mask.
MaskChannel* MaskChannelSaveMask(DocRecord* record);
// The record's mask copied into the channel; 0 after a report of code 1000.
int MaskChannelUpdate(DocRecord* record, MaskChannel* channel);
// The channel combined into the mask by the mask mode (33275 in place of the mask, 33276
// added, 33277 taken away, 33278 exclusive); a missing mask is made first, full for 33277 and
// empty otherwise. The floating object is merged first. 1; 0 after a report of code 1000.
int MaskChannelLoad(DocRecord* record, MaskChannel* channel, int mode);
// The channels panel hears that the channels changed and the record is marked modified.
void MaskChannelsChanged(DocRecord* record);
