// What a record asks of its owning document: on which side of a background job the calling
// thread runs, cancel requests, the active view, and the progress of long operations, whose
// values the document keeps. A record without document is idle, never busy or cancelled
// (except through the status bar), without views, and reports progress to the status bar.
#pragma once

#include <cstdint>

class CImageView;
struct DocRecord;
struct FilterRequest;
struct TileCodecState;

// False for no record; true without document; else false only while a job of the document
// is registered for the calling thread and runs on a worker. Window work (status text,
// redraws, messages) may be done only when it is true.
int DocIsIdle(const DocRecord* record);
// The document's busy test; 0 without document.
int DocIsBusy(const DocRecord* record);
// Idle and the status-bar progress was cancelled, or the calling thread's job of the document
// was asked to stop.
int DocCheckCancel(const DocRecord* record);

// The application's active view when it shows the record's document and the record is idle.
CImageView* DocGetActiveView(const DocRecord* record);
// Sets every view's progressive-drawing word.
void DocSetViewsState(const DocRecord* record, int value);

// The current phase of a long operation: its start and width in percent; 0 without document.
void DocSetProgressBase(const DocRecord* record, double percent);
double DocGetProgressBase(const DocRecord* record);
void DocSetProgressSpan(const DocRecord* record, double percent);
double DocGetProgressSpan(const DocRecord* record);
void DocAdvanceProgress(const DocRecord* record, double percent);
void DocSetProgressMode(const DocRecord* record, int mode);

// Progress callbacks for the raster engine, `data` the record: the value mapped into the
// phase (base + span x percent / 100, or x done / total; a total of 0 or less counts as done),
// rounded, goes to the calling thread's job or else to the status bar. 0 when the user cancelled.
int DocProgressCallback(int percent, void* data);
int DocProgressCallbackPart(uint32_t done, uint32_t total, void* data);

// The shares of 100 percent of a change of the whole image: the objects above the base share
// 30, the masks 10, the base takes the rest (100 without either); each object's and each
// mask's part of theirs.
void DocProgressShares(const DocRecord* record, double* baseShare, double* perObject,
                       double* perMask);

// A document's image loaded on demand: the open request its tiles are read through (kept by the
// document until its last tile came in or the document goes), the count of tiles still to
// load and their decoder state; `release` ends the request and frees it.
struct DocTileLoad {
  FilterRequest* openRequest;
  int32_t pendingTiles;
  TileCodecState* tileCodec;
  void (*release)(FilterRequest* request);
};

// The record's document's on-demand state; null without document.
DocTileLoad* DocGetTileLoad(const DocRecord* record);
// Frees the decoder state and releases the kept request; the state is left empty.
void DocTileLoadFree(DocTileLoad* load);
// Loads the record's tiles still to come that another image shares (a copy made from the
// record), so that they outlive the request their document is about to release.
void DocTileLoadKeepShared(const DocRecord* record);
