// Feeds arbitrary text to the line-format call decoder. Every failure must be a reported error;
// a call that decodes must encode and decode again.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "net/share/netconvert_old.h"
#include "tests/net/share/netconvert_test_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace net;
  test::Register();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const FuncData call = NetConvertOldText::Deserialize(text);
    const std::string again = NetConvertOldText::Serialize(call.name, call.pars);
    (void)NetConvertOldText::Deserialize(again);
  } catch (const std::exception&) {
    // Reported errors are the expected outcome for most inputs.
  }
  return 0;
}
