// The dialogs in which the mask commands ask their parameters: one number (grow and shrink,
// threshold, blur, spread), the feather's width with its direction and edge, the border's
// width with its kind, and a new channel's name. Each writes its values only on OK. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

inline constexpr int DLG_MASK_SPREAD = 12019;
inline constexpr int DLG_MASK_BLUR = 12021;
inline constexpr int DLG_MASK_FEATHER = 12036;
inline constexpr int DLG_MASK_BORDER = 12037;
inline constexpr int DLG_MASK_THRESHOLD = 12038;
inline constexpr int DLG_MASK_AMOUNT = 12039;
inline constexpr int DLG_MASK_CHANNEL_NAME = 12095;

// Grow and shrink: the distance (1..200) under the caption of string `captionId`. 0 when the
// dialog ended with OK, 1 otherwise.
int RunMaskAmountDialog(UINT captionId, int32_t* amount);
// Threshold (12038), blur (12021) or spread (12019): the one number in the template's range. 1
// on OK, 0 otherwise.
int MaskNumberDialog(int templateId, int32_t* value);
// The feather's width (1..300), mode (0..3) and flag (0..1); the flag is greyed while mode 3 is
// chosen. 1 on OK.
int MaskFeatherDialog(int32_t* amount, int32_t* mode, int32_t* flag);
// The border's width (1..300) and kind (0..2). 1 on OK.
int MaskBorderDialog(int32_t* width, int32_t* kind);

// The name of a new mask channel (12095): preset to string 6460 with the next running number,
// all of it selected, at most 40 characters typed; OK copies at most `bytes` - 1 of them into
// `name`. 1 on OK.
int MaskChannelNameDialog(char* name, int bytes);

INT_PTR CALLBACK MaskDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
