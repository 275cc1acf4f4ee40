#pragma once
// The wording of failures of the PKCS#11 layer: a module call that returned an
// error, a missing entry in the function list, a length that does not fit.
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "pkcs11/pkcs11_api.hpp"

namespace lom::pkcs11 {

inline constexpr std::string_view kNullFunctionPointer = "Calling a NULL function pointer";

// The standard's own description of a return value; a value it does not list
// is described as CKR_GENERAL_ERROR.
std::string_view describe_return_value(CK_RV rv);

// "Function::Login: PKCS11 error: ..." for the operation named without "C_".
std::string function_error(std::string_view function, CK_RV rv);

// "Conversion between integers failed (cause)".
std::string integer_conversion_error(std::string_view cause);

// Lengths handed to a module are 32-bit on every platform the program runs on;
// anything longer fails before the call.
std::expected<CK_ULONG, std::string> to_module_length(std::size_t length);

}  // namespace lom::pkcs11
