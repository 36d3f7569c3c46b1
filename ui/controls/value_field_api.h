// The value field's window classes and the functions plain dialog procedures drive value
// fields with. Each function finds the field of dialog item (dialog, id); for an item that is no
// value field it does nothing and answers 0 (0.0 for values). The usual set-up is VfAttach,
// VfSetLimits, then VfLimitText or VfSetRounding; the dialog reads VfGetValue when it closes.
// GUI thread only.
#pragma once
#include "ui/controls/value_field.h"

inline constexpr char VALUE_FIELD_CLASS[] = "LimnerValueField";
inline constexpr char CLIENT_EDGE_CLASS[] = "LimnerClientEdge";

// The field's class (CS_VREDRAW | CS_HREDRAW | CS_PARENTDC, arrow cursor, window colour) for the
// resource module and the program's instance, counted: the first call registers, later ones
// count. Its windows get a field of their own, with the client edge, that deletes itself after
// its window. FALSE when the name is taken by another class.
BOOL VfRegisterClass();
// One user less; the last one unregisters the class from both modules.
void VfUnregisterClass();
// A class whose windows only get the client edge, for both modules, not counted.
BOOL VfRegisterPlainClass();

// The field of a dialog item; null when the item is no value field.
CValueField* VfFromItem(HWND dialog, int id);

int VfAttach(HWND dialog, int id, uint32_t style, int labelId, int unitLabelId, int unitListId,
             VfValidateProc validate);
int VfSetLimits(HWND dialog, int id, double min, double max, double value, const int* list,
                int unit, double d, double step, int inputUnit);
int VfSetValue(HWND dialog, int id, double value, int unit);
double VfGetValue(HWND dialog, int id, int unit);
int VfSetMin(HWND dialog, int id, double value, int unit);
int VfSetMax(HWND dialog, int id, double value, int unit);
int VfSetParam(HWND dialog, int id, int kind, double value);
// The resolution, then the unit; the unit's answer.
int VfSetUnitRes(HWND dialog, int id, int unit, double resolution);
int VfSetUnitResFromList(HWND dialog, int id, int listId, double resolution);
int VfGetUnit(HWND dialog, int id);
int VfSetRounding(HWND dialog, int id, int decimals);
void VfEnable(HWND dialog, int id, BOOL enable);
BOOL VfShow(HWND dialog, int id, int command);
void VfLimitText(HWND dialog, int id, int count);
void VfSetSelection(HWND dialog, int id, int start, int end, BOOL noScroll);
