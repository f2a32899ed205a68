/*
 * Parses the command line, then either prints the parser's text and exits with its status or runs
 * the host.
 */
#include "app/Host.h"
#include "app/Options.h"

#include <cstdio>

int main(int argc, char** argv) {
  AppOptions options;
  std::string output;
  bool isError = false;
  if (auto status = ParseOptions(std::vector<std::string>(argv, argv + argc), options, output, isError)) {
    std::fputs(output.c_str(), isError ? stderr : stdout);
    return *status;
  }
  Host host(std::move(options));
  return host.Run();
}
