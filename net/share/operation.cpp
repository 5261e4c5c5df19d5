/*
 * Decodes an operation's buffer through NetConvert, renders calls and operations as colon-joined
 * text, and compares operations member by member.
 */
#include "net/share/operation.h"

#include "net/share/netconvert.h"

namespace net {

std::string FuncData::ToString() const { return name.value_or("") + ":System.Object[]"; }

FuncData Operation::GetData() const {
  if (!buffer || buffer->empty()) return {};
  return NetConvert::Deserialize(*buffer);
}

std::string Operation::ToString() const {
  return std::to_string(cmd) + ":" + name.value_or("") + ":" + position.ToString() + ":" + rotation.ToString() + ":" +
         direction.ToString();
}

bool operator==(const Operation& a, const Operation& b) {
  // Optional members follow std::optional comparison: an absent name differs from an empty one,
  // and buffers compare by content.
  return a.cmd == b.cmd && a.name == b.name && a.position.Equals(b.position) && a.rotation.Equals(b.rotation) &&
         a.direction.Equals(b.direction) && a.index == b.index && a.health == b.health && a.buffer == b.buffer &&
         a.name1 == b.name1 && a.name2 == b.name2;
}

}  // namespace net
