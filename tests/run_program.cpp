#include "tests/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/test_files.h"

namespace s13pk::testing {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RedirectOrDie(const std::string& path, int flags, int target) {
  const int descriptor = open(path.c_str(), flags, 0600);
  if (descriptor < 0 || dup2(descriptor, target) < 0) _exit(127);
  close(descriptor);
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProgramInput& input) {
  const TempDir scratch;
  const std::string out_path =
      input.standard_output_path.empty() ? scratch.Path("out") : input.standard_output_path;
  const std::string err_path = scratch.Path("err");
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
    RedirectOrDie(out_path, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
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
  ProgramRun run;
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  if (input.standard_output_path.empty()) run.out = ReadText(out_path);
  run.err = ReadText(err_path);
  return run;
}

}  // namespace s13pk::testing
