// The parameters of two path commands (dialog 12208): in form 0 two whole numbers of 1 to 10,
// in form 1 one check box. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

inline constexpr int DLG_PATH_PARAMS = 12208;
inline constexpr int PATH_PARAM_FIRST = 376, PATH_PARAM_FIRST_LABEL = 375,
                     PATH_PARAM_SECOND = 378, PATH_PARAM_SECOND_LABEL = 377,
                     PATH_PARAM_CHECK = 299;
inline constexpr UINT STR_PATH_PARAMS_NUMBERS = 6654, STR_PATH_PARAMS_CHECK = 6655;

struct PathParams {
  int form;  // 0: the two numbers, 1: the check box
  int first = 1, second = 5, checked = 0;
};

// The dialog's procedure; its parameter is the PathParams it shows and fills on OK.
INT_PTR PathParamsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the dialog over the active window in form `mode`: 1 on OK with the two numbers (starting
// at 1 and 5) and the check box's state in the outs, 0 on Cancel with the outs as they were.
int RunDialog12208(int mode, int32_t* first, int32_t* second, int32_t* flag);
