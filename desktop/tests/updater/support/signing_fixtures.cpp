/*
 * Makes throwaway certificates and signing keys by running the openssl and minisign programs on
 * files in a folder the caller supplies, and converts bytes to and from base64 with libsodium.
 * Each step leaves its files in that folder for the next one to read, so a certificate authority
 * must exist before it can sign, and a key pair's files must stay in place as long as its
 * MinisignKey is used. A failing command throws through run_or_throw.
 */
#include "signing_fixtures.hpp"

#include <atomic>
#include <stdexcept>

#include <sodium.h>

#include "temp_folder.hpp"

namespace lom::updater::test {
namespace fs = std::filesystem;

namespace {

// Keeps spaces and shell characters in a path literal. The path must not hold a single quote
// itself, as that would end the quoting.
std::string shell_quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Writes a self-signed authority as name.pem and name.key. The v3_ca section marks it as a CA that
// may sign certificates, and -nodes leaves the key unencrypted so that no passphrase is asked for.
void make_ca(const fs::path& folder, const std::string& name) {
  write_file(folder / (name + ".cnf"),
             "[req]\ndistinguished_name = dn\nprompt = no\n[dn]\nCN = " + name +
                 "\n[v3_ca]\nbasicConstraints = critical, CA:TRUE\nkeyUsage = critical, keyCertSign, cRLSign\n"
                 "subjectKeyIdentifier = hash\n");
  run_or_throw(std::string(LOM_TEST_OPENSSL) + " req -x509 -config " + shell_quoted(folder / (name + ".cnf")) +
               " -extensions v3_ca -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -keyout " +
               shell_quoted(folder / (name + ".key")) + " -out " + shell_quoted(folder / (name + ".pem")));
}

void make_server_cert(const fs::path& folder, const std::string& ca, const std::string& name) {
  write_file(folder / (name + ".ext"),
             "subjectAltName = IP:127.0.0.1, DNS:localhost\nbasicConstraints = CA:FALSE\n"
             "keyUsage = critical, digitalSignature\nextendedKeyUsage = serverAuth\n");
  run_or_throw(std::string(LOM_TEST_OPENSSL) +
               " req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=127.0.0.1 -keyout " +
               shell_quoted(folder / (name + ".key")) + " -out " + shell_quoted(folder / (name + ".csr")));
  run_or_throw(std::string(LOM_TEST_OPENSSL) + " x509 -req -days 2 -in " + shell_quoted(folder / (name + ".csr")) +
               " -CA " + shell_quoted(folder / (ca + ".pem")) + " -CAkey " + shell_quoted(folder / (ca + ".key")) +
               " -CAcreateserial -extfile " + shell_quoted(folder / (name + ".ext")) + " -out " +
               shell_quoted(folder / (name + ".pem")));
}

}  // namespace

// Both server certificates are alike except for their issuer, so a client that trusts test-ca
// alone refuses the stranger one because of its authority and not its name.
TestAuthority TestAuthority::make(const fs::path& folder) {
  make_ca(folder, "test-ca");
  make_server_cert(folder, "test-ca", "server");
  make_ca(folder, "stranger-ca");
  make_server_cert(folder, "stranger-ca", "stranger");
  return TestAuthority{folder / "test-ca.pem", folder / "server.pem", folder / "server.key", folder / "stranger.pem",
                       folder / "stranger.key"};
}

MinisignKey MinisignKey::make(const fs::path& folder, const std::string& name) {
  MinisignKey key;
  key.folder_ = folder;
  key.public_file_ = folder / (name + ".pub");
  key.secret_file_ = folder / (name + ".key");
  // -W makes a key without a password, so neither this command nor later signing waits for input;
  // -f replaces existing files.
  run_or_throw(std::string(LOM_TEST_MINISIGN) + " -G -W -f -p " + shell_quoted(key.public_file_) + " -s " +
               shell_quoted(key.secret_file_));
  return key;
}

std::string MinisignKey::pubkey_b64() const { return base64(read_file(public_file_)); }

std::string MinisignKey::sign_b64(const std::vector<std::uint8_t>& data, bool legacy,
                                  const std::string& trusted_comment) const {
  // Shared by all keys in the process, so two keys in one folder never write the same signed-N
  // file.
  static std::atomic<int> counter{0};
  fs::path file = folder_ / ("signed-" + std::to_string(counter++));
  write_file(file, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  run_or_throw(std::string(LOM_TEST_MINISIGN) + " -S " + (legacy ? "-l " : "") + "-s " + shell_quoted(secret_file_) +
               " -t '" + trusted_comment + "' -m " + shell_quoted(file) + " -x " + shell_quoted(file.string() + ".minisig"));
  return base64(read_file(file.string() + ".minisig"));
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
  // The encoded length counts a terminating zero: 3 bytes need 5 places, of which 4 are text.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

std::vector<std::uint8_t> unbase64(const std::string& text) {
  // Decoded data is never longer than its text, so this is room enough; it is cut to the real
  // length afterwards. Newlines are skipped, and any other stray character throws.
  std::vector<std::uint8_t> out(text.size());
  std::size_t length = 0;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), "\n", &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    throw std::runtime_error("bad base64");
  }
  out.resize(length);
  return out;
}

}  // namespace lom::updater::test
