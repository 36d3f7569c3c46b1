/*
 * Gives the property bar's text buttons their captions, either a string chosen by command number
 * or the command's own tip. Every Attach puts the text in place before it calls the base class.
 * The label buttons also look again at Refresh, which fills a missing caption and keeps the group
 * button in step with the document.
 */
#include "tools/settings/label_buttons.h"

#include <new>

#include "document/commands/object_list_commands.h"
#include "document/docclass/shell_hooks.h"
#include "foundation/res_string.h"

namespace {

constexpr UINT STR_LABEL_OTHER = 6031;
constexpr UINT STR_GROUP = 6020, STR_UNGROUP = 6021;

// The caption shown as the button's text.
void ShowCaption(CTextButtonItem* button, UINT stringId) {
  button->SetText(ResLoadString(stringId));
  button->SetShowText(TRUE);
}

// The command's tip as the button's text.
void ShowTip(CTextButtonItem* button) {
  button->EnsureText();
  button->SetShowText(TRUE);
}

}  // namespace

UINT LabelButtonACaption(UINT command) {
  switch (command) {
    case 33256: return 6039;
    case 33257: return 6040;
    case 34002: case 35185: case 35208: return 6037;
    case 35074: return 6016;
    case 35075: return 6017;
    case 35085: return 6018;
    // Worked out at each call, because the answer depends on the active document; without one the
    // caption is the group string.
    case CMD_GROUP_OR_UNGROUP: {
      CImageDocument* document = ShellHooksOf().activeDocument();
      return document && CUngroupCommand::CanRun(document) ? STR_UNGROUP : STR_GROUP;
    }
    case 35167: case 35170: return 6038;
    case 35184: return 6046;
    default: return STR_LABEL_OTHER;
  }
}

// Two runs of commands map onto consecutive strings: 35065 gives 6012 and 35070 gives 6015. The
// numbers between the runs, 35067 and 35068, get the fallback.
UINT LabelButtonBCaption(UINT command) {
  if (command >= 35063 && command <= 35066) return 6010 + (command - 35063);
  if (command == 35069 || command == 35070) return 6014 + (command - 35069);
  return STR_LABEL_OTHER;
}

void CLabelButtonA::Attach(CAppToolbar* owner, HFONT font) {
  // A text set earlier is kept.
  if (text.IsEmpty()) ShowCaption(this, LabelButtonACaption(commandId));
  CTextButtonItem::Attach(owner, font);
}

void CLabelButtonA::Refresh() {
  // The group button is exempt from the empty test, or it would keep its first caption after the
  // selection changed.
  if (text.IsEmpty() || commandId == CMD_GROUP_OR_UNGROUP)
    ShowCaption(this, LabelButtonACaption(commandId));
}

void CLabelButtonB::Attach(CAppToolbar* owner, HFONT font) {
  if (text.IsEmpty()) ShowCaption(this, LabelButtonBCaption(commandId));
  CTextButtonItem::Attach(owner, font);
}

void CLabelButtonB::Refresh() {
  if (text.IsEmpty()) ShowCaption(this, LabelButtonBCaption(commandId));
}

void CTextCommandButton::Attach(CAppToolbar* owner, HFONT font) {
  ShowTip(this);
  CTextButtonItem::Attach(owner, font);
}

void CTextToggleButton::Attach(CAppToolbar* owner, HFONT font) {
  // The toggle passes as a CTextButtonItem here, yet must attach through its own base,
  // CToggleButtonItem.
  ShowTip(this);
  CToggleButtonItem::Attach(owner, font);
}

CBarItem* CreateLabelButtonA() { return new (std::nothrow) CLabelButtonA; }
CBarItem* CreateLabelButtonB() { return new (std::nothrow) CLabelButtonB; }
CBarItem* CreateTextCommandButton() { return new (std::nothrow) CTextCommandButton; }
CBarItem* CreateTextToggleButton() { return new (std::nothrow) CTextToggleButton; }
