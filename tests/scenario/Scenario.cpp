/*
 * Plays a scenario, a text with one command on each line, against the headless game and reports
 * the first line that fails. runText skips blank lines and # lines and hands the others to
 * Run::command, which takes them apart with Line and drives the game, its scripted services or its
 * store. A check that does not hold throws a Failure through fail(), and runText turns it into a
 * Result with the line's number. The app is launched by the first command that needs it, so the
 * store, services and random numbers can be prepared before that.
 */
#include "tests/scenario/Scenario.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "game/Headless.h"
#include "tests/support/TempDir.h"
#include "runtime/net/Form.h"

namespace morvane::scenario {
namespace fs = std::filesystem;

namespace {

// Not derived from std::exception, so runText tells it from an unexpected error and reports the
// reason without the "error: " prefix.
struct Failure {
  std::string reason;
};

// Marked noreturn so that functions such as parseNumber and parseYesNo can end with a call to it
// instead of a return value.
[[noreturn]] void fail(const std::string& reason) { throw Failure{reason}; }

// Works in one pass, so an escaped backslash is used up before the next letter is looked at: \\n
// gives a backslash and an n, not a new line. \s stands for a space that would otherwise be hard
// to see. An unknown escape keeps its backslash, as does one at the very end.
std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char c = s[++i];
      if (c == 's') out += ' ';
      else if (c == 'r') out += '\r';
      else if (c == 'n') out += '\n';
      else if (c == '\\') out += '\\';
      else out += std::string("\\") + c;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A command line: its words, and for commands whose last argument is a TEXT, the rest of the line
// after exactly one blank (kept verbatim, then unescaped).
class Line {
 public:
  explicit Line(std::string text) : text_(std::move(text)) {
    size_t i = text_.find_first_not_of(' ');
    pos_ = i == std::string::npos ? text_.size() : i;
  }
  bool atEnd() const { return pos_ >= text_.size(); }
  // Returns an empty string once the line is used up. It stops on the blank after the word and
  // does not skip it, which rest() depends on.
  std::string word() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    size_t end = text_.find(' ', pos_);
    if (end == std::string::npos) end = text_.size();
    std::string w = text_.substr(pos_, end - pos_);
    pos_ = end;
    return w;
  }
  std::string need(const char* what) {
    std::string w = word();
    if (w.empty()) fail(std::string("missing ") + what);
    return w;
  }
  std::vector<std::string> words() {
    std::vector<std::string> out;
    for (std::string w = word(); !w.empty(); w = word()) out.push_back(w);
    return out;
  }
  // Skips the one blank that word() stopped at and keeps the others: after "type name", two blanks
  // and "Bob" give " Bob". If the line ends there, the text is empty, which is how a field can be
  // cleared.
  std::string rest() {
    if (pos_ >= text_.size()) return "";
    return unescape(text_.substr(pos_ + 1));  // exactly one blank separates the TEXT
  }
  void noMore() {
    if (!word().empty()) fail("too many arguments");
  }

 private:
  std::string text_;
  size_t pos_ = 0;
};

double parseNumber(const std::string& s) {
  try {
    size_t used = 0;
    double v = std::stod(s, &used);
    // stod stops at the first character it cannot use, so "12x" would pass as 12 without this.
    // Blanks in front are accepted, which lets a list be written "1, 2".
    if (used == s.size()) return v;
  } catch (const std::exception&) {
  }
  // Reached both when stod threw and when something was left over.
  fail("not a number: " + s);
}

// The text is read as a number first, so "3.0" and "1e3" count as whole while "2.5" and "-1" do
// not.
long parseCount(const std::string& s) {
  double v = parseNumber(s);
  if (v < 0 || std::floor(v) != v) fail("not a whole number: " + s);
  return static_cast<long>(v);
}

bool parseYesNo(const std::string& s) {
  if (s == "yes") return true;
  if (s == "no") return false;
  fail("expected yes or no, not " + s);
}

// Brackets are optional: "[1,2]" and "1,2" give the same list, and "[]" or nothing gives an empty
// one.
std::vector<double> parseNumberList(std::string s) {
  std::vector<double> out;
  if (!s.empty() && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
  if (s.empty()) return out;
  std::stringstream in(s);
  for (std::string item; std::getline(in, item, ',');) out.push_back(parseNumber(item));
  return out;
}

std::string formatNumber(double v) {
  // Whole numbers are written without a point or an exponent, 3.0 as "3". Below 1e15 the cast to
  // long long is exact; infinity and NaN go on to the stream.
  if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  std::ostringstream out;
  out.precision(15);
  out << v;
  return out.str();
}

std::string formatList(const std::vector<double>& list) {
  std::string out = "[";
  for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + formatNumber(list[i]);
  return out + "]";
}

// Text gets quotes, so a failure message tells the text "5" from the number 5. parseStoreValue
// reads the same notation.
std::string formatValue(const store::Value& v) {
  if (auto* n = std::get_if<double>(&v)) return formatNumber(*n);
  if (auto* t = std::get_if<std::string>(&v)) return "\"" + *t + "\"";
  return formatList(std::get<std::vector<double>>(v));
}

store::Value parseStoreValue(const std::string& text) {
  if (!text.empty() && text.front() == '"') {
    // The size is checked because a lone quote is both the first and the last character.
    if (text.size() < 2 || text.back() != '"') fail("a text value is written in double quotes");
    return text.substr(1, text.size() - 2);
  }
  if (!text.empty() && text.front() == '[') {
    if (text.back() != ']') fail("a list is written in brackets: [1,2]");
    return parseNumberList(text);
  }
  return parseNumber(text);
}

// The tolerance is 1e-9 up to an expected value of 1 and grows with b beyond it: 0.001 for b =
// 1000000. Sums of fractions thus match the decimals written in a scenario.
bool sameNumber(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

// The state of one scenario: the game, the include depth and the fields set before launch. game(),
// stage() and tick() launch the app when needed, while code that uses headless_ directly does not.
class Run {
 public:
  Run(const stage::Assets& assets, std::string dataDir) : assets_(assets), headless_(assets, std::move(dataDir)) {}

  void command(const std::string& text);
  // Catches a random fault left by the last command, with no tick after it to notice.
  void finish() {
    if (!headless_.random.fault().empty()) fail(headless_.random.fault());
  }

 private:
  GameController& game() {
    ensureRunning();
    return headless_.game();
  }
  stage::Stage& stage() {
    ensureRunning();
    return headless_.stage();
  }
  void ensureRunning() {
    // Asked before launched(), so a command after the app's own exit fails instead of starting it
    // again unasked.
    if (headless_.exited()) fail("the app has ended (only restart and expect may follow)");
    if (headless_.launched()) return;
    headless_.launch();
    // The values wait until now because setField looks up the game's fields, which it does after
    // launch. They are applied in the order given, so the last one wins for a repeated field.
    for (auto& [field, value] : pendingSets_) setField(field, value);
    pendingSets_.clear();
  }
  void tick() {
    ensureRunning();
    headless_.tick();
    // Checked after every tick, so a fault is reported at the command that caused it.
    checkRandom();
  }
  void checkRandom() {
    if (!headless_.random.fault().empty()) fail(headless_.random.fault());
  }

  void setField(const std::string& name, const std::string& text);
  void expectField(const std::string& name, const std::string& text);
  void service(Line& line);
  void expect(Line& line);
  // The reference is for immediate use: a tick or a tap may change what is placed, so look the
  // name up again afterwards.
  stage::Thing& placed(const std::string& name) {
    stage::Thing* t = stage().find(name);
    if (!t) fail(name + " is not placed on screen " + stage().screen());
    return *t;
  }
  // storefile writes raw bytes to this path, past the Store class, so a scenario can also give the
  // app a file that is not well formed.
  std::string storePath() const { return headless_.dataDir() + "/mrvApp.json"; }
  // Opens the store anew at each use, so a check reads the data folder and not what the game holds
  // in memory. Its messages are dropped.
  store::Store openStore() {
    return store::Store::open(headless_.fileSystem(), headless_.dataDir(), "mrvApp", [](const std::string&) {});
  }

  const stage::Assets& assets_;
  HeadlessGame headless_;
  // Lowered only when an include ends normally. A failure ends the whole run, so it need not be
  // put right then.
  int includeDepth_ = 0;

 public:
  // The folder that include names are resolved against; runText sets it before the first command.
  std::string baseDir_ = ".";

 private:
  std::vector<std::pair<std::string, std::string>> pendingSets_;
};

void Run::command(const std::string& text) {
  Line line(text);
  std::string cmd = line.word();
  if (cmd == "seed") {
    // Neither seed nor rand launches the app, so they can also decide numbers drawn during the
    // launch.
    headless_.random.seed(static_cast<unsigned long long>(parseCount(line.need("N"))));
    line.noMore();
  } else if (cmd == "rand") {
    auto values = line.words();
    if (values.empty()) fail("rand needs values");
    for (auto& v : values) headless_.random.force(parseNumber(v));
  } else if (cmd == "tick") {
    std::string n = line.word();
    // A bare "tick" is one tick. "tick 0" does nothing at all, not even launch the app.
    long count = n.empty() ? 1 : parseCount(n);
    line.noMore();
    for (long i = 0; i < count; ++i) tick();
  } else if (cmd == "until") {
    std::string screen = line.need("SCREEN");
    std::string max = line.word();
    long limit = max.empty() ? 20000 : parseCount(max);
    line.noMore();
    ensureRunning();
    // Taken after the launch, so screens passed while launching do not count, though the screen
    // showing now does.
    const uint64_t since = stage().entries();
    // True when the screen is showing or was entered since the command began. Looking at the
    // current screen alone would miss one that was entered and left within a single tick.
    auto entered = [&] {
      if (stage().screen() == screen) return true;
      const auto& log = stage().entryLog();
      // The log may hold fewer entries than were counted, hence the min. With 5 entries at the
      // start and 8 now, the last 3 in the log are looked at.
      uint64_t fresh = std::min<uint64_t>(stage().entries() - since, log.size());
      for (uint64_t i = 0; i < fresh; ++i)
        if (log[log.size() - 1 - i] == screen) return true;
      return false;
    };
    // The test comes before the limit, so a screen reached on the last allowed tick passes, and a
    // limit of 0 just checks without ticking.
    for (long i = 0; !entered(); ++i) {
      if (i >= limit) fail("screen " + screen + " not reached in " + std::to_string(limit) + " ticks (showing " + stage().screen() + ")");
      tick();
    }
  } else if (cmd == "untilframe") {
    std::string clip = line.need("CLIP");
    long frame = parseCount(line.need("N"));
    std::string max = line.word();
    long limit = max.empty() ? 20000 : parseCount(max);
    line.noMore();
    ensureRunning();
    for (long i = 0;; ++i) {
      // Looked up again each round, because a tick may remove the clip or place it for the first
      // time; until it is placed, the loop simply goes on.
      stage::Thing* t = stage().find(clip);
      // At or past the frame, so a clip that jumps over frame N does not keep the loop running to
      // its limit.
      if (t && t->currentFrame() >= frame) break;
      if (i >= limit)
        fail(clip + (t ? " stands at frame " + std::to_string(t->currentFrame()) : std::string(" is not placed")) +
             " after " + std::to_string(limit) + " ticks");
      tick();
    }
  } else if (cmd == "tap") {
    auto names = line.words();
    if (names.empty()) fail("tap needs a button");
    // All points are worked out before the first tap, because that tap may change the screen and
    // take the other buttons away. No tick passes between the taps.
    std::vector<std::pair<double, double>> points;
    for (auto& name : names) {
      stage::Thing& b = placed(name);
      if (b.kind() != stage::Kind::Button) fail(name + " is not a button");
      if (!b.inView()) fail(name + " is not in view");
      stage::Box box = b.stageBox();
      // Aim at the part of the button that lies on the stage.
      double x0 = std::max(box.x, 0.0), x1 = std::min(box.x + box.w, assets_.stageWidth);
      double y0 = std::max(box.y, 0.0), y1 = std::min(box.y + box.h, assets_.stageHeight);
      // A button at x -80 and 100 wide has its own centre at -30, off the stage. Cut to the stage
      // it runs from 0 to 20 and is tapped at 10.
      points.emplace_back((x0 + x1) / 2, (y0 + y1) / 2);
    }
    for (auto& [x, y] : points) {
      // The rest of the taps are dropped once one has ended the app; stage() would fail otherwise.
      if (headless_.exited()) break;
      stage().tapAt(x, y);
      checkRandom();
    }
  } else if (cmd == "type") {
    std::string name = line.need("FIELD");
    stage::Thing& f = placed(name);
    if (f.kind() != stage::Kind::Input) fail(name + " is not an input field");
    // Replaces the whole text of the field and does not add to it.
    f.setText(line.rest());
  } else if (cmd == "focus") {
    std::string what = line.need("lost|gained");
    line.noMore();
    ensureRunning();
    if (what == "lost") headless_.runtime().lifecycle.focusLost();
    else if (what == "gained") headless_.runtime().lifecycle.focusGained();
    else fail("focus lost or focus gained");
    checkRandom();
  } else if (cmd == "restart") {
    line.noMore();
    // Only ends the app; the next command that needs it launches it again. Commands such as store
    // and set can come between and act before that launch.
    headless_.end();
  } else if (cmd == "set") {
    std::string field = line.need("FIELD");
    std::string value = line.rest();
    // A field set before launch is not checked yet, so a wrong name is reported at the later line
    // that launches the app.
    if (!headless_.launched()) pendingSets_.emplace_back(field, value);
    else setField(field, value);
  } else if (cmd == "store") {
    std::string key = line.need("KEY");
    std::string value = line.rest();
    store::Store s = openStore();
    // The bare word delete removes the key. To store that word as text, write it in quotes.
    if (value == "delete") s.erase(key);
    else if (!s.set(key, parseStoreValue(value))) fail("cannot store that value");
    if (!s.flush()) fail("cannot write the store file");
  } else if (cmd == "storefile") {
    fs::create_directories(headless_.dataDir());
    // Binary mode keeps the bytes as given. The text has been unescaped, so \n in the scenario
    // puts a line break in the file.
    std::ofstream(storePath(), std::ios::binary | std::ios::trunc) << line.rest();
  } else if (cmd == "include") {
    // Shared command sequences live in .inc files beside the scenarios; a failure inside one is
    // reported at the include line, with the included line's number in the reason.
    std::string name = line.rest();
    if (name.empty() || name.find("..") != std::string::npos || name[0] == '/') fail("include takes a file name beside the scenario");
    // Four levels are allowed. The limit also stops a file that includes itself.
    if (++includeDepth_ > 4) fail("includes nest too deep");
    std::ifstream in(baseDir_ + "/" + name);
    if (!in) fail("cannot read " + name);
    int n = 0;
    // Follows the same rules as runText: carriage returns are cut, blank lines and # lines are
    // skipped but still counted.
    for (std::string inner; std::getline(in, inner);) {
      ++n;
      if (!inner.empty() && inner.back() == '\r') inner.pop_back();
      auto first = inner.find_first_not_of(" \t");
      if (first == std::string::npos || inner[first] == '#') continue;
      try {
        command(inner);
      } catch (const Failure& f) {
        // Each level adds its own name and line in front, so a nested failure reads like "a.inc:3:
        // b.inc:7: reason".
        fail(name + ":" + std::to_string(n) + ": " + f.reason);
      }
    }
    --includeDepth_;
  } else if (cmd == "service") {
    service(line);
  } else if (cmd == "expect") {
    expect(line);
  } else {
    fail("unknown command " + cmd);
  }
}

// Writes straight into the game's own variable. The caller must see that the app has been
// launched, as the lookup does not launch it.
void Run::setField(const std::string& name, const std::string& text) {
  auto& fields = headless_.game().fields();
  auto it = fields.find(name);
  if (it == fields.end()) fail("no field " + name);
  // Each field is a pointer to its variable, and the variable's type decides how the text is read:
  // the number 1, for example, is no valid value for a yes/no field.
  std::visit(
      [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, double>) *p = parseNumber(text);
        else if constexpr (std::is_same_v<T, bool>) *p = parseYesNo(text);
        else if constexpr (std::is_same_v<T, std::string>) *p = text;
        else if constexpr (std::is_same_v<T, std::vector<double>>) *p = parseNumberList(text);
        else if constexpr (std::is_same_v<T, sound::Handle>) *p = static_cast<sound::Handle>(parseCount(text));
        else {
          // A list of texts is written with " | " between its items: "a | b" gives two items, and
          // an empty text leaves the list empty.
          p->clear();
          std::string rest = text;
          for (size_t at; (at = rest.find(" | ")) != std::string::npos; rest = rest.substr(at + 3)) p->push_back(rest.substr(0, at));
          if (!rest.empty()) p->push_back(rest);
        }
      },
      it->second);
}

void Run::expectField(const std::string& name, const std::string& text) {
  // Goes through game(), so a check as the first command launches the app and sees the fields set
  // beforehand.
  auto& fields = game().fields();
  auto it = fields.find(name);
  if (it == fields.end()) fail("no field " + name);
  // Filled in before the comparison in each branch, so the message at the end can show the value
  // whatever its type.
  std::string actual;
  bool same = std::visit(
      [&](auto* p) -> bool {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, double>) {
          actual = formatNumber(*p);
          return sameNumber(*p, parseNumber(text));
        } else if constexpr (std::is_same_v<T, bool>) {
          actual = *p ? "yes" : "no";
          return *p == parseYesNo(text);
        } else if constexpr (std::is_same_v<T, std::string>) {
          actual = "\"" + *p + "\"";
          return *p == text;
        } else if constexpr (std::is_same_v<T, std::vector<double>>) {
          actual = formatList(*p);
          auto want = parseNumberList(text);
          // A different length is a mismatch and not an error of its own, so the message shows the
          // whole list. It also keeps the loop inside both lists.
          if (want.size() != p->size()) return false;
          for (size_t i = 0; i < want.size(); ++i)
            if (!sameNumber((*p)[i], want[i])) return false;
          return true;
        } else if constexpr (std::is_same_v<T, sound::Handle>) {
          actual = std::to_string(*p);
          return *p == static_cast<sound::Handle>(parseCount(text));
        } else {
          // Joined with the separator setField splits at, so a list is written the same way in set
          // and expect.
          std::string joined;
          for (size_t i = 0; i < p->size(); ++i) joined += (i ? " | " : "") + (*p)[i];
          actual = "\"" + joined + "\"";
          return joined == text;
        }
      },
      it->second);
  if (!same) fail(name + " is " + actual + ", expected " + text);
}

std::vector<services::LeaderboardEntry> parseEntries(const std::string& text) {
  std::vector<services::LeaderboardEntry> out;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ';');) {
    if (item.empty()) continue;
    // The last = separates the score, so a name may contain one: "A=B=10" is the name "A=B" with
    // 10 points. A semicolon cannot be part of a name.
    auto eq = item.rfind('=');
    if (eq == std::string::npos) fail("entries are NAME=SCORE;NAME=SCORE");
    out.push_back({item.substr(0, eq), parseNumber(item.substr(eq + 1))});
  }
  return out;
}

// Changes how the scripted services behave. It uses headless_ directly and does not launch the
// app, so services can be set up first.
void Run::service(Line& line) {
  std::string which = line.need("service");
  std::string what = line.need("setting");
  auto& social = headless_.social();
  if (which == "social") {
    if (what == "supported" || what == "unsupported") social.isSupported = what == "supported";
    else if (what == "signedin") social.signedIn = parseYesNo(line.need("yes|no"));
    else if (what == "signin") {
      std::string r = line.need("success|cancel");
      if (r != "success" && r != "cancel") fail("signin success or cancel");
      social.signInResult = r == "success" ? services::ScriptedSocial::SignIn::Success : services::ScriptedSocial::SignIn::Cancel;
    } else if (what == "facebook") social.facebookAvailable = parseYesNo(line.need("yes|no"));
    else if (what == "twitter") social.twitterOn = parseYesNo(line.need("yes|no"));
    else if (what == "email") social.emailOn = parseYesNo(line.need("yes|no"));
    else if (what == "next") {
      std::string r = line.need("finished|cancelled|failed");
      using R = services::ScriptedSocial::Result;
      if (r == "finished") social.nextResult = R::Finished;
      else if (r == "cancelled") social.nextResult = R::Cancelled;
      else if (r == "failed") social.nextResult = R::Failed;
      else fail("next finished, cancelled or failed");
    } else if (what == "announce") {
      social.announceSignedIn();  // a sign-in that completes late, from wherever it was started
    } else fail("unknown social setting " + what);
  } else if (which == "analytics") {
    if (what != "supported" && what != "unsupported") fail("analytics supported or unsupported");
    headless_.analytics.isSupported = what == "supported";
  } else if (which == "rating") {
    if (what != "supported" && what != "unsupported") fail("rating supported or unsupported");
    headless_.rating.isSupported = what == "supported";
  } else if (which == "leaderboard") {
    auto& lb = headless_.leaderboard();
    if (what == "entries") {
      lb.entries = parseEntries(line.rest());
      // New entries also end an earlier fail, so a scenario can let the leaderboard break down and
      // then recover.
      lb.failing = false;
    } else if (what == "fail") {
      lb.failing = true;
      lb.failMessage = line.rest();
    } else if (what == "hold") lb.holding = true;
    else if (what == "release") lb.release();
    else fail("unknown leaderboard setting " + what);
  } else if (which == "http") {
    auto& http = headless_.http();
    if (what == "reply") {
      // Short for status 200; use status to give another code along with the body.
      http.reply = net::HttpResponse{200, line.rest()};
    } else if (what == "status") {
      long status = parseCount(line.need("N"));
      http.reply = net::HttpResponse{status, line.rest()};
    } else if (what == "error") {
      // Clears the reply altogether, which differs from a reply with an error status.
      http.reply.reset();
    } else {
      fail("unknown http setting " + what);
    }
  } else {
    fail("unknown service " + which);
  }
}

// The first word picks the check. Any word not listed here is taken as the name of a game field
// and compared by expectField.
void Run::expect(Line& line) {
  std::string what = line.need("what to expect");
  if (what == "screen") {
    std::string want = line.need("SCREEN");
    // Asked without launching, so "expect screen none" can hold before the app has started.
    std::string shown = headless_.launched() ? headless_.stage().screen() : "none";
    if (shown != want) fail("screen is " + shown + ", expected " + want);
  } else if (what == "text") {
    std::string name = line.need("NAME");
    std::string want = line.rest();
    stage::Thing& t = placed(name);
    if (t.text() != want) fail(name + " shows \"" + t.text() + "\", expected \"" + want + "\"");
  } else if (what == "visible") {
    std::string name = line.need("NAME");
    bool want = parseYesNo(line.need("yes|no"));
    stage::Thing* t = stage().find(name);
    // A thing that is not placed counts as not visible, so "visible NAME no" passes for it, unlike
    // the other checks, which use placed().
    bool shown = t && t->inView();
    if (shown != want) fail(name + (shown ? " is visible" : " is not visible"));
  } else if (what == "position") {
    std::string name = line.need("NAME");
    double x = parseNumber(line.need("X")), y = parseNumber(line.need("Y"));
    line.noMore();
    stage::Thing& t = placed(name);
    if (!sameNumber(t.x(), x) || !sameNumber(t.y(), y))
      fail(name + " stands at " + formatNumber(t.x()) + " " + formatNumber(t.y()) + ", expected " + formatNumber(x) + " " + formatNumber(y));
  } else if (what == "frame") {
    std::string name = line.need("CLIP");
    long want = parseCount(line.need("N"));
    stage::Thing& t = placed(name);
    if (t.currentFrame() != want) fail(name + " is at frame " + std::to_string(t.currentFrame()) + ", expected " + std::to_string(want));
  } else if (what == "clipat") {
    std::string name = line.need("CLIP");
    std::string label = line.need("LABEL");
    stage::Thing& t = placed(name);
    int at = t.labelFrame(label);
    // labelFrame gives 0 for an unknown label. It is told apart here, so a misspelt label is not
    // reported as a wrong frame.
    if (!at) fail(name + " has no label " + label);
    if (t.currentFrame() != at) fail(name + " is at frame " + std::to_string(t.currentFrame()) + ", not at " + label + " (" + std::to_string(at) + ")");
  } else if (what == "store") {
    std::string key = line.need("KEY");
    std::string want = line.rest();
    store::Store s = openStore();
    auto it = s.values().find(key);
    // The bare word missing asks that the key be absent; in quotes it would be a text to compare.
    if (want == "missing") {
      if (it != s.values().end()) fail("store " + key + " holds " + formatValue(it->second));
      return;
    }
    if (it == s.values().end()) fail("store " + key + " is missing, expected " + want);
    store::Value expected = parseStoreValue(want);
    // The kinds must agree first, so the number 5 does not match the text "5".
    bool same = expected.index() == it->second.index();
    if (same) {
      // Numbers are compared with a tolerance. Texts and lists are compared as written out, which
      // for fractions in lists means 15 significant digits.
      if (auto* n = std::get_if<double>(&expected)) same = sameNumber(std::get<double>(it->second), *n);
      else same = formatValue(expected) == formatValue(it->second);
    }
    if (!same) fail("store " + key + " holds " + formatValue(it->second) + ", expected " + want);
  } else if (what == "view") {
    std::string want = line.rest();
    auto& views = headless_.analytics.views;
    // Looks through all recorded views, so it does not matter how long ago the view was sent or
    // what followed it.
    if (std::find(views.begin(), views.end(), want) == views.end()) fail("no screen view \"" + want + "\" was sent");
  } else if (what == "event" || what == "noevent") {
    std::string text = line.rest();
    // Split at the first " | ", so the action may contain another one but the category may not.
    auto bar = text.find(" | ");
    if (bar == std::string::npos) fail("write CATEGORY | ACTION");
    std::pair<std::string, std::string> want{text.substr(0, bar), text.substr(bar + 3)};
    auto& events = headless_.analytics.events;
    bool sent = std::find(events.begin(), events.end(), want) != events.end();
    if (what == "event" && !sent) fail("no event \"" + text + "\" was sent");
    if (what == "noevent" && sent) fail("the event \"" + text + "\" was sent");
  } else if (what == "sound") {
    std::string handle = line.need("channel|channelEffects");
    std::string want = line.need("PIECE");
    line.noMore();
    GameController& g = game();
    sound::Handle h;
    if (handle == "channel") h = g.channel;
    else if (handle == "channelEffects") h = g.channelEffects;
    else fail("sound channel or sound channelEffects");
    std::string playing = headless_.sound.playingOn(h);
    // Gives silence a name, so a scenario can expect "none".
    if (playing.empty()) playing = "none";
    if (playing != want) fail(handle + " plays " + playing + ", expected " + want);
  } else if (what == "started") {
    std::string piece = line.need("PIECE");
    long want = parseCount(line.need("N"));
    int n = headless_.sound.startCount(piece);
    if (n != want) fail(piece + " was started " + std::to_string(n) + " times, expected " + std::to_string(want));
  } else if (what == "exited") {
    bool want = parseYesNo(line.need("yes|no"));
    if (headless_.exited() != want) fail(headless_.exited() ? "the app has ended" : "the app is still running");
  } else if (what == "social") {
    auto& social = headless_.social();
    std::string kind = line.need("facebook|twitter|twitterpicture|email|emailpicture|calls");
    // Both picture checks read their width and height from the rest of the line, the width first.
    auto picture = [&](const services::Picture& p, const char* which) {
      long w = parseCount(line.need("W")), h = parseCount(line.need("H"));
      if (p.width != w || p.height != h)
        fail(std::string(which) + " picture is " + std::to_string(p.width) + " x " + std::to_string(p.height));
    };
    if (kind == "facebook") {
      std::string want = line.rest();
      if (social.lastFacebook != want) fail("the last share dialog had \"" + social.lastFacebook + "\"");
    } else if (kind == "twitter") {
      std::string want = line.rest();
      if (social.lastTwitter != want) fail("the last post had \"" + social.lastTwitter + "\"");
    } else if (kind == "email") {
      std::string want = line.rest();
      if (social.lastEmail != want) fail("the last composer had \"" + social.lastEmail + "\"");
    } else if (kind == "twitterpicture") {
      picture(social.lastTwitterPicture, "the post's");
    } else if (kind == "emailpicture") {
      picture(social.lastEmailPicture, "the attachment's");
    } else if (kind == "calls") {
      long want = parseCount(line.need("N"));
      if (social.calls != want) fail(std::to_string(social.calls) + " dialogs, sheets and composers were opened");
    } else {
      fail("unknown social check " + kind);
    }
  } else if (what == "opened") {
    std::string want = line.rest();
    auto& opened = headless_.browser.opened;
    if (std::find(opened.begin(), opened.end(), want) == opened.end()) fail("the browser was not asked to open " + want);
  } else if (what == "request") {
    std::string field = line.need("FIELD");
    std::string want = line.rest();
    auto& requests = headless_.http().requests;
    if (requests.empty()) fail("no request was sent");
    // Only the last request is looked at. A field that is absent is reported as such and not
    // treated as empty.
    auto value = net::formValue(requests.back().form, field);
    if (!value) fail("the last request has no field " + field);
    if (*value != want) fail("the last request's " + field + " is \"" + *value + "\"");
  } else if (what == "requests") {
    long want = parseCount(line.need("N"));
    if (static_cast<long>(headless_.http().requests.size()) != want)
      fail(std::to_string(headless_.http().requests.size()) + " requests were sent");
  } else if (what == "posted") {
    double score = parseNumber(line.need("SCORE"));
    std::string name = line.rest();
    auto& posts = headless_.leaderboard().posts;
    // Any post may match, not just the last. The score has sameNumber's tolerance, while the name
    // must match exactly, blanks included.
    bool found = std::any_of(posts.begin(), posts.end(), [&](auto& p) { return sameNumber(p.first, score) && p.second == name; });
    if (!found) fail("no post of " + formatNumber(score) + " under \"" + name + "\"");
  } else if (what == "noposts") {
    if (!headless_.leaderboard().posts.empty()) fail(std::to_string(headless_.leaderboard().posts.size()) + " posts were sent");
  } else {
    Line again(what);
    // The words handled above come first, so a game field with one of those names cannot be
    // checked this way.
    expectField(what, line.rest());
  }
}


}  // namespace

Result runText(const std::string& text, const stage::Assets& assets, const std::string& baseDir) {
  // Declared before run, so it is destroyed after it and the folder outlasts the game that uses
  // it. Each scenario starts with a data folder of its own.
  testing::TempDir dir("morvane-scenario");
  Run run(assets, dir.path() + "/data");
  run.baseDir_ = baseDir;
  std::istringstream in(text);
  int number = 0;
  Result result;
  try {
    for (std::string line; std::getline(in, line);) {
      // Counts skipped lines too, so the number matches the line in the file.
      ++number;
      // getline leaves the carriage return of a file with Windows line ends, and it would become
      // part of the last word.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      auto first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#') continue;
      run.command(line);
    }
    // A fault found here is reported under the number of the last line read.
    run.finish();
  } catch (const Failure& f) {
    result = {false, number, f.reason};
  } catch (const std::exception& e) {
    result = {false, number, std::string("error: ") + e.what()};
  }
  return result;
}

Result runFile(const std::string& path, const stage::Assets& assets) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {false, 0, "cannot read the file"};
  std::stringstream buffer;
  buffer << in.rdbuf();
  // A bare file name has no parent path, so includes are then looked for in the current folder.
  return runText(buffer.str(), assets, fs::path(path).parent_path().string().empty() ? "." : fs::path(path).parent_path().string());
}

}  // namespace morvane::scenario
