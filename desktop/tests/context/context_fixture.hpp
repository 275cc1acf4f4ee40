#pragma once
// One context of this build over an empty asset table, shared by the tests.
#include <fstream>
#include <sstream>
#include <string>

#include "app_context.hpp"

namespace lom::testing {

inline const AssetTable& empty_asset_table() {
  static const AssetTable table{0, {}, {}};
  return table;
}

inline const AppContext& built_context() {
  static const AppContext context = build_context(empty_asset_table());
  return context;
}

inline std::string read_text_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace lom::testing
