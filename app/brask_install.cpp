// brask-install: finds the language tools and writes their options files.
#include <cstdio>

int main() {
    std::puts("brask-install: not built yet.");
    return 1;
}
