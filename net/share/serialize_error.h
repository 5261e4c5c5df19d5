#pragma once
// SerializeError: malformed payload data, reported by the decoders of the remote-call encoding.

#include <stdexcept>

namespace net {

class SerializeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace net
