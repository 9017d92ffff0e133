// The HTTP double for tests and the scenario runner: records every request and answers each with the
// configured reply, or with a transport error when none is configured. Answers go through the EventQueue
// like the real client's, so nothing runs inside post(). Not thread-safe; use it on the game's thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/EventQueue.h"
#include "runtime/net/HttpClient.h"

namespace morvane::net {

class ScriptedHttpClient : public HttpClient {
 public:
  explicit ScriptedHttpClient(EventQueue& queue) : queue_(queue) {}

  struct Request {
    std::string url;
    FormVariables form;
    std::string body;  // encodeForm(form): what would go on the wire.
  };

  // Configuration, read when a request is posted.
  std::optional<HttpResponse> reply;               // nullopt: the request fails with `errorMessage`.
  std::string errorMessage = "connection refused";

  // Record, oldest first.
  std::vector<Request> requests;
  size_t requestCount() const { return requests.size(); }

  void post(const std::string& url, const FormVariables& form, std::function<void(HttpResponse)> done,
            std::function<void(std::string)> error) override;

 private:
  EventQueue& queue_;
};

}  // namespace morvane::net
