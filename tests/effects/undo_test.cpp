// Undo of the effects: Do, Undo and Redo of each base byte for byte, a cancel that restores the
// area silently, descriptors freed once, the engine's failures named, and the paint colour of
// the edge lines taken when the descriptor is made.
#include <functional>
#include <string>
#include <vector>

#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "document/commands/undo_settings.h"
#include "effects/curve_shift_effect.h"
#include "effects/descriptor_effects.h"
#include "effects/distort_effects.h"
#include "effects/effect_strings.h"
#include "effects/engine/effect_desc.h"
#include "effects/step_list_effect.h"
#include "effects/table_effects.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "tests/effects/effect_fixture.h"

namespace fx_test {
namespace {

// The documents of the four Do steps, and of the masked one on an active object: an object
// over the base, both edited (the in-place step changes each whole, also where the object
// hides the base), or in object mode over the base locked.
struct Shape {
  const char* what;
  std::function<CEffectCommand*(CImageDocument*)> make;
  bool activeObject;
};
const Shape kShapes[] = {
    {"in place", [](CImageDocument* d) { return new CProbeInPlace(d); }, false},
    {"source", [](CImageDocument* d) { return new CProbeSource(d); }, false},
    {"masked", [](CImageDocument* d) { return new CProbeMasked(d); }, false},
    {"filter", [](CImageDocument* d) { return new CProbeFilter(d); }, false},
    {"masked, active object", [](CImageDocument* d) { return new CProbeMasked(d); }, true},
};

class EffectUndo : public EffectTest {
 protected:
  // A document with an object and a mask, or in object mode with the background locked.
  CImageDocument* Shaped(const Shape& shape) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 300, 260, 11);
    AddRandomObject(doc->record, {40, 180, 220, 60}, 12, true);
    if (shape.activeObject) {
      doc->objectModeFlags = DOC_OBJECTS_WHOLE;
      doc->record->objects->editable = 0;
    } else {
      SetDocumentMask(doc, {20, 200, 250, 30}, 200);
    }
    return doc;
  }
};

TEST_F(EffectUndo, DoUndoRedoByteForByte) {
  for (const Shape& shape : kShapes) {
    CImageDocument* doc = Shaped(shape);
    const std::string before = NodeHashes(doc);
    ASSERT_EQ(shape.make(doc)->Run(RUN_COMMIT), 1) << shape.what;
    const std::string after = NodeHashes(doc);
    EXPECT_NE(after, before) << shape.what;
    ASSERT_EQ(doc->Undo(), 1) << shape.what;
    EXPECT_EQ(NodeHashes(doc), before) << shape.what;
    ASSERT_EQ(doc->Redo(), 1) << shape.what;
    EXPECT_EQ(NodeHashes(doc), after) << shape.what;
    EXPECT_EQ(Kinds(), "") << shape.what;
  }
}

template <class Effect>
CEffectCommand* StepList(CImageDocument* doc, const std::vector<int32_t>& kinds) {
  auto* command = new Effect(doc);
  command->stepValueA = 50;
  for (const int32_t kind : kinds) command->AddStep(kind);
  return command;
}

// Runs in a row over the whole of a lone base: at depth 1 each run that writes every pixel
// writes its result over the pixels the entry before it kept (the others take a new image), and
// gives the same bytes as at depth 2, where those stay; Undo and Redo give them back, and the
// composite follows the base.
TEST_F(EffectUndo, RunsInARowOverTheWholeImageGiveTheSameBytesAtEachDepth) {
  struct Make {
    const char* what;
    std::function<CEffectCommand*(CImageDocument*)> make;
  };
  const Make makes[] = {
      {"twirl",
       [](CImageDocument* d) {
         auto* c = new CEffect12103(d);
         c->param[0] = 90;
         return c;
       }},
      {"curve shift",
       [](CImageDocument* d) {
         auto* c = new CEffect12112(d);
         for (int i = 0; i < 256; ++i) c->curve[i] = uint8_t(255 - i);
         return c;
       }},
      {"bell blur, tiled over a descriptor",
       [](CImageDocument* d) {
         auto* c = new CEffect12168(d);
         c->radius = 5;
         return c;
       }},
      {"page curl", [](CImageDocument* d) { return new CEffect12142(d); }},
      {"cells", [](CImageDocument* d) { return new CEffect12132(d); }},
      {"flow streaks",
       [](CImageDocument* d) {
         auto* c = new CEffect12144(d);
         c->seed = 5;
         return c;
       }},
      {"a step list of two, its first step reading the composite",
       [](CImageDocument* d) { return StepList<CStepEffect12174>(d, {3, 2}); }},
      {"a step list of three", [](CImageDocument* d) {
         return StepList<CStepEffect12175>(d, {3, 2, 3});
       }},
  };
  for (const Make& m : makes) {
    std::vector<std::string> states[2];
    for (const int depth : {1, 2}) {
      SetUndoDepth(depth);
      std::vector<std::string>& seen = states[depth - 1];
      CImageDocument* doc = NewImageDocument(IMG_RGB24, 300, 260, 11);
      seen.push_back(NodeHashes(doc));
      for (int run = 0; run < 3; ++run) {
        ASSERT_EQ(m.make(doc)->Run(RUN_COMMIT), 1) << m.what << depth;
        seen.push_back(NodeHashes(doc));
        ImageHeader* composite = doc->record->composite;
        ASSERT_NE(composite, nullptr);
        EXPECT_EQ(cmd_test::ImageHash(composite), cmd_test::ImageHash(doc->record->objects->bitmap))
            << m.what << depth << run;
      }
      ASSERT_EQ(doc->Undo(), 1) << m.what << depth;
      EXPECT_EQ(NodeHashes(doc), seen[2]) << m.what << depth;
      ASSERT_EQ(doc->Redo(), 1) << m.what << depth;
      EXPECT_EQ(NodeHashes(doc), seen[3]) << m.what << depth;
      EXPECT_EQ(Kinds(), "") << m.what << depth;
    }
    EXPECT_EQ(states[0], states[1]) << m.what;
  }
  SetUndoDepth(UNDO_DEFAULT_DEPTH);
}

TEST_F(EffectUndo, EngineAnswersEndTheRunAndTheAreaComesBack) {
  struct Case {
    int engine;
    std::string kinds;
    UINT named;  // the error's text
  };
  const Case cases[] = {
      {FX_CANCELLED, "", 0},
      {FX_NO_MEMORY, "r", 0},
      {FX_EMPTY_MAPPING, "e", FX_STR_EMPTY_MAPPING},
      {FX_NO_MASKS, "e", FX_STR_MASKS_MISSING},
      {FX_LOCK_FAILED, "e", FX_STR_TILE_LOCK},
  };
  for (const Case& c : cases) {
    for (const Shape& shape : kShapes) {
      Messages().clear();
      Probe().made = Probe().freed = 0;
      Probe().answer = c.engine;
      CImageDocument* doc = Shaped(shape);
      const std::string before = NodeHashes(doc);
      CEffectCommand* command = shape.make(doc);
      EXPECT_EQ(command->Run(RUN_COMMIT), 0) << shape.what << " " << c.engine;
      EXPECT_EQ(NodeHashes(doc), before) << shape.what << " " << c.engine;
      EXPECT_EQ(Kinds(), c.kinds) << shape.what << " " << c.engine;
      if (c.named) { EXPECT_TRUE(Shown(ERROR, c.named)) << shape.what; }
      if (c.engine == FX_NO_MEMORY) { EXPECT_TRUE(Reported(1000)) << shape.what; }
      EXPECT_EQ(doc->GetUndoTop(), nullptr);
      EXPECT_EQ(Probe().made, 1) << shape.what << " " << c.engine;
      EXPECT_EQ(Probe().freed, 1) << shape.what << " " << c.engine;
      delete command;
    }
  }
}

TEST_F(EffectUndo, DescriptorsAreFreedOnceWhetherTheRunWorks) {
  for (const Shape& shape : kShapes) {
    for (const int tiled : {0, 1}) {
      Probe().made = Probe().freed = 0;
      CImageDocument* doc = NewImageDocument(IMG_RGB24, 300, 260, 11);
      CEffectCommand* command = shape.make(doc);
      command->tiled = tiled;
      ASSERT_EQ(command->Run(RUN_COMMIT), 1) << shape.what;
      EXPECT_EQ(Probe().made, 1) << shape.what << tiled;
      EXPECT_EQ(Probe().freed, 1) << shape.what << tiled;
    }
  }
}

TEST_F(EffectUndo, EdgeLinesTakeThePaintColourWhenTheDescriptorIsMade) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 80, 60, 3);
  const auto run = [&](int mode, const ColorRec& paint) {
    PaintColour() = paint;
    CTableEffect12136 command(doc);
    command.param[1] = mode;
    EXPECT_EQ(command.BeginApply(), EFFECT_DONE);
    ImagePtr src = CopyOfBase(doc), dst = CopyOfBase(doc);
    const RectL all = {0, 59, 79, 0};
    EffectTarget target = {src.get(), all, all, all, dst.get(), all, {}, 0, {}, 0};
    DrawContext* ctx = CtxCreate();
    EXPECT_EQ(command.ApplyToTarget(ctx, &target), EFFECT_DONE);
    CtxFree(ctx);
    command.EndApply();
    return cmd_test::ImageHash(dst.get());
  };
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0), blue = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  EXPECT_NE(run(2, red), run(2, blue));
  EXPECT_EQ(run(0, red), run(0, blue));
}

}  // namespace
}  // namespace fx_test
