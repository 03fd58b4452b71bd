#pragma once
// A certificate authority of this machine and a server certificate it signs for 127.0.0.1 and
// localhost, kept in one folder, so that the services can speak HTTPS on loopback to a game that
// trusts the folder's ca.pem. Made with the OpenSSL library: nothing needs the openssl program.

#include <string>

namespace services {

struct LocalCertificates {
  std::string caPem;      // dir/ca.pem: what the game trusts
  std::string serverPem;  // dir/server.pem and dir/server.key: what the services present
  std::string serverKey;
  std::string error;  // empty on success; else why the files could not be had
  bool made = false;  // new files were written (else the ones there were kept)
};

// Keeps the files in dir when the server certificate is signed by the authority there and both
// stay valid for at least a day more; otherwise writes a new authority and server certificate
// (keys readable by the owner only). Two processes on one folder take turns (a lock file), so
// neither can keep a server certificate that the other's authority did not sign.
LocalCertificates EnsureLocalCertificates(const std::string& dir);

}  // namespace services
