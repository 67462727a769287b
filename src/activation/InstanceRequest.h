#pragma once

#include <QByteArray>

#include <optional>

namespace rovan {

// What a second start asks of the running copy over the instance socket.
enum class InstanceRequest {
    Toggle, // what the activation key does: bring the window up, or minimize it
    Show,   // bring the window up
};

// The request as it goes over the socket: one short line, "toggle\n" or "show\n".
QByteArray requestLine(InstanceRequest request);
// The request a line names (without its line break); nothing for any other line.
std::optional<InstanceRequest> requestOfLine(const QByteArray &line);

// The running copy's answer to a request it is ready to carry out.
inline constexpr char kRequestTakenLine[] = "ok\n";
// The second start's go-ahead once it has the answer: only then is the
// request carried out, so a second start that gave up waiting (and said so)
// never finds it done after all.
inline constexpr char kGoAheadLine[] = "go\n";
// The longest line a peer may send, line break included; anything longer is dropped.
inline constexpr int kMaxRequestLineBytes = 16;

} // namespace rovan
