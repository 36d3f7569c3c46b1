// The export driver: a document record written through the filter layer into a file of a given
// format (flattened, with its mask where the format keeps one), and the entry points that save
// a record under a name and ask whether a format holds a colour mode.
#pragma once
#include <cstdint>

struct DocRecord;
struct FilterRequest;

// The format option words a save takes when the user chose none (JPEG quality 90).
int32_t ExportDefaultOption(int32_t formatId);

// Writes the record: its flattened image as page 1, and its mask as a channel page when the
// format keeps one for the record's colour mode. The request names the file and format (and
// option); the layer writes beside the target and replaces it only when every page was
// written. With `backup` an existing file's old version stays beside it under its temporary
// twin name (FileMakeTempName).
// 1 on success: the record is then not modified, saved, and takes the format when the format
// is one a document remembers. 0 with the error shown once (a cancel silently); the old file
// stays as it was, and the record stays modified and is marked save-failed unless cancelled.
int ExportRun(DocRecord* record, FilterRequest* request, int backup, int progressMode);
// ExportRun of a request made for the path, format, option and option text (may be null).
int ExportFile(const char* path, const char* optionText, int32_t formatId, int32_t option,
               DocRecord* record, int backup, int progressMode);
// The format-list bit of a colour mode; 0 for a mode no format holds.
uint32_t ExportModeFormatBit(int colorMode);
// Whether the format can be written and holds the colour mode.
int ExportFormatSupportsMode(int colorMode, int32_t formatId);
// Whether a file of the format keeps the record's mask: the format's module is asked what it
// writes for the record's kind of image.
int ExportFormatKeepsMask(const DocRecord* record, int32_t formatId);
// The format a save to the path takes: by its extension, else the native format.
int32_t ExportFormatForPath(const char* path);
