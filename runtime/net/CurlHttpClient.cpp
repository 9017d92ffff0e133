#include "runtime/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>

namespace morvane::net {
namespace {

// curl_global_init is not safe to race with itself or with handle creation on older libcurl builds;
// doing it once per process, before the first handle, avoids depending on how libcurl was built. It is
// never undone: other parts of the process may be using libcurl at exit.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodySink {
  std::string body;
  bool tooLarge = false;
};

size_t onBodyData(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t bytes = size * count;
  if (bytes > CurlHttpClient::kMaxBodyBytes - sink->body.size()) {
    sink->tooLarge = true;
    return 0;  // Anything but `bytes` makes libcurl abort the transfer.
  }
  sink->body.append(data, bytes);
  return bytes;
}

// Fixed texts only: libcurl's error buffer would name the host, which the contract keeps out.
std::string describe(CURLcode code, bool tooLarge) {
  if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) return "response too large";
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return "timed out";
    case CURLE_COULDNT_CONNECT: return "connection failed";
    case CURLE_COULDNT_RESOLVE_HOST: return "host not found";
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return "bad address";
    default: return curl_easy_strerror(code);
  }
}

}  // namespace

struct CurlHttpClient::Worker {
  struct Job {
    std::string url;
    std::string body;
    std::function<void(HttpResponse)> done;
    std::function<void(std::string)> error;
  };
  using Outcome = std::variant<HttpResponse, std::string>;

  Worker(EventQueue& q, long connectSeconds, long totalSeconds)
      : queue(q), connectTimeout(connectSeconds), totalTimeout(totalSeconds) {
    initCurlOnce();
    multi = curl_multi_init();
    thread = std::thread([this] { run(); });
  }

  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    wake.notify_one();
    if (multi) curl_multi_wakeup(multi);
    thread.join();
    if (multi) curl_multi_cleanup(multi);
  }

  void add(Job job) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (stopping) return;
      jobs.push_back(std::move(job));
    }
    wake.notify_one();
  }

  void run() {
    while (true) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return stopping.load() || !jobs.empty(); });
        if (stopping) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      Outcome outcome = perform(job);
      if (stopping) return;
      if (auto* response = std::get_if<HttpResponse>(&outcome)) {
        queue.post([done = std::move(job.done), response = std::move(*response)] {
          if (done) done(response);
        });
      } else {
        queue.post([error = std::move(job.error), message = std::get<std::string>(std::move(outcome))] {
          if (error) error(message);
        });
      }
    }
  }

  // Runs on the worker. The multi interface, rather than curl_easy_perform, is what lets the destructor
  // interrupt a transfer at once through curl_multi_wakeup instead of waiting for a progress callback.
  Outcome perform(const Job& job) {
    if (!multi) return std::string("could not start the HTTP client");
    CURL* easy = curl_easy_init();
    if (!easy) return std::string("could not start the HTTP client");

    BodySink sink;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    // An empty Expect header keeps libcurl from waiting for a "100 Continue" some servers never send.
    headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Morvane/" MORVANE_VERSION);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBodyData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85.0
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, connectTimeout);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, totalTimeout);
    // Signals are not ours to use in a library that runs on a worker thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700  // 7.87.0
    // Without it, removing a handle whose name lookup is still running waits for the lookup to end,
    // which would leave the destructor unbounded.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif

    Outcome outcome = std::string("could not start the HTTP client");
    if (curl_multi_add_handle(multi, easy) == CURLM_OK) {
      outcome = drive(easy, sink);
      curl_multi_remove_handle(multi, easy);
    }
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    return outcome;
  }

  Outcome drive(CURL* easy, BodySink& sink) {
    int running = 1;
    while (running) {
      if (curl_multi_perform(multi, &running) != CURLM_OK) return std::string("HTTP client failure");
      if (!running) break;
      if (stopping) return std::string("cancelled");
      // The wait is also cut short by libcurl's own timers (time-outs) and by curl_multi_wakeup.
      if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) return std::string("HTTP client failure");
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE || message->easy_handle != easy) continue;
      const CURLcode code = message->data.result;
      if (code != CURLE_OK) return describe(code, sink.tooLarge);
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      return HttpResponse{status, std::move(sink.body)};
    }
    return std::string("HTTP client failure");
  }

  EventQueue& queue;
  const long connectTimeout;
  const long totalTimeout;
  CURLM* multi = nullptr;  // Owned; touched only by the worker, except curl_multi_wakeup (thread-safe).

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;               // Guarded by `mutex`; waiting requests, oldest first.
  std::atomic<bool> stopping{false};  // Set once by the destructor; written under `mutex` for `wake`.
  std::thread thread;                 // Started in the constructor's body, once every member above exists.
};

CurlHttpClient::CurlHttpClient(EventQueue& queue, long connectTimeoutSeconds, long totalTimeoutSeconds)
    : worker_(std::make_unique<Worker>(queue, connectTimeoutSeconds, totalTimeoutSeconds)) {}

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::post(const std::string& url, const FormVariables& form, std::function<void(HttpResponse)> done,
                          std::function<void(std::string)> error) {
  worker_->add({url, encodeForm(form), std::move(done), std::move(error)});
}

}  // namespace morvane::net
