// Files with channel pages, object pages and their blocks, read through the probe module's
// scripts: the record's mask and mask channels, object nodes in file order with their masks,
// a record made of objects alone, group ids; and the blocks' readers on damaged blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/mask_channel_list.h"
#include "document/object_node.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "framework/core/list.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/path_points.h"
#include "io/filter/filter_api.h"
#include "io/filter/native_blocks.h"
#include "io/import/import_run.h"
#include "io/import/native_block.h"
#include "io/import/object_block.h"
#include "platform/base/bytes.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/io/caught_boxes.h"
#include "tests/io/filter/probe.h"

namespace {

// Little-endian bytes of a block or script.
struct Bytes {
  std::string b;
  // Each writer returns the object itself, so a whole block is written as one chain, and the order
  // of the calls is the order of the bytes.
  Bytes& U32(uint32_t v) {
    uint8_t w[4];
    LePutU32(w, v);
    b.append(reinterpret_cast<char*>(w), 4);
    return *this;
  }
  Bytes& F64(double v) {
    b.append(reinterpret_cast<char*>(&v), 8);
    return *this;
  }
  Bytes& Raw(const std::string& s) {
    b += s;
    return *this;
  }
  // The zero is built as a string of length 1, because a literal "\0" would turn into an empty
  // string and add no byte.
  Bytes& Text(const std::string& s) { return Raw(s).Raw(std::string(1, '\0')); }
  // The block: its size word, then kind and body.
  std::string Block(uint32_t kind) const {
    // The size word counts itself and the kind word, hence the 8. ChannelBlock(1, "Alpha") has a
    // body of 4 + 6 = 10 bytes and so a size of 18. The head is a separate buffer, so b stays as
    // it was.
    Bytes head;
    head.U32(uint32_t(b.size() + 8)).U32(kind);
    return head.b + b;
  }
};

std::string ChannelBlock(uint32_t flag, const std::string& name) {
  return Bytes().U32(flag).Text(name).Block(NB_KIND_CHANNEL);
}

// The rectangle is in the order x0, top, x1, bottom, with y growing upwards and both edges
// counted. The default {0, 1, 1, 0} is therefore 2 x 2 pixels, and a page that goes with a
// descriptor needs the size its rectangle gives.
struct Descriptor {
  RectL rect{0, 1, 1, 0};
  int32_t group = 0;
  std::string name;
  int32_t hasText = 0;
};
// Writes the fixed part of an object block, in which a field's place is its only mark, so the
// order of the words must stay. The 80 is the opacity the node tests expect back.
Bytes DescriptorBytes(const Descriptor& d) {
  Bytes b;
  b.U32(uint32_t(d.rect.x0)).U32(uint32_t(d.rect.top)).U32(uint32_t(d.rect.x1)).U32(uint32_t(d.rect.bottom));
  b.U32(uint32_t(d.group)).U32(1).U32(1).U32(0).U32(80).U32(6350);
  std::string name = d.name;
  // The name takes a field of fixed width. A shorter one is filled up with zeros, a longer one is
  // cut and then has no zero at its end.
  name.resize(NB_OBJ_NAME_BYTES, '\0');
  b.Raw(name).U32(uint32_t(d.hasText)).U32(0);
  return b;
}
// The sections word says what follows the descriptor, and body has to hold those sections. Nothing
// here compares the two, which lets the damage cases announce a section and then supply too few
// bytes for it.
std::string ObjectBlockOf(const Descriptor& d, uint32_t sections = 0, const std::string& body = "") {
  return DescriptorBytes(d).U32(sections).Raw(body).Block(NB_KIND_OBJECT);
}

// One page of a probe script. The constructor gives defaults to everything after the kind, so a
// test names just what matters to it; {FPK_IMAGE, 10} is a 4 x 3 page of value 10 with no block
// and no sub-items.
struct Page {
  Page(uint32_t kind, uint32_t value = 0, std::string block = "", std::vector<FilterSubItem> subs = {},
       uint32_t width = 4, uint32_t height = 3)
      : kind(kind), value(value), block(std::move(block)), subs(std::move(subs)), width(width), height(height) {}
  uint32_t kind;
  uint32_t value;
  std::string block;
  // Sub-items name other pages of the script by number, counted from 1. An image page that comes
  // first is page 1, and the page after it is page 2.
  std::vector<FilterSubItem> subs;
  uint32_t width, height;
};

// Lays out the script: the signature, the page count, then for each page its kind, width, height,
// value, block size, block, sub-item count and sub-items. Both variable parts have their length in
// front, so an empty block or list is a plain 0.
std::string Script(const std::vector<Page>& pages) {
  Bytes s;
  s.Raw(std::string(PROBE_SCRIPT, PROBE_SCRIPT_BYTES)).U32(uint32_t(pages.size()));
  for (const Page& p : pages) {
    s.U32(p.kind).U32(p.width).U32(p.height).U32(p.value).U32(uint32_t(p.block.size())).Raw(p.block);
    s.U32(uint32_t(p.subs.size()));
    for (const FilterSubItem& i : p.subs) s.U32(uint32_t(i.page)).U32(uint32_t(i.kind));
  }
  return s.b;
}

// Reads the single pixel at 0, 0. The buffer starts as zeros, so a read that writes nothing gives
// 0; the tests use page values other than 0 and would notice.
uint8_t FirstByte(const ImageHeader* image) {
  uint8_t row[8] = {};
  const ImgReadRequest read = {const_cast<ImageHeader*>(image), 0, 0, 1, 1, row};
  ImgReadRect(&read);
  return row[0];
}

// The fixture owns the record of the last Open and frees it at the next Open or in TearDown. Tests
// must not free it, nor keep pointers into it across a second Open.
class ObjectPages : public BoxesCaught {
 protected:
  void SetUp() override {
    BoxesCaught::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test reads a script without
    // the probe layer.
    ASSERT_TRUE(StartProbeLayer());
  }
  void TearDown() override {
    if (record_) DocFree(&record_);
    BoxesCaught::TearDown();
  }
  // Reads the script through the probe module; `area` as the request's.
  DocRecord* Open(const std::vector<Page>& pages, const int32_t* area = nullptr, int32_t formatId = PROBE_ID) {
    if (record_) DocFree(&record_);
    const std::string path = IoWriteFile("script.prb", Script(pages));
    FilterRequest r = {};
    r.size = sizeof r;
    // The request points into path and does not own the name, so path has to live until the run is
    // over.
    r.fileName = const_cast<char*>(path.c_str());
    r.formatId = formatId;
    // Without an area the request keeps the four zeros it was cleared to. A caller's array must
    // hold as many values as r.area, since the copy takes its size from there.
    if (area) std::memcpy(r.area, area, sizeof r.area);
    record_ = ImportRun(nullptr, &r, 1, 0);
    code_ = r.errorCode;
    FreeRequestBlocks(&r);
    return record_;
  }
  // Skips the first node, which is the base image, and lists the objects after it. The record must
  // not be null, so the tests assert on Open first.
  std::vector<std::string> NodeNames() const {
    std::vector<std::string> names;
    for (ObjectNode* n = record_->objects->next; n; n = n->next) names.emplace_back(n->name);
    return names;
  }
  DocRecord* record_ = nullptr;
  uint32_t code_ = 0;
};

TEST_F(ObjectPages, ChannelPagesFillTheMaskAndTheChannels) {
  // Without blocks: the first channel page is the mask, the next a mask channel.
  ASSERT_NE(Open({{FPK_IMAGE, 10}, {FPK_CHANNEL, 200}, {FPK_CHANNEL, 77}}), nullptr);
  ASSERT_NE(record_->mask, nullptr);
  EXPECT_EQ(FirstByte(record_->mask), 200);
  // The mask is not counted among the channels: of two channel pages just the second shows up
  // here.
  ASSERT_EQ(MaskChannelCount(record_), 1);
  EXPECT_EQ(FirstByte(MaskChannelImage(MaskChannelAt(record_, 0))), 77);

  // With blocks, listed by the image page: flag 1 makes a channel though the mask is empty,
  // and names are cut to a channel's 40 bytes.
  const std::string longName(300, 'n');
  // The sub-items of page 1 name pages 2, 3 and 4. Page 2 has flag 1 and becomes a channel, page 3
  // has flag 0 and becomes the mask, page 4 is a channel again, with a name that has no zero
  // before its block ends.
  ASSERT_NE(Open({{FPK_IMAGE, 10, "", {{2, 2}, {3, 2}, {4, 2}}},
                  {FPK_CHANNEL, 50, ChannelBlock(1, "Alpha")},
                  {FPK_CHANNEL, 60, ChannelBlock(0, "")},
                  {FPK_CHANNEL, 70, Bytes().U32(1).Raw(longName).Block(NB_KIND_CHANNEL)}}),
            nullptr);
  ASSERT_EQ(MaskChannelCount(record_), 2);
  EXPECT_STREQ(MaskChannelAt(record_, 0)->name, "Alpha");
  EXPECT_EQ(FirstByte(MaskChannelImage(MaskChannelAt(record_, 0))), 50);
  // One of the channel's bytes is left for the closing zero, so 39 of the 300 letters remain.
  EXPECT_EQ(std::string(MaskChannelAt(record_, 1)->name), longName.substr(0, MASK_CHANNEL_NAME_BYTES - 1));
  ASSERT_NE(record_->mask, nullptr);
  EXPECT_EQ(FirstByte(record_->mask), 60);
}

TEST_F(ObjectPages, ObjectsWithTheirMasksBecomeNodesInFileOrder) {
  const auto object = [](const char* name, int32_t group, std::vector<FilterSubItem> subs) {
    Descriptor d;
    d.name = name;
    d.group = group;
    // Columns 1 to 2 and rows 1 to 2, which matches the 2 x 2 pages of the object and its mask.
    d.rect = {1, 2, 2, 1};
    return Page{FPK_OBJECT, 30, ObjectBlockOf(d), std::move(subs), 2, 2};
  };
  const Page mask{FPK_OBJECT_MASK, 255, "", {}, 2, 2};
  // The image is page 1, so A, B and C are pages 2, 4 and 6 and their masks 3, 5 and 7. An object
  // that names no mask page yields no node, which is why the last one is missing from the names
  // below.
  const std::vector<Page> pages = {{FPK_IMAGE, 10},
                                   object("A", 0, {{3, 4}}), mask,
                                   object("B", 0, {{5, 4}}), mask,
                                   object("C", 3, {{7, 4}}), mask,
                                   object("no mask", 5, {})};
  ASSERT_NE(Open(pages), nullptr);
  EXPECT_EQ(NodeNames(), (std::vector<std::string>{"A", "B", "C"}));
  // The groups of the file (A and B together, C alone) are numbered by ids of this run.
  std::vector<int32_t> groups, ids;
  for (ObjectNode* n = record_->objects->next; n; n = n->next) {
    groups.push_back(n->groupId);
    ids.push_back(n->id);
    ASSERT_NE(n->nodeMask, nullptr);
    EXPECT_EQ(FirstByte(n->nodeMask), 255);
    EXPECT_EQ(n->rect.x0, 1);
    EXPECT_EQ(n->rect.top, 2);
    EXPECT_EQ(n->opacity, 80);
  }
  // A and B share group 0 in the file and both get the id of A, the first of them. C, alone in
  // group 3, gets its own id.
  EXPECT_EQ(groups, (std::vector<int32_t>{ids[0], ids[0], ids[2]}));
  EXPECT_EQ(record_->objects->groupId, 0);

  // Objects alone make a record of their bounds on the paper colour.
  ASSERT_NE(Open({object("A", 0, {{2, 4}}), mask}), nullptr);
  EXPECT_EQ(NodeNames(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(record_->width, 2);
  EXPECT_EQ(record_->height, 2);
  // The record now starts at the corner of the objects' bounds, so the node moves from x 1 to x 0.
  EXPECT_EQ(record_->objects->next->rect.x0, 0);

  // An object outside the part of the page read is dropped without an error.
  Descriptor far;
  far.name = "far";
  // A single pixel at the far corner of the 4 x 3 page, x 3 and y 2, well away from the area at
  // the origin.
  far.rect = {3, 2, 3, 2};
  const int32_t area[4] = {0, 0, 1, 1};
  ASSERT_NE(Open({{FPK_IMAGE, 10}, {FPK_OBJECT, 30, ObjectBlockOf(far), {{3, 4}}, 1, 1},
                  {FPK_OBJECT_MASK, 255, "", {}, 1, 1}},
                 area),
            nullptr);
  EXPECT_TRUE(NodeNames().empty());
  EXPECT_EQ(code_, 0u);
  EXPECT_TRUE(Boxes().empty());

  // The objects alone, an image page among them as an object of the whole page.
  const std::string path = IoWriteFile("objects.prb", Script({object("A", 0, {{2, 4}}), mask, {FPK_IMAGE, 10}}));
  FilterRequest r = {};
  r.size = sizeof r;
  r.fileName = const_cast<char*>(path.c_str());
  r.formatId = PROBE_ID;
  // This run returns a bare list of nodes with no base image in front, so the first node is
  // already the object A. The list belongs to the caller, who frees it with NodeFreeList.
  ObjectNode* nodes = ImportObjectsRun(nullptr, &r, nullptr, 1);
  FreeRequestBlocks(&r);
  ASSERT_NE(nodes, nullptr);
  EXPECT_STREQ(nodes->name, "A");
  ASSERT_NE(nodes->next, nullptr);
  EXPECT_EQ(nodes->next->rect.x1, 3);  // the whole 4 x 3 page
  EXPECT_EQ(nodes->next->rect.top, 2);
  EXPECT_EQ(nodes->next->next, nullptr);
  NodeFreeList(&nodes);
}

// Format 804 hands a clipping path over beside its image: the record's one collection, split at
// its subpath starts and shown as the clipping path; a path record whose nodes pass its size is
// passed over.
TEST_F(ObjectPages, Format804GivesItsPathAsTheClippingPath) {
  constexpr int32_t WITH_PATH = 804;
  std::vector<IoFormatLine> formats = ProbeFormats();
  formats.push_back({"Ink", ProbeModule(), 3, WITH_PATH, PROBE_FLAGS, "*.PRI"});
  // SetUp has already started the layer, so it is started again with the list that holds the new
  // format; this has to come before the first Open.
  ASSERT_EQ(IoRestartLayer(IoListLines(formats)), 1);
  const std::vector<GeoPoint> points = {{0, 0}, {3, 0}, {0, 2}, {1, 1}, {2, 1}, {2, 2}};
  // Types run parallel to the points. The moves at positions 0 and 3 start the two subpaths of
  // three points each.
  const std::vector<uint8_t> types = {NODE_MOVE, NODE_LINE, NODE_LINE, NODE_MOVE, NODE_LINE, NODE_LINE};
  // The size word is a parameter, so a record can claim fewer bytes than it holds while its
  // contents stay the same.
  const auto pathRecord = [&](uint32_t size) {
    Bytes b;
    b.U32(size).U32(uint32_t(points.size()));
    for (const GeoPoint& p : points) b.U32(uint32_t(p.x)).U32(uint32_t(p.y));
    return b.Raw(std::string(types.begin(), types.end())).b;
  };
  // Two leading words, then 8 bytes of coordinates and 1 type byte per point: 8 + 9 * 6 = 62.
  const uint32_t whole = uint32_t(8 + 9 * points.size());
  ASSERT_NE(Open({{FPK_IMAGE, 10, pathRecord(whole)}}, nullptr, WITH_PATH), nullptr);
  EXPECT_EQ(record_->colorMode, 6);  // its curves, the default set without a block
  ASSERT_NE(record_->pathCollections, nullptr);
  ASSERT_EQ(record_->pathCollections->GetCount(), 1);
  CPathCollection* clip = record_->currentPaths;
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(CPathCollectionList::GetAt(record_->pathCollections, 0), clip);
  EXPECT_EQ(record_->currentPathIndex, 0);
  EXPECT_EQ(record_->pathDisplayMode, 350);
  EXPECT_STREQ(clip->name.GetString(), "Paths");
  ASSERT_EQ(clip->pathCount, 2);
  // Each subpath's points, in whatever order the collection keeps its paths.
  std::vector<std::vector<std::pair<int32_t, int32_t>>> read;
  for (const CPathPoints* p = clip->paths; p; p = p->next) {
    read.emplace_back();
    for (int i = 0; i < p->count; ++i) read.back().emplace_back(p->points[i].x, p->points[i].y);
  }
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, (std::vector<std::vector<std::pair<int32_t, int32_t>>>{{{0, 0}, {3, 0}, {0, 2}},
                                                                        {{1, 1}, {2, 1}, {2, 2}}}));
  // One byte short: the image without a path.
  ASSERT_NE(Open({{FPK_IMAGE, 10, pathRecord(whole - 1)}}, nullptr, WITH_PATH), nullptr);
  // With a size of 61 the six nodes no longer fit. The collection list still exists but is empty,
  // and the read counts as a success.
  EXPECT_EQ(record_->currentPaths, nullptr);
  EXPECT_EQ(record_->pathCollections->GetCount(), 0);
  EXPECT_EQ(code_, 0u);
}

using NativeFiles = BoxesCaught;

TEST_F(NativeFiles, ASavedDocumentComesBackWithItsObjectsChannelsAndSettings) {
  ImageHeader* base = PatternImage(IMG_RGB24, 8, 6, 0, 1);
  ImageHeader* channel = PatternImage(IMG_GRAY8, 8, 6, 0, 2);
  ImageHeader* object = PatternImage(IMG_RGB24, 3, 2, 0, 3);
  ImageHeader* mask = PatternImage(IMG_GRAY8, 3, 2, 0, 4);
  const std::string tool(NB_SETTINGS_BYTES, '\3');
  const std::string document =
      Bytes().U32(NB_DOC_BASE_NAME | NB_DOC_SETTINGS).Text("Paper").Raw(tool).Block(NB_KIND_DOCUMENT);
  Descriptor star;
  star.name = "Star";
  // Columns 2 to 4 and rows 2 to 3, the 3 x 2 pixels of the object image.
  star.rect = {2, 3, 4, 2};
  const std::string path = IoScratchFolder() + "saved.lmn";
  ASSERT_EQ(SaveFile(path, NB_FORMAT_NATIVE,
                     {{base, FPK_IMAGE, document},
                      {channel, FPK_CHANNEL, ChannelBlock(1, "Saved")},
                      {object, FPK_OBJECT, ObjectBlockOf(star)},
                      {mask, FPK_OBJECT_MASK, ""}}),
            0u);
  // The record comes back as the test's own and is freed below. The four images also remain the
  // test's, since they are compared with what was read after the save.
  DocRecord* record = ImportFile(nullptr, path.c_str(), 1);
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->objects->name, "Paper");
  EXPECT_EQ(record->toolBlock[0], 3);
  ASSERT_EQ(MaskChannelCount(record), 1);
  EXPECT_STREQ(MaskChannelAt(record, 0)->name, "Saved");
  EXPECT_EQ(PixelsOf(MaskChannelImage(MaskChannelAt(record, 0))), PixelsOf(channel));
  ObjectNode* node = record->objects->next;
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->next, nullptr);
  EXPECT_STREQ(node->name, "Star");
  EXPECT_EQ(PixelsOf(node->bitmap), PixelsOf(object));
  ASSERT_NE(node->nodeMask, nullptr);
  EXPECT_EQ(PixelsOf(node->nodeMask), PixelsOf(mask));
  EXPECT_EQ(node->rect.x0, 2);
  EXPECT_EQ(node->rect.top, 3);
  EXPECT_TRUE(Boxes().empty());
  DocFree(&record);
  for (ImageHeader* image : {base, channel, object, mask}) ImgFree(image);
}

TEST(ObjectBlocks, DamagedBlocksAreCutOrRefusedWithinTheirSize) {
  Descriptor d;
  d.name = std::string(44, 'x');  // no zero: cut to a node's name
  // The length 4 is given because the text holds zeros. Its two-byte codes are a and b, and the
  // reader's closing 0 code makes the 3 that the cases expect.
  const std::string text = Bytes().Raw(std::string(NB_TEXT_RECORD_BYTES, '\0')).Raw(std::string("a\0b\0", 4)).b;
  struct Case {
    const char* what;
    std::string block;
    bool read;
    uint32_t sections;
    size_t textCodes;  // with the 0 code
    bool damaged;
  };
  // A block too short for its descriptor is refused whole. After that, a text that lacks its
  // closing zero is accepted as it stands, while a section whose fixed part does not fit is
  // dropped from the flags and marks the block as damaged, with the name still read.
  const Case cases[] = {
      {"too short for the descriptor", Bytes().Raw(std::string(40, '\0')).Block(NB_KIND_OBJECT), false, 0, 0, false},
      {"text without its terminator", ObjectBlockOf(d, NB_OBJ_TEXT, text), true, NB_OBJ_TEXT, 3, false},
      {"text record past the block", ObjectBlockOf(d, NB_OBJ_TEXT, std::string(20, '\0')), true, 0, 0, true},
      {"link texts without zeros", ObjectBlockOf(d, NB_OBJ_LINKS, Bytes().U32(1).Raw("http").b), true,
       NB_OBJ_LINKS, 0, false},
      {"tone curves past the block", ObjectBlockOf(d, NB_OBJ_TONE_CURVES, std::string(100, '\0')), true, 0, 0, true},
  };
  for (const Case& c : cases) {
    // The block in a buffer of exactly its size, so that a read past it is caught.
    std::vector<uint8_t> exact(c.block.begin(), c.block.end());
    ObjectBlock b;
    // The reader gets no length beside the pointer, so the block's own size word is its only
    // bound.
    EXPECT_EQ(ObjectBlockRead(exact.data(), PROBE_ID, &b), c.read) << c.what;
    if (!c.read) continue;
    EXPECT_EQ(b.sections, c.sections) << c.what;
    EXPECT_EQ(b.text.size(), c.textCodes) << c.what;
    EXPECT_EQ(b.damaged, c.damaged) << c.what;
    EXPECT_EQ(std::string(b.name), std::string(NODE_NAME_BYTES - 1, 'x')) << c.what;
  }
  ObjectBlock link;
  const std::string withLink = ObjectBlockOf(d, NB_OBJ_LINKS, Bytes().U32(3).Text("http://a").Text("").b);
  ASSERT_TRUE(ObjectBlockRead(withLink.data(), PROBE_ID, &link));
  EXPECT_EQ(link.url, "http://a");
  EXPECT_EQ(link.hotSpotShape, 3);
}

TEST(NativeBlocks, DocumentBlockSectionsAreReadWithinTheBlock) {
  const std::string settings(NB_SETTINGS_BYTES, '\7');
  struct Case {
    const char* what;
    std::string block;
    uint32_t sections;
    bool damaged;
  };
  // Sections follow one another without a directory, so one that does not fit also ends the
  // reading of those after it: in the path and guide cases the base name is flagged and present,
  // yet no section is reported. The guide value 0xfffffff0 is 16 below 2^32, so a 32-bit sum with
  // it could wrap round to a small number.
  const Case cases[] = {
      {"every section",
       Bytes().U32(NB_DOC_PATHS | NB_DOC_LAYOUT | NB_DOC_GUIDES | NB_DOC_BASE_NAME | NB_DOC_SETTINGS | NB_DOC_OBJECT_MODES)
           .U32(0).U32(1).Text("").F64(1.5).F64(2.5).U32(3).U32(4).U32(4).U32(0).Text("Base").Raw(settings)
           .U32(8).U32(1).U32(1).Block(NB_KIND_DOCUMENT),
       NB_DOC_PATHS | NB_DOC_LAYOUT | NB_DOC_GUIDES | NB_DOC_BASE_NAME | NB_DOC_SETTINGS | NB_DOC_OBJECT_MODES,
       false},
      {"path text past the block", Bytes().U32(NB_DOC_PATHS | NB_DOC_BASE_NAME).U32(1).U32(5000).Text("x").Block(NB_KIND_DOCUMENT), 0, true},
      {"guide count past the size",
       Bytes().U32(NB_DOC_GUIDES | NB_DOC_BASE_NAME).U32(0xfffffff0u).Text("Base").Block(NB_KIND_DOCUMENT), 0, true},
      {"origin cut short", Bytes().U32(NB_DOC_LAYOUT_TIFF).U32(0).F64(1).Block(NB_KIND_DOCUMENT), 0, true},
      {"name without zero", Bytes().U32(NB_DOC_BASE_NAME).Raw("Base").Block(NB_KIND_DOCUMENT), NB_DOC_BASE_NAME, false},
      {"no room for the flags", Bytes().Block(NB_KIND_DOCUMENT), 0, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> exact(c.block.begin(), c.block.end());
    NativeDocBlock b;
    ASSERT_TRUE(NativeDocBlockRead(exact.data(), &b)) << c.what;
    EXPECT_EQ(b.sections, c.sections) << c.what;
    EXPECT_EQ(b.damaged, c.damaged) << c.what;
    // The name is compared just where its section was kept; in the damaged cases it was not read.
    if (b.sections & NB_DOC_BASE_NAME) { EXPECT_EQ(b.baseName, "Base") << c.what; }
  }
}

// What the owner's document was told.
struct Told {
  double x = 0, y = 0;
  // The -1 values mean that no hook has been called yet. The struct is global because the hooks
  // are plain function pointers, and a lambda that captured a local could not become one.
  int unitX = -1, unitY = -1, modes = -1;
} g_told;

TEST(NativeBlocks, TheDocumentBlockReachesTheRecordAndItsDocument) {
  DocHooks hooks{};
  hooks.setRulerOriginUnits = [](CImageDocument*, double x, double y, int ux, int uy) {
    g_told.x = x;
    g_told.y = y;
    g_told.unitX = ux;
    g_told.unitY = uy;
  };
  hooks.setObjectModeFlags = [](CImageDocument*, int flags) { g_told.modes = flags; };
  // The hooks live on this test's stack, so the previous ones must be put back before it returns.
  // Its checks are all of the EXPECT kind, which do not leave the function early.
  const DocHooks* previous = DocSetHooks(&hooks);
  DocRecord* record = DocFromBitmap(ImgCreate(IMG_GRAY8, 4, 4, 0, 0, 2, nullptr, nullptr));
  DocRecord owner{};
  owner.document = reinterpret_cast<CImageDocument*>(&owner);  // the hooks stand for it
  // The TIFF flavour's single unit word sets both units.
  const std::string tone(NB_SETTINGS_BYTES, '\5');
  const std::string block = Bytes().U32(NB_DOC_LAYOUT_TIFF | NB_DOC_BASE_NAME | NB_DOC_SETTINGS | NB_DOC_OBJECT_MODES)
                                .U32(0).F64(12.5).F64(-3).U32(9).U32(0).Text("Paper").Raw(tone)
                                .U32(8).U32(0).U32(7).Block(NB_KIND_DOCUMENT);
  std::vector<uint8_t> exact(block.begin(), block.end());
  FilterRequest r = {};
  r.extraBlock = exact.data();
  // With the last argument 0 the base name and the tool block still reach the record, but the
  // owner's hooks stay silent.
  EXPECT_EQ(ImportApplyNativeBlock(&owner, record, &r, 0), 1);
  EXPECT_EQ(g_told.unitX, -1);  // settings apply only when asked for
  EXPECT_STREQ(record->objects->name, "Paper");
  EXPECT_EQ(record->toolBlock[0], 5);
  EXPECT_EQ(ImportApplyNativeBlock(&owner, record, &r, 1), 1);
  EXPECT_EQ(g_told.unitX, 9);
  EXPECT_EQ(g_told.unitY, 9);
  EXPECT_EQ(g_told.x, 12.5);
  EXPECT_EQ(g_told.y, -3);
  // The block's two mode words are 0 and 7. The first leaves its flag clear, and the second sets
  // the flag of value 2 for being nonzero, without its 7 being passed on.
  EXPECT_EQ(g_told.modes, 2);
  // A request without a block is no failure of the read: the call reports 0, nothing applied.
  r.extraBlock = nullptr;
  EXPECT_EQ(ImportApplyNativeBlock(&owner, record, &r, 1), 0);
  DocFree(&record);
  DocSetHooks(previous);
}

}  // namespace
