// The property bar's number fields of the current tool's settings: groups of one or two unit
// spin fields that show a tool-state value at idle time and write it back when a field takes a
// new value (from its arrows, or typed text committed by Enter or the loss of the focus),
// truncated to a whole number, then tell the tool and the panels. Each group compares the tool
// state with its own fields, greying them out when the current tool does not use them. The bar
// owns each group.
#pragma once
#include <cmath>

#include "ui/controls/bar/bar_field_group.h"

struct ToolState;

inline constexpr int TOOL_FIELD_1 = 100;  // the first field's window id
inline constexpr int TOOL_FIELD_2 = 101;

// A field whose five change events reach its group as WM_COMMAND (event code 1..5, its id).
class CToolUnitSpin : public CBarUnitSpin {
 public:
  void NotifyChange() override { NotifyParent(1); }
  void BeginStep() override { NotifyParent(2); }
  void EndChange() override { NotifyParent(3); }
  void BeginKey() override { NotifyParent(4); }
  void UnitChanged() override { NotifyParent(5); }
};

// What an apply runs after it wrote the tool state.
enum class FieldTail {
  Plain,       // the tool refreshed, the panels told
  Quiet,       // the panels told
  Brush,       // a brush-family brush no longer matches its named brush, then as Plain
  BrushIndex,  // a brush-family brush leaves its named brush unless one is being announced
};
// Runs the tail.
void RunFieldTail(FieldTail tail);

// A group of `count` fields (ids 100 and 101).
class CToolFields : public CBarFieldGroup {
 public:
  struct Limits {
    double min, max, step;  // step 0: the field's own choice
  };
  CToolFields(int count, int width, uint32_t style);

  // Makes the window and the fields, then sets the limits.
  void Attach(CAppToolbar* bar, HFONT font) override;
  CUnitSpinWnd* CreateField(int n) override;
  // The loss of the focus takes the typed text.
  void FieldKillFocus(int n) override;
  // A field's new value is applied, then the bar hears of it.
  void FieldCode1(int n) override;
  // Enter on the bar takes the typed text, Esc shows the values again.
  void Commit() override { CommitEdits(); }
  void Cancel() override { RevertEdits(); }
  void Refresh() override;

  CUnitSpinWnd* Field(int n) const { return n == 1 ? firstField : n == 2 ? secondField : nullptr; }
  // The field's value in the group's unit for it, as read, and truncated toward zero.
  double Raw(int n) const;
  int Value(int n) const { return int(std::trunc(Raw(n))); }
  // The item shown or hidden on the bar.
  using CBarFieldGroup::Show;
  // Shows `v` (in the group's unit for the field) when the field shows something else.
  void Show(int n, double v);
  // Sets `v` even when the field shows it already (typed text gives way).
  void Put(int n, double v);
  void SetDisabled(int n, bool disabled);
  void SetIcon(int n, int row, int column);
  void SetLabel(int n, UINT stringId);
  void SetFieldLimits(int n, Limits limits);

  // Sets every field's limits once the fields exist.
  virtual void SetLimits();
  // Whether the group acts now; `n` 0 asks for the update, 1 or 2 for that field's apply.
  virtual bool Active(int n) const = 0;
  // Per-tool limits, at every update while active.
  virtual void UpdateLimits() {}
  // Whether field n can be edited while the group is active.
  virtual bool FieldEnabled(int) const { return true; }
  // What field n shows now.
  virtual int Shown(int n) const = 0;
  // Writes field n's value.
  virtual void Apply(int n);
  virtual void Store(int n, int value) = 0;
  virtual FieldTail Tail(int n) const = 0;

 protected:
  Limits limits_[2] = {{0, 100, 0}, {0, 100, 0}};
  int units_[2] = {SPIN_INTERNAL, SPIN_INTERNAL};  // what values are given in
  int count_;
  bool putAlways_ = false;  // the update sets the fields without comparing
};

// One tool-state value, shown through a conversion.
struct ToolFieldValue {
  int (*get)(const ToolState*);
  void (*set)(ToolState*, int);
  bool inverted = false;  // shows 100 - x and stores 100 - the field
};

// The two-field groups that show two tool-state values under one condition.
class CToolValuePair : public CToolFields {
 public:
  struct Spec {
    int width;
    int icons[2][2];  // (row, column) of each field
    Limits limits[2];
    bool (*active)();
    ToolFieldValue values[2];
    FieldTail tails[2] = {FieldTail::Brush, FieldTail::Brush};
    bool updateOnly = false;  // the applies write without testing the condition
  };
  explicit CToolValuePair(const Spec& spec);
  bool Active(int n) const override;
  int Shown(int n) const override;
  void Store(int n, int value) override;
  FieldTail Tail(int n) const override { return spec_.tails[n - 1]; }

 protected:
  const Spec& spec_;
};

// Transparency (0..99) and softness of the nib tools.
class CAttr7102Attr7122Fields : public CToolValuePair {
 public:
  CAttr7102Attr7122Fields();
  // Both for the painting nib tools; the first field for the painting tools, the second for
  // the nib tools but the curve.
  bool Active(int n) const override;
};

// The nib's angle and roundness.
class CAttr7109Attr7108Fields : public CToolValuePair {
 public:
  CAttr7109Attr7108Fields();
};

// The nib's angle and transparency.
class CAttr7109Attr7102Fields : public CToolValuePair {
 public:
  CAttr7109Attr7102Fields();
};

// The nib's size and roundness.
class CSizeAttr7108Fields : public CToolValuePair {
 public:
  CSizeAttr7108Fields();
};

// The brush families' roundness and softness.
class CAttr7108Attr7122Fields : public CToolValuePair {
 public:
  CAttr7108Attr7122Fields();
};

// The size and transparency of the shape tools and the two stamps; a size of 0 is stored as 1
// for an unfilled shape.
class CSizeAttr7102Fields : public CToolValuePair {
 public:
  CSizeAttr7102Fields();
  void Store(int n, int value) override;
};

// The painting tools' transparency; the fill tool keeps it as 0..255 and shows it as 0..99.
class CAttr7102Field : public CToolFields {
 public:
  CAttr7102Field();
  bool Active(int) const override;
  int Shown(int) const override;
  void Store(int, int value) override;
  FieldTail Tail(int) const override { return FieldTail::Brush; }
};

// The shape tools' pen width: 1..999 for the line, 0..100 for the others; a width of 0 is
// stored as 1 for an unfilled shape.
class CShapeWidthField : public CToolFields {
 public:
  CShapeWidthField();
  bool Active(int) const override;
  void UpdateLimits() override;
  int Shown(int) const override;
  void Store(int, int value) override;
  FieldTail Tail(int) const override { return FieldTail::Plain; }

  int lastTool = -1;
};

// The brush amount of the brush families in one field of a group: the airbrush rate while the
// airbrush is on, else the effect brush's amount, whose range follows its variant; greyed out
// showing 0 otherwise.
struct BrushAmount {
  struct Range {
    bool enabled;
    int min, max, chars;
  };
  // The range the amount has now.
  static Range AmountRange(const ToolState* state);
  // Sets the field's range when the tool or the variant changed since the last time.
  void UpdateLimits(CUnitSpinWnd* field);
  int Shown() const;
  static void Store(int value);

  int lastTool = -1;
  int lastVariant = 0;
  int amountEnabled = 1;
};

class CBrushAmountField : public CToolFields {
 public:
  CBrushAmountField();
  bool Active(int) const override;
  void UpdateLimits() override { amount.UpdateLimits(Field(1)); }
  int Shown(int) const override { return amount.Shown(); }
  void Store(int, int value) override { BrushAmount::Store(value); }
  FieldTail Tail(int) const override { return FieldTail::Brush; }
  bool FieldEnabled(int) const override { return amount.amountEnabled != 0; }

  BrushAmount amount;
};

// A pair whose field `amountField` is the brush amount, for the brush families.
class CAmountPair : public CToolValuePair {
 public:
  CAmountPair(const Spec& spec, int amountField);
  void UpdateLimits() override { amount.UpdateLimits(Field(amountField_)); }
  bool FieldEnabled(int n) const override { return n != amountField_ || amount.amountEnabled; }
  int Shown(int n) const override;
  void Store(int n, int value) override;

  BrushAmount amount;

 private:
  int amountField_;
};

// The brush's size and amount, the amount and softness.
class CSizeAmountFields : public CAmountPair {
 public:
  CSizeAmountFields();
};
class CAmountAttr7122Fields : public CAmountPair {
 public:
  CAmountAttr7122Fields();
};

// The path stamp's scale and its variation, angle and its variation, copies and angle step.
class CTool34529Fields1 : public CToolValuePair {
 public:
  CTool34529Fields1();
};
class CTool34529Fields2 : public CToolValuePair {
 public:
  CTool34529Fields2();
};
class CTool34529Fields3 : public CToolValuePair {
 public:
  CTool34529Fields3();
};
// The brushes' scatter and fade, bristles and spacing.
class CBrushItem18Item19Fields : public CToolValuePair {
 public:
  CBrushItem18Item19Fields();
};
class CBrushItem15Item16Fields : public CToolValuePair {
 public:
  CBrushItem15Item16Fields();
};
// The text tool's character and line spacing.
class CTextValueFields : public CToolValuePair {
 public:
  CTextValueFields();
};

// The image stamp's first and last cell, the first never beyond the last.
class CNibCellFields : public CToolFields {
 public:
  CNibCellFields();
  bool Active(int n) const override;
  void UpdateLimits() override;
  int Shown(int n) const override;
  void Store(int n, int value) override;
  FieldTail Tail(int) const override { return FieldTail::Plain; }
};

// Tool 34530's start and end transparency; which can be edited follows the gradient kind of
// the selected object.
class CTransparencyFields : public CToolFields {
 public:
  CTransparencyFields();
  bool Active(int n) const override;
  int Shown(int n) const override;
  void Store(int n, int value) override;
  FieldTail Tail(int) const override { return FieldTail::Plain; }
  bool FieldEnabled(int n) const override;
};

// One tool-state value under one condition.
class CToolValueField : public CToolFields {
 public:
  struct Spec {
    int width;
    uint32_t style;
    int icon[2];     // (row, column), drawn when there is no label
    UINT label;      // a string id, or 0 for the icon
    Limits limits;
    bool (*active)();
    ToolFieldValue value;
    FieldTail tail;
    bool putAlways;  // set at every update without comparing
  };
  explicit CToolValueField(const Spec& spec);
  bool Active(int) const override { return spec_.active(); }
  int Shown(int) const override;
  void Store(int, int value) override;
  FieldTail Tail(int) const override { return spec_.tail; }

 private:
  const Spec& spec_;
};

// The rectangle and ellipse mask tools' fixed width and height, the mask shapes' feather.
class CMaskWidthField : public CToolValueField {
 public:
  CMaskWidthField();
};
class CMaskHeightField : public CToolValueField {
 public:
  CMaskHeightField();
};
class CMaskAttr7137Field : public CToolValueField {
 public:
  CMaskAttr7137Field();
};
// The path stamp's three colour jitters: hue, saturation and lightness.
class CTool34529Value1Field : public CToolValueField {
 public:
  CTool34529Value1Field();
};
class CTool34529Value3Field : public CToolValueField {
 public:
  CTool34529Value3Field();
};
class CTool34529Value2Field : public CToolValueField {
 public:
  CTool34529Value2Field();
};
// The nib tools' softness but the curve's.
class CAttr7122Field : public CToolValueField {
 public:
  CAttr7122Field();
};

// The nib size; for the image stamp at most twice its sheet's larger cell side.
class CNibSizeField : public CToolValueField {
 public:
  CNibSizeField();
  void UpdateLimits() override;
};
// The pick tools' rotation angle.
class CRotateAngleField : public CToolValueField {
 public:
  CRotateAngleField();
};
// The path edit tool's value 1..10 (4 until one is set); the document's path editing mode
// stays across the tool refresh of an apply.
class CPathEditValueField : public CToolValueField {
 public:
  CPathEditValueField();
  void UpdateLimits() override;
  void Apply(int n) override;
};

// The rectangle tool's corner roundness; an apply for another tool stores nothing but still
// tells the tool and the panels.
class CRectCornerField : public CToolFields {
 public:
  CRectCornerField();
  bool Active(int n) const override;
  int Shown(int) const override;
  void Store(int, int value) override;
  void Apply(int n) override;
  FieldTail Tail(int) const override { return FieldTail::Plain; }
};

// The colour-similarity tolerance of the wand, colour mask, colour replace and fill tools, one
// field a group: in mode 0 the first edits the one tolerance and the other two are greyed out;
// in mode 1 the three edit the hue, saturation and brightness tolerances.
class CToleranceField : public CToolFields {
 public:
  CToleranceField() : CToleranceField(1) {}
  bool Active(int) const override;
  bool FieldEnabled(int) const override;
  int Shown(int) const override;
  void Store(int, int value) override;
  FieldTail Tail(int) const override { return FieldTail::Plain; }

 protected:
  explicit CToleranceField(int component);
  int component_;  // 1 (the tolerance, or the hue's), 3 or 4
};
class CTolerance3Field : public CToleranceField {
 public:
  CTolerance3Field() : CToleranceField(3) {}
};
class CTolerance4Field : public CToleranceField {
 public:
  CTolerance4Field() : CToleranceField(4) {}
};

CBarItem* CreateAttr7102Attr7122Fields();
CBarItem* CreateAttr7109Attr7108Fields();
CBarItem* CreateAttr7102Field();
CBarItem* CreateAttr7109Attr7102Fields();
CBarItem* CreateSizeAttr7108Fields();
CBarItem* CreateAttr7108Attr7122Fields();
CBarItem* CreateSizeAttr7102Fields();
CBarItem* CreateShapeWidthField();
CBarItem* CreateBrushAmountField();
CBarItem* CreateNibCellFields();
CBarItem* CreateTransparencyFields();
CBarItem* CreateMaskWidthField();
CBarItem* CreateMaskHeightField();
CBarItem* CreateMaskAttr7137Field();
CBarItem* CreateTool34529Value1Field();
CBarItem* CreateTool34529Value3Field();
CBarItem* CreateTool34529Value2Field();
CBarItem* CreateAttr7122Field();
CBarItem* CreateRectCornerField();
CBarItem* CreateToleranceField();
CBarItem* CreateTolerance3Field();
CBarItem* CreateTolerance4Field();
CBarItem* CreateNibSizeField();
CBarItem* CreateRotateAngleField();
CBarItem* CreatePathEditValueField();
CBarItem* CreateTool34529Fields1();
CBarItem* CreateTool34529Fields2();
CBarItem* CreateTool34529Fields3();
CBarItem* CreateBrushItem18Item19Fields();
CBarItem* CreateBrushItem15Item16Fields();
CBarItem* CreateTextValueFields();
CBarItem* CreateSizeAmountFields();
CBarItem* CreateAmountAttr7122Fields();
