// The serialised blocks byte for byte (bare, document, channel and object blocks, the channel
// table), and what an export keeps of a record and how many images it hands over.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/doc_record.h"
#include "document/image_like.h"
#include "document/mask_channel_list.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "io/export/export_blocks.h"
#include "io/export/export_layers.h"
#include "io/filter/filter_request.h"
#include "io/filter/native_blocks.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "tests/io/export/block_fixture.h"

namespace {

// Builds small records and nodes, runs the export functions on them and compares the result with
// bytes or counts worked out by hand. The block tests pass each returned block through Take, which
// turns it into a string, and match it against a Bytes chain or read words at fixed offsets. The
// layer tests run tables of cases through one loop, with a fresh record and request per case.
// Record owns its document for one test and frees it at scope end, also when an ASSERT leaves the
// test early.
struct Record {
  DocRecord* record;
  Record(int32_t type, int32_t width, int32_t height)
      : record(DocFromBitmap(ImgCreate(type, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr))) {}
  ~Record() { DocFree(&record); }
};

// Takes over the block and frees it. The length comes from the block's own first word, so a size()
// checked below is the size the block claims. A null block gives an empty string, which fails the
// comparison instead of crashing.
std::string Take(void* block) {
  if (block == nullptr) return {};
  const std::string bytes(static_cast<const char*>(block), LeU32At(block));
  MemFree(block);
  return bytes;
}

TEST(Blocks, BareBlockIsSizeAndKind) {
  for (uint32_t kind : {FPK_IMAGE, FPK_OBJECT_MASK, FPK_PREVIEW, FPK_COMPOSITE})
    EXPECT_EQ(Take(ExportBareBlock(kind)), Bytes().U32(8).U32(kind).s) << kind;
}

TEST(Blocks, DocumentBlockHoldsTheSectionsOfItsFormat) {
  Record r(IMG_RGB24, 4, 4);
  std::strcpy(r.record->objects->name, "Back");
  // Values that differ in sign and size, so that swapped fields show up in the bytes.
  const ExportDocumentLayout layout = {{1.5, -2.25}, {3, 4}, 3};
  ExportDocumentSections sections = {};
  sections.document = &layout;

  // The native format: paths, layout, guides (none), base name, object modes.
  const std::string native = Bytes()
                                 .U32(70).U32(1).U32(0x1 | 0x10 | 0x40 | 0x80 | 0x100)
                                 .U32(0).U32(1).Text("")
                                 .F64(1.5).F64(-2.25).U32(3).U32(4)
                                 .U32(4).U32(0)
                                 .Text("Back")
                                 .U32(8).U32(1).U32(2)
                                 .s;
  // 70 = 12 for size, kind and flags, 8 + 1 for the empty path text, 24 layout, 8 guides, 5 name,
  // 12 object modes.
  EXPECT_EQ(Take(ExportDocumentBlock(1799, r.record, sections)), native);

  // The own TIFF: its 28-byte layout with one unit, no guides.
  const std::string tiff = Bytes()
                               .U32(66).U32(1).U32(0x1 | 0x10 | 0x20 | 0x100)
                               .U32(0).U32(1).Text("")
                               .U32(0).F64(1.5).F64(-2.25).U32(3).U32(0)
                               .Text("Back")
                               .U32(8).U32(1).U32(2)
                               .s;
  // 66 = 12 + 9 + 28 + 5 + 12: the layout is 4 bytes longer than the native one, but the 8 bytes
  // of guides are absent. Flag 0x20 stands in place of 0x40 and 0x80.
  EXPECT_EQ(Take(ExportDocumentBlock(1792, r.record, sections)), tiff);

  // Settings in use, tone curves and a long path text add their sections; without a document
  // only paths and the base name remain.
  r.record->toolBlock[NB_SETTINGS_IN_USE_AT] = 1;
  // Marks the first settings byte, so that the start of the section can be found again in the
  // output.
  r.record->toolBlock[0] = 0x5a;
  uint8_t curves[NB_TONE_BYTES];
  // The values wrap at 256 (i = 37 gives 259, stored as 3) and neighbours always differ, so a
  // section shifted by a byte does not match.
  for (uint32_t i = 0; i < NB_TONE_BYTES; ++i) curves[i] = uint8_t(i * 7);
  const std::string paths(300, 'p');
  // The sections only point at curves, paths and layout, so these must outlive the export call.
  sections.toneCurves = curves;
  sections.pathCount = 2;
  sections.pathText = paths.c_str();
  const std::string full = Take(ExportDocumentBlock(1799, r.record, sections));
  // Stops here on a different size, since the reads below use fixed offsets. In order: head 12,
  // path count and length 8, path text 301, curves, layout 24, guides 8, name 5, settings 60,
  // object modes 12.
  ASSERT_EQ(full.size(), 12u + 8 + 301 + NB_TONE_BYTES + 24 + 8 + 5 + 60 + 12);
  EXPECT_EQ(LeU32At(full.data() + 8), 0x1u | 0x2 | 0x8 | 0x10 | 0x40 | 0x80 | 0x100);
  EXPECT_EQ(LeU32At(full.data() + 12), 2u);
  EXPECT_EQ(LeU32At(full.data() + 16), 301u);
  EXPECT_EQ(full.substr(20, 301), paths + '\0');
  EXPECT_EQ(std::memcmp(full.data() + 321, curves, NB_TONE_BYTES), 0);
  // Counted from the end, past the 12 bytes of object modes and the 60 of settings, which keeps it
  // independent of the curve size.
  const size_t settingsAt = full.size() - 12 - 60;
  EXPECT_EQ(full.substr(settingsAt - 5, 5), std::string("Back", 5));
  EXPECT_EQ(uint8_t(full[settingsAt]), 0x5a);
  EXPECT_EQ(uint8_t(full[settingsAt + NB_SETTINGS_IN_USE_AT]), 1);

  sections = {};
  // The settings still go out, because they come from the record and not from the sections. They
  // follow the name directly, with no object modes behind them.
  EXPECT_EQ(Take(ExportDocumentBlock(1799, r.record, sections)),
            Bytes().U32(12 + 8 + 1 + 5 + 60).U32(1).U32(0x1 | 0x10 | 0x8).U32(0).U32(1).Text("")
                .Text("Back").Raw(r.record->toolBlock, 60).s);
}

TEST(Blocks, ChannelBlocksAndTable) {
  EXPECT_EQ(Take(ExportChannelBlock(nullptr)), Bytes().U32(12).U32(2).U32(0).s);
  // 23 = 12 + 10 characters + the zero. The third word tells whether a name follows; it is 0 for
  // the null name above.
  EXPECT_EQ(Take(ExportChannelBlock("Channel 10")), Bytes().U32(23).U32(2).U32(1).Text("Channel 10").s);

  // One entry for every channel, numbered with the page it goes out as.
  FilterSubItem* table = ExportChannelTable(3, 2);
  // The loop below reads the table, so a null result has to end the test here. Three channels from
  // page 2 must get pages 2, 3 and 4.
  ASSERT_NE(table, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(table[i].page, 2 + i);
    EXPECT_EQ(table[i].kind, 2);
  }
  MemFree(table);
}

// The 92 bytes that describe the object: ten words, the name padded with zeros to 44 bytes, two
// more words. Only the name is read from the node. The rest is fixed to the values of
// LinkedTextNode with opacity -3, and the 7 is the length of "Caption", so a change there must be
// repeated here.
std::string Descriptor(const ObjectNode* node) {
  Bytes b;
  b.U32(10).U32(39).U32(29).U32(30).U32(7).U32(1).U32(1).U32(0).U32(uint32_t(-3)).U32(6350);
  b.Raw(node->name, 7).Zeros(44 - 7).U32(1).U32(0);
  return b.s;
}

TEST(Blocks, ObjectBlockCarriesTextWithItsZeroAndLinks) {
  ObjectNode* node = LinkedTextNode();
  node->opacity = -3;  // the 16-bit word goes out widened with its sign
  uint8_t record[140] = {};
  // The node's style holds 150 bytes, but only 140 go out. The export puts the two text values and
  // then the flag over bytes 88 to 99, so the expected record is patched the same way.
  std::memcpy(record, node->textStyle, 140);
  Bytes words;
  words.U32(102).U32(103).U32(101);
  std::memcpy(record + 88, words.s.data(), 12);
  const std::string codes = Bytes().U16('A').U16(0x263a).U16('c').U16('d').U16(0).s;

  // 104 + 140 + 5 codes + the link: shape, URL, the empty alternative text.
  const std::string native = Bytes()
                                 .U32(268).U32(8)
                                 .Raw(Descriptor(node).data(), 92)
                                 .U32(0x4 | 0x2)
                                 .Raw(record, 140).Raw(codes.data(), 10)
                                 .U32(3).Text("http://x").Text("")
                                 .s;
  // 268 = 104 + 140 + 10 + 4 for the shape + 9 for the URL + 1 for the empty text.
  EXPECT_EQ(Take(ExportObjectBlock(1799, node, nullptr)), native);

  // The own TIFF: no flags word, the 76-byte font part, links counted but not written.
  const std::string tiff = Bytes()
                               .U32(100 + 76 + 10 + 14).U32(8)
                               .Raw(Descriptor(node).data(), 92)
                               .Raw(record, 76).Raw(codes.data(), 10)
                               .Zeros(14)
                               .s;
  // The 14 zeros are the room the link would take, 4 + 9 + 1. The cut at 76 keeps the marker at
  // byte 75 and drops the patched words at 88.
  EXPECT_EQ(Take(ExportObjectBlock(1792, node, nullptr)), tiff);

  // An alternative text and the tone curves follow the URL.
  node->linkAltText = static_cast<char*>(MemAlloc(4));
  std::strcpy(node->linkAltText, "Alt");
  uint8_t curves[NB_TONE_BYTES] = {};
  curves[0] = 9;
  curves[NB_TONE_BYTES - 1] = 8;
  const std::string withCurves = Take(ExportObjectBlock(1799, node, curves));
  // "Alt" with its zero takes 4 bytes where the empty text took 1, hence 268 + 3. The curves begin
  // at that offset and add flag 0x1.
  ASSERT_EQ(withCurves.size(), 271u + NB_TONE_BYTES);
  EXPECT_EQ(LeU32At(withCurves.data() + 100), 0x7u);
  // The URL starts at 104 + 140 + 10 + 4 = 258. The explicit length 13 carries the string past the
  // zero inside it.
  EXPECT_EQ(withCurves.substr(258, 13), std::string("http://x\0Alt", 13));
  EXPECT_EQ(std::memcmp(withCurves.data() + 271, curves, NB_TONE_BYTES), 0);
  NodeFree(&node);

  // A plain object: the head alone.
  ObjectNode* plain = NodeCreate(ImgCreate(IMG_RGB24, 2, 2, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  const std::string head = Take(ExportObjectBlock(1799, plain, nullptr));
  ASSERT_EQ(head.size(), 104u);
  // This word is 1 for the text object above; the one at 100 holds the flags.
  EXPECT_EQ(LeU32At(head.data() + 92), 0u);
  EXPECT_EQ(LeU32At(head.data() + 100), 0u);
  NodeFree(&plain);
}

// A record of the type with `objects` objects above its base.
DocRecord* Layered(int32_t type, int32_t width, int32_t height, int objects) {
  // The base is a node as well, so the record has objects + 1 nodes. The caller frees it with
  // DocFree.
  DocRecord* record = DocFromBitmap(ImgCreate(type, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  for (int i = 0; i < objects; ++i)
    DocAppendObject(record, NodeCreate(ImgCreate(type, 4, 4, 0, 0, IMG_STORE_STRIP, nullptr, nullptr)));
  return record;
}

TEST(ExportLayers, ImageCounts) {
  struct Case {
    const char* what;
    int objects, width, height;
    uint32_t caps;
    bool mask;
    int channels;
    int mode;  // 0: the image's own
    int count, preview;
  };
  constexpr uint32_t RGB_OBJECTS = FWC_RGB | FWC_OBJECTS;
  // Two objects and the base are 3 nodes, which gives 2 x 3 - 1 = 5 images. A preview needs more
  // than 480 pixels on a side, a second node or the ink mode, and is included in the count.
  // FWC_CHANNELS brings the mask along without FWC_MASK: 1 + 1 + 2 = 4.
  const Case cases[] = {
      {"objects kept: 2 x nodes - 1", 2, 40, 30, RGB_OBJECTS, false, 0, 0, 5, 0},
      {"objects not kept: one image", 2, 40, 30, FWC_RGB, false, 0, 0, 1, 0},
      {"+ the mask", 2, 40, 30, RGB_OBJECTS | FWC_MASK, true, 0, 0, 6, 0},
      {"+ mask and channels", 0, 40, 30, FWC_RGB | FWC_CHANNELS, true, 2, 0, 4, 0},
      {"channels of a mode not stored", 0, 40, 30, FWC_GREY | FWC_CHANNELS, true, 2, 0, 1, 0},
      {"480 x 480 base only: no preview", 0, 480, 480, FWC_RGB | FWC_PREVIEW, false, 0, 0, 1, 0},
      {"481 wide: a preview", 0, 481, 480, FWC_RGB | FWC_PREVIEW, false, 0, 0, 2, 1},
      {"481 high: a preview", 0, 480, 481, FWC_RGB | FWC_PREVIEW, false, 0, 0, 2, 1},
      {"two nodes: a preview", 1, 40, 30, FWC_RGB | FWC_PREVIEW, false, 0, 0, 2, 1},
      {"a mask keeps other formats' previews off", 1, 40, 30, FWC_RGB | FWC_PREVIEW, true, 0, 0, 1, 0},
      {"multi-ink: always a preview", 0, 40, 30, FWC_PAL256, false, 0, DOC_MODE_INKS, 2, 1},
      {"+ the composite", 0, 40, 30, FWC_RGB | FWC_COMPOSITE, false, 0, 0, 2, 0},
  };
  for (const Case& c : cases) {
    DocRecord* record = Layered(IMG_RGB24, c.width, c.height, c.objects);
    if (c.mode) record->colorMode = int16_t(c.mode);
    if (c.mask) record->mask = ImgCreate(IMG_MASK8, c.width, c.height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    for (int i = 0; i < c.channels; ++i) MaskChannelAdd(record, record->objects->bitmap);
    FilterRequest r = {};
    // Not a native format, so a mask suppresses the preview here; the native case follows the
    // loop.
    r.formatId = 802;
    r.flags2 = c.caps;
    // Neither 0 nor 1, so a call that leaves it unset fails the comparison.
    int preview = -1;
    EXPECT_EQ(ExportCountImages(record, &r, &preview), c.count) << c.what;
    EXPECT_EQ(preview, c.preview) << c.what;
    DocFree(&record);
  }
  // The native formats keep their previews with a mask.
  DocRecord* record = Layered(IMG_RGB24, 40, 30, 1);
  record->mask = ImgCreate(IMG_MASK8, 40, 30, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  FilterRequest r = {};
  r.formatId = 1799;
  r.flags2 = FWC_RGB | FWC_PREVIEW;
  // Starts at the opposite of the expected 1, to prove that the call sets it.
  int preview = 0;
  EXPECT_EQ(ExportCountImages(record, &r, &preview), 2);
  EXPECT_EQ(preview, 1);
  DocFree(&record);
}

TEST(ExportLayers, Decisions) {
  // A paletteEntries of 0 means an image without a palette, created from type. Otherwise the entry
  // count shapes the image and type is not used.
  struct Case {
    const char* what;
    int32_t type;
    int paletteEntries;
    int32_t format;
    uint32_t caps;
    int keepObjects, keepMask, keepChannels;
  };
  constexpr uint32_t ALL = FWC_OBJECTS | FWC_CHANNELS | FWC_MASK;
  // Mask and channels depend on the image's colour mode being among the capabilities: 16 entries
  // need FWC_PAL16, and FWC_PAL256 does not replace it. CMYK in 788 loses its objects only, while
  // mask and channels stay.
  const Case cases[] = {
      {"788 with CMYK flattens", IMG_CMYK32, 0, 788, FWC_CMYK | ALL, 0, 1, 1},
      {"788 with RGB keeps objects", IMG_RGB24, 0, 788, FWC_RGB | ALL, 1, 1, 1},
      {"CMYK elsewhere keeps objects", IMG_CMYK32, 0, 802, FWC_CMYK | ALL, 1, 1, 1},
      {"EPS: mask 1, channels 0", IMG_RGB24, 0, 1289, 0, 0, 1, 0},
      {"mask alone with 0x200", IMG_RGB24, 0, 802, FWC_RGB | FWC_MASK, 0, 1, 0},
      {"16 entries test 0x2", IMG_PALETTED, 16, 802, FWC_PAL16 | FWC_CHANNELS, 0, 1, 1},
      {"16 entries without 0x2", IMG_PALETTED, 16, 802, FWC_PAL256 | FWC_CHANNELS, 0, 0, 0},
      {"256 entries test 0x4", IMG_PALETTED, 256, 802, FWC_PAL256 | FWC_CHANNELS, 0, 1, 1},
      {"256 entries without 0x4", IMG_PALETTED, 256, 802, FWC_PAL16 | FWC_CHANNELS, 0, 0, 0},
      {"grey tests 0x8000", IMG_GRAY8, 0, 802, FWC_RGB | FWC_CHANNELS, 0, 0, 0},
  };
  for (const Case& c : cases) {
    PaletteRec* palette = c.paletteEntries ? PalCreate(PAL_COLORS, c.paletteEntries) : nullptr;
    ImageHeader* image =
        palette ? ImgCreatePaletted(palette, 8, 8, 8, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr)
                : ImgCreate(c.type, 8, 8, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    DocRecord* record = DocFromBitmap(image);
    // An ASSERT in the loop ends the whole test, so the cases after it do not run.
    ASSERT_NE(record, nullptr) << c.what;
    FilterRequest r = {};
    r.formatId = c.format;
    r.flags2 = c.caps;
    int keepMask = -1, keepChannels = -1;
    // Both answers come back through the pointers; the one about objects is a separate call on the
    // same request.
    ExportCheckLayers(record, &r, &keepMask, &keepChannels);
    EXPECT_EQ(ExportCanKeepObjects(record, &r), c.keepObjects) << c.what;
    EXPECT_EQ(keepMask, c.keepMask) << c.what;
    EXPECT_EQ(keepChannels, c.keepChannels) << c.what;
    DocFree(&record);
  }
}

}  // namespace
