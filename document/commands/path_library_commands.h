// The commands on the record's list of path collections: save the current collection as a
// file, start a new collection, open a collection file, and make another collection of the list
// current. Before the current collection is replaced the user is asked whether its changes are
// saved. They keep no undo data. GUI thread only.
#pragma once
#include <cstdint>
#include <string>

#include "document/commands/command.h"
#include "geometry/geo_types.h"
#include "platform/base/msgbox_codes.h"

class CPathCollection;

// Saves the current collection under the name the file dialog (or a script) gives. Writing the
// file changes nothing in the picture, so the save stays off the undo list.
class CPathLibraryCommand285 : public CCommand {
  DECLARE_DYNAMIC(CPathLibraryCommand285)
 public:
  explicit CPathLibraryCommand285(CImageDocument* document);

  // The file dialog on the collection's name; false when cancelled or without collection.
  bool AskParameters() override;
  // 0 without collection or name, or when the file cannot be written.
  int Do() override;
  void Done(int result) override;
  // 285 with the file name.
  void Commit() override;

  std::string fileName;
};

// The question before the current collection is replaced, and what its answer does.
class CPathLibraryCommand : public CCommand {
  DECLARE_DYNAMIC(CPathLibraryCommand)
 public:
  CPathLibraryCommand(CImageDocument* document, int32_t askMode);

  // A changed current collection asks (6557) whether it is saved; cancel stops.
  bool AskParameters() override;
  // Yes saves it (a save command run with the dialog); no drops a never-saved collection from
  // the list and reloads a changed saved one from its file.
  bool Prepare() override;

  int32_t answer = IDNO;
  int32_t askMode;
  GeoRect bounds = {0, 0, -1, 0};

 protected:
  CPathCollection* Paths() const;
};

// A new empty collection.
class CPathLibraryCommand296 : public CPathLibraryCommand {
  DECLARE_DYNAMIC(CPathLibraryCommand296)
 public:
  explicit CPathLibraryCommand296(CImageDocument* document);
  int Do() override;
  void Done(int result) override;
  // 296.
  void Commit() override;
};

// Opens a collection file; a file whose collection is in the list already only makes that one
// current.
class CPathLibraryCommand6558 : public CPathLibraryCommand {
  DECLARE_DYNAMIC(CPathLibraryCommand6558)
 public:
  explicit CPathLibraryCommand6558(CImageDocument* document, const std::string& file = "");
  // The file dialog (open), then the question.
  bool AskParameters() override;
  // 0 for a file that is no collection file of a kind this program writes (6562 shown) or when
  // memory runs out.
  int Do() override;
  void Done(int result) override;
  // 284 with the file name.
  void Commit() override;

  std::string fileName;
  GeoRect newBounds = {0, 0, -1, 0};
};

// Makes the collection at a list index current.
class CPathLibraryCommand5331 : public CPathLibraryCommand {
  DECLARE_DYNAMIC(CPathLibraryCommand5331)
 public:
  CPathLibraryCommand5331(CImageDocument* document, int32_t index);
  // An index outside the list, or a collection of the current one's name, stops at once
  // (also in a run without the question).
  bool AskParameters() override;
  bool Prepare() override;
  int Do() override;
  void Done(int result) override;
  // 284 with the chosen collection's name.
  void Commit() override;

  int32_t index;
  CPathCollection* chosen = nullptr;  // the list's, used while the command runs
  std::string chosenName;

 private:
  bool Choose();
};
