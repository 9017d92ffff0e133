// Interfaces of the platform services the game calls. Each has a desktop implementation and a
// scripted double (Scripted.h). Results always come back through the EventQueue, on the game's thread.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace morvane::services {

// A picture drawn on the device for a post or an attachment: a PNG file of the given size.
struct Picture {
  std::string path;
  int width = 0, height = 0;
};

// Draws a placed clip's own content into a new picture (every pixel starting opaque white).
class PictureMaker {
 public:
  virtual ~PictureMaker() = default;
  // `clipPath` names a clip placed on the current screen. Returns a picture with an empty path when
  // it cannot be drawn (no such clip, no renderer); callers go on without a picture.
  virtual Picture draw(const std::string& clipPath, int width, int height) = 0;
};

enum class ShareResult { Finished, Cancelled, Failed };

// The social extension: Facebook sign-in and shares, Twitter posts, the e-mail composer.
class Social {
 public:
  virtual ~Social() = default;
  virtual bool supported() = 0;
  virtual void create() = 0;
  virtual bool facebookSupported() = 0;
  virtual void facebookSetup(const std::string& appId, const std::string& suffix) = 0;
  virtual bool facebookSignedIn() = 0;
  // Adds a listener for the signed-in event; it stays for the rest of the run.
  virtual void addSignedInListener(std::function<void()> listener) = 0;
  // Starts a sign-in; success brings the signed-in event, failure or cancel nothing.
  virtual void facebookSignIn(const std::string& permission) = 0;
  // The share dialog; the result comes later, on the game's thread.
  virtual void facebookShare(const std::string& first, const std::string& second, const std::string& link,
                             const std::string& pictureAddress, std::function<void(ShareResult)> done) = 0;
  virtual bool twitterAvailable() = 0;
  virtual void twitterPost(const std::string& text, const Picture& picture, std::function<void(ShareResult)> done) = 0;
  virtual bool emailAvailable() = 0;
  // The composer's own result (sent, saved, cancelled, failed) is not reported: the game passes it over.
  virtual void emailCompose(const std::string& subject, const std::string& recipients, const std::string& body,
                            bool html, const Picture& attachment) = 0;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual bool supported() = 0;
  virtual void setup(const std::string& trackingId) = 0;
  virtual void event(const std::string& category, const std::string& action) = 0;
  virtual void screenView(const std::string& name) = 0;
};

class RatingPrompt {
 public:
  virtual ~RatingPrompt() = default;
  virtual bool supported() = 0;
  virtual void setup(const std::string& id, const std::string& title, const std::string& message) = 0;
  // Opens the rating page at once.
  virtual void open() = 0;
};

// Opens a web page in the system browser.
class Browser {
 public:
  virtual ~Browser() = default;
  // Returns false (and opens nothing) for an empty or malformed address.
  virtual bool open(const std::string& address) = 0;
};

struct LeaderboardEntry {
  std::string name;
  double score = 0;
};

// The hosted leaderboard service. Set up once per run; loads answer through the callbacks.
class LeaderboardService {
 public:
  virtual ~LeaderboardService() = default;
  virtual void setup(const std::string& gameId, const std::string& gameKey, const std::string& version) = 0;
  virtual bool isSetUp() const = 0;
  // scope: "today", "thisWeek" or "allTime". Exactly one callback runs, later, on the game's thread.
  virtual void load(const std::string& board, const std::string& scope,
                    std::function<void(std::vector<LeaderboardEntry>)> done,
                    std::function<void(std::string)> error) = 0;
  // Posts a score without waiting for an answer.
  virtual void post(const std::string& board, double score, const std::string& name) = 0;
};

}  // namespace morvane::services
