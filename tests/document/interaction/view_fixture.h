// What the interaction tests share: the resource module, the engine, a scratch tile cache and a
// framework application on the headless screen with its virtual clock; a document of a white
// RGB record shown in a plain view (a top-level window painted white) through a drawing context
// at a whole zoom, installed as the view's mapping; pixels of the view's client area.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "document/docclass/image_document.h"
#include "framework/doc/app.h"
#include "framework/doc/view.h"
#include "platform/gdi/surface.h"
#include "tests/raster/raster_test_util.h"

struct DrawContext;
struct DocRecord;

namespace interaction_test {

class CPlainView : public CView {
  DECLARE_DYNCREATE(CPlainView)
 public:
  void OnDraw(CDC* dc) override;
};

class ViewTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A document of a white w x h record in a view of the client size, mapped at `zoom` : 1.
  void Show(int32_t w, int32_t h, int32_t clientW, int32_t clientH, int32_t zoom = 1);
  // The waiting messages, paints included.
  static void Pump();
  // Time passes on the virtual clock and the timers that became due run.
  static void Advance(DWORD ms);
  Surface Client() const;
  uint32_t PixelAt(int x, int y) const;
  // How many pixels of the client area have the colour (0xRRGGBB).
  int Count(uint32_t colour) const;

  ScratchTileCache cache_;
  std::unique_ptr<CWinApp> app_;
  CImageDocument* doc_ = nullptr;
  DocRecord* record_ = nullptr;
  CPlainView* view_ = nullptr;
  DrawContext* ctx_ = nullptr;
};

// The view's context, for the interaction hooks.
DrawContext* ViewContextOf(CView* view);

}  // namespace interaction_test
