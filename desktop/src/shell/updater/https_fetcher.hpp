#pragma once
// Fetches one resource over HTTPS with libcurl: the server is checked against the
// system's certificate store (or a given bundle), proxies come from the environment.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "proxy_settings.hpp"

namespace lom::updater {

struct FetchOptions {
  // Certificate authorities to trust in place of the system's store; the tests' own CA.
  std::optional<std::filesystem::path> ca_file;
  EnvironmentLookup environment = process_environment();
  std::string accept = "*/*";
  // A larger answer is cut off and refused ("larger than ... bytes").
  std::optional<std::size_t> max_bytes;
};

struct FetchProgress {
  // Once, before the first chunk: the announced length, if the server gave one.
  std::function<void(std::optional<std::uint64_t> content_length)> on_start;
  std::function<void(std::size_t chunk_length)> on_chunk;
};

// The URL as logs and messages show it: scheme, host, port and path, never its user
// information, query or fragment.
std::string url_for_log(const std::string& url);

// The scheme of the URL is https (any case).
bool uses_https(std::string_view url);

// The URL's path holds a "." or ".." segment, also percent-encoded ("%2e%2e"), which would
// make the server's file another than the one the URL names.
bool has_dot_segments(const std::string& url);

std::expected<std::vector<std::uint8_t>, std::string> fetch_https(const std::string& url, const FetchOptions& options,
                                                                  const FetchProgress& progress = {});

}  // namespace lom::updater
