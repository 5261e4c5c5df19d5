/*
 * Carries out the commands of a player's frame: a procedure call, a resend of the frame, a reply,
 * a removal, or a step of a reliable transfer. ReceiveBufferHandle is the entry point and logs the
 * standard exceptions thrown below it. Chunks of a reliable transfer collect in the player's
 * revdRTList until ReliableTransport has the announced length, then CompleteTransfer ends in the
 * same RunPrivate or OnRpcExecute as a direct call. ApplyAcknowledgement serves the other
 * direction: it advances the player's sendRTList and wakes the sending worker. The code here takes
 * the player's rtLock for both lists and releases it before running handlers or callbacks.
 */
#pragma once
// NetServerBase, dispatch: what the server does with each command of a player's frame, the
// server-wide procedures, and the receiving side of reliable transfers. Included by
// net_server_base.h only.

#include <algorithm>
#include <cstdio>
#include <limits>

#include "net/share/netconvert_base.h"
#include "net/share/utf16.h"

namespace net::server {

namespace detail {

// One argument as the failure line shows it.
inline std::string ArgumentText(const Value& v) {
  // Absent values are answered first, so the switch only sees values that hold something.
  // Containers, records and bytes show just their type name, which keeps the failure line short
  // whatever their size.
  if (v.IsAbsent()) return "Null";
  switch (v.kind()) {
    case ValueKind::Array:
    case ValueKind::List:
    case ValueKind::Dictionary:
    case ValueKind::Record:
    case ValueKind::Bytes: return v.TypeName();
    default: break;
  }
  try {
    // The text may fail to build. Falling back to the type name keeps logging one failed handler
    // from stopping the remaining handlers in OnRpcExecute.
    return NetConvertBase::ValueText(v);
  } catch (const std::exception&) {
    return v.TypeName();
  }
}

// The separator follows each argument, the last one too: arguments shown as a and b give "a , b ,
// ".
inline std::string ArgumentsText(const RpcPars& pars) {
  std::string text;
  for (const Value& v : pars) text.append(ArgumentText(v)).append(" , ");
  return text;
}

// Whole percent of `held` out of `total`, computed in single precision.
inline std::int32_t ProgressPercent(std::size_t held, std::int32_t total) {
  // A total of zero or less counts as finished, which also avoids dividing by zero.
  if (total <= 0) return 100;
  const float percent = static_cast<float>(held) / static_cast<float>(total) * 100.0f;
  // The cast truncates: 2 held of 3 is 66.67 and returns 66.
  return static_cast<std::int32_t>(std::min(percent, 100.0f));
}

}  // namespace detail

// `index` and `count` mark the payload inside `buffer` and must lie within it, because subspan
// does not check. The `frame` header bytes must stand directly before `index`, since the resending
// cases step back over them to pass on the whole frame.
template <class P, class S>
void NetServerBase<P, S>::ReceiveBufferHandle(const PlayerPtr& client, std::uint8_t cmd,
                                              std::span<const std::uint8_t> buffer, std::int32_t index,
                                              std::int32_t count) {
  ++resolveAmount;
  // Any command resets this, which is why the RevdHeartbeat case below has nothing left to do.
  client->heart = 0;
  // What decoding learns from this player's data stays with this player.
  JsonExclusionScope exclusions(client->jsonExclusions);
  const auto payload = buffer.subspan(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  try {
    switch (cmd) {
      // The last argument picks the table: true for the player's own procedures, false for the
      // server-wide ones. SafeCall shares the CallRpc path because OnRpcExecute decides about the
      // caller argument from the handler's registration, not from the command received.
      case NetCmd::EntityRpc: RunCall(client, buffer, index, count, true); break;
      case NetCmd::CallRpc:
      case NetCmd::SafeCall: RunCall(client, buffer, index, count, false); break;
      case NetCmd::LocalCmd: Send(client, buffer, index - frame, count + frame); break;
      case NetCmd::SceneCmd:
        // A player without a scene has nobody to relay to, so the frame is dropped silently.
        if (auto scene = std::static_pointer_cast<S>(client->Scene()))
          MulticastFrame(scene->GetPlayers(), Bytes(buffer.begin() + (index - frame), buffer.begin() + index + count));
        break;
      case NetCmd::AllCmd:
        MulticastFrame(Clients.Values(), Bytes(buffer.begin() + (index - frame), buffer.begin() + index + count));
        break;
      case NetCmd::SendHeartbeat: {
        const std::uint8_t zero[1] = {0};
        Send(client, NetCmd::RevdHeartbeat, std::span<const std::uint8_t>(zero));
        break;
      }
      case NetCmd::RevdHeartbeat: break;
      case NetCmd::QuitGame: DropPlayer(client, "[" + client->playerID() + "]玩家退出游戏!"); break;
      // `cmd` is passed along so that the acknowledgements can name the channel the chunk came by;
      // the flag sends the finished data to the server-wide handlers or to the player's own.
      case NetCmd::ReliableTransport: ReliableTransport(client, cmd, payload, true); break;
      case NetCmd::ReliableCallback: ApplyAcknowledgement(client, payload); break;
      case NetCmd::EntityReliableTransport: ReliableTransport(client, cmd, payload, false); break;
      case NetCmd::OperationSync: {
        std::string error;
        const std::optional<OperationList> list = ParseOperationSyncPayload(payload, &error);
        // Thrown rather than returned, so a malformed list reaches the same log line as other
        // decoding failures and no subscriber sees it.
        if (!list) throw SerializeError(error);
        OnOperationSyncHandle.Invoke(client, *list);
        break;
      }
      default:
        // Commands without a case go to the player object first and then to the subscribers of the
        // server-wide event.
        client->OnRevdCustomBuffer(cmd, buffer, index, count);
        OnRevdCustomBufferHandle.Invoke(client, cmd, buffer, index, count);
        break;
    }
  } catch (const std::exception& e) {
    // The failure is only logged; the player stays connected and its next frame is handled as
    // usual.
    NDebug::LogError(std::string(texts::kResolveFailed) + e.what());
  }
}

// Decodes a call directly from the frame's payload range. A call without a name goes on with an
// empty one and passes through the normal lookup.
template <class P, class S>
void NetServerBase<P, S>::RunCall(const PlayerPtr& client, std::span<const std::uint8_t> buffer, std::int32_t index,
                                  std::int32_t count, bool privateTable) {
  FuncData call = NetConvert::Deserialize(buffer, index, count);
  const std::string name = call.name.value_or("");
  if (privateTable) RunPrivate(client, name, call.pars);
  else OnRpcExecute(client, name, call.pars);
}

// An unknown name is ignored here without a log line, unlike in OnRpcExecute, which warns.
template <class P, class S>
void NetServerBase<P, S>::RunPrivate(const PlayerPtr& client, const std::string& func, const RpcPars& pars) {
  if (client->Rpcs.Find(func)) client->OnRpcExecute(func, pars);
}

// Runs the handlers found for `func`, those of FindRpcs before those of FindThreadRpcs. A handler
// that reports failure is logged and the following ones still run.
template <class P, class S>
void NetServerBase<P, S>::OnRpcExecute(const PlayerPtr& client, const std::string& func, const RpcPars& pars) {
  std::vector<NetDelegate> handlers = rpcs_.FindRpcs(func);
  for (NetDelegate& d : rpcs_.FindThreadRpcs(func)) handlers.push_back(std::move(d));
  if (handlers.empty()) {
    NDebug::LogWarning("没有找到:" + func + "的Rpc方法!" + func + "方法没有注册!请使用AddRpcHandle方法注册");
    return;
  }
  for (const NetDelegate& handler : handlers) {
    RpcResult result;
    // A handler registered as SafeCall gets the caller as its first argument: a call with (5, 7)
    // reaches it as (client, 5, 7). Other handlers get the arguments unchanged, and OnInvokeRpc is
    // given the client beforehand.
    if (handler.cmd == NetCmd::SafeCall) {
      RpcPars withCaller;
      withCaller.reserve(pars.size() + 1);
      withCaller.push_back(ToValue(client));
      withCaller.insert(withCaller.end(), pars.begin(), pars.end());
      result = handler.Invoke(withCaller);
    } else {
      OnInvokeRpc(client);
      result = handler.Invoke(pars);
    }
    if (!result.ok) {
      // Procedures named in SecretArgumentRpcs have their arguments replaced in the log, so what
      // the caller passed does not end up there.
      const bool secret =
          std::find(SecretArgumentRpcs.begin(), SecretArgumentRpcs.end(), func) != SecretArgumentRpcs.end();
      NDebug::LogError("方法:" + handler.Name + " 参数:" +
                       (secret ? std::string("(不显示)") : detail::ArgumentsText(pars)) + " -> " + result.error);
    }
  }
}

// ---- reliable transfer, receiving ----

template <class P, class S>
void NetServerBase<P, S>::ReliableTransport(const PlayerPtr& client, std::uint8_t cmd,
                                            std::span<const std::uint8_t> payload, bool publicChannel) {
  // Works in three steps: check the chunk under rtLock, run the progress call without it, then
  // take the lock again to append. The handlers run unlocked because SendRTData takes the same
  // lock when a handler starts a transfer to this player.
  const std::optional<RTChunkView> chunk = ParseRTChunkPayload(payload);
  if (!chunk) throw SerializeError("malformed reliable-transfer chunk");
  const RTChunkHeader& h = chunk->header;
  // rtLength is the size of the whole transfer, so an oversized one is refused at its first chunk.
  // Whatever was held is dropped, and no acknowledgement goes out.
  if (h.rtLength > RTReceiveLimit.load()) {
    {
      std::lock_guard lock(client->rtLock);
      client->revdRTList.clear();
    }
    NDebug::LogWarning("可靠传输数据过大, 已拒绝: " + std::to_string(h.rtLength) + " 字节, 上限 " +
                       std::to_string(RTReceiveLimit.load()) + " 字节, 玩家ID:" + client->playerID());
    return;
  }
  std::size_t heldBefore = 0;
  std::optional<std::int32_t> expected;  // set when the chunk is not the one expected
  {
    std::lock_guard lock(client->rtLock);
    // An empty list means no transfer is under way, so this chunk opens one.
    if (client->revdRTList.empty()) client->revdRTList.emplace_back();
    RevdRTBuffer& current = client->revdRTList.front();
    // Chunks are accepted strictly in order. If chunk 2 arrives again after it was stored, the
    // expected index is 3; the repeat is not appended, and the answer names 3 so the sender can
    // move on.
    if (h.rtIndex != current.index) {
      expected = current.index;
    } else {
      heldBefore = current.stream.size();
      // Checked before appending, so the stream cannot outgrow the announced length: with 1000
      // announced and 900 held, a chunk of 101 bytes ends the transfer.
      if (heldBefore + chunk->chunk.size() > static_cast<std::size_t>(h.rtLength)) {
        client->revdRTList.clear();
        throw SerializeError("reliable-transfer chunk runs past the announced length");
      }
    }
  }
  if (expected) {
    SendAck(client, *expected, false, cmd);
    std::puts("浪费的流量！");
    return;
  }
  if (h.kernel == 3) {
    FuncData progressCall = NetConvert::Deserialize(chunk->progress);
    // The percentage becomes the last argument and counts only the bytes held before this chunk. A
    // transfer of four equal chunks therefore reports 0, 25, 50 and 75.
    progressCall.pars.emplace_back(detail::ProgressPercent(heldBefore, h.rtLength));
    const std::string name = progressCall.name.value_or("");
    if (publicChannel) OnRpcExecute(client, name, progressCall.pars);
    else RunPrivate(client, name, progressCall.pars);
  }
  Bytes data;
  std::int32_t nextIndex = 0;
  bool complete = false;
  {
    std::lock_guard lock(client->rtLock);
    if (client->revdRTList.empty()) return;  // released meanwhile
    RevdRTBuffer& current = client->revdRTList.front();
    current.stream.insert(current.stream.end(), chunk->chunk.begin(), chunk->chunk.end());
    if (current.stream.size() < static_cast<std::size_t>(h.rtLength)) {
      // The acknowledgement names the next chunk wanted, which the sender adopts as its position.
      // The final chunk leaves the index alone and relies on the complete flag.
      nextIndex = ++current.index;
    } else {
      complete = true;
      nextIndex = current.index;
      // The bytes are moved out before the entry that owns them is erased.
      data = std::move(current.stream);
      client->revdRTList.erase(client->revdRTList.begin());
    }
  }
  // Acknowledged before the call runs, so a slow handler does not make the sender repeat the last
  // chunk.
  SendAck(client, nextIndex, complete, cmd);
  if (complete) CompleteTransfer(client, h.kernel, std::move(data), publicChannel);
}

template <class P, class S>
bool NetServerBase<P, S>::ResolvingRT(const Bytes& buffer, FuncData& call, Bytes& block) {
  if (buffer.size() < 4) return false;
  const std::int32_t n = ReadInt32Le(buffer.data());
  if (n < 0 || static_cast<std::size_t>(n) > buffer.size() - 8) return false;
  const std::int32_t m = ReadInt32Le(buffer.data() + 4 + n);
  if (m < 0 || static_cast<std::size_t>(m) > buffer.size() - 8 - static_cast<std::size_t>(n)) return false;
  call = NetConvert::Deserialize(std::span<const std::uint8_t>(buffer), 4, n);
  // For a call of 10 bytes and a block of 3, the call fills offsets 4 to 13, the second length 14
  // to 17 and the block 18 to 20. This is the layout detail::CallWithBlock writes.
  block.assign(buffer.begin() + 8 + n, buffer.begin() + 8 + n + m);
  return true;
}

// `kernel` tells the form of the data: 1 is raw bytes, 2 and 3 are a call with a byte block, and
// other values are a plain serialized call. The progress calls of kernel 3 have already run chunk
// by chunk, so it ends like kernel 2.
template <class P, class S>
void NetServerBase<P, S>::CompleteTransfer(const PlayerPtr& client, std::uint8_t kernel, Bytes data,
                                           bool publicChannel) {
  if (kernel == 1) {
    if (publicChannel) OnRevdRTBufferHandle.Invoke(client, data);
    else client->OnRevdRTDataBuffer(data);
    return;
  }
  FuncData call;
  if (kernel == 2 || kernel == 3) {
    Bytes block;
    if (!ResolvingRT(data, call, block)) throw SerializeError("malformed call with byte block");
    // The block arrives as the last argument, after those the sender serialized.
    call.pars.emplace_back(std::move(block));
  } else {
    call = NetConvert::Deserialize(data);
  }
  const std::string name = call.name.value_or("");
  if (publicChannel) OnRpcExecute(client, name, call.pars);
  else RunPrivate(client, name, call.pars);
}

template <class P, class S>
void NetServerBase<P, S>::ApplyAcknowledgement(const PlayerPtr& client, std::span<const std::uint8_t> payload) {
  std::string error;
  const std::optional<RTAck> ack = ParseAckPayload(payload, &error);
  if (!ack) throw SerializeError(error);
  SendRTProgress progress;
  float percent = 0;
  RTState state = RTState::Sending;
  {
    std::lock_guard lock(client->rtLock);
    // An acknowledgement may arrive after the queue was emptied; there is nothing left for it to
    // advance.
    if (client->sendRTList.empty()) return;
    SendRTBuffer& current = client->sendRTList.front();
    // Copied so that the callback can run after the lock is released, even though the entry may be
    // gone by then.
    progress = current.progress;
    if (ack->complete) {
      current.Release();
      percent = 100;
      state = RTState::Complete;
    } else {
      // Once the index reaches pasIndex, SendRTPass sends the next chunk without waiting for the
      // resend time. Clearing sendNum makes the limit there count only attempts since the last
      // acknowledgement.
      current.index = ack->index;
      current.sendNum = 0;
      const auto chunks = current.buffer.size();
      // Progress is measured in chunks, not bytes: index 3 of 4 chunks gives 75.
      percent = chunks ? static_cast<float>(ack->index) / static_cast<float>(chunks) * 100.0f : 100.0f;
    }
  }
  rtWake_.Notify();
  if (progress) progress(percent, state);
}

}  // namespace net::server
