// The real client against local servers. Needs cpp-httplib, which the build enables with
// MORVANE_HAVE_HTTPLIB; without it the suite reports itself skipped rather than vanishing.
#include <gtest/gtest.h>

#ifdef MORVANE_HAVE_HTTPLIB

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "runtime/EventQueue.h"
#include "runtime/net/CurlHttpClient.h"

namespace morvane::net {
namespace {

using namespace std::chrono_literals;

// An HTTP server on 127.0.0.1 and a port the system picks, running on its own thread for the test.
class LocalServer {
 public:
  // Routes are registered and the port is bound before the thread starts, so url() is valid as
  // soon as the constructor returns. The wait for the loop is limited to 500 times 10 ms, about 5
  // seconds.
  explicit LocalServer(const std::function<void(httplib::Server&)>& routes) {
    routes(server_);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Connections are accepted once bound; this only keeps stop() from racing the listen loop's start.
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(10ms);
  }
  // stop() makes the listen call return, which lets join() finish; the thread uses server_ and
  // must end before that member goes.
  ~LocalServer() {
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
};

// A port that refuses connections: bound, so nobody else takes it, but never listening.
class RefusingPort {
 public:
  // The port in the address is left at 0, so the system picks a free one and getsockname reads it
  // back. If either call fails, port_ stays 0, which the test checks for.
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  // Closing the socket gives the port back, so the object must live as long as the test relies on
  // the refusal.
  ~RefusingPort() { ::close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

using Outcome = std::variant<std::monostate, HttpResponse, std::string>;

// Posts and drains the queue until the answer arrives; the bound only keeps a broken client from
// hanging the suite.
Outcome postAndWait(HttpClient& http, EventQueue& queue, const std::string& url, const FormVariables& form = {}) {
  // Starts as monostate, meaning no answer yet. The callbacks write these locals without a lock,
  // so they have to run on this thread, inside drain().
  Outcome outcome;
  int callbacks = 0;
  http.post(
      url, form,
      [&](HttpResponse r) {
        outcome = std::move(r);
        ++callbacks;
      },
      [&](std::string e) {
        outcome = std::move(e);
        ++callbacks;
      });
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (callbacks == 0 && std::chrono::steady_clock::now() < deadline) {
    queue.drain();
    std::this_thread::sleep_for(5ms);
  }
  // One more drain gives a wrongly repeated callback the chance to show. The check below lets zero
  // pass: after the deadline the outcome is still monostate, which callers see as neither response
  // nor error.
  queue.drain();
  EXPECT_LE(callbacks, 1);
  return outcome;
}

// The result refers into the outcome passed in, or to the static fallback, so the outcome must
// outlive its use. The fallback's status of -1 matches no expected status and makes a missing
// response fail the comparison.
const HttpResponse& responseOf(const Outcome& outcome) {
  static const HttpResponse none{-1, "<no response>"};
  const auto* response = std::get_if<HttpResponse>(&outcome);
  return response ? *response : none;
}

bool isError(const Outcome& outcome) { return std::holds_alternative<std::string>(outcome); }

// Holds a handler until the test lets it go, so that a slow server does not hold up its own shutdown.
class Gate {
 public:
  void wait(std::chrono::seconds bound) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate covers a gate opened before the wait began as well as spurious wake-ups. The
    // time limit lets the handler end even if the gate is never opened.
    opened_.wait_for(lock, bound, [this] { return open_; });
  }
  void open() {
    {
      // Setting the flag under the mutex keeps a waiter from missing the change between its check
      // and its sleep.
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

TEST(CurlHttpClient, PostsTheFormAndDeliversTheReply) {
  std::mutex mutex;
  httplib::Params received;
  std::string contentType, body;
  LocalServer server([&](httplib::Server& s) {
    s.Post("/as/report.php", [&](const httplib::Request& req, httplib::Response& res) {
      // The handler runs on a server thread, so what it records is guarded by this mutex and read
      // under it once the answer is in.
      std::lock_guard<std::mutex> lock(mutex);
      received = req.params;
      contentType = req.get_header_value("Content-Type");
      body = req.body;
      res.set_content("rpl=ok", "text/plain");
    });
  });
  EventQueue queue;
  CurlHttpClient http(queue);
  // The values cover plain digits, an empty value, punctuation with an at sign, and spaces.
  const FormVariables form = {{"sc", "1250"}, {"dt", ""}, {"em", "Jo.Ann-x_1@example.co.uk"}, {"rc", "Q 12 wrong"}};

  const Outcome outcome = postAndWait(http, queue, server.url("/as/report.php"), form);

  EXPECT_EQ(responseOf(outcome).status, 200);
  EXPECT_EQ(responseOf(outcome).body, "rpl=ok");
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
  // The raw body is compared with encodeForm, and further down the parameters parsed by the server
  // with the original pairs, so the encoding is checked in both directions.
  EXPECT_EQ(body, encodeForm(form));
  const httplib::Params expected = {
      {"sc", "1250"}, {"dt", ""}, {"em", "Jo.Ann-x_1@example.co.uk"}, {"rc", "Q 12 wrong"}};
  EXPECT_EQ(received, expected);
}

// A 500 must arrive through the response callback with its body intact, not as an error. The
// redirect target listens for POST and GET because a client that follows a 302 may change the
// method.
TEST(CurlHttpClient, ReportsStatusesAsResponsesWithoutFollowingRedirects) {
  std::atomic<int> followed{0};
  LocalServer server([&](httplib::Server& s) {
    s.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("rpl=no", "text/plain");
    });
    s.Post("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/target"); });
    s.Post("/target", [&](const httplib::Request&, httplib::Response&) { ++followed; });
    s.Get("/target", [&](const httplib::Request&, httplib::Response&) { ++followed; });
  });
  EventQueue queue;
  CurlHttpClient http(queue);

  const Outcome failed = postAndWait(http, queue, server.url("/fail"));
  EXPECT_EQ(responseOf(failed).status, 500);
  EXPECT_EQ(responseOf(failed).body, "rpl=no");

  EXPECT_EQ(responseOf(postAndWait(http, queue, server.url("/moved"))).status, 302);
  EXPECT_EQ(followed, 0);
}

TEST(CurlHttpClient, CapsTheReplyBody) {
  LocalServer server([](httplib::Server& s) {
    s.Post("/full", [](const httplib::Request&, httplib::Response& res) {
      // Exactly the limit must still pass, and one byte more must be refused.
      res.set_content(std::string(CurlHttpClient::kMaxBodyBytes, 'a'), "text/plain");
    });
    s.Post("/over", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(CurlHttpClient::kMaxBodyBytes + 1, 'a'), "text/plain");
    });
    // Without a length up front the cap can only be enforced as the bytes arrive.
    s.Post("/stream", [](const httplib::Request&, httplib::Response& res) {
      // Sends up to 8 times 16 KiB, 128 KiB in all, so the cap has to be below that for this case
      // to work. A failed write means the client has gone, and the provider stops.
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        const std::string chunk(16 * 1024, 'b');
        for (int i = 0; i < 8; ++i) {
          if (!sink.write(chunk.data(), chunk.size())) return false;
        }
        sink.done();
        return true;
      });
    });
  });
  EventQueue queue;
  CurlHttpClient http(queue);

  EXPECT_EQ(responseOf(postAndWait(http, queue, server.url("/full"))).body.size(), CurlHttpClient::kMaxBodyBytes);
  const Outcome over = postAndWait(http, queue, server.url("/over"));
  ASSERT_TRUE(isError(over));
  EXPECT_EQ(std::get<std::string>(over), "response too large");
  const Outcome stream = postAndWait(http, queue, server.url("/stream"));
  ASSERT_TRUE(isError(stream));
  EXPECT_EQ(std::get<std::string>(stream), "response too large");
}

TEST(CurlHttpClient, ReportsTransportFailuresAsErrors) {
  RefusingPort refusing;
  ASSERT_NE(refusing.port(), 0);
  // Declared before the server so that it outlives the handler that waits on it.
  Gate gate;
  LocalServer slow([&](httplib::Server& s) {
    s.Post("/slow", [&](const httplib::Request&, httplib::Response& res) {
      gate.wait(20s);
      res.set_content("rpl=ok", "text/plain");
    });
  });
  EventQueue queue;
  // One second is far below the 20 seconds the handler may wait, so the client gives up first.
  CurlHttpClient http(queue, /*connectTimeoutSeconds=*/1, /*totalTimeoutSeconds=*/1);

  const Outcome refused = postAndWait(http, queue, "http://127.0.0.1:" + std::to_string(refusing.port()) + "/r");
  ASSERT_TRUE(isError(refused));
  EXPECT_EQ(std::get<std::string>(refused), "connection failed");

  const Outcome late = postAndWait(http, queue, slow.url("/slow"));
  // Opened before the assertions, which may leave the test early; the server's shutdown then need
  // not wait for the handler's limit.
  gate.open();
  ASSERT_TRUE(isError(late));
  EXPECT_EQ(std::get<std::string>(late), "timed out");

  // Other schemes and texts that are no address must also be answered through the error callback,
  // not left without a reply.
  for (const char* address : {"file:///etc/hostname", "ftp://127.0.0.1/x", "not an address", ""}) {
    const Outcome bad = postAndWait(http, queue, address);
    EXPECT_TRUE(isError(bad)) << address;
  }
}

TEST(CurlHttpClient, AnswersQueuedRequestsInOrderOncePerRequest) {
  LocalServer server([](httplib::Server& s) {
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("n=" + req.get_param_value("n"), "text/plain");
    });
  });
  EventQueue queue;
  CurlHttpClient http(queue);
  std::vector<std::string> answers;
  const int n = 5;
  // All five are posted before the first drain, so they wait together in the client. Errors go
  // into the same list, where a failure shows up in its place in the order.
  for (int i = 0; i < n; ++i) {
    http.post(
        server.url("/echo"), {{"n", std::to_string(i)}}, [&](HttpResponse r) { answers.push_back(r.body); },
        [&](std::string e) { answers.push_back("error " + e); });
  }
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (answers.size() < static_cast<size_t>(n) && std::chrono::steady_clock::now() < deadline) {
    queue.drain();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(answers, (std::vector<std::string>{"n=0", "n=1", "n=2", "n=3", "n=4"}));
}

TEST(CurlHttpClient, DestroyingItMidRequestDropsTheCallbacks) {
  Gate gate;
  std::mutex mutex;
  std::condition_variable arrived;
  bool inHandler = false;
  LocalServer server([&](httplib::Server& s) {
    s.Post("/slow", [&](const httplib::Request&, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        inHandler = true;
      }
      arrived.notify_all();
      gate.wait(20s);
      res.set_content("rpl=ok", "text/plain");
    });
  });
  EventQueue queue;
  int callbacks = 0;
  {
    // The inner scope destroys the client while the server still holds a request. The gate stays
    // closed until after that, so no reply can have come from its opening.
    CurlHttpClient http(queue);
    for (int i = 0; i < 3; ++i) {
      http.post(server.url("/slow"), {}, [&](HttpResponse) { ++callbacks; }, [&](std::string) { ++callbacks; });
    }
    std::unique_lock<std::mutex> lock(mutex);
    // Without this wait the client might be gone before any request had reached the server. The
    // lock is declared after the client, so it is released before the client's destructor runs.
    ASSERT_TRUE(arrived.wait_for(lock, 20s, [&] { return inHandler; }));
  }
  gate.open();
  queue.drain();
  EXPECT_EQ(callbacks, 0);
  // Beyond no callback having run, none may be left in the queue, where a later drain would call
  // it.
  EXPECT_EQ(queue.size(), 0u);
}

}  // namespace
}  // namespace morvane::net

#else

// Keeps a test of the same suite in builds without the library, so the test report shows the gap.
TEST(CurlHttpClient, NeedsCppHttplib) { GTEST_SKIP() << "built without cpp-httplib (MORVANE_HAVE_HTTPLIB)"; }

#endif
