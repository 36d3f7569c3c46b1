// Reading a document or its objects from a transfer (clipboard, drag and drop, a stored
// stream) through the filter layer: a plain file by its open handle, any other file object
// read whole into a memory block the layer reads from.
#pragma once
#include "platform/base/types.h"

class CFile;
struct DocRecord;
struct FilterRequest;
struct ObjectNode;
struct ToneCurveSet;

// Puts the transfer's data into the request: the handle of a plain file (the layer maps the
// open file), else a new movable block with the object's bytes, left in *blockOut for the
// caller to free after the read (0 when none was made). False (reported as out of memory)
// when the block cannot be made or the object gives fewer bytes than its length.
bool ImportRequestFromTransfer(FilterRequest* request, CFile* file, HGLOBAL* blockOut);
// The transfer read as a document without owner; `dataName` (or null) goes to the request's
// temporary file name. Null when it cannot be read (reported).
DocRecord* ImportFromData(CFile* file, const char* dataName, int progressMode);
// Only the transfer's object pages, as a list of nodes: its first node, or null. The tone
// curves the pages carried go to *curvesOut (the caller's; null when none) when it is given.
ObjectNode* ImportObjectsFromData(CFile* file, ToneCurveSet** curvesOut, int progressMode);
