#include "net/client/account/client_manager.h"

#include <utility>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "net/client/udp_client.h"

namespace net::account {
namespace {

ServerAddress& Address() {
  static ServerAddress address;
  return address;
}

}  // namespace

void ClientManager::SetServerAddress(ServerAddress address) { Address() = std::move(address); }
ServerAddress ClientManager::GetServerAddress() { return Address(); }

ClientManager& ClientManager::Create() { return engine::GameObject::Create(kObjectName).AddComponent<ClientManager>(); }

// A copy gets a client of its own when it is created, never the original's.
ClientManager::ClientManager(const ClientManager& other) : Behaviour(other), control(other.control) {}

void ClientManager::Awake() {
  if (ClientManager* kept = Stored(); kept != nullptr && kept != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  SetInstance(this);
  if (!transform().parent()) engine::Object::DontDestroyOnLoad(gameObject());
  client = std::make_shared<UdpClient>(true);
  client->SetHost(Address().host);
  client->SetPort(Address().port);
  m_rpcOwner = std::shared_ptr<ClientManager>(this, [](ClientManager*) {});
}

void ClientManager::Update() {
  if (client) client->Pump();
}

void ClientManager::OnDestroy() {
  if (!client) return;
  // A client that never connected has nothing to tell the server (and Close would pause).
  if (m_requested) client->Close();
  client.reset();
  m_rpcOwner.reset();
}

void ClientManager::RequestLogic() {
  if (!client) return;
  if (!m_requested) {
    m_requested = true;
    client->Log.Subscribe([](const std::string& line) { engine::Debug::Log(line); });
    client->LogRpc.Subscribe([](const std::string& line) { engine::Debug::Log(line); });
    client->LogError.Subscribe([](const std::string& line) { engine::Debug::LogError(line); });
    client->AddRpcHandle(m_rpcOwner);
  }
  // The outcome arrives on the client's event loop, which OnDestroy's Close stops (joining it)
  // before the client is released, so the client outlives the callback.
  NetClientBase* connecting = client.get();
  client->Connect([connecting](bool connected) {
    if (connected) connecting->Send(Bytes{});
  });
}

void ClientManager::AddOperation(Operation operation) {
  ClientManager* manager = Instance();
  if (manager != nullptr && manager->client) manager->client->AddOperation(std::move(operation));
}

}  // namespace net::account
