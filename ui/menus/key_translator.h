// The key-sequence translator: a window object never made on screen that the frames' message
// pre-translation asks first with every key press. A press that completes a binding of the
// command database (a key with modifiers, or a sequence of up to four keys) sends its command
// to the main window and is consumed; a press that begins a longer binding waits for the next;
// a key that ends no binding passes on (with a beep when it broke a sequence). Plain character
// keys, the keys reserved by the database and the modifiers alone always pass. A sequence
// waiting for its next key ends when the focus moves or a mouse button is pressed. GUI thread.
#pragma once
#include "framework/wnd/wnd.h"

class CommandDatabase;
struct KeyBinding;

class CUIMessageWnd : public CWnd {
 public:
  CUIMessageWnd() { Reset(); }
  // Takes the database of the UI record; false when there is none.
  bool AttachDatabase();
  BOOL PreTranslateMessage(MSG* msg) override;
  // True when the key was consumed.
  bool TranslateKey(const MSG& msg);
  void Reset();

  // Whether the program is edited in place in a container, as the shell tells (never without).
  BOOL (*inPlaceActive)() = nullptr;

  int ctrlDown, altDown, shiftDown;
  int keys[4];
  unsigned cursor;    // the binding the last prefix search found
  unsigned keyCount;  // keys of the pending sequence
  CommandDatabase* database = nullptr;

 private:
  bool FindPrefix();
  void DispatchExact();
  bool IsContainerKey(UINT key);
  bool IsReservedFirstKey(UINT key) const;
  bool Matches(const KeyBinding& binding, unsigned count) const;

  HWND m_focus = 0;  // where the keys went when the sequence began
};
