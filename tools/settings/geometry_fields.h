// The property bar's number fields of document geometry: the crop tool's rectangle (position
// and size) and the pick tools' transform values of their settings page. Values are kept in
// pixels and shown in the document's measuring units (a resolution of 0 counting as 72 dots
// per inch), and read back rounded to whole pixels, halves away from zero. A crop rectangle
// typed on the bar stays inside the image and at least one pixel each way.
#pragma once
#include "raster/rect.h"
#include "tools/settings/tool_fields.h"

struct DocRecord;
class CImageDocument;

inline constexpr int RESOLUTION_72_DPI = 2834646;
// The units a length field offers (UnitGetList).
inline constexpr int UNIT_LIST_LENGTHS = 2;

// The active document when it has its record, else null.
CImageDocument* FieldsDocument();

// The crop tool's pairs. Their values are read from the fields, rounded, by Store.
class CCropFields : public CToolFields {
 public:
  CCropFields(int iconRow, int firstColumn, int secondColumn);
  void SetLimits() override;
  bool Active(int n) const override;
  void Refresh() override;
  FieldTail Tail(int) const override { return FieldTail::Plain; }

  int lastGeneration = 0;
};

class CCropPositionFields : public CCropFields {
 public:
  CCropPositionFields() : CCropFields(0, 5, 6) {}
  int Shown(int n) const override;
  void Store(int n, int value) override;
};

class CCropSizeFields : public CCropFields {
 public:
  CCropSizeFields() : CCropFields(0, 1, 2) {}
  int Shown(int n) const override;
  void Store(int n, int value) override;
};

// The pick tools' position, rotation centre, scale, size or skew, by their transform page.
class CTransformFields : public CToolFields {
 public:
  CTransformFields();
  void SetLimits() override;
  bool Active(int n) const override;
  void Refresh() override;
  int Shown(int n) const override;
  void Store(int n, int value) override;
  FieldTail Tail(int) const override { return FieldTail::Quiet; }

  int lastPage = -1;
  int lastTool = -1;

 private:
  // The selection's bounds: the selected objects' for the object pick tool, the mask's for
  // the mask pick tool; false without.
  bool Selection(RectL* rect) const;
  void ResetPage(int page);
};

CBarItem* CreateCropPositionFields();
CBarItem* CreateCropSizeFields();
CBarItem* CreateTransformFields();
