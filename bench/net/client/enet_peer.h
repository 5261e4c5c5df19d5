#pragma once
// ENet on the same loopback: an echo host on its own thread and a connected client host, the
// comparison the client benchmarks report beside their own figures.

#include <enet/enet.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace net::bench {

class EnetEcho {
 public:
  EnetEcho() {
    if (enet_initialize() != 0) throw std::runtime_error("enet_initialize failed");
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = 0;
    server_ = enet_host_create(&address, 1, 1, 0, 0);
    if (!server_) throw std::runtime_error("enet server host failed");
    enet_socket_set_option(server_->socket, ENET_SOCKOPT_RCVBUF, 8 << 20);  // as the echo peer
    enet_socket_get_address(server_->socket, &address);
    thread_ = std::jthread([this](std::stop_token stop) { Serve(stop); });
    client_ = enet_host_create(nullptr, 1, 1, 0, 0);
    peer_ = enet_host_connect(client_, &address, 1, 0);
    ENetEvent event;
    if (enet_host_service(client_, &event, 3000) <= 0 || event.type != ENET_EVENT_TYPE_CONNECT)
      throw std::runtime_error("enet connect failed");
  }
  ~EnetEcho() {
    enet_peer_disconnect_now(peer_, 0);
    enet_host_destroy(client_);
    thread_.request_stop();
    thread_.join();
    enet_host_destroy(server_);
    enet_deinitialize();
  }

  // Echo received packets back (true) or only count them.
  std::atomic<bool> echo{true};
  std::atomic<std::int64_t> packets{0};
  std::atomic<std::int64_t> bytes{0};

  void Send(const void* data, std::size_t size, enet_uint32 flags) {
    enet_peer_send(peer_, 0, enet_packet_create(data, size, flags));
    enet_host_flush(client_);
  }
  // Services the client host for up to `ms`; true when a packet arrived.
  bool Receive(int ms) {
    ENetEvent event;
    while (enet_host_service(client_, &event, static_cast<enet_uint32>(ms)) > 0) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        enet_packet_destroy(event.packet);
        return true;
      }
    }
    return false;
  }
  void Service() {
    ENetEvent event;
    while (enet_host_service(client_, &event, 0) > 0)
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
  }

 private:
  void Serve(std::stop_token stop) {
    while (!stop.stop_requested()) {
      ENetEvent event;
      while (enet_host_service(server_, &event, 1) > 0) {
        if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
        packets.fetch_add(1);
        bytes.fetch_add(static_cast<std::int64_t>(event.packet->dataLength));
        if (echo.load()) {
          enet_peer_send(event.peer, 0,
                         enet_packet_create(event.packet->data, event.packet->dataLength,
                                            event.packet->flags & ENET_PACKET_FLAG_RELIABLE));
          enet_host_flush(server_);
        }
        enet_packet_destroy(event.packet);
      }
    }
  }

  ENetHost* server_ = nullptr;
  ENetHost* client_ = nullptr;
  ENetPeer* peer_ = nullptr;
  std::jthread thread_;
};

}  // namespace net::bench
