// Module behaviours that a real software token cannot be made to show, through
// a fake module that logs every call it receives.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "pkcs11/pkcs11_api.hpp"
#include "pkcs11/pkcs11_commands.hpp"
#include "softhsm_token_store.hpp"

namespace lom {
namespace {

using pkcs11::testing::base64_of;
using pkcs11::testing::bytes_of;
using Calls = std::vector<std::string>;

const std::string kFake = LOM_FAKE_MODULE;

// Test and module talk through two environment variables: one picks the scenario, the other names
// the log file. A test sets its scenario before the call under test and reads the log afterwards.
class FakeModule : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterised tests have a "/" in their names, which would otherwise be taken as a folder in
    // the log's path. The process id in the file name keeps test processes running side by side
    // apart.
    std::replace(name.begin(), name.end(), '/', '_');
    log_ = std::filesystem::temp_directory_path() /
           ("lom-fake-pkcs11-" + std::to_string(::getpid()) + "-" + name + ".log");
    std::filesystem::remove(log_);
    setenv("FAKE_PKCS11_LOG", log_.c_str(), 1);
    // A test that needs other behaviour calls this again, which overwrites the value.
    scenario("basic");
  }
  void TearDown() override {
    std::filesystem::remove(log_);
    unsetenv("FAKE_PKCS11_LOG");
    unsetenv("FAKE_PKCS11_SCENARIO");
  }
  void scenario(const char* name) { setenv("FAKE_PKCS11_SCENARIO", name, 1); }
  // Reads the whole log anew each time, one call per line in the order written. A log that was
  // never created gives an empty list, which is how a test can show that no module was called.
  // Lines pile up within a test until the file is removed.
  Calls calls() const {
    Calls lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::filesystem::path log_;
};

// The text is compared exactly, including the two spaces after the first sentence.
constexpr const char* kGeneralError =
    "Some horrible, unrecoverable error has occurred.  In the worst case, it is possible that the function "
    "only "
    "partially succeeded, and that the computer and/or token is in an inconsistent state.";

// The order matters here. The key is searched for after the login and the certificate only after
// the signature. Lengths are asked for before the data is fetched: Sign runs once for the length
// and once with a buffer of 8 bytes, and the two certificate attributes are measured one by one
// and then read together. A search goes on until a fetch returns nothing.
TEST_F(FakeModule, SigningMakesExactlyTheExpectedCallsAndNoLogout) {
  // Empty data and an empty PIN still reach the module as real (non-null) buffers.
  const auto result = pkcs11_sign(kFake, 7, "", "");
  ASSERT_TRUE(result) << result.error();
  // Four base64 characters without padding stand for three bytes, so the other five bytes of the
  // 8-byte buffer must not show up in the result.
  EXPECT_EQ(result->signature_b64, "++//");  // cut to the three bytes the module wrote
  EXPECT_EQ(result->cert_b64, base64_of(bytes_of("CERT")));
  EXPECT_EQ(calls(), (Calls{"Initialize",
                            "GetSlotList(count)",
                            "GetSlotList(1)",
                            "OpenSession(6)",
                            "Login(1,0)",
                            "FindObjectsInit",
                            "FindObjects(10)=1",
                            "FindObjects(10)=0",
                            "FindObjectsFinal",
                            "SignInit(64,100)",
                            "Sign(0,length)",
                            "Sign(0,8,zeroed)",
                            "FindObjectsInit",
                            "FindObjects(10)=1",
                            "FindObjects(10)=0",
                            "FindObjectsFinal",
                            "GetAttributeValue(1,length)",
                            "GetAttributeValue(1,length)",
                            "GetAttributeValue(2,read)",
                            "CloseSession",
                            "Finalize"}));
}

// Compared with signing, the log has GetTokenInfo for the label, a different OpenSession flag
// value (4 instead of 6) and no Login. The certificate is found and read by the same calls.
TEST_F(FakeModule, DiscoveryOpensAReadOnlySessionWithoutLogin) {
  const auto entries = pkcs11_discover({kFake});
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(serialize_token_entry(entries[0]),
            R"({"module_path":")" + kFake +
                R"(","slot_id":7,"token_label":"Fake token 7","cert_b64":"Q0VSVA==","cert_label":"Fake certificate"})");
  EXPECT_EQ(calls(), (Calls{"Initialize", "GetSlotList(count)", "GetSlotList(1)", "GetTokenInfo",
                            "OpenSession(4)", "FindObjectsInit", "FindObjects(10)=1", "FindObjects(10)=0",
                            "FindObjectsFinal", "GetAttributeValue(1,length)", "GetAttributeValue(1,length)",
                            "GetAttributeValue(2,read)", "CloseSession", "Finalize"}));
}

TEST_F(FakeModule, APathGivenTwiceIsLoadedAndFinalisedTwiceOneAfterTheOther) {
  // The missing file in the middle adds no entry and does not stop the search, so the third path
  // is still visited.
  const auto entries = pkcs11_discover({kFake, "/nonexistent/vendor.so", kFake});
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(to_json(entries[0]), to_json(entries[1]));
  Calls lifecycle;
  for (const auto& call : calls())
    if (call == "Initialize" || call == "Finalize") lifecycle.push_back(call);
  // The first Finalize comes before the second Initialize, so the two loads of the same library
  // never overlap.
  EXPECT_EQ(lifecycle, (Calls{"Initialize", "Finalize", "Initialize", "Finalize"}));
}

// The same failure is handled in two ways: signing returns the reason, while discovery leaves the
// module out and answers an empty list. In both cases Finalize follows the failed Initialize.
TEST_F(FakeModule, AModuleThatFailsToStartIsStillFinalisedBeforeUnloading) {
  scenario("initialize_fails");
  const auto result = pkcs11_sign(kFake, 7, "1234", "aGVsbG8=");
  ASSERT_FALSE(result);
  EXPECT_EQ(
      result.error(),
      "Init PKCS#11 e\xC5\x9Fuat (" + kFake +
          "): Function::Initialize: PKCS11 error: This value can only be returned by C_Initialize.  It means "
          "that the type of locking requested by the application for thread-safety is not available in this "
          "library, and so the application cannot make use of this library in the specified fashion.");
  EXPECT_EQ(calls(), (Calls{"Initialize", "Finalize"}));
  // Without this the second check would also see the two calls logged by signing.
  std::filesystem::remove(log_);
  EXPECT_TRUE(pkcs11_discover({kFake}).empty());
  EXPECT_EQ(calls(), (Calls{"Initialize", "Finalize"}));
}

TEST_F(FakeModule, ASlotListThatGrowsBetweenCountAndFetchIsAskedAgain) {
  scenario("slot_list_grows");
  const auto entries = pkcs11_discover({kFake});
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].slot_id, 7u);
  EXPECT_EQ(entries[1].slot_id, 9u);
  EXPECT_EQ(entries[1].token_label, "Fake token 9");
  const Calls log = calls();
  // The range skips Initialize and takes the next three calls. The count promised one slot, the
  // fetch with room for one no longer sufficed, and the next fetch asks for two.
  EXPECT_EQ(Calls(log.begin() + 1, log.begin() + 4),
            (Calls{"GetSlotList(count)", "GetSlotList(1)", "GetSlotList(2)"}));
}

struct CertificateCase {
  const char* scenario;
  std::string cert_b64;
  std::string cert_label;
};

// FakeModule is already a GoogleTest fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class FakeCertificates : public FakeModule, public ::testing::WithParamInterface<CertificateCase> {};

TEST_P(FakeCertificates, DiscoveryAnswersTheFirstReadableCertificate) {
  scenario(GetParam().scenario);
  const auto entries = pkcs11_discover({kFake});
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].token_label, "Fake token 7");
  EXPECT_EQ(entries[0].cert_b64, GetParam().cert_b64);
  EXPECT_EQ(entries[0].cert_label, GetParam().cert_label);
}

// An empty certificate is passed over for the next one, unlike one whose read fails. Bytes that
// are not UTF-8 show as U+FFFD, written EF BF BD. The expected label is split into two literals
// because "cd" directly after "\xBD" would be read as more hex digits. The scenario also becomes
// part of the test's name, so it must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FakeCertificates,
    ::testing::Values(
        // A failed read of the first certificate stops the search: the second is not tried.
        CertificateCase{"first_certificate_unreadable", "", ""},
        CertificateCase{"first_certificate_empty", base64_of(bytes_of("SECOND")), "second"},
        CertificateCase{"certificate_without_label", base64_of(bytes_of("CERT")), ""},
        CertificateCase{"certificate_label_not_utf8", base64_of(bytes_of("CERT")),
                        "ab\xEF\xBF\xBD"
                        "cd\xEF\xBF\xBD"},
        CertificateCase{"twelve_certificates", base64_of(bytes_of("TWELFTH")), "twelfth"}),
    [](const auto& info) { return std::string(info.param.scenario); });

// A fetch that returns fewer than ten objects does not end the search; only an empty one does.
// Twelve objects therefore take three fetches, returning 10, 2 and 0.
TEST_F(FakeModule, ObjectsAreFetchedTenAtATimeUntilNoneAreLeft) {
  scenario("twelve_certificates");
  pkcs11_discover({kFake});
  Calls searches;
  for (const auto& call : calls())
    if (call.starts_with("FindObjects(")) searches.push_back(call);
  EXPECT_EQ(searches, (Calls{"FindObjects(10)=10", "FindObjects(10)=2", "FindObjects(10)=0"}));
}

struct LoginFailureCase {
  const char* scenario;
  std::string message;
};

class FakeLoginFailures : public FakeModule, public ::testing::WithParamInterface<LoginFailureCase> {};

TEST_P(FakeLoginFailures, LoginFailuresAreWordedAndTheModuleIsReleased) {
  scenario(GetParam().scenario);
  const auto result = pkcs11_sign(kFake, 7, "1234", "aGVsbG8=");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), GetParam().message);
  const Calls log = calls();
  // Guards the index below, since subtracting 2 from a smaller unsigned size would wrap around.
  ASSERT_GE(log.size(), 2u);
  // Even after a refused login the session is closed first and the module finalised last.
  EXPECT_EQ(log[log.size() - 2], "CloseSession");
  EXPECT_EQ(log.back(), "Finalize");
}

// When the module has no login function there is no return value to describe, so the message lacks
// the "Function::Login: PKCS11 error: " part. Unknown and vendor values do have one, and both read
// as the general error.
INSTANTIATE_TEST_SUITE_P(
    Cases, FakeLoginFailures,
    ::testing::Values(
        LoginFailureCase{"login_missing",
                         "PIN incorect sau login e\xC5\x9Fuat: Calling a NULL function pointer"},
        LoginFailureCase{"login_unknown_value",
                         std::string("PIN incorect sau login e\xC5\x9Fuat: Function::Login: "
                                     "PKCS11 error: ") +
                             kGeneralError},
        LoginFailureCase{"login_vendor_value",
                         std::string("PIN incorect sau login e\xC5\x9Fuat: Function::Login: "
                                     "PKCS11 error: ") +
                             kGeneralError}),
    [](const auto& info) { return std::string(info.param.scenario); });

// The data is "hello" with its padding left off. The empty log shows that decoding comes first, so
// not even Initialize is reached.
TEST_F(FakeModule, MalformedDataFailsBeforeAnyModuleIsLoaded) {
  const auto result = pkcs11_sign(kFake, 7, "1234", "aGVsbG8");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Date de semnat invalide: Invalid padding");
  EXPECT_TRUE(calls().empty());
}

TEST_F(FakeModule, AFailingSlotListIsReported) {
  scenario("slot_list_fails");
  const auto result = pkcs11_sign(kFake, 7, "1234", "aGVsbG8=");
  ASSERT_FALSE(result);
  EXPECT_EQ(
      result.error(),
      "Listare sloturi e\xC5\x9Fuat\xC4\x83: Function::GetSlotList: PKCS11 error: Some problem has occurred "
      "with the token and/or slot.  This error code can be returned by more than just the functions "
      "mentioned "
      "above; in particular, it is possible for C_GetSlotInfo to return CKR_DEVICE_ERROR.");
  EXPECT_EQ(calls().back(), "Finalize");
  EXPECT_TRUE(pkcs11_discover({kFake}).empty());
}

TEST_F(FakeModule, ASlotIdBeyondThePlatformsWidthNeverMatches) {
  // Where CK_SLOT_ID has 32 bits, 2^32 + 7 cut to that width would be 7, the slot the fake really
  // has, and the wrong token would be used. Where it has 64 bits nothing can be cut, so 8 merely
  // stands for a slot that does not exist.
  const std::uint64_t wrapped = sizeof(CK_SLOT_ID) < 8 ? (std::uint64_t{1} << 32) + 7 : 8;
  const auto result = pkcs11_sign(kFake, wrapped, "1234", "aGVsbG8=");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Tokenul selectat nu mai e disponibil.");
  for (const auto& call : calls()) EXPECT_FALSE(call.starts_with("OpenSession")) << call;
}

// The second number in SignInit is the key. Here it is 101 instead of the 100 seen in the basic
// scenario, so the choice follows the certificate and not the order in which keys are found.
TEST_F(FakeModule, WithSeveralKeysTheKeyOfTheAnsweredCertificateSigns) {
  scenario("two_keys_certificate_of_second");
  ASSERT_TRUE(pkcs11_sign(kFake, 7, "1234", "aGVsbG8="));
  const Calls log = calls();
  EXPECT_NE(std::find(log.begin(), log.end(), "SignInit(64,101)"), log.end());
}

// A certificate that matches no key is no error: signing falls back to key 100 and still returns
// the certificate.
TEST_F(FakeModule, WithSeveralKeysAndNoMatchingIdTheFirstKeySigns) {
  scenario("two_keys_certificate_of_neither");
  const auto result = pkcs11_sign(kFake, 7, "1234", "aGVsbG8=");
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->cert_b64, base64_of(bytes_of("CERT")));
  const Calls log = calls();
  EXPECT_NE(std::find(log.begin(), log.end(), "SignInit(64,100)"), log.end());
}

TEST_F(FakeModule, FilesThatAreNoModulesAreReportedByPath) {
  // This file loads as a library but lacks the entry point, so the failure is reported from dlsym.
  // The text file further down already fails at dlopen.
  const std::string no_entry = LOM_NO_ENTRY_MODULE;
  auto result = pkcs11_sign(no_entry, 7, "1234", "aGVsbG8=");
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with("Modul PKCS#11 inaccesibil (" + no_entry + "): dlsym failed"))
      << result.error();

  const auto text_file = log_.string() + ".txt";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // module is opened.
  std::ofstream(text_file) << "not a library";
  result = pkcs11_sign(text_file, 7, "1234", "aGVsbG8=");
  std::filesystem::remove(text_file);
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with("Modul PKCS#11 inaccesibil (" + text_file + "): dlopen failed"))
      << result.error();
  EXPECT_TRUE(pkcs11_discover({no_entry, text_file}).empty());
}

}  // namespace
}  // namespace lom
