// The lighting and the glow as commands: where they are offered, their recorded calls (each
// lighting element with its shared values, the glow's colour by model), the texture taken from
// a mask channel that is gone or has no image, the glow's centre turned into a column and row,
// the document after Do equal to the renderers' result, Undo byte for byte, and replays through
// the method rows.
#include <string>
#include <vector>

#include "automation/dispatch_ids.h"
#include "color/convert.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/mask_channel_list.h"
#include "effects/engine/glow.h"
#include "effects/engine/lighting.h"
#include "effects/lighting_effects.h"
#include "foundation/report.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "tests/effects/effect_fixture.h"

namespace fx_test {
namespace {

using LightingEffects = EffectTest;

// The arguments of every call inside the newest history entry's group, as reals.
std::vector<std::vector<double>> GroupArguments(CImageDocument* doc) {
  std::vector<std::vector<double>> out;
  // The newest entry sits at the end of the history. An entry without a sub-list made no group, so
  // the answer is then an empty list and a caller's size check fails instead of reading on.
  CRecordedCommand* entry = doc->history->EntryAt(doc->history->GetCount() - 1);
  if (!entry || !entry->SubList()) return out;
  CRecordedCommandList* sub = entry->SubList();
  for (POSITION p = sub->GetHeadPosition(); p;) {
    CRecordedCommand* call = sub->GetNext(p);
    std::vector<double> values;
    for (UINT i = 0; i < call->ArgumentCount(); ++i) {
      VARIANT v;
      VariantInit(&v);
      // Places are recorded as reals and the other values as integers; widening both to double
      // lets one list hold a whole call. An argument that cannot be fetched is left out, so the
      // later ones move up by one place.
      if (call->GetArgument(i, &v)) values.push_back(v.vt == VT_R8 ? v.dblVal : double(v.lVal));
      VariantClear(&v);
    }
    out.push_back(values);
  }
  return out;
}

// Two lights, a spot and a directional one, on the command.
void TwoLights(CEffect12115* c) {
  c->elementCount = 2;
  // The first shared value is the texture's source, and 0 takes no mask channel. The four are
  // recorded with the last one first, so {0, 30, 10, 90} appears in a call as 90, 0, 30, 10.
  c->shared = {0, 30, 10, 90};
  FxElementDefaults(&c->elements[0], FX_LIGHT_SPOT, nullptr);
  c->elements[0].posX = 0.25f;
  c->elements[0].posY = 0.5f;
  // The components are given blue, green, red, while the call records red, green, blue: 10, 20,
  // 250 here becomes 250, 20, 10 there.
  c->elements[0].colour = ClrPlain(CLR_RGB, 10, 20, 250, 0);
  FxElementDefaults(&c->elements[1], FX_LIGHT_DIRECTIONAL, nullptr);
  c->elements[1].angle = 200;
  c->elements[1].level5 = 70;
}

// What the lighting makes of the document's base with the command's values.
ImagePtr Lit(ImageHeader* before, const CEffect12115& c, const FxBumpMap* bump) {
  // The render reads from the untouched source and writes into a copy, so the caller can still
  // compare the source with the document after an Undo. A null bump map renders the lights without
  // a texture.
  ImagePtr out = CopyOfImage(before);
  RectL all;
  RectOfImage(&all, before);
  EXPECT_EQ(FxLightingRender(out.get(), &all, before, &all, &all, nullptr, c.elements,
                             c.elementCount, c.shared, bump),
            FX_DONE);
  return out;
}

TEST_F(LightingEffects, WhereTheyAreOffered) {
  struct Case {
    int32_t type;
    bool lighting, glow;
  };
  for (const Case& c : {Case{IMG_RGB24, true, true}, Case{IMG_GRAY8, true, false},
                        Case{IMG_MASK8, true, false}, Case{IMG_CMYK32, false, false},
                        Case{IMG_LAB24, false, false}}) {
    CImageDocument* doc = NewImageDocument(c.type, 20, 20);
    EXPECT_EQ(CEffect12115::CanApply(doc), c.lighting) << c.type;
    EXPECT_EQ(CEffect12117::CanApply(doc), c.glow) << c.type;
    // This colour mode must withdraw the lighting even from the types that offered it just above.
    // The check says something new for RGB, grey and mask images; the other two were refused
    // already.
    doc->record->colorMode = 6;
    EXPECT_FALSE(CEffect12115::CanApply(doc)) << c.type;
    Close(doc);
  }
  // 0 done, 1 stopped, anything else failed.
  EXPECT_EQ(EffectRoutineResult(0), EFFECT_DONE);
  EXPECT_EQ(EffectRoutineResult(1), EFFECT_CANCELLED);
  EXPECT_EQ(EffectRoutineResult(9), EFFECT_NO_MEMORY);
}

TEST_F(LightingEffects, LightingRecordsEachElementAndReplaysToTheSamePixels) {
  CImageDocument* none = NewImageDocument(IMG_RGB24, 40, 30, 3);
  auto* empty = new CEffect12115(none);
  // A lighting without elements still runs and is recorded: the outer call carries the count, 0,
  // and its group holds just the closing call 304. With two elements, two calls of 303 come before
  // it.
  ASSERT_EQ(empty->Run(RUN_COMMIT), 1);
  EXPECT_EQ(HistoryIds(none), "282[304]");
  EXPECT_EQ(NewestArguments(none), std::vector<int>{0});
  Close(none);

  CImageDocument* doc = NewImageDocument(IMG_RGB24, 90, 70, 4);
  ImagePtr before = CopyOfBase(doc);
  auto* command = new CEffect12115(doc);
  TwoLights(command);
  // The expected picture is made before the run, while the command is still the test's own. A run
  // that succeeds hands the command over to the document, which is why it is not deleted here.
  ImagePtr want = Lit(before.get(), *command, nullptr);
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  ImageHeader* base = doc->record->objects->bitmap;
  const uint64_t after = cmd_test::ImageHash(base);
  EXPECT_EQ(after, cmd_test::ImageHash(want.get()));
  EXPECT_EQ(HistoryIds(doc), "282[303 303 304]");
  // Index, place, kind, extent, angle, levels 1 to 5, the four shared values, red, green, blue.
  const std::vector<std::vector<double>> calls = GroupArguments(doc);
  // Two element calls and the closing one. Each element call has 18 arguments: index, two for the
  // place, kind, extent, angle, five levels, four shared values and three colour components.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], (std::vector<double>{0, 0.25, 0.5, 1, 75, 135, 45, 100, 90, 67, 30, 90, 0,
                                           30, 10, 250, 20, 10}));
  EXPECT_EQ(calls[1].size(), 18u);
  // Positions count from 0: 3 is the kind and 5 the angle, the 200 set by TwoLights. The full list
  // is compared for the first light only.
  EXPECT_EQ(calls[1][3], 3);
  EXPECT_EQ(calls[1][5], 200);
  EXPECT_TRUE(calls[2].empty());

  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(cmd_test::ImageHash(base), cmd_test::ImageHash(before.get()));
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(cmd_test::ImageHash(base), after);
  // The arguments must repeat those of the first document, so that the replay starts from the same
  // pixels; otherwise the hashes could not agree.
  CImageDocument* replayed = NewImageDocument(IMG_RGB24, 90, 70, 4);
  EXPECT_EQ(ReplayHistory(doc, replayed), 0);
  EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap), after);

  // An element past the twentieth, or past the count, is refused.
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  server->SetDocument(replayed);
  server->SetExternal(0);
  // Element indexes count from 0, so after a count of 20 the last valid one is 19, and after a
  // count of 1 only 0 is valid. The second begin is accepted although the first group was never
  // closed.
  EXPECT_EQ(cmd_test::CallMethod(server, AUTO_ID_EFFECT_12115_BEGIN, {20}), 0);
  EXPECT_EQ(cmd_test::CallMethod(server, AUTO_ID_EFFECT_12115_ELEMENT, {20}), 1004);
  EXPECT_EQ(cmd_test::CallMethod(server, AUTO_ID_EFFECT_12115_BEGIN, {1}), 0);
  EXPECT_EQ(cmd_test::CallMethod(server, AUTO_ID_EFFECT_12115_ELEMENT, {1}), 1004);
  EXPECT_EQ(cmd_test::CallMethod(server, AUTO_ID_EFFECT_12115_BEGIN, {21}), 1004);
  server->GetIDispatch(FALSE)->Release();
  Close(doc);
  Close(replayed);
}

TEST_F(LightingEffects, TheTextureComesFromAMaskChannelThatIsThere) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, 60, 50, 5);
  ImageHeader* base = doc->record->objects->bitmap;
  ImagePtr before = CopyOfBase(doc);
  ImagePtr texture = CopyOfImage(before.get());
  MaskChannel* channel = MaskChannelAdd(doc->record, texture.get());
  ASSERT_NE(channel, nullptr);

  // Channel 0 embosses the light.
  auto* command = new CEffect12115(doc);
  TwoLights(command);
  // A negative source names a mask channel as -2 minus the source: -2 gives channel 0, and -5
  // further down gives channel 3.
  command->shared = {-2, 50, 20, 100};
  RectL all;
  RectOfImage(&all, base);
  // The expected bump map is built here from the channel's image, over the whole base; its 20
  // matches the third shared value. It must live until Lit has rendered with it, and is freed
  // right after.
  FxBumpMap* bump = FxBumpMapBuild(MaskChannelImage(channel), &all, 1, 20);
  ImagePtr want = Lit(before.get(), *command, bump);
  FxBumpMapFree(bump);
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(cmd_test::ImageHash(base), cmd_test::ImageHash(want.get()));
  // Undo brings the base back to the pixels of the earlier copy, from which the next expected
  // picture is rendered.
  ASSERT_EQ(doc->Undo(), 1);

  // Channel 3 is not there: no texture.
  auto* vanished = new CEffect12115(doc);
  TwoLights(vanished);
  vanished->shared = {-5, 50, 20, 100};
  ImagePtr flat = Lit(before.get(), *vanished, nullptr);
  // A missing channel is no failure: the run still answers 1 and lights the picture as if no
  // texture had been asked for.
  ASSERT_EQ(vanished->Run(RUN_COMMIT), 1);
  EXPECT_EQ(cmd_test::ImageHash(base), cmd_test::ImageHash(flat.get()));
  ASSERT_EQ(doc->Undo(), 1);

  // A channel without an image: the internal error, 3, nothing changed.
  ImageHeader* image = channel->image;
  channel->image = nullptr;
  Messages().clear();
  auto* broken = new CEffect12115(doc);
  TwoLights(broken);
  broken->shared.source = -2;
  EXPECT_EQ(broken->Run(RUN_COMMIT), 0);
  delete broken;  // a failed run's command stays its runner's
  channel->image = image;
  EXPECT_EQ(Kinds().substr(0, 1), "r");
  EXPECT_EQ(cmd_test::ImageHash(base), cmd_test::ImageHash(before.get()));
  Close(doc);
}

TEST_F(LightingEffects, TheGlowsCentreIsAPercentOfTheBoundsFromTheirLeftAndBottom) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 50, 40, 6);
  ImageHeader* base = doc->record->objects->bitmap;
  CEffect12117 glow(doc);
  glow.glow.amount = 60;
  // Rows count upwards in these rectangles: 39 is the top and 0 the bottom, both inclusive, for a
  // height of 40.
  const RectL all = {0, 39, 49, 0};
  struct Case {
    int32_t x, y;          // percent
    int32_t column, row;   // from the left, and from the top
  };
  // The column is width * x / 100 and the row is height - height * y / 100. For 50 and 25 percent
  // that is 50 * 50 / 100 = 25 and 40 - 10 = 30. The ends may fall one past the image, as column
  // 50 and row 40 do.
  for (const Case& c : {Case{0, 0, 0, 40}, Case{100, 100, 50, 0}, Case{50, 25, 25, 30}}) {
    glow.glow.centreX = c.x;
    glow.glow.centreY = c.y;
    ImagePtr out = CopyOfImage(base);
    EffectTarget target = {base, all, all, all, out.get(), all, {}, 0, {}, 0};
    // The command is applied straight to a target and never run, so nothing is recorded and the
    // object on the stack keeps its owner. The base stays unchanged for the next case.
    ASSERT_EQ(glow.ApplyToTarget(nullptr, &target), EFFECT_DONE);
    ImagePtr want = CopyOfImage(base);
    // The renderer wants a column and row where the command holds percents, so the centre is
    // replaced in a copy, which is released after its render.
    FxGlowParams p = glow.glow;
    p.centreX = c.column;
    p.centreY = c.row;
    ASSERT_EQ(FxGlowRender(want.get(), &all, nullptr, &p), FX_DONE);
    FxGlowRelease(&p);
    EXPECT_EQ(cmd_test::ImageHash(out.get()), cmd_test::ImageHash(want.get())) << c.x << "," << c.y;
  }
  Close(doc);
}

TEST_F(LightingEffects, TheGlowRecordsItsColourByModelAndUndoes) {
  ColorRec bw = ClrPlain(CLR_BW, 0, 0, 0, 0);
  // The two bytes are recorded as one number, the second as the high byte: 1 + 2 * 256 = 0x201.
  bw.comp[0] = 1;
  bw.comp[1] = 2;
  struct Case {
    ColorRec colour;
    std::vector<int> recorded;
  };
  // A recorded colour is the model and four numbers, padded with zeros. HSB is not recorded as
  // such but turned into RGB, here pure red; the replay below proves that this loses no pixel.
  const Case cases[] = {
      {ClrPlain(CLR_CMYK, 1, 2, 3, 4), {CLR_CMYK, 1, 2, 3, 4}},
      {bw, {CLR_BW, 0x201, 0, 0, 0}},
      {ClrPlain(CLR_GRAY, 90, 0, 0, 0), {CLR_GRAY, 90, 0, 0, 0}},
      {ClrPlain(CLR_LAB, 50, 10, 246, 0), {CLR_LAB, 50, 10, 246, 0}},
      {ClrPlain(CLR_HSB, 0, 0, 255, 255), {CLR_RGB, 255, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 70, 50, 7);
    ImageHeader* base = doc->record->objects->bitmap;
    ImagePtr before = CopyOfBase(doc);
    auto* glow = new CEffect12117(doc);
    glow->glow = {20, 70, 80, 2, c.colour, nullptr, nullptr};
    ImagePtr want = CopyOfImage(before.get());
    FxGlowParams p = glow->glow;
    const RectL all = {0, 49, 69, 0};
    // The same turn from percent to column and row as in the centre test: 70 * 20 / 100 = 14, and
    // 49 - 35 + 1 = 15.
    p.centreX = 70 * 20 / 100;
    p.centreY = 49 - 50 * 70 / 100 + 1;
    ASSERT_EQ(FxGlowRender(want.get(), &all, nullptr, &p), FX_DONE);
    FxGlowRelease(&p);
    ASSERT_EQ(glow->Run(RUN_COMMIT), 1);
    // The call keeps the centre as the percents 20 and 70, not as the column and row worked out
    // for the renderer.
    std::vector<int> args = {20, 70, 80, 2};
    args.insert(args.end(), c.recorded.begin(), c.recorded.end());
    EXPECT_EQ(NewestArguments(doc), args) << c.colour.model;
    const uint64_t after = cmd_test::ImageHash(base);
    EXPECT_EQ(after, cmd_test::ImageHash(want.get())) << c.colour.model;
    CImageDocument* replayed = NewImageDocument(IMG_RGB24, 70, 50, 7);
    EXPECT_EQ(ReplayHistory(doc, replayed), 0);
    EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap), after);
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(cmd_test::ImageHash(base), cmd_test::ImageHash(before.get()));
    Close(doc);
    Close(replayed);
  }
  // A model the method does not take is refused.
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 20, 20);
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  server->SetDocument(doc);
  server->SetExternal(0);
  // The fifth argument is the model, and 6 is the one refused; the four before it are the values a
  // fresh load gives in the settings test.
  EXPECT_EQ(cmd_test::CallMethod(server, AUTO_ID_EFFECT_12117, {33, 33, 100, 0, 6, 0, 0, 0, 0}),
            1004);
  server->GetIDispatch(FALSE)->Release();
  Close(doc);
}

TEST_F(LightingEffects, TheGlowsSettingsAreHeldOnLoad) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 20, 20);
  CEffect12117 glow(doc);
  glow.LoadSettings();
  EXPECT_EQ((std::vector<int>{glow.glow.centreX, glow.glow.centreY, glow.glow.amount,
                              glow.glow.style, glow.glow.colour.model, glow.glow.colour.comp[1]}),
            (std::vector<int>{33, 33, 100, 0, CLR_RGB, 255}));
  // Each of the four numbers lies outside its range. After saving and loading they come back at
  // the nearest end: -5 as 0, 150 as 100, 300 as 200 and 7 as 2, while the grey model is kept.
  glow.glow = {-5, 150, 300, 7, ClrPlain(CLR_GRAY, 9, 0, 0, 0), nullptr, nullptr};
  glow.SaveSettings();
  // A second command does the loading, so the values checked must have come through the settings
  // and not from the object that saved them.
  CEffect12117 loaded(doc);
  loaded.LoadSettings();
  EXPECT_EQ((std::vector<int>{loaded.glow.centreX, loaded.glow.centreY, loaded.glow.amount,
                              loaded.glow.style, loaded.glow.colour.model}),
            (std::vector<int>{0, 100, 200, 2, CLR_GRAY}));
  Close(doc);
}

}  // namespace
}  // namespace fx_test
