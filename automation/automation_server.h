// The automation server as the players of recorded calls drive it: made through the run-time
// class the program registers for it, bound to a document and a view, told whether the
// commands it runs commit themselves again and over which frames they run, and played through
// its dispatch interface, whose last Release deletes it.
#pragma once
#include "framework/wnd/cmd_target.h"
#include "platform/ole/dispatch.h"

class CImageDocument;
class CImageView;

// Run flags the server gives the commands it runs.
inline constexpr int AUTO_RUN_COMMIT = 0x2;
inline constexpr int AUTO_RUN_ARGS = 0x80;

class CAutomationServer : public CCmdTarget {
  DECLARE_DYNAMIC(CAutomationServer)
 public:
  void SetDocument(CImageDocument* document) { m_document = document; }
  CImageDocument* GetDocument() const { return m_document; }
  void SetView(CImageView* view) { m_view = view; }
  CImageView* GetView() const { return m_view; }
  // 1 (the default): the commands the server runs are committed to the document's history and
  // the recorded script.
  void SetCommitting(int on) { m_committing = on; }
  int IsCommitting() const { return m_committing; }
  // 1 while the server serves an outside client; the program's own players clear it.
  void SetExternal(int on) { m_external = on; }
  int IsExternal() const { return m_external; }
  void SetFrameRange(int first, int last) {
    m_firstFrame = first;
    m_lastFrame = last;
  }
  int FirstFrame() const { return m_firstFrame; }
  int LastFrame() const { return m_lastFrame; }
  // AUTO_RUN_ARGS unless the application records without executing, plus AUTO_RUN_COMMIT when
  // the server commits.
  int GetRunFlags() const;
  // The dispatch interface, with a reference added for the caller when `addRef`.
  virtual IDispatch* GetIDispatch(BOOL addRef) = 0;

 protected:
  CAutomationServer() = default;

 private:
  int m_firstFrame = 0;
  int m_lastFrame = 0;
  int m_external = 1;
  CImageView* m_view = nullptr;
  CImageDocument* m_document = nullptr;
  int m_committing = 1;
};

// The creatable class of the program's server (one derived from CAutomationServer); null
// until the program registers it.
extern const CRuntimeClass* g_automationServerClass;

// A new server of the registered class, holding one reference; null when no class is
// registered or the object cannot be made.
CAutomationServer* AutoServerCreate();
