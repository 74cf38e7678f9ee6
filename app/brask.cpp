// brask: the editor program. Builds the shell's objects and runs them.
#include <cstdio>

int main() {
    std::puts("brask: the editor program is being assembled; nothing to run yet.");
    return 0;
}
