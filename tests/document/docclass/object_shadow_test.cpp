// The shadows of the selected objects: one behind each object, offset in each of the four
// directions, in the colour and opacity asked, shaped like the object's mask and feathered when
// asked; undo and redo giving the list and the pixels back; the settings read back as written;
// the recorded call replaying to the same document (scaled, and a Lab colour as the colour it
// is); the preview's shadows taken away by Cancel and taken over by OK; no run without a
// selected object.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "automation/server_methods.h"
#include "color/convert.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_methods.h"
#include "document/commands/object_shadow_command.h"
#include "document/commands/object_shadow_methods.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "framework/core/fw_string.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/masks/mask_bounds.h"
#include "raster/masks/mask_feather.h"
#include "raster/masks/mask_region_utils.h"
#include "raster/pixel.h"
#include "tests/document/docclass/menu_item.h"
#include "tests/document/docclass/object_fixture.h"
#include "tests/raster/rect_print.h"

namespace cmd_test {
namespace {

// Runs the shadow command on small documents holding two objects, A and B, and compares the object
// list, the pixels and the recorded calls with values worked out here. Each document is built from
// the same numbers, so a second copy can take a replay of the first one's history. A test sets the
// command's parameters itself or through a dialog runner, runs it, and finds each shadow as the
// node just before its object. After a run that returns 1, Undo and Redo go through the document;
// a command whose run returns 0 is deleted by the test.
const ColorRec kTeal = ClrPlain(CLR_RGB, 30, 120, 10, 0);  // blue, green, red

class ObjectShadow : public ObjectCommandTest {
 protected:
  void SetUp() override {
    ObjectCommandTest::SetUp();
    // The base set-up comes first, then the registrations, so that the calls a run records are
    // known when a test replays them.
    AutoRegisterServerMethods();
    ObjectCommandsRegisterMethods();
    ObjectShadowRegisterMethods();
  }
  void TearDown() override {
    // The runner is not part of the fixture and would outlast the test that set it. Clearing it
    // here also covers a test that an ASSERT ends early.
    ShadowSetDialogRunner(nullptr);
    ObjectCommandTest::TearDown();
  }
  // An 80 x 60 RGB document: A with a mask of random levels, B without mask, the letters given
  // selected.
  CImageDocument* Shapes(const std::string& selected) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 80, 60);
    // Rects give x0, top, x1, bottom with both ends included and y growing upwards, so A is 16 x
    // 16 pixels and B 15 x 13. The numbers 31 and 32 must stay fixed: the replay tests compare the
    // pixels of two documents made by separate calls.
    NodeSetName(AddRandomObject(doc->record, {20, 40, 35, 25}, 31, true), "A");
    NodeSetName(AddRandomObject(doc->record, {45, 50, 59, 38}, 32, false), "B");
    Select(doc, selected);
    return doc;
  }
  static std::vector<std::string> Names(CImageDocument* doc) {
    std::vector<std::string> names;
    // The walk starts above the base and goes upwards, so the names come bottom first and the base
    // is left out.
    for (const ObjectNode* n = doc->record->objects->next; n; n = n->next) names.push_back(n->name);
    return names;
  }
  static ObjectNode* Exactly(CImageDocument* doc, const std::string& name) {
    // The whole name has to match: once shadows exist, "A Shadow" begins with the same letter as
    // "A".
    for (ObjectNode* n = doc->record->objects->next; n; n = n->next)
      if (name == n->name) return n;
    return nullptr;
  }
  static std::vector<uint8_t> MaskBytes(const ObjectNode* n) {
    // An object without a mask counts as fully opaque, 255 for each pixel of its rect, so a shadow
    // compares equal whether it has no mask or a full one.
    if (!n->nodeMask) return std::vector<uint8_t>(size_t(RectWidth(n->rect) * RectHeight(n->rect)), 255);
    return AreaBytes(n->nodeMask, {0, n->nodeMask->height - 1, n->nodeMask->width - 1, 0});
  }
  // Whether every pixel of the node's bitmap is the colour.
  static bool AllOf(const ObjectNode* n, const ColorRec& colour) {
    for (int32_t y = 0; y < n->bitmap->height; ++y)
      for (int32_t x = 0; x < n->bitmap->width; ++x) {
        ColorRec c;
        if (!ImgGetPixel(&c, n->bitmap, x, y)) return false;
        // The fourth component is not compared, as an RGB colour has only three.
        for (int i = 0; i < 3; ++i)
          if (c.comp[i] != colour.comp[i]) return false;
      }
    return true;
  }
  static CObjectShadowCommand* Shadow(CImageDocument* doc, int32_t direction, int32_t width,
                                      int32_t kind) {
    auto* command = new CObjectShadowCommand(doc);
    ShadowParams& p = command->params;
    p.direction = direction;
    // The two distances differ so that a mix-up of the axes would show in the shadow's rect and in
    // the recorded call.
    p.offsetX = 15;
    p.offsetY = 12;
    p.featherWidth = width;
    p.featherKind = kind;
    p.featherMode = 1;
    p.opacity = 60;
    // The custom choice goes with shadowColor; the tests then look for exactly that colour in the
    // shadow's bitmap.
    p.colorChoice = SHADOW_CUSTOM;
    p.shadowColor = kTeal;
    return command;
  }
  // What the engine makes of the object's mask: put `margin` pixels in from the edge of a mask
  // grown by it, feathered, then cut to what it shows when it was grown.
  static std::vector<uint8_t> Feathered(const ObjectNode* n, int32_t width, int32_t kind,
                                        RectL* bounds) {
    // Kind 0 stays within the mask and needs no margin. The other kinds may spread outwards, so
    // the mask is grown by the width on each side: A with width 4 gives 16 + 2 * 4 = 24 pixels
    // each way.
    const int32_t margin = kind ? width : 0, w = RectWidth(n->rect), h = RectHeight(n->rect);
    ImageHeader* m = ImageNewFilled(IMG_MASK8, w + 2 * margin, h + 2 * margin, 0);
    // The mask is read without a check for null, so this helper is for an object that has one, as
    // A does. The checks are EXPECT because a gtest ASSERT can only stand in a function that
    // returns void.
    EXPECT_EQ(ImgCompositeOp(nullptr, m, margin, margin, w, h, n->nodeMask, 0, 0, w, h, 0), 1);
    DrawContext* ctx = CtxCreate();
    EXPECT_EQ(ImgFeatherMask(ctx, m, width, kind, 1, kind == 0 ? 1 : 0, nullptr), 1);
    CtxFree(ctx);
    RectL shown = {0, m->height - 1, m->width - 1, 0};
    // Only a grown mask is cut down to its bounds; for kind 0 the full size is kept, even where
    // the feather has emptied the edge.
    if (kind) {
      EXPECT_TRUE(ImgMaskBounds(&shown, m));
    }
    std::vector<uint8_t> bytes = AreaBytes(m, shown);
    ImgFree(m);
    *bounds = shown;
    // Turns mask coordinates into document ones: with a margin of 4, the pixel (4, 4) of A's grown
    // mask lies at (20, 25), the object's own lower left corner.
    RectOffset(bounds, n->rect.x0 - margin, n->rect.bottom - margin);
    return bytes;
  }
};

TEST_F(ObjectShadow, EachSelectedObjectGetsItsShadowJustBehindIt) {
  struct Case {
    int32_t direction, dx, dy;
  };
  // Y grows upwards, so the two upward directions add 12 and the downward ones take it away.
  const Case cases[] = {{SHADOW_LEFT_UP, -15, 12},
                        {SHADOW_RIGHT_UP, 15, 12},
                        {SHADOW_LEFT_DOWN, -15, -12},
                        {SHADOW_RIGHT_DOWN, 15, -12}};
  for (const std::string selected : {"A", "AB"}) {
    for (const Case& c : cases) {
      CImageDocument* doc = Shapes(selected);
      const std::string before = DocumentLook(doc->record);
      ASSERT_EQ(Shadow(doc, c.direction, 0, 0)->Run(RUN_COMMIT), 1);
      // With only A selected, B must stay without a shadow. With both selected, each shadow goes
      // directly under its own object, not below the whole set.
      const std::vector<std::string> want =
          selected == "A" ? std::vector<std::string>{"A Shadow", "A", "B"}
                          : std::vector<std::string>{"A Shadow", "A", "B Shadow", "B"};
      ASSERT_EQ(Names(doc), want) << c.direction;
      for (const char letter : selected) {
        const ObjectNode* object = Exactly(doc, std::string(1, letter));
        const ObjectNode* shadow = object->prev;
        RectL moved = object->rect;
        RectOffset(&moved, c.dx, c.dy);
        // The rect is not cut to the image: B's shadow, moved up, reaches 50 + 12 = 62 in a
        // document 60 pixels high.
        EXPECT_EQ(shadow->rect, moved) << letter << " " << c.direction;
        EXPECT_EQ(MaskBytes(shadow), MaskBytes(object)) << letter;
        EXPECT_TRUE(AllOf(shadow, kTeal)) << letter;
        EXPECT_EQ(shadow->opacity, 60);
        EXPECT_EQ(shadow->groupId, object->groupId);
        // The shadow shares the object's group but is an object in its own right, so its id has to
        // be new.
        EXPECT_NE(shadow->id, object->id);
        EXPECT_TRUE(shadow->selected && object->selected);
      }
      // The recorded places are those from before the run: A is 1 and B is 2. Once the shadows are
      // in the list the two objects stand at 2 and 4, and a replay starting from the plain
      // document would select the wrong ones.
      const std::string places = selected == "A" ? "80(1,1)" : "80(1,1) 80(2,1)";
      // The call gives the colour with red first, 10, 120, 30, while kTeal holds blue first. The 5
      // ahead of them is the first of the recorded colour's five numbers, the one that tells its
      // model.
      EXPECT_EQ(Calls(doc->history), "136 " + places + " 297(" + std::to_string(c.direction) +
                                         ",15,12,0,0,1,60,5,10,120,30,0)");
      const std::string after = DocumentLook(doc->record);
      ASSERT_NE(after, before);
      ASSERT_EQ(doc->Undo(), 1);
      EXPECT_EQ(Names(doc), (std::vector<std::string>{"A", "B"}));
      EXPECT_EQ(DocumentLook(doc->record), before);
      ASSERT_EQ(doc->Redo(), 1);
      EXPECT_EQ(Names(doc), want);
      EXPECT_EQ(DocumentLook(doc->record), after);
      // A second undo shows that the redo left a complete step behind, one that can be taken back
      // again.
      ASSERT_EQ(doc->Undo(), 1);
      EXPECT_EQ(DocumentLook(doc->record), before);
    }
  }
}

TEST_F(ObjectShadow, AFeatherShapesTheShadowAndGrowsItUnlessItGoesInwards) {
  for (const int32_t kind : {int32_t(MASK_FEATHER_SHRINK), int32_t(MASK_FEATHER_SOFT), SHADOW_FEATHER_SMOOTH}) {
    CImageDocument* doc = Shapes("A");
    RectL bounds;
    // The expected mask and bounds are worked out before the run, while the list still holds only
    // the two objects. The bounds lie over the object itself; the shadow's offset is added
    // afterwards.
    const std::vector<uint8_t> want = Feathered(Exactly(doc, "A"), 4, kind, &bounds);
    ASSERT_EQ(Shadow(doc, SHADOW_RIGHT_DOWN, 4, kind)->Run(RUN_COMMIT), 1);
    const ObjectNode* shadow = Exactly(doc, "A")->prev;
    RectOffset(&bounds, 15, -12);
    EXPECT_EQ(shadow->rect, bounds) << kind;
    EXPECT_EQ(MaskBytes(shadow), want) << kind;
    const std::string after = DocumentLook(doc->record);
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(DocumentLook(doc->record), after);
  }
}

TEST_F(ObjectShadow, ALongNameGivesTheShadowTheNameAlone) {
  CImageDocument* doc = Shapes("A");
  // A shadow's name may have 39 characters and " Shadow" takes 7 of them. A name of 32 just fits,
  // 32 + 7 = 39, while one of 33 would need 40, so its shadow is called "Shadow" alone.
  const std::string longest(39 - 7, 'n'), longer(39 - 6, 'n');
  NodeSetName(Exactly(doc, "A"), longest.c_str());
  NodeSetName(Exactly(doc, "B"), longer.c_str());
  Select(doc, "");
  // The objects no longer have one-letter names to select them by, so the flags are set directly.
  for (ObjectNode* n = doc->record->objects->next; n; n = n->next) n->selected = 1;
  ASSERT_EQ(Shadow(doc, SHADOW_LEFT_UP, 0, 0)->Run(RUN_COMMIT), 1);
  EXPECT_EQ(Names(doc), (std::vector<std::string>{longest + " Shadow", longest, "Shadow", longer}));
}

TEST_F(ObjectShadow, TheSettingsReadBackAsWrittenAndHeldToTheDialogsValues) {
  char path[] = "/tmp/limner-object-shadow-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  // From here on settings are read from and written to the temporary file, so the test neither
  // depends on the user's own settings nor changes them.
  IniSetPathOverride(path, 1);
  CImageDocument* doc = Shapes("A");
  CObjectShadowCommand first(doc);
  // A value that is not the default shows that loading from an empty file puts the default, 15, in
  // place of what the command held.
  first.params.offsetX = 3;
  first.LoadSettings();
  const ShadowParams& d = first.params;
  EXPECT_EQ(std::vector<int32_t>({d.offsetX, d.offsetY, d.direction, d.opacity, d.featherWidth,
                                  d.colorChoice, d.featherKind, d.linkXY, d.livePreview,
                                  d.featherMode}),
            std::vector<int32_t>({15, 15, 0, 100, 10, 0, 3, 1, 0, 1}));
  EXPECT_EQ(d.shadowColor.model, CLR_RGB);
  EXPECT_EQ(std::vector<int>(d.shadowColor.comp, d.shadowColor.comp + 3), std::vector<int>(3, 0));
  CObjectShadowCommand saved(doc);
  ShadowParams& s = saved.params;
  // Each setting read back below differs from its default above, so one that was not saved or not
  // loaded would come back with the default and fail.
  s = {doc->record, 7, 9, 2, 55, 4, 2, ClrPlain(CLR_RGB, 1, 2, 3, 0), 0, 1, 1, 0, nullptr, 0, nullptr};
  saved.SaveSettings();
  CObjectShadowCommand loaded(doc);
  loaded.LoadSettings();
  const ShadowParams& l = loaded.params;
  EXPECT_EQ(std::vector<int32_t>({l.offsetX, l.offsetY, l.direction, l.opacity, l.featherWidth,
                                  l.colorChoice, l.linkXY, l.livePreview, l.featherKind,
                                  l.featherMode}),
            std::vector<int32_t>({7, 9, 2, 55, 4, 2, 0, 1, 1, 0}));
  EXPECT_EQ(std::vector<int>(l.shadowColor.comp, l.shadowColor.comp + 3),
            std::vector<int>({1, 2, 3}));
  // Values no dialog gives are held to its range.
  struct Case {
    // The number of the string that names the setting in the file; the section's name is loaded
    // the same way.
    UINT key;
    int stored;
    int32_t held;
    // Points into the params of the loaded command, which each later load fills in place, so the
    // pointer sees the new value.
    const int32_t* field;
  };
  const Case cases[] = {{6446, 7, 3, &l.direction},     {6444, -5, 0, &l.offsetX},
                        {6448, 5000, 300, &l.featherWidth}, {6451, -1, 0, &l.featherKind},
                        {6447, 101, 100, &l.opacity},   {6449, 9, 2, &l.colorChoice}};
  const CString section(ResLoadString(6443));
  for (const Case& c : cases) {
    // Earlier cases stay in the file, so each load also reads their values again; the check looks
    // only at the field of its own case.
    IniSetInt(section, CString(ResLoadString(c.key)), c.stored);
    loaded.LoadSettings();
    EXPECT_EQ(*c.field, c.held) << c.key;
  }
  // The override is lifted before the file goes, so that no later test reads its settings from a
  // removed path.
  IniSetPathOverride(path, 0);
  std::remove(path);
}

TEST_F(ObjectShadow, TheRecordedCallReplaysToTheSameDocumentScaledByItsFactors) {
  CImageDocument* doc = Shapes("AB");
  ASSERT_EQ(Shadow(doc, SHADOW_RIGHT_UP, 2, SHADOW_FEATHER_SMOOTH)->Run(RUN_COMMIT), 1);
  // Nothing is selected in the copy, so the replay succeeds only if the recorded selection calls
  // come before the shadow call and pick the same objects.
  CImageDocument* replayed = Shapes("");
  ReplayFailure failure;
  ASSERT_TRUE(ReplayOnto(doc->history, replayed, &failure)) << failure.id << " " << failure.code;
  EXPECT_EQ(Names(replayed), Names(doc));
  EXPECT_EQ(DocumentLook(replayed->record), DocumentLook(doc->record));
  // Where the document's factors are 2 and 3, the distances follow them and the feather the
  // smaller one.
  CImageDocument* plain = Shapes("A");
  auto* command = Shadow(plain, SHADOW_RIGHT_UP, 0, 0);
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  CImageDocument* scaled = Shapes("");
  // Different factors tell the axes apart: 15 across becomes 15 * 2 = 30 and 12 up becomes 12 * 3
  // = 36. The objects keep their rects, as only the call's distances are scaled.
  scaled->scaleX = 2.0;
  scaled->scaleY = 3.0;
  ASSERT_TRUE(ReplayOnto(plain->history, scaled, &failure)) << failure.id << " " << failure.code;
  const ObjectNode* a = Exactly(scaled, "A");
  RectL moved = a->rect;
  RectOffset(&moved, 30, 36);
  EXPECT_EQ(a->prev->rect, moved);
}

TEST_F(ObjectShadow, ALabColourReplaysAsTheColourItIs) {
  CImageDocument* doc = Shapes("A");
  auto* command = Shadow(doc, SHADOW_LEFT_UP, 0, 0);
  // The command holds the colour in the offset form of Lab, whereas the recorded call names plain
  // CLR_LAB, so the components have to be converted on the way out and in.
  ClrConvert(&command->params.shadowColor, CLR_LAB_OFFSET, &kTeal);
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  int32_t sent[5];
  ShadowRecordedColour(&command->params, sent);
  EXPECT_EQ(sent[0], CLR_LAB);
  CImageDocument* replayed = Shapes("");
  ReplayFailure failure;
  ASSERT_TRUE(ReplayOnto(doc->history, replayed, &failure)) << failure.id << " " << failure.code;
  ColorRec want, got;
  // A shadow has one colour throughout, so a single pixel speaks for its whole bitmap.
  ASSERT_TRUE(ImgGetPixel(&want, Exactly(doc, "A")->prev->bitmap, 0, 0));
  ASSERT_TRUE(ImgGetPixel(&got, Exactly(replayed, "A")->prev->bitmap, 0, 0));
  // The colour passes through whole Lab numbers and back, which costs a little precision, hence
  // the allowance of 3 per component.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got.comp[i], want.comp[i], 3) << i;
}

// The dialog's part in a run: the shadows of its preview, which Cancel takes away and OK hands
// to the command.
int g_answer = 0;
int PreviewAndAnswer(CObjectShadowCommand* command) {
  // Renders into the running command's own params, so the command finds the preview's shadows
  // there when the runner returns.
  EXPECT_EQ(ShadowRender(&command->params, 1), 1);
  return g_answer;
}

TEST_F(ObjectShadow, ThePreviewsShadowsGoWithCancelAndStayOnceWithOk) {
  ShadowSetDialogRunner(PreviewAndAnswer);
  for (const int answer : {0, 1}) {
    CImageDocument* doc = Shapes("A");
    const std::string before = DocumentLook(doc->record);
    g_answer = answer;
    auto* command = new CObjectShadowCommand(doc);
    const int result = command->Run(RUN_INTERACTIVE | RUN_COMMIT);
    if (!answer) {
      EXPECT_EQ(result, 0);
      // A cancelled run leaves the command with the caller, and the preview's shadows are expected
      // to be gone from the document.
      delete command;
      EXPECT_EQ(Names(doc), (std::vector<std::string>{"A", "B"}));
      EXPECT_EQ(DocumentLook(doc->record), before);
      continue;
    }
    ASSERT_EQ(result, 1);
    // One shadow, not two: the run must not add its own on top of the one the preview has already
    // put in the list.
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"A Shadow", "A", "B"}));
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(DocumentLook(doc->record), before);
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"A Shadow", "A", "B"}));
  }
  // The preview covers the selection's bounds grown by a third on each side, in the image.
  CImageDocument* doc = Shapes("A");
  ShadowParams p = ShadowDefaults(doc->record);
  ASSERT_EQ(ShadowRender(&p, 1), 1);
  ASSERT_NE(p.preview, nullptr);
  // A is 16 pixels wide and a third of that is 5 in whole numbers, so the preview is 16 + 5 + 5 =
  // 26 wide, and as high.
  EXPECT_EQ(p.preview->width, 16 + 2 * 5);   // x 15..40
  EXPECT_EQ(p.preview->height, 16 + 2 * 5);  // y 20..45
  // Dropping takes the shadows out of the list; the preview itself is freed separately below.
  ShadowDropPreview(&p);
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"A", "B"}));
  ShadowFreePreview(&p);
}

TEST_F(ObjectShadow, NothingRunsWithoutASelectedObject) {
  CImageDocument* doc = Shapes("");
  // Asks the way a menu does, through the document's command routing, so the routing is tested
  // along with the condition. The inner lambda returns nothing, which lets it use ASSERT.
  const auto enabled = [&] {
    return UpdatedMenuItem(OBJ_ID_SHADOW, [&](CCmdUI* ui) {
             ASSERT_TRUE(doc->OnCmdMsg(OBJ_ID_SHADOW, CN_UPDATE_COMMAND_UI, ui, nullptr));
           }).enabled;
  };
  EXPECT_FALSE(enabled());
  auto* command = Shadow(doc, SHADOW_LEFT_UP, 0, 0);
  EXPECT_FALSE(command->IsEnabled());
  // Run has to refuse by itself too, since a caller may not have asked IsEnabled first.
  EXPECT_EQ(command->Run(RUN_COMMIT), 0);
  delete command;
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"A", "B"}));
  Select(doc, "B");
  EXPECT_TRUE(enabled());
}

}  // namespace
}  // namespace cmd_test
