// Desktop implementations of the platform services.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/services/Services.h"

namespace morvane::services {

// There is no Facebook or Twitter on the desktop: the extension reports itself unsupported.
class DesktopSocial : public Social {
 public:
  bool supported() override { return false; }
  void create() override {}
  bool facebookSupported() override { return false; }
  void facebookSetup(const std::string&, const std::string&) override {}
  bool facebookSignedIn() override { return false; }
  void addSignedInListener(std::function<void()>) override {}
  void facebookSignIn(const std::string&) override {}
  void facebookShare(const std::string&, const std::string&, const std::string&, const std::string&,
                     std::function<void(ShareResult)>) override {}
  bool twitterAvailable() override { return false; }
  void twitterPost(const std::string&, const Picture&, std::function<void(ShareResult)>) override {}
  bool emailAvailable() override { return false; }
  void emailCompose(const std::string&, const std::string&, const std::string&, bool, const Picture&) override {}
};

// Analytics as a local JSON-lines log. When the file passes `maxBytes` it is moved to `path.1`
// (replacing an older one) and a new file begins, so the log never holds more than about twice that.
// The tracking identifier is kept in memory only.
class FileAnalytics : public Analytics {
 public:
  FileAnalytics(std::string path, std::uintmax_t maxBytes = 1 << 20);
  bool supported() override { return true; }
  void setup(const std::string& trackingId) override;
  void event(const std::string& category, const std::string& action) override;
  void screenView(const std::string& name) override;

 private:
  void append(const std::string& line);
  std::string path_;
  std::uintmax_t maxBytes_;
  bool setUp_ = false;
};

// Opens pages with xdg-open, started directly (no shell) with the address as its one argument.
class XdgBrowser : public Browser {
 public:
  bool open(const std::string& address) override;
};

// An address the browser may be asked to open: http or https, a host, no blanks or control characters.
bool isOpenableAddress(const std::string& address);

// The rating prompt on the desktop: supported only when a rating page address is set; opens it.
class DesktopRating : public RatingPrompt {
 public:
  DesktopRating(std::string pageAddress, Browser& browser) : address_(std::move(pageAddress)), browser_(browser) {}
  bool supported() override { return isOpenableAddress(address_); }
  void setup(const std::string&, const std::string&, const std::string&) override {}
  void open() override { browser_.open(address_); }

 private:
  std::string address_;
  Browser& browser_;
};

}  // namespace morvane::services
