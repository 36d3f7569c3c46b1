/*
 * Exercises the linked list of output devices: each device holds a next pointer and an owner, the
 * head of its chain. An operation that a device does not handle either goes on to the next one or
 * ends in a default answer, and the first tests pin down which. The others link devices behind a
 * head, look for neighbours, clone a chain and delete it. Deleting the head deletes everything
 * linked behind it, so a linked device must not be freed on its own as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render/filter_device.h"
#include "render/output_device.h"
#include "render/pipeline.h"

namespace {

// intptr_t is wide enough for a pointer, so status codes and returned devices share one table. op
// names the failing row.
struct LoneCase {
  const char* op;
  std::function<intptr_t(COutputDevice&)> call;
  intptr_t expected;
};

// With nothing behind the device no call can be passed on, so each answer is the operation's own
// default. These differ from one operation to the next, and a caller that tests for a particular
// value depends on them.
TEST(DeviceChain, ALoneDeviceAnswersEachOperationsDefault) {
  StyleRec style = {};
  RectL rect = {0, 10, 10, 0};
  PointL point = {1, 2};
  uint16_t code = 65;
  COutputDevice device;
  const LoneCase cases[] = {
      {"IsVisible", [&](COutputDevice& d) { return d.IsVisible(&rect); }, 1},
      {"BeginTextObject", [](COutputDevice& d) { return d.BeginTextObject(nullptr); }, 0},
      {"EndTextObject", [](COutputDevice& d) { return d.EndTextObject(); }, 0},
      {"BeginTextGroup",
       [&](COutputDevice& d) { return d.BeginTextGroup(&style, nullptr, &rect); }, 202},
      {"DrawCharCode", [&](COutputDevice& d) { return d.DrawCharCode(code, &point); }, 202},
      {"DrawCharCodes", [&](COutputDevice& d) { return d.DrawCharCodes(1, &code, &point); }, 202},
      {"DrawTextNarrow",
       [&](COutputDevice& d) {
         // Narrow text answers 0 here, unlike the wide DrawText in the next row, which answers
         // 202.
         return d.DrawTextNarrow(&style, 0, 0, 0, 0, nullptr, nullptr, "ab", 2, &rect);
       },
       0},
      {"DrawText",
       [&](COutputDevice& d) {
         return d.DrawText(&style, 0, 0, 0, 0, nullptr, nullptr, &code, 1, &rect);
       },
       202},
      {"DrawPath",
       [&](COutputDevice& d) { return d.DrawPath(&style, 1, &point, nullptr, &rect, 0); }, 202},
      {"DrawRectangle",
       [&](COutputDevice& d) { return d.DrawRectangle(&style, 0, 0, 5, 5, 0, 0, &rect, 0); },
       202},
      {"PushClip", [](COutputDevice& d) { return d.PushClip(nullptr, 0, 1, 0, 0); }, 202},
      {"PopColorFilter", [](COutputDevice& d) { return d.PopColorFilter(); }, 202},
      {"SetOp34", [](COutputDevice& d) { return d.SetOp34(1); }, 202},
      {"PushViewMap", [&](COutputDevice& d) { return d.PushViewMap(&rect, &rect); }, 202},
      {"QueryCapability", [](COutputDevice& d) { return d.QueryCapability(6, 0); }, 1},
      {"BeginPage", [](COutputDevice& d) { return d.BeginPage(); }, 0},
      {"EndLayer", [](COutputDevice& d) { return d.EndLayer(); }, 0},
      {"EndBlend", [](COutputDevice& d) { return d.EndBlend(); }, 0},
      {"PlayExchangeStream", [](COutputDevice& d) { return d.PlayExchangeStream(nullptr); }, 202},
      {"StartChain", [](COutputDevice& d) { return d.StartChain(); }, 1},
      {"GetTargetType", [](COutputDevice& d) { return d.GetTargetType(); }, 0},
      {"Op61", [](COutputDevice& d) { return d.Op61(3); }, 202},
      {"AskObjectPass", [](COutputDevice& d) { return d.AskObjectPass(); }, 1},
      {"FillPathColor",
       [&](COutputDevice& d) { return d.FillPathColor(&point, nullptr, 1, nullptr); }, 202},
      {"Op93", [](COutputDevice& d) { return d.Op93(); }, 0},
      {"ExactFills", [](COutputDevice& d) { return d.ExactFills(); }, 1},
      {"SetTargetFlagA", [](COutputDevice& d) { return d.SetTargetFlagA(7); }, 1},
      {"GetFillRule", [](COutputDevice& d) { return d.GetFillRule(); }, 1},
      {"SetFillRule", [](COutputDevice& d) { return d.SetFillRule(2); }, 1},
      {"GetTargetLevel", [](COutputDevice& d) { return d.GetTargetLevel(); }, 120},
      {"SetTargetLevel", [](COutputDevice& d) { return d.SetTargetLevel(5); }, 120},
      {"GetTargetDevice",
       [](COutputDevice& d) { return reinterpret_cast<intptr_t>(d.GetTargetDevice()); },
       reinterpret_cast<intptr_t>(&device)},
      {"FindMappingDevice",
       [](COutputDevice& d) { return reinterpret_cast<intptr_t>(d.FindMappingDevice()); }, 0},
  };
  // The rows run in order on one device, so a setter that kept its value would show in the rows
  // after it.
  for (const auto& c : cases) EXPECT_EQ(c.call(device), c.expected) << c.op;
}

// Records what reaches it and how it is destroyed.
class CProbeDevice : public COutputDevice {
 public:
  // The log is borrowed and has to outlive the device, whose destructor still writes to it. That
  // is why the tests declare the log first.
  CProbeDevice(std::vector<std::string>* log, std::string name)
      : m_log(log), m_name(std::move(name)) {}
  // A derived destructor's body runs before the base destructor, so a device logs its own end
  // before the base class deletes what follows.
  ~CProbeDevice() override { m_log->push_back("delete " + m_name); }
  int32_t DrawTextNarrow(StyleRec*, int32_t, int32_t, int32_t, int32_t, const Matrix2D*,
                         const int32_t*, const char*, int32_t length, const RectL*) override {
    m_log->push_back(m_name + " narrow " + std::to_string(length));
    // None of the defaults in the table above is 7, so a 7 coming back proves that the call got
    // here.
    return 7;
  }

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
};

TEST(DeviceChain, NarrowTextEndsOnTheBaseButAFilterDevicePassesItOn) {
  std::vector<std::string> log;
  COutputDevice base;
  // The probe would log any call it received, so the empty log shows that the base class ends
  // narrow text even with a device behind it.
  base.next = new CProbeDevice(&log, "probe");
  EXPECT_EQ(base.DrawTextNarrow(nullptr, 0, 0, 0, 0, nullptr, nullptr, "abc", 3, nullptr), 0);
  EXPECT_TRUE(log.empty());

  // The filter device has the same kind of follower and hands back its answer, 7.
  CFilterDevice filter(nullptr, new CProbeDevice(&log, "probe"));
  EXPECT_EQ(filter.DrawTextNarrow(nullptr, 0, 0, 0, 0, nullptr, nullptr, "abc", 3, nullptr), 7);
  EXPECT_EQ(log.front(), "probe narrow 3");
}

TEST(DeviceChain, LinksAreFoundTakenOutAndDeletedFrontToBack) {
  std::vector<std::string> log;
  auto* head = new CProbeDevice(&log, "head");
  // The head is its own owner; the devices inserted behind it take their owner from the chain, as
  // the check on the last one shows.
  head->owner = head;
  COutputDevice* tail = head;
  std::vector<COutputDevice*> devices;
  for (const char* name : {"one", "two", "three", "four"}) {
    auto* device = new CProbeDevice(&log, name);
    tail->InsertAfter(device);
    tail = device;
    devices.push_back(device);
  }
  EXPECT_EQ(devices[0]->FindPrev(), head);
  EXPECT_EQ(devices[2]->FindPrev(), devices[1]);
  EXPECT_EQ(head->DevPipelineLast(), devices[3]);
  EXPECT_EQ(devices[3]->owner, head);

  CProbeDevice stray(&log, "stray");
  // This device names an owner but is not linked into that owner's list, so the search has to end
  // with null and not with the last device.
  stray.owner = head;
  EXPECT_EQ(stray.FindPrev(), nullptr);
  // The last device has nothing behind it to unlink.
  EXPECT_EQ(devices[3]->UnlinkNext(), nullptr);

  // One delete takes the whole list, and the log gives the order, each device before the one
  // behind it.
  delete head;
  EXPECT_EQ(log, (std::vector<std::string>{"delete head", "delete one", "delete two",
                                          "delete three", "delete four"}));
}

TEST(DeviceChain, CloneLeavesProcessingDevicesOut) {
  auto* pipeline = new CDevicePipeline;
  pipeline->owner = pipeline;
  auto* target = new COutputDevice(pipeline);
  // The chain is now the pipeline, a filter device and the target, in that order.
  pipeline->next = new CFilterDevice(pipeline, target);

  // The copy is a pipeline followed directly by a device that is not a filter, with nothing after
  // it.
  COutputDevice* copy = pipeline->Clone(0);
  ASSERT_NE(dynamic_cast<CDevicePipeline*>(copy), nullptr);
  ASSERT_NE(copy->next, nullptr);
  EXPECT_EQ(dynamic_cast<CFilterDevice*>(copy->next), nullptr);
  EXPECT_EQ(copy->next->next, nullptr);
  // The copied target does not point back at the original pipeline, and its owner is left null.
  EXPECT_EQ(copy->next->owner, nullptr);
  // The two chains share no devices, so each is deleted through its own head.
  delete copy;
  delete pipeline;
}

}  // namespace
