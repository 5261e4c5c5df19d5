/*
 * Checks that OpenUrl hands only well-formed http and https addresses with a host to the installed
 * opener, and refuses the rest with a logged warning.
 */
#include "engine/ui/system_browser.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"

namespace engine::ui {
namespace {

TEST(SystemBrowser, OpensOnlyWebAddresses) {
  std::vector<std::string> opened;
  SystemBrowser::SetOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  LogCapture log;
  EXPECT_TRUE(SystemBrowser::OpenUrl("https://play.google.com/store/apps/details?id=x"));
  EXPECT_TRUE(SystemBrowser::OpenUrl("http://example.com"));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https:///x", "ftp://host/",
                          "https://a b", "https://host/\nrm", "calc.exe", ""}) {
    EXPECT_FALSE(SystemBrowser::OpenUrl(bad)) << bad;
  }
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "file:///etc/passwd"));
  // The opener holds a reference to the local vector, so it must be removed before the test ends;
  // without one, even a good address returns false.
  SystemBrowser::SetOpener(nullptr);
  EXPECT_FALSE(SystemBrowser::OpenUrl("https://example.com"));
}

}  // namespace
}  // namespace engine::ui
