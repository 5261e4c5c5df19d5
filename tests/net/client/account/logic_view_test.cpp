/*
 * Drives the account panel through its buttons and fields and checks both directions of its
 * traffic: which calls reach the peer and with which parameters, and what a scripted reply does to
 * the toasts, the view, the game state and the local save. A press sends a call that the peer
 * records; a reply is queued by the client and run by a later frame. No real server logic takes
 * part, so a test sends each reply itself, and can do so without a request before it.
 */
#include "net/client/account/logic_view.h"

#include <gtest/gtest.h>

#include "account_panel_fixture.h"
#include "engine/ui/input_field.h"
#include "game/core/idle_res_manager.h"
#include "game/session/save_file.h"
#include "tests/game/core/manager_access.h"
#include "net/client/account/logic_rpcs.h"
#include "net/client/account/save_upload.h"
#include "net/share/netconvert.h"
#include "tests/net/client/udp_peer.h"

namespace net::account {
namespace {

using test::UdpPeer;

// The account panel against a loopback stand-in server that records every frame and sends
// the replies a test asks for.
class LogicViewTest : public testing::AccountPanelTest {
 protected:
  void OpenConnected() {
    LoadWithServer(peer_.Port());
    ASSERT_TRUE(Connect());
  }
  // The calls named `name` that reached the server, with their commands.
  [[nodiscard]] std::vector<std::pair<std::uint8_t, FuncData>> Calls(const std::string& name) const {
    // Built anew from the peer's whole record on each call, so earlier calls stay in the list.
    // Frames with other commands, empty payloads or payloads that do not deserialize are skipped;
    // a reliable transfer uses a command of its own and so does not count here.
    std::vector<std::pair<std::uint8_t, FuncData>> calls;
    for (const test::PeerFrame& f : peer_.Frames()) {
      if (f.cmd != NetCmd::EntityRpc && f.cmd != NetCmd::CallRpc) continue;
      FuncData call;
      if (!f.payload.empty() && NetConvert::TryDeserialize(f.payload, call) && call.name == name)
        calls.emplace_back(f.cmd, call);
    }
    return calls;
  }
  // Returns at once when a call of that name was already recorded earlier in the test.
  bool AwaitCall(const std::string& name) {
    return FramesUntil([&] { return !Calls(name).empty(); });
  }
  // A reply from the server, run by the next pumps.
  void Reply(const std::string& name, const std::vector<Value>& pars) { peer_.SendCall(NetCmd::CallRpc, name, pars); }

  UdpPeer peer_;
};

TEST_F(LogicViewTest, FirstOpeningRegistersTheRepliesConnectsAndAnnouncesTheClient) {
  // With false the game loads but the panel stays shut, so the frames that follow show that
  // loading alone neither connects nor sends.
  LoadWithServer(peer_.Port(), false);
  Frames(5);
  EXPECT_FALSE(client().Connected());
  EXPECT_TRUE(peer_.Frames().empty());
  ASSERT_TRUE(main().OpenPanel(kAccountPanelName));
  // The handlers must be there as soon as the panel opens, before the connection is up. A size of
  // exactly 1 also rules out a double registration, which would run a reply twice.
  for (const char* reply : {"LoginCallback", "RegisterCallback", "SaveCallback", "LoadDataCallBack"})
    EXPECT_EQ(client().Rpcs().FindRpcs(reply).size(), 1u) << reply;
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(FramesUntil([&] {
    for (const auto& f : peer_.FramesOf(NetCmd::OtherCmd))
      if (f.payload.empty()) return true;
    return false;
  }));
  EXPECT_TRUE(Shown(LogicView::kWillLogicPath));
  EXPECT_FALSE(Shown(LogicView::kHasLogicPath));
  Frames(10);  // the network half's own registration once connected adds nothing twice
  EXPECT_EQ(client().Rpcs().FindRpcs("LoginCallback").size(), 1u);
}

TEST_F(LogicViewTest, EmptyAccountOrPasswordSendsNothing) {
  OpenConnected();
  const struct {
    const char* account;
    const char* password;
    const char* button;
  } cases[] = {
      {"", "pw", LogicView::kLoginPath},
      {"acc", "", LogicView::kLoginPath},
      {"", "", LogicView::kRegisterPath},
      {"acc", "", LogicView::kRegisterPath},
  };
  for (const auto& c : cases) {
    // The fields are set directly because Fill skips empty texts and would leave the previous
    // round's value. In the second case the password would still be "pw" from the first, and "acc"
    // with "pw" is no longer an empty credential.
    view().m_acc->SetText(c.account);
    view().m_pss->SetText(c.password);
    view().m_name->SetText("nick");
    // Without this, a toast from the round before would satisfy the check.
    ClearToasts();
    ASSERT_EQ(Press(c.button), engine::ui::UiResult::Done);
    EXPECT_TRUE(Toasted(LogicView::kEmptyCredentials)) << c.account << "/" << c.password;
    EXPECT_EQ(manager().RecentMessages().back().color, engine::ui::Color::Red());
  }
  // A call that must not happen cannot be awaited, so some frames pass first to give a wrongly
  // sent one a chance to show up.
  Frames(50);
  EXPECT_TRUE(Calls("Login").empty());
  EXPECT_TRUE(Calls("Register").empty());
}

TEST_F(LogicViewTest, LoginAndRegisterSendTheFieldsInOrder) {
  OpenConnected();
  Fill("archer", "s3cret");
  ASSERT_EQ(Press(LogicView::kRegisterPath), engine::ui::UiResult::Done);  // no nickname: sent empty
  ASSERT_EQ(Press(LogicView::kLoginPath), engine::ui::UiResult::Done);
  // Each call is awaited by its name, so the test does not depend on which of the two arrives
  // first.
  ASSERT_TRUE(AwaitCall("Register"));
  ASSERT_TRUE(AwaitCall("Login"));

  const auto reg = Calls("Register").front();
  EXPECT_EQ(reg.first, NetCmd::CallRpc);
  // Parameters go by position: nickname, account, password here, and account, password for Login.
  // All are strings, so a swapped pair would still deserialize; only these value checks catch it.
  ASSERT_EQ(reg.second.pars.size(), 3u);
  EXPECT_EQ(reg.second.pars[0].AsString(), "");
  EXPECT_EQ(reg.second.pars[1].AsString(), "archer");
  EXPECT_EQ(reg.second.pars[2].AsString(), "s3cret");
  const auto login = Calls("Login").front();
  EXPECT_EQ(login.first, NetCmd::CallRpc);
  ASSERT_EQ(login.second.pars.size(), 2u);
  EXPECT_EQ(login.second.pars[0].AsString(), "archer");
  EXPECT_EQ(login.second.pars[1].AsString(), "s3cret");
}

TEST_F(LogicViewTest, LoginReplySwitchesTheViewOnlyOnSuccess) {
  OpenConnected();
  // The text in a failed login reply is not shown to the player; the panel puts its own fixed
  // message in its place.
  Reply("LoginCallback", {Value(false), Value("账号或密码错误")});
  ASSERT_TRUE(AwaitToast(LogicView::kLoginFailed));
  EXPECT_FALSE(Toasted("账号或密码错误"));
  EXPECT_TRUE(Shown(LogicView::kWillLogicPath));
  EXPECT_FALSE(view().m_isLogic);

  Reply("LoginCallback", {Value(true), Value("登录成功")});
  ASSERT_TRUE(AwaitToast(LogicView::kLoginSucceeded));
  EXPECT_TRUE(view().m_isLogic);
  EXPECT_FALSE(Shown(LogicView::kWillLogicPath));
  EXPECT_TRUE(Shown(LogicView::kHasLogicPath));
}

TEST_F(LogicViewTest, RegisterReplyIsShownAndOnlySuccessLogsIn) {
  OpenConnected();
  // This reply carries no success flag, only a text, so the text alone decides whether the panel
  // switches to the logged-in view.
  Reply("RegisterCallback", {Value("账号已存在")});
  ASSERT_TRUE(AwaitToast("账号已存在"));
  EXPECT_FALSE(view().m_isLogic);
  EXPECT_TRUE(Shown(LogicView::kWillLogicPath));

  Reply("RegisterCallback", {Value("注册成功")});
  ASSERT_TRUE(AwaitToast("注册成功"));
  EXPECT_TRUE(view().m_isLogic);
  EXPECT_TRUE(Shown(LogicView::kHasLogicPath));
}

TEST_F(LogicViewTest, RepliesRunOnlyInTheManagersPump) {
  OpenConnected();
  Reply("SaveCallback", {Value("上传成功")});
  ASSERT_TRUE(test::WaitUntil([] { return ClientManager::Instance()->client->QueuedCallCount() > 0; }));
  EXPECT_FALSE(Toasted("上传成功"));  // queued, not run, until the next frame pumps the client
  Frames(1);
  EXPECT_TRUE(Toasted("上传成功"));
}

TEST_F(LogicViewTest, EmptyDownloadIsReportedAndChangesNothing) {
  OpenConnected();
  game::IdleManagerTestAccess::GqId(manager()) = 12;
  const auto before = game::SaveFile::Serialize(manager());
  ClearToasts();
  ASSERT_EQ(Press(LogicView::kDownloadPath), engine::ui::UiResult::Inactive);  // logged-out view
  // The download button sits in the logged-in view and cannot be pressed here, so the request is
  // made directly.
  view().LoadForServer();
  ASSERT_TRUE(AwaitCall("LoadData"));
  const auto load = Calls("LoadData").front();
  EXPECT_EQ(load.first, NetCmd::EntityRpc);
  EXPECT_TRUE(load.second.pars.empty());

  // An empty byte array is the reply for an account without a save. It ends in the no-data toast,
  // before the step that reports arrived save data.
  Reply("LoadDataCallBack", {Value(Bytes{})});
  ASSERT_TRUE(AwaitToast(LogicView::kNoSaveData));
  EXPECT_EQ(ToastIndex(LogicView::kDownloadArrived), ToastIndex(LogicView::kNoSaveData) - 1);
  EXPECT_EQ(manager().GetGqId(), 12);
  EXPECT_FALSE(Toasted(LogicView::kSaveDataArrived));
}

TEST_F(LogicViewTest, UnreadableDownloadStopsBeforeTheSuccessToastAndTheLocalSave) {
  OpenConnected();
  game::IdleManagerTestAccess::GqId(manager()) = 12;
  // Writes a local file first, so there is something to compare with after the failed download.
  ASSERT_TRUE(manager().SaveByBin());
  const auto file = game::SaveFile::ReadAll(manager().GetPath());
  // Three bytes are not empty, so they pass the no-data case and the arrival toast shows, but they
  // cannot be read as a save. Loading stops there: the stage stays 12 and the file keeps its
  // bytes.
  Reply("LoadDataCallBack", {Value(Bytes{1, 2, 3})});
  ASSERT_TRUE(AwaitToast(LogicView::kSaveDataArrived));
  Frames(2);
  EXPECT_FALSE(Toasted(LogicView::kSaveLoaded));
  EXPECT_EQ(manager().GetGqId(), 12);
  EXPECT_EQ(game::SaveFile::ReadAll(manager().GetPath()), file);
}

TEST_F(LogicViewTest, UploadSendsTheSaveFileAsOneFrameOrByReliableTransferWhenTooLarge) {
  OpenConnected();
  // The flag is set by hand and the view refreshed so that the upload button becomes active
  // without a login exchange.
  view().m_isLogic = true;
  view().RefreshLogicView();
  ASSERT_EQ(Press(LogicView::kUploadPath), engine::ui::UiResult::Done);
  ASSERT_TRUE(AwaitCall("SaveData"));
  const auto save = Calls("SaveData").front();
  EXPECT_EQ(save.first, NetCmd::EntityRpc);
  ASSERT_EQ(save.second.pars.size(), 1u);
  EXPECT_EQ(save.second.pars[0].AsBytes(), game::SaveFile::ReadAll(manager().GetPath()).value());

  // A save too large for one datagram goes by reliable transfer instead of being dropped.
  Bytes large(70000, 7);
  // 70000 bytes exceed the 65535 that the length field of a UDP datagram can state, so one
  // datagram can never hold them.
  EXPECT_FALSE(FitsOneDatagram("SaveData", {Value(large)}));
  // Counted before sending, so only transfer frames that arrive afterwards can end the wait.
  const std::size_t before = peer_.CountOf(RTCmd::EntityRT);
  SendSaveData(view().Net(), large);
  EXPECT_TRUE(FramesUntil([&] { return peer_.CountOf(RTCmd::EntityRT) > before; }));
  // Still the one call from the button press: the large save was not also sent as a plain call.
  EXPECT_EQ(Calls("SaveData").size(), 1u);
}

TEST_F(LogicViewTest, AClosedPanelTakesNoReplies) {
  OpenConnected();
  // This shared pointer keeps the network half alive past the panel, so it can still be asked
  // whether its owner exists.
  std::shared_ptr<LogicRpcs> net = view().Net().shared_from_this();
  engine::Object::Destroy(view().frame());
  Frames(1);
  EXPECT_FALSE(net->NetOwnerExists());
  Reply("SaveCallback", {Value("上传成功")});
  // Leaves time for the reply to arrive and be pumped before its toast is checked to be absent.
  Frames(30);
  EXPECT_FALSE(Toasted("上传成功"));
}

}  // namespace
}  // namespace net::account
