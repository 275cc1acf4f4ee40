// Build tool: turns an exported site folder into the embedded asset table.
// Writes a blob of Brotli streams (included by the assembler) and a C++ file
// with the perfect-hash table over it.
#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "perfect_hash.hpp"

namespace fs = std::filesystem;

namespace {

struct SourceFile {
  std::string key;
  std::string bytes;
  std::string compressed;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_if_changed(const fs::path& path, const std::string& content) {
  if (fs::exists(path) && read_file(path) == content) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string compress(const std::string& bytes) {
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (size == 0) size = bytes.size() + 1024;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string cpp_string(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Hashes of the pages' inline scripts, for a content-security policy.
std::vector<std::string> inline_script_hashes(const std::vector<SourceFile>& files) {
  static const std::regex script(R"(<script(\s[^>]*)?>([\s\S]*?)</script>)",
                                 std::regex::icase | std::regex::optimize);
  std::vector<std::string> hashes;
  for (const auto& file : files) {
    if (!file.key.ends_with(".html")) continue;
    for (auto it = std::sregex_iterator(file.bytes.begin(), file.bytes.end(), script);
         it != std::sregex_iterator(); ++it) {
      const std::string attributes = (*it)[1].str();
      const std::string body = (*it)[2].str();
      if (attributes.find("src=") != std::string::npos || body.empty()) continue;
      unsigned char digest[crypto_hash_sha256_BYTES];
      crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(body.data()), body.size());
      char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
      sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
      hashes.push_back(std::string("'sha256-") + b64 + "'");
    }
  }
  return hashes;
}

struct Table {
  std::uint64_t seed = 0;
  std::vector<std::uint32_t> displacements;  // flattened pairs
  std::vector<std::size_t> slot_of_file;     // slot -> file index
};

bool try_build(const std::vector<SourceFile>& files, std::uint64_t seed, Table& table) {
  const std::size_t n = files.size();
  const std::size_t buckets = lom::phf::bucket_count(n);
  std::vector<lom::phf::Hashes> hashes(n);
  std::vector<std::vector<std::size_t>> members(buckets);
  for (std::size_t i = 0; i < n; ++i) {
    hashes[i] = lom::phf::hash(files[i].key, seed);
    members[hashes[i].g % buckets].push_back(i);
  }
  std::vector<std::size_t> order(buckets);
  for (std::size_t b = 0; b < buckets; ++b) order[b] = b;
  std::stable_sort(order.begin(), order.end(),
                   [&](auto a, auto b) { return members[a].size() > members[b].size(); });

  std::vector<std::size_t> slot(n, SIZE_MAX);
  table.displacements.assign(buckets * 2, 0);
  std::vector<std::uint32_t> tried;
  for (std::size_t b : order) {
    bool placed = members[b].empty();
    for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
      for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
        tried.clear();
        bool ok = true;
        for (std::size_t i : members[b]) {
          const std::uint32_t s =
              lom::phf::displace(hashes[i].f1, hashes[i].f2, d1, d2) % static_cast<std::uint32_t>(n);
          if (slot[s] != SIZE_MAX || std::find(tried.begin(), tried.end(), s) != tried.end()) {
            ok = false;
            break;
          }
          tried.push_back(s);
        }
        if (!ok) continue;
        for (std::size_t k = 0; k < members[b].size(); ++k) slot[tried[k]] = members[b][k];
        table.displacements[b * 2] = d1;
        table.displacements[b * 2 + 1] = d2;
        placed = true;
      }
    }
    if (!placed) return false;
  }
  table.seed = seed;
  table.slot_of_file = slot;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
  for (const char* required : {"--source", "--out-cpp", "--out-asm", "--out-blob", "--symbol"}) {
    if (!args.contains(required)) {
      std::cerr << "usage: generate_asset_table --source DIR --out-cpp F --out-asm F --out-blob F --symbol NAME"
                   " [--hashes-symbol NAME]\n";
      return 2;
    }
  }
  if (sodium_init() < 0) return 1;
  const fs::path source = args["--source"];
  if (!fs::is_directory(source)) {
    std::cerr << "asset table: " << source << " is not a folder (build the web client first)\n";
    return 1;
  }

  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    std::string key = "/" + fs::relative(entry.path(), source).generic_string();
    files.push_back({std::move(key), read_file(entry.path()), {}});
  }
  std::sort(files.begin(), files.end(), [](auto& a, auto& b) { return a.key < b.key; });

  {  // Compressing is the slow part: spread it over the cores.
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) {
      pool.emplace_back([&, w] {
        for (std::size_t i = w; i < files.size(); i += workers) files[i].compressed = compress(files[i].bytes);
      });
    }
    for (auto& t : pool) t.join();
  }

  Table table;
  if (!files.empty()) {
    bool built = false;
    for (std::uint64_t seed = 0x4c4f4d; seed < 0x4c4f4d + 1000 && !built; ++seed) built = try_build(files, seed, table);
    if (!built) {
      std::cerr << "asset table: no perfect hash found\n";
      return 1;
    }
  }

  std::string blob;
  std::vector<std::size_t> offsets(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    offsets[i] = blob.size();
    blob += files[i].compressed;
  }
  write_if_changed(args["--out-blob"], blob);

  const std::string sym = args["--symbol"];
  const std::string blob_sym = "lom_asset_blob_" + sym;
  std::ostringstream as;
  as << "  .section .rodata\n  .global " << blob_sym << "\n  .balign 16\n"
     << blob_sym << ":\n  .incbin " << cpp_string(fs::absolute(args["--out-blob"]).string()) << "\n"
     << "  .byte 0\n  .section .note.GNU-stack,\"\",@progbits\n";
  write_if_changed(args["--out-asm"], as.str());

  const auto hashes = inline_script_hashes(files);
  auto max_key_depth = [](const std::vector<SourceFile>& all) {
    std::size_t deepest = 0;
    for (const auto& file : all) deepest = std::max<std::size_t>(deepest, std::ranges::count(file.key, '/'));
    return deepest;
  };
  std::ostringstream cpp;
  cpp << "// Generated from the exported web client; do not edit.\n"
      << "#include \"assets/embedded_asset.hpp\"\n\n"
      << "extern \"C\" const std::uint8_t " << blob_sym << "[];\n\nnamespace {\n"
      << "constexpr std::uint32_t kDisplacements[] = {";
  for (std::size_t i = 0; i < table.displacements.size(); ++i) cpp << (i ? "," : "") << table.displacements[i];
  if (table.displacements.empty()) cpp << "0";
  cpp << "};\nconst lom::EmbeddedAsset kEntries[] = {\n";
  for (std::size_t s = 0; s < table.slot_of_file.size(); ++s) {
    const std::size_t i = table.slot_of_file[s];
    cpp << "  {" << cpp_string(files[i].key) << ", {" << blob_sym << " + " << offsets[i] << ", "
        << files[i].compressed.size() << "}, " << files[i].bytes.size() << "},\n";
  }
  if (files.empty()) cpp << "  {\"\", {}, 0},\n";
  cpp << "};\nconst lom::InlineScriptHash kScriptHashes[] = {\n";
  for (const auto& h : hashes) cpp << "  {\"script\", " << cpp_string(h) << "},\n";
  if (hashes.empty()) cpp << "  {\"script\", \"\"},\n";
  cpp << "};\n}  // namespace\n\nnamespace lom {\nextern const AssetTable " << sym << ";\n"
      << "const AssetTable " << sym << "{" << table.seed << "ULL, "
      << "std::span<const std::uint32_t>(kDisplacements, " << table.displacements.size() << "), "
      << "std::span<const lom::EmbeddedAsset>(kEntries, " << files.size() << "), " << max_key_depth(files)
      << "};\n";
  if (args.contains("--hashes-symbol")) {
    const std::string hashes_sym = args["--hashes-symbol"];
    cpp << "extern const std::span<const InlineScriptHash> " << hashes_sym << ";\n"
        << "const std::span<const InlineScriptHash> " << hashes_sym << "(kScriptHashes, " << hashes.size() << ");\n";
  }
  cpp << "}  // namespace lom\n";
  write_if_changed(args["--out-cpp"], cpp.str());
  return 0;
}
