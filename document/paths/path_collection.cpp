/*
 * Keeps paths in a doubly linked list that it owns, loads and saves them, and passes node edits on
 * to them. New paths enter at the head, while copying and loading append, so that the order is
 * kept. Edits raise the changed flag, which ConfirmSave reads before it asks and clears after a
 * save. Joining puts the nodes into one path and sets the combined flag; splitting needs that
 * flag, and the move nodes to find the parts again. RemovePath only unlinks a path, and whoever
 * calls it must delete the path.
 */
#include "document/paths/path_collection.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "color/color_rec.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/doc/doc_template.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/normalize.h"
#include "geometry/paths/path_points.h"
#include "geometry/plane.h"
#include "platform/base/msgbox_codes.h"
#include "platform/comdlg/commdlg.h"
#include "platform/user/msgbox.h"
#include "raster/cache/image_fill.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/shapes/flat_path.h"
#include "raster/shapes/path_draw.h"
#include "raster/workers.h"

IMPLEMENT_DYNCREATE(CPathCollection, CDocument)

namespace {

constexpr UINT STR_SAVE_QUESTION = 6557;
constexpr UINT STR_SAVE_TITLE = 6559;
constexpr UINT STR_DEFAULT_NAME = 6560;
// Both signature texts are written into files and compared on load, so a file saved under another
// text is no longer recognised.
constexpr UINT STR_SIGNATURE = 6561;
constexpr UINT STR_SIGNATURE_SCALED = 6563;
constexpr int NAME_SHORT_LIMIT = 26;
constexpr int COORD_SCALE = 256;
constexpr UINT SIGNATURE_MAX = 65535;

void NoMemory(int line) { ReportError(1000, __FILE__, line, nullptr, 0); }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Looks strictly below `before`, so passing the index of a separator finds the one in front of it.
int LastSeparator(const CString& s, int before) {
  for (int i = before - 1; i >= 0; --i) {
    if (IsSeparator(s[i])) return i;
  }
  return -1;
}

int AskByMessageBox(const char* question) {
  return MessageBoxA(0, question, ResLoadString(STR_DEFAULT_NAME), MB_YESNO);
}

PathAskProc g_ask = &AskByMessageBox;
PathChooseProc g_choose = &PathCollectionChooseFile;

// A damaged file: the archive's exception, which the framework reports once.
[[noreturn]] void Damaged() { FwThrowArchiveException(CArchiveException::genericException); }

}  // namespace

void PathCollectionSetPrompts(PathAskProc ask, PathChooseProc choose) {
  g_ask = ask ? ask : &AskByMessageBox;
  g_choose = choose ? choose : &PathCollectionChooseFile;
}

bool PathCollectionPromptFile(char* path, UINT titleId, DWORD extraFlags, bool open,
                              CDocTemplate* docTemplate) {
  return g_choose(path, titleId, extraFlags, open, docTemplate);
}

CPathCollection::CPathCollection() = default;

CPathCollection::~CPathCollection() { RemoveAll(); }

void CPathCollection::DeleteContents() { RemoveAll(); }

CPathPoints* CPathCollection::Tail() const {
  CPathPoints* p = paths;
  while (p && p->next) p = p->next;
  return p;
}

void CPathCollection::AppendPath(CPathPoints* path) {
  path->next = nullptr;
  path->prev = Tail();
  if (path->prev) {
    path->prev->next = path;
  } else {
    paths = path;
  }
  ++pathCount;
}

void CPathCollection::Copy(const CPathCollection& o) {
  // Copying onto itself would delete the source's paths in RemoveAll before they are read.
  if (&o == this) return;
  changed = o.changed;
  hasFile = o.hasFile;
  tool = o.tool;
  name = o.name;
  displayName = o.displayName;
  scaled = o.scaled;
  combined = o.combined;
  RemoveAll();
  for (const CPathPoints* p = o.paths; p; p = p->next) {
    auto* copy = new (std::nothrow) CPathPoints(0);
    if (!copy) {
      NoMemory(__LINE__);
      return;
    }
    copy->Copy(*p);
    AppendPath(copy);
  }
}

// Puts the path at the head and takes it over; its old links are overwritten, so it must not stand
// in another list.
int CPathCollection::AddPath(CPathPoints* path) {
  path->prev = nullptr;
  path->next = paths;
  if (paths) paths->prev = path;
  paths = path;
  ++pathCount;
  return 1;
}

CPathPoints* CPathCollection::AddNewPath() {
  auto* p = new (std::nothrow) CPathPoints();
  if (!p || !p->points) {
    delete p;
    NoMemory(__LINE__);
    return nullptr;
  }
  p->drawing = 1;
  AddPath(p);
  return p;
}

// Finds the path by address and answers 0 for one that is not in the list. The path is only
// unlinked: the caller owns it afterwards.
int CPathCollection::RemovePath(CPathPoints* path) {
  CPathPoints* p = paths;
  while (p && p != path) p = p->next;
  if (!p) return 0;
  if (p->prev) {
    p->prev->next = p->next;
  } else {
    paths = p->next;
  }
  if (p->next) p->next->prev = p->prev;
  p->next = p->prev = nullptr;
  --pathCount;
  return 1;
}

int CPathCollection::RemoveAll() {
  if (!paths) {
    pathCount = 0;
    return 0;
  }
  while (paths) {
    CPathPoints* next = paths->next;
    paths->FreeEditState();
    delete paths;
    paths = next;
  }
  pathCount = 0;
  return 1;
}

CPathPoints* CPathCollection::FirstUsedPath() const {
  for (CPathPoints* p = paths; p; p = p->next) {
    if (p->drawing) return p;
  }
  return nullptr;
}

CPathPoints* CPathCollection::FirstMarkedPath() const {
  for (CPathPoints* p = paths; p; p = p->next) {
    if (p->active) return p;
  }
  return nullptr;
}

// Builds the joined path completely before the old ones go, so running out of memory leaves the
// collection as it was. Paths of 4 and 3 nodes become one of 7, the second beginning at index 4
// with its own type bytes.
int CPathCollection::CombinePaths() {
  if (combined || !paths) return 0;
  auto* all = new (std::nothrow) CPathPoints();
  if (!all || !all->points) {
    delete all;
    NoMemory(__LINE__);
    return 0;
  }
  for (const CPathPoints* p = paths; p; p = p->next) {
    if (p->count <= 0) continue;
    if (!all->Reserve(all->count + p->count)) {
      delete all;
      return 0;
    }
    std::memcpy(all->points + all->count, p->points, sizeof(GeoPoint) * p->count);
    std::memcpy(all->types + all->count, p->types, p->count);
    all->count += p->count;
  }
  RemoveAll();
  all->active = 1;
  AddPath(all);
  combined = 1;
  return 1;
}

// Cuts the first path at its move nodes: move, line, line, move, line gives nodes 0..2 and 3..4.
// The parts are all made before the list changes, so a failure keeps the joined path.
int CPathCollection::SplitPaths() {
  if (!combined || !paths) return 0;
  CPathPoints* whole = paths;
  const uint8_t* t = whole->types;
  const int n = whole->count;
  std::vector<CPathPoints*> subpaths;
  for (int start = 0; start < n;) {
    int end = start + 1;
    while (end < n && NodeRole(t[end]) != NODE_MOVE) ++end;
    // A lone move node at the very end draws nothing and is dropped; if the path has nothing else,
    // the collection ends up empty.
    if (end - start == 1 && end == n && NodeRole(t[start]) == NODE_MOVE) break;
    auto* sub = new (std::nothrow) CPathPoints(end - start, whole->points + start, t + start);
    if (!sub || !sub->points) {
      delete sub;
      for (CPathPoints* p : subpaths) delete p;
      NoMemory(__LINE__);
      return 0;
    }
    subpaths.push_back(sub);
    start = end;
  }
  // Each part goes in at the head, so the last one stands first in the list.
  for (CPathPoints* p : subpaths) AddPath(p);
  RemovePath(whole);
  delete whole;
  combined = 0;
  return 1;
}

void CPathCollection::GetBounds(GeoRect* rect) const {
  bool any = false;
  GeoRect all{};
  for (const CPathPoints* p = paths; p; p = p->next) {
    if (p->count <= 0) continue;
    GeoRect r;
    p->GetBounds(&r);
    // The first bounds are taken as they are, for a union with the zero rect could pull in the
    // origin: 10..20 and 30..40 must give 10..40, not 0..40.
    if (any) {
      GeoRectUnion(&all, &r);
    } else {
      all = r;
      any = true;
    }
  }
  if (any) *rect = all;
}

GeoRect CPathCollection::GetBoundsOpt(int n) const {
  GeoRect all{0, 0, -1, 0};
  for (const CPathPoints* p = paths; p; p = p->next) {
    if (p->count <= 0) continue;
    GeoRect r;
    p->GetSelectionBounds(&r, n);
    GeoRectUnion(&all, &r);
  }
  return all;
}

namespace {

// The fits of an outline's polygons, made on the worker threads, the longest polygons first.
struct OutlineFits {
  const PolyList* outline;
  int a, b;
  std::vector<uint32_t> order;
  std::vector<FreehandOutlineFit> fits;  // by polygon
};

// Jobs can run at the same time without a lock because each writes just the slot of its own
// polygon.
int FitOutlineJob(int32_t index, int32_t, void* data) {
  auto* f = static_cast<OutlineFits*>(data);
  const uint32_t polygon = f->order[size_t(index)];
  FreehandOutlineFitMake(f->outline, int(polygon), f->a, f->b, &f->fits[polygon]);
  return 0;
}

}  // namespace

// Adds one path for each polygon that gives a fit. Paths already there stay, unless the first is
// empty, in which case the whole list is cleared first. The changed flag goes up even for a null
// outline.
int CPathCollection::SetFromOutline(const PolyList* outline, int a, int b) {
  if (paths && paths->count == 0) RemoveAll();
  if (outline && outline->count > 0) {
    OutlineFits f{outline, a, b, std::vector<uint32_t>(outline->count),
                  std::vector<FreehandOutlineFit>(outline->count, FreehandOutlineFit{})};
    for (uint32_t i = 0; i < outline->count; ++i) f.order[i] = i;
    // Starting with the long polygons keeps a big one from being left for last while the other
    // threads idle; counts 10, 500, 60 give the order 1, 2, 0.
    std::stable_sort(f.order.begin(), f.order.end(), [outline](uint32_t x, uint32_t y) {
      return outline->entries[x].count > outline->entries[y].count;
    });
    // The fits are read right after this, so all jobs must be over when it returns.
    ImgWorkersRun(int32_t(outline->count), FitOutlineJob, &f);
    // The paths are made in the polygons' order; a fit that found no memory is made again
    // here, where its failure is reported.
    for (uint32_t i = 0; i < outline->count; ++i) {
      CPathPoints* p = AddNewPath();
      if (!p) break;
      p->drawing = 0;
      const FreehandOutlineFit& fit = f.fits[i];
      const bool made = fit.count < 0 ? p->FromFreehand(outline, static_cast<int>(i), a, b)
                                      : p->TakeFreehandFit(fit);
      if (!made) {
        RemovePath(p);
        delete p;
      }
    }
    for (FreehandOutlineFit& fit : f.fits) FreehandOutlineFitFree(&fit);
  }
  changed = 1;
  return 1;
}

// An empty display name means it has yet to be made; ConfirmSave empties it when the file name
// changes.
const CString& CPathCollection::GetName() {
  if (displayName.IsEmpty()) MakeDefaultName();
  return displayName;
}

// Drops directories next to the file name until the text is under 26 characters.
// C:\one\two\three\picture.abc (28) becomes C:\one\two\...\picture.abc (26), then
// C:\one\...\picture.abc (22). The last part is kept whole, so a long one can exceed the limit; a
// name without a separator gives an empty text.
void CPathCollection::MakeDefaultName() {
  CString s = name;
  if (LastSeparator(s, s.GetLength()) < 0) {
    displayName.Empty();
    return;
  }
  while (s.GetLength() >= NAME_SHORT_LIMIT) {
    const int t = LastSeparator(s, s.GetLength());
    const char sep = s[t];
    const CString tail = s.Mid(t);
    CString marker(sep);
    marker += "...";
    int p = LastSeparator(s, t);
    if (p < 0) {
      s = marker + tail;
      break;
    }
    // The last directory goes; an ellipsis there takes the one before it along.
    if (s.Mid(p, t - p).Compare(marker) == 0) {
      p = LastSeparator(s, p);
      if (p < 0) {
        s = marker + tail;
        break;
      }
    }
    s = s.Left(p) + marker + tail;
  }
  displayName = s;
}

// Integer division cuts toward zero: 2560 becomes 10, 300 becomes 1 and -300 becomes -1. Clearing
// the flag keeps a second call from dividing again.
void CPathCollection::UnscaleCoords() {
  if (!scaled) return;
  for (CPathPoints* p = paths; p; p = p->next) {
    for (int i = 0; i < p->count; ++i) {
      p->points[i].x /= COORD_SCALE;
      p->points[i].y /= COORD_SCALE;
    }
  }
  scaled = 0;
}

// FALSE also means that nothing needed saving or the user declined. Without `ask` the question and
// the check of the changed flag are both left out.
BOOL CPathCollection::ConfirmSave(BOOL ask) {
  if (ask) {
    if (!changed) return FALSE;
    CString question;
    question.Format(ResLoadString(STR_SAVE_QUESTION), name.GetString());
    if (g_ask(question) != IDYES) return FALSE;
  }
  char path[MAX_PATH] = {};
  std::strncpy(path, name, MAX_PATH - 1);
  if (!g_choose(path, STR_SAVE_TITLE, OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT,
                                false, GetDocTemplate())) {
    return FALSE;
  }
  if (name.Compare(path) != 0) displayName.Empty();
  // Set before saving because Serialize writes the name into the file.
  name = path;
  if (!OnSaveDocument(path)) return FALSE;
  hasFile = 1;
  changed = 0;
  return TRUE;
}

int CPathCollection::RenderToImage(DrawContext* ctx, ImageHeader* image) {
  GeoRect bounds{};
  GetBounds(&bounds);
  DrawContext* own = nullptr;
  if (!ctx) {
    own = CtxCreate();
    if (!own) {
      NoMemory(__LINE__);
      return 0;
    }
    ColorRec grey{};
    grey.model = 9;
    grey.kind = 5;
    grey.comp[0] = 255;
    CtxSetForeColor(nullptr, own, &grey);
    ImgFillSet(own->fill, FILL_UNIFORM, own->fill->steps, 1, &grey, nullptr, &grey, &grey, 0, 0,
               0, 0, nullptr, nullptr, own->fill->fillRule);
    ctx = own;
  }
  // Every node of every path in one record, moved to the image's corner.
  const int32_t d = (ctx->qualityMode & 2) ? 2 : 0;
  std::vector<POINT> pts;
  std::vector<uint32_t> words;
  for (const CPathPoints* p = paths; p; p = p->next) {
    for (int i = 0; i < p->count; ++i) {
      // With bounds.left 40 and d 2, a node at x 45 lands in column 7.
      pts.push_back(POINT{p->points[i].x + d - bounds.left, p->points[i].y + d - bounds.bottom});
      words.push_back(NodeRole(p->types[i]) >> 6);
    }
  }
  if (words.size() > 1) words[1] |= RPATH_CLOSED;
  ImgFill(image, 0);
  const RasterPath path{static_cast<int32_t>(pts.size()), pts.data(), words.data()};
  const int r = ImgDrawPath(ctx, image, &path);
  if (own) CtxFree(own);
  return r;
}

// The layout is signature, name, number of paths, then for each path its node count, coordinates
// and type bytes; loading must read in the same order. A text that matches neither signature
// leaves the paths untouched.
void CPathCollection::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(ResLoadString(scaled ? STR_SIGNATURE_SCALED : STR_SIGNATURE));
    ar << name;
    ar << int32_t(pathCount);
    for (const CPathPoints* p = paths; p; p = p->next) {
      ar << int32_t(p->count);
      for (int i = 0; i < p->count; ++i) ar << p->points[i].x << p->points[i].y;
      if (p->count > 0) ar.Write(p->types, static_cast<UINT>(p->count));
    }
    return;
  }
  ar.ReadString(signature, SIGNATURE_MAX);
  const bool isScaled = signature.Compare(ResLoadString(STR_SIGNATURE_SCALED)) == 0;
  if (!isScaled && signature.Compare(ResLoadString(STR_SIGNATURE)) != 0) return;
  RemoveAll();
  try {
    ar.ReadString(name, PATH_NAME_MAX);
    int32_t n = 0;
    ar >> n;
    // Each path takes at least the 4 bytes of its count, so 1000 paths need 4000 bytes left; the
    // 64-bit product cannot overflow.
    if (n < 0 || uint64_t(n) * 4 > ar.GetBytesLeft()) Damaged();
    for (int32_t k = 0; k < n; ++k) {
      int32_t count = 0;
      ar >> count;
      if (count <= 0) continue;
      // A node takes 9 bytes: two coordinates of 4 and a type byte. Checking first keeps a false
      // count from causing a huge allocation.
      if (count > PATH_FILE_MAX_NODES || uint64_t(count) * 9 > ar.GetBytesLeft()) Damaged();
      // The pointer frees the path if a read below throws, or if no node is left after
      // normalizing.
      std::unique_ptr<CPathPoints> p(new (std::nothrow) CPathPoints(count));
      if (!p || !p->points) {
        NoMemory(__LINE__);
        break;
      }
      for (int i = 0; i < count; ++i) ar >> p->points[i].x >> p->points[i].y;
      ar.ReadExact(p->types, static_cast<UINT>(count));
      // No byte of a file makes later code read outside a path.
      p->count = PathNormalize(p->types, p->points, count);
      if (p->count > 0) AppendPath(p.release());
    }
  } catch (...) {
    // A half-read collection is emptied before the exception goes on to the caller.
    RemoveAll();
    throw;
  }
  if (isScaled) scaled = 1;
}

// The answer is the changed flag itself, so it can be non-zero because of an earlier edit.
template <typename Edit>
int CPathCollection::EachPath(Edit edit) {
  for (CPathPoints* p = paths; p; p = p->next) {
    if (edit(p) != -1) changed = 1;
  }
  return changed;
}

int CPathCollection::AddNodes(const PathEditCallbacks* cb) {
  return EachPath([&](CPathPoints* p) { return p->AddNodesAtMidpoints(cb); });
}

// Emptied paths leave the list, so the next link is read first. The changed flag goes up whenever
// there are paths, whether or not nodes were selected.
int CPathCollection::DeleteNodes(const PathEditCallbacks* cb) {
  if (paths) changed = 1;
  for (CPathPoints* p = paths; p;) {
    CPathPoints* next = p->next;
    p->DeleteSelected(cb);
    if (p->count == 0) {
      RemovePath(p);
      p->FreeEditState();
      delete p;
    }
    p = next;
  }
  // A segment index from before the deletion may no longer fit.
  tool.segment = -1;
  return changed;
}

int CPathCollection::JoinNodes(const PathEditCallbacks* cb) {
  return EachPath([&](CPathPoints* p) { return p->JoinSelectedEnds(cb); });
}
int CPathCollection::BreakAtNodes(const PathEditCallbacks* cb) {
  return EachPath([&](CPathPoints* p) { return p->BreakAtSelected(cb); });
}
int CPathCollection::ReduceNodes(const PathEditCallbacks* cb, float tolerance) {
  return EachPath([&](CPathPoints* p) { return p->ReduceSelected(cb, tolerance); });
}
int CPathCollection::NodesToLines(const PathEditCallbacks* cb) {
  return EachPath([&](CPathPoints* p) { return p->CurvesToLines(cb); });
}
int CPathCollection::NodesToCurves(const PathEditCallbacks* cb) {
  return EachPath([&](CPathPoints* p) { return p->LinesToCurves(cb); });
}
int CPathCollection::SetNodesKind0(const PathEditCallbacks* cb) {
  return EachPath([&](CPathPoints* p) { return p->SetSelectedCusp(cb); });
}
int CPathCollection::SetNodesKind1(const PathEditCallbacks* cb) {
  return EachPath([&](CPathPoints* p) { return p->SetSelectedSmooth(cb); });
}
int CPathCollection::SetNodesKind2(const PathEditCallbacks* cb) {
  return EachPath([&](CPathPoints* p) { return p->SetSelectedSymmetric(cb); });
}

void CPathCollection::ClearNodeSelection(const PathEditCallbacks* cb, const CPathPoints* except) {
  if (!cb) return;
  for (CPathPoints* p = paths; p; p = p->next) {
    if (p != except) p->ClearSelection(cb);
  }
}

void CPathCollection::DrawAll(const PathEditCallbacks* cb) const {
  if (!cb) return;
  for (const CPathPoints* p = paths; p; p = p->next) p->Redraw(cb);
}

PathEditState* CPathCollection::BeginEdit(int elastic) {
  PathEditState* last = nullptr;
  for (CPathPoints* p = paths; p; p = p->next) last = p->BeginEdit(elastic);
  return last;
}

int CPathCollection::FreeWork() {
  int last = 0;
  for (CPathPoints* p = paths; p; p = p->next) last = p->FreeEditState();
  return last;
}

void CPathCollection::ApplyEdit(const PathEditCallbacks* cb, int32_t dx, int32_t dy) {
  for (CPathPoints* p = paths; p; p = p->next) p->ApplyEdit(cb, dx, dy);
}

// Every path gets the click, with no stop at the first hit: when the first and third are hit, both
// become active, but the result and drag start are the third's.
int CPathCollection::EditClick(const PathEditCallbacks* cb, const GeoPoint& query, bool shift,
                               bool ctrl, bool insertMode, const GeoRect* nodeHit,
                               const GeoRect* segmentHit, int* outDragStart, GeoPoint* outPoint) {
  int result = 0;
  for (CPathPoints* p = paths; p; p = p->next) {
    int drag = 0;
    GeoPoint at{};
    const int r = p->EditClick(cb, query, shift, ctrl, insertMode, nodeHit, segmentHit, &drag, &at);
    if (!r) continue;
    p->active = 1;
    result = r;
    if (outDragStart) *outDragStart = drag;
    if (outPoint && p->hitSegment < 0) *outPoint = at;
  }
  return result;
}

GeoPoint CPathCollection::SelectNodesInRect(const PathEditCallbacks* cb, int32_t x1, int32_t y1,
                                            int32_t x2, int32_t y2) {
  GeoPoint first{0, 0};
  bool found = false;
  for (CPathPoints* p = paths; p; p = p->next) {
    // The selection runs over the whole list even after the first node is known; {0, 0} is
    // returned when no node was found.
    const int i = p->SelectInRect(cb, x1, y1, x2, y2);
    if (i >= 0 && !found) {
      first = p->points[i];
      found = true;
    }
  }
  return first;
}
