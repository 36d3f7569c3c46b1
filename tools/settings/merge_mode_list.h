// The property bar's merge-mode lists: the names the active document's image allows, for the
// current tool (the choice written into the tool state) and for the selected objects (the
// choice run as a command on the document). Every live list of a class refreshes together at
// idle time; the bar owns each one.
#pragma once
#include "tools/settings/bar_list_base.h"

class CToolMergeModeList : public CBarListOf<CToolMergeModeList, 85> {
  DECLARE_DYNAMIC(CToolMergeModeList)
 public:
  void Fill();
  // The idle refresh: the list refilled when the image type changed or the names were asked
  // again (tool merge mode shown -1), the tool's name selected in every list when it changed.
  void Refresh() override;
  // The choice at `position` as the tool's merge mode; 0 (nothing) unless the current tool has
  // one.
  int Choose(int position);
};

class CObjectMergeModeList : public CBarListOf<CObjectMergeModeList, 85> {
  DECLARE_DYNAMIC(CObjectMergeModeList)
 public:
  void Fill();
  // As the tool's list, against the object lists' shown fields, selecting the topmost selected
  // object's name.
  void Refresh() override;
  // The merge mode at `position` for the selected objects of the active document, committed to
  // its history; 0 without a document or when the command cannot be made (reported).
  int Choose(int position);
};

CBarItem* CreateToolMergeModeList();
CBarItem* CreateObjectMergeModeList();
