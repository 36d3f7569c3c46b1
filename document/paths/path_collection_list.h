// The record's list of path collections: the framework list object of the document record, in
// which the collections keep their order. The list owns its collections; removing one deletes
// it. The names text lists the files of the collections that have one, each name followed by
// one NUL byte, as image files keep it.
#pragma once
#include <cstdint>
#include <string>

class CObList;
class CPathCollection;

class CPathCollectionList {
 public:
  // Makes the collection's display name, then puts it at the head.
  static void AddHead(CObList* list, CPathCollection* collection);
  // Unlinks and deletes; 0 when it is not in the list.
  static int Remove(CObList* list, CPathCollection* collection);
  // The new collection takes the old one's place (the old one is unlinked, not deleted).
  static int Replace(CObList* list, CPathCollection* old, CPathCollection* replacement);
  static void RemoveAll(CObList* list);
  static CPathCollection* GetAt(const CObList* list, int i);
  // Exact, case-sensitive comparison; the position through `index` when given.
  static CPathCollection* FindByName(const CObList* list, const char* name, int* index);
  static bool HasName(const CObList* list, const char* name);
  static std::string GetFileNames(const CObList* list);
  // Opens at most `count` names of the text inside `bytes`; a relative name is taken in
  // `folder` (the image file's), and only regular files are opened. Each opened collection goes
  // to the head. The collections added.
  static int LoadFromBlock(CObList* list, int count, const char* text, size_t bytes,
                           const char* folder);
};
