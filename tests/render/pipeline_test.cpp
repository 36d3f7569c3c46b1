/*
 * Builds device chains through RpCreate and checks which devices the factory and the Rp calls put
 * between the chain's head and its target. Calls enter at the head, pass through the devices in
 * front and end in a CLogTarget, whose records the tests compare. Register has to come before the
 * chain is made, since the factory asks its capability questions during creation. The target is
 * then found through s_last, or behind the head when nothing stands in front.
 */
#include <gtest/gtest.h>

#include <memory>

#include "render/filter_device.h"
#include "render/render_state.h"
#include "render/pipeline.h"
#include "render/rp_calls.h"
#include "log_target.h"

namespace {

using Chain = std::unique_ptr<COutputDevice, decltype(&RpDestroy)>;
// The smart pointer runs RpDestroy at the end of the scope, also when a failed ASSERT leaves a
// test early.
Chain MakeChain(int32_t type, void* data = nullptr) { return Chain(RpCreate(type, data), RpDestroy); }

TEST(Pipeline, TypesWithoutATargetGiveAnEmptyChain) {
  StyleRec style = {};
  for (int32_t type : {0, 3, 17, 30}) {
    Chain chain = MakeChain(type);
    ASSERT_NE(chain, nullptr) << type;
    // An unknown type still yields a head, with nothing behind it; drawing on it answers 202
    // instead of failing on a missing target.
    EXPECT_EQ(chain->next, nullptr) << type;
    EXPECT_EQ(RpGetTargetType(chain.get()), 0) << type;
    EXPECT_EQ(RpDrawPath(chain.get(), &style, 0, nullptr, nullptr, nullptr, 0), 202) << type;
  }
}

struct FactoryCase {
  std::set<int32_t> lacking;
  bool clipEmulation;
  bool emulation;
};

TEST(Pipeline, TheFactoryAsksTheTargetAndPutsEmulationInFront) {
  const FactoryCase cases[] = {
      {{}, false, false},
      {{6}, true, false},
      {{6, 24}, true, true},
      {{21}, false, true},
  };
  for (const auto& c : cases) {
    CLogTarget::Register(c.lacking);
    Chain chain = MakeChain(kLogTargetType);
    ASSERT_NE(chain, nullptr);
    CLogTarget* target = CLogTarget::s_last;
    // The walk goes from the head inwards and steps past a device when it finds one, so it also
    // checks the order: emulation, clip emulation, target.
    COutputDevice* walk = chain->next;
    auto* emulation = dynamic_cast<CEmulationDevice*>(walk);
    EXPECT_EQ(emulation != nullptr, c.emulation);
    if (emulation) {
      EXPECT_EQ(emulation->DefaultAngle(), RP_DEFAULT_ANGLE);
      walk = walk->next;
    }
    auto* clip = dynamic_cast<CCapability6Device*>(walk);
    EXPECT_EQ(clip != nullptr, c.clipEmulation);
    if (clip) {
      EXPECT_EQ(clip->Angle(), RP_DEFAULT_ANGLE);
      walk = walk->next;
    }
    EXPECT_EQ(walk, target);
    EXPECT_EQ(target->owner, chain.get());
    // The emulated capabilities are asked in their order, up to the first one lacking.
    std::vector<int32_t> expected = {6, 7, 8, 9, 12, 19, 20, 5, 21, 24, 25};
    // Starts at 1 because lacking 6 has its own device and does not end the questions. For {6, 24}
    // the list is cut after 24, and 25 is not asked.
    for (size_t i = 1; i < expected.size(); ++i)
      if (c.lacking.count(expected[i])) {
        expected.resize(i + 1);
        break;
      }
    EXPECT_EQ(target->asked, expected);
    EXPECT_EQ(RpGetTargetType(chain.get()), kLogTargetType);
  }
}

TEST(Pipeline, AStoppedChainRefusesGuardedDrawingAndCountsWhatWasDrawn) {
  CLogTarget::Register({});
  Chain chain = MakeChain(kLogTargetType);
  CLogTarget* target = CLogTarget::s_last;
  StyleRec style = {};
  const PointL points[2] = {{0, 0}, {5, 5}};
  const uint16_t codes[4] = {65, 66, 67, 68};
  EXPECT_EQ(RpDrawCharCodes(chain.get(), 3, codes, points), 0);
  // Characters are counted one by one: 3 codes, then 4 of text, make 7.
  EXPECT_EQ(RpGetItemCount(chain.get()), 3);
  EXPECT_EQ(RpDrawText(chain.get(), &style, 0, 0, 0, 0, nullptr, nullptr, codes, 4, nullptr), 0);
  EXPECT_EQ(RpGetItemCount(chain.get()), 7);
  EXPECT_EQ(RpDrawPath(chain.get(), &style, 2, points, nullptr, nullptr, 0), 0);
  EXPECT_EQ(RpSetItemCount(chain.get(), 20), 20);

  chain->Abort();
  EXPECT_EQ(RpDrawPath(chain.get(), &style, 2, points, nullptr, nullptr, 0), 50);
  EXPECT_EQ(RpBeginPage(chain.get()), 50);
  EXPECT_EQ(RpGetItemCount(chain.get()), 20);
  // Beginning a layer is not guarded, so it reaches the target even after the abort.
  EXPECT_EQ(RpBeginLayer(chain.get(), nullptr), 0);
  EXPECT_EQ(target->log.back(), "BeginLayer");
}

TEST(Pipeline, RequestsNeedingAMissingDeviceLeaveTheChainAsItWas) {
  // A target without colour filters: a colour-convert device needs a filter to copy.
  CLogTarget::Register({13});
  Chain chain = MakeChain(kLogTargetType);
  COutputDevice* first = chain->next;
  EXPECT_EQ(RpPushColorFilter(chain.get(), nullptr), 201);
  EXPECT_EQ(RpPopColorFilter(chain.get()), 200);
  EXPECT_EQ(chain->next, first);
  EXPECT_EQ(first->next, nullptr);

  // Clip devices: an inconsistent pair, nothing to remove.
  RenderStateList list;
  EXPECT_EQ(RpInsertClipDevice(chain.get(), &list, nullptr), 200);
  EXPECT_EQ(RpRemoveClipDevice(chain.get(), 0, 0), 200);
  EXPECT_EQ(chain->next, first);
}

TEST(Pipeline, AnEqualRectanglePushAndItsPopChangeNothing) {
  CLogTarget::Register({});
  Chain chain = MakeChain(kLogTargetType);
  // The cast holds because a target lacking nothing gets no device in front of it.
  auto* target = static_cast<CTargetDevice*>(chain->next);
  const RectL outer = {0, 100, 100, 0}, outerTo = {0, 50, 50, 0}, same = {5, 9, 9, 5};
  ASSERT_EQ(RpPushViewMap(chain.get(), &outer, &outerTo), 0);
  EXPECT_EQ(target->ViewMapDepth(), 1);
  // A push that maps nothing must still be remembered; otherwise its pop would take away the outer
  // map.
  EXPECT_EQ(RpPushViewMap(chain.get(), &same, &same), 0);
  EXPECT_EQ(RpPopViewMap(chain.get()), 0);
  EXPECT_EQ(target->ViewMapDepth(), 1) << "the outer map is still pushed";
  EXPECT_EQ(RpPopViewMap(chain.get()), 0);
  EXPECT_EQ(target->ViewMapDepth(), 0);
  EXPECT_EQ(chain->next, target);
}

}  // namespace
