#pragma once
// The cloud upload of a save: the call "SaveData"(bytes) as one call frame when it fits one UDP
// datagram, else the same call by reliable transfer (the server runs it as the same call), so a
// large save is never dropped by the datagram limit. Any thread.

#include "net/client/i_send_handle.h"
#include "net/share/value.h"

namespace net::account {

// Whether the call `fun`(pars) fits one UDP datagram as a call frame.
[[nodiscard]] bool FitsOneDatagram(const std::string& fun, const Pars& pars);
// Sends "SaveData"(save) through `sender`, by reliable transfer when it does not fit one frame.
void SendSaveData(ISendHandle& sender, const Bytes& save);

}  // namespace net::account
