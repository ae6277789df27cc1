#pragma once
// The built-in texts of the web service's error codes. Pure data: no Windows header.
#include <cstddef>
#include <cstdint>

namespace core {

struct ServiceErrorText {
  int32_t code;
  const wchar_t* text;
};

// Code 0 (no answer from the service) takes the language text invalid_host; this is its
// built-in text.
constexpr int32_t SERVICE_ERROR_NO_ANSWER = 0;
extern const wchar_t* const NO_ANSWER_DEFAULT_TEXT;

// Every built-in code but 0, in ascending order.
extern const ServiceErrorText SERVICE_ERROR_TEXTS[];
extern const size_t SERVICE_ERROR_TEXT_COUNT;

}  // namespace core
