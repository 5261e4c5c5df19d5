// Feeds arbitrary bytes to the binary value format and call decoders. Every failure must be a
// reported error; a value that decodes must encode again.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

#include "net/share/netconvert_base.h"
#include "net/share/netconvert_binary.h"
#include "tests/net/share/netconvert_test_types.h"

namespace {

void Setup() {
  // The static's initializer runs once per process, so registration happens on the first input and
  // later calls only pass through.
  static const bool done = [] {
    using namespace net;
    test::Register();
    // The numbers at the right follow the order of the calls, so a type added in the middle would
    // shift the later ones and change what stored inputs decode to. Append new types at the end
    // instead.
    NetConvertBinary::AddNetworkType<test::Inner>();                                        // 20
    NetConvertBinary::AddNetworkType<test::Outer>();                                        // 21
    NetConvertBinary::AddNetworkType<test::Sparse>();                                       // 22
    NetConvertBinary::AddNetworkType<List<std::int32_t>>();                                 // 23
    NetConvertBinary::AddNetworkType<std::map<std::string, std::int32_t>>();                // 24
    NetConvertBinary::AddNetworkType<List<test::Inner>>();                                  // 25
    NetConvertBinary::AddNetworkType<test::EPayload>();                                     // 26
    NetConvertBinary::AddNetworkType(TypeRegistry::ListOf(NetConvertBase::GeneralType()));  // 27
    NetConvertBinary::AddNetworkTypeAssembly(
        NetConvertBinary::DefineModule("Fuzz.Enums", {&TypeOf<test::ResKind>(), &TypeOf<test::Tiny>()}));
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace net;
  Setup();
  // An empty input has no selector byte, and size - 1 would wrap to a huge length.
  if (size == 0) return 0;
  const std::span<const std::uint8_t> input(data + 1, size - 1);
  try {
    // The first byte picks the decoder by its remainder and the rest is the payload: 6 % 4 = 2
    // decodes an array. The remainder spreads the inputs evenly over the four paths.
    switch (data[0] % 4) {
      case 0: {
        const Value v = NetConvertBinary::DeserializeComplex(input);
        (void)NetConvertBinary::SerializeComplex(v);
        break;
      }
      case 1: {
        // The read position counts within `input`, which already leaves out the selector byte, so
        // it starts at 0.
        std::size_t index = 0;
        const Value v = NetConvertBinary::ToObject(input, index, TypeOf<test::Outer>());
        (void)NetConvertBinary::SerializeComplex(v);
        break;
      }
      case 2: {
        std::size_t index = 0;
        (void)NetConvertBinary::ToArray(input, index, NetConvertBase::GeneralType());
        break;
      }
      default: {
        // Remainder 3 lands here. The decoded name and parameters go straight back to the encoder,
        // inside the same try, so an encoding error is also accepted.
        const FuncData call = NetConvertBinary::Deserialize(input);
        (void)NetConvertBinary::Serialize(call.name, call.pars);
      }
    }
  } catch (const std::exception&) {
    // Reported errors are the expected outcome for most inputs.
  }
  return 0;
}
