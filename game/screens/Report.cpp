// The content report form, its outcome and the error screen.
//
//   registerReportSteps                frames 640, 650 and 661, one set-up each
//   setupReportContent, onSubmitReport, onCompleteHandlerRC, onErrorHandlerRC, onBackRC
//   setupReported, onBackRC1
//   setupServError, onCloseError
#include <string_view>

#if __has_include(<sys/utsname.h>)
#include <sys/utsname.h>
#define MORVANE_HAVE_UNAME 1
#endif

#include "game/GameController.h"
#include "game/ReportText.h"

namespace morvane {

namespace {

constexpr const char* kReportPath = "/as_mrv/report_content.php";

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The report address, or the empty text when the host setting cannot carry a report: it must be an
// http(s) address with a host, and nothing in it may change where the path lands (a query or a
// fragment would swallow the path; a blank or control byte is no address at all).
std::string reportAddress(std::string host) {
  // A trailing slash is the usual way to write a host; the path brings its own.
  while (!host.empty() && host.back() == '/') host.pop_back();
  size_t schemeEnd = 0;
  if (startsWithNoCase(host, "https://")) schemeEnd = 8;
  else if (startsWithNoCase(host, "http://")) schemeEnd = 7;
  else return "";
  if (host.size() == schemeEnd || host[schemeEnd] == '/') return "";
  for (unsigned char c : host)
    if (c <= 0x20 || c == 0x7F || c == '?' || c == '#') return "";
  return host + kReportPath;
}

void setFormValue(net::FormVariables& form, const std::string& name, const std::string& value) {
  for (auto& [n, v] : form)
    if (n == name) {
      v = value;
      return;
    }
  form.emplace_back(name, value);
}

std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }

}  // namespace

void GameController::registerReportSteps() {
  auto& s = stage();
  s.registerStep(frameOf("ServError"), [this] { setupServError(); });
  s.registerStep(frameOf("reportContent"), [this] { setupReportContent(); });
  s.registerStep(frameOf("reported"), [this] { setupReported(); });
}

// dt is ours to fill: "<uname sysname>; Morvane <version>", e.g. "Linux; Morvane 1.0.0". It names
// no machine, user or address, only what a maker needs to reproduce a faulty screen.
std::string GameController::reportDeviceText() const {
  std::string system = "unknown";
#ifdef MORVANE_HAVE_UNAME
  struct utsname names {};
  if (uname(&names) == 0 && names.sysname[0] != '\0') system = names.sysname;
#endif
  return system + "; Morvane " + platform_.lifecycle.version();
}

void GameController::setupReportContent() {
  stage().stop();
  if (soundOn) stopChannel();
  placed("btnSubmitRC").wire("onSubmitReport", [this] { onSubmitReport(); });
  if (deviceType.empty()) deviceType = reportDeviceText();
  rcVariables = {{"sc", whole(score)}, {"dt", deviceType}};
  urlRC = reportAddress(platform_.settings.reportHost);
  // A new request for this showing: whatever an earlier showing sent no longer counts.
  ++rcRequestSeq;
  placed("btnBackRC").wire("onBackRC", [this] { onBackRC(); });
  sendScreenView("Report a Question/Answer)");
}

void GameController::onSubmitReport() {
  playerEmail = placed("txtInputEmail").text();
  reportedContent = placed("txtInputContent").text();
  if (!isValidUserEmail(playerEmail)) {
    placed("mcTxtInvalidEmail").gotoAndPlay(2);
    return;
  }
  reportedContent = lettersDigitsAndSpaces(reportedContent);
  setFormValue(rcVariables, "em", playerEmail);
  setFormValue(rcVariables, "rc", reportedContent);
  if (urlRC.empty()) {
    diagnostic("the report host setting is not an http(s) address; no report was sent");
    stage().gotoAndStop("ServError");
    return;
  }
  const uint64_t tag = ++rcRequestSeq;
  // The error screen's only way on ends the app, so an answer that is no longer awaited (an older
  // press, or one that arrives after Back) must not reach it.
  auto awaited = [this, tag] { return tag == rcRequestSeq && stage().screen() == "reportContent"; };
  platform_.http.post(
      urlRC, rcVariables,
      [this, awaited](net::HttpResponse reply) {
        if (awaited()) onCompleteHandlerRC(reply);
      },
      [this, awaited](std::string reason) {
        if (awaited()) onErrorHandlerRC(reason);
      });
}

void GameController::onCompleteHandlerRC(const net::HttpResponse& reply) {
  // The client hands over every status; a page of a failing server is no answer of the endpoint.
  bool taken = false;
  if (reply.status >= 200 && reply.status < 300)
    if (auto form = net::decodeForm(reply.body)) taken = net::formValue(*form, "rpl") == "ok";
  stage().gotoAndStop(taken ? "reported" : "ServError");
}

void GameController::onErrorHandlerRC(const std::string& reason) {
  debugTrace("content report failed: " + reason);
  stage().gotoAndStop("ServError");
}

void GameController::onBackRC() { stage().gotoAndStop("status"); }

void GameController::setupReported() {
  stage().stop();
  placed("btnBackRC1").wire("onBackRC1", [this] { onBackRC1(); });
  sendScreenView("Report a Question/Answer: Submitted)");
}

void GameController::onBackRC1() { stage().gotoAndStop("status"); }

void GameController::setupServError() {
  stage().stop();
  placed("btnCloseError").wire("onCloseError", [this] { onCloseError(); });
  sendScreenView("Error screen: online connections");
}

void GameController::onCloseError() {
  exitGame();
  sendEvent("Exit Game", "Btn: Exit/Close (Error screen)");
}

}  // namespace morvane
