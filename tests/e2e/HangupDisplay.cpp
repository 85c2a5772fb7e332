// A display that is there but hangs up on every new connection at once, as a
// busy X server now and then does. Usage: hangup_display NUMBER SECONDS
// Listens at /tmp/.X11-unix/X<NUMBER>, says "listening" once it does, closes
// every connection it accepts, and after SECONDS removes its socket and says
// how many connections it hung up on.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("usage: hangup_display NUMBER SECONDS\n", stderr);
        return 2;
    }
    const std::string path = std::string("/tmp/.X11-unix/X") + argv[1];
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::stod(argv[2]));
    ::mkdir("/tmp/.X11-unix", 01777);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener, 64) != 0) {
        std::perror(path.c_str());
        return 1;
    }
    std::puts("listening");
    std::fflush(stdout);

    int hungUp = 0;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd ready{listener, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) > 0) {
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection >= 0) {
                ::close(connection);
                ++hungUp;
            }
        }
    }
    ::close(listener);
    ::unlink(path.c_str());
    std::printf("hung up on %d connections\n", hungUp);
    return 0;
}
