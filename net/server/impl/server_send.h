/*
 * Gets data to players in three ways: a frame sent at once, a reliable transfer, or a queued
 * operation. SendRTData cuts a transfer into chunks and queues it on the player; the
 * RTHandleThread worker sends the current chunk and repeats it until ApplyAcknowledgement moves
 * the index, so a player's transfers go out one after another. Operations wait on the player until
 * the next SyncOperationsPass turns them into OperationSync frames. Both workers finish in Send,
 * which makes no promise of delivery by itself.
 */
#pragma once
// NetServerBase, sending: single sends, multicasts, the sending side of reliable transfers with
// its worker, and the per-player operation queue with the sync worker. Included by
// net_server_base.h only.

#include <cstring>

namespace net::server {

namespace detail {

// Call-with-block data: call length, call, block length, block.
inline Bytes CallWithBlock(const Bytes& call, const Bytes& block) {
  // The 8 bytes hold the two 4-byte lengths: a call of 20 bytes and a block of 100 give 128 bytes.
  // ResolvingRT reads the same layout back.
  Bytes data(8 + call.size() + block.size());
  WriteInt32Le(data.data(), static_cast<std::int32_t>(call.size()));
  // The data pointer of an empty vector may be null, which memcpy does not allow even for zero
  // bytes.
  if (!call.empty()) std::memcpy(data.data() + 4, call.data(), call.size());
  WriteInt32Le(data.data() + 4 + call.size(), static_cast<std::int32_t>(block.size()));
  if (!block.empty()) std::memcpy(data.data() + 8 + call.size(), block.data(), block.size());
  return data;
}

}  // namespace detail

template <class P, class S>
void NetServerBase<P, S>::Send(const PlayerPtr& client, std::span<const std::uint8_t> buffer, std::int32_t index,
                               std::int32_t count) {
  // Counted before the checks, so frames that are refused below are part of the traffic figures
  // too.
  sendCount += count;
  ++sendAmount;
  if (count >= kUdpFrameLimit || index >= count) {
    NDebug::LogWarning("数据太大!请使用SendERT或SendRT进行发送数据!");
    return;
  }
  if (!client || index < 0 || static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > buffer.size()) return;
  // Without a socket the frame is dropped without a log line.
  if (auto socket = Socket())
    socket->SendTo(client->RemotePoint,
                   buffer.subspan(static_cast<std::size_t>(index), static_cast<std::size_t>(count)));
}

// Sends the same bytes to each listed player, so the frame must already be complete with its
// header.
template <class P, class S>
void NetServerBase<P, S>::MulticastFrame(const PlayerList& clients, const Bytes& frameBytes) {
  std::shared_ptr<SendPool> pool;
  {
    std::lock_guard lock(poolLock_);
    // Holding a copy of the pointer keeps the pool alive for this multicast even if pool_ is
    // replaced meanwhile, and the lock need not be held while sending.
    pool = pool_;
  }
  const auto count = static_cast<std::int32_t>(frameBytes.size());
  // Captures by reference, so ForEach must not return before its last call has finished. Null
  // entries in the list are skipped.
  auto sendOne = [&](std::size_t i) {
    if (clients[i]) Send(clients[i], frameBytes, 0, count);
  };
  if (pool) {
    pool->ForEach(clients.size(), sendOne);
  } else {
    for (std::size_t i = 0; i < clients.size(); ++i) sendOne(i);
  }
}

// ---- reliable transfer, sending ----

template <class P, class S>
void NetServerBase<P, S>::SendERT(const PlayerPtr& client, std::uint8_t cmd, SendRTProgress progress,
                                  const Bytes& buffer, const std::string& func, const RpcPars& pars) {
  SendRTBuffer rt(cmd, std::move(progress), detail::CallWithBlock(NetConvert::Serialize(func, pars), buffer));
  // Marks the data as a call with a byte block, which CompleteTransfer splits again, adding the
  // block as the last argument.
  rt.kernel = 2;
  SendRTData(client, std::move(rt));
}

template <class P, class S>
void NetServerBase<P, S>::SendERTP(const PlayerPtr& client, std::uint8_t cmd, SendRTProgress progress,
                                   const Bytes& buffer, const std::string& func, const std::string& progressFunc,
                                   const Value& progressItem, const RpcPars& pars) {
  SendRTBuffer rt(cmd, std::move(progress), detail::CallWithBlock(NetConvert::Serialize(func, pars), buffer));
  rt.kernel = 3;
  // This call travels with each chunk. A receiver working like ReliableTransport appends the
  // percentage, so progressFunc is called with (progressItem, percent).
  rt.progressData = NetConvert::Serialize(progressFunc, RpcPars{progressItem});
  SendRTData(client, std::move(rt));
}

template <class P, class S>
void NetServerBase<P, S>::SendRTData(const PlayerPtr& client, SendRTBuffer sendRT) {
  if (!client) return;
  try {
    // Kernel 0 means the data is not built yet and is serialized here from func and pars; for
    // other kernels the caller has already filled datas.
    const Bytes data = sendRT.kernel != 0 ? std::move(sendRT.datas) : NetConvert::Serialize(sendRT.func, sendRT.pars);
    sendRT.datas.clear();
    sendRT.count = static_cast<std::int32_t>(data.size());
    // The last chunk takes the remainder: kRTChunkSize + 1 bytes make two chunks, the second of 1
    // byte.
    for (std::size_t at = 0; at < data.size(); at += kRTChunkSize) {
      const std::size_t end = std::min(data.size(), at + static_cast<std::size_t>(kRTChunkSize));
      sendRT.buffer.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at),
                                 data.begin() + static_cast<std::ptrdiff_t>(end));
    }
    // SendRTPass takes an empty chunk list for a finished transfer and would drop this one unsent.
    if (sendRT.buffer.empty()) sendRT.buffer.emplace_back();  // empty data still travels as one chunk
    {
      std::lock_guard lock(client->rtLock);
      client->sendRTList.push_back(std::move(sendRT));
      // Done under rtLock, which SendRTPass also holds when it finds the list empty and removes
      // the player. Otherwise a transfer queued between those two steps could be left with no
      // entry in rtSenders_.
      rtSenders_.TryAdd(client.get(), client);
    }
    rtWake_.Notify();
  } catch (const std::exception& e) {
    NDebug::LogError(std::string("可靠发送异常:") + e.what());
  }
}

template <class P, class S>
void NetServerBase<P, S>::RTHandleThread(std::stop_token stop) {
  // The wait is limited to 1 ms, so resend times are checked even when nothing notifies the
  // worker.
  while (IsRunServer.load() && rtWake_.Wait(stop, std::chrono::milliseconds(1))) {
    try {
      SendRTPass();
    } catch (const std::exception& e) {
      // An exception costs only the current pass; the loop goes on with the next.
      NDebug::LogError(std::string("可靠异常:") + e.what());
    }
  }
}

template <class P, class S>
void NetServerBase<P, S>::SendRTPass() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  // Works on a snapshot, so players can be added or removed during the pass. Each player gets at
  // most one chunk per pass, so a long transfer does not hold up the others.
  for (const auto& [key, player] : rtSenders_.Snapshot()) {
    std::uint8_t cmd = 0;
    Bytes payload;
    {
      std::lock_guard lock(player->rtLock);
      auto& list = player->sendRTList;
      while (!list.empty() && list.front().buffer.empty()) list.pop_front();
      if (list.empty()) {
        rtSenders_.TryRemove(key, player);
        continue;
      }
      SendRTBuffer& rt = list.front();
      // Sends when the resend time has passed or the chunk has not gone out yet. After chunk 2 is
      // sent pasIndex is 3, so index 2 waits for the timer, while an acknowledgement raising it to
      // 3 sends at once.
      if (!(now > rt.time || rt.index >= rt.pasIndex)) continue;
      // The index is taken over from the peer's acknowledgement, so it is checked here before it
      // selects a chunk.
      if (rt.index < 0 || static_cast<std::size_t>(rt.index) >= rt.buffer.size()) continue;
      cmd = rt.cmd;
      payload = BuildRTChunkPayload(rt.kernel, rt.index, rt.count, rt.progressData,
                                    rt.buffer[static_cast<std::size_t>(rt.index)]);
      rt.pasIndex = rt.index + 1;
      rt.time = now + milliseconds(RTResendMs.load());
      // A peer that acknowledges nothing for this long takes every queued transfer with it.
      if (++rt.sendNum > kRTSendLimit) list.clear();
    }
    // Packed and sent without the lock. `cmd` and `payload` are copies, so they stay valid even if
    // the list was just cleared.
    const Bytes packed = Packing(cmd, payload);
    Send(player, packed, 0, static_cast<std::int32_t>(packed.size()));
  }
}

// ---- operation queue per player ----

template <class P, class S>
void NetServerBase<P, S>::AddOperation(const PlayerPtr& client, std::uint8_t cmd, const std::string& func,
                                       const RpcPars& pars) {
  // A player without an id is not served through the queue; its call goes out at once as an
  // ordinary frame.
  if (client->playerID().empty()) {
    Send(client, cmd, func, pars);
    return;
  }
  // Serialized now, so the queued operation keeps the arguments as they are at this moment.
  AddOperation(client, Operation(cmd, NetConvert::Serialize(func, pars)));
}

template <class P, class S>
void NetServerBase<P, S>::AddOperation(const PlayerPtr& client, Operation opt) {
  if (client->playerID().empty()) {
    OperationList single;
    // Wrapped in a list of one, so the frame has the same form as those of the sync worker.
    single.Add(std::move(opt));
    Send(client, NetCmd::OperationSync, BuildOperationSyncPayload(single));
    return;
  }
  // The next pass raises operationFrame before taking anything, so an operation added after pass 7
  // is marked 8, the number that pass hands to TakeAll.
  client->operations.Add(std::move(opt), operationFrame.load() + 1);
}

template <class P, class S>
void NetServerBase<P, S>::AddOperations(const PlayerPtr& client, const std::vector<Operation>& opts) {
  if (client->playerID().empty()) {
    // The whole set goes out in one frame here, instead of one frame for each operation.
    Send(client, NetCmd::OperationSync,
         BuildOperationSyncPayload(OperationList(List<Operation>(opts.begin(), opts.end()))));
    return;
  }
  for (const Operation& op : opts) AddOperation(client, op);
}

template <class P, class S>
void NetServerBase<P, S>::SendOperationHandle(std::stop_token stop) {
  // The interval is at least 1 ms, so a SyncFrequency of zero or less does not turn the worker
  // into a busy loop.
  RepeatWhileRunning(
      stop, [this] { return std::chrono::milliseconds(std::max(1, SyncFrequency.load())); },
      [this] { SyncOperationsPass(); }, [](const std::string& e) { NDebug::LogError(e); });
}

template <class P, class S>
void NetServerBase<P, S>::SyncOperationsPass() {
  const std::int64_t pass = ++operationFrame;
  for (const PlayerPtr& player : Clients.Values()) {
    if (player->operations.WaitingCount() == 0) continue;
    // TakeAll may return several batches; each becomes a frame of its own.
    for (const OperationList& batch : player->operations.TakeAll(pass))
      Send(player, NetCmd::OperationSync, BuildOperationSyncPayload(batch));
  }
}

}  // namespace net::server
