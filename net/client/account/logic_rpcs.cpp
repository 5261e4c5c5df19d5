/*
 * Hands the server's replies to the panel through View(), which gives null after Detach, so a
 * reply arriving late is dropped instead of reaching a destroyed panel.
 */
#include "net/client/account/logic_rpcs.h"

#include "net/client/account/logic_view.h"

namespace net::account {

void LogicRpcs::LoginCallback(bool result, std::string info) {
  if (LogicView* view = View()) view->LoginCallback(result, info);
}

void LogicRpcs::RegisterCallback(std::string info) {
  if (LogicView* view = View()) view->RegisterCallback(info);
}

void LogicRpcs::SaveCallback(std::string info) {
  if (LogicView* view = View()) view->SaveCallback(info);
}

void LogicRpcs::LoadDataCallBack(Bytes Bytes) {
  if (LogicView* view = View()) view->LoadDataCallBack(Bytes);
}

}  // namespace net::account
