/*
 * Registers a class on the first call for its name and gives later calls the remembered result,
 * ignoring their other arguments.
 */
#include "platform/comctl/comctl_class.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/user/cursor.h"

BOOL ComctlRegisterClass(LPCSTR name, WNDPROC proc, int extraBytes) {
  static std::mutex lock;
  static std::map<std::string, BOOL> made;
  // Held through the registration, so a second thread waits for the result instead of reading the
  // provisional FALSE.
  const std::lock_guard<std::mutex> hold(lock);
  auto [it, fresh] = made.emplace(name, FALSE);
  if (fresh) {
    WNDCLASSA wc = {};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extraBytes;
    wc.hCursor = LoadCursorA(0, IDC_ARROW);
    wc.lpszClassName = name;
    it->second = UserRegisterSystemClass(&wc) != 0;
  }
  return it->second;
}
