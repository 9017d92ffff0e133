// GameController: the one game object. It holds every game variable, the tuning values, the flags
// that steer the screens, the content tables, the sound objects and the handles of the store and the
// platform services; its methods are the rules, the screens' set-up steps and the button handlers.
//
// Its functions are spread over files by area:
//   GameController.cpp      construction, the step registry, randRange, exitGame, field table
//   SavedState.cpp          the local store: start-up reads, restore, save, new-game reset, marks
//   screens/Startup.cpp     start-up, the sign-in check, "loginFB", "services", focus handlers
//   screens/Home.cpp        "start", "status", "instructions" and the sound switch
//   screens/Round.cpp       level intro, round start, question load, the helps, the answer screens
//   screens/Outcomes.cpp    "right", "wrong", "timeup"
//   screens/RoundEnd.cpp    "roundover", "roundscore", "rso", "rsfb", "FBLogin", "saveGame"
//   screens/GameEnd.cpp     "levelover", "achievements", "busted", "gameover", "completed"
//   Sharing.cpp             shares, posts, rewards, the invitation, the rating and Facebook pages
//   Selection.cpp, QuestionSets.cpp, Rules.cpp   the rules of play
//
// Every field is public, as the rules set them from anywhere in the game. Numbers are 64-bit reals
// (whole everywhere but bFactor); yes/no flags are bools; lists are vectors.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/OnlineLeaderboard.h"
#include "game/Settings.h"
#include "runtime/EventQueue.h"
#include "runtime/net/HttpClient.h"
#include "runtime/services/Lifecycle.h"
#include "runtime/services/Services.h"
#include "runtime/sound/SoundPlayer.h"
#include "runtime/stage/Stage.h"
#include "runtime/store/Store.h"

namespace morvane {

// The one random source of the rules. Tests replace it to force draws.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A whole number from min to max inclusive.
  virtual double draw(double min, double max) = 0;
};

// floor(r * (max - min + 1)) + min over a uniform r in [0, 1), from a seeded generator.
std::unique_ptr<RandomSource> makeUniformRandom(unsigned long long seed);

// Everything the game needs from outside, passed in; the game owns none of it.
struct Platform {
  stage::Stage& stage;
  EventQueue& queue;
  store::FileSystem& fileSystem;
  std::string dataDir;  // folder of the store (and of the leaderboard database on the desktop)
  sound::SoundPlayer& sound;
  services::Social& social;
  services::Analytics& analytics;
  services::RatingPrompt& rating;
  services::Browser& browser;
  services::PictureMaker& pictures;
  net::HttpClient& http;
  services::LeaderboardService& leaderboard;
  services::Lifecycle& lifecycle;
  RandomSource& random;
  Settings settings;
  std::function<void(const std::string&)> debug;  // the runtime's debug output
};

// A library sound: made once at start-up, started by name on a handle.
struct SoundObject {
  std::string className;
};

// A reference to one field, for the scenario runner's `set` and `expect`.
using FieldRef = std::variant<double*, bool*, std::string*, std::vector<double>*, std::vector<std::string>*,
                              sound::Handle*>;

class GameController {
 public:
  // Registers the steps of the timeline; nothing runs until the stage is launched.
  explicit GameController(Platform& platform);
  GameController(const GameController&) = delete;
  GameController& operator=(const GameController&) = delete;

  // Diagnostic traces that only show while this is set; it is off.
  static constexpr bool DEBUG_ON = false;

  // ---- Tuning values: set once by the start-up step -------------------------------------------
  double noOfQstSetsAvailable = 36;    // sets in play; complete once 35 have been drawn
  double noOfQuestionsAvailable = 100; // questions per set
  double questionsPerRound = 5;        // the fifth answer of a round is the ultra question
  double roundsPerLevel = 4;
  double roundsTotalQuestionSet = 20;  // rounds from one set before the next is drawn
  double pointsCorrectAns = 20;
  double pointsSpeedBonus = 10;
  double pointsMegaSpeedBonus = 25;
  double pointsUltraBonus = 75;
  double pointsRoundBonus = 20;
  double pointsLevelBonus = 100;
  double pointsBFactorBonus = 30;
  double pointsIncorrectAns = 10;
  double pointsTimeUp = 10;
  double hsLowerLimit = 250;           // a score must pass this to be offered to the leaderboard
  double highscoreTableSize = 14;
  double noOfTaunts = 60;              // highest index drawn from levelTaunt
  double noOfSalutes = 60;             // highest index drawn from levelSalute
  double noOfEndGameMsgs = 14;         // highest index drawn from endGameMsg
  double levlStartAnimFrameNo = 18;    // level intro frame past which its sound plays
  static constexpr double HS_ALLTIME = 0;
  static constexpr double HS_TODAY = 1;
  static constexpr double HS_WEEK = 2;

  // ---- Game state ------------------------------------------------------------------------------
  double level = 1;                  // from 1; set by the round rules, the restore and the reset
  double round = 1;                  // 1-4; 5 between a level's fourth round end and the next move on
  double roundsPlayed = 0;           // rounds played from the current set, 0-19
  double roundQuestionsAnswered = 0; // answers given in the round, 0-5
  double score = 0;                  // never below 0
  double lives = 7;
  double bonus = 0;                  // bonus of the answer being given: 0, 10, 25 or 75
  double bFactor = 0;                // the round's B Factor; the one figure with a fraction
  double totalAnswered = 0;
  double totalCorrect = 0;
  double highscore = 0;              // the stored best; read at start-up, set on "hsRank"
  std::string playerName;            // name the best was posted under; read at start-up, set by the name entry
  double question_num = 1;           // current question number 1-100; set by the question draw
  double questionSetNum = 1;         // current set 1-36; set by the set draw and the restore
  std::vector<double> questionNumsAsked;    // numbers asked from the current set
  std::vector<double> questionSetCurrentNo; // sets drawn in this game
  double savedGame = 0;              // 1 while a saved game exists; set by the save, cleared by the reset

  // ---- Current question: written only by the question set loaders ----------------------------
  std::string question = " ";
  std::string a1 = " ";
  std::string a2 = " ";
  std::string a3 = " ";
  double ca = 0;                     // 1-3 once a question is loaded

  // ---- Round and answer state ------------------------------------------------------------------
  bool roundOver = false;            // the round's fifth answer is counted; cleared on "loadq"
  bool newQuestion = false;          // the draw found an unasked number
  bool answerClicked = false;        // "answers" has taken its one tap
  bool answerUClicked = false;       // "answersUltra" has taken its one tap
  bool megaSpeedBonus = false;       // the tap earned the mega speed bonus
  bool ultraQBonus = false;          // a correct ultra answer is shown and its sound is due
  bool BFactorBonus = false;         // the settled B Factor earned the bonus
  double bFactorRand = 0;            // the B Factor's random addend, 1-12
  double questionLayout = 1;         // layout drawn for "answers"
  double questionLayout1 = 1;        // layout drawn for "answersUltra"
  double wrongAnsNo = 1;             // pose draw on "wrong"
  double wrongAnsNo1 = 1;            // pose draw on "timeup"
  double accuracy = 0;               // per cent correct, shown at game over

  // ---- Viewed help, returning player, achievements (mirrors of stored values) -----------------
  double existingPlayer = 0;
  double instructionsViewed = 0;
  double timeBarInfoViewed = 0;
  double ultraInsViewed = 0;
  double achv_Iron = 0, achv_Brass = 0, achv_Bronze = 0, achv_Silver = 0, achv_Pearl = 0;
  double achv_Ruby = 0, achv_Gold = 0, achv_Diamond = 0, achv_Platinum = 0, achv_Titanium = 0;
  double savedNoOfQuestions = 0;     // length the restored asked-list is cut to

  // ---- Flags that steer the screens ------------------------------------------------------------
  bool newLevel = true;              // next move on shows the level intro; cleared by the intro
  bool busted = false;               // last life lost; set on "busted", cleared on the home screen
  bool gameOverState = false;        // "gameover" reached; cleared by a new game and the home screen
  bool saveGamePressed = false;      // save screen shown since the last round score or home screen
  bool FacebookLoggedIn = false;
  bool FBLoginIngame = false;        // sign-in started from "FBLogin"; never cleared
  bool txtMcScoresUpdated = false;   // the table's scores-updated note has played this run

  // ---- Sharing allowances (per app run) and the round score screen's share state --------------
  double xtraLivesByFacebook = 2;
  double xtraLivesByTwitter = 1;
  bool xtraLifeAnim = false;
  bool xtraLifeShareTxt = false;
  bool btnPressedFBPdShare = false;
  bool fbShareUsed = false;          // the Facebook button shared on this round score screen; cleared by its set-up

  // ---- Sound -----------------------------------------------------------------------------------
  bool soundOn = true;               // nothing starts while off; cleared on losing focus and by the switch
  bool noSoundSelected = false;      // the player switched sound off
  bool soundInit = false;            // the home screen has been shown with sound on this run
  sound::Handle channel = 0;         // music and most stings; first set at "services"
  sound::Handle channelEffects = 0;  // effects that play to their end
  SoundObject instrucMusic{"musicInstruct"}, roundMusic{"musicNewRound"}, soundKarate{"sndKarate"},
      questionMx{"questionMusic"}, funkyLoop{"funkyMusic"}, questionsIcons{"questionsIconsMP3"},
      sndCorrectAns{"CorrectAnswerMP3"}, incorrectAnswer{"timeupAnswerMP3"}, timeupAnswer{"timeupAnswerMP3"},
      roundOverMx{"roundOverMP3"}, computingNoise{"computingNoiseMP3"}, levelOver{"levelOverMP3"},
      megaQuckBonus{"megaQbonus"}, brainExplode{"explode"}, timeBarsIn{"timeBars"}, beepIntro{"beepShort"},
      achievmentSnd{"achievemntMP3"};

  // ---- One-off flags of the polled screens: cleared by the set-up, set when the effect fires ---
  bool sndBrainsRow = false;
  bool fastSoundPlayed1 = false, fastSoundPlayed2 = false, brainExplodePlayed = false;
  bool ultraSndPlayed1 = false, ultraSndPlayed2 = false, ultraSndPlayed3 = false, ultraSndPlayed4 = false;
  bool introSoundPlayed1 = false, introSoundPlayed2 = false, introSoundPlayed3 = false, introSoundPlayed4 = false,
       introSoundPlayed5 = false;
  bool rndOverMusic = false;
  bool bustedExplodePlayed = false, bustedWhooshPlayed = false;

  // ---- Handles of the store and the services ---------------------------------------------------
  std::optional<store::Store> so;           // the store "mrvApp"; opened by readStoredState
  std::unique_ptr<OnlineLeaderboard> onlineLB;  // made by the start-up step
  bool socialSupported = false;
  bool analyticsSupported = false;
  bool ratingSetUp = false;                 // the rating prompt was set up at start-up

  // ---- Leaderboard table -----------------------------------------------------------------------
  double highscoreType = HS_ALLTIME;
  std::vector<std::string> hsTableNames;
  std::vector<double> hsTableScores;

  // ---- Content tables: filled by the start-up step ---------------------------------------------
  std::vector<std::string> levelTauntSt;
  std::vector<std::string> levelTauntPd;
  std::vector<std::string>* levelTaunt = &levelTauntPd;  // refers to levelTauntPd
  std::vector<std::string> levelSalute;
  std::vector<std::string> endGameMsg;

  // ---- Screen texts, settings, the content report ----------------------------------------------
  double completedRound = 0;
  double completedRound1 = 0;
  std::string version;
  std::string downloadURL;
  std::string deviceType;
  std::string playerEmail;
  std::string reportedContent;
  std::string urlRC;

  // ---- Operations ------------------------------------------------------------------------------
  // A uniform whole number from min to max inclusive; every random choice of the rules comes here.
  double randRange(double min, double max);
  // Ends the app once the current step has finished; the rest of the step still runs.
  void exitGame();

  // Saved state.
  void readStoredState();
  void initAchievementVars();
  void restoreSavedGame();
  void setQuestionNumbersAsked();
  void saveRoundData();
  void newGame();
  void clearGameData();
  void setExistingPlayer();
  void setTimeBarInfoViewed();
  void setUltraInsViewed();       // the ultra help's mark
  void storeAchievements();       // the award's write
  void storeHighscoreRank();

  // Start-up, sign-in and focus.
  void startUp();                 // frame 1
  void checkFacebookLink();       // frame 5
  void setupLoginFB();            // "loginFB"
  void onBtnFacebookLogin();
  void onBtnFBSkip();
  void onFBLoggedInEvent();
  void setupServices();           // "services", frame 24
  void handleDeactivate();
  void handleActivate();

  // Question and set selection.
  void checkQuestionSet();        // the round start's set check: a new set, or "completed"
  void newQuestionsSet();
  void getQuestionSetNum();
  void loadQuestion();            // draws an unasked question number
  void assignQuestionSet();       // calls the loader of questionSetNum (set 1 outside 1-36)

  // The question set loaders: for a question_num that is a whole number from 1 to 100 each writes
  // that record of its set into question, a1, a2, a3 and ca; for any other value, or a set not yet
  // in the bank, it writes nothing.
  void set1Questions();
  void set2Questions();
  void set3Questions();
  void set4Questions();
  void set5Questions();
  void set6Questions();
  void set7Questions();
  void set8Questions();
  void set9Questions();
  void set10Questions();
  void set11Questions();
  void set12Questions();
  void set13Questions();
  void set14Questions();
  void set15Questions();
  void set16Questions();
  void set17Questions();
  void set18Questions();
  void set19Questions();
  void set20Questions();
  void set21Questions();
  void set22Questions();
  void set23Questions();
  void set24Questions();
  void set25Questions();
  void set26Questions();
  void set27Questions();
  void set28Questions();
  void set29Questions();
  void set30Questions();
  void set31Questions();
  void set32Questions();
  void set33Questions();
  void set34Questions();
  void set35Questions();
  void set36Questions();

  // Round rules.
  void onButton1Click();
  void onButton2Click();
  void onButton3Click();
  void onButton1ClickU();
  void onButton2ClickU();
  void onButton3ClickU();
  void checkBonus();              // the speed bonus from the bonus bar's frame
  void answerCorrect();
  void answerInCorrect();
  void answerTimeUp();
  void answerInCorrectUltra();
  void answerTimeUpUltra();
  void applyScoreFloor();         // a score below 0 after a deduction becomes 0
  void lateCorrectStep();         // "right" past its clip's frame 62: the mega bonus's B Factor share
  void nextQuestion();
  void checkRound();
  void roundComplete();
  void settleBFactor();
  void nextRound();
  void nextLevel();
  // The B Factor as shown: at most one digit after the point.
  std::string bFactorText() const;

  // Achievements.
  bool isAchievementDue();
  struct AchievementBand {
    double low, high;             // both included; the last band has no upper bound
    double GameController::*flag;
    const char* label;            // frame label of achievementIndicator
    const char* storeKey;
  };
  static const AchievementBand kAchievementBands[10];
  // The band that holds `points`, or nullptr below 500.
  static const AchievementBand* achievementBand(double points);

  // Home, status and instructions.
  void setupStart();
  void setupStatus();
  void setupInstructions();
  void pollInstructions();
  void soundButton();
  // Turns sound off or on (stopping the music handle either way) and shows it on `icon`; returns
  // whether sound is now on.
  bool switchSound(const char* icon);
  void showSoundIcon();
  void onButtonPlayClick();
  void onBtnHighscores();
  void onSoundOnHome();
  void onStatusStart();
  void onStatusIns();
  void onReportContent();
  void onBtnHomeStatus();
  void onSoundOnStatus();
  void onButtonStartClick();
  void onBtnHomeInst();
  void onSoundOnInst();

  // Round intro and question screens.
  void setupNewLevel();
  void pollNewLevel();
  void setupNewround();
  void pollNewround();
  void setupNrOver();
  void loadqDraw();
  void loadqDispatch();
  void setupAnswerScreen();
  void pollAnswerScreen();
  void setupUltraScreen();
  void pollUltraScreen();
  void setupAnswers();
  void setupAnswersUltra();
  void standAnswersUltra();
  // Moves each answer's text, button and frame into its slot of `layout` (1-3) and shows the cover.
  void placeAnswers(double layout);

  // Answer outcome screens.
  void setupRight();
  void pollRight();
  void setupWrong();
  void pollWrong();
  void setupTimeup();
  void pollTimeup();
  // The text of the answer whose number is ca; empty when no question is loaded.
  std::string correctAnswerText() const;

  // Round end, round score and save screens.
  void setupRoundOver();
  void pollRoundOver();
  void setupRoundScore();
  void pollRoundScore();
  void setupRSO();
  void setupRSFB();
  void setupFBLogin();
  void setupSaveGame();
  void onBtnRndOverContinue();
  void onButtonFBShare();
  void onButtonTWShare();
  void onBtnSaveGameData();
  void onSoundOnRndScore();
  void onBtnRSOContinue();
  void onBtnRSOFBContinue();
  void onBtnSaveExitRSOFB();
  void onShareScoreRSFB();
  void onBtnFacebookLogin2();
  void onBackFBLogin();
  void onGameSaveContinue();
  void onCheckHighscores();
  void onGameSaveExit();
  // The figures and cheer that the three round score screens share.
  void fillRoundScoreTexts();
  void drawCheer();
  void showShareNote();  // mcTxtShareXtraLife at frame 1 while an allowance is left, else "noXtras"
  // The Facebook level share of a round score screen: to the sign-in when not signed in, nothing
  // without an allowance, else the share, its event and `button` out of view. True when started.
  bool startLevelShare(const char* button);

  // Level end, achievements and the game end screens.
  void setupLevelOver();
  void pollLevelOver();
  void setupAchievements();
  void onAchvContinue();
  void setupBusted();
  void pollBusted();
  void setupGameOver();
  void pollGameOver();
  void endGameStats();
  void setupCompleted();
  void playAgain();
  void onButtonFacebook1();
  void onRateGameOver();
  void onBtnQuitGamOver();
  void playAgain2();
  void onButtonFBShare2();
  void onButtonTWShare2();
  // Per cent correct, rounded half up in whole numbers: (200 c + a) div (2 a); 0 with no answers.
  static double accuracyOf(double correct, double answered);

  // Sharing, invitation and rating.
  void FacebookShare(const std::string& levelText);
  void FacebookShareHighscore(const std::string& bestText);
  void FacebookShareGameComplete();
  void TwitterShare(const std::string& levelText);
  void TwitterShareHighscore(const std::string& bestText);
  void TwitterShareCompleted();
  void FaceookAddLife();
  void TwitterAddLife();
  void onInviteByEmail();
  void openFacebookPage();
  void openRatingPage();
  bool twitterAvailable();           // the post sheet, through the extension when there is one
  void showSocialPosted();           // the table's "posted" note, when the table shows

  // Helpers shared by the screens.
  // A figure as the screens show it: a whole number in decimal, without grouping.
  static std::string wholeText(double value);
  // An allowance of extra lives as its text shows it: "+" and the figure.
  static std::string allowanceText(double allowance) { return "+" + wholeText(allowance); }
  // Entry randRange(0, highest) of a content table; the empty text for an index the table lacks.
  std::string drawEntry(const std::vector<std::string>& table, double highest);
  // The current question into the question box and the three answer boxes, unchanged.
  void showQuestionTexts();
  // Starts a sound on `channel` while sound is on, stopping the piece there first when asked.
  void playOnChannel(const SoundObject& sound, int loops = 0, bool stopFirst = false);
  // Starts an effect on `channelEffects` while sound is on; it plays to its end.
  void playEffect(const SoundObject& sound);
  // Starts a library sound unless sound is off; returns its handle (0 when nothing started).
  sound::Handle startSound(const SoundObject& sound, int loops = 0);
  void stopChannel();             // stops the piece on `channel`
  void sendScreenView(const std::string& name);
  void sendEvent(const std::string& category, const std::string& action);
  stage::Thing& placed(const std::string& path) { return platform_.stage.at(path); }
  stage::Stage& stage() { return platform_.stage; }
  Platform& platform() { return platform_; }
  void debugTrace(const std::string& text);
  // Always written: a fault in saved data or the platform that the player should never see.
  void diagnostic(const std::string& text);

  // Members of the screen families still being written, kept in their own files.
#include "game/screens/LeaderboardMembers.inc"
#include "game/screens/ReportMembers.inc"

  // Every field by name, for the scenario runner and tests.
  const std::map<std::string, FieldRef>& fields();

 private:
  void registerSteps();
  void registerHomeSteps();
  void registerRoundSteps();
  void registerOutcomeSteps();
  void registerRoundEndSteps();     // screens/RoundEnd.cpp
  void registerGameEndSteps();      // screens/GameEnd.cpp
  void registerLeaderboardSteps();  // screens/Leaderboard.cpp
  void registerReportSteps();       // screens/Report.cpp
  // The frame of a label, and a step there that jumps back to a loop label.
  int frameOf(const char* label);
  void loopBack(int frame, const char* loopLabel);
  void extraLifeStep();              // the rewards' shared animation step
  std::string sharePicture(const char* file) const;
  void twitterPost(const char* clip, const std::string& text, std::function<void()> finished);
  void loadFromBank(int set);
  void answerTap(int answer);
  void answerTapUltra(int answer);
  void registerPlaceholders();
  void validateSavedGame();
  void assignGameKeys();  // the ten keys of a saved game besides "savedGame", from the fields
  bool flushStore();

  Platform& platform_;
  std::map<std::string, FieldRef> fields_;
};

}  // namespace morvane
