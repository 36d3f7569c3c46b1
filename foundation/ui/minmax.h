// Window helpers of the allocation helpers' module that need the window layer.
#pragma once
#include "platform/user/messages.h"

// For WM_GETMINMAXINFO, before the default handling: adds twice the caption and menu bar
// heights to the largest tracking height.
void MinMaxAddFrameHeight(MINMAXINFO* info);
