#pragma once
// A real network client speaking the game's account calls to a game server on loopback, with
// bounded waits for each reply. Replies run on the client's own dispatch worker.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/client/tcp_client.h"
#include "net/client/udp_client.h"
#include "net/share/net_cmd.h"
#include "net/share/rpc.h"

namespace idle_server::test {

class AccountReplies {
 public:
  static void NetRpcs(net::RpcTable<AccountReplies>& t) {
    NET_RPC(t, AccountReplies, RegisterCallback);
    NET_RPC(t, AccountReplies, LoginCallback);
    NET_RPC(t, AccountReplies, SaveCallback);
    NET_RPC(t, AccountReplies, LoadDataCallBack);
  }
  void RegisterCallback(std::string info) { Put(std::move(info)); }
  void LoginCallback(bool ok, std::string info) { Put((ok ? "true:" : "false:") + info); }
  void SaveCallback(std::string info) { Put(std::move(info)); }
  void LoadDataCallBack(net::Bytes bytes) {
    std::lock_guard lock(mutex_);
    downloads_.push_back(std::move(bytes));
    wake_.notify_all();
  }

  // The next text reply within 5 s; nullopt when none came.
  std::optional<std::string> NextText() { return Next(texts_); }
  std::optional<net::Bytes> NextDownload() { return Next(downloads_); }

 private:
  void Put(std::string text) {
    std::lock_guard lock(mutex_);
    texts_.push_back(std::move(text));
    wake_.notify_all();
  }
  template <class T>
  std::optional<T> Next(std::vector<T>& list) {
    std::unique_lock lock(mutex_);
    if (!wake_.wait_for(lock, std::chrono::seconds(5), [&] { return !list.empty(); })) return std::nullopt;
    T item = std::move(list.front());
    list.erase(list.begin());
    return item;
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::string> texts_;
  std::vector<net::Bytes> downloads_;
};

class AccountClient {
 public:
  enum class Transport { Udp, Tcp };
  explicit AccountClient(Transport transport = Transport::Udp)
      : client_(transport == Transport::Tcp
                    ? std::shared_ptr<net::NetClientBase>(std::make_shared<net::TcpClient>(false))
                    : std::make_shared<net::UdpClient>(false)) {
    client_->SetHeartTime(200);
    client_->SetConnectTimeout(2000);
    client_->SetCloseWaitTime(5);
    client_->AddRpcHandle(replies_);
  }
  ~AccountClient() { client_->Close(); }

  bool Connect(int port) {
    auto task = client_->Connect("127.0.0.1", port, {});
    return task.valid() && task.get();
  }
  // Connects to a main server and follows its SwitchPort answer to a sub-server; the port of
  // the sub-server, or 0 when that did not happen within 5 s.
  int ConnectThroughMain(int mainPort) {
    if (!Connect(mainPort)) return 0;
    client_->Send(net::NetCmd::OtherCmd, net::Bytes{});  // any first frame gets the answer
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      if (client_->Port() != mainPort && client_->Connected()) return client_->Port();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
  }
  std::optional<std::string> Register(const std::string& nick, const std::string& account,
                                      const std::string& password) {
    client_->Send("Register", {net::Value(nick), net::Value(account), net::Value(password)});
    return replies_->NextText();
  }
  std::optional<std::string> Login(const std::string& account, const std::string& password) {
    client_->Send("Login", {net::Value(account), net::Value(password)});
    return replies_->NextText();
  }
  std::optional<std::string> Upload(const net::Bytes& save) {
    client_->Send(net::NetCmd::EntityRpc, "SaveData", {net::Value(save)});
    return replies_->NextText();
  }
  // The same call by reliable transfer, as a save too large for one datagram goes.
  std::optional<std::string> UploadReliably(const net::Bytes& save) {
    client_->SendRT(net::RTCmd::EntityRT, "SaveData", {net::Value(save)});
    return replies_->NextText();
  }
  std::optional<net::Bytes> Download() {
    client_->Send(net::NetCmd::EntityRpc, "LoadData", {});
    return replies_->NextDownload();
  }

  // For calls sent without waiting for each reply.
  net::NetClientBase& client() { return *client_; }
  AccountReplies& replies() { return *replies_; }

 private:
  std::shared_ptr<net::NetClientBase> client_;
  std::shared_ptr<AccountReplies> replies_ = std::make_shared<AccountReplies>();
};

}  // namespace idle_server::test
