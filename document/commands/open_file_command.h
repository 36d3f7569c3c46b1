// Reading a file into a document as a command: the file command's request (begun for the path,
// imported through the import driver into the document's incoming record) and the open
// command bound to a document, which replaces the document's record with the file's (a re-read
// after a save, a reload). A failed read leaves the document as it was.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "io/filter/filter_request.h"
#include "platform/base/types.h"
#include "raster/rect.h"

class CFileCommand : public CImageCommand {
  DECLARE_DYNAMIC(CFileCommand)
 public:
  CFileCommand(CImageDocument* document, const char* path);
  ~CFileCommand() override;

  // Begins the request for `path` unless it was begun; false (reported, ended) when the file
  // cannot be read.
  bool PrepareRequest();
  // Reads the file into the document's incoming record; false when none came.
  bool ImportFile();

  char path[MAX_PATH] = {};
  RectL area = {};
  int32_t openKind = 0;
  int32_t cancelled = 0;
  FilterRequest request = {};
};

class COpenFileCommand : public CFileCommand {
  DECLARE_DYNAMIC(COpenFileCommand)
 public:
  using CFileCommand::CFileCommand;
  void Commit() override;
  int Do() override;
  // On success the file's record replaces the document's, which is then not modified.
  void Done(int result) override;
};
