// Progress sub-ranges: scaling a part's reports into the parent, nesting and cancelling.
#include "raster/progress.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct Reports {
  std::vector<std::pair<uint32_t, uint32_t>> seen;
  int answer = 1;
};

int Record(uint32_t done, uint32_t total, void* data) {
  auto* reports = static_cast<Reports*>(data);
  reports->seen.emplace_back(done, total);
  return reports->answer;
}

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = CtxCreate();
    ASSERT_NE(ctx_, nullptr);
    ctx_->progress = Record;
    ctx_->progressData = &reports_;
  }
  void TearDown() override { CtxFree(ctx_); }

  // What the parent sees when the operation running under the context reports.
  std::pair<uint32_t, uint32_t> Report(uint32_t done, uint32_t total) {
    reports_.seen.clear();
    ctx_->progress(done, total, ctx_->progressData);
    return reports_.seen.empty() ? std::make_pair(0u, 0u) : reports_.seen.back();
  }

  DrawContext* ctx_ = nullptr;
  Reports reports_;
};

TEST_F(Progress, PartsScaleIntoTheRange) {
  ProgressRange range;
  ImgProgressPush(&range, ctx_, 1, 4);
  EXPECT_EQ(ctx_->progress, &ImgProgressSubCallback);
  EXPECT_EQ(range.steps, 20);
  EXPECT_EQ(Report(10, 10), std::make_pair(128u, 512u));
  EXPECT_EQ(Report(5, 10), std::make_pair(64u, 512u));
  ImgProgressNextPart(&range, 1);
  EXPECT_EQ(Report(10, 10), std::make_pair(256u, 512u));
  ImgProgressLastPart(&range);
  EXPECT_EQ(range.part, 256u);
  EXPECT_EQ(Report(1, 2), std::make_pair(384u, 512u));

  // Pushing it again changes nothing; popping gives the context its callback back.
  ImgProgressPush(&range, ctx_, 3, 3);
  EXPECT_EQ(range.total, 512u);
  ImgProgressPop(&range, ctx_);
  EXPECT_EQ(ctx_->progress, &Record);
  EXPECT_EQ(ctx_->progressData, &reports_);
  ImgProgressPop(&range, ctx_);  // no longer current: nothing
  EXPECT_EQ(ctx_->progress, &Record);
}

TEST_F(Progress, NestedRangesAndCancel) {
  ProgressRange outer, inner;
  ImgProgressPush(&outer, ctx_, 2, 4);
  ImgProgressPush(&inner, ctx_, 1, 1);
  EXPECT_EQ(inner.steps, 10);  // the outer part's share of 20 steps
  EXPECT_EQ(Report(1, 2), std::make_pair(128u, 512u));  // half of the outer's first half
  reports_.answer = 0;
  EXPECT_EQ(ctx_->progress(1, 2, ctx_->progressData), 0);  // a stop passes through
  ImgProgressPop(&outer, ctx_);  // not the current range: nothing
  EXPECT_EQ(ctx_->progressData, &inner);
  ImgProgressPop(&inner, ctx_);
  ImgProgressPop(&outer, ctx_);
  EXPECT_EQ(ctx_->progress, &Record);
}

TEST_F(Progress, LargeAndEmptyReports) {
  ProgressRange range;
  ImgProgressPush(&range, ctx_, 1000000, 2000000);
  // part x done passes 32 bits; the share does not.
  EXPECT_EQ(Report(3000000, 4000000), std::make_pair(96000000u, 256000000u));
  EXPECT_EQ(Report(5, 0), std::make_pair(0u, 256000000u));
  ImgProgressPop(&range, ctx_);
}

TEST(ProgressWithoutCallback, NothingHappens) {
  DrawContext* ctx = CtxCreate();
  ASSERT_NE(ctx, nullptr);
  ProgressRange range = {};
  ImgProgressPush(&range, ctx, 1, 2);
  EXPECT_EQ(ctx->progress, nullptr);
  ImgProgressPush(&range, nullptr, 1, 2);
  CtxFree(ctx);
  range.parentCallback = nullptr;
  EXPECT_EQ(ImgProgressSubCallback(1, 2, &range), 1);
}

}  // namespace
