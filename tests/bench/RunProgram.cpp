/*
 * Starts a program by its path through posix_spawn, with no search of PATH, and can collect its
 * standard output through a pipe. It then waits for the program and reports whether the program
 * exited with 0.
 */
#include "RunProgram.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

void readToEnd(int fd, std::string& output)
{
    char block[4096];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        output.append(block, static_cast<std::size_t>(n));
    }
}

} // namespace

bool runProgram(const std::vector<std::string>& arguments, std::string* output)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int ends[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of the child. The dup2 copy on its standard output stays
    // open in the child.
    if (output && ::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        ::close(ends[1]);
        if (error == 0)
            readToEnd(ends[0], *output);
        ::close(ends[0]);
    }
    if (error != 0)
        return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
