// Path collections: their files (layout, signatures, damaged counts and node bytes), joining
// and splitting paths, names, the names text of image files, and drawing into masks.
#include "document/paths/path_collection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "document/paths/path_collection_list.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/res_module.h"
#include "framework/core/exceptions.h"
#include "framework/core/list.h"
#include "framework/core/mem_file.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/path_points.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/engine.h"
#include "raster/pixel.h"
#include "raster/workers.h"
#include "tests/geometry/path_fixture.h"

namespace {

// The signatures and texts come from the resource module; drawing needs the raster engine.
class ResourceModule : public testing::Environment {
 public:
  void SetUp() override {
    // ASSERT_ makes a fatal failure, so the raster engine is not started when the resource module
    // fails to load.
    ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
    ASSERT_EQ(ImgEngineStart(), 1);
  }
  void TearDown() override { ImgEngineStop(); }
};
// The initializer of this constant registers the environment before main runs. Google Test then
// owns the object and deletes it, so nothing here may do so.
const testing::Environment* const g_resources =
    testing::AddGlobalTestEnvironment(new ResourceModule);

CPathPoints* NewPath(const TestPath& t) {
  return new CPathPoints(t.Count(), t.pts.data(), t.types.data());
}

// Gives the exact bytes that Serialize writes. The archive buffers its output, so it is closed and
// gone before the length is taken. Writing leaves the position at the end, hence the Seek before
// the Read.
std::vector<uint8_t> Stored(CPathCollection& c) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    c.Serialize(ar);
    ar.Close();
  }
  const UINT n = static_cast<UINT>(file.GetLength());
  std::vector<uint8_t> bytes(n);
  file.Seek(0, CFile::begin);
  file.Read(bytes.data(), n);
  return bytes;
}

// Loads the bytes; false when the archive refused them.
bool Loaded(CPathCollection& c, std::vector<uint8_t> bytes) {
  // The vector is taken by value, so data() is a writable buffer that belongs to this call and
  // outlives both the file and the archive.
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  try {
    CArchive ar(&file, CArchive::load);
    c.Serialize(ar);
    // True says only that nothing was thrown. A file with a foreign signature also gets here, with
    // no paths loaded.
    return true;
  } catch (CException&) {
    return false;
  }
}

// One length byte, then the characters without a terminator: "Limner paths 1" gives 14 and its 14
// characters. The cast keeps only the low eight bits, so longer texts than 255 do not fit this
// form.
void PutString(std::vector<uint8_t>& b, const std::string& s) {
  b.push_back(static_cast<uint8_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}
// Lowest byte first. The shift works on the unsigned value, so negative numbers give their two's
// complement bytes: -1000 is 0xFFFFFC18 and goes out as 18 FC FF FF.
void PutInt(std::vector<uint8_t>& b, int32_t v) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * k)));
}

// The last node repeats the first point, and both carry NODE_CLOSED, so this closed path counts
// three nodes for two distinct points.
const TestPath kTriangle{{M | NODE_CLOSED, 0, 0}, {L, 10, 0}, {NODE_LINE | NODE_CLOSED, 0, 0}};

TEST(PathFile, LayoutAndRoundTrip) {
  CPathCollection c;
  c.name = "n";
  // AddPath puts a path at the head, so this empty path, added first, is the last one in the file.
  c.AddPath(new CPathPoints(0));
  c.AddPath(NewPath(kTriangle));
  const std::vector<uint8_t> bytes = Stored(c);

  std::vector<uint8_t> expected;
  PutString(expected, "Limner paths 1");
  PutString(expected, "n");
  // The stored path count includes the empty path.
  PutInt(expected, 2);
  PutInt(expected, 3);
  for (int i = 0; i < 3; ++i) {
    PutInt(expected, kTriangle.pts[i].x);
    PutInt(expected, kTriangle.pts[i].y);
  }
  expected.insert(expected.end(), kTriangle.types.begin(), kTriangle.types.end());
  // The empty path is its node count of 0 alone, with no points or type bytes after it.
  PutInt(expected, 0);
  EXPECT_EQ(bytes, expected);

  CPathCollection back;
  ASSERT_TRUE(Loaded(back, bytes));
  // The file names two paths but only one comes back: loading drops the path without nodes.
  EXPECT_EQ(back.pathCount, 1);
  ASSERT_NE(back.paths, nullptr);
  EXPECT_EQ(back.paths->count, 3);
  EXPECT_EQ(back.name.Compare("n"), 0);
  EXPECT_EQ(back.scaled, 0);
}

TEST(PathFile, SignaturesAndDamage) {
  // The counts are written as given and the data of one path follows whatever they say, so a
  // caller can make a file whose counts promise more than it holds.
  auto file = [](const std::string& signature, int32_t paths, int32_t nodes,
                 const std::vector<uint8_t>& typeBytes, const std::vector<GeoPoint>& pts) {
    std::vector<uint8_t> b;
    PutString(b, signature);
    PutString(b, "x");
    PutInt(b, paths);
    PutInt(b, nodes);
    for (const auto& p : pts) {
      PutInt(b, p.x);
      PutInt(b, p.y);
    }
    b.insert(b.end(), typeBytes.begin(), typeBytes.end());
    return b;
  };
  const std::vector<GeoPoint> two{{1000, -1000}, {2000, 0}};
  const std::vector<uint8_t> line{M, L};

  CPathCollection scaled;
  ASSERT_TRUE(Loaded(scaled, file("Limner paths 1 x256", 1, 2, line, two)));
  EXPECT_EQ(scaled.scaled, 1);
  scaled.UnscaleCoords();
  // Unscaling divides by 256 and drops the fraction towards zero: 1000 / 256 is 3.9 and gives 3,
  // -1000 gives -3. An arithmetic shift right by 8 would give -4 for the negative one.
  EXPECT_EQ(scaled.paths->points[0], (GeoPoint{3, -3}));
  EXPECT_EQ(scaled.scaled, 0);

  CPathCollection foreign;
  // An unknown signature is no archive error: the load succeeds, the signature read is kept and
  // the paths are left alone.
  EXPECT_TRUE(Loaded(foreign, file("Other paths", 1, 2, line, two)));
  EXPECT_EQ(foreign.pathCount, 0);
  EXPECT_EQ(foreign.signature.Compare("Other paths"), 0);

  // Counts past the bytes are refused before anything is made; the collection stays empty.
  for (const auto& bad : {file("Limner paths 1", 1, 3, line, two),
                          file("Limner paths 1", 1, 1 << 25, line, two),
                          file("Limner paths 1", 1000, 2, line, two),
                          file("Limner paths 1", -1, 2, line, two)}) {
    // After its node count each file holds 18 bytes, two nodes of 8 coordinate bytes and a type
    // byte. Three nodes would need 27, and 1000 paths would need 4000 bytes for their node counts
    // alone.
    CPathCollection c;
    EXPECT_FALSE(Loaded(c, bad));
    EXPECT_EQ(c.pathCount, 0);
    EXPECT_EQ(c.paths, nullptr);
  }

  // Node bytes that break the rules come out as a valid path.
  CPathCollection odd;
  const std::vector<GeoPoint> four{{0, 0}, {5, 5}, {10, 0}, {20, 0}};
  // The counts fit the bytes here, so the load must succeed. The loop below checks each path in
  // the list, since the test does not fix how many come out.
  ASSERT_TRUE(Loaded(odd, file("Limner paths 1", 1, 4, {0xC0, 0x8F, 0xC4, 0x44}, four)));
  for (CPathPoints* p = odd.paths; p; p = p->next) {
    EXPECT_EQ(PathRuleBroken(p->types, p->count), "");
  }
}

TEST(PathCollection, CombineAndSplit) {
  CPathCollection c;
  EXPECT_EQ(c.CombinePaths(), 0);
  c.AddPath(NewPath(TestPath{{M, 0, 0}, {L, 1, 0}, {L, 2, 0}, {L, 3, 0}}));
  c.AddPath(NewPath(kTriangle));  // head: 3 nodes, then 4
  // Two separate paths are not a combined one, so there is nothing to split and the list stays as
  // it is.
  EXPECT_EQ(c.SplitPaths(), 0);
  EXPECT_EQ(c.pathCount, 2);
  ASSERT_EQ(c.CombinePaths(), 1);
  EXPECT_EQ(c.pathCount, 1);
  EXPECT_EQ(c.paths->count, 7);
  EXPECT_EQ(c.paths->active, 1);
  EXPECT_EQ(c.combined, 1);
  // With a single path left there is nothing to join, so a second call answers 0 and changes
  // nothing.
  EXPECT_EQ(c.CombinePaths(), 0);
  ASSERT_EQ(c.SplitPaths(), 1);
  ASSERT_EQ(c.pathCount, 2);
  // Splitting does not restore the old order: the list was 3 nodes, then 4 before joining, and is
  // 4, then 3 now.
  EXPECT_EQ(c.paths->count, 4);
  EXPECT_EQ(c.paths->next->count, 3);
  EXPECT_EQ(c.combined, 0);

  // Bounds: the union of the paths with nodes, each widened by 5.
  GeoRect r{1, 2, 3, 4};
  CPathCollection empty;
  empty.AddPath(new CPathPoints(0));
  empty.GetBounds(&r);
  // Without any node there are no bounds, and the caller's rectangle keeps its old values.
  EXPECT_EQ(r, (GeoRect{1, 2, 3, 4}));
  c.GetBounds(&r);
  // The nodes span x 0 to 10 at y 0. Widened by 5 that is x -5 to 15 and y -5 to 5, with the
  // larger y in the second place.
  EXPECT_EQ(r, (GeoRect{-5, 5, 15, -5}));

  CPathCollection copy;
  copy.Copy(c);
  EXPECT_EQ(copy.pathCount, 2);
  EXPECT_EQ(copy.paths->count, 4);
  EXPECT_NE(copy.paths, c.paths);
}

TEST(PathCollection, DisplayNames) {
  struct Case {
    const char* name;
    const char* shown;
  };
  // Leading directories stay while the result fits 25 characters. In the first case
  // "/m/a/b/c/.../outline.pth" has 24, and keeping "d/" as well would make 26. The file name is
  // never cut, even if the result grows past the limit, and a name without a directory shows as
  // empty.
  const Case cases[] = {
      {"/m/a/b/c/d/e/f/g/h/outline.pth", "/m/a/b/c/.../outline.pth"},
      {"/m/aaaa/bbbb/c/outline.pth", "/m/aaaa/.../outline.pth"},
      {"/m/abcdefghijkl/outline.pth", "/m/.../outline.pth"},
      {"/abcdefgh/outline.pth", "/abcdefgh/outline.pth"},  // 21 characters stay
      {"/m/a/b/c/d/e/f/outlin.pth", "/m/a/b/c/d/e/f/outlin.pth"},  // 25 stay
      {"C:\\dir\\second\\third\\outline.pth", "C:\\dir\\...\\outline.pth"},
      {"/averyveryverylongfilename.pth", "/.../averyveryverylongfilename.pth"},
      {"outline.pth", ""},
  };
  for (const auto& k : cases) {
    CPathCollection c;
    c.name = k.name;
    EXPECT_STREQ(c.GetName(), k.shown) << k.name;
  }
}

TEST(PathCollectionList, NamesAndOrder) {
  CObList list;
  auto* a = new CPathCollection;
  a->name = "/x/Paths.lpc";
  a->hasFile = 1;
  auto* b = new CPathCollection;
  b->name = "/x/b.lpc";
  CPathCollectionList::AddHead(&list, a);
  CPathCollectionList::AddHead(&list, b);
  int index = -1;
  EXPECT_EQ(CPathCollectionList::FindByName(&list, "/x/Paths.lpc", &index), a);
  EXPECT_EQ(index, 1);
  // The search minds upper and lower case, and the index pointer may be null.
  EXPECT_EQ(CPathCollectionList::FindByName(&list, "/x/paths.lpc", nullptr), nullptr);
  EXPECT_EQ(CPathCollectionList::GetAt(&list, 0), b);
  EXPECT_EQ(CPathCollectionList::GetAt(&list, 2), nullptr);
  EXPECT_EQ(CPathCollectionList::GetAt(&list, -1), nullptr);
  // Only collections with hasFile set are listed, so b is left out. The length 13 is the 12
  // characters and their terminating zero, which the plain string constructor would lose.
  EXPECT_EQ(CPathCollectionList::GetFileNames(&list), std::string("/x/Paths.lpc\0", 13));
  auto* c = new CPathCollection;
  EXPECT_EQ(CPathCollectionList::Replace(&list, b, c), 1);
  // Replace only takes the old collection out of the list; deleting it stays with the caller.
  delete b;
  EXPECT_EQ(CPathCollectionList::GetAt(&list, 0), c);
  EXPECT_EQ(CPathCollectionList::Remove(&list, c), 1);
  EXPECT_EQ(list.GetCount(), 1);
  CPathCollectionList::RemoveAll(&list);
  EXPECT_TRUE(list.IsEmpty());
}

std::string TempDir() {
  const char* dir = std::getenv("TEST_TMPDIR");
  std::string d = dir ? dir : "/tmp/";
  d += "path_collections/";
  ::mkdir(d.c_str(), 0755);
  // The result ends in a slash, so file names are appended directly. The answer of mkdir is
  // ignored, because the directory may be there from an earlier run.
  return d;
}

// The x of the first node marks the file, so a test can tell which one was loaded. An ASSERT_
// failing in here leaves only this helper, not the calling test.
void WriteCollection(const std::string& path, int32_t x) {
  CPathCollection c;
  c.name = path.c_str();
  c.AddPath(NewPath(TestPath{{M, x, 0}, {L, x + 10, 0}}));
  const std::vector<uint8_t> bytes = Stored(c);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

TEST(PathCollectionList, LoadFromBlockOpensOnlyRegularFiles) {
  const std::string dir = TempDir();
  ::mkdir((dir + "v1.2 files").c_str(), 0755);
  WriteCollection(dir + "a.pth", 1);
  WriteCollection(dir + "b.pth", 2);
  WriteCollection(dir + "v1.2 files/x.lpc", 3);
  ::unlink((dir + "fifo.pth").c_str());
  // mkfifo fails on an existing name, so a leftover from an earlier run is unlinked first.
  ASSERT_EQ(::mkfifo((dir + "fifo.pth").c_str(), 0644), 0);

  CObList list;
  const char names[] = "a.pth\0b.pth\0";
  // The literal has a zero of its own after each name; sizeof - 1 leaves out the one the compiler
  // adds, which makes 12 bytes.
  EXPECT_EQ(CPathCollectionList::LoadFromBlock(&list, 2, names, sizeof(names) - 1, dir.c_str()), 2);
  ASSERT_EQ(list.GetCount(), 2);
  // Each loaded collection goes to the head, so b.pth, with x 2, stands before a.pth.
  EXPECT_EQ(CPathCollectionList::GetAt(&list, 0)->paths->points[0].x, 2);
  EXPECT_EQ(CPathCollectionList::GetAt(&list, 0)->hasFile, 1);
  CPathCollectionList::RemoveAll(&list);

  // At most `count` names, and none past the bytes.
  EXPECT_EQ(CPathCollectionList::LoadFromBlock(&list, 1, names, sizeof(names) - 1, dir.c_str()), 1);
  // Three bytes hold just "a.p". Reading on to the zero would find a.pth and load it.
  EXPECT_EQ(CPathCollectionList::LoadFromBlock(&list, 5, names, 3, dir.c_str()), 0);
  CPathCollectionList::RemoveAll(&list);

  const std::string spaced = dir + "v1.2 files/x.lpc";
  // A full path needs no directory. Its bytes end without a counted zero, and neither the dot nor
  // the space in the directory may end the name.
  EXPECT_EQ(CPathCollectionList::LoadFromBlock(&list, 1, spaced.c_str(), spaced.size(), nullptr), 1);
  const char fifo[] = "fifo.pth\0missing.pth\0";
  // Opening a FIFO for reading blocks until a writer comes, so a loader that opened it would hang
  // the test. The missing file is skipped too, and the collection already in the list stays.
  EXPECT_EQ(CPathCollectionList::LoadFromBlock(&list, 2, fifo, sizeof(fifo) - 1, dir.c_str()), 0);
  EXPECT_EQ(list.GetCount(), 1);
  CPathCollectionList::RemoveAll(&list);
}

int Level(const ImageHeader* image, int x, int y) {
  ColorRec c{};
  ImgGetPixel(&c, image, x, y);
  return c.comp[0];
}

TEST(PathCollection, RendersInsideTheLowerLeftCorner) {
  CPathCollection c;
  c.AddPath(NewPath(TestPath{{M | NODE_CLOSED, 100, 200},
                             {L, 120, 200},
                             {L, 120, 220},
                             {L, 100, 220},
                             {NODE_LINE | NODE_CLOSED, 100, 200}}));
  ImageHeader* image = ImgCreate(IMG_GRAY8, 40, 40, 0, 0, 2, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(c.RenderToImage(nullptr, image), 1);
  // The path lies far outside the 40 x 40 image and is moved into it: its bounds, widened by 5,
  // start at (95, 195), and that corner goes to 0. The square then starts at 5 in both directions,
  // so 4 is clear and 6 is set.
  EXPECT_EQ(Level(image, 4, 10), 0);
  EXPECT_EQ(Level(image, 6, 10), 255);
  EXPECT_EQ(Level(image, 10, 4), 0);
  EXPECT_EQ(Level(image, 10, 6), 255);

  DrawContext* ctx = CtxCreate();
  const ColorRec white{9, 5, nullptr, {255, 0, 0, 0}};
  CtxSetForeColor(nullptr, ctx, &white);
  ImgFillSet(ctx->fill, 2, 0, 1, &white, nullptr, &white, &white, 0, 0, 0, 0, nullptr, nullptr, 0);
  ctx->qualityMode = 2;
  ASSERT_EQ(c.RenderToImage(ctx, image), 1);
  // This pixel was 255 after the first drawing, so the 0 also shows that the image does not keep
  // its earlier content.
  EXPECT_EQ(Level(image, 6, 10), 0);
  EXPECT_EQ(Level(image, 8, 10), 255);
  CtxFree(ctx);
  ImgFree(image);
}

// Outline polygons are fitted on the worker threads: the paths come out in the polygons'
// order (the last first in the list), each as FromFreehand makes it, whatever the thread count;
// a polygon that gives no track gives no path.
TEST(PathCollection, OutlinePolygonsFitAlikeOnAnyNumberOfThreads) {
  std::vector<POINT> points;
  std::vector<uint32_t> counts;
  std::vector<int32_t> values;
  for (int ring = 0; ring < 12; ++ring) {
    // From 40 points up to 1107, so the fits take unequal time and results stored as they finish
    // would come out in the wrong order.
    const int n = 40 + 97 * ring;
    const double r = 20 + 25 * ring;
    for (int k = 0; k < n; ++k) {
      const double a = 6.283185307179586 * k / n;
      // The remainder shifts x by 0 to 2 pixels to roughen the curve. Odd rings run y through two
      // periods and so cross themselves.
      points.push_back({int32_t(400 + r * std::cos(a) + (k * 7 + ring) % 3),
                        int32_t(400 + r * std::sin(a * (1 + ring % 2)))});
    }
    counts.push_back(uint32_t(n));
    values.push_back(ring % 2);
    // This polygon sits at index 6 of 13, so a gap or a stray empty path in its place would shift
    // the ones after it.
    if (ring == 5) {  // two equal points: no track
      points.push_back({9, 9});
      points.push_back({9, 9});
      counts.push_back(2);
      values.push_back(1);
    }
  }
  PolyList* outline =
      PolyListNew(points.data(), counts.data(), values.data(), uint32_t(counts.size()));
  ASSERT_NE(outline, nullptr);

  std::vector<std::vector<GeoPoint>> wantPoints;
  std::vector<std::vector<uint8_t>> wantTypes;
  // The expected paths are fitted one by one on this thread, in polygon order and without the
  // polygon that gives none.
  for (uint32_t i = 0; i < outline->count; ++i) {
    CPathPoints p;
    if (!p.FromFreehand(outline, int(i), 1, 5)) continue;
    wantPoints.emplace_back(p.points, p.points + p.count);
    wantTypes.emplace_back(p.types, p.types + p.count);
  }
  ASSERT_EQ(wantPoints.size(), outline->count - 1);

  for (const int threads : {1, 3, 8}) {
    ImgWorkersSetCount(threads);
    CPathCollection c;
    c.SetFromOutline(outline, 1, 5);
    ASSERT_EQ(c.pathCount, int32_t(wantPoints.size())) << threads;
    // The list runs backwards against the expected paths, so k counts down. The check of pathCount
    // above keeps it from passing zero.
    size_t k = wantPoints.size();
    for (const CPathPoints* p = c.paths; p; p = p->next) {
      --k;
      EXPECT_EQ(std::vector<GeoPoint>(p->points, p->points + p->count), wantPoints[k]) << threads;
      EXPECT_EQ(std::vector<uint8_t>(p->types, p->types + p->count), wantTypes[k]) << threads;
      EXPECT_EQ(p->drawing, 0);
    }
  }
  // The thread count is a global setting and would otherwise carry over into later tests.
  ImgWorkersSetCount(0);
  PolyListFree(&outline);
}

}  // namespace
