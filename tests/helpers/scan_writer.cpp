// Appends scan lines to a file as an instrument writing a scan does, for the tests of following a
// file that grows: line k is "X Y" with X = FIRST + k and Y = X * 7 % 1000, both integers, so that
// a point's debug message is its line. "lines" writes each line with one write of its own, a
// pause of PAUSE microseconds after each; "blocks" writes BLOCK bytes at a time whatever the
// lines (so that a block ends within a line), with the pause after each block.
//
//   scan_writer FILE COUNT lines|blocks PAUSE [FIRST [BLOCK]]

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: scan_writer FILE COUNT lines|blocks PAUSE [FIRST [BLOCK]]\n");
        return 2;
    }
    const long count = std::atol(argv[2]);
    const bool blocks = std::strcmp(argv[3], "blocks") == 0;
    const useconds_t pause = useconds_t(std::atol(argv[4]));
    const long first = argc > 5 ? std::atol(argv[5]) : 0;
    const size_t block = argc > 6 ? size_t(std::atol(argv[6])) : 4096;
    const int fd = ::open(argv[1], O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::string waiting;
    for (long k = 0; k < count; ++k) {
        const long x = first + k;
        char line[64];
        const int length = std::snprintf(line, sizeof line, "%ld %ld\n", x, x * 7 % 1000);
        if (!blocks) {
            if (!writeAll(fd, line, size_t(length)))
                return 1;
            ::usleep(pause);
            continue;
        }
        waiting.append(line, size_t(length));
        while (waiting.size() >= block) {
            if (!writeAll(fd, waiting.data(), block))
                return 1;
            waiting.erase(0, block);
            ::usleep(pause);
        }
    }
    if (!waiting.empty() && !writeAll(fd, waiting.data(), waiting.size()))
        return 1;
    return ::close(fd) == 0 ? 0 : 1;
}
