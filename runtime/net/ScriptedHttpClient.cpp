#include "runtime/net/ScriptedHttpClient.h"

namespace morvane::net {

void ScriptedHttpClient::post(const std::string& url, const FormVariables& form,
                              std::function<void(HttpResponse)> done, std::function<void(std::string)> error) {
  requests.push_back({url, form, encodeForm(form)});
  // The answer is copied now so that a later change of configuration does not alter a request in flight.
  if (reply) {
    queue_.post([done = std::move(done), response = *reply] { done(response); });
  } else {
    queue_.post([error = std::move(error), message = errorMessage] { error(message); });
  }
}

}  // namespace morvane::net
