/* The floor of the first-screen time: a static program that writes N bytes of text to the
 * terminal in one write and then waits to be ended, started by the harness as the editors are.
 * No editor can show a screen of N bytes sooner on the same pty. Usage: floor N */
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    static char text[65536];
    long n = argc > 1 ? strtol(argv[1], NULL, 10) : 0;
    if (n < 0 || n > (long)sizeof text) return 2;
    for (long i = 0; i < n; ++i)
        text[i] = (i % 80 == 79) ? '\n' : (char)('a' + i % 26);
    if (write(1, text, (size_t)n) != n) return 1;
    pause();
    return 0;
}
