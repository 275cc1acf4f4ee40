// A tiny PKCS#11 module for what a real software token cannot be made to do:
// fail C_Initialize, grow its slot list between calls, fail an attribute read,
// miss a function, answer a return value the standard does not know.
//
// The scenario comes from FAKE_PKCS11_SCENARIO at C_Initialize; every call is
// appended as one line to the file named by FAKE_PKCS11_LOG.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "pkcs11/pkcs11_api.hpp"

namespace {

// One object on the fake token. An attribute whose optional is unset is missing, which is not the
// same as an empty string: the empty string is present and reads back with length 0. A read_error
// other than CKR_OK makes a read of the object fail before its attributes are looked at.
struct FakeObject {
  CK_OBJECT_HANDLE handle;
  CK_OBJECT_CLASS object_class;
  std::optional<std::string> value;
  std::optional<std::string> label;
  std::optional<std::string> id;
  CK_RV read_error = CKR_OK;
};

// All that changes between calls. The search position in found and found_next is shared by all
// sessions, so starting a second search drops the first one.
struct FakeState {
  std::string scenario;
  std::vector<CK_SLOT_ID> slots{7};
  int slot_fetches = 0;
  std::vector<FakeObject> objects;
  std::vector<CK_OBJECT_HANDLE> found;
  std::size_t found_next = 0;
  CK_RV login_result = CKR_OK;
};

// Global because PKCS#11 functions are plain C functions that take no context pointer.
FakeState state;
CK_FUNCTION_LIST functions;

// Opens, appends and closes for each line, so a line is already in the file when the call returns
// and a later load of the module adds to the same log. Without the variable nothing is logged.
void log_call(const std::string& line) {
  const char* path = std::getenv("FAKE_PKCS11_LOG");
  if (path == nullptr) return;
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

void set_up_scenario() {
  // A fresh state lets a second C_Initialize replay the scenario from its start, with one slot and
  // slot_fetches back at 0.
  state = FakeState{};
  const char* scenario = std::getenv("FAKE_PKCS11_SCENARIO");
  state.scenario = scenario != nullptr ? scenario : "basic";
  const std::string& s = state.scenario;
  auto certificate = [](CK_OBJECT_HANDLE handle, std::optional<std::string> value,
                        std::optional<std::string> label) {
    return FakeObject{handle, CKO_CERTIFICATE, std::move(value), std::move(label), std::nullopt};
  };
  // The key with handle 100 exists in every scenario and comes before the certificates, so object
  // order alone does not put a certificate first.
  state.objects.push_back(
      FakeObject{100, CKO_PRIVATE_KEY, std::nullopt, std::string("key"), std::string("k1")});
  if (s == "first_certificate_unreadable") {
    FakeObject broken = certificate(1, std::string("FIRST"), std::string("first"));
    broken.read_error = CKR_DEVICE_ERROR;
    state.objects.push_back(broken);
    state.objects.push_back(certificate(2, std::string("SECOND"), std::string("second")));
  } else if (s == "first_certificate_empty") {
    state.objects.push_back(certificate(1, std::string(), std::string("first")));
    state.objects.push_back(certificate(2, std::string("SECOND"), std::string("second")));
  } else if (s == "certificate_without_label") {
    state.objects.push_back(certificate(1, std::string("CERT"), std::nullopt));
  } else if (s == "certificate_label_not_utf8") {
    // The literal is split after \xFF because a hex escape takes in all hex digits that follow,
    // and c and d are hex digits. The text ends with the first two bytes of a three-byte sequence.
    state.objects.push_back(certificate(1, std::string("CERT"),
                                        std::string("ab\xFF"
                                                    "cd\xE2\x82")));
  } else if (s == "twelve_certificates") {
    // Handles 1 to 11 have an empty value, and the first one with content is 12. A caller fetching
    // ten handles at a time gets 1 to 10, then 11 and 12, so it has to keep calling C_FindObjects
    // to reach it.
    for (CK_OBJECT_HANDLE h = 1; h <= 11; ++h)
      state.objects.push_back(certificate(h, std::string(), "empty"));
    state.objects.push_back(certificate(12, std::string("TWELFTH"), std::string("twelfth")));
  } else if (s == "two_keys_certificate_of_second" || s == "two_keys_certificate_of_neither") {
    state.objects.push_back(
        FakeObject{101, CKO_PRIVATE_KEY, std::nullopt, std::string("key2"), std::string("k2")});
    FakeObject cert = certificate(1, std::string("CERT"), std::string("Fake certificate"));
    // The id k2 pairs the certificate with key 101, the second one, while zz equals neither k1 nor
    // k2.
    cert.id = s == "two_keys_certificate_of_second" ? "k2" : "zz";
    state.objects.push_back(cert);
  } else {
    state.objects.push_back(certificate(1, std::string("CERT"), std::string("Fake certificate")));
  }
  // The login results are set outside the chain above, so these scenarios still get the default
  // key and certificate.
  if (s == "login_unknown_value") state.login_result = 0x00000999UL;
  if (s == "login_vendor_value") state.login_result = CKR_VENDOR_DEFINED | 0x42UL;
}

// The pointer goes into state.objects, so it holds until that vector next changes or the state is
// reset. An unknown handle gives null.
FakeObject* object(CK_OBJECT_HANDLE handle) {
  for (auto& o : state.objects)
    if (o.handle == handle) return &o;
  return nullptr;
}

// Reads the scenario before anything else, so a test can change the variable and initialise again.
// The failing scenario is logged too, which lets a test see that the call was made.
CK_RV fake_initialize(void*) {
  set_up_scenario();
  log_call("Initialize");
  return state.scenario == "initialize_fails" ? CKR_CANT_LOCK : CKR_OK;
}

CK_RV fake_finalize(void*) {
  log_call("Finalize");
  return CKR_OK;
}

CK_RV fake_get_slot_list(CK_BBOOL, CK_SLOT_ID_PTR list, CK_ULONG_PTR count) {
  // The incoming count is logged on a fetch alone, since in a count query it is purely an output
  // and may hold anything.
  log_call(list == nullptr ? "GetSlotList(count)" : "GetSlotList(" + std::to_string(*count) + ")");
  if (state.scenario == "slot_list_fails") return CKR_DEVICE_ERROR;
  // The counter comes last in the condition, so count queries do not use up the one growth. The
  // query answers 1, the fetch with room for 1 finds slots 7 and 9 and gets CKR_BUFFER_TOO_SMALL
  // with count 2, and the next fetch succeeds.
  if (list != nullptr && state.scenario == "slot_list_grows" && state.slot_fetches++ == 0) {
    // A second token arrives between the count query and the fetch.
    state.slots.push_back(9);
  }
  if (list == nullptr) {
    *count = state.slots.size();
    return CKR_OK;
  }
  if (*count < state.slots.size()) {
    *count = state.slots.size();
    return CKR_BUFFER_TOO_SMALL;
  }
  for (std::size_t i = 0; i < state.slots.size(); ++i) list[i] = state.slots[i];
  *count = state.slots.size();
  return CKR_OK;
}

CK_RV fake_get_token_info(CK_SLOT_ID slot, CK_TOKEN_INFO_PTR info) {
  log_call("GetTokenInfo");
  // PKCS#11 text fields are padded with blanks and have no terminating null, so the label is
  // copied without one. Slot 7 gives two leading blanks, "Fake token 7" and blanks up to the end
  // of the field.
  std::memset(info, ' ', sizeof *info);
  const std::string label = "  Fake token " + std::to_string(slot);
  std::memcpy(info->label, label.data(), label.size());
  return CKR_OK;
}

CK_RV fake_open_session(CK_SLOT_ID, CK_FLAGS flags, void*, CK_NOTIFY, CK_SESSION_HANDLE_PTR session) {
  log_call("OpenSession(" + std::to_string(flags) + ")");
  *session = 1;
  return CKR_OK;
}

CK_RV fake_close_session(CK_SESSION_HANDLE) {
  log_call("CloseSession");
  return CKR_OK;
}

// Logs the length of the PIN but not the PIN itself. A null PIN is refused before the scenario's
// result is considered.
CK_RV fake_login(CK_SESSION_HANDLE, CK_USER_TYPE user, CK_UTF8CHAR_PTR pin, CK_ULONG length) {
  log_call("Login(" + std::to_string(user) + "," + std::to_string(length) + ")");
  if (pin == nullptr) return CKR_ARGUMENTS_BAD;
  return state.login_result;
}

CK_RV fake_logout(CK_SESSION_HANDLE) {
  log_call("Logout");
  return CKR_OK;
}

// Collects the matching handles at once, and fake_find_objects then hands them out. CKA_CLASS is
// the one attribute compared; others in the template are ignored, and an empty template matches
// every object.
CK_RV fake_find_objects_init(CK_SESSION_HANDLE, CK_ATTRIBUTE_PTR search, CK_ULONG count) {
  log_call("FindObjectsInit");
  state.found.clear();
  state.found_next = 0;
  for (const auto& o : state.objects) {
    bool matches = true;
    for (CK_ULONG i = 0; i < count; ++i) {
      if (search[i].type == CKA_CLASS && *static_cast<CK_OBJECT_CLASS*>(search[i].pValue) != o.object_class) {
        matches = false;
      }
    }
    if (matches) state.found.push_back(o.handle);
  }
  return CKR_OK;
}

CK_RV fake_find_objects(CK_SESSION_HANDLE, CK_OBJECT_HANDLE_PTR handles, CK_ULONG max, CK_ULONG_PTR count) {
  *count = 0;
  // found_next carries over between calls, so each call continues where the last one stopped. Once
  // the list is used up the count stays 0, which tells the caller that the search is over.
  while (*count < max && state.found_next < state.found.size())
    handles[(*count)++] = state.found[state.found_next++];
  log_call("FindObjects(" + std::to_string(max) + ")=" + std::to_string(*count));
  return CKR_OK;
}

CK_RV fake_find_objects_final(CK_SESSION_HANDLE) {
  log_call("FindObjectsFinal");
  return CKR_OK;
}

// Serves both passes of a PKCS#11 read: with a null pValue it reports the length, otherwise it
// copies the bytes. The template needs at least one attribute, because the log line looks at the
// first.
CK_RV fake_get_attribute_value(CK_SESSION_HANDLE, CK_OBJECT_HANDLE handle, CK_ATTRIBUTE_PTR attributes,
                               CK_ULONG count) {
  log_call("GetAttributeValue(" + std::to_string(count) + (attributes[0].pValue ? ",read)" : ",length)"));
  FakeObject* o = object(handle);
  if (o == nullptr) return CKR_OBJECT_HANDLE_INVALID;
  if (o->read_error != CKR_OK) return o->read_error;
  CK_RV rv = CKR_OK;
  for (CK_ULONG i = 0; i < count; ++i) {
    const std::optional<std::string>* field = nullptr;
    if (attributes[i].type == CKA_VALUE) field = &o->value;
    if (attributes[i].type == CKA_LABEL) field = &o->label;
    if (attributes[i].type == CKA_ID) field = &o->id;
    // A missing attribute is marked and the loop goes on, so the others are still answered
    // although the call returns an error. Asking key 100 for CKA_VALUE and CKA_LABEL marks the
    // first unavailable and gives length 3 for the second.
    if (field == nullptr || !field->has_value()) {
      attributes[i].ulValueLen = CK_UNAVAILABLE_INFORMATION;
      rv = CKR_ATTRIBUTE_TYPE_INVALID;
      continue;
    }
    const std::string& bytes = **field;
    if (attributes[i].pValue != nullptr) {
      if (attributes[i].ulValueLen < bytes.size()) return CKR_BUFFER_TOO_SMALL;
      std::memcpy(attributes[i].pValue, bytes.data(), bytes.size());
    }
    attributes[i].ulValueLen = bytes.size();
  }
  return rv;
}

CK_RV fake_sign_init(CK_SESSION_HANDLE, CK_MECHANISM_PTR mechanism, CK_OBJECT_HANDLE key) {
  log_call("SignInit(" + std::to_string(mechanism->mechanism) + "," + std::to_string(key) + ")");
  return CKR_OK;
}

// The length query announces 8 bytes, but the signing call writes 3 and sets the length to match.
CK_RV fake_sign(CK_SESSION_HANDLE, CK_BYTE_PTR data, CK_ULONG data_length, CK_BYTE_PTR signature,
                CK_ULONG_PTR signature_length) {
  if (signature == nullptr) {
    log_call("Sign(" + std::to_string(data_length) + ",length)");
    if (data == nullptr) return CKR_ARGUMENTS_BAD;
    *signature_length = 8;
    return CKR_OK;
  }
  // Looks at the caller's buffer before the signature overwrites it, so the log shows whether it
  // was handed over filled with zeros.
  bool zeroed = true;
  for (CK_ULONG i = 0; i < *signature_length; ++i) zeroed = zeroed && signature[i] == 0;
  log_call("Sign(" + std::to_string(data_length) + "," + std::to_string(*signature_length) +
           (zeroed ? ",zeroed)" : ",dirty)"));
  if (data == nullptr) return CKR_ARGUMENTS_BAD;
  // Shorter than announced: the caller must cut the buffer.
  signature[0] = 0xFB;
  // The bytes FB EF FF are ++// in standard base64, so they use both characters that the URL-safe
  // alphabet replaces.
  signature[1] = 0xEF;
  signature[2] = 0xFF;
  *signature_length = 3;
  return CKR_OK;
}

}  // namespace

// The one symbol a caller looks up by name, hence C linkage. The table is static and stays owned
// by the module.
extern "C" CK_RV C_GetFunctionList(CK_FUNCTION_LIST_PTR_PTR list) {
  // Clearing the table leaves each function not assigned below as a null pointer.
  functions = CK_FUNCTION_LIST{};
  functions.version = {2, 40};
  functions.C_Initialize = fake_initialize;
  functions.C_Finalize = fake_finalize;
  functions.C_GetSlotList = fake_get_slot_list;
  functions.C_GetTokenInfo = fake_get_token_info;
  functions.C_OpenSession = fake_open_session;
  functions.C_CloseSession = fake_close_session;
  functions.C_Login = fake_login;
  functions.C_Logout = fake_logout;
  functions.C_FindObjectsInit = fake_find_objects_init;
  functions.C_FindObjects = fake_find_objects;
  functions.C_FindObjectsFinal = fake_find_objects_final;
  functions.C_GetAttributeValue = fake_get_attribute_value;
  functions.C_SignInit = fake_sign_init;
  functions.C_Sign = fake_sign;
  // Read from the environment because callers fetch this table before C_Initialize, when
  // state.scenario is not yet set.
  const char* scenario = std::getenv("FAKE_PKCS11_SCENARIO");
  if (scenario != nullptr && std::string(scenario) == "login_missing") functions.C_Login = nullptr;
  *list = &functions;
  return CKR_OK;
}
