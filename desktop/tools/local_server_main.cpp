// lom-local-server PORT: the program's local web server alone, for browser tests
// and benchmarks.
#include <cstdlib>
#include <iostream>
#include <string>

#include "local_server.hpp"

int main(int argc, char** argv) {
  const int port = argc > 1 ? std::atoi(argv[1]) : lom::LOCAL_SERVER_PORT;
  if (port <= 0 || port > 65535) {
    std::cerr << "usage: lom-local-server [PORT]\n";
    return 2;
  }
  auto binding = std::make_shared<lom::LocalServerBinding>();
  lom::run_local_server(lom::EMBEDDED_ASSETS, static_cast<std::uint16_t>(port), binding);
  std::cerr << "lom-local-server: cannot serve on 127.0.0.1:" << port << "\n";
  return 1;
}
