// A shown MDI frame base of 640 x 480 with docking on every side, over the framework's
// document tests, for the cases of the frame bases and of the bars.
#pragma once
#include "tests/framework/doc/doc_fixture.h"
#include "ui/frame/frame_base.h"

class FrameBaseTest : public DocTest {
 protected:
  explicit FrameBaseTest(const std::string& script = "") : DocTest(script) {}
  void SetUp() override {
    DocTest::SetUp();
    base_ = new CMDIFrameBase;
    ASSERT_TRUE(base_->LoadFrame(100));
    base_->MoveWindow(20, 20, 640, 480);
    base_->ShowWindow(SW_SHOW);
    base_->EnableDocking(CBRS_ALIGN_ANY);
    Pump();
  }
  void TearDown() override {
    if (base_ && IsWindow(base_->m_hWnd)) base_->DestroyWindow();
    DocTest::TearDown();
  }

  CMDIFrameBase* base_ = nullptr;
};
