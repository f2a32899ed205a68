#pragma once
// Whether the internet is likely reachable, and over what kind of link, decided from the state of
// the network interfaces alone: no packet is sent, so the answer costs one getifaddrs call and
// works offline, in tests and in sandboxes. An interface counts when it is up and running, is not
// the loopback, and holds an address that is neither loopback nor link-local (a link-local address
// is all a Wi-Fi interface has before it gets a lease, so it means "no connection yet"). Cellular
// modems (interface names starting with "wwan", "rmnet", "ccmni", "pdp_ip" or "ppp") give
// ViaCarrier when no other interface counts.
//
// This is what a phone's reachability flag says too: a link exists, not that a server answers.

#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

struct NetworkInterfaceState {
  std::string name;
  bool running = false;  // up and with a carrier
  bool loopback = false;
  bool routableAddress = false;  // an IPv4/IPv6 address outside loopback and link-local ranges
};

NetworkReachability ClassifyReachability(const std::vector<NetworkInterfaceState>& interfaces);

// Reads the interfaces of this machine (one entry per address, as getifaddrs lists them).
std::vector<NetworkInterfaceState> ReadNetworkInterfaces();

}  // namespace engine
