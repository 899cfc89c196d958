/* The floor of a piped run: a statically linked C program (no dynamic loader, no C++ runtime)
 * that reads its input to the end and writes the bytes it is given (the first argument) with
 * write(2). */
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    char block[4096];
    while (read(STDIN_FILENO, block, sizeof block) > 0) {
    }
    const char* bytes = argc > 1 ? argv[1] : "";
    size_t left = strlen(bytes);
    while (left > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, left);
        if (written <= 0) {
            return 1;
        }
        bytes += written;
        left -= (size_t)written;
    }
    return 0;
}
