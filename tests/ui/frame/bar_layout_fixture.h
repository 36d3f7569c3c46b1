// The bar layouts' cases: the toolbars' frame over a settings folder of the case's own, the
// layout store's messages noted instead of shown, a UI manager with the version layers (today's
// with a translation table, version 5's with built-in layout 100) and streams written by hand
// in any of the four versions, for files and for the resource module's built-in layouts.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/menus/ui_manager.h"

// Kinds of the cases beside the toolbar fixture's: a plain item (whose stored data is shorter
// than a button's), and commands the translation carries over.
inline constexpr UINT CMD_PLAIN = 41031;
inline constexpr UINT PANE_FIVE = 5, PANE_SIX = 6;  // panes of the old pane-bar record
inline constexpr UINT OLD_REMOVED = 41050, OLD_MOVED = 41051;
// The registered toolbar the built-in layout of version 5 (resource 100) holds, with A, B, D.
inline constexpr int BAR_STANDARD = 201;

// Bytes of a layout stream, little-endian as the archive writes them.
struct StreamBytes {
  std::string bytes;
  StreamBytes& I32(int32_t value);
  StreamBytes& Str(const std::string& text);
  StreamBytes& Header(const std::string& name, uint32_t key, int version,
                      const std::string& application = "Limner");
};

// A toolbar record of an old version (5, 12 or 20) as those versions wrote it; items are
// command ids (0 a separator) with the data a button or a separator had then.
struct OldRecord {
  int visible = 1;
  int barId = 0;
  int sizeCode = 0;  // version 5
  int width = 24, height = 22;
  std::string name = "Old";
  int prevSide = 1, side = 2;
  RECT dockedRect = {0, 0, 0, 0};
  POINT floatPoint = {0, 0};
  int flagValues[5] = {1, 0, 0, 0, 0};  // built-in, fixed, 4, 8, multi-set
  std::vector<UINT> items;
};
void WriteOldRecord(StreamBytes& out, int version, const OldRecord& record);
// One item as version 30 stores it, with its default data.
void WriteItem30(StreamBytes& out, UINT id);
// A version-30 toolbar record docked at the top with one set of `items`.
void WriteRecord30(StreamBytes& out, int barId, UINT flags, const std::vector<UINT>& items);
// A version-30 record of a multi-set toolbar (flags gain TBD_MULTISET) with its sets by key.
void WriteMultiSetRecord30(StreamBytes& out, int barId, UINT flags,
                           const std::vector<std::pair<int, std::vector<UINT>>>& sets);
// A whole old toolbar stream.
std::string OldToolbarStream(int version, const std::vector<OldRecord>& records);
// The bytes as a resource script's data block of the layout type.
std::string LayoutResource(UINT id, const std::string& bytes);

class BarLayoutTest : public ToolbarTest {
 protected:
  explicit BarLayoutTest(const std::string& extra = "");
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path LayoutPath(const char* base) const;
  void WriteLayout(const char* base, const std::string& bytes) const;
  std::string ReadLayout(const char* base) const;
  // A second frame like the fixture's, for loading what the first one saved.
  CMDIFrameBase* NewFrame();
  // The program's toolbars of the frame in list order.
  static std::vector<CAppToolbar*> Bars(CFrameWnd* frame);
  // The commands of the bar's current set (0 for separators).
  static std::vector<UINT> Commands(CAppToolbar* bar, int context = 0);

  CUIManager ui_;
  std::filesystem::path root_;
  std::vector<std::string> reports_;
  std::vector<HWND> frames_;  // by handle: a case may destroy a frame, which deletes it
};
