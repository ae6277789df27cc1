#pragma once
// The service's accounts and what it remembers between requests: the sessions handed
// out, the try-out account of each machine and the day each account took its free hour.
// Thread-safe: every connection of the service runs on its own thread.
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/Lock.h"
#include "testtools/localservice/ServiceData.h"

namespace localservice {

class AccountBook {
 public:
  explicit AccountBook(std::vector<Account> accounts);

  // The account of a right user name and password, with a new session id.
  std::optional<Account> login(const std::string& userName, const std::string& password,
                               std::string* sessionId);
  // The try-out account of a machine (made on its first request, then created is true),
  // with a new session id.
  Account tryout(const std::string& machineCode, bool* created, std::string* sessionId);
  // The account a session id was handed out for.
  std::optional<Account> bySession(const std::string& sessionId) const;
  // Marks the free hour of day (any text naming the day) as taken; false when this
  // account had already taken it that day.
  bool takeFreeHour(const std::string& userId, const std::string& day);
  bool freeHourTaken(const std::string& userId, const std::string& day) const;

 private:
  std::string newSession(const std::string& userId);  // under lock_
  const Account* byUserId(const std::string& userId) const;  // under lock_

  mutable base::CriticalSection lock_;
  std::vector<Account> accounts_;
  std::map<std::string, std::string> sessions_;     // session id -> user id
  std::map<std::string, std::string> tryouts_;      // machine code -> user id
  std::map<std::string, std::string> freeHourDay_;  // user id -> day of the last claim
  std::mt19937 random_;
};

}  // namespace localservice
