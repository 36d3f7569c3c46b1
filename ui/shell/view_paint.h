// Painting one rectangle of a document view: the visible part of the document built in a work
// image (the base image and the shown objects composited in order, a checker under what the
// objects leave transparent when the base is hidden) and drawn through the shell's screen
// display at the view's zoom and scroll position. A document of one shown image and nothing
// above it is drawn straight from that image; the mask or a channel shown over the image tints
// it toward the mask overlay colour. Also the program-wide display colours and the screen's
// dither mode.
#pragma once
#include <atomic>
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

class CImageView;
struct BlitGeometry;

// 1 when painted or when nothing was to paint; 0 when a work image or a composite failed
// (reported, code 1000). A large box of a true-colour screen goes in bands of whole cell rows
// on the shared worker pool, each band's base and objects composited in a work image of the
// band's own and sent from there: the same pixels as in one piece. The display's tint code and dither mode, the colour profile and the
// palettes lent to the node images are given back on every way out.
int PaintDocumentView(CImageView* view, HDC dc, const RECT* rect, const BlitGeometry* geometry,
                      int overlays);

// The document's grid lines in the window area (x, y, width, height) of the view, on the device
// pixels the view's geometry draws the image on: one pixel wide in the grid colour and style of
// the preferences, every spacing's image pixels from the image's corner (a spacing of 0 counts
// as 1), in any view of the record, active or not.
void DrawViewGrid(CImageView* view, HDC dc, int32_t x, int32_t y, int32_t width, int32_t height);

// The tint code of a shown channel: for a grey base with the tint setting on, RGB channel n
// gives n + 1, CMYK n + 4 (not black, 3), Lab n + 6 for n > 0; 0 otherwise.
int ChannelTintCode(int colorMode, int shownChannel, int baseIsGrey, int tintOn);

// The display settings: the monitor correction, the mask overlay, the two checker colours, the
// channel tint setting.
int LoadDisplayColors();
int SaveDisplayColors();
void GetMaskOverlayColor(ColorRec* out);
void SetMaskOverlayColor(const ColorRec* color);
void GetCheckerColors(ColorRec* first, ColorRec* second);
void SetCheckerColors(const ColorRec* first, const ColorRec* second);
int GetChannelTint();
void SetChannelTint(int flag);
// Sets the program's colour context's correction flags (switched off, its monitor slots go back
// to the plain mode) and repaints every window in the new colours.
void SetMonitorCorrection(int flags);

// Remembers the mode and sets it on the screen display when it differs, repainting every
// window; 1, or 0 without a display or when the mode cannot be set.
int SetScreenDither(int mode);
// Rebuilds the display's dither converter in the remembered mode.
void RefreshScreenDither();

// What the tests see: the paints that took the short path, those composed at the screen's points
// of a reduced view alone, those that went in bands and the composites made (a paint in bands
// counts its route once and every band's composites), and a hook that makes the named step ("work", "composite" or
// "grey") fail when it answers true; bands may call it on several threads at once.
extern int g_paintShortPaths;
extern int g_paintSampledPaths;
extern int g_paintBandedPaths;
extern std::atomic<int> g_paintComposites;
extern bool (*g_paintFailHook)(const char* step);
