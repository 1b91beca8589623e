/* Starts a program with a year already waiting on a pipe as its standard
 * input, then becomes that program (exec, no extra process), so that the
 * benchmark times the program and not a shell pipeline around it. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv) {
  static const char year[] = "20\n25\n";
  int fds[2];
  if (argc < 2) {
    fputs("usage: feed PROGRAM [ARG...]\n", stderr);
    return 2;
  }
  if (pipe(fds) != 0 || write(fds[1], year, strlen(year)) < 0) {
    perror("feed");
    return 2;
  }
  close(fds[1]);
  if (dup2(fds[0], STDIN_FILENO) < 0) {
    perror("feed");
    return 2;
  }
  close(fds[0]);
  execv(argv[1], argv + 1);
  perror(argv[1]);
  return 127;
}
