#pragma once
// A small HTTPS server on 127.0.0.1 (a port the OS picks) that answers fixed routes.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lom::updater::test {

class TestHttpsServer {
 public:
  struct Route {
    std::vector<std::uint8_t> body;
    bool announce_length = true;  // false: chunked, no Content-Length
    unsigned status = 200;
  };

  TestHttpsServer(const std::filesystem::path& cert_file, const std::filesystem::path& key_file);
  ~TestHttpsServer();

  unsigned short port() const { return port_; }
  std::string url(const std::string& path) const;
  void set_route(const std::string& path, Route route);
  void set_route(const std::string& path, const std::string& body);
  // How often a path was asked for.
  int hits(const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  unsigned short port_ = 0;
  std::thread thread_;
};

}  // namespace lom::updater::test
