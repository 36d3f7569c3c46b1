// Print styles: a job notes that the user changed one of the settings its style includes, so
// that the style no longer describes the job.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct PrintJob;

// The number of settings a style can include.
inline constexpr int32_t PRN_STYLE_SETTINGS = 62;

// Marks the job's style modified when `setting` is one the style includes.
void PrnNoteSettingChanged(PrintJob* job, HWND window, int32_t setting);
