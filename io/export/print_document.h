// The program's print request: made on first use, kept between print commands and freed at
// exit; filled for a document and run through the print dialog or at once. The print set-up
// command runs the print setup dialog on it.
#pragma once
#include "platform/base/types.h"

struct DocRecord;
struct PrintRequest;

// The request, made when there is none; null when it cannot be made.
PrintRequest* PrintDocumentRequest();
// Prints the record, owned by `owner`: through the print dialog with `dialog`, else at once
// with the document's progress. Several open documents print together when none is busy or
// holds frames. The print job's result; 0 when the request cannot be made.
int PrintDocument(HWND owner, DocRecord* record, int dialog);
// The print job's progress through the request record's document; 1 when the user cancelled.
int32_t PrintProgressCallback(int32_t percent, PrintRequest* request);
// The print setup dialog on the program's request, owned by `owner`; 1 on OK.
int PrintPageSetup(HWND owner);
// Frees the request at exit.
void PrintDocumentExit();
