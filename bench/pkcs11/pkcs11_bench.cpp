// Times the two token commands as the program runs them: each call loads,
// initialises and finalises the module anew.
//   pkcs11_bench discover ROUNDS MODULE
//   pkcs11_bench sign ROUNDS MODULE SLOT PIN DATA_B64
// Prints the mean milliseconds per call on standard output.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pkcs11/pkcs11_commands.hpp"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s discover|sign ROUNDS MODULE [SLOT PIN DATA_B64]\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  const int rounds = std::atoi(argv[2]);
  const std::string module = argv[3];
  if (rounds <= 0 || (mode == "sign" && argc < 7) || (mode != "sign" && mode != "discover")) return 2;

  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    if (mode == "discover") {
      const auto entries = lom::pkcs11_discover({module});
      if (entries.empty() || entries.front().cert_b64.empty()) {
        std::fprintf(stderr, "discovery found no certificate\n");
        return 1;
      }
    } else {
      const auto result = lom::pkcs11_sign(module, std::strtoull(argv[4], nullptr, 10), argv[5], argv[6]);
      if (!result) {
        std::fprintf(stderr, "%s\n", result.error().c_str());
        return 1;
      }
    }
  }
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%.3f\n", elapsed.count() / rounds);
  return 0;
}
