// The road of the tools: the main road's application with one document window open on a record
// of the case's own, the pointer and keys injected as the user moves and presses them, and a
// tool that notes each operation the view's input reaches.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "automation/command_history.h"
#include "document/doc_record.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/surface.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "raster/draw_context.h"
#include "raster/view_map.h"
#include "tools/paint_tool_base.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"

// Notes the operations of the protocol, each as its name (with the code of an action), and
// answers actions with `handles`.
class CNotingTool : public CToolBase {
 public:
  void OnTrack(POINT* start, POINT* previous, POINT* current) override {
    log.push_back("track");
    CToolBase::OnTrack(start, previous, current);
  }
  void OnActionFeedback(int code) override {
    log.push_back("feedback " + std::to_string(code));
    CToolBase::OnActionFeedback(code);
  }
  int OnAction(int code) override {
    log.push_back("action " + std::to_string(code));
    codes.push_back(code);
    return handles;
  }
  void StartAtImagePoint(POINT point) override {
    log.push_back("start");
    CToolBase::StartAtImagePoint(point);
  }
  void MoveToImagePoint(POINT point) override {
    log.push_back("move");
    CToolBase::MoveToImagePoint(point);
  }
  void EndImagePoints() override {
    log.push_back("end");
    CToolBase::EndImagePoints();
  }

  std::vector<std::string> log;
  std::vector<int> codes;  // the action codes alone
  int handles = 0;
};

class ToolRoad : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    ASSERT_TRUE(Start());
    Pump();
  }
  // A document window on a width x height image of one colour, at the zoom device : image.
  void Open(int32_t width, int32_t height, const ColorRec& colour, int device = 1, int image = 1) {
    ImageHeader* bitmap = ImgCreate(1, width, height, RES_96DPI, RES_96DPI, 2, &colour, nullptr);
    DocRecord* record = DocFromBitmap(bitmap);
    DocSetFileName(record, "tools.png");
    ASSERT_EQ(OpenDocWindow(record), 1);
    view_ = ActiveImageView();
    ASSERT_NE(view_, nullptr);
    if (device != 1 || image != 1) SetZoom(view_, device, image, nullptr);
    Pump();
  }
  // `tool` in place of the current one, attached to the view.
  template <class Tool>
  Tool* InstallTool(Tool* tool) {
    delete app_->m_currentTool;
    app_->m_currentTool = tool;
    tool->OnApplyState(GetToolState());
    tool->OnAttachView(view_);
    return tool;
  }
  CNotingTool* InstallNotingTool() { return InstallTool(new CNotingTool); }
  POINT OnScreen(int x, int y) const {
    POINT p = {x, y};
    ::ClientToScreen(view_->m_hWnd, &p);
    return p;
  }
  // The pointer to a point of the view's client area, and the messages handled.
  void MoveTo(int x, int y) {
    const POINT p = OnScreen(x, y);
    HeadlessMouseMove(p.x, p.y);
    Pump();
  }
  void Button(int button, bool down) {
    HeadlessButton(button, down);
    Pump();
  }
  void Key(UINT vk, bool down) {
    HeadlessKey(vk, down);
    Pump();
  }
  RECT Client() const {
    RECT r;
    view_->GetClientRect(&r);
    return r;
  }
  bool Captured() const { return ::GetCapture() == view_->m_hWnd; }
  // The image pixel under a point of the view.
  POINT PixelUnder(int x, int y) const {
    POINT image, device = {x, y};
    CtxDeviceToImage(&image, view_->m_ctx, &device);
    return image;
  }

  CImageView* view_ = nullptr;
};

// The tool state's nib made round, of the size and softness, 25 % spacing, one bristle, with no
// scatter, texture, airbrush, fade or jitter.
inline void RoundNib(ToolState* s, int size, int softness) {
  ToolStateSetSize(s, size);
  s->nib.roundness = 100;
  s->nib.nibShape = 0;
  s->nib.softness = softness;
  s->nib.spacing = 25;
  s->nib.bristles = 1;
  s->nib.scatter = 0;
  s->nib.textureCoreDepth = s->nib.textureEdgeDepth = 0;
  s->nib.airbrushOn = 0;
  s->nib.fade = 0;
  s->value1 = s->value2 = s->value3 = 0;
}

// The tool road on the virtual clock, started at 10 000 ms, so that strokes and waits take the
// times the cases give.
class ClockedToolRoad : public ToolRoad {
 protected:
  void SetUp() override {
    ToolRoad::SetUp();
    HeadlessClockStart(10000);
  }
  void TearDown() override {
    HeadlessClockStop();
    ToolRoad::TearDown();
  }
};

// A recorded call as its dispatch id followed by its integer arguments (0 for any other kind).
inline std::vector<int32_t> RecordedCall(const CRecordedCommand* entry) {
  std::vector<int32_t> call = {int32_t(entry->DispatchId())};
  for (UINT i = 0; i < entry->ArgumentCount(); ++i) {
    VARIANT v;
    VariantInit(&v);
    entry->GetArgument(i, &v);
    call.push_back(v.vt == VT_I4 ? v.lVal : 0);
    VariantClear(&v);
  }
  return call;
}

// The screen's pixels inside the view.
inline std::vector<uint32_t> ViewPixels(CImageView* view) {
  Surface screen;
  if (!HeadlessScreenshot(&screen)) return {};
  RECT r;
  view->GetClientRect(&r);
  ::ClientToScreen(view->m_hWnd, reinterpret_cast<POINT*>(&r.left));
  ::ClientToScreen(view->m_hWnd, reinterpret_cast<POINT*>(&r.right));
  std::vector<uint32_t> out;
  for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, screen.height); ++y)
    for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, screen.width); ++x)
      out.push_back(SurfaceRow(screen, y)[x] & 0xFFFFFF);
  return out;
}
