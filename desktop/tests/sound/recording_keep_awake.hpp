#pragma once
// A keep-awake facility that records its requests and releases.
#include <string>
#include <vector>

#include "keep_awake.hpp"

namespace lom::testing {

class RecordingKeepAwake final : public KeepAwakeFacility {
 public:
  std::vector<std::string> calls;  // "request", "release"
  std::vector<KeepAwakeOptions> requests;
  int failures = 0;  // the next n requests are refused

  std::expected<std::unique_ptr<KeepAwakeRequest>, std::string> request(const KeepAwakeOptions& options) override {
    calls.push_back("request");
    requests.push_back(options);
    if (failures > 0) {
      --failures;
      return std::unexpected(std::string("Accesul este interzis. (os error 5)"));
    }
    return std::make_unique<Held>(*this);
  }

 private:
  struct Held final : KeepAwakeRequest {
    explicit Held(RecordingKeepAwake& owner) : owner(owner) {}
    ~Held() override { owner.calls.push_back("release"); }
    RecordingKeepAwake& owner;
  };
};

}  // namespace lom::testing
