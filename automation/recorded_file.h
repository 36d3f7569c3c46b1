// Recorded-command files on disk: a recorder written to a path (into a new file beside the old
// one, renamed over it once whole) and read back from one, with why a file could not be read or
// written and the message that says so.
#pragma once
#include <functional>

#include "framework/core/fw_string.h"

class CCommandRecorder;
class CFile;

enum RecordedFileResult : int {
  RECFILE_OK = 0,
  RECFILE_CANNOT_OPEN = 1,   // no such file, or it cannot be read
  RECFILE_DAMAGED = 2,       // cut short, or holding what no recording makes
  RECFILE_CANNOT_WRITE = 3,  // the new file could not be made whole; the old one stays
  RECFILE_NOT_A_SCRIPT = 5,  // the signature is not the recorded-command file's
  RECFILE_OTHER_KIND = 7,    // another script name or version
};

// Reads the file into the recorder, which takes it as its file path; on failure the recorder
// stays as it was.
int RecordedFileRead(CCommandRecorder* recorder, const char* path);
// Writes the recorder to the path, which it then takes as its file path.
int RecordedFileWrite(CCommandRecorder* recorder, const char* path);
// Writes a new file beside `path` through `write` (which raises CException on failure) and
// renames it over the path once whole: RECFILE_OK, or RECFILE_CANNOT_WRITE with the old file
// as it was.
int RecordedFileReplace(const char* path, const std::function<void(CFile&)>& write);
// The message of a result other than RECFILE_OK, naming the path.
CString RecordedFileMessage(int result, const char* path);
