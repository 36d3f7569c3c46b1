// The render tests' 32 x 32 white memory DC at the identity mapping, with the engine started
// and a GDI target's data on it.
#pragma once
#include <gtest/gtest.h>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "render/dev/dev_calls.h"
#include "render/rp_engine.h"
#include "render/targets/gdi_target_data.h"

class WhiteDcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RpEngineStart());
    rec = DevCreateCompatibleDC(nullptr);
    ASSERT_NE(rec, nullptr);
    bitmap = CreateBitmap(32, 32, 1, 32, nullptr);
    old = SelectObject(rec->dc, bitmap);
    PatBlt(rec->dc, 0, 0, 32, 32, WHITENESS);
    data.device = rec;
    data.flatness = 1;
  }
  void TearDown() override {
    SelectObject(rec->dc, old);
    DeleteObject(bitmap);
    DevDeleteDC(rec);
    RpEngineStop();
  }
  COLORREF At(int x, int y) { return GetPixel(rec->dc, x, y); }

  DevRecord* rec = nullptr;
  HBITMAP bitmap = 0;
  HGDIOBJ old = 0;
  GdiTargetData data = {};
};
