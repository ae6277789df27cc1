/*
 * Wraps the portable cipher in core/portable with the SERVICE_KEY setting. encryptText passes
 * straight through. decryptText sends the decipher status through checkStatus, which throws a
 * VpnException with code EXC_CIPHER_LENGTH for each of the three bad-length statuses. decryptText
 * then catches that code and turns it into a false result.
 */
#include "core/Encrypt.h"

#include <exception>

#include "core/Settings.h"
#include "core/VpnException.h"

namespace core {

namespace {

const wchar_t ENCRYPT_UNIT[] = L"Net\\Encrypt";

// The three length checks raise their exception at their own line; decryptText turns
// them into a false result.
enum : int32_t {
  LINE_TEXT_LENGTH = 989,
  LINE_FIRST_DECODING = 994,
  LINE_SECOND_DECODING = 1000,
  LINE_STANDARD = 1014,
  LINE_UNKNOWN = 1018,
};

// False for NO_KEY; raises the length failures.
bool checkStatus(DecipherStatus status) {
  switch (status) {
    case DecipherStatus::OK:
      return true;
    case DecipherStatus::BAD_TEXT_LENGTH:
      throw VpnException(EXC_CIPHER_LENGTH, ENCRYPT_UNIT, LINE_TEXT_LENGTH);
    case DecipherStatus::BAD_FIRST_DECODING:
      throw VpnException(EXC_CIPHER_LENGTH, ENCRYPT_UNIT, LINE_FIRST_DECODING);
    case DecipherStatus::BAD_SECOND_DECODING:
      throw VpnException(EXC_CIPHER_LENGTH, ENCRYPT_UNIT, LINE_SECOND_DECODING);
    case DecipherStatus::NO_KEY:
      break;
  }
  return false;
}

}  // namespace

bool encryptText(char* buffer, uint32_t size, uint32_t plainLength, uint32_t& outLength) {
  return encipherText(buffer, size, plainLength, outLength, Settings::get().serviceKey);
}

bool decryptText(char* buffer, uint32_t size, int32_t cipherLength, uint32_t& outLength) {
  outLength = 0;
  try {
    return checkStatus(
        decipherText(buffer, size, cipherLength, outLength, Settings::get().serviceKey));
  } catch (const VpnException& e) {
    if (e.code == EXC_CIPHER_LENGTH) {
      // Reset again because decipherText takes outLength by reference and may have written it
      // before its status was checked.
      outLength = 0;
      return false;
    }
    // A VpnException with any other code passes on unchanged.
    throw;
  } catch (const std::exception& e) {
    throw VpnException(e.what(), ENCRYPT_UNIT, LINE_STANDARD);
  } catch (...) {
    throw VpnException(EXC_UNKNOWN, ENCRYPT_UNIT, LINE_UNKNOWN);
  }
}

}  // namespace core
