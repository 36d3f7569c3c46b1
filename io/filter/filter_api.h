// The filter layer's calls: start and stop, reading a file (begin, import page by page, end),
// writing one (write begin, export image by image, write end), the options steps, and the
// format lookups. Every call with a request answers 1 for success, or 0 with the reason in the
// request's errorCode and, for a layer code, its message in errorText (a block of the
// program's allocator, taken over by the caller); nothing a call raises escapes it.
#pragma once
#include <cstdint>

#include "io/filter/filter_manager.h"

int32_t FltStartup(FilterStartRecord* start);
int32_t FltShutdown();

int32_t FltBegin(FilterRequest* request);
// For a request that names its format: the file is taken to be of it without a test.
int32_t FltBeginWithFormat(FilterRequest* request);
int32_t FltImport(FilterRequest* request);
int32_t FltEnd(FilterRequest* request);
int32_t FltImportOptions(FilterRequest* request);
// The row sinks the import worker hands a module (`output.rowSink`) by the request's flags:
// rows for the host's image objects, rows into the request's temporary image store (an area),
// else rows into the result image. Filled by the program when it starts the layer; null
// leaves the module without a sink.
void FltSetImportSinks(FltRowSinkProc image, FltRowSinkProc tempFile, FltRowSinkProc host);

int32_t FltWriteBegin(FilterRequest* request);
int32_t FltExport(FilterRequest* request);
// Finishes the file; a save by name then replaces the target with the new file written beside
// it, or, when any step failed, removes the new file and leaves the target as it was.
int32_t FltWriteEnd(FilterRequest* request);
// Marks a begun write as failed by its caller (a page it could not make): FltWriteEnd then
// keeps the request's code and leaves the target as it was.
void FltWriteFail(FilterRequest* request);
int32_t FltExportOptions(FilterRequest* request);

int32_t FltLookupFormat(const char* pattern, const char* name, int32_t* idOut, uint32_t mask);
// Copies the listed entry of a format id; 0 when none.
int32_t FltGetFormatInfo(int32_t formatId, FormatEntry* out);
// A new block (the program's allocator) holding the open name of a format id, hidden formats
// too, the name a document keeps of the format it was read or written in; null when none.
char* FltCopyFormatName(int32_t formatId);
// Copies the open list and, rebuilt for `mask` (exact when `option` is nonzero), the save list;
// either may be null. The copies share the manager's buffers.
int32_t FltGetFormatLists(FormatDialogList* openOut, FormatDialogList* saveOut, uint32_t mask,
                          int32_t option);
// The program folder with the file name of string 24980; the length, 0 when it does not fit.
int32_t FltInstallPath(char* buffer, int32_t size);

FilterManager* FltGetManager();
void FltShowFormatPage(int32_t value);
void FltShowExtraPage(int32_t value);

// The message text of a layer code: a new block, null for codes without a text (0x611e and the
// exception codes never get one) or when the string is missing.
char* FltLoadErrorText(uint32_t code);
