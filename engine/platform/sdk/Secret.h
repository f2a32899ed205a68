#pragma once
// Keys and tokens must never reach a log in the clear: this gives a form that tells two keys
// apart and shows that one is set, without giving it away.

#include <string>
#include <string_view>

namespace engine::sdk {

// "k3…(12)" for "k3mq9wz5rt8h": the first two characters and the length; "(empty)" for "".
// Texts of four characters or fewer show no character at all.
std::string MaskSecret(std::string_view secret);

}  // namespace engine::sdk
