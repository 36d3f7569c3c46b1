// The brush image of page 12061: well 298 showing it, button 423 with menu 10215 to choose an
// image file (`BrowseBrushFile`) or to drop the image. The image is the brush's texture
// (nib.textureImage, read from nib.texturePath). GUI thread only.
#pragma once
#include "platform/base/types.h"

struct DRAWITEMSTRUCT;
struct ImageHeader;
struct ToolState;

inline constexpr int PAGE_BRUSH_IMAGE_WELL = 298, PAGE_BRUSH_IMAGE_BUTTON = 423;
inline constexpr UINT MENU_BRUSH_IMAGE = 10215, CMD_BRUSH_IMAGE_BROWSE = 34020,
                      CMD_BRUSH_IMAGE_NONE = 34021;
// Where the choice of a brush image starts: key 7143 of section string 13.
inline constexpr UINT STR_FOLDERS_SECTION = 13, STR_BRUSH_IMAGE_FOLDER = 7143;

// The open dialog in the folder kept last (else the data folder's textures); a chosen file that
// reads becomes the brush image and its path, the folder is kept and the brush is marked
// modified: true. Cancelled, or a file that does not read: false, the image kept.
bool BrowseBrushFile(HWND page, ToolState* state);
// Button 423 (its menu shown at the button) and the two commands: true when it was one of them,
// `*changed` when the image changed.
bool BrushImageCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed);
// Menu 10215 (its first popup; the caller destroys the returned bar). Null when missing.
HMENU BrushImageMenu(HMENU* popup);
// Well 298: the image as a thumbnail, or an empty well crossed by its diagonals. False for
// another control.
bool BrushImageDraw(const DRAWITEMSTRUCT* item, const ToolState* state);
