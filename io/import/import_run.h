// The import driver: a file read through the filter layer into a new document record (the
// image page, the file's resolution and texts, a channel page as the record's mask), with
// progress and one error report; and the report of a request's error as a message box.
#pragma once
#include <cstdint>

struct DocRecord;
struct FilterRequest;
struct ObjectNode;
struct ToneCurveSet;

// Progress modes: through the owner's document, or (without owner) the status bar; mode 3 only
// shows the wait cursor.
inline constexpr int IMPORT_PROGRESS_WAIT = 3;

// Reads the request's page (page 0 reads page 1) into a new record, or null with the reason in
// the request's errorCode (shown once, a cancel never). `owner` is the record of the document
// the file is read for (its progress and cancel), or null. The request is begun here unless its
// caller began it, and always ended; a begun request keeps its file name. The record carries the
// file's name, resolution (snapped to whole dots per inch), format id and texts, is not
// modified, and has saveFailed set when the file cannot be opened for writing. Channel pages
// (those the image page lists, else those the file holds) become its mask and mask channels;
// object pages with their mask pages its objects (on a record of their own when the file has
// no image page). The native formats' document block names the base node and sets the record's
// settings block, and with `applySettings` the owner's rulers, units and object modes.
DocRecord* ImportRun(DocRecord* owner, FilterRequest* request, int progressMode,
                     int applySettings);
// The progress of a read or write for the owner's document (the request's callback and
// document), or without one the status bar's; the phase starts at 0 over 100 percent.
void FilterProgressBegin(DocRecord* owner, FilterRequest* request);
// The current phase: its start and width in percent.
void FilterProgressPhase(const DocRecord* owner, double base, double span);

// Frees the blocks a finished request still holds (texts, palette, sub-items, extra block,
// result image) and nulls them.
void FreeRequestBlocks(FilterRequest* request);
// ImportRun of a request made for the path, every frame of an animation; an image too large
// for memory is refused with message 1310, or with `allowLinked` opened as an area of it
// (ImportLinked).
DocRecord* ImportFile(DocRecord* owner, const char* path, int progressMode, int allowLinked = 0);
// Whether the begun request's image does not fit in memory whole: 1 or 0.
int ImportTooLargeForMemory(const FilterRequest* request);
// The same for the frames first .. last of a file of several (lastFrame 0: all of them); a
// range the file does not hold reads nothing (null).
DocRecord* ImportFileFrames(DocRecord* owner, const char* path, int32_t firstFrame,
                            int32_t lastFrame, int progressMode);

// An area of the file (left, top, right, bottom, rows from the top; one outside the image
// reads its top left third) as a plain record.
DocRecord* ImportFileArea(DocRecord* owner, const char* path, const int32_t* area, int progressMode);
// A preview of the file (160 pixels on its longer side), without owner.
DocRecord* ImportFileSimple(const char* path);
// Only the object pages of the request (an image page as an object of the whole page) as a
// list of object nodes; its first node, or null with the reason in the request. The tone
// curves an object's block or an image page's document block carried go to *curvesOut (the
// caller's; null when none) when it is given.
ObjectNode* ImportObjectsRun(DocRecord* owner, FilterRequest* request, ToneCurveSet** curvesOut,
                             int progressMode);

// Whether the existing file can be opened for writing by this program alone: 1 or 0.
int ImportFileWritable(const char* path);

// Shows the request's error once as an error box (through the reporter's box hook) and clears
// its text: the layer's or module's own text unchanged, else the program's text for the code,
// naming the file when `withFileName` is set. A cancel (or no error) shows nothing.
void ReportFilterError(FilterRequest* request, int withFileName);
// The text ReportFilterError would show for the request's error (under the file's name), as the
// program's allocation (MemFree); null for no error, a cancel, or no memory.
char* FilterErrorText(const FilterRequest* request, int withFileName);
// While held (on the calling thread), reports are left in their requests (code and text) for
// the caller to make once its windows are in order.
void ReportFilterErrorHold(bool hold);
// A failed save's error: a target whose folder takes no new file is told so.
void ReportSaveError(FilterRequest* request);
