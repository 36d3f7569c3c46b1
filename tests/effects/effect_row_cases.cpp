/*
 * Builds the shared table of effect cases, each pairing a label and a list of dispatch ids with a
 * factory that makes one command on a given document. Commands that differ only in a few numbers
 * use the template helpers, whose lambdas hold the values by copy and so can be called again and
 * again. Commands with several kinds of field have a plain function instead. A factory allocates
 * with new, writes the fields and returns the raw pointer without keeping it, and no factory runs
 * the command. The table itself is made on the first call of the accessor, and no command exists
 * until a caller invokes a factory.
 */
#include "tests/effects/effect_row_cases.h"

#include <algorithm>
#include <array>

#include "automation/dispatch_ids.h"
#include "effects/colour_effects.h"
#include "effects/distort_effects.h"
#include "effects/engine_source_effects.h"
#include "effects/image_file_effects.h"
#include "effects/curve_shift_effect.h"
#include "effects/descriptor_effects.h"
#include "effects/level_effects.h"
#include "effects/lighting_effects.h"
#include "effects/projection_effects.h"
#include "effects/step_list_effect.h"
#include "effects/linked_block_effects.h"
#include "effects/table_effects.h"
#include "effects/tone_effects.h"
#include "effects/user_kernel_effect.h"
#include "effects/window_effects.h"

namespace fx_test {
namespace {

// Writes the list over the start of param, in order; entries beyond the list keep what the
// constructor gave them. The list must not be longer than the effect's param array, since the loop
// is bounded only by the list. With {70, 2}, param[0] becomes 70 and param[1] becomes 2.
template <class Effect>
std::function<CEffectCommand*(CImageDocument*)> Set(std::vector<int32_t> p) {
  return [p](CImageDocument* doc) {
    auto* command = new Effect(doc);
    for (size_t i = 0; i < p.size(); ++i) command->param[i] = p[i];
    return command;
  };
}

// A new step-list command with these steps (kind, value A, value B) queued.
template <class Effect>
std::function<CEffectCommand*(CImageDocument*)> Stepped(std::vector<std::array<int32_t, 3>> steps) {
  return [steps](CImageDocument* doc) {
    auto* command = new Effect(doc);
    // AddStep is handed only the kind, so both values must be in their fields before the call, and
    // each turn replaces those of the step before. For {{3, 40, 0}, {20, 30, 45}} this is
    // AddStep(3) with 40 and 0, then AddStep(20) with 30 and 45. The order of the list is the
    // order of the steps.
    for (const auto& step : steps) {
      command->stepValueA = step[1];
      command->stepValueB = step[2];
      command->AddStep(step[0]);
    }
    return command;
  };
}

// A new command with the values `setup` gives its fields.
template <class Effect, class Setup>
std::function<CEffectCommand*(CImageDocument*)> Made(Setup setup) {
  // The setup is held by copy in a lambda that is not mutable, so it must be callable as const. It
  // gets the finished object by reference, after the constructor, and any field it leaves alone
  // keeps its constructed value.
  return [setup](CImageDocument* doc) {
    auto* command = new Effect(doc);
    setup(*command);
    return command;
  };
}

// For effects that keep their two sizes in named fields and not in param. The cases pass unequal
// sizes, such as 3 and 5, so that a swap of the two directions makes a difference.
template <class Effect>
std::function<CEffectCommand*(CImageDocument*)> Sized(int32_t h, int32_t v) {
  return [h, v](CImageDocument* doc) {
    auto* command = new Effect(doc);
    command->horizontal = h;
    command->vertical = v;
    return command;
  };
}

// An image-file effect on the settings' picture (the installation's first), with values.
template <class Effect>
std::function<CEffectCommand*(CImageDocument*)> Pictured(std::vector<int32_t> v) {
  return [v](CImageDocument* doc) {
    auto* command = new Effect(doc);
    // The settings are loaded before the values are copied, so that the case's own numbers are
    // written last and stand whatever was loaded.
    command->LoadSettings();
    // The copy has no bound but the list itself: value must have room for six entries in the
    // texture case and four in the displace case.
    std::copy(v.begin(), v.end(), command->value);
    return command;
  };
}

// Sets two weights of opposite sign, 2 at index 7 and -1 at index 0, with a divisor and an offset.
// The other weights stay as constructed.
CEffectCommand* Kernel(CImageDocument* doc) {
  auto* command = new CUserKernelEffect(doc);
  command->kernelWeights[7] = 2;
  command->kernelWeights[0] = -1;
  command->kernelDivisor = 3;
  command->kernelOffset = 10;
  return command;
}

// The values go into the param arrays of two member objects, which the constructor must already
// have made, as they are dereferenced at once. Both sets differ from those of the separate hue and
// brightness cases in the table.
CEffectCommand* Combined(CImageDocument* doc) {
  auto* command = new CCombinedColorEffect(doc);
  const int32_t hsl[3] = {30, 40, -10}, bci[3] = {15, 25, 10};
  std::copy(hsl, hsl + 3, command->hueSatLight->param);
  std::copy(bci, bci + 3, command->brightContrast->param);
  return command;
}

// Three tables that share no shape, so that exchanging two of them changes the result. The first
// inverts (0 gives 255), the second halves (255 gives 127), and the third multiplies by 7 and
// keeps the low byte: 37 gives 259, stored as 3.
CEffectCommand* ChannelTables(CImageDocument* doc) {
  auto* command = new CEffect12114(doc);
  for (int i = 0; i < 256; ++i) {
    command->tables[0][i] = uint8_t(255 - i);
    command->tables[1][i] = uint8_t(i / 2);
    command->tables[2][i] = uint8_t(i * 7);
  }
  return command;
}

// Index 0 gets three changed fields and indices 1, 2 and 3 one each, every time a different field,
// so that a mixed-up index or field is not hidden by equal values. The automatic option is on as
// well, with only its low value changed, although the constructor is given false.
CEffectCommand* Levels(CImageDocument* doc) {
  auto* command = new CHistogramEffect12156(doc, false);
  FxLevelSettings& s = command->levels;
  s.inLow[0] = 10;
  s.inHigh[0] = 230;
  s.gamma[0] = 140;
  s.inLow[1] = 30;
  s.outHigh[2] = 200;
  s.gamma[3] = 70;
  s.useAuto = 1;
  s.autoLow = 20;
  return command;
}

// The same class as the levels case, but constructed with true. Only the two automatic limits are
// changed, and the case goes through a single id where levels lists three.
CEffectCommand* AutoLevels(CImageDocument* doc) {
  auto* command = new CHistogramEffect12156(doc, true);
  command->levels.autoLow = 100;
  command->levels.autoHigh = 250;
  return command;
}

// The three positions are kept in rising order, 30, 90 and 210.
CEffectCommand* Range(CImageDocument* doc) {
  auto* command = new CHistogramEffect12157(doc);
  command->channel = 2;
  command->rangeLow = 30;
  command->rangeMid = 90;
  command->rangeHigh = 210;
  command->rangeOption = 1;
  return command;
}

// The flags and colours are set in step: picked[1] beside samples 2 and 3, picked[2] beside
// samples 4 and 5, which is 2n and 2n + 1 for flag n. Flag 0 and samples 0 and 1 stay as
// constructed.
CEffectCommand* Samples(CImageDocument* doc) {
  auto* command = new CHistogramEffect12178(doc);
  command->picked[1] = 1;
  command->sample[2] = ClrPlain(CLR_RGB, 60, 64, 70, 0);
  command->sample[3] = ClrPlain(CLR_RGB, 90, 96, 120, 0);
  command->picked[2] = 1;
  // The one colour given as HLS among RGB ones, so that the case also carries a second colour
  // model.
  command->sample[4] = ClrPlain(CLR_HLS, 0, 0, 200, 40);
  command->sample[5] = ClrPlain(CLR_RGB, 180, 220, 230, 0);
  return command;
}

// The two colours use different models, CMYK with four components and gray with its value in the
// first, so neither can stand in for the other.
CEffectCommand* PageCurl(CImageDocument* doc) {
  auto* command = new CEffect12142(doc);
  command->corner = 1;
  command->widthPercent = 60;
  command->heightPercent = 40;
  command->firstColour = ClrPlain(CLR_CMYK, 10, 60, 0, 20);
  command->secondColour = ClrPlain(CLR_GRAY, 200, 0, 0, 0);
  return command;
}

CEffectCommand* Smear(CImageDocument* doc) {
  auto* command = new CEffect12130(doc);
  command->strength = 60;
  command->amount = 30;
  command->angle = 135;
  return command;
}

CEffectCommand* FlowStreaks(CImageDocument* doc) {
  auto* command = new CEffect12144(doc);
  command->value[0] = 20;
  command->value[1] = 5;
  command->value[2] = 30;
  return command;
}

// Width and height are unequal so that the two axes can be told apart.
CEffectCommand* Cells(CImageDocument* doc) {
  auto* command = new CEffect12132(doc);
  command->strength = 80;
  command->cellWidth = 6;
  command->cellHeight = 4;
  command->cellMode = 1;
  return command;
}

CEffectCommand* CurveShift(CImageDocument* doc) {
  auto* command = new CEffect12112(doc);
  command->amount = 70;
  command->edgeMode = 1;
  // A falling line from 255 at index 0 to 0 at index 255. No entry equals its own index, because
  // 255 is odd, so the curve differs from the identity everywhere.
  for (int i = 0; i < 256; ++i) command->curve[i] = uint8_t(255 - i);
  return command;
}

CEffectCommand* BellBlur(CImageDocument* doc) {
  auto* command = new CEffect12168(doc);
  command->radius = 7;
  return command;
}

// Turn and tilt have opposite signs, which brings a negative value into the case.
CEffectCommand* CubeFace(CImageDocument* doc) {
  auto* command = new CEffect12171(doc);
  command->turn = -40;
  command->tilt = 25;
  command->face = 1;
  return command;
}

CEffectCommand* Perspective(CImageDocument* doc) {
  auto* command = new CEffect12172(doc);
  // The corners pair up by index: (5, 9), (41, 2), (46, 40) and (1, 33). No two opposite sides are
  // parallel, so the shape cannot be reached by an affine map, and every coordinate lies within
  // the reference size of 48.
  const float x[4] = {5, 41, 46, 1}, y[4] = {9, 2, 40, 33};
  std::copy(x, x + 4, command->cornerX);
  std::copy(y, y + 4, command->cornerY);
  command->referenceSize = 48;
  command->fitToArea = 0;
  return command;
}

CEffectCommand* MeshWarp(CImageDocument* doc) {
  auto* command = new CEffect12118(doc);
  // Nodes are addressed as row times stride plus column. One node is moved only in x, at row 2 and
  // column 2, and another only in y, at row 1 and column 3; the rest of the mesh stays as
  // constructed.
  command->mesh.movedX[2 * AUTO_MESH_STRIDE + 2] = 0.6f;
  command->mesh.movedY[1 * AUTO_MESH_STRIDE + 3] = 0.2f;
  return command;
}

// Two elements of different kinds. The defaults of each are applied before its one changed field,
// as the other order would let them overwrite the change. The count has to match the number of
// elements prepared here.
CEffectCommand* Lighting(CImageDocument* doc) {
  auto* command = new CEffect12115(doc);
  command->elementCount = 2;
  command->shared = {0, 30, 10, 90};
  FxElementDefaults(&command->elements[0], FX_LIGHT_SPOT, nullptr);
  command->elements[0].posX = 0.3f;
  FxElementDefaults(&command->elements[1], FX_LIGHT_DIRECTIONAL, nullptr);
  command->elements[1].angle = 200;
  return command;
}

CEffectCommand* Glow(CImageDocument* doc) {
  auto* command = new CEffect12117(doc);
  command->glow.centreX = 30;
  command->glow.centreY = 60;
  command->glow.amount = 80;
  command->glow.style = 1;
  command->glow.colour = ClrPlain(CLR_RGB, 250, 200, 90, 0);
  return command;
}

// Unlike the helpers above, this is itself the factory and does not return one, so the table names
// it without calling it.
template <class Effect>
CEffectCommand* Plain(CImageDocument* doc) {
  return new Effect(doc);
}

}  // namespace

// The vector is a local static: it is built once, on the first call, and the returned reference
// stays valid until the program ends, so callers may keep references to its cases.
const std::vector<EffectRowCase>& EffectRowCases() {
  // Where a case has three ids, they stand in the order begin, single entry, whole command; these
  // are the commands that carry arrays, such as a curve, a mesh or a set of tables.
  static const std::vector<EffectRowCase> cases = {
      {"12146", {AUTO_ID_WINDOW_EFFECT_12146}, Set<CWindowEffect12146>({70, 2})},
      {"12147", {AUTO_ID_WINDOW_EFFECT_12147}, Set<CWindowEffect12147>({60, 2})},
      {"12148", {AUTO_ID_WINDOW_EFFECT_12148}, Set<CWindowEffect12148>({40, 3})},
      {"12149", {AUTO_ID_WINDOW_EFFECT_12149}, Set<CWindowEffect12149>({2})},
      {"12150", {AUTO_ID_WINDOW_EFFECT_12150}, Set<CWindowEffect12150>({80})},
      {"12151", {AUTO_ID_WINDOW_EFFECT_12151}, Set<CWindowEffect12151>({70, 3})},
      {"12152", {AUTO_ID_WINDOW_EFFECT_12152}, Set<CWindowEffect12152>({50, 2})},
      {"12153", {AUTO_ID_WINDOW_EFFECT_12153}, Set<CWindowEffect12153>({30, 2})},
      {"12154", {AUTO_ID_WINDOW_EFFECT_12154}, Set<CWindowEffect12154>({5, 2, 0})},
      {"12110", {AUTO_ID_TABLE_EFFECT_12110}, Set<CTableEffect12110>({40})},
      {"12136", {AUTO_ID_TABLE_EFFECT_12136}, Set<CTableEffect12136>({4, 1})},
      {"12137", {AUTO_ID_TABLE_EFFECT_12137}, Set<CTableEffect12137>({90, 1})},
      {"12158", {AUTO_ID_TABLE_EFFECT_12158}, Set<CTableEffect12158>({80})},
      {"12159", {AUTO_ID_TABLE_EFFECT_12159}, Set<CTableEffect12159>({60, 150})},
      {"12160", {AUTO_ID_TABLE_EFFECT_12160}, Set<CTableEffect12160>({80, 1})},
      {"12161", {AUTO_ID_WINDOW_EFFECT_12161}, Set<CWindowEffect12161>({90})},
      {"12162", {AUTO_ID_WINDOW_EFFECT_12162}, Set<CWindowEffect12162>({20})},
      {"12163", {AUTO_ID_TABLE_EFFECT_12163}, Set<CTableEffect12163>({90})},
      {"12164", {AUTO_ID_TABLE_EFFECT_12164}, Set<CTableEffect12164>({20, 0})},
      {"12166", {AUTO_ID_TABLE_EFFECT_12166}, Set<CTableEffect12166>({80})},
      {"12135", {AUTO_ID_EFFECT_12135}, Sized<CEffect12135>(3, 5)},
      {"step filters", {AUTO_ID_STEP_EFFECT_12173},
       Stepped<CStepEffect12173>({{3, 40, 0}, {20, 30, 45}})},
      {"step blurs", {AUTO_ID_STEP_EFFECT_12174},
       Stepped<CStepEffect12174>({{12, 60, 10}, {9, 30, 20}})},
      {"step edges", {AUTO_ID_STEP_EFFECT_12175},
       Stepped<CStepEffect12175>({{18, 40, 30}, {15, 70, 50}})},
      {"12128", {AUTO_ID_EFFECT_12128}, Sized<CEffect12128>(6, 9)},
      {"12126", {AUTO_ID_EFFECT_12126}, Sized<CEffect12126>(4, 2)},
      {"twirl", {AUTO_ID_EFFECT_12103}, Set<CEffect12103>({-200})},
      {"wave", {AUTO_ID_EFFECT_12134}, Set<CEffect12134>({30, 40, 60, 2, 1})},
      {"drip", {AUTO_ID_EFFECT_12119}, Set<CEffect12119>({70, -30})},
      {"ripple", {AUTO_ID_EFFECT_12145}, Set<CEffect12145>({12, -30, 50, 1})},
      {"block scatter", {AUTO_ID_EFFECT_12133}, Set<CEffect12133>({7, 5, 80, 1, 0})},
      {"spherize", {AUTO_ID_EFFECT_12143}, Set<CEffect12143>({-70})},
      {"vignette", {AUTO_ID_EFFECT_12127}, Set<CEffect12127>({80, 40, 1, 2})},
      {"offset", {AUTO_ID_EFFECT_12131}, Set<CEffect12131>({-17, 9, 1, 1})},
      {"page curl", {AUTO_ID_EFFECT_12142}, PageCurl},
      {"smear", {AUTO_ID_EFFECT_12130}, Smear},
      {"flow streaks", {AUTO_ID_EFFECT_12144}, FlowStreaks},
      {"cells", {AUTO_ID_EFFECT_12132}, Cells},
      {"bell blur", {AUTO_ID_EFFECT_12168}, BellBlur},
      {"texture", {AUTO_ID_EFFECT_12170}, Pictured<CEffect12170>({80, 20, -10, 150, 30, 1})},
      {"displace", {AUTO_ID_EFFECT_12139}, Pictured<CEffect12139>({30, 20, 1, 0})},
      {"curve shift",
       {AUTO_ID_CURVE_SHIFT_BEGIN, AUTO_ID_CURVE_SHIFT_ENTRY, AUTO_ID_CURVE_SHIFT},
       CurveShift},
      {"the user kernel",
       {AUTO_ID_USER_KERNEL_BEGIN, AUTO_ID_USER_KERNEL_ENTRY, AUTO_ID_USER_KERNEL},
       Kernel},
      {"cube face", {AUTO_ID_EFFECT_12171}, CubeFace},
      {"perspective", {AUTO_ID_EFFECT_12172}, Perspective},
      {"mesh warp", {AUTO_ID_MESH_BEGIN, AUTO_ID_MESH_NODE, AUTO_ID_MESH}, MeshWarp},
      {"field lines", {AUTO_ID_EFFECT_12107}, Made<CEffect12107>([](CEffect12107& c) { c.mode = 1; })},
      {"colour halftone", {AUTO_ID_EFFECT_12109}, Made<CEffect12109>([](CEffect12109& c) {
         // Of the angles only two are changed, to unequal values; the others keep their defaults.
         c.radius = 4;
         c.angle1 = 10;
         c.angle3 = 70;
       })},
      {"band filter", {AUTO_ID_EFFECT_12138}, Made<CEffect12138>([](CEffect12138& c) {
         // The inner limit stays below the outer one. One gain lowers and the other raises, 50 and
         // 140, while the gain between them is left at its default.
         c.inner = 10;
         c.outer = 40;
         c.gainA = 50;
         c.gainC = 140;
       })},
      {"noise", {AUTO_ID_NOISE}, Made<CNoiseEffect>([](CNoiseEffect& c) {
         c.valueA = 60;
         c.valueB = 40;
         c.kind = 1;
       })},
      {"spherical distortion", {AUTO_ID_EFFECT_12141}, Made<CEffect12141>([](CEffect12141& c) {
         c.amount = 40;
         c.mode = 1;
       })},
      {"soften and tint", {AUTO_ID_EFFECT_12129}, Made<CEffect12129>([](CEffect12129& c) {
         c.tint = 60;
         c.soften = 50;
       })},
      {"oil paint", {AUTO_ID_EFFECT_12167}, Made<CEffect12167>([](CEffect12167& c) { c.size = 4; })},
      {"directional blur", {AUTO_ID_EFFECT_12169}, Made<CEffect12169>([](CEffect12169& c) {
         c.length = 7;
         c.angle = 30;
       })},
      {"spin and zoom blur", {AUTO_ID_EFFECT_12179}, Made<CEffect12179>([](CEffect12179& c) {
         c.mode = 1;
         c.amount = 8;
       })},
      {"relief", {AUTO_ID_WINDOW_EFFECT_12165}, Made<CWindowEffect12165>([](CWindowEffect12165& c) {
         c.radius = 3;
         c.angle = 45;
         c.amount = 80;
       })},
      {"lighting",
       {AUTO_ID_EFFECT_12115_BEGIN, AUTO_ID_EFFECT_12115_ELEMENT, AUTO_ID_EFFECT_12115},
       Lighting},
      {"glow", {AUTO_ID_EFFECT_12117}, Glow},
      {"hue, saturation and lightness", {AUTO_ID_HUE_SAT_LIGHT},
       Set<CHueSatLightEffect>({40, -30, 10})},
      {"desaturate", {AUTO_ID_DESATURATE}, Plain<CDesaturateEffect>},
      {"brightness, contrast and intensity", {AUTO_ID_BRIGHT_CONTRAST},
       Set<CBrightContrastEffect>({20, -30, 15})},
      {"colour balance", {AUTO_ID_COLOR_BALANCE},
       Set<CColorBalanceEffect>({30, -20, 10, 1, 0, 1, 0})},
      {"selective colour", {AUTO_ID_EFFECT_12113},
       Set<CEffect12113>({1024, 512, 600, 30, 20, -10, 40})},
      {"combined colour", {AUTO_ID_COMBINED_COLOUR}, Combined},
      {"posterize", {AUTO_ID_POSTERIZE}, Set<CPosterizeEffect>({5})},
      {"bit plane", {AUTO_ID_BIT_PLANE}, Set<CBitPlaneEffect>({7, 3, 5})},
      {"gamma", {AUTO_ID_GAMMA}, Set<CGammaEffect>({180})},
      {"solarize", {AUTO_ID_SOLARIZE}, Set<CSolarizeEffect>({100})},
      {"self composite", {AUTO_ID_SELF_COMPOSITE}, Plain<CSelfCompositeEffect>},
      {"channel tables", {AUTO_ID_TABLE_MAP_BEGIN, AUTO_ID_TABLE_MAP_ENTRY, AUTO_ID_TABLE_MAP},
       ChannelTables},
      {"levels", {AUTO_ID_LEVELS_BEGIN, AUTO_ID_LEVELS_CHANNEL, AUTO_ID_LEVELS}, Levels},
      {"automatic levels", {AUTO_ID_AUTO_LEVELS}, AutoLevels},
      {"histogram range", {AUTO_ID_HISTOGRAM_RANGE}, Range},
      {"sample colours", {AUTO_ID_SAMPLES_BEGIN, AUTO_ID_SAMPLE_COLOUR, AUTO_ID_SAMPLES},
       Samples},
  };
  return cases;
}

}  // namespace fx_test
