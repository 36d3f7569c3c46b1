// The user's steps around the custom palette and its file: starting a new palette under a name,
// opening one of the three palette file types, saving under its name or a new one, editing an
// entry in the colour dialog. A palette with unsaved changes asks before it is replaced.
#pragma once
#include "platform/base/types.h"

struct ColorContext;

// With `isNew`: a new, empty custom palette under a name asked for. Otherwise the open dialog's
// file (of the type of the filter entry chosen, written to *fileKind; -1 asks for the quoted
// text form) is loaded. `ask` or unsaved changes ask first. 1, or 0 when refused or cancelled.
int PalCustomOpen(ColorContext* context, HWND parent, int* fileKind, int ask, int isNew);
// The open dialog's file (as PalCustomOpen) added to the custom palette after its own colours,
// as many as the palette holds; the palette keeps its name. 1, or 0 when cancelled or refused
// (the palette as it was).
int PalCustomAddFile(ColorContext* context, HWND parent, int* fileKind);
// Saves the custom palette; a name without the palette extension, or `ask`, asks a name first.
// 1, or 0 when cancelled, refused or not written (the changes still unsaved).
int PalCustomSaveAs(ColorContext* context, HWND parent, int ask);
// Makes sure the custom palette has a name with the palette extension; `force` asks a new one
// anyway. 1, or 0 when cancelled or refused.
int PalCustomChooseNew(ColorContext* context, HWND parent, int force);
// The custom palette's entry `entry` edited in the colour dialog over `parent`; OK stores it under
// its name. 1 when stored, 0 when there is no such entry or the dialog was cancelled.
int PalCustomEditEntry(ColorContext* context, HWND parent, int entry);
