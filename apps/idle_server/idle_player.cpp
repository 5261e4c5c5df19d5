/*
 * Queues a connection's save and load calls and sends each result back as a call by name. The
 * queued lambdas run later on other threads, so each holds a shared_ptr to the player, which keeps
 * `this` alive until its reply has been handed over.
 */
#include "apps/idle_server/idle_player.h"

#include "net/share/frame.h"
#include "net/share/net_cmd.h"
#include "net/share/netconvert.h"

namespace idle_server {

void IdlePlayer::NetRpcs(net::RpcTable<IdlePlayer>& t) {
  NET_RPC(t, IdlePlayer, SaveData);
  NET_RPC(t, IdlePlayer, LoadData);
}

void IdlePlayer::SaveData(net::Bytes bytes) {
  RunInOrder([this, self = shared_from_this(), bytes = std::move(bytes)] {
    Reply("SaveCallback", {net::Value(accounts_->SaveData(session, bytes))});
  });
}

void IdlePlayer::LoadData() {
  RunInOrder(
      [this, self = shared_from_this()] { Reply("LoadDataCallBack", {net::Value(accounts_->LoadData(session))}); });
}

void IdlePlayer::Reply(const std::string& func, const net::RpcPars& pars) {
  if (!server_) return;
  const auto self = std::static_pointer_cast<IdlePlayer>(shared_from_this());
  const net::Bytes payload = net::NetConvert::Serialize(func, pars);
  // Strictly less: a frame of exactly kUdpFrameLimit bytes, header included, already goes by
  // SendRT.
  if (payload.size() + net::kFrameHeaderSize < static_cast<std::size_t>(net::kUdpFrameLimit))
    server_->Send(self, net::NetCmd::CallRpc, payload);
  else server_->SendRT(self, func, pars);  // a big download would be refused as one datagram
}

}  // namespace idle_server
