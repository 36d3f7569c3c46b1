// A colour context of its own for the palette tests (no module started), palette files written
// into the installation's shared folder, and the stored forms of entries.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "color/cms_context.h"
#include "color/color_rec.h"

class PaletteTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A file of the shared folder.
  static std::string Path(const std::string& name);
  static void WriteShared(const std::string& name, const std::string& bytes);

  ColorContext context = {};
};

// The head of a packed file, an entry of the current form and one of the older form.
std::string Packed(int marker, int count);
std::string Current(const ColorRec& color, const std::string& name);
std::string Older(const ColorRec& color, const std::string& name);
