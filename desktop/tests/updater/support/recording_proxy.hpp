#pragma once
// An HTTP proxy on 127.0.0.1 that records each CONNECT request and tunnels it to its
// target (only targets on 127.0.0.1).
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lom::updater::test {

class RecordingProxy {
 public:
  RecordingProxy();
  ~RecordingProxy();
  unsigned short port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The request lines seen, e.g. "CONNECT 127.0.0.1:4431 HTTP/1.1".
  std::vector<std::string> requests() const;

 private:
  void run();
  void serve(int client);
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  unsigned short port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace lom::updater::test
