// A document saved in the native format and opened again through the open command comes back
// equal: the base name, resolution and settings, the mask, the named mask channels, every object with its
// place, flags, opacity, merge mode, name, text (with its terminator), link texts and mask, the
// document's origin, units and object modes, and every pixel of each part.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "color/tone_curve_files.h"
#include "color/tone_curves.h"
#include "document/commands/open_file_command.h"
#include "document/doc_inks.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/edit_modes.h"
#include "document/docclass/image_document.h"
#include "document/mask_channel_list.h"
#include "document/node_groups.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "io/export/export_run.h"
#include "framework/core/file.h"
#include "io/import/transfer_import.h"
#include "io/filter/native_blocks.h"
#include "platform/base/bytes.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"
#include "tests/io/caught_boxes.h"
#include "tests/io/export/block_fixture.h"

namespace {

ImageHeader* Ramp(int32_t width, int32_t height, int seed) {
  ImageHeader* mask = ImgCreate(IMG_MASK8, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  const int32_t stride = (width + 3) / 4 * 4;
  std::vector<uint8_t> rows(size_t(stride) * height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) rows[size_t(y) * stride + x] = uint8_t(x * 7 + y * 3 + seed);
  ImgWriteRect(mask, 0, 0, width, height, stride, rows.data(), 0);
  return mask;
}

char* Copy(const char* text) {
  char* copy = static_cast<char*>(MemAlloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

// Three objects: a text with a link, a masked object with a link and alternative text, and a
// hidden, locked, selected one of another merge mode; two share a group.
void AddObjects(DocRecord* record, int32_t type) {
  ObjectNode* text = LinkedTextNode();
  ImgFree(text->bitmap);
  text->bitmap = PatternImage(type, 20, 10, 0, 5);
  text->groupId = 3;
  DocAppendObject(record, text);

  ObjectNode* linked = NodeCreate(PatternImage(type, 7, 9, 0, 6));
  linked->rect = linked->box = {2, 8, 8, 0};
  linked->nodeMask = Ramp(7, 9, 40);
  linked->groupId = 3;
  linked->opacity = 55;
  linked->mergeMode = 6352;
  linked->linkUrl = Copy("http://example.org/a?b=c");
  linked->linkAltText = Copy("A patch");
  linked->hotSpotShape = 1;
  std::strcpy(linked->name, "Patch");
  DocAppendObject(record, linked);

  ObjectNode* hidden = NodeCreate(PatternImage(type, 5, 4, 0, 7));
  hidden->rect = hidden->box = {30, 20, 34, 17};
  hidden->groupId = 9;
  hidden->visible = 0;
  hidden->editable = 0;
  hidden->selected = 1;
  hidden->opacity = 100;
  hidden->mergeMode = 6355;
  std::strcpy(hidden->name, std::string(NODE_NAME_BYTES - 1, 'n').c_str());
  DocAppendObject(record, hidden);
}

struct Case {
  const char* what;
  int32_t type;
  bool mask;
  int channels;
  bool objects;
  bool layout;  // origin, units and object modes of its own
};

void ExpectSameImage(const ImageHeader* got, const ImageHeader* sent, const std::string& what) {
  ASSERT_NE(got, nullptr) << what;
  EXPECT_EQ(got->type, sent->type) << what;
  EXPECT_EQ(got->width, sent->width) << what;
  EXPECT_EQ(got->height, sent->height) << what;
  EXPECT_TRUE(PixelsOf(got) == PixelsOf(sent)) << what;
  EXPECT_TRUE(RgbOf(got) == RgbOf(sent)) << what;
}

void ExpectSameNode(const ObjectNode* got, const ObjectNode* sent, const std::string& what) {
  EXPECT_STREQ(got->name, sent->name) << what;
  EXPECT_EQ(got->rect.x0, sent->rect.x0) << what;
  EXPECT_EQ(got->rect.top, sent->rect.top) << what;
  EXPECT_EQ(got->rect.x1, sent->rect.x1) << what;
  EXPECT_EQ(got->rect.bottom, sent->rect.bottom) << what;
  // Groups keep their members, numbered by ids of the run that opened the file: the id of the
  // group's lowest node.
  const bool joinsBelow = sent->prev && sent->prev->prev && sent->prev->groupId == sent->groupId;
  EXPECT_EQ(got->prev && got->prev->prev && got->prev->groupId == got->groupId, joinsBelow) << what;
  EXPECT_EQ(got->groupId, NodeGroupStart(const_cast<ObjectNode*>(got))->id) << what;
  EXPECT_EQ(got->editable, sent->editable) << what;
  EXPECT_EQ(got->visible, sent->visible) << what;
  EXPECT_EQ(got->selected, sent->selected) << what;
  EXPECT_EQ(got->opacity, sent->opacity) << what;
  EXPECT_EQ(got->mergeMode, sent->mergeMode) << what;
  EXPECT_EQ(got->hotSpotShape, sent->hotSpotShape) << what;
  EXPECT_STREQ(got->linkUrl ? got->linkUrl : "", sent->linkUrl ? sent->linkUrl : "") << what;
  EXPECT_STREQ(got->linkAltText ? got->linkAltText : "", sent->linkAltText ? sent->linkAltText : "") << what;
  ASSERT_EQ(got->textCodes != nullptr, sent->textCodes != nullptr) << what;
  if (sent->textCodes) {
    std::vector<uint16_t> a, b;
    for (size_t i = 0;; ++i) {
      a.push_back(got->textCodes[i]);
      if (!got->textCodes[i]) break;
    }
    for (size_t i = 0;; ++i) {
      b.push_back(sent->textCodes[i]);
      if (!sent->textCodes[i]) break;
    }
    EXPECT_EQ(a, b) << what;
    EXPECT_EQ(got->textFlag, sent->textFlag) << what;
    EXPECT_EQ(got->textValue1, sent->textValue1) << what;
    EXPECT_EQ(got->textValue2, sent->textValue2) << what;
    // The style block as far as the record holds it, before the three words kept beside it.
    ASSERT_GE(got->textStyleBytes, int32_t(NB_TEXT_WORD_SECOND_AT)) << what;
    EXPECT_EQ(std::memcmp(got->textStyle, sent->textStyle, NB_TEXT_WORD_SECOND_AT), 0) << what;
  }
  ExpectSameImage(got->bitmap, sent->bitmap, what + " image");
  ASSERT_NE(got->nodeMask, nullptr) << what;
  if (sent->nodeMask) {
    EXPECT_TRUE(PixelsOf(got->nodeMask) == PixelsOf(sent->nodeMask)) << what;
  } else {
    const std::vector<uint8_t> open(size_t(sent->bitmap->width) * sent->bitmap->height, 0xff);
    EXPECT_TRUE(PixelsOf(got->nodeMask) == open) << what;
  }
}

// The document answers the record's questions (origin, units, object modes) as in the program.
// Opens the native file into the document, as File Open does: false when it does not open (the
// failed command, which its runner keeps, freed).
bool OpenInto(CImageDocument& opening, const std::string& path) {
  opening.record = DocFromBitmap(PatternImage(IMG_RGB24, 2, 2, 0, 1));
  opening.record->document = &opening;
  auto* command = new COpenFileCommand(&opening, path.c_str());
  if (command->Run(0) == 1) return true;
  delete command;
  return false;
}

class NativeRoundTrip : public BoxesCaught {
 protected:
  void SetUp() override {
    BoxesCaught::SetUp();
    static const DocHooks hooks = [] {
      DocHooks h = {};
      DocClassFillHooks(&h);
      return h;
    }();
    m_previous = DocSetHooks(&hooks);
  }
  void TearDown() override {
    DocSetHooks(m_previous);
    BoxesCaught::TearDown();
  }

 private:
  const DocHooks* m_previous = nullptr;
};

TEST_F(NativeRoundTrip, ADocumentSavedAndOpenedComesBackEqual) {
  const Case cases[] = {
      {"base only", IMG_RGB24, false, 0, false, false},
      {"base and mask", IMG_GRAY8, true, 0, false, true},
      {"base and two named channels", IMG_RGB24, false, 2, false, false},
      {"three objects over RGB", IMG_RGB24, true, 1, true, true},
      {"three objects over grey", IMG_GRAY8, false, 0, true, true},
      {"three objects over CMYK", IMG_CMYK32, true, 0, true, false},
      {"paletted base with mask and a channel", IMG_PALETTED, true, 1, false, true},
  };
  for (const Case& c : cases) {
    CImageDocument saving;
    constexpr int32_t RES_150DPI = 5905512;
    DocRecord* record =
        DocFromBitmap(PatternImage(c.type, 48, 40, c.type == IMG_PALETTED ? 8 : 0, 3, RES_150DPI));
    record->document = &saving;
    saving.record = record;
    std::strcpy(record->objects->name, "Paper");
    LePutU32(record->toolBlock + NB_SETTINGS_IN_USE_AT, 1);
    record->toolBlock[0] = 0x5a;
    if (c.mask) record->mask = Ramp(48, 40, 11);
    for (int i = 0; i < c.channels; ++i) {
      ImageHeader* grey = Ramp(48, 40, 60 + i);
      MaskChannel* channel = MaskChannelAdd(record, grey);
      ImgFree(grey);
      std::memset(channel->name, 0, sizeof channel->name);
      std::strcpy(channel->name, i ? "Second channel" : "Sky");
    }
    if (c.objects) AddObjects(record, c.type);
    if (c.layout) {
      saving.origin[0] = 12.5;
      saving.origin[1] = -3.25;
      saving.SetUnitX(2);
      saving.SetUnitY(3);
      saving.objectModeFlags = 1;
      // One editable object, as the mode keeps it: the open enters the mode again.
      if (c.objects) record->objects->next->editable = 0;
    }
    const std::string path = IoScratchFolder() + "round.lmn";
    ASSERT_EQ(ExportFile(path.c_str(), nullptr, NB_FORMAT_NATIVE, 0, record, 0, 1), 1) << c.what;

    CImageDocument opening;
    ASSERT_TRUE(OpenInto(opening, path)) << c.what;
    DocRecord* read = opening.record;
    ASSERT_NE(read, nullptr) << c.what;
    EXPECT_EQ(read->modified, 0) << c.what;
    EXPECT_STREQ(read->objects->name, "Paper") << c.what;
    EXPECT_EQ(read->xResolution, RES_150DPI) << c.what;
    EXPECT_EQ(read->yResolution, RES_150DPI) << c.what;
    EXPECT_EQ(std::memcmp(read->toolBlock, record->toolBlock, NB_SETTINGS_BYTES), 0) << c.what;
    ExpectSameImage(read->objects->bitmap, record->objects->bitmap, std::string(c.what) + " base");
    ASSERT_EQ(read->mask != nullptr, c.mask) << c.what;
    if (c.mask) {
      EXPECT_TRUE(PixelsOf(read->mask) == PixelsOf(record->mask)) << c.what;
    }
    ASSERT_EQ(MaskChannelCount(read), c.channels) << c.what;
    for (int i = 0; i < c.channels; ++i) {
      EXPECT_STREQ(MaskChannelAt(read, i)->name, MaskChannelAt(record, i)->name) << c.what;
      EXPECT_TRUE(PixelsOf(MaskChannelImage(MaskChannelAt(read, i))) ==
                  PixelsOf(MaskChannelImage(MaskChannelAt(record, i))))
          << c.what << " channel " << i;
    }
    const ObjectNode* got = read->objects->next;
    for (const ObjectNode* sent = record->objects->next; sent; sent = sent->next, got = got->next) {
      ASSERT_NE(got, nullptr) << c.what;
      // Linked both ways: the node below is the one before it in the list.
      ASSERT_EQ(got->prev->next, got) << c.what << " " << sent->name;
      ExpectSameNode(got, sent, std::string(c.what) + " " + sent->name);
    }
    EXPECT_EQ(got, nullptr) << c.what;
    EXPECT_EQ(opening.origin[0], saving.origin[0]) << c.what;
    EXPECT_EQ(opening.origin[1], saving.origin[1]) << c.what;
    EXPECT_EQ(opening.GetUnitX(), saving.GetUnitX()) << c.what;
    EXPECT_EQ(opening.GetUnitY(), saving.GetUnitY()) << c.what;
    EXPECT_EQ(opening.objectModeFlags, saving.objectModeFlags) << c.what;
    EXPECT_TRUE(Boxes().empty()) << c.what << ": " << (Boxes().empty() ? "" : Boxes()[0]);
    Boxes().clear();
    read->document = nullptr;
    DocFree(&opening.record);
    record->document = nullptr;
    DocFree(&saving.record);
  }
}

// An opened document is as the editor keeps one: the mask's bounds are those of its pixels, the
// base under the editable objects carries their coverage, and a paletted document's objects
// show through its palette (a command that makes them anew and frees the old ones, a turn,
// must find no palette of theirs to free).
TEST_F(NativeRoundTrip, AnOpenedDocumentHasItsMaskBoundsCoverageAndOnePalette) {
  CImageDocument saving;
  DocRecord* record = DocFromBitmap(PatternImage(IMG_PALETTED, 48, 40, 8, 3));
  record->document = &saving;
  saving.record = record;
  record->mask = ImgCreate(IMG_MASK8, 48, 40, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  const RectL open = {10, 30, 20, 5};
  const ColorRec full = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  ASSERT_TRUE(ImgFill(record->mask, 0) && ImgPaintRectSolid(nullptr, record->mask, &open, &full));
  for (const RectL& rect : {RectL{2, 12, 9, 3}, RectL{30, 35, 41, 20}}) {
    ImageHeader* pixels = ImgCreatePaletted(record->palette, RectWidth(rect), RectHeight(rect), 8,
                                            1, 0, 0, 1, nullptr, nullptr);
    ASSERT_NE(pixels, nullptr);
    ObjectNode* node = NodeCreate(pixels);
    node->rect = node->box = rect;
    node->editable = node->visible = 1;
    DocAppendObject(record, node);
  }
  const std::string path = IoScratchFolder() + "ready.lmn";
  ASSERT_EQ(ExportFile(path.c_str(), nullptr, NB_FORMAT_NATIVE, 0, record, 0, 1), 1);

  CImageDocument opening;
  ASSERT_TRUE(OpenInto(opening, path));
  DocRecord* read = opening.record;
  EXPECT_EQ(read->maskBounds.x0, open.x0);
  EXPECT_EQ(read->maskBounds.top, open.top);
  EXPECT_EQ(read->maskBounds.x1, open.x1);
  EXPECT_EQ(read->maskBounds.bottom, open.bottom);
  EXPECT_NE(read->objects->bitmap->transparency, nullptr);
  int objects = 0;
  for (const ObjectNode* n = read->objects->next; n; n = n->next, ++objects) {
    EXPECT_EQ(n->bitmap->palette, read->palette) << n->name;
    EXPECT_TRUE(n->bitmap->flags & IMG_FLAG_PALETTE_NOT_OWNED) << n->name;
  }
  EXPECT_EQ(objects, 2);
  EXPECT_TRUE(Boxes().empty());
  read->document = nullptr;
  DocFree(&opening.record);
  record->document = nullptr;
  DocFree(&saving.record);
}

// Saved while the mask or a channel is edited as an image, the file holds the image as the image
// and the mask and channel as such; the record is left editing as it was.
TEST_F(NativeRoundTrip, ADocumentSavedWhileAChannelOrTheMaskIsEditedKeepsItsImage) {
  for (const int mode : {DOC_EDIT_CHANNEL, DOC_EDIT_MASK}) {
    CImageDocument saving;
    DocRecord* record = DocFromBitmap(PatternImage(IMG_RGB24, 48, 40, 0, 3));
    record->document = &saving;
    saving.record = record;
    record->mask = Ramp(48, 40, 11);
    ImageHeader* grey = Ramp(48, 40, 60);
    ASSERT_NE(MaskChannelAdd(record, grey), nullptr);
    ImgFree(grey);
    MaskChannelShow(record, 0);
    ASSERT_EQ(DocSetEditMode(record, mode), 1) << mode;
    const std::string path = IoScratchFolder() + "edited.lmn";
    ASSERT_EQ(ExportFile(path.c_str(), nullptr, NB_FORMAT_NATIVE, 0, record, 0, 1), 1) << mode;
    EXPECT_EQ(record->editMode, mode);

    CImageDocument opening;
    ASSERT_TRUE(OpenInto(opening, path)) << mode;
    DocRecord* read = opening.record;
    ASSERT_EQ(DocSetEditMode(record, DOC_EDIT_IMAGE), 1) << mode;
    ExpectSameImage(read->objects->bitmap, record->objects->bitmap, "base");
    ASSERT_NE(read->mask, nullptr) << mode;
    EXPECT_TRUE(PixelsOf(read->mask) == PixelsOf(record->mask)) << mode;
    ASSERT_EQ(MaskChannelCount(read), 1) << mode;
    EXPECT_TRUE(PixelsOf(MaskChannelImage(MaskChannelAt(read, 0))) ==
                PixelsOf(MaskChannelImage(MaskChannelAt(record, 0))))
        << mode;
    read->document = nullptr;
    DocFree(&opening.record);
    record->document = nullptr;
    DocFree(&saving.record);
  }
}

// A multi-ink document keeps its inks: the set comes back equal and the record shows it through
// the palette the set makes.
TEST_F(NativeRoundTrip, AMultiInkDocumentComesBackWithItsCurves) {
  CImageDocument saving;
  DocRecord* record = DocFromBitmap(PatternImage(IMG_GRAY8, 30, 20, 0, 5));
  record->document = &saving;
  saving.record = record;
  // Inks of plain colours: the default ones are the catalogue's, which this installation has
  // not (as its message says).
  ToneCurveSet* set = ToneCurvesCreate();
  Boxes().clear();
  set->inkCount = 2;
  set->useOverprints = 0;
  for (ToneCurveChannel& ink : set->channels) ink.inkColor = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  set->channels[1].inkColor = ClrPlain(CLR_RGB, 40, 90, 200, 0);
  ToneCurveInsertPoint(&set->channels[1], {64, 20, nullptr, nullptr});
  ToneCurveInsertPoint(&set->channels[1], {128, 70, nullptr, nullptr});
  ToneCurveBuildTable(&set->channels[1]);
  ASSERT_EQ(DocSetToneCurves(record, set), 1);
  const std::string path = IoScratchFolder() + "inks.lmn";
  ASSERT_EQ(ExportFile(path.c_str(), nullptr, NB_FORMAT_NATIVE, 0, record, 0, 1), 1);

  CImageDocument opening;
  ASSERT_TRUE(OpenInto(opening, path));
  DocRecord* read = opening.record;
  ASSERT_NE(read->toneCurves, nullptr);
  EXPECT_EQ(read->colorMode, 6);
  EXPECT_EQ(read->originalColorMode, 6);
  uint8_t* sent = ToneCurvesToBlock(record->toneCurves);
  uint8_t* got = ToneCurvesToBlock(read->toneCurves);
  EXPECT_EQ(std::memcmp(sent, got, NB_TONE_BYTES), 0);
  MemFree(sent);
  MemFree(got);
  ASSERT_NE(read->palette, nullptr);
  EXPECT_EQ(PalGetCount(read->palette), 256);
  for (int e = 0; e < 256; ++e) {
    int r0, g0, b0, r1, g1, b1;
    PalGetEntry(record->palette, &r0, &g0, &b0, e);
    PalGetEntry(read->palette, &r1, &g1, &b1, e);
    ASSERT_EQ(std::vector<int>({r0, g0, b0}), std::vector<int>({r1, g1, b1})) << e;
  }
  ExpectSameImage(read->objects->bitmap, record->objects->bitmap, "base");
  EXPECT_TRUE(Boxes().empty()) << (Boxes().empty() ? "" : Boxes()[0]);
  Boxes().clear();
  read->document = nullptr;
  DocFree(&opening.record);
  record->document = nullptr;
  DocFree(&saving.record);
}

// Objects saved with the curves of their list open as a multi-ink document of those objects.
TEST_F(NativeRoundTrip, GreyObjectsWithCurvesOpenAsAMultiInkDocument) {
  ObjectNode* first = NodeCreate(PatternImage(IMG_GRAY8, 6, 5, 0, 1));
  ObjectNode* second = NodeCreate(PatternImage(IMG_GRAY8, 4, 3, 0, 2));
  first->rect = first->box = RectL{0, 4, 5, 0};
  second->rect = second->box = RectL{2, 6, 5, 4};
  first->next = second;
  second->prev = first;
  ToneCurveSet* set = ToneCurvesCreate();
  set->inkCount = 3;
  set->channels[2].inkColor = ClrPlain(CLR_RGB, 9, 8, 7, 0);
  const std::string path = IoScratchFolder() + "objects.lmn";
  ASSERT_EQ(ExportObjects(nullptr, first, set, path.c_str(), nullptr, NB_FORMAT_NATIVE, 0, 0, 1), 1);

  CImageDocument opening;
  ASSERT_TRUE(OpenInto(opening, path));
  DocRecord* read = opening.record;
  EXPECT_EQ(read->colorMode, 6);
  ASSERT_NE(read->toneCurves, nullptr);
  uint8_t* sent = ToneCurvesToBlock(set);
  uint8_t* got = ToneCurvesToBlock(read->toneCurves);
  EXPECT_EQ(std::memcmp(sent, got, NB_TONE_BYTES), 0);
  MemFree(sent);
  MemFree(got);
  ASSERT_NE(read->objects->next, nullptr);
  ASSERT_NE(read->objects->next->next, nullptr);
  EXPECT_EQ(read->objects->next->next->next, nullptr);
  read->document = nullptr;
  DocFree(&opening.record);
  NodeFreeList(&first);
  ToneCurvesFree(set);
}

// The objects of a multi-ink file read alone (as a paste does) hand over the file's curves:
// those on its first object, or those of a whole document's block on its image page.
TEST_F(NativeRoundTrip, ObjectsReadAloneKeepTheFilesCurves) {
  ToneCurveSet* set = ToneCurvesCreate();
  set->inkCount = 2;
  for (ToneCurveChannel& ink : set->channels) ink.inkColor = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  ToneCurveInsertPoint(&set->channels[1], {100, 30, nullptr, nullptr});
  ToneCurveBuildTable(&set->channels[1]);
  uint8_t* sent = ToneCurvesToBlock(set);
  ASSERT_NE(sent, nullptr);

  ObjectNode* node = NodeCreate(PatternImage(IMG_GRAY8, 6, 5, 0, 1));
  node->rect = node->box = RectL{0, 4, 5, 0};
  const std::string objects = IoScratchFolder() + "objects.lmn";
  ASSERT_EQ(ExportObjects(nullptr, node, set, objects.c_str(), nullptr, NB_FORMAT_NATIVE, 0, 0, 1), 1);
  NodeFreeList(&node);
  DocRecord* record = DocFromBitmap(PatternImage(IMG_GRAY8, 8, 6, 0, 2));
  ASSERT_EQ(DocSetToneCurves(record, ToneCurvesCopy(set)), 1);
  const std::string document = IoScratchFolder() + "document.lmn";
  ASSERT_EQ(ExportFile(document.c_str(), nullptr, NB_FORMAT_NATIVE, 0, record, 0, 1), 1);
  DocFree(&record);

  for (const std::string& path : {objects, document}) {
    CFile file(path.c_str(), CFile::modeRead);
    ToneCurveSet* read = nullptr;
    ObjectNode* nodes = ImportObjectsFromData(&file, &read, 1);
    ASSERT_NE(nodes, nullptr) << path;
    ASSERT_NE(read, nullptr) << path;
    uint8_t* got = ToneCurvesToBlock(read);
    EXPECT_EQ(std::memcmp(sent, got, NB_TONE_BYTES), 0) << path;
    MemFree(got);
    ToneCurvesFree(read);
    NodeFreeList(&nodes);
  }
  // A file without curves hands none over.
  record = DocFromBitmap(PatternImage(IMG_GRAY8, 8, 6, 0, 2));
  const std::string plain = IoScratchFolder() + "plain.lmn";
  ASSERT_EQ(ExportFile(plain.c_str(), nullptr, NB_FORMAT_NATIVE, 0, record, 0, 1), 1);
  DocFree(&record);
  CFile file(plain.c_str(), CFile::modeRead);
  ToneCurveSet* none = nullptr;
  ObjectNode* nodes = ImportObjectsFromData(&file, &none, 1);
  EXPECT_NE(nodes, nullptr);
  EXPECT_EQ(none, nullptr);
  NodeFreeList(&nodes);
  MemFree(sent);
  ToneCurvesFree(set);
}

// The object block's opacity word of every object in a native file set to `opacity`, each
// chunk's CRC made to match again: a file whose chunks are whole but whose object is not.
std::string WithObjectOpacity(std::string file, int32_t opacity) {
  for (size_t at = 8; at + 12 <= file.size();) {
    auto* chunk = reinterpret_cast<uint8_t*>(file.data()) + at;
    const uint32_t length = LeGetU32(chunk + 4);
    if (std::memcmp(chunk, "XTRA", 4) == 0 && length >= NB_OBJ_OPACITY_AT + 4 &&
        LeGetU32(chunk + 8 + NB_KIND_AT) == NB_KIND_OBJECT) {
      LePutU32(chunk + 8 + NB_OBJ_OPACITY_AT, uint32_t(opacity));
      LePutU32(chunk + 8 + length, uint32_t(crc32(crc32(0, chunk, 4), chunk + 8, length)));
    }
    at += 12 + length;
  }
  return file;
}

// An object's opacity is a percent: a file that holds another is refused as damaged, never
// opened with the object drawn at some other strength (a word of 65636 would come to 100 in the
// node's 16 bits).
TEST_F(NativeRoundTrip, AnObjectsOpacityOutsideItsPercentRefusesTheFile) {
  CImageDocument saving;
  DocRecord* record = DocFromBitmap(PatternImage(IMG_RGB24, 24, 20, 0, 3));
  record->document = &saving;
  saving.record = record;
  ObjectNode* object = NodeCreate(PatternImage(IMG_RGB24, 6, 5, 0, 4));
  object->opacity = 55;
  DocAppendObject(record, object);
  const std::string path = IoScratchFolder() + "opacity.lmn";
  ASSERT_EQ(ExportFile(path.c_str(), nullptr, NB_FORMAT_NATIVE, 0, record, 0, 1), 1);
  const std::string file = IoReadFile(path);
  record->document = nullptr;
  DocFree(&saving.record);

  const struct {
    int32_t opacity;
    bool opens;
  } cases[] = {{0, true},      {100, true},   {-1, false},
               {101, false},   {65636, false}, {INT32_MIN, false}};
  for (const auto& c : cases) {
    const std::string patched = IoWriteFile("opacity.lmn", WithObjectOpacity(file, c.opacity));
    Boxes().clear();
    CImageDocument opening;
    const bool opened = OpenInto(opening, patched);
    EXPECT_EQ(opened, c.opens) << c.opacity;
    if (c.opens) {
      ASSERT_NE(opening.record->objects->next, nullptr) << c.opacity;
      EXPECT_EQ(opening.record->objects->next->opacity, c.opacity);
      EXPECT_TRUE(Boxes().empty()) << c.opacity;
    } else {
      ASSERT_EQ(Boxes().size(), 1u) << c.opacity;
      EXPECT_NE(Boxes()[0].find("damaged"), std::string::npos) << Boxes()[0];
    }
    if (opening.record) opening.record->document = nullptr;
    DocFree(&opening.record);
  }
}

}  // namespace
