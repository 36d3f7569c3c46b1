// The mask tools' road: a 100 x 100 grey document in a window, the mask mode chosen by the case,
// and the user's drags and clicks over image pixels.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/command_recorder.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "raster/pixel.h"
#include "tests/ui/shell/app/tool_road.h"
#include "tools/mask_tool_base.h"
#include "ui/shell/accessors.h"
#include "ui/shell/document_commands.h"
#include "ui/shell/image_app.h"
#include "ui/shell/tools.h"

inline const ColorRec kGrey = ClrPlain(CLR_RGB, 128, 128, 128, 0);

// The history's last call: its dispatch id and its integer arguments.
inline std::vector<int32_t> LastCall(CImageDocument* doc) {
  return RecordedCall(doc->history->GetList().GetTail());
}

class MaskTools : public ToolRoad {
 protected:
  void SetUp() override {
    ToolRoad::SetUp();
    HeadlessClockStart(10000);
    Open(100, 100, kGrey);
    doc_ = app_->GetActiveDocument();
    ASSERT_NE(doc_, nullptr);
    Mode(33275);
  }
  void TearDown() override {
    Mode(33275);
    HeadlessClockStop();
    ToolRoad::TearDown();
  }
  void Mode(int mode) { g_maskFromObjectsMode = mode; }
  DocRecord* Record() const { return doc_->record; }
  CMaskToolBase* Tool() { return static_cast<CMaskToolBase*>(GetCurrentTool()); }
  // The mask's value at an image pixel; -1 without mask.
  int MaskAt(int x, int y) const {
    if (!Record()->mask) return -1;
    ColorRec c = {};
    ImgGetPixel(&c, Record()->mask, x, y);
    return c.comp[0];
  }
  // Every pixel's mask value, row by row.
  std::vector<int> Levels() const {
    std::vector<int> levels;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) levels.push_back(MaskAt(x, y));
    return levels;
  }
  int MaskCount() const {
    int n = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) n += MaskAt(x, y) > 0;
    return n;
  }
  // The base image's pixel, and all its pixels' red, green and blue row by row.
  ColorRec Pixel(int x, int y) const {
    ColorRec c = {};
    ImgGetPixel(&c, Record()->objects->bitmap, x, y);
    return c;
  }
  std::vector<uint8_t> Pixels() const {
    std::vector<uint8_t> out;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const ColorRec c = Pixel(x, y);
        out.insert(out.end(), {c.comp[0], c.comp[1], c.comp[2]});
      }
    return out;
  }
  // The view point over an image pixel.
  POINT Over(int x, int y) const {
    POINT device, image = {x, y};
    CtxImageToDevice(&device, view_->m_ctx, &image);
    return device;
  }
  // A left-button drag between the view points of two image pixels.
  void Drag(POINT from, POINT to) {
    const POINT a = Over(from.x, from.y), b = Over(to.x, to.y);
    // Apart in time, so that two clicks at one place make no double click.
    HeadlessClockAdvance(1000);
    MoveTo(a.x, a.y);
    Button(1, true);
    MoveTo((a.x + b.x) / 2, (a.y + b.y) / 2);
    MoveTo(b.x, b.y);
    Button(1, false);
  }
  void Click(POINT at) { Drag(at, at); }
  // A click over an image pixel, apart in time from the one before.
  void ClickAt(POINT p) {
    HeadlessClockAdvance(1000);
    const POINT a = Over(p.x, p.y);
    MoveTo(a.x, a.y);
    Button(1, true);
    Button(1, false);
  }
  // The double click that ends a figure or closes an outline where the pointer is.
  void Close() {
    CToolBase* tool = GetCurrentTool();
    const POINT at = tool->m_curDevice;
    tool->ViewDoubleClick(MK_LBUTTON, at.x, at.y);
    tool->ViewLButtonUp(0, at.x, at.y);
    Pump();
  }
  // A copy of the history's entries from `first` on.
  std::unique_ptr<CCommandHistory> Script(INT_PTR first) const {
    auto script = std::make_unique<CCommandHistory>(AutoMethodTypeInfo(), "calls");
    for (INT_PTR i = first; i < doc_->history->GetCount(); ++i)
      script->GetList().AddTail(new CHistoryEntry(*doc_->history->EntryAt(i)));
    return script;
  }
  // The script played on the document and its view through a server of the program's own;
  // whether it played through, the failing call in `failure` when not.
  bool Replay(CCommandHistory& script, ReplayFailure* failure) {
    CAutomationServer* server = AutoServerCreate();
    if (server == nullptr) {
      ADD_FAILURE() << "no automation server";
      return false;
    }
    server->SetDocument(doc_);
    server->SetView(view_);
    server->SetExternal(0);
    const ReplayPolicy any = {nullptr, [](DISPID) { return true; }};
    const bool played =
        CCommandRecorder::Replay(script.GetList(), server->GetIDispatch(FALSE), any, failure);
    server->GetIDispatch(FALSE)->Release();
    Pump();
    return played;
  }
  void PlayBack(CCommandHistory& script) {
    ReplayFailure failure;
    EXPECT_TRUE(Replay(script, &failure))
        << failure.id << " " << (const char*)failure.description;
  }
  void Select(int toolId) {
    app_->SelectTool(toolId);
    Pump();
  }

  CImageDocument* doc_ = nullptr;
};
