/*
 * Checks the form encoding of request and reply bodies in both directions, and the scripted HTTP
 * client that stands in for a network. Encoding is strict and has one output per form, while
 * decoding accepts some looser spellings and returns nullopt for text that is not a form. Forms
 * are ordered lists of pairs, so repeated names and their order survive the round trip. The client
 * records a request when it is posted but calls back only when its event queue is drained, so
 * tests post, look, drain and look again.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/EventQueue.h"
#include "runtime/net/Form.h"
#include "runtime/net/ScriptedHttpClient.h"

namespace morvane::net {
namespace {

struct EncodeCase {
  FormVariables form;
  std::string encoded;
};

// Letters, digits and - . _ ~ stay as they are, a blank becomes + and other bytes become % with
// two upper-case hex digits. Multi-byte characters are escaped byte by byte, so é gives %C3%A9.
const EncodeCase kEncodeCases[] = {
    {{}, ""},
    {{{"rpl", "ok"}}, "rpl=ok"},
    {{{"sc", "120"}, {"dt", ""}, {"em", "Ab.c-d_e~@x.org"}}, "sc=120&dt=&em=Ab.c-d_e~%40x.org"},
    {{{"rc", "two words"}}, "rc=two+words"},
    {{{"a&b", "c=d+e%f"}}, "a%26b=c%3Dd%2Be%25f"},
    {{{"k", "*/?#!'()"}}, "k=%2A%2F%3F%23%21%27%28%29"},
    {{{"k", "line\r\nbreak\t"}}, "k=line%0D%0Abreak%09"},
    {{{"k", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"}}, "k=%C3%A9t%C3%A9+%E2%82%AC"},  // "été €"
    {{{"k", std::string("a\0b", 3)}}, "k=a%00b"},
    {{{"k", "1"}, {"k", "2"}}, "k=1&k=2"},
};

TEST(FormEncoding, EncodesAndDecodesBackEveryCase) {
  for (const auto& c : kEncodeCases) {
    EXPECT_EQ(encodeForm(c.form), c.encoded);
    EXPECT_EQ(decodeForm(c.encoded), c.form) << c.encoded;
  }
}

// Uses all 256 byte values as name and as value, so =, & and NUL have to survive on both sides of
// the pair.
TEST(FormEncoding, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const FormVariables form = {{all, all}};
  const std::string encoded = encodeForm(form);
  EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%+="),
            std::string::npos);
  EXPECT_EQ(decodeForm(encoded), form);
}

struct DecodeCase {
  const char* text;
  FormVariables form;
};

// One line end after the text is dropped, hex digits may be lower case, and only the first =
// splits a pair, so a=b=c gives the value b=c.
TEST(FormDecoding, ReadsLenientlyWrittenReplies) {
  const DecodeCase cases[] = {
      {"rpl=ok", {{"rpl", "ok"}}},
      {"rpl=ok\n", {{"rpl", "ok"}}},
      {"rpl=ok\r\n", {{"rpl", "ok"}}},
      {"\n", {}},
      {"a=", {{"a", ""}}},
      {"a+b=c+d", {{"a b", "c d"}}},
      {"%7e=%7E%2b", {{"~", "~+"}}},
      {"a=b=c", {{"a", "b=c"}}},
      {"a=1&b=2&a=3", {{"a", "1"}, {"b", "2"}, {"a", "3"}}},
      {"k=%0A", {{"k", "\n"}}},                        // an encoded line break is data
      {"k=\xC3\xA9", {{"k", "\xC3\xA9"}}},             // raw UTF-8 is passed through
      {"k=a b", {{"k", "a b"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeForm(c.text), c.form) << c.text;
}

// A pair needs a name and an =, empty pairs are refused, % needs two hex digits, and raw control
// characters are errors. One bad pair rejects the whole text.
TEST(FormDecoding, RejectsTextThatIsNotFormEncoded) {
  const char* const cases[] = {
      "rpl",        "ok",        "=ok",        "rpl=ok&",  "&rpl=ok",    "a=1&&b=2", "a=1&b",
      "k=%",        "k=%4",      "k=%G1",      "k=%4g",    "%=v",        "k=a\tb",   "k=a\nb=c",
      "rpl=ok\n\n", "rpl=ok\r",  "rpl=ok\n\r", "k=\x7f",   "<html>error</html>",
  };
  for (const char* text : cases) EXPECT_EQ(decodeForm(text), std::nullopt) << text;
  // The length is given because a plain literal would end at the NUL and read as the valid k=a.
  EXPECT_EQ(decodeForm(std::string("k=a\0b", 5)), std::nullopt);
}

TEST(FormDecoding, FormValueFindsTheFirstPairOfAName) {
  const FormVariables form = {{"a", "1"}, {"rpl", "ok"}, {"rpl", "no"}};
  EXPECT_EQ(formValue(form, "rpl"), "ok");
  EXPECT_EQ(formValue(form, "RPL"), std::nullopt);
  EXPECT_EQ(formValue({}, "rpl"), std::nullopt);
}

TEST(ScriptedHttpClient, FailsByDefaultAndAnswersOnlyFromTheQueue) {
  EventQueue queue;
  ScriptedHttpClient http(queue);
  int done = 0;
  std::vector<std::string> errors;
  http.post("https://h/a", {{"sc", "1"}}, [&](HttpResponse) { ++done; }, [&](std::string e) { errors.push_back(e); });
  // The failure is already decided here, but no callback may run inside post itself.
  EXPECT_TRUE(errors.empty());
  queue.drain();
  EXPECT_EQ(done, 0);
  EXPECT_EQ(errors, std::vector<std::string>{"connection refused"});
}

TEST(ScriptedHttpClient, RecordsRequestsAndDeliversTheReplyConfiguredAtPostTime) {
  EventQueue queue;
  ScriptedHttpClient http(queue);
  http.reply = HttpResponse{200, "rpl=ok"};
  std::vector<HttpResponse> responses;
  std::vector<std::string> errors;
  auto done = [&](HttpResponse r) { responses.push_back(r); };
  auto error = [&](std::string e) { errors.push_back(e); };

  http.post("https://h/report", {{"sc", "12"}, {"rc", "a b"}}, done, error);
  // Changed while the first request is still waiting. That one must keep its 200, and only the
  // second may time out.
  http.reply.reset();
  http.errorMessage = "timed out";
  http.post("https://h/other", {}, done, error);
  EXPECT_TRUE(responses.empty());
  queue.drain();

  ASSERT_EQ(responses.size(), 1u);
  EXPECT_EQ(responses[0].status, 200);
  EXPECT_EQ(responses[0].body, "rpl=ok");
  EXPECT_EQ(errors, std::vector<std::string>{"timed out"});
  ASSERT_EQ(http.requestCount(), 2u);
  EXPECT_EQ(http.requests[0].url, "https://h/report");
  EXPECT_EQ(http.requests[0].form, (FormVariables{{"sc", "12"}, {"rc", "a b"}}));
  EXPECT_EQ(http.requests[0].body, "sc=12&rc=a+b");
  EXPECT_EQ(http.requests[1].body, "");
}

}  // namespace
}  // namespace morvane::net
