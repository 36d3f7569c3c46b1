// The resets of the brush page's names menu: the current brush, the current variant's brushes
// or every variant of the family set back to the installation's default brush file (the
// configuration folder's file of string 7612, 7615 or 7616 by family). A default file that is
// missing or names fewer brushes than it counts changes nothing. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct ToolState;

inline constexpr UINT CMD_BRUSH_RESET_BRUSH = 34027, CMD_BRUSH_RESET_VARIANT = 34028,
                      CMD_BRUSH_RESET_FAMILY = 34029;

// The family's default brush file (MAX_PATH); false when there is none to read.
bool BrushDefaultsPath(const ToolState* state, char* out);
// The current brush takes the default file's settings of its name, kept in the user's file.
bool BrushResetBrush(ToolState* state);
// The variant's named brushes become the default file's: the user's extra ones are deleted,
// the names and settings copied, and the first brush made the variant's current one.
bool BrushResetVariant(ToolState* state);
// Every variant of the family in turn, up to the first that fails; the state's variant stays.
bool BrushResetFamily(ToolState* state);
// One of the three commands from the page: under the wait cursor, then the first named brush
// (the current one after 34027) loaded and announced. False for another command.
bool BrushResetCommand(HWND page, UINT command, ToolState* state);
