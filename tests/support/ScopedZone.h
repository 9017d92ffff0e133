// Sets the process time zone (TZ) for a scope and puts the old one back; shared by the leaderboard's
// tests and benchmark, whose scopes start at local midnight and Monday.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace morvane::testing {

class ScopedZone {
 public:
  explicit ScopedZone(const char* tz) {
    if (const char* old = ::getenv("TZ")) old_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ScopedZone() {
    if (old_) ::setenv("TZ", old_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

}  // namespace morvane::testing
