// System libraries that lose memory the program cannot free: the font configuration library a
// few bytes when it starts (in every program that starts it), and the X library the keyboard
// description it replaces when the server tells of a changed keyboard mapping (made by
// XkbGetMap, the frame the checker can see). The leak checker of the sanitizer build is told
// to pass over them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:XkbGetMap\n";
}
