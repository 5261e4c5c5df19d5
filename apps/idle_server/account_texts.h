#pragma once
// The texts the game server answers with; the client shows them as they stand.

namespace idle_server::texts {

inline constexpr const char* kRegistered = "注册成功";
inline constexpr const char* kAccountExists = "账号已存在";
inline constexpr const char* kEmptyCredentials = "账号密码不能为空";
inline constexpr const char* kLoggedIn = "登录成功";
inline constexpr const char* kWrongCredentials = "账号或密码错误";
inline constexpr const char* kTooManyAttempts = "尝试次数过多，请稍后再试";
inline constexpr const char* kUploaded = "上传成功";
inline constexpr const char* kLoginFirst = "请先登录";
inline constexpr const char* kInvalidSave = "存档无效";
inline constexpr const char* kBusy = "服务器繁忙，请稍后再试";

}  // namespace idle_server::texts
