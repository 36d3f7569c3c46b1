// limner: the program's entry point.
#include <cstdio>

int main() {
  std::fprintf(stderr, "limner: the window system is not there yet.\n");
  return 1;
}
