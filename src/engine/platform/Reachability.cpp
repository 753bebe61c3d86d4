// Network reachability from the interface list (no traffic is sent).
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <mutex>

#include "engine/platform/Platform.h"

namespace engine::Platform {
namespace {

// Guards g_override, which is set and read under this lock.
std::mutex g_overrideMutex;
std::optional<NetworkReachability> g_override;

// The address must not be null; ClassifyInterface checks that first.
bool Routable(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    uint32_t a = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
    if (a == 0) return false;
    if ((a >> 24) == 127) return false;          // loopback
    if ((a >> 16) == 0xA9FE) return false;       // 169.254/16 link-local
    return true;
  }
  if (address->sa_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    if (IN6_IS_ADDR_UNSPECIFIED(&a) || IN6_IS_ADDR_LOOPBACK(&a) || IN6_IS_ADDR_LINKLOCAL(&a)) return false;
    return true;
  }
  return false;  // packet sockets and the like carry no route
}

bool IsMobileModem(std::string_view name) {
  static constexpr std::array<std::string_view, 4> prefixes = {"wwan", "rmnet", "ppp", "wwp"};
  return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return name.starts_with(p); });
}

}  // namespace

NetworkReachability ClassifyInterface(std::string_view name, unsigned flags, const sockaddr* address) {
  // getifaddrs also lists interfaces that have no address, with a null pointer here.
  if (!address) return NetworkReachability::NotReachable;
  if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) return NetworkReachability::NotReachable;
  if (!Routable(address)) return NetworkReachability::NotReachable;
  return IsMobileModem(name) ? NetworkReachability::ReachableViaMobileData : NetworkReachability::ReachableViaLocalNetwork;
}

// An override answers before any interface is looked at, and the lock is released before the scan.
// If the list cannot be read, the answer is NotReachable.
NetworkReachability Reachability() {
  {
    std::lock_guard lock(g_overrideMutex);
    if (g_override) return *g_override;
  }
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  NetworkReachability best = NetworkReachability::NotReachable;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    NetworkReachability r = ClassifyInterface(i->ifa_name ? i->ifa_name : "", i->ifa_flags, i->ifa_addr);
    // Nothing ranks above a local network, so the scan stops here, while a mobile result keeps
    // looking: ppp0 followed by eth0, both usable, gives ReachableViaLocalNetwork. The break still
    // passes through freeifaddrs.
    if (r == NetworkReachability::ReachableViaLocalNetwork) {
      best = r;
      break;
    }
    if (r == NetworkReachability::ReachableViaMobileData) best = r;
  }
  freeifaddrs(list);
  return best;
}

bool IsNetworkReachable() { return Reachability() != NetworkReachability::NotReachable; }

const char* ReachabilityName(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaMobileData: return "ReachableViaMobileData";
    case NetworkReachability::ReachableViaLocalNetwork: return "ReachableViaLocalNetwork";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new one is not handled.
  return "NotReachable";
}

void SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
  std::lock_guard lock(g_overrideMutex);
  g_override = reachability;
}

}  // namespace engine::Platform
