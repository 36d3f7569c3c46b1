// Path collections: a named set of paths of one image, also a document of the program's second
// template that lives in a file of its own. The collection owns its paths; the record's list
// (path_collection_list.h) owns its collections. Node edits run on every path at once; the
// collection keeps the bounds, joins its paths into one and splits them back, is rebuilt from
// traced outlines and is drawn into mask images. GUI thread only.
#pragma once
#include <cstdint>

#include "framework/doc/document.h"
#include "geometry/geo_types.h"
#include "geometry/paths/edit_state.h"

class CPathPoints;
struct DrawContext;
struct ImageHeader;
struct PolyList;

// Counts a file may hold: every path record is checked against these before anything is made.
inline constexpr int32_t PATH_FILE_MAX_NODES = 1 << 24;
inline constexpr UINT PATH_NAME_MAX = 4096;

// The drawing tool's words kept with the collection.
struct PathToolState {
  int32_t word0 = 0;
  int32_t word1 = -1;
  int32_t segment = -1;  // curve segment being drawn
  int32_t insertAt = -1;
  int32_t backwards = 0;
  int32_t word5 = 1;
};

class CPathCollection : public CDocument {
  DECLARE_DYNCREATE(CPathCollection)

 public:
  CPathCollection();
  ~CPathCollection() override;

  // Copies the flags, tool state, names and a copy of every path (not the signature).
  void Copy(const CPathCollection& other);
  int AddPath(CPathPoints* path);
  CPathPoints* AddNewPath();
  int RemovePath(CPathPoints* path);
  int RemoveAll();
  CPathPoints* FirstUsedPath() const;
  CPathPoints* FirstMarkedPath() const;
  int CombinePaths();
  int SplitPaths();
  // Union of the bounds of the paths with nodes; rect unchanged when there is none.
  void GetBounds(GeoRect* rect) const;
  GeoRect GetBoundsOpt(int n) const;
  int SetFromOutline(const PolyList* outline, int a, int b);
  const CString& GetName();
  void MakeDefaultName();
  void UnscaleCoords();
  // Asks (when `ask` and changed) and saves to a file the user picks; true when saved.
  BOOL ConfirmSave(BOOL ask);
  // Clears the image and fills the paths into it; ImgDrawPath's result.
  int RenderToImage(DrawContext* ctx, ImageHeader* image);
  void Serialize(CArchive& ar) override;
  void DeleteContents() override;

  int AddNodes(const PathEditCallbacks* cb);
  int DeleteNodes(const PathEditCallbacks* cb);
  int JoinNodes(const PathEditCallbacks* cb);
  int BreakAtNodes(const PathEditCallbacks* cb);
  int ReduceNodes(const PathEditCallbacks* cb, float tolerance);
  int NodesToLines(const PathEditCallbacks* cb);
  int NodesToCurves(const PathEditCallbacks* cb);
  int SetNodesKind0(const PathEditCallbacks* cb);
  int SetNodesKind1(const PathEditCallbacks* cb);
  int SetNodesKind2(const PathEditCallbacks* cb);
  void ClearNodeSelection(const PathEditCallbacks* cb, const CPathPoints* except);
  void DrawAll(const PathEditCallbacks* cb) const;
  PathEditState* BeginEdit(int elastic);
  int FreeWork();
  void ApplyEdit(const PathEditCallbacks* cb, int32_t dx, int32_t dy);
  int EditClick(const PathEditCallbacks* cb, const GeoPoint& query, bool shift, bool ctrl,
                bool insertMode, const GeoRect* nodeHit, const GeoRect* segmentHit,
                int* outDragStart, GeoPoint* outPoint);
  GeoPoint SelectNodesInRect(const PathEditCallbacks* cb, int32_t x1, int32_t y1, int32_t x2,
                             int32_t y2);

  CPathPoints* paths = nullptr;
  int32_t pathCount = 0;
  int32_t changed = 0;
  int32_t hasFile = 0;
  PathToolState tool;
  CString name;
  CString signature;
  CString displayName;
  int32_t scaled = 0;
  int32_t combined = 0;

 private:
  CPathPoints* Tail() const;
  void AppendPath(CPathPoints* path);
  // Runs `edit` on every path; the changed flag goes up when one did not answer -1.
  template <typename Edit>
  int EachPath(Edit edit);
};

// What ConfirmSave asks the user: the question (an answer of IDYES or IDNO) and the file.
// Tests install their answers; null restores the message box and the file dialog.
using PathAskProc = int (*)(const char* question);
using PathChooseProc = bool (*)(char* path, UINT titleId, DWORD extraFlags, bool open,
                                CDocTemplate* docTemplate);
void PathCollectionSetPrompts(PathAskProc ask, PathChooseProc choose);
// The file dialog installed there (the collection commands ask through it).
bool PathCollectionPromptFile(char* path, UINT titleId, DWORD extraFlags, bool open,
                              CDocTemplate* docTemplate);

// The filter name and extension of collection files from the template, or from the last one
// registered when it is null (empty without any).
void PathCollectionFileType(const CDocTemplate* docTemplate, CString* name, CString* ext);
// The file dialog of collection files: `path` (260 bytes) holds the proposed name and receives
// the answer; true when the user confirmed.
bool PathCollectionChooseFile(char* path, UINT titleId, DWORD extraFlags, bool open,
                              CDocTemplate* docTemplate);
