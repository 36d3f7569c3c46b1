// A module that exports something, but no format entry point.
extern "C" __attribute__((visibility("default"))) int ProbeNothing() { return 0; }
