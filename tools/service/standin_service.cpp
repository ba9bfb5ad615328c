// Runs the stand-in web service on its own until interrupted, for the demo: standin_service [--port N]
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>

#include "StandInService.h"

namespace {

// A volatile sig_atomic_t is the type a signal handler may write and main may poll.
volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int) {
  interrupted = 1;
}

}  // namespace

// The port defaults to 8765. Any other argument, or --port without a value, prints the usage and
// exits with 2.
int main(int argc, char** argv) {
  int port = 8765;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      // atoi gives 0 for text that is not a number, which takes any free port.
      port = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--port N]   (N = 0 takes any free port)\n", argv[0]);
      return 2;
    }
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  standin::StandInService service;
  try {
    service.Start(port);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  // The URL is flushed at once so a process reading stdout through a pipe sees it.
  std::printf("%s\n", service.BaseUrl().c_str());
  std::fflush(stdout);
  while (!interrupted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Stop ends waiting stalls and joins the listener before exiting.
  service.Stop();
  return 0;
}
