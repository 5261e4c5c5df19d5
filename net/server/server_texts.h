/*
 * Shared log strings in Chinese, each a pointer to a literal that lives as long as the program.
 * Texts ending in a colon leave room for a value after them; kRemovedPlayerEndPoint starts with a
 * space so that it can follow the ID put after kRemovedPlayer.
 */
#pragma once
// The server's own log texts that more than one transport writes.

namespace net::server::texts {

inline constexpr const char* kAlreadyRunning = "服务器已经运行，不可重新启动，请先关闭后在重启服务器";
inline constexpr const char* kStarting = "服务器开始运行...";
inline constexpr const char* kStarted = "服务器启动成功!";
inline constexpr const char* kClosed = "服务器已关闭！";
inline constexpr const char* kQueueFull = "未知客户端排队爆满,阻止连接人数: ";
inline constexpr const char* kServerFull = "服务器爆满,阻止连接人数: ";
inline constexpr const char* kConnected = "有客户端连接:";
inline constexpr const char* kCrcFailed = "CRC校验失败:";
inline constexpr const char* kRemovedPlayer = "移除客户端: 玩家ID:";
inline constexpr const char* kRemovedPlayerEndPoint = " 玩家终端: ";
inline constexpr const char* kRemovedUnknown = "移除未知客户端:";
inline constexpr const char* kHeartFailed = "心跳异常: ";
inline constexpr const char* kUnHeartFailed = "未知心跳异常: ";
inline constexpr const char* kResolveFailed = "解析异常:";
inline constexpr const char* kNoFreePort = "服务器无可用端口!";

}  // namespace net::server::texts
