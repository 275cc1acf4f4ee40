#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace lom::updater::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::vector<std::uint8_t> read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view text);
// Runs a shell command; fails the test (throws) when it does not succeed.
void run_or_throw(const std::string& command);

}  // namespace lom::updater::test
