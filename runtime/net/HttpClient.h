// The HTTP service: form posts whose answer comes back later through the EventQueue.
//
// Two implementations: CurlHttpClient (CurlHttpClient.h), the real one, and ScriptedHttpClient
// (ScriptedHttpClient.h), a double that records requests and answers as configured.
#pragma once

#include <functional>
#include <string>

#include "runtime/net/Form.h"

namespace morvane::net {

struct HttpResponse {
  long status = 0;   // The HTTP status as the server sent it; redirects are not followed, so 3xx arrive here.
  std::string body;  // The whole body, unchanged.
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // POSTs `form`, encoded by encodeForm(), to `url` as application/x-www-form-urlencoded. Call it on the
  // game's thread. Exactly one of the callbacks runs, later, from EventQueue::drain() -- never inside
  // post() and never on another thread: `done` with any response the server sent, whatever its status
  // (the caller decides what a non-2xx means), or `error` with a short reason when no response arrived
  // (refused, unreachable, timed out, too large, a bad or non-HTTP address). The reason names no address
  // and no form value. Callbacks already in the queue may run after the client is gone, so they must not
  // refer to it. A client that is destroyed drops the callbacks it has not posted yet.
  virtual void post(const std::string& url, const FormVariables& form, std::function<void(HttpResponse)> done,
                    std::function<void(std::string)> error) = 0;
};

}  // namespace morvane::net
