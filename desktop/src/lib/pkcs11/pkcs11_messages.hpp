#pragma once
// The Romanian messages with which the token commands fail. Each builder takes
// the PKCS#11 layer's error text where the message has a place for it.
// The PIN never goes into any of them.
#include <string>
#include <string_view>

namespace lom::pkcs11 {

std::string format_module_unreachable_error(std::string_view path, std::string_view detail);
std::string format_init_error(std::string_view path, std::string_view detail);
std::string format_invalid_data_error(std::string_view detail);
std::string format_slot_list_error(std::string_view detail);
std::string token_unavailable_error();
std::string format_session_error(std::string_view detail);
std::string format_login_error(std::string_view detail);
std::string format_key_search_error(std::string_view detail);
std::string no_signing_key_error();
std::string format_sign_error(std::string_view detail);

}  // namespace lom::pkcs11
