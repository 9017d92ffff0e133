// The real HTTP client: libcurl on one worker thread of its own, one request at a time, in the order
// posted. Answers reach the game through the EventQueue given at construction, which must outlive the
// client.
//
// Every request: TLS peer and host verified, redirects not followed (a 3xx arrives as the response),
// http and https only (any other scheme is an error), the reply body capped at kMaxBodyBytes (a longer
// reply is aborted and reported as an error), no compression asked for, the connect and the total time
// each bounded. Connections to a host may be reused between requests.
#pragma once

#include <cstddef>
#include <memory>

#include "runtime/EventQueue.h"
#include "runtime/net/HttpClient.h"

namespace morvane::net {

class CurlHttpClient : public HttpClient {
 public:
  static constexpr size_t kMaxBodyBytes = 64 * 1024;

  // Starts the worker. Timeouts are in whole seconds and must be positive; the total one covers the
  // whole request, connecting included. Initialises libcurl for the process on first use.
  explicit CurlHttpClient(EventQueue& queue, long connectTimeoutSeconds = 10, long totalTimeoutSeconds = 30);

  // Stops taking requests, aborts the one in progress (within a fraction of a second; a name lookup in
  // progress is abandoned, not awaited) and joins the worker. Neither the aborted request nor any still
  // waiting gets a callback.
  ~CurlHttpClient() override;

  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  // Queues the request and returns at once. Safe from any thread, though the game posts from its own.
  void post(const std::string& url, const FormVariables& form, std::function<void(HttpResponse)> done,
            std::function<void(std::string)> error) override;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace morvane::net
