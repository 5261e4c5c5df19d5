/*
 * Serializes the save call to measure it, then chooses between a plain call frame and reliable
 * transfer.
 */
#include "net/client/account/save_upload.h"

#include "net/share/frame.h"
#include "net/share/net_cmd.h"
#include "net/share/netconvert.h"

namespace net::account {

bool FitsOneDatagram(const std::string& fun, const Pars& pars) {
  const Bytes payload = NetConvert::Serialize(fun, pars);
  // The comparison is strict: a payload that with its header exactly equals kUdpFrameLimit goes by
  // reliable transfer.
  return static_cast<std::int64_t>(payload.size()) + kFrameHeaderSize < kUdpFrameLimit;
}

void SendSaveData(ISendHandle& sender, const Bytes& save) {
  const Pars pars{Value(save)};
  if (FitsOneDatagram("SaveData", pars)) sender.Send(NetCmd::EntityRpc, "SaveData", pars);
  else sender.SendRT(RTCmd::EntityRT, "SaveData", pars);
}

}  // namespace net::account
