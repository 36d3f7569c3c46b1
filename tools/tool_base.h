// The base of every mouse tool, and the stand-in that every tool id makes until its tool
// class comes: it keeps what its factory row gives and does nothing with the mouse. The
// application shell holds the one current tool object and deletes it.
#pragma once
#include "framework/core/object.h"

class CView;
struct ToolState;

class CToolBase : public CFwObject {
  DECLARE_DYNAMIC(CToolBase)
 public:
  explicit CToolBase(int undoTextId = 0) : m_undoTextId(undoTextId) {}

  // Lets the tool finish pending work.
  virtual void OnFinish() {}
  // Takes the tool state: the button idle, the record kept. 0.
  virtual int OnApplyState(ToolState* state);
  virtual void OnAttachView(CView* view) { m_view = view; }
  // Aborts the tool's operation and lets go of its view.
  virtual void OnDetach() { m_view = nullptr; }
  // Whether a command may run now (flag 1: the tool ends its interaction and agrees).
  virtual int QueryEnd(int flag);
  // The cursor question: whether the tool shows its own shape rather than the cursor of the
  // user's cursor kind, when the cursor preference asks it.
  virtual int UsesOwnCursor() { return 0; }

  CView* m_view = nullptr;
  ToolState* m_toolState = nullptr;
  int m_undoTextId = 0;
  int m_buttonState = 2;  // 2 idle, 1 pressed
};

class CStandInTool : public CToolBase {
  DECLARE_DYNAMIC(CStandInTool)
 public:
  CStandInTool(int toolId, const char* className, int undoTextId, int variant)
      : CToolBase(undoTextId), m_toolId(toolId), m_className(className), m_variant(variant) {}

  int m_toolId;
  const char* m_className;  // the tool class the id is to make, a static text
  int m_variant;
};
