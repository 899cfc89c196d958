#include "console_test_support.h"

#include "platform/console.h"
#include "platform/font_tables.h"
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

void fresh_console() {
    screen_clear(the_screen());
    console_reset();
    console_reset_input();
}

std::string capture_fd(int fd, const std::function<void()>& action) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        ADD_FAILURE() << "no temporary file";
        return {};
    }
    int saved = dup(fd);
    dup2(fileno(file), fd);
    action();
    dup2(saved, fd);
    close(saved);
    std::string bytes;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) {
        bytes += static_cast<char>(c);
    }
    std::fclose(file);
    return bytes;
}

std::string write_console(std::string_view bytes) {
    return capture_fd(STDOUT_FILENO, [&] { console_write(bytes); });
}

namespace {

bool cell_matches(int row, int column, unsigned char byte) {
    const auto& glyph = font_8x16[byte];
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool set = (glyph[static_cast<std::size_t>(y)] & (0x80u >> x)) != 0;
            int pixel = screen_get_pixel(the_screen(), 8 * (column - 1) + x, 16 * (row - 1) + y);
            if (set != (pixel != 0)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

char cell_char(int row, int column) {
    for (int byte = 0x20; byte < 0x7f; ++byte) {
        if (cell_matches(row, column, static_cast<unsigned char>(byte))) {
            return static_cast<char>(byte);
        }
    }
    return '?';
}

std::string cell_text(int row, int column, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += cell_char(row, column + i);
    }
    return text;
}

int cell_colour(int row, int column) {
    int colour = 0;
    for (int y = 16 * (row - 1); y < 16 * row; ++y) {
        for (int x = 8 * (column - 1); x < 8 * column; ++x) {
            int pixel = screen_get_pixel(the_screen(), x, y);
            if (pixel != 0 && colour != 0 && pixel != colour) {
                return -1;
            }
            if (pixel != 0) {
                colour = pixel;
            }
        }
    }
    return colour;
}

std::string run_with_input(const std::string& input, const std::function<std::string()>& body) {
    int input_pipe[2];
    int result_pipe[2];
    if (pipe(input_pipe) != 0 || pipe(result_pipe) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    // Small inputs fit the pipe buffer, so the child finds them all there.
    if (write(input_pipe[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        ADD_FAILURE() << "input does not fit the pipe";
    }
    close(input_pipe[1]);
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // The display adapter keeps its end of input for the life of the process, hence a child.
        dup2(input_pipe[0], STDIN_FILENO);
        int null_output = open("/dev/null", O_WRONLY);
        dup2(null_output, STDOUT_FILENO);
        close(result_pipe[0]);
        fresh_console();
        std::string result = body();
        ssize_t ignored = write(result_pipe[1], result.data(), result.size());
        (void)ignored;
        _exit(0);
    }
    close(input_pipe[0]);
    close(result_pipe[1]);
    std::string result;
    char block[4096];
    for (ssize_t count; (count = read(result_pipe[0], block, sizeof block)) > 0;) {
        result.append(block, static_cast<std::size_t>(count));
    }
    close(result_pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return result;
}
