// The message-box fixture with the temporary storage started, for cases that keep images in
// temporary files (stores, frames).
#pragma once
#include <gtest/gtest.h>

#include "foundation/temp_storage.h"
#include "tests/io/caught_boxes.h"

class StoredBoxes : public BoxesCaught {
 protected:
  void SetUp() override {
    BoxesCaught::SetUp();
    ASSERT_TRUE(TempStorageStartup());
  }
  void TearDown() override {
    TempStorageShutdown();
    BoxesCaught::TearDown();
  }
};
