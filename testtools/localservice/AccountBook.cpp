/*
 * Keeps the accounts, sessions, per-machine try-out accounts and free-hour days in memory, with
 * every public method working under lock_. login and tryout hand out session ids through
 * newSession, bySession maps an id back to its account, and tryout appends accounts to the same
 * list that login and byUserId search.
 */
#include "testtools/localservice/AccountBook.h"

#include <cstdio>

namespace localservice {

namespace {
// Try-out user names keep this much of the machine code.
constexpr size_t TRYOUT_NAME_CODE_CHARS = 12;
// Try-out user ids count up from here, apart from the data set's ids.
constexpr uint32_t TRYOUT_FIRST_USER_ID = 20001;
}  // namespace

AccountBook::AccountBook(std::vector<Account> accounts)
    : accounts_(std::move(accounts)), random_(std::random_device()()) {}

std::string AccountBook::newSession(const std::string& userId) {
  char id[33];
  // Writes 32 hex digits plus the terminating NUL, which fills all 33 chars. The last eight digits
  // are the count of sessions already stored, so the fourth session ends in 00000003.
  std::snprintf(id, sizeof id, "%08x%08x%08x%08x", static_cast<unsigned>(random_()),
                static_cast<unsigned>(random_()), static_cast<unsigned>(random_()),
                static_cast<unsigned>(sessions_.size()));
  sessions_[id] = userId;
  return id;
}

const Account* AccountBook::byUserId(const std::string& userId) const {
  for (const Account& account : accounts_) {
    if (account.userId == userId) return &account;
  }
  return nullptr;
}

std::optional<Account> AccountBook::login(const std::string& userName,
                                          const std::string& password, std::string* sessionId) {
  base::ScopedLock hold(lock_);
  // The first account that matches wins. sessionId is written only on success.
  for (const Account& account : accounts_) {
    // Try-out accounts have no password and sign in only through their machine.
    if (account.type == 1 || account.userName != userName || account.password != password)
      continue;
    *sessionId = newSession(account.userId);
    return account;
  }
  return std::nullopt;
}

Account AccountBook::tryout(const std::string& machineCode, bool* created,
                            std::string* sessionId) {
  base::ScopedLock hold(lock_);
  auto known = tryouts_.find(machineCode);
  *created = known == tryouts_.end();
  if (*created) {
    Account account;
    // The first new machine gets user id 20001, the next 20002. A machine code shorter than 12
    // characters goes into the name whole.
    const std::string number = std::to_string(TRYOUT_FIRST_USER_ID + tryouts_.size());
    account.userName = "tryout_" + machineCode.substr(0, TRYOUT_NAME_CODE_CHARS);
    account.userId = number;
    account.connectUserName = "vpn_try_" + number;
    account.connectPassword = "vpn_try_pw_" + number;
    account.type = 1;
    account.surplus = "1小时";
    accounts_.push_back(account);
    known = tryouts_.emplace(machineCode, account.userId).first;
  }
  *sessionId = newSession(known->second);
  // The account has just been appended or was appended before, so the lookup finds it. A repeat
  // call for a known machine returns that same account with a fresh session.
  return *byUserId(known->second);
}

std::optional<Account> AccountBook::bySession(const std::string& sessionId) const {
  base::ScopedLock hold(lock_);
  auto session = sessions_.find(sessionId);
  if (session == sessions_.end()) return std::nullopt;
  const Account* account = byUserId(session->second);
  if (!account) return std::nullopt;
  return *account;
}

bool AccountBook::takeFreeHour(const std::string& userId, const std::string& day) {
  base::ScopedLock hold(lock_);
  // operator[] creates an entry for a user seen for the first time. A claim on a different day
  // replaces the stored day, so taking the hour for day d1, then d1 again, then d2 returns true,
  // false, true.
  std::string& taken = freeHourDay_[userId];
  if (taken == day) return false;
  taken = day;
  return true;
}

bool AccountBook::freeHourTaken(const std::string& userId, const std::string& day) const {
  base::ScopedLock hold(lock_);
  auto taken = freeHourDay_.find(userId);
  return taken != freeHourDay_.end() && taken->second == day;
}

}  // namespace localservice
