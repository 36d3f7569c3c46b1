#include "print/postscript/ps_limit_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "print/postscript/ps_target.h"
#include "print/print_job.h"
#include "render/devices/clip_shape.h"
#include "render/pipeline.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

constexpr int32_t kInch = 254000;

// The device behind the checker: what reached it, and the answer it gives a clip.
class Behind : public COutputDevice {
 public:
  std::vector<std::string> calls;
  int32_t clipAnswer = RP_OK;
  int32_t BeginTextGroup(StyleRec*, const Matrix2D*, const RectL*) override { return Note("begin"); }
  int32_t EndTextGroup() override { return Note("end"); }
  int32_t DrawCharCode(uint16_t, const PointL*) override { return Note("char"); }
  int32_t DrawPath(StyleRec*, uint16_t count, const PointL*, const uint8_t*, const RectL*, int32_t) override {
    return Note("path " + std::to_string(count));
  }
  int32_t DrawImage(StyleRec*, ImageRef*, int32_t, const RectL*, const Matrix2D*, const RectL*, intptr_t,
                    intptr_t) override {
    return Note("image");
  }
  int32_t SetClipShape(ClipShape*) override {
    Note("clip");
    return clipAnswer;
  }

 private:
  int32_t Note(const std::string& call) {
    calls.push_back(call);
    return RP_OK;
  }
};

// The warnings asked, and how the user answers them.
struct Answers {
  std::vector<PsWarning> asked;
  int32_t button = PS_WARN_PRINT;
  bool doNotAsk = false;
};
Answers* g_answers = nullptr;

int32_t Dialog(PsWarning* warning) {
  g_answers->asked.push_back(*warning);
  warning->doNotAsk = g_answers->doNotAsk;
  return g_answers->button;
}

class LimitCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_answers = &answers_;
    PsSetWarningDialog(Dialog);
    job_->colorFlags |= PS_COLOR_CHECK_PATHS | PS_COLOR_CHECK_FOUNTAINS;
    job_->psPathLimit = PS_LONG_PATH_POINTS;
    job_->dpiX = 300;
    job_->screenFrequency = 60;
    job_->fountainSteps = 256;
    Make();
  }
  void TearDown() override {
    PsSetWarningDialog(nullptr);
    g_answers = nullptr;
  }
  // The checker in front of a recording device, with the job's settings as they are now.
  void Make() {
    head_ = std::make_unique<COutputDevice>();
    behind_ = new Behind;
    checker_ = new CPsLimitCheckDevice(head_.get(), behind_, PsLimitParamsOf(job_.get()));
    head_->next = checker_;
  }
  // The codes of the warnings asked since the last call.
  std::vector<int32_t> Codes() {
    std::vector<int32_t> codes;
    for (const PsWarning& w : answers_.asked) codes.push_back(w.code);
    answers_.asked.clear();
    return codes;
  }
  // A path of `count` points, of two closed figures when `figures` is 2.
  void Path(int count, const FillDesc* fill, int figures = 1, RectL bounds = {0, kInch, kInch, 0}) {
    std::vector<PointL> points(size_t(count), PointL{0, 0});
    std::vector<uint8_t> types(size_t(count), NODE_LINE);
    types[0] = NODE_MOVE | NODE_CLOSED;
    types[size_t(count) - 1] |= NODE_CLOSED;
    if (figures == 2) {
      types[size_t(count / 2) - 1] |= NODE_CLOSED;
      types[size_t(count / 2)] = NODE_MOVE | NODE_CLOSED;
    }
    StyleRec style{};
    style.fill = const_cast<FillDesc*>(fill);
    head_->DrawPath(&style, uint16_t(count), points.data(), types.data(), &bounds, 0);
  }

  PsTestJob job_;
  Answers answers_;
  std::unique_ptr<COutputDevice> head_;
  Behind* behind_ = nullptr;
  CPsLimitCheckDevice* checker_ = nullptr;
};

FillDesc Fill(int kind) {
  FillDesc fill{};
  fill.kind = uint16_t(kind);
  return fill;
}

// A linear two-stop fountain between two colours.
FillDesc Fountain(const ColorRec& from, const ColorRec& to, int32_t angle = 0) {
  FillDesc fill{};
  fill.kind = FILL_DESC_FOUNTAIN;
  fill.fountain.type = FOUNTAIN_LINEAR;
  fill.fountain.angle = angle;
  fill.fountain.stopCount = 2;
  fill.fountain.stops[0] = {from, 0};
  fill.fountain.stops[1] = {to, 100};
  return fill;
}

const ColorRec kWhite = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0), kBlack = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100);

TEST_F(LimitCheckTest, PathsByFillSizeAndLimit) {
  // A fountain too short to band stands for the fills that go through a procedure.
  const FillDesc fountain = Fountain(kWhite, kBlack);
  const struct {
    const char* what;
    int kind, points, figures, limit;
    int32_t code;
  } cases[] = {
      {"plain at the limit", FILL_DESC_NONE, 1500, 1, 1500, PS_WARN_LONG_PATH},
      {"plain split by the limit", FILL_DESC_NONE, 1500, 1, 1499, 0},
      {"plain short", FILL_DESC_NONE, 1499, 1, 20000, 0},
      {"uniform", FILL_DESC_UNIFORM, 1600, 1, 2000, PS_WARN_LONG_PATH},
      {"fountain whole", FILL_DESC_FOUNTAIN, 901, 1, 901, PS_WARN_LONG_FILLED_PATH},
      {"fountain split", FILL_DESC_FOUNTAIN, 901, 1, 500, 0},
      {"fountain short", FILL_DESC_FOUNTAIN, 900, 1, 20000, 0},
      {"pattern, limit above 1500", FILL_DESC_PATTERN, 1000, 1, 1501, PS_WARN_LONG_FILLED_PATH},
      {"opaque texture", FILL_DESC_TEXTURE_OPAQUE, 901, 1, 1000, PS_WARN_LONG_FILLED_PATH},
      {"clip fill of two figures", FILL_DESC_TEXTURE, 20, 2, 1500, PS_WARN_CLIP_FILL_FIGURES},
      {"clip fill of one figure", FILL_DESC_TEXTURE_WHOLE, 20, 1, 1500, 0},
      {"long clip fill", FILL_DESC_TEXTURE, 2000, 1, 20000, 0},
  };
  for (const auto& c : cases) {
    job_->psPathLimit = c.limit;
    const FillDesc fill = c.kind == FILL_DESC_FOUNTAIN ? fountain : Fill(c.kind);
    Path(c.points, &fill, c.figures);
    EXPECT_EQ(Codes(), c.code ? std::vector<int32_t>{c.code} : std::vector<int32_t>{}) << c.what;
  }
  // Printed anyway, every one reached the target.
  EXPECT_EQ(behind_->calls.size(), std::size(cases));
}

TEST_F(LimitCheckTest, PathChecksOff) {
  for (uint32_t off : {PS_COLOR_CHECK_PATHS, PS_COLOR_CHECK_PATHS | PS_COLOR_CHECK_FOUNTAINS}) {
    job_->colorFlags &= ~off;
    Make();
    Path(1500, nullptr);
    EXPECT_TRUE(Codes().empty()) << off;
    job_->colorFlags |= off;
  }
  // Compressed image data leaves the path checks out too.
  job_->colorFlags |= COLOR_EXT_49;
  Make();
  Path(1500, nullptr);
  EXPECT_TRUE(Codes().empty());
}

TEST_F(LimitCheckTest, FountainBanding) {
  // 300 dpi at 60 lines gives cells of 5 x 5 dots: 25 levels over the whole range.
  ColorRec spot0 = ClrPlain(CLR_CATALOG, 0, 0, 0, 0), spot10 = spot0;
  ClrSetWord(&spot0, 0, 7);
  ClrSetWord(&spot10, 0, 7);
  ClrSetWord(&spot10, 2, 10);
  const RectL inch2{0, kInch / 2, 2 * kInch, 0}, inch1{0, kInch, kInch, 0};
  const struct {
    const char* what;
    FillDesc fill;
    RectL bounds;
    int steps, resolution;
    uint32_t flags;
    bool bands;
  } cases[] = {
      {"two inches across", Fountain(kWhite, kBlack), inch2, 0, 300, 0, true},
      {"one inch", Fountain(kWhite, kBlack), inch1, 0, 300, 0, false},
      {"two inches wide, run upwards", Fountain(kWhite, kBlack, 90000000), inch2, 0, 300, 0, false},
      {"the same spot, tints 0 and 10", Fountain(spot0, spot10), inch1, 0, 300, 0, true},
      {"the same spot, tints 0 and 10, finer dots", Fountain(spot0, spot10), inch1, 0, 2400, 0, false},
      {"one colour at both ends", Fountain(kBlack, kBlack), inch2, 0, 300, 0, false},
      {"ten steps", Fountain(kWhite, kBlack), inch1, 10, 2400, 0, true},
      {"ten steps, every grey level", Fountain(kWhite, kBlack), inch1, 10, 2400, PS_COLOR_ALL_GREY_LEVELS, false},
  };
  for (const auto& c : cases) {
    job_->dpiX = c.resolution;
    job_->colorFlags = (job_->colorFlags & ~PS_COLOR_ALL_GREY_LEVELS) | c.flags;
    Make();
    FillDesc fill = c.fill;
    fill.fountain.steps = int16_t(c.steps);
    EXPECT_EQ(checker_->PsFountainBands(&fill.fountain, &c.bounds), int(c.bands)) << c.what;
  }
  // Only plain linear blends of two stops are judged, and none inside a tile procedure.
  job_->dpiX = 300;
  Make();
  FillDesc fill = Fountain(kWhite, kBlack);
  ASSERT_EQ(checker_->PsFountainBands(&fill.fountain, &inch2), 1);
  fill.fountain.type = FOUNTAIN_RADIAL;
  EXPECT_EQ(checker_->PsFountainBands(&fill.fountain, &inch2), 0);
  fill = Fountain(kWhite, kBlack);
  fill.fountain.blend = 1;
  EXPECT_EQ(checker_->PsFountainBands(&fill.fountain, &inch2), 0);
  fill = Fountain(kWhite, kBlack);
  job_->outputState->procDepth = 1;
  EXPECT_EQ(checker_->PsFountainBands(&fill.fountain, &inch2), 0);
  job_->outputState->procDepth = 0;
  // A banding path warns with code 7 and, skipped, never reaches the target.
  answers_.button = PS_WARN_SKIP;
  Path(20, &fill, 1, inch2);
  EXPECT_EQ(Codes(), std::vector<int32_t>{PS_WARN_BANDING});
  EXPECT_TRUE(behind_->calls.empty());
}

// A skipped text group takes its characters and its end with it; the next group is drawn.
TEST_F(LimitCheckTest, ASkippedTextGroupDropsItsCharacters) {
  FillDesc texture = Fill(FILL_DESC_TEXTURE);
  StyleRec style{};
  style.fill = &texture;
  const RectL bounds{0, kInch, kInch, 0};
  const PointL at{0, 0};
  answers_.button = PS_WARN_SKIP;
  EXPECT_EQ(head_->BeginTextGroup(&style, nullptr, &bounds), RP_OK);
  EXPECT_EQ(head_->DrawCharCode('a', &at), RP_OK);
  EXPECT_EQ(head_->EndTextGroup(), RP_OK);
  EXPECT_EQ(Codes(), std::vector<int32_t>{PS_WARN_TEXT_CLIP_FILL});
  EXPECT_TRUE(behind_->calls.empty());
  head_->BeginTextGroup(nullptr, nullptr, &bounds);
  head_->DrawCharCode('b', &at);
  head_->EndTextGroup();
  EXPECT_EQ(behind_->calls, (std::vector<std::string>{"begin", "char", "end"}));
  EXPECT_TRUE(Codes().empty());
}

// An image under a clip of several figures warns while that clip is in force; a long clip warns
// without the choice to skip and still goes to the target.
TEST_F(LimitCheckTest, ClipsAndImages) {
  std::vector<uint8_t> types(10, NODE_LINE);
  types[0] = types[5] = NODE_MOVE | NODE_CLOSED;
  types[4] = types[9] = NODE_LINE | NODE_CLOSED;
  ClipShape two{};
  two.state = CLIP_POLYGON;
  two.count = 10;
  two.types = types.data();
  ClipShape one = two;
  one.count = 5;
  auto image = [&] {
    head_->DrawImage(nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, 0);
    return Codes();
  };
  EXPECT_TRUE(image().empty());
  EXPECT_EQ(head_->SetClipShape(&two), RP_OK);
  EXPECT_EQ(image(), std::vector<int32_t>{PS_WARN_IMAGE_IN_CLIP});
  head_->ResetClipShape();
  EXPECT_TRUE(image().empty());
  head_->SetClipShape(&one);
  EXPECT_TRUE(image().empty());
  // A clip the target refuses is not in force.
  behind_->clipAnswer = RP_NO_CLIP;
  head_->SetClipShape(&two);
  EXPECT_TRUE(image().empty());

  behind_->clipAnswer = RP_OK;
  std::vector<uint8_t> many(901, NODE_LINE);
  many[0] = NODE_MOVE | NODE_CLOSED;
  ClipShape longClip{};
  longClip.state = CLIP_POLYGON;
  longClip.count = 901;
  longClip.types = many.data();
  answers_.button = PS_WARN_SKIP;
  behind_->calls.clear();
  head_->SetClipShape(&longClip);
  ASSERT_EQ(answers_.asked.size(), 1u);
  EXPECT_EQ(answers_.asked[0].code, PS_WARN_LONG_CLIP);
  EXPECT_EQ(answers_.asked[0].skipAllowed, 0);
  EXPECT_EQ(behind_->calls, std::vector<std::string>{"clip"});
}

// "Do not ask again" takes the checker out of the chain after the object it was asked for.
TEST_F(LimitCheckTest, DoNotAskAgainRemovesTheChecker) {
  answers_.doNotAsk = true;
  answers_.button = PS_WARN_SKIP;
  Path(1500, nullptr);
  EXPECT_TRUE(job_->colorFlags & PS_COLOR_NO_MORE_WARNINGS);
  EXPECT_EQ(head_->next, behind_);
  EXPECT_TRUE(behind_->calls.empty()) << "the object asked about is skipped";
  Path(1500, nullptr);
  EXPECT_EQ(Codes(), std::vector<int32_t>{PS_WARN_LONG_PATH}) << "asked once only";
  EXPECT_EQ(behind_->calls, std::vector<std::string>{"path 1500"});
}

// Asked about a text group it skips, the checker stays until the group's end, so that none of
// its characters slip through.
TEST_F(LimitCheckTest, DoNotAskAgainOnASkippedTextGroup) {
  answers_.doNotAsk = true;
  answers_.button = PS_WARN_SKIP;
  FillDesc texture = Fill(FILL_DESC_TEXTURE);
  StyleRec style{};
  style.fill = &texture;
  const RectL bounds{0, kInch, kInch, 0};
  const PointL at{0, 0};
  head_->BeginTextGroup(&style, nullptr, &bounds);
  head_->DrawCharCode('a', &at);
  EXPECT_EQ(head_->next, checker_);
  head_->EndTextGroup();
  EXPECT_EQ(head_->next, behind_);
  EXPECT_TRUE(behind_->calls.empty());
}

// The PostScript target puts the checker in front of itself when the job asks for a check and
// goes to a printer, and the checker starts with warnings on.
TEST(PsLimitCheckChain, TheTargetInsertsTheChecker) {
  ASSERT_EQ(PsRegisterTarget(), 1);
  const struct {
    uint32_t flags;
    int mode;
    bool inserted;
  } cases[] = {{PS_COLOR_CHECK_PATHS, PRN_MODE_PASS_THROUGH, true},
               {PS_COLOR_CHECK_FOUNTAINS, PRN_MODE_PASS_THROUGH, true},
               {0, PRN_MODE_PASS_THROUGH, false},
               {PS_COLOR_CHECK_PATHS, PRN_MODE_FILE, false}};
  for (const auto& c : cases) {
    PsTestJob job;
    job->colorFlags = c.flags | PS_COLOR_NO_MORE_WARNINGS;
    PrnSetOutputMode(job.get(), c.mode);
    CDevicePipeline chain(PS_TARGET_TYPE, job.get());
    EXPECT_EQ(chain.StartChain(), 1);
    bool found = false;
    for (COutputDevice* d = chain.next; d; d = d->next) found |= dynamic_cast<CPsLimitCheckDevice*>(d) != nullptr;
    EXPECT_EQ(found, c.inserted) << c.flags << " mode " << c.mode;
    EXPECT_EQ(bool(job->colorFlags & PS_COLOR_NO_MORE_WARNINGS), !c.inserted);
    EXPECT_EQ(chain.StartChain(), 1);
    int checkers = 0;
    for (COutputDevice* d = chain.next; d; d = d->next) checkers += dynamic_cast<CPsLimitCheckDevice*>(d) != nullptr;
    EXPECT_EQ(checkers, int(c.inserted)) << "one checker only";
    PrnSetOutputMode(job.get(), PRN_MODE_FILE);
  }
}

}  // namespace
