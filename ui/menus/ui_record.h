// The UI record: besides what g_uiEnv keeps for the whole program (folders, texts, the default
// menu's id, the two turned fonts), the objects of the customisable user interface, each
// registered by its own constructor and forgotten by its destructor, the first document
// template of the program's shared-menu class, the turned copies of the shared UI font and the
// tool-tip preference. The setters pass over null. GUI thread only.
#pragma once
#include "platform/base/types.h"

class CDocTemplate;
class CommandDatabase;
class ContextMenuSet;
class UserCommandTable;

ContextMenuSet* UiGetContextMenuSet();
void UiSetContextMenuSet(ContextMenuSet* set);
UserCommandTable* UiGetUserCommands();
void UiSetUserCommands(UserCommandTable* table);
CommandDatabase* UiGetCommandDatabase();
void UiSetCommandDatabase(CommandDatabase* database);
// Only the first template is kept; the UI container takes its menus.
CDocTemplate* UiGetDocTemplate();
void UiSetDocTemplate(CDocTemplate* tmpl);
// Clears every field of the record that holds `object` (its destructor calls it).
void UiRecordForget(const void* object);

// The shared UI font turned by 270 and by 90 degrees, both made on the first ask; null when the
// font cannot be turned (callers then draw with the shared font).
HFONT UiGetRotatedFont270();
HFONT UiGetRotatedFont90();
void UiCreateRotatedFonts();

// Whether the toolbars show tool tips: key 23 of section 2604, 1 by default.
int UiSetToolTipsOn(int on);
int UiGetToolTipsOn();
