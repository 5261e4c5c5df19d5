/*
 * Checks that HttpGet rejects an HTTPS server whose certificate no known authority has signed. The
 * test writes a fresh key and certificate to a temporary directory, starts a TLS server with them
 * on a loopback port and fetches from it once. The fetch must fail during the handshake, before
 * the request reaches the handler.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/http/http_get.h"

namespace platform {
namespace {

// A self-signed certificate for 127.0.0.1, written as PEM files for the test server.
bool WriteSelfSigned(const std::string& certPath, const std::string& keyPath) {
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* cert = X509_new();
  bool ok = key != nullptr && cert != nullptr;
  if (ok) {
    // X.509 versions count from zero, so 2 means version 3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago until an hour ahead, so the dates are not a reason for rejection.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer equals subject and the certificate's own key signs it, which makes it self-signed.
    X509_set_issuer_name(cert, name);
    // X509_sign returns the signature length, or 0 on failure.
    ok = X509_sign(cert, key, EVP_sha256()) > 0;
  }
  if (ok) {
    FILE* c = std::fopen(certPath.c_str(), "wb");
    FILE* k = std::fopen(keyPath.c_str(), "wb");
    ok = c != nullptr && k != nullptr && PEM_write_X509(c, cert) == 1 &&
         PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (c != nullptr) std::fclose(c);
    if (k != nullptr) std::fclose(k);
  }
  // Both free functions accept null, so this also cleans up after a failed allocation.
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

TEST(HttpGet, RefusesAnHttpsServerWhoseCertificateIsNotTrusted) {
  // The process id keeps test processes running at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("https_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string cert = (dir / "cert.pem").string();
  const std::string key = (dir / "key.pem").string();
  ASSERT_TRUE(WriteSelfSigned(cert, key));

  // Atomic because the handler would raise it on a server thread.
  std::atomic<int> served{0};
  httplib::SSLServer server(cert.c_str(), key.c_str());
  ASSERT_TRUE(server.is_valid());
  server.Get("/", [&](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_header("Date", "Tue, 15 Nov 1994 08:12:31 GMT");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread listener([&] { server.listen_after_bind(); });
  for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));

  const HttpResponse r = HttpGet("https://127.0.0.1:" + std::to_string(port) + "/");
  // Stop and join come before the checks, since destroying a joinable std::thread ends the
  // process.
  server.stop();
  listener.join();
  std::filesystem::remove_all(dir);

  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.completed);
  // The handler would have set Date, so an empty value shows that nothing from this server reached
  // the caller.
  EXPECT_TRUE(r.Header("Date").empty());
  EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
  EXPECT_EQ(served, 0);
}

}  // namespace
}  // namespace platform
