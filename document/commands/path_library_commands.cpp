/*
 * Saves, creates, opens and switches between the path collections held in a document's record. The
 * three replacing commands share a base: its AskParameters stores the answer about unsaved
 * changes, and its Prepare acts on that answer before the subclass's Do installs another
 * collection. On a yes, Prepare runs the save command inside the outer one and gives up if the
 * save fails. The record's currentPaths and currentPathIndex describe the same list entry and have
 * to be changed together. Done repaints from the old bounds that Prepare measured.
 */
#include "document/commands/path_library_commands.h"

#include <cstring>
#include <new>

#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/path_command.h"
#include "document/commands/path_undo.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/core/list.h"
#include "platform/comdlg/commdlg.h"

IMPLEMENT_DYNAMIC(CPathLibraryCommand285, CCommand)
IMPLEMENT_DYNAMIC(CPathLibraryCommand, CCommand)
IMPLEMENT_DYNAMIC(CPathLibraryCommand296, CPathLibraryCommand)
IMPLEMENT_DYNAMIC(CPathLibraryCommand6558, CPathLibraryCommand)
IMPLEMENT_DYNAMIC(CPathLibraryCommand5331, CPathLibraryCommand)

namespace {

constexpr UINT STR_SAVE_QUESTION = 6557, STR_OPEN_TITLE = 6558, STR_SAVE_TITLE = 6559,
               STR_DEFAULT_NAME = 6560, STR_SIGNATURE = 6561, STR_SIGNATURE_SCALED = 6563,
               STR_NOT_PATHS = 6562, STR_CAPTION_QUESTION = 1301,
               STR_CAPTION_WARNING = 1302;

void NoMemory(int line) { ReportError(1000, __FILE__, line, nullptr, 0); }

void TellPanels() { DocHooksOf().notifyPanels1233(); }

GeoRect BoundsOf(const CPathCollection* c) {
  GeoRect r = {0, 0, -1, 0};
  if (c) c->GetBounds(&r);
  return r;
}

// Compares pointers, not names, and gives -1 when the collection is not in the list. GetNext
// returns the entry and moves pos on, so i still counts the entry just compared: a match on the
// second one returns 1.
int IndexOf(const CObList* list, const CPathCollection* c) {
  int i = 0;
  for (POSITION pos = list->GetHeadPosition(); pos; ++i) {
    if (list->GetNext(pos) == c) return i;
  }
  return -1;
}

void RecordName(CImageDocument* doc, DISPID id, const char* name) {
  AutoInvoke(&doc->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PSTR, name);
}

// The file dialog of collection files on `name`; the chosen file, or empty when cancelled.
std::string ChooseFile(const char* name, UINT titleId, bool open, CPathCollection* c) {
  char path[MAX_PATH] = {};
  // The buffer starts zeroed and at most MAX_PATH - 1 characters are copied, so even a name that
  // is too long ends in a null.
  std::strncpy(path, name ? name : "", MAX_PATH - 1);
  // Opening demands an existing file; saving demands an existing folder and asks before
  // overwriting.
  const DWORD flags = open ? OFN_FILEMUSTEXIST : OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
  if (!PathCollectionPromptFile(path, titleId, flags, open, c ? c->GetDocTemplate() : nullptr))
    return {};
  return path;
}

}  // namespace

// Saving the current collection.

// An entry without undo data would stand above the last edit and block its undo.
CPathLibraryCommand285::CPathLibraryCommand285(CImageDocument* doc) : CCommand(doc) {
  unlisted = 1;
}

bool CPathLibraryCommand285::AskParameters() {
  CPathCollection* c = document->record ? document->record->currentPaths : nullptr;
  if (!c) return false;
  fileName = ChooseFile(c->name, STR_SAVE_TITLE, false, c);
  return !fileName.empty();
}

int CPathLibraryCommand285::Do() {
  CPathCollection* c = document->record ? document->record->currentPaths : nullptr;
  // A script sets fileName directly without AskParameters, so the name is tested here too.
  if (!c || fileName.empty()) return 0;
  // A display name belongs to the old file name and is dropped when that changes. Compare is
  // case-sensitive, so a difference in case alone counts as a new name.
  if (c->name.Compare(fileName.c_str()) != 0) c->displayName.Empty();
  c->name = fileName.c_str();
  return c->OnSaveDocument(fileName.c_str()) ? 1 : 0;
}

void CPathLibraryCommand285::Done(int value) {
  if (value) {
    // No null test is needed: a nonzero result means that Do found a current collection.
    CPathCollection* c = document->record->currentPaths;
    c->MakeDefaultName();
    // Marked as having a file, and as unchanged, only after a successful write.
    c->hasFile = 1;
    c->changed = 0;
    TellPanels();
  }
  CCommand::Done(value);
}

void CPathLibraryCommand285::Commit() {
  RecordName(document, AUTO_ID_PATH_SAVE, fileName.c_str());
  CCommand::Commit();
}

// The question and its answer.

CPathLibraryCommand::CPathLibraryCommand(CImageDocument* doc, int32_t mode)
    : CCommand(doc), askMode(mode) {}

CPathCollection* CPathLibraryCommand::Paths() const {
  return document->record ? document->record->currentPaths : nullptr;
}

bool CPathLibraryCommand::AskParameters() {
  const CPathCollection* c = Paths();
  // Without a question answer keeps its initial IDNO, and Prepare then takes the same branch as
  // for a no. An unchanged collection with a file stays as it is, while one without a file is
  // dropped from the list.
  if (!c || !c->changed) return true;
  CString question;
  question.Format(ResLoadString(STR_SAVE_QUESTION), c->name.GetString());
  answer = ReportMessageBox(0, question, ResLoadString(STR_CAPTION_QUESTION),
                            (askMode ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION | MB_TASKMODAL);
  if (answer != IDCANCEL) return true;
  TellPanels();
  return false;
}

bool CPathLibraryCommand::Prepare() {
  DocRecord* record = document->record;
  if (!record || !record->pathCollections) return false;
  if (!record->currentPaths && !PathsAddEmpty(record)) return false;
  CPathCollection* c = record->currentPaths;
  // Measured before the answer takes effect, since the collection may be removed or reloaded
  // below.
  bounds = BoundsOf(c);
  if (answer == IDYES) {
    auto* save = new (std::nothrow) CPathLibraryCommand285(document);
    if (!save) {
      NoMemory(__LINE__);
      return false;
    }
    // A save that fails stops the outer command, so the changes are not replaced unsaved. The save
    // command is deleted here only in that case.
    const int saved = save->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND);
    if (!saved) delete save;
    return saved != 0;
  }
  if (answer != IDNO) return true;
  if (!c->hasFile) {
    CPathCollectionList::Remove(record->pathCollections, c);
    // The record has no current collection from here until Do installs one.
    record->currentPaths = nullptr;
    --record->currentPathIndex;
  } else if (c->changed) {
    // The file's paths come back in place of the changes.
    c->RemoveAll();
    // The name is held in a copy across the load and put back afterwards, so it survives whatever
    // loading does to c->name.
    const CString file = c->name;
    c->OnOpenDocument(file);
    c->name = file;
    c->UnscaleCoords();
    // Cleared last, so that the reload steps above cannot leave the collection marked as changed.
    c->changed = 0;
  }
  return true;
}

// A new collection.

CPathLibraryCommand296::CPathLibraryCommand296(CImageDocument* doc)
    : CPathLibraryCommand(doc, 1) {}

int CPathLibraryCommand296::Do() { return PathsAddEmpty(document->record) ? 1 : 0; }

void CPathLibraryCommand296::Done(int value) {
  if (value) {
    document->record->currentPathIndex = 0;
    if (DocIsIdle(document->record)) {
      // An empty collection adds no area of its own, so the old bounds serve as both rectangles.
      PathsInvalidate(document, bounds, bounds);
      TellPanels();
    }
  }
  CCommand::Done(value);
}

void CPathLibraryCommand296::Commit() {
  // The empty type string says that the call carries no arguments.
  AutoInvoke(&document->recorder, AUTO_ID_PATH_NEW, DISPATCH_METHOD, VT_EMPTY, nullptr, "");
  CCommand::Commit();
}

// Opening a collection file.

CPathLibraryCommand6558::CPathLibraryCommand6558(CImageDocument* doc, const std::string& file)
    : CPathLibraryCommand(doc, 0), fileName(file) {}

bool CPathLibraryCommand6558::AskParameters() {
  fileName = ChooseFile(fileName.c_str(), STR_OPEN_TITLE, true, Paths());
  if (fileName.empty()) {
    TellPanels();
    return false;
  }
  // The file is chosen first, so cancelling the file dialog ends the command before anything is
  // asked about unsaved changes.
  return CPathLibraryCommand::AskParameters();
}

int CPathLibraryCommand6558::Do() {
  DocRecord* record = document->record;
  if (fileName.empty()) return 0;
  CObList* list = record->pathCollections;
  // A collection of the list already: it only becomes current, nothing is read.
  int at = -1;
  // When the current collection's own file is opened, Prepare has already reloaded it if it was
  // changed and not saved; this branch then merely selects it again.
  if (CPathCollection* known = CPathCollectionList::FindByName(list, fileName.c_str(), &at)) {
    record->currentPaths = known;
    record->currentPathIndex = at;
    newBounds = BoundsOf(known);
    return 1;
  }
  auto* c = new (std::nothrow) CPathCollection;
  if (!c) {
    NoMemory(__LINE__);
    return 0;
  }
  const BOOL loaded = c->OnOpenDocument(fileName.c_str());
  // The file is refused only when its signature matches neither text. The result of the load is
  // looked at later, so a file with a good signature but damaged contents still gets past this
  // test.
  if (c->signature.Compare(ResLoadString(STR_SIGNATURE)) != 0 &&
      c->signature.Compare(ResLoadString(STR_SIGNATURE_SCALED)) != 0) {
    ReportMessageBox(0, ResLoadString(STR_NOT_PATHS), ResLoadString(STR_CAPTION_WARNING),
                     MB_OK | MB_ICONEXCLAMATION);
    // Not in the list yet, so it has to be freed here.
    delete c;
    return 0;
  }
  // Only a collection read from its file is marked as having one: a damaged file's
  // collection takes the default name and no file.
  if (loaded) {
    c->name = fileName.c_str();
    c->hasFile = 1;
  } else {
    c->name = ResLoadString(STR_DEFAULT_NAME);
  }
  // Comes before BoundsOf, so that newBounds is measured in the unscaled coordinates.
  c->UnscaleCoords();
  CPathCollectionList::AddHead(list, c);
  record->currentPaths = c;
  record->currentPathIndex = 0;
  newBounds = BoundsOf(c);
  return 1;
}

void CPathLibraryCommand6558::Done(int value) {
  if (value && DocIsIdle(document->record)) {
    // Do sets newBounds on both of its successful ways out, for a known collection and for one
    // just read.
    PathsInvalidate(document, bounds, newBounds);
    TellPanels();
  }
  CCommand::Done(value);
}

void CPathLibraryCommand6558::Commit() {
  RecordName(document, AUTO_ID_PATH_OPEN, fileName.c_str());
  CCommand::Commit();
}

// Another collection of the list.

CPathLibraryCommand5331::CPathLibraryCommand5331(CImageDocument* doc, int32_t i)
    : CPathLibraryCommand(doc, 0), index(i) {}

// Looks up the index and keeps the result in chosen; on refusal chosen is null, which makes Do
// return 0.
bool CPathLibraryCommand5331::Choose() {
  DocRecord* record = document->record;
  chosen = record ? CPathCollectionList::GetAt(record->pathCollections, index) : nullptr;
  const CPathCollection* current = Paths();
  // Refusing the current name also guarantees that chosen is never the current collection, which
  // Prepare may remove from the list.
  if (!chosen || (current && current->name.Compare(chosen->name) == 0)) {
    chosen = nullptr;
    TellPanels();
    return false;
  }
  chosenName = chosen->name.GetString();
  return true;
}

bool CPathLibraryCommand5331::AskParameters() {
  return Choose() && CPathLibraryCommand::AskParameters();
}

bool CPathLibraryCommand5331::Prepare() {
  // A run that skipped AskParameters makes its choice here; otherwise the earlier choice stands.
  if (!chosen && !Choose()) return false;
  return CPathLibraryCommand::Prepare();
}

int CPathLibraryCommand5331::Do() {
  DocRecord* record = document->record;
  if (!chosen) return 0;
  record->currentPaths = chosen;
  // Searched for again instead of taken from index, because Prepare may have removed an entry. If
  // the entry at 0 went, the collection chosen at index 2 now stands at 1.
  record->currentPathIndex = IndexOf(record->pathCollections, chosen);
  return 1;
}

void CPathLibraryCommand5331::Done(int value) {
  if (value && DocIsIdle(document->record)) {
    PathsInvalidate(document, bounds, BoundsOf(chosen));
    TellPanels();
  }
  CCommand::Done(value);
}

void CPathLibraryCommand5331::Commit() {
  // Recorded as an open by name, not by index. On playback OpenPaths selects a listed collection
  // of that name, or reads the file if there is none.
  RecordName(document, AUTO_ID_PATH_OPEN, chosenName.c_str());
  CCommand::Commit();
}
