// The dialogs of the two object-mask commands: the strength with which the areas the selected
// objects' masks mark are repaired (12003), and the amount and method with which the masks are
// feathered (12002), whose preview renders the document with every selected mask feathered and
// gives each object its own mask back afterwards. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DocRecord;
struct DrawContext;
struct ImageHeader;
struct RectL;

struct FeatherObjectsParams {
  DocRecord* record;
  int32_t amount;  // 1 to 300
  int32_t reserved;
  int32_t method;  // 0 for string 6408, 1 for 6409
};

// Dialog 12003 on the caller's repair strength (1 to 100): 1 on OK, 0 on Cancel.
int RunRepairDialog(int32_t* strength);
// Dialog 12002 on the caller's parameters: 1 on OK, 0 on Cancel.
int RunFeatherObjectsDialog(FeatherObjectsParams* params);

INT_PTR CALLBACK MaskThresholdDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FeatherObjectsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The amount from field 100 and the method from list 101.
void FeatherDlgReadValues(HWND dialog, FeatherObjectsParams* params);

// The feather the preview runs on each copy (ImgFeatherMask; a test may put another).
using FeatherProc = int (*)(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t mode,
                            int32_t profile, int32_t edgeFlag, const RectL* rect);
extern FeatherProc g_featherPreviewFeather;

// The preview image (made by the first preview over the selected objects' box grown by 25
// pixels and clipped to the image, kept for the later ones): the record rendered into it with
// every selected object's mask feathered, the objects' own masks given back whatever happens.
// 1 when it was rendered. The image stays until FeatherPreviewFree.
int FeatherPreviewRender(FeatherObjectsParams* params, HWND dialog);
ImageHeader* FeatherPreviewImage();
void FeatherPreviewFree();
