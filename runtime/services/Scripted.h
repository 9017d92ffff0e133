// Scripted doubles of the platform services, for tests and the scenario runner. Each records what
// the game asked of it and answers as configured; answers arrive through the EventQueue.
#pragma once

#include <string>
#include <vector>

#include "runtime/EventQueue.h"
#include "runtime/services/Services.h"

namespace morvane::services {

class ScriptedSocial : public Social {
 public:
  explicit ScriptedSocial(EventQueue& queue) : queue_(queue) {}
  enum class SignIn { Success, Cancel };

  // Configuration.
  bool isSupported = false;
  bool signedIn = false;
  SignIn signInResult = SignIn::Success;
  bool facebookAvailable = true;
  bool twitterOn = true;    // the post sheet is available
  bool emailOn = true;      // the composer is available
  enum class Result { Finished, Cancelled, Failed };
  Result nextResult = Result::Finished;  // the result of the next dialog, sheet or composer

  // Record.
  bool created = false;
  int calls = 0;                             // dialogs, sheets and composers opened
  std::string lastFacebook;                  // the four texts joined by " | "
  std::string lastTwitter;
  Picture lastTwitterPicture;
  std::string lastEmail;                     // subject, recipients and body joined by " | "
  Picture lastEmailPicture;
  bool lastEmailHtml = false;
  std::vector<std::string> facebookSetups;   // "appId|suffix"
  std::vector<std::string> signInRequests;   // permissions asked for
  int signedInListeners() const { return static_cast<int>(listeners_.size()); }

  bool supported() override { return isSupported; }
  void create() override { created = true; }
  bool facebookSupported() override { return facebookAvailable; }
  void facebookSetup(const std::string& appId, const std::string& suffix) override {
    facebookSetups.push_back(appId + "|" + suffix);
  }
  bool facebookSignedIn() override { return signedIn; }
  void addSignedInListener(std::function<void()> listener) override { listeners_.push_back(std::move(listener)); }
  void facebookSignIn(const std::string& permission) override;
  void facebookShare(const std::string& first, const std::string& second, const std::string& link,
                     const std::string& pictureAddress, std::function<void(ShareResult)> done) override;
  bool twitterAvailable() override { return twitterAvailable_(); }
  void twitterPost(const std::string& text, const Picture& picture, std::function<void(ShareResult)> done) override;
  bool emailAvailable() override { return emailOn; }
  void emailCompose(const std::string& subject, const std::string& recipients, const std::string& body, bool html,
                    const Picture& attachment) override;
  // Sends the signed-in event to every listener (as a later sign-in elsewhere would).
  void announceSignedIn();
  // A new run of the app: listeners of the old run are gone; configuration and records stay.
  void newRun() { listeners_.clear(); }

 private:
  bool twitterAvailable_() const { return twitterOn; }
  void answer(std::function<void(ShareResult)> done);
  EventQueue& queue_;
  std::vector<std::function<void()>> listeners_;
};

// Records the pictures asked for; draws nothing.
class ScriptedPictures : public PictureMaker {
 public:
  std::vector<Picture> drawn;
  std::vector<std::string> clips;
  Picture draw(const std::string& clipPath, int width, int height) override {
    clips.push_back(clipPath);
    Picture p{"/nonexistent/" + clipPath + ".png", width, height};
    drawn.push_back(p);
    return p;
  }
};

class ScriptedAnalytics : public Analytics {
 public:
  bool isSupported = true;
  std::string trackingId;
  std::vector<std::string> views;
  std::vector<std::pair<std::string, std::string>> events;

  bool supported() override { return isSupported; }
  void setup(const std::string& id) override { trackingId = id; }
  void event(const std::string& category, const std::string& action) override { events.emplace_back(category, action); }
  void screenView(const std::string& name) override { views.push_back(name); }
};

class ScriptedRating : public RatingPrompt {
 public:
  bool isSupported = false;
  std::vector<std::string> setups;  // "id|title|message"
  int opened = 0;

  bool supported() override { return isSupported; }
  void setup(const std::string& id, const std::string& title, const std::string& message) override {
    setups.push_back(id + "|" + title + "|" + message);
  }
  void open() override { ++opened; }
};

class ScriptedBrowser : public Browser {
 public:
  std::vector<std::string> opened;
  bool open(const std::string& address) override;
};

// Answers every load with the configured entries or error; `hold` keeps loads until release().
class ScriptedLeaderboard : public LeaderboardService {
 public:
  explicit ScriptedLeaderboard(EventQueue& queue) : queue_(queue) {}

  std::vector<LeaderboardEntry> entries;
  bool failing = false;
  std::string failMessage;
  bool holding = false;

  int setups = 0;
  std::string gameId, gameKey, version;
  std::vector<std::string> loads;  // "board|scope"
  std::vector<std::pair<double, std::string>> posts;

  void setup(const std::string& id, const std::string& key, const std::string& ver) override {
    ++setups;
    gameId = id;
    gameKey = key;
    version = ver;
  }
  bool isSetUp() const override { return setups > 0; }
  void load(const std::string& board, const std::string& scope, std::function<void(std::vector<LeaderboardEntry>)> done,
            std::function<void(std::string)> error) override;
  void post(const std::string&, double score, const std::string& name) override { posts.emplace_back(score, name); }
  // Delivers the held loads as configured now.
  void release();
  // A new run of the app: not set up, held loads dropped; configuration and records stay.
  void newRun() {
    setups = 0;
    held_.clear();
  }

 private:
  void answer(std::function<void(std::vector<LeaderboardEntry>)> done, std::function<void(std::string)> error);
  EventQueue& queue_;
  std::vector<std::pair<std::function<void(std::vector<LeaderboardEntry>)>, std::function<void(std::string)>>> held_;
};

}  // namespace morvane::services
