#pragma once
// Reads a bridge call's arguments by key, with the JSON reader's strict typing:
// the first key that is missing or ill-typed ends the call with its message.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "pkcs11/wiped_secret.hpp"
#include "shell/shell.hpp"

namespace lom {

// A string argument that must not stay in memory after the call (the PIN).
// Moving it on leaves a copy of short texts in the old holder's own buffer, so
// every holder overwrites its whole buffer with zeros as soon as it is done.
class SecretArgument {
 public:
  explicit SecretArgument(const std::string& text) : text_(text) {}
  SecretArgument(SecretArgument&& other) noexcept : text_(std::move(other.text_)) {
    pkcs11::WipedSecret(other.text_).wipe();
  }
  SecretArgument& operator=(SecretArgument&&) = delete;
  ~SecretArgument() { pkcs11::WipedSecret(text_).wipe(); }

  std::string& text() { return text_; }

 private:
  std::string text_;
};

class CommandArguments {
 public:
  using Payload = decltype(lom::shell::NativeCall::payload);
  CommandArguments(std::string_view command, const Payload& payload) : command_(command), payload_(payload) {}

  std::expected<std::string, std::string> string(std::string_view key) const;
  // A value whose text must never appear in a message (the PIN).
  std::expected<SecretArgument, std::string> secret_string(std::string_view key) const;
  std::expected<std::uint64_t, std::string> u64(std::string_view key) const;
  std::expected<bool, std::string> boolean(std::string_view key) const;
  std::expected<std::vector<std::string>, std::string> strings(std::string_view key) const;

 private:
  std::expected<const nlohmann::json*, std::string> value(std::string_view key) const;
  std::string invalid(std::string_view key, const std::string& description) const;

  std::string_view command_;
  const Payload& payload_;
};

// The JSON reader's description of a value of an unexpected kind, e.g.
// "floating point `1.0`" or "string \"true\"".
std::string describe_json_value(const nlohmann::json& value);

}  // namespace lom
