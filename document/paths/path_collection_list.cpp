/*
 * Keeps path collections in a framework object list, finds them by place or name, and converts
 * between the list and a block of file names. Lookups walk from the head with a POSITION cursor
 * and cast each element back to CPathCollection. LoadFromBlock passes each opened collection
 * through AddHead, so the names end up in the list in reverse order, while GetFileNames writes
 * from the head on.
 */
#include "document/paths/path_collection_list.h"

#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "document/paths/path_collection.h"
#include "foundation/report.h"
#include "framework/core/list.h"

namespace {

// The cast is unchecked, so the list may hold nothing but CPathCollection objects.
CPathCollection* At(POSITION pos, const CObList* list) {
  return static_cast<CPathCollection*>(list->GetAt(pos));
}

}  // namespace

void CPathCollectionList::AddHead(CObList* list, CPathCollection* c) {
  c->MakeDefaultName();
  list->AddHead(c);
}

int CPathCollectionList::Remove(CObList* list, CPathCollection* c) {
  POSITION pos = list->Find(c);
  if (!pos) return 0;
  list->RemoveAt(pos);
  delete c;
  return 1;
}

int CPathCollectionList::Replace(CObList* list, CPathCollection* old, CPathCollection* repl) {
  if (!old || !repl) return 0;
  POSITION pos = list->Find(old);
  if (!pos) return 0;
  list->SetAt(pos, repl);
  return 1;
}

void CPathCollectionList::RemoveAll(CObList* list) {
  // GetNext moves the cursor on before the delete; the nodes hold stale pointers until the list's
  // own RemoveAll empties it.
  for (POSITION pos = list->GetHeadPosition(); pos;) delete list->GetNext(pos);
  list->RemoveAll();
}

CPathCollection* CPathCollectionList::GetAt(const CObList* list, int i) {
  if (i < 0) return nullptr;
  POSITION pos = list->FindIndex(i);
  return pos ? At(pos, list) : nullptr;
}

CPathCollection* CPathCollectionList::FindByName(const CObList* list, const char* name,
                                                 int* index) {
  int i = 0;
  for (POSITION pos = list->GetHeadPosition(); pos; ++i) {
    auto* c = static_cast<CPathCollection*>(list->GetNext(pos));
    if (c->name.Compare(name) == 0) {
      if (index) *index = i;
      return c;
    }
  }
  return nullptr;
}

bool CPathCollectionList::HasName(const CObList* list, const char* name) {
  return FindByName(list, name, nullptr) != nullptr;
}

std::string CPathCollectionList::GetFileNames(const CObList* list) {
  std::string text;
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    auto* c = static_cast<const CPathCollection*>(list->GetNext(pos));
    if (!c->hasFile) continue;
    text.append(c->name.GetString(), static_cast<size_t>(c->name.GetLength()));
    text.push_back('\0');
  }
  return text;
}

int CPathCollectionList::LoadFromBlock(CObList* list, int count, const char* text, size_t bytes,
                                       const char* folder) {
  if (!text || bytes == 0) return 0;
  int added = 0;
  size_t at = 0;
  for (int k = 0; k < count && at < bytes; ++k) {
    // The search stops at the block's end, so a last name without NUL still counts: the four bytes
    // a, NUL, b, c give "a", then "bc", after which `at` is 5 and the loop ends.
    const void* end = std::memchr(text + at, '\0', bytes - at);
    const size_t len = end ? static_cast<const char*>(end) - (text + at) : bytes - at;
    const std::string entry(text + at, len);
    at += len + 1;
    if (entry.empty()) break;
    std::filesystem::path path(entry);
    if (path.is_relative() && folder && *folder) path = std::filesystem::path(folder) / path;
    std::error_code error;
    // A missing file is skipped without an exception, yet its name has used up one of `count`.
    if (!std::filesystem::is_regular_file(path, error)) continue;
    auto* c = new (std::nothrow) CPathCollection;
    if (!c) {
      ReportError(1000, __FILE__, __LINE__, nullptr, 0);
      break;
    }
    c->name = path.string().c_str();
    c->hasFile = 1;
    if (c->OnOpenDocument(c->name)) {
      AddHead(list, c);
      ++added;
    } else {
      delete c;
    }
  }
  return added;
}
