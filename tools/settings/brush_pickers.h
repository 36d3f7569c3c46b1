// The property bar's two brush pickers: the brush library's entries drawn as their nibs, a
// choice copied into the tool state; and the variants of the current brush family drawn from
// the family's strip, a choice made the tool's variant as its sub-tool command does. The
// instances of a class share one library or one nib collection, made by the first set-up and
// freed with the last instance. GUI thread only.
#pragma once
#include "platform/base/types.h"
#include "tools/settings/brush_library_list.h"
#include "tools/settings/prop_bar_state.h"
#include "ui/controls/bar/bar_buttons.h"

class CBrushLibrary;

// The variants offered for the current brush family, as the family's page keeps them.
struct NibCollection {
  UINT stripId;  // the family's strip bitmap
  int currentVariant;
  int variantCount;
  int recent[PROP_BAR_RECENT_VARIANTS];
  int family;  // the tool it was loaded for
};

class CBrushLibraryPicker : public CBarButtons {
  DECLARE_DYNAMIC(CBrushLibraryPicker)
 public:
  CBrushLibraryPicker();
  ~CBrushLibraryPicker() override;

  void SetUp() override;
  void DrawCell(HDC dc, int index, const RECT& rect) override;
  // The tool state's brush.
  void DrawFace(HDC dc, const RECT& rect) override;
  // The entry becomes the tool state's brush and the entry shown selected.
  void OnChoose(int index) override;
  // Reopens a changed library, takes its count and selects the entry the shared state names
  // (cut to the last one) when the tool's brush or that entry changed.
  void Refresh() override;

  // The library the instances share; null before the first set-up or when it cannot be made.
  static CBrushLibrary* Library() { return library_; }
  static int Instances() { return instances_; }

 private:
  // What the last update saw: the tool, its size, roundness, angle, shape, transparency,
  // softness and the library entry index.
  int seen_[8] = {0, 0, 0, 0, 0, 0, 0, -1};
  BrushLibraryListCtx draw_ = {nullptr, 1, nullptr};

  static inline CBrushLibrary* library_ = nullptr;
  static inline int instances_ = 0;
};

class CBrushVariantPicker : public CBarButtons {
  DECLARE_DYNAMIC(CBrushVariantPicker)
 public:
  CBrushVariantPicker();
  ~CBrushVariantPicker() override;

  void SetUp() override;
  void DrawCell(HDC dc, int index, const RECT& rect) override;
  // The collection's current variant.
  void DrawFace(HDC dc, const RECT& rect) override;
  void OnChoose(int index) override;
  // While a brush family is current: the collection reloaded for another family, the count
  // taken on a tool change, the tool's variant selected when it changed.
  void Refresh() override;
  // A brush family's cell is its variant's sub-tool command, except while customising.
  UINT GetCommandId() const override;
  // The tip part of the cell's sub-tool command string; nothing for other tools.
  void GetItemText(int index, CString& text) override;

  // The collection the instances share; null before the first set-up.
  static const NibCollection* Collection() { return collection_; }
  static int Instances() { return instances_; }

 private:
  // The collection for `tool`: its strip, its variants and recent ones as the shared state
  // holds them after loading, and a thumbnail slot a variant.
  static void Load(int tool);

  int seenTool_ = 0;
  int seenVariant_ = 0;

  static inline NibCollection* collection_ = nullptr;
  static inline int instances_ = 0;
};

CBarItem* CreateBrushLibraryPicker();
CBarItem* CreateBrushVariantPicker();
