// SHA-256 (FIPS 180-4) of a byte string, for the report to name exactly the input it was
// computed from.
#pragma once

#include <string>
#include <string_view>

namespace flexiscan {

// The digest as 64 lowercase hexadecimal digits, as sha256sum prints it.
std::string Sha256Hex(std::string_view bytes);

}  // namespace flexiscan
