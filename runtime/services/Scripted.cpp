/*
 * Records what is asked of the scripted services and answers from their public settings. Share
 * results and leaderboard answers are fixed when they are posted to the event queue, so changing a
 * setting afterwards does not alter an answer already queued.
 */
#include "runtime/services/Scripted.h"

#include "runtime/services/Desktop.h"

namespace morvane::services {

void ScriptedSocial::facebookSignIn(const std::string& permission) {
  // The request is recorded whatever the outcome; a cancelled sign-in posts nothing and leaves
  // signedIn as it was.
  signInRequests.push_back(permission);
  if (signInResult == SignIn::Success) {
    signedIn = true;
    announceSignedIn();
  }
}

void ScriptedSocial::announceSignedIn() {
  // Only listeners registered by now get this event; one added later does not.
  for (auto& listener : listeners_) queue_.post(listener);
}

void ScriptedSocial::answer(std::function<void(ShareResult)> done) {
  ShareResult r = nextResult == Result::Finished    ? ShareResult::Finished
                  : nextResult == Result::Cancelled ? ShareResult::Cancelled
                                                    : ShareResult::Failed;
  queue_.post([done, r] {
    // The caller may pass an empty callback, and calling that would throw.
    if (done) done(r);
  });
}

void ScriptedSocial::facebookShare(const std::string& first, const std::string& second, const std::string& link,
                                   const std::string& pictureAddress, std::function<void(ShareResult)> done) {
  ++calls;
  lastFacebook = first + " | " + second + " | " + link + " | " + pictureAddress;
  answer(std::move(done));
}

void ScriptedSocial::twitterPost(const std::string& text, const Picture& picture, std::function<void(ShareResult)> done) {
  ++calls;
  lastTwitter = text;
  lastTwitterPicture = picture;
  answer(std::move(done));
}

void ScriptedSocial::emailCompose(const std::string& subject, const std::string& recipients, const std::string& body,
                                  bool html, const Picture& attachment) {
  ++calls;
  lastEmail = subject + " | " + recipients + " | " + body;
  lastEmailHtml = html;
  // No answer is posted, as the interface has no callback for the composer.
  lastEmailPicture = attachment;
}

bool ScriptedBrowser::open(const std::string& address) {
  // Refused addresses are not recorded, in line with XdgBrowser, which uses the same check.
  if (!isOpenableAddress(address)) return false;
  opened.push_back(address);
  return true;
}

void ScriptedLeaderboard::answer(std::function<void(std::vector<LeaderboardEntry>)> done,
                                 std::function<void(std::string)> error) {
  // failing is read here, so a held load follows the settings at release, not those at the time of
  // the request.
  if (failing) queue_.post([error, message = failMessage] { error(message); });
  else queue_.post([done, list = entries] { done(list); });
}

void ScriptedLeaderboard::load(const std::string& board, const std::string& scope,
                               std::function<void(std::vector<LeaderboardEntry>)> done,
                               std::function<void(std::string)> error) {
  loads.push_back(board + "|" + scope);
  if (holding) held_.emplace_back(std::move(done), std::move(error));
  else answer(std::move(done), std::move(error));
}

void ScriptedLeaderboard::release() {
  holding = false;
  // The list is emptied before answering, so a second release does not deliver the same loads
  // again.
  auto held = std::move(held_);
  held_.clear();
  for (auto& [done, error] : held) answer(done, error);
}

}  // namespace morvane::services
