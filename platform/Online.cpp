/*
 * IsOnline calls the test probe when one is set; otherwise it walks the machine's interface list
 * and answers yes at the first usable address.
 */
#include "Online.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>

namespace {

struct IfAddrsDeleter {
  void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

bool MachineIsOnline() {
  ifaddrs* raw = nullptr;
  if (getifaddrs(&raw) != 0) return false;
  // The list is freed on every return path, including the early return from inside the loop.
  std::unique_ptr<ifaddrs, IfAddrsDeleter> list(raw);
  for (const ifaddrs* a = list.get(); a; a = a->ifa_next) {
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
    // An interface has to be both up and running for its address to count.
    if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
    if (a->ifa_addr->sa_family == AF_INET) return true;
    // Every IPv6 interface has a link-local address; only a wider one means a connection.
    if (a->ifa_addr->sa_family == AF_INET6 &&
        !IN6_IS_ADDR_LINKLOCAL(&reinterpret_cast<const sockaddr_in6*>(a->ifa_addr)->sin6_addr))
      return true;
  }
  return false;
}

std::function<bool()>& Probe() {
  // A function-local static, so the probe is created on first use.
  static std::function<bool()> probe;
  return probe;
}

}  // namespace

bool IsOnline() {
  return Probe() ? Probe()() : MachineIsOnline();
}

void SetOnlineProbe(std::function<bool()> probe) {
  Probe() = std::move(probe);
}
