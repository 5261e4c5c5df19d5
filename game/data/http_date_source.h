#pragma once
// The network clock's real source: an HTTP(S) GET of a configured URL, its "Date" response
// header. Main thread (the request itself runs on a worker).

#include <memory>
#include <string>

#include "game/data/network_date_source.h"

namespace platform {
class HttpRequester;
}

namespace game {

class HttpDateSource final : public INetworkDateSource {
 public:
  // A public HTTPS site whose responses carry a Date header.
  static constexpr const char* kDefaultUrl = "https://www.baidu.com/";

  explicit HttpDateSource(std::string url = kDefaultUrl);
  ~HttpDateSource() override;

  void Fetch(Completion done) override;
  void Poll() override;
  [[nodiscard]] std::string Describe() const override { return url_; }

 private:
  std::string url_;
  std::unique_ptr<platform::HttpRequester> requester_;
};

}  // namespace game
