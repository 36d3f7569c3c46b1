// The user-interface library's start and stop, counted so that it stays up while any of its
// users needs it: the shared fonts and brushes, the reporter's texts, the drawing kit of the
// resource module, the own control classes, the wait cursor, the menu check marks and the
// far-east support. Also the hooks through which the engines reach the library. GUI thread only.
#pragma once
#include "foundation/ui/ui_kit.h"

// The drawing kit of the resource module, from the first start to the last stop.
extern UiKit* g_uiKit;

// 1 on success. The first call starts everything; a failure undoes what it started and leaves
// the count as it was.
int UiStartup();
// Lowers the count; the last call stops everything (1), other calls answer 0.
int UiShutdown();
int UiStartCount();

// The own classes for the program module (and the resource module), in order, stopping at the
// first failure; 1 when all registered. UiShutdownClasses removes them.
int UiStartupClasses();
void UiShutdownClasses();

// Notes the system code page and starts the far-east font support on a double-byte system; 1.
int DbcsStartup();
// The font character set of the system code page (0 for any code page without one of its own).
int DbcsGetCharset();
// Finds the far-east font of the system code page among the screen's families and notes its
// face (a default face on other code pages); 1.
int DbcsFindFont();
// Places the caret; whether the system code page is not 932.
BOOL DbcsSetCaret(int x, int y);

// Installs what the engines call of this library: the start and stop of the international
// settings, the screen colour count of the installation's 3D-controls flag, and the deletion of
// the environment's fonts at exit. The program calls it before the engines start.
void UiInstallEngineHooks();
