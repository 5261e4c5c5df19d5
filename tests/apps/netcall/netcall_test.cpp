/*
 * Checks the string functions behind the netcall tool: a call name and "Type=value" arguments are
 * encoded to text and decoded back to JSON, and payloads are wrapped in frames and resolved again.
 * Most checks are round trips, backed by a few fixed byte strings that hold the wire form itself
 * in place. Bad input of whatever kind has to surface as NetcallError. The tests share no state
 * and need no peer.
 */
#include "apps/netcall/netcall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace netcall {
namespace {

TEST(Netcall, EncodesLoadData) {
  // Fixed bytes catch a change made alike in encoder and decoder, which a round trip would let
  // through.
  EXPECT_EQ(Encode(Format::NetConvert, "LoadData", {}), "0a1b0a0a0a084c6f616444617461120d53797374656d2e537472696e67");
}

TEST(Netcall, EncodeAndDecodeAgree) {
  // The value after '=' is plain text for simple types and JSON for vectors, lists and records.
  // Bytes go in as hex and come out as base64: 01 02 03 returns as "AQID".
  const std::vector<std::string> args = {
      "System.Int32=-5",
      "System.Boolean=true",
      "System.String=普通箭矢",
      "System.Byte[]=hex:010203",
      "System.Single=1.5",
      "System.Char=x",
      R"(Net.Vector3={"x":1,"y":2,"z":3})",
      R"(System.Collections.Generic.List`1[System.String]=["a","b"])",
      R"(Net.Share.OperationList={"frame":9,"operations":[{"cmd":2,"name":"n"}]})",
  };
  // The checks look for fragments, so a failure names the argument that was lost. Whole numbers
  // given for float fields come back with a decimal point, 1 as 1.0.
  const std::string decoded = Decode(Format::NetConvert, Encode(Format::NetConvert, "Call", args));
  EXPECT_NE(decoded.find(R"("name":"Call")"), std::string::npos) << decoded;
  for (const char* part :
       {R"({"type":"System.Int32","value":-5})", R"({"type":"System.Boolean","value":true})",
        R"({"type":"System.String","value":"普通箭矢"})", R"({"type":"System.Byte[]","value":"AQID"})",
        R"({"type":"System.Single","value":1.5})", R"({"type":"System.Char","value":"x"})",
        R"({"type":"Net.Vector3","value":{"x":1.0,"y":2.0,"z":3.0}})", R"("value":["a","b"])", R"("frame":9)",
        R"("name":"n")"})
    EXPECT_NE(decoded.find(part), std::string::npos) << part << " in " << decoded;
}

TEST(Netcall, AbsentNameAndArgument) {
  // An absent name is not an empty one: it survives the round trip as JSON null.
  EXPECT_EQ(Decode(Format::NetConvert, Encode(Format::NetConvert, std::nullopt, {"System.Int32=1"})),
            R"({"name":null,"args":[{"type":"System.Int32","value":1}]})");
  // The encoder turns an absent argument into the empty payload; the tool refuses it instead.
  EXPECT_THROW((void)Encode(Format::NetConvert, "f", {"null"}), NetcallError);
  // A null is refused beside a valid argument too, not only when it stands alone.
  EXPECT_THROW((void)Encode(Format::NetConvert, "f", {"System.Int32=1", "null"}), NetcallError);
}

TEST(Netcall, BinaryFormatCarriesEngineValues) {
  // 1.0f is 0x3f800000, stored low byte first as 0000803f; 2.0f is 00000040 in the same order.
  const std::string hex = Encode(Format::Binary, "F", {R"(Engine.Vector2={"x":1,"y":2})"});
  // Kind 6 (record), type index 13, field 0 = 1.0f, field 1 = 2.0f, end of record.
  EXPECT_NE(hex.find("060d00000000803f0100000040ff"), std::string::npos) << hex;
  EXPECT_EQ(Decode(Format::Binary, hex),
            R"({"name":"F","args":[{"type":"Engine.Vector2","value":{"x":1.0,"y":2.0}}]})");
  const std::vector<std::string> others = {
      R"(Engine.Vector3={"x":1,"y":2,"z":3})", R"(Engine.Vector4={"x":1,"y":2,"z":3,"w":4})",
      R"(Engine.Quaternion={"x":0,"y":0,"z":0,"w":1})", R"(Engine.Color={"r":1,"g":0.5,"b":0,"a":1})",
      R"(Engine.Color32={"r":255,"g":128,"b":0,"a":255})"};
  // The five values travel in one call, so each has to end where the next begins. Color keeps
  // fractions (0.5) while Color32 holds whole numbers (128).
  const std::string decoded = Decode(Format::Binary, Encode(Format::Binary, "F", others));
  for (const char* part : {R"("z":3.0)", R"("w":4.0)", R"("w":1.0)", R"("g":0.5)", R"("g":128)"})
    EXPECT_NE(decoded.find(part), std::string::npos) << part << " in " << decoded;
}

TEST(Netcall, RefusesBadInput) {
  // In order: no '=', no type, an unknown type, text for a number, a fraction for an integer, 256
  // for a byte that ends at 255, a word other than true or false, an odd count of hex digits, text
  // in a float field, and two characters for one.
  const std::vector<std::vector<std::string>> badArgs = {
      {"System.Int32"},
      {"=5"},
      {"No.Such=1"},
      {"System.Int32=abc"},
      {"System.Int32=1.5"},
      {"System.Byte=256"},
      {"System.Boolean=yes"},
      {"System.Byte[]=hex:123"},
      {R"(Net.Vector3={"x":"a"})"},
      {"System.Char=ab"},
  };
  for (const auto& args : badArgs) EXPECT_THROW((void)Encode(Format::NetConvert, "f", args), NetcallError) << args[0];
  // The first three are not whole hex bytes: nothing, half a byte, and letters outside the hex
  // digits. The last two are valid hex that does not hold a call.
  for (const char* hex : {"", "0", "zz", "0a05", "0a020800"})
    EXPECT_THROW((void)Decode(Format::NetConvert, hex), NetcallError) << hex;
  EXPECT_THROW((void)ParseFormat("xml"), NetcallError);
}

TEST(Netcall, SpeaksTheBinaryAndTextFormats) {
  EXPECT_EQ(ParseFormat("binary"), Format::Binary);
  EXPECT_EQ(ParseFormat("text"), Format::Text);
  const std::vector<std::string> args = {"System.Int32=5", "System.String=abc"};
  // One expected string serves both formats, since the JSON must not depend on the format that
  // carried the call.
  const std::string expected = R"({"name":"Login","args":[{"type":"System.Int32","value":5},)"
                               R"({"type":"System.String","value":"abc"}]})";
  EXPECT_EQ(Decode(Format::Binary, Encode(Format::Binary, "Login", args)), expected);
  const std::string text = Encode(Format::Text, "Login", args);
  // The text format opens with the call name on a line of its own.
  EXPECT_EQ(text.substr(0, 6), "Login\n");
  EXPECT_EQ(Decode(Format::Text, text), expected);
  EXPECT_THROW((void)Encode(Format::Binary, "f", {"null"}), NetcallError);
  EXPECT_THROW((void)Encode(Format::Text, "f", {"null"}), NetcallError);
  EXPECT_THROW((void)Decode(Format::Binary, "0a00"), NetcallError);
  // A name and a section title with no values under it do not make a call.
  EXPECT_THROW(
      (void)Decode(Format::Text, "F\n---------------------------------\n基本类型\n---------------------------------\n"),
      NetcallError);
}

TEST(Netcall, FramesAndResolves) {
  EXPECT_EQ(Frame("1", "", 0).substr(0, 10), "0100000000");
  // Command 18 is 0x12 and the payload length 3 fills four bytes, low byte first: 12 03 00 00 00.
  // With two more bytes and the payload that makes 10 bytes, or 20 hex digits.
  const std::string frame = Frame("18", "0a0b0c", 5);
  EXPECT_EQ(frame.size(), 20u);
  EXPECT_EQ(frame.substr(0, 10), "1203000000");
  const std::string resolved = Resolve(frame);
  EXPECT_NE(resolved.find(R"("command":18,"length":3,"payload":"0a0b0c")"), std::string::npos) << resolved;
  EXPECT_NE(resolved.find(R"("checkValid":true)"), std::string::npos);
  // A frame without payload is 7 bytes. The cases are no input, two cut short of that, a length of
  // 1 with 0 and then with 2 bytes behind it, and a length far beyond the input.
  for (const char* bad : {"", "01", "0101000000", "01010000000000", "010100000000000000", "01ffffffff0000"})
    EXPECT_THROW((void)Resolve(bad), NetcallError) << bad;
  // The command takes one byte, so 256 and -1 are out of range and must be refused, not wrapped.
  EXPECT_THROW((void)Frame("256", "", 0), NetcallError);
  EXPECT_THROW((void)Frame("-1", "", 0), NetcallError);
  EXPECT_THROW((void)Frame("x", "", 0), NetcallError);
}

}  // namespace
}  // namespace netcall
