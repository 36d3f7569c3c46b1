// The Combine Images dialog (12033): the two sources, the mask image and the destination picked
// among the open documents, each with its channel, the merge mode, the opacity and the sizing,
// a preview of the result in the dialog's image view, and the combination on OK with its undo
// step. The choices stay in g_combineSettings. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct CombineSettings;
struct DocRecord;
struct ImageHeader;

inline constexpr int COMBINE_DIALOG = 12033;

// Controls.
enum : int {
  CID_A = 100,
  CID_A_CHANNEL = 101,
  CID_A_INVERT = 103,
  CID_B = 104,
  CID_B_CHANNEL = 105,
  CID_B_INVERT = 107,
  CID_MASK = 108,
  CID_MASK_CHANNEL = 109,
  CID_MASK_INVERT = 111,
  CID_MERGE = 112,
  CID_DESTINATION = 113,
  CID_DESTINATION_CHANNEL = 114,
  CID_OPACITY = 116,
  CID_USE_MASK = 118,
  CID_PREVIEW = 119,
  CID_VIEW = 120,
  CID_SIZE = 123,
  CID_WHOLE = 124,
  CID_PAN = 131,
  CID_ZOOM = 132,
};

// Runs the dialog over the record, the current document: true when OK combined.
bool RunCombineImagesDlg(DocRecord* record);
INT_PTR CALLBACK CombineImagesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The combination into the destination, a new image when it has none (which then is forgotten);
// its undo step goes onto the destination's undo list first, and a step that cannot keep the
// image refuses the combination. True when done.
bool CombineRun(CombineSettings& s);
// The combination into a work image of the destination's size (A's for a new image), the cached
// one when it still fits; the image, owned by the settings' preview slot, or null.
ImageHeader* CombinePreview(CombineSettings& s);

// The opacity (0..255) as the percentage the field shows, and back.
int32_t CombineOpacityPercent(int32_t opacity);
int32_t CombineOpacityFromPercent(int32_t percent);
