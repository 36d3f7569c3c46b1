// The colour mixing area: a control on which the user paints with a round nib in the current
// colour and picks colours with an eyedropper, over one of the context's two mixing images (A
// for the options page, B for the colour dialog), which it owns while attached. The parent
// hears of a pick (2074, posted) and of a pick dropped elsewhere (2075, screen point, sent).
// GUI thread only.
#pragma once
#include "color/color_rec.h"
#include "platform/base/types.h"

struct ColorContext;

enum : UINT {
  MIX_NOTIFY_PICKED = 2074,
  MIX_NOTIFY_DROPPED = 2075,
  MIX_FILL = 2076,     // lParam a colour, or null for the area's own
  MIX_SCATTER = 2077,  // the custom palette's colours stamped at random points
  MIX_GET_COLOR = 2078,
  MIX_SET_COLOR = 2079,
  MIX_GET_MODE = 2080,
  MIX_SET_MODE = 2081,
  MIX_NOTIFY_DESTROYED = 2082,
  MIX_SET_NIB_PARAM6 = 2083,  // wParam the value; the getters answer it
  MIX_GET_NIB_PARAM6 = 2084,
  MIX_SET_NIB_SIZE = 2085,
  MIX_GET_NIB_SIZE = 2086,
  MIX_SET_NIB_PARAM5 = 2087,
  MIX_GET_NIB_PARAM5 = 2088,
};
enum : int { MIX_MODE_EYEDROPPER = 1, MIX_MODE_PAINT = 2 };

LRESULT MixAreaWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Connects the item to mixing image A (which 1) or B (which 0): a new RGB image of the item's
// size filled from its bitmap file. 1, or 0 without a state or an image.
int MixAreaAttach(HWND dialog, int id, HMODULE module, ColorContext* context, int which);
int MixAreaSetMode(HWND dialog, int id, int mode);
// The nib's size and its fifth and sixth parameters: the nib is made again in its colour.
int MixAreaSetNibSize(HWND dialog, int id, int value);
int MixAreaSetNibParam5(HWND dialog, int id, int value);
int MixAreaSetNibParam6(HWND dialog, int id, int value);
// The colour in the image's model (CMYK percent for a CMYK image, else RGB).
int MixAreaSetColor(HWND dialog, int id, const ColorRec* colour);
void MixAreaGetColor(HWND dialog, int id, ColorRec* out);
// The image converted to type 1 (RGB) or 3 (CMYK); the colour dialog's image B follows it.
int MixAreaSetImageType(HWND dialog, int id, int type);

// The mixing image's file: its picture scaled over the whole image (white when the file cannot
// be read); 1 when a bitmap was read. Saving writes the image (B as RGB) to its file.
int MixBitmapLoadA(ColorContext* context);
int MixBitmapLoadB(ColorContext* context);
int MixBitmapSaveA(ColorContext* context);
int MixBitmapSaveB(ColorContext* context);
// The item's picture loaded from (load set) or saved to a bitmap file the user chooses; the file
// its settings name stays theirs. A file that cannot be read or written is reported; a loaded
// picture is drawn again. 1 when done, 0 when cancelled or failed.
int MixAreaFileDialog(HWND dialog, int id, int load);
