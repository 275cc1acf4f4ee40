// Token discovery against SoftHSM2, with tokens made fresh for each test.
#include <gtest/gtest.h>

#include <tuple>

#include "pkcs11/pkcs11_commands.hpp"
#include "softhsm_token_store.hpp"

namespace lom {
namespace {

using pkcs11::testing::base64_of;
using pkcs11::testing::Bytes;
using pkcs11::testing::SoftHsmTokenStore;

class SoftHsmDiscovery : public ::testing::Test {
 protected:
  SoftHsmTokenStore store_;
  const std::string module_ = SoftHsmTokenStore::module_path();
};

TEST_F(SoftHsmDiscovery, ListsEveryTokenInSlotOrderWithItsFirstCertificate) {
  store_.init_token("Alpha");
  store_.init_token("   Beta   ");  // padded on both sides by whoever named it
  const auto key = store_.make_key("alpha");
  const Bytes der = store_.make_certificate(key, "Alpha Holder");
  store_.import_key("Alpha", key, "Alpha key", "01");
  store_.add_certificate("Alpha", der, "Alpha certificate", {0x01});

  const auto slots = store_.slot_ids();  // the module's own order; SoftHSM adds a free slot
  ASSERT_EQ(slots.size(), 3u);
  const auto entries = pkcs11_discover({module_});
  ASSERT_EQ(entries.size(), slots.size());
  int alpha = 0, beta = 0, free = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const auto& entry = entries[i];
    EXPECT_EQ(entry.module_path, module_);
    EXPECT_EQ(entry.slot_id, slots[i]);
    const std::string raw_label = store_.token_label_of(slots[i]);
    if (raw_label == "Alpha") {
      ++alpha;
      EXPECT_EQ(entry.token_label, "Alpha");
      EXPECT_EQ(entry.cert_b64, base64_of(der));
      EXPECT_EQ(entry.cert_label, "Alpha certificate");
    } else if (raw_label == "   Beta") {
      ++beta;
      EXPECT_EQ(entry.token_label, "Beta");
      EXPECT_EQ(entry.cert_b64, "");  // a token without certificates keeps its label
      EXPECT_EQ(entry.cert_label, "");
    } else {
      // The free, uninitialised slot: no session can be opened on it.
      ++free;
      EXPECT_EQ(entry.cert_b64, "");
      EXPECT_EQ(entry.cert_label, "");
    }
  }
  EXPECT_EQ(std::tuple(alpha, beta, free), std::tuple(1, 1, 1));
}

TEST_F(SoftHsmDiscovery, MissingPathsAreSkippedAndRepeatedPathsListedAgain) {
  store_.init_token("Alpha");
  const auto once = pkcs11_discover({module_});
  ASSERT_FALSE(once.empty());
  const auto entries =
      pkcs11_discover({"/nonexistent/libvendor-pkcs11.so", module_, "", module_,
                       "libsofthsm2.so" /* a bare name is looked up in the current folder */});
  ASSERT_EQ(entries.size(), 2 * once.size());
  for (std::size_t i = 0; i < once.size(); ++i) {
    EXPECT_EQ(to_json(entries[i]), to_json(once[i]));
    EXPECT_EQ(to_json(entries[once.size() + i]), to_json(once[i]));
  }
}

TEST_F(SoftHsmDiscovery, NoPathsOrNoInstalledModulesAnswerAnEmptyList) {
  EXPECT_TRUE(pkcs11_discover({}).empty());
  EXPECT_TRUE(pkcs11_discover({"/nonexistent/a.so", "/nonexistent/b.dll"}).empty());
  EXPECT_EQ(nlohmann::ordered_json(nlohmann::ordered_json::array()).dump(), "[]");
}

}  // namespace
}  // namespace lom
