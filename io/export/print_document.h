// The program's print request: made on first use, kept between print commands and freed at
// exit. The print set-up command runs the print setup dialog on it.
#pragma once
#include "platform/base/types.h"

struct PrintRequest;

// The request, made when there is none; null when it cannot be made.
PrintRequest* PrintDocumentRequest();
// The print setup dialog on the program's request, owned by `owner`; 1 on OK.
int PrintPageSetup(HWND owner);
// Frees the request at exit.
void PrintDocumentExit();
