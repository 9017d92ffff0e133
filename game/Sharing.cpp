// Everything that talks to the outside world for the player: Facebook shares and Twitter posts of
// the level, the best score and a completed game; the extra-life rewards; the e-mail invitation;
// the rating page and the game's Facebook page.
#include "game/GameController.h"

namespace morvane {

namespace {

const char* const kDownload = "Download Morvane for free";
const char* const kTweetTail = "\r\nDownload this fun app for free:\r\n";


}  // namespace

// Adds the joining slash only when the folder lacks one. An empty folder gives the bare file name
// rather than a path starting at the root.
std::string GameController::sharePicture(const char* file) const {
  const std::string& folder = platform_.settings.sharePictureFolder;
  return folder + (folder.empty() || folder.back() == '/' ? "" : "/") + file;
}

// The && keeps the social service from being asked at all where social features are unsupported.
bool GameController::twitterAvailable() { return socialSupported && platform_.social.twitterAvailable(); }

void GameController::FacebookShare(const std::string& levelText) {
  if (!socialSupported) return;
  static const char* const kHeadings[4] = {"Beat this!", "I\u2019m on fire!", "I\u2019m on a roll!", "Cant stop me!"};
  static const char* const kPictures[4] = {"FacebookShareImages1.jpg", "FacebookShareImages2.jpg",
                                           "FacebookShareImages3.jpg", "FacebookShareImages4.jpg"};
  double k = randRange(1, 4);
  int i = k >= 1 && k <= 4 ? static_cast<int>(k) - 1 : 0;
  std::string second = std::string(kHeadings[i]) + " Completed level " + levelText;
  platform_.social.facebookShare(kDownload, second, downloadURL, sharePicture(kPictures[i]),
                                 [this](services::ShareResult r) {
                                   // Only a finished share earns the life. The callback holds
                                   // this, so the controller must outlive a pending share.
                                   if (r == services::ShareResult::Finished) FaceookAddLife();
                                 });
}

void GameController::FacebookShareHighscore(const std::string& bestText) {
  if (!socialSupported) return;
  platform_.social.facebookShare(kDownload, "I gotta a MRV Highscore! " + bestText, downloadURL,
                                 sharePicture("FacebookShareImageHS.JPG"), [this](services::ShareResult r) {
                                   if (r == services::ShareResult::Finished) showSocialPosted();
                                 });
}

void GameController::FacebookShareGameComplete() {
  if (!socialSupported) return;
  // The empty callback means that sharing a completed game brings neither a life nor the posted
  // note.
  platform_.social.facebookShare("I completed Morvane!, all 150 levels", kDownload, downloadURL,
                                 sharePicture("FacebookShareGameComplete.jpg"), [](services::ShareResult) {});
}

// Shared road of the three Twitter posts, which differ in clip, text and what follows. The
// finished function runs only when the service reports Finished, and may be empty, hence the test
// before the call.
void GameController::twitterPost(const char* clip, const std::string& text, std::function<void()> finished) {
  services::Picture picture = platform_.pictures.draw(clip, 450, 270);
  if (!twitterAvailable()) return;
  platform_.social.twitterPost(text, picture, [finished](services::ShareResult r) {
    if (r == services::ShareResult::Finished && finished) finished();
  });
}

void GameController::TwitterShare(const std::string& levelText) {
  twitterPost("mrvScreenshot", "Completed level " + levelText + " of the Morvane" + kTweetTail + downloadURL,
              [this] { TwitterAddLife(); });
}

void GameController::TwitterShareHighscore(const std::string& bestText) {
  twitterPost("mcScreenshotTW_HS", "Got a Morvane highscore : " + bestText + kTweetTail + downloadURL,
              [this] { showSocialPosted(); });
}

void GameController::TwitterShareCompleted() {
  // The std::string wrapper is needed because the next operand is a plain character pointer too,
  // and two pointers cannot be added.
  twitterPost("mcScreenshotTW_HS1", std::string("I completed the Morvane ! ") + kTweetTail + downloadURL, [] {});
}

// A reward may arrive while another screen shows: the lives and allowance change in any case, and
// only the placed things the screen has are touched.
void GameController::extraLifeStep() {
  // The flag lets the animation start once; a second reward still counts, because the callers
  // change lives and allowance before coming here. It is set even when the clip is not on the
  // current screen.
  if (xtraLifeAnim) return;
  if (auto* anim = stage().find("animExtraLife")) anim->gotoAndPlay(2);
  if (auto* note = stage().find("mcTxtShareXtraLife")) note->setInView(false);
  xtraLifeAnim = true;
}

void GameController::FaceookAddLife() {
  // Two shares started on two round score screens can both finish after the allowance ran out.
  if (xtraLivesByFacebook <= 0) return;
  // Each reward moves one from the allowance to the lives: 7 lives with 2 shares left become 8 and
  // 1. The count has two text fields, and find lets whichever is absent be passed over.
  lives += 1;
  xtraLivesByFacebook -= 1;
  if (auto* t = stage().find("txtFBNumShares")) t->setText(allowanceText(xtraLivesByFacebook));
  if (auto* t = stage().find("txtFBNumSharesRS")) t->setText(allowanceText(xtraLivesByFacebook));
  extraLifeStep();
}

void GameController::TwitterAddLife() {
  // Twitter has its own allowance, so using it up leaves the Facebook one untouched. The test
  // stops a late result from taking the count below zero.
  if (xtraLivesByTwitter <= 0) return;
  lives += 1;
  xtraLivesByTwitter -= 1;
  if (auto* t = stage().find("txtTwitNumShares")) t->setText(allowanceText(xtraLivesByTwitter));
  extraLifeStep();
}

void GameController::showSocialPosted() {
  // The result can arrive after the player has left the screen, so a missing note is simply passed
  // over.
  if (auto* note = stage().find("hsSocMedPosted")) note->gotoAndPlay("display");
}

void GameController::onInviteByEmail() {
  services::Picture picture = platform_.pictures.draw("mrvBitmap", 500, 302);
  if (socialSupported && platform_.social.emailAvailable()) {
    std::string body = std::string("Hey\n\n") +
                       "I\u2019m having great fun playing Morvane on my mobile. I\u2019m on level\u2026.. well it\u2019s a high number..\n\n" +
                       "You should give it a go. You can download here for free.\n" + downloadURL + " \n\nGame on";
    platform_.social.emailCompose("Try the Morvane app", "enter your friends email here", body, false, picture);
  }
  // The event counts presses of the button, so it is sent whether or not an e-mail could be
  // composed.
  sendEvent("Btn UI Splashscreen", "Btn: Invite by Email");
}

void GameController::openFacebookPage() { platform_.browser.open(platform_.settings.facebookPage); }

void GameController::openRatingPage() {
  // Without a rating page set up the call does nothing, so buttons can call it unconditionally.
  if (ratingSetUp) platform_.rating.open();
}

}  // namespace morvane
