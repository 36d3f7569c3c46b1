// The export driver: a document record, or a list of its objects, written through the filter
// layer into a file or a target object in a given format (objects, mask and mask channels as
// the format keeps them, else flattened), and the entry points that save a record under a name
// and ask whether a format holds a colour mode.
#pragma once
#include <cstdint>

struct DocRecord;
struct FilterRequest;
struct FltStreamTarget;
struct ObjectNode;
struct ToneCurveSet;

// The format option words a save takes when the user chose none (JPEG quality 90).
int32_t ExportDefaultOption(int32_t formatId);

// Writes the record: its base image with its serialised block, then the mask and the mask
// channels and the objects where the format keeps them (else the objects flattened into the
// base image), a preview and a composite where the format asks. The request names the file (or
// the target object) and format (and option); the layer writes beside the target and replaces
// it only when every page was written. With `backup` an existing file's old version stays
// beside it under its temporary twin name (FileMakeTempName).
// 1 on success: the record is then not modified, saved, and takes the format when the format
// is one a document remembers. 0 with the error shown once (a cancel silently); the old file
// stays as it was, and the record stays modified and is marked save-failed unless cancelled.
int ExportRun(DocRecord* record, FilterRequest* request, int backup, int progressMode);
// ExportRun of a request made for the path, format, option and option text (may be null).
int ExportFile(const char* path, const char* optionText, int32_t formatId, int32_t option,
               DocRecord* record, int backup, int progressMode);
// ExportRun into a target object in the record's own format and option (the native format for a
// record without one).
int ExportToStream(DocRecord* record, FltStreamTarget* target, int backup, int progressMode);
// Writes the node list from `nodes` (linked through their next pointers) instead of a record:
// each object with its block, then its mask; `toneCurves` (or null) goes with the
// first. `owner` is the record of the owning document (progress, object mode), or null. 1 when
// written; the request keeps the error code, nothing is shown.
int ExportObjectsRun(DocRecord* owner, ObjectNode* nodes, const ToneCurveSet* toneCurves,
                     FilterRequest* request, int backup, int progressMode);
// ExportObjectsRun of a request made for the path, or for the target object.
int ExportObjects(DocRecord* owner, ObjectNode* nodes, const ToneCurveSet* toneCurves, const char* path,
                  const char* optionText, int32_t formatId, int32_t option, int backup,
                  int progressMode);
int ExportObjectsToStream(DocRecord* owner, ObjectNode* nodes, const ToneCurveSet* toneCurves,
                          int32_t formatId, int32_t option, FltStreamTarget* target, int backup,
                          int progressMode);
// The format-list bit of a colour mode; 0 for a mode no format holds.
uint32_t ExportModeFormatBit(int colorMode);
// Whether the format can be written and holds the colour mode.
int ExportFormatSupportsMode(int colorMode, int32_t formatId);
// Whether a file of the format can be read back: only then does a record saved in it take it
// as its format (and its file).
bool ExportFormatReopens(int32_t formatId);
// Asks the module of the request's format for its export options alone (the request's flags
// gain FRQ_OPTIONS), as an options step on the interface thread: 1 when they were taken; else 0 with the request's error shown (a cancel
// silently). The request's blocks are freed either way.
int FltAskExportOptions(FilterRequest* request);
// What a file of the format keeps of the record, as the format's module says it writes the
// record's kind of image: its separate objects, its mask and its mask channels (1 each kept),
// and whether the file can go with HTML image maps of its linked objects.
struct ExportKept {
  int objects;
  int mask;
  int channels;
  int imageMaps;
};
ExportKept ExportFormatKeeps(const DocRecord* record, int32_t formatId);
// The format a save to the path takes: by its extension, else the native format.
int32_t ExportFormatForPath(const char* path);
