// The font configuration library loses a few bytes when it starts (in every program that
// starts it); the leak checker of the sanitizer build is told to pass over them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
