// The content report's address and device text, which depend on settings and the host system that
// the scenario runner cannot vary, and the limits of the form's input fields.
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <sys/utsname.h>

#include <filesystem>

#include "game/Headless.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// Each form is opened on a newly built game, since the report host is passed in with the settings
// at construction.
class ReportFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = tmp_.path();
    assets = stage::Assets::load(MORVANE_TEST_SOURCE_DIR "/assets");
  }
  void TearDown() override {
    headless.reset();
  }
  // Launches with `host` as the report host and shows the form with a valid address typed in.
  void openForm(const std::string& host) {
    Settings settings;
    settings.reportHost = host;
    headless = std::make_unique<HeadlessGame>(assets, dir, settings);
    headless->launch();
    // Ticks until the home screen stands, for at most 200 ticks; the assertion after it tells a
    // start that got stuck from one that arrived.
    for (int i = 0; i < 200 && headless->stage().screen() != "start"; ++i) headless->tick();
    ASSERT_EQ(headless->stage().screen(), "start");
    headless->stage().gotoAndStop("reportContent");
    ASSERT_EQ(headless->stage().screen(), "reportContent");
    headless->stage().find("txtInputEmail")->setText("player@example.com");
    headless->stage().find("txtInputContent")->setText("Question 4");
  }
  // Taps the middle of the button's box on the stage instead of pressing the object, so the tap
  // has to find the button by its position as a finger would.
  void submit() {
    stage::Thing* b = headless->stage().find("btnSubmitRC");
    ASSERT_NE(b, nullptr);
    stage::Box box = b->stageBox();
    headless->stage().tapAt(box.x + box.w / 2, box.y + box.h / 2);
  }

  morvane::testing::TempDir tmp_{"morvane-report"};
  std::string dir;
  stage::Assets assets;
  std::unique_ptr<HeadlessGame> headless;
};

// A slash at the end of the host is not doubled, a path on it is kept, and the scheme may be in
// capitals. Refused are a missing or other scheme, an empty host name, a query and a blank.
TEST_F(ReportFormTest, JoinsTheHostWithThePathOrRefusesAnUnusableHost) {
  struct Case {
    const char* host;
    const char* url;  // nullptr: no request, straight to the error screen
  } cases[] = {
      {"https://reports.example", "https://reports.example/as_mrv/report_content.php"},
      {"https://reports.example/", "https://reports.example/as_mrv/report_content.php"},
      {"HTTP://127.0.0.1:8080", "HTTP://127.0.0.1:8080/as_mrv/report_content.php"},
      {"https://reports.example/api", "https://reports.example/api/as_mrv/report_content.php"},
      {"", nullptr},
      {"reports.example", nullptr},
      {"ftp://reports.example", nullptr},
      {"https://", nullptr},
      {"https:///path", nullptr},
      {"https://reports.example?x=1", nullptr},
      {"https://reports .example", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    openForm(c.host);
    // Set before the tap, because the scripted client fixes its answer when the request is posted.
    headless->http().reply = net::HttpResponse{200, "rpl=ok"};
    submit();
    auto& requests = headless->http().requests;
    if (c.url) {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests.back().url, c.url);
      // The reply needs a tick to arrive, while a refused host shows the error screen straight
      // from the tap.
      headless->tick();
      EXPECT_EQ(headless->stage().screen(), "reported");
    } else {
      EXPECT_TRUE(requests.empty());
      EXPECT_EQ(headless->stage().screen(), "ServError");
    }
    // Ends the old game before the next row builds one on the same folder; assigning the new one
    // alone would let both exist for a moment.
    headless.reset();
  }
}

TEST_F(ReportFormTest, SendsTheSystemNameAndVersionAsDeviceText) {
  openForm("https://reports.example");
  // No reply is set up, as the request is recorded on posting and its answer does not matter here.
  submit();
  ASSERT_EQ(headless->http().requests.size(), 1u);
  utsname names{};
  ASSERT_EQ(uname(&names), 0);
  // Built from uname at run time, so the test holds on any host: on Linux the text starts with
  // "Linux; Morvane " and the version follows.
  std::string want = std::string(names.sysname) + "; Morvane " + headless->runtime().lifecycle.version();
  EXPECT_EQ(net::formValue(headless->http().requests.back().form, "dt"), want);
  EXPECT_EQ(headless->game().deviceType, want);
}

TEST_F(ReportFormTest, InputFieldsRefuseTextBeyondTheirLimits) {
  openForm("https://reports.example");
  stage::Thing* email = headless->stage().find("txtInputEmail");
  stage::Thing* content = headless->stage().find("txtInputContent");
  // Both texts are longer than their field allows: 300 characters are cut to 254 and 1200 to 1000.
  email->setText(std::string(300, 'a'));
  content->setText(std::string(1200, 'b'));
  EXPECT_EQ(email->text().size(), 254u);
  EXPECT_EQ(content->text().size(), 1000u);
}

}  // namespace
}  // namespace morvane
