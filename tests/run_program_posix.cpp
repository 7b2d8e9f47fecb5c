// RunProcess on POSIX systems: fork and exec, with standard input from a
// pipe and standard output and error into files.
#include "tests/run_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace s13pk::testing {
namespace {

void RedirectOrDie(const std::string& path, int flags, int target) {
  const int descriptor = open(path.c_str(), flags, 0600);
  if (descriptor < 0 || dup2(descriptor, target) < 0) _exit(127);
  close(descriptor);
}

}  // namespace

int RunProcess(const std::string& program, const std::vector<std::string>& arguments,
               const ProgramInput& input, const std::string& err_path) {
  int stdin_pipe[2];
  if (pipe(stdin_pipe) != 0) throw std::runtime_error("pipe failed");

  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(stdin_pipe[0], STDIN_FILENO);
    close(stdin_pipe[0]);
    close(stdin_pipe[1]);
    RedirectOrDie(input.standard_output_path, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
    RedirectOrDie(err_path, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
    if (chdir(input.working_directory.c_str()) != 0) _exit(127);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(stdin_pipe[0]);
  // The program may stop reading early (a cap, an error): a short write is
  // then expected, not a failure of the test.
  std::signal(SIGPIPE, SIG_IGN);
  for (size_t written = 0; written < input.standard_input.size();) {
    const ssize_t count = write(stdin_pipe[1], input.standard_input.data() + written,
                                input.standard_input.size() - written);
    if (count <= 0) break;
    written += static_cast<size_t>(count);
  }
  close(stdin_pipe[1]);

  int wait_status = 0;
  if (waitpid(child, &wait_status, 0) != child) throw std::runtime_error("waitpid failed");
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

}  // namespace s13pk::testing
