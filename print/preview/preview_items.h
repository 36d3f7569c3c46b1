// The print preview's entries: one side of one printed sheet, with the plate shown on it and
// the pages placed on it. The navigation list holds what the user steps through (one entry a
// sheet side, or one a printing plate of each side when all plates are shown); the plate list
// holds every printing plate of every side. Both are filled from the job and own their entries.
#pragma once
#include <cstdint>

#include "framework/core/array.h"
#include "framework/core/object.h"

class CPrintPreview;
struct PrintJob;

// Plate modes of an entry: 0 to 9 a process or six-colour plate, then these.
enum : int32_t { PVI_SPOT_PLATE = 10, PVI_COMPOSITE = 11 };

class CPreviewItem : public CFwObject {
 public:
  int32_t sheet = 0;
  int32_t side = 0;  // 0 front, 1 back
  int32_t plateMode = 0;
  int32_t plateNumber = 0;  // spot plates: the index in the job's plate list
  int32_t ordinal = 0;      // printing plates of the same sheet side before this one
  CPrintPreview* preview = nullptr;
  CArray<int32_t, int32_t> pages;  // the job's page numbers, in placement order
};

class CPreviewItemList : public CPtrArray {
 public:
  CPreviewItemList() = default;
  CPreviewItemList(const CPreviewItemList&) = delete;
  CPreviewItemList& operator=(const CPreviewItemList&) = delete;
  ~CPreviewItemList() override { Clear(); }

  // Stores the preview and the job it shows, then fills the list.
  void Attach(CPrintPreview* preview, PrintJob* job);
  // Rebuilds the entries from the job's sheets and plates.
  virtual void Fill();
  virtual int32_t CurrentPlateNumber() const = 0;
  virtual int32_t CurrentPlateMode() const = 0;
  virtual int ShowsAllPlates() const = 0;

  // Deletes every entry, from the last to the first.
  void Clear();
  CPreviewItem* Item(INT_PTR index) const { return static_cast<CPreviewItem*>(GetAt(index)); }
  // The first entry with exactly these values, or -1.
  INT_PTR Find(int32_t sheet, int32_t plateNumber, int32_t side) const;
  // -1 for an empty list; else Find, failing that the first entry of that sheet side when the
  // job shows all plates, else 0.
  INT_PTR FindNearest(int32_t sheet, int32_t plateNumber, int32_t side) const;
  // The lowest and highest page number of any entry; -1 and -1 when there is none.
  void GetPageRange(int32_t* lowest, int32_t* highest) const;
  // The sheet of the first entry holding the page, with its side; -1 when none does.
  int32_t FindPage(int32_t page, int32_t* side) const;
  // The first entry of that sheet side, or -1.
  INT_PTR FindSheetSide(int32_t sheet, int32_t side) const;
  // The entry at `*position`, moving `*position` to the next entry of the same sheet side (-1
  // when there is none); null for position -1.
  CPreviewItem* NextOfSheetSide(INT_PTR* position) const;
  // The printing plates of that sheet side as the last fill counted them; 0 when unknown.
  int32_t PlateCount(int32_t sheet, int32_t side) const;

  CPrintPreview* preview = nullptr;
  PrintJob* job = nullptr;

 protected:
  // Adds the entry of one plate of a sheet side when it is shown, and counts it when it prints.
  void AddPlateEntry(int32_t sheet, int32_t side, int32_t number, int32_t mode, int32_t* count,
                     const CArray<int32_t, int32_t>& pages);

  CArray<int32_t, int32_t> sheetPlateCounts;  // by sheet x 2 + side
};

// What the user steps through: the job's plate and plate field choose what is shown.
class CPreviewNavList : public CPreviewItemList {
 public:
  int32_t CurrentPlateNumber() const override;
  int32_t CurrentPlateMode() const override;
  int ShowsAllPlates() const override;
};

// Every printing plate of every sheet side; filled only while the job prints separations.
class CPreviewAuxList : public CPreviewItemList {
 public:
  void Fill() override;
  int32_t CurrentPlateNumber() const override { return 0; }
  int32_t CurrentPlateMode() const override { return 0; }
  int ShowsAllPlates() const override { return 1; }
};
