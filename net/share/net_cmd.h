#pragma once
// Command codes and state enumerations of the frame protocol, and the callback signatures that
// the client and server halves share. Plain constants; any thread.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace net {

// Frame command codes (byte). Codes above 18 are legal on the wire and reach the custom-buffer
// handler.
struct NetCmd {
  enum : std::uint8_t {
    EntityRpc = 0,                 // raw to the custom-buffer handler
    CallRpc = 1,                   // remote call, run on the main thread
    LocalCmd = 2,                  // as CallRpc
    SceneCmd = 3,                  // as CallRpc
    AllCmd = 4,                    // as CallRpc
    SendHeartbeat = 5,             // answered with RevdHeartbeat
    RevdHeartbeat = 6,             // clears the missed-heartbeat counter
    ThreadRpc = 7,                 // remote call, run on the receiving thread
    QuitGame = 8,                  // raw; sent once when a UDP client closes
    SafeCall = 9,                  // raw
    OtherCmd = 10,                 // raw; every raw-bytes send below 5 goes out as this
    ExceededNumber = 11,           // the server's waiting queue is full
    BlockConnection = 12,          // the server is full and refuses the connection
    ReliableTransport = 13,        // one reliable-transfer chunk
    ReliableCallback = 14,         // acknowledgement of a reliable-transfer chunk
    EntityReliableTransport = 15,  // as ReliableTransport
    SwitchPort = 16,               // reconnect to the port in the payload
    Identify = 17,                 // the identifier the server assigned
    OperationSync = 18,            // a batch of operations
  };
};

// The commands that carry the reliable-transfer payload.
struct RTCmd {
  enum : std::uint8_t {
    PublicRT = 13,
    EntityRT = 15,
    Identify = 17,
  };
};

// Progress of a reliable send (the client reports only Sending and Complete).
enum class RTState : std::uint8_t {
  Sending = 0,
  Download = 1,
  FailSend = 2,
  Complete = 3,
  Retransmission = 4,
};

// Connection state shared by client and server.
enum class ConnectState : std::uint8_t {
  None = 0,
  Connected = 1,
  ConnectFailed = 2,
  TryToConnect = 3,
  Disconnect = 4,
  ConnectLost = 5,
  ConnectClosed = 6,
  Connection = 7,
  Reconnect = 8,
  ExceededNumber = 9,
  BlockConnection = 10,
};

// A resolved frame: its payload is buffer[index .. index + count).
using RevdBufferHandle = std::function<void(std::uint8_t command, std::span<const std::uint8_t> buffer,
                                            std::int32_t index, std::int32_t count)>;
// A completed raw reliable transfer.
using RevdRTDataBuffer = std::function<void(const std::vector<std::uint8_t>& buffer)>;
// Progress of an outgoing reliable transfer, in percent.
using SendRTProgress = std::function<void(float progress, RTState state)>;
// Once-per-second traffic counters.
using NetworkDataTraffic =
    std::function<void(std::int32_t sendNumber, std::int32_t sendCount, std::int32_t receiveNumber,
                       std::int32_t receiveCount, std::int32_t resolveNumber)>;

}  // namespace net
