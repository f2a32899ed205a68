/*
 * Flattens the getifaddrs list into one entry per address, then reduces those entries to a single
 * verdict. Addresses are judged while reading, names only while classifying. The classifier makes
 * no system call, so it also works on hand-made entries.
 */
#include "engine/platform/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <arpa/inet.h>
#include <netinet/in.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
namespace {

bool IsCarrierInterface(std::string_view name) {
  constexpr std::array<std::string_view, 5> prefixes{"wwan", "rmnet", "ccmni", "pdp_ip", "ppp"};
  // substr clamps to the name's length, so a name shorter than the prefix simply fails to match;
  // "rmnet_data0" matches "rmnet".
  for (auto prefix : prefixes)
    if (name.substr(0, prefix.size()) == prefix) return true;
  return false;
}

bool IsRoutable(const sockaddr* address) {
  // getifaddrs may list an interface with no address.
  if (!address) return false;
  if (address->sa_family == AF_INET) {
    uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
    bool loopback = (ip >> 24) == 127;
    bool linkLocal = (ip >> 16) == 0xA9FE;  // 169.254.0.0/16
    return ip != 0 && !loopback && !linkLocal;
  }
  if (address->sa_family == AF_INET6) {
    const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    return !IN6_IS_ADDR_LOOPBACK(&ip) && !IN6_IS_ADDR_LINKLOCAL(&ip) && !IN6_IS_ADDR_UNSPECIFIED(&ip);
  }
  return false;
}

}  // namespace

NetworkReachability ClassifyReachability(const std::vector<NetworkInterfaceState>& interfaces) {
  bool carrier = false;
  for (const auto& i : interfaces) {
    if (!i.running || i.loopback || !i.routableAddress) continue;
    if (!IsCarrierInterface(i.name)) return NetworkReachability::ViaLocalArea;
    // Only remembered, since a later entry may still win: rmnet0 before wlan0 gives ViaLocalArea.
    carrier = true;
  }
  return carrier ? NetworkReachability::ViaCarrier : NetworkReachability::NotReachable;
}

std::vector<NetworkInterfaceState> ReadNetworkInterfaces() {
  std::vector<NetworkInterfaceState> out;
  ifaddrs* list = nullptr;
  // An empty result classifies as NotReachable.
  if (::getifaddrs(&list) != 0) return out;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    NetworkInterfaceState state;
    // Copied, because freeifaddrs releases the list's strings.
    state.name = a->ifa_name ? a->ifa_name : "";
    state.running = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
    state.loopback = a->ifa_flags & IFF_LOOPBACK;
    state.routableAddress = IsRoutable(a->ifa_addr);
    out.push_back(std::move(state));
  }
  ::freeifaddrs(list);
  return out;
}

}  // namespace engine
