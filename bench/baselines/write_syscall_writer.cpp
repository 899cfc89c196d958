// A dynamically linked C++ program that does the least for a piped run: read its input to the end
// and write the bytes it is given (the first argument) to standard output with write(2), no
// iostream and no stdio.
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    char block[4096];
    while (read(STDIN_FILENO, block, sizeof block) > 0) {
    }
    const std::string bytes = argc > 1 ? argv[1] : "";
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            return 1;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}
