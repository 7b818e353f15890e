// Starts a program and watches it from outside, on the X server in $DISPLAY:
//   first_frame_ms  from exec to the first frame on the screen: the moment the root
//                   window shows the expected colour at the watched pixel;
//   peak_rss_kib    the process's peak resident size 1 s after that frame;
//   idle_cpu_ms     CPU time of all its threads over the next 10 s, nothing happening.
// Usage: startup_probe X Y RRGGBB program [args...]
#include <xcb/xcb.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::uint32_t RootPixel(xcb_connection_t* connection, xcb_window_t root, std::int16_t x,
                        std::int16_t y) {
  const auto cookie =
      xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, 1, 1, ~0u);
  xcb_get_image_reply_t* reply{xcb_get_image_reply(connection, cookie, nullptr)};
  if (reply == nullptr) return 0;
  std::uint32_t pixel{0};
  if (xcb_get_image_data_length(reply) >= 4) {
    const std::uint8_t* data{xcb_get_image_data(reply)};
    pixel = static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
            static_cast<std::uint32_t>(data[2]) << 16;
  }
  std::free(reply);
  return pixel & 0xFFFFFFu;
}

long PeakRssKib(pid_t pid) {
  std::ifstream status{"/proc/" + std::to_string(pid) + "/status"};
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Nanoseconds on the CPU, all threads.
long long CpuNs(pid_t pid) {
  long long total{0};
  for (const auto& task :
       std::filesystem::directory_iterator{"/proc/" + std::to_string(pid) + "/task"}) {
    std::ifstream schedstat{task.path() / "schedstat"};
    long long ns{0};
    if (schedstat >> ns) total += ns;
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s X Y RRGGBB program [args...]\n", argv[0]);
    return 2;
  }
  const auto x = static_cast<std::int16_t>(std::atoi(argv[1]));
  const auto y = static_cast<std::int16_t>(std::atoi(argv[2]));
  const auto want = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 16));

  xcb_connection_t* connection{xcb_connect(nullptr, nullptr)};
  if (xcb_connection_has_error(connection) != 0) {
    std::fprintf(stderr, "startup_probe: cannot open the display\n");
    return 2;
  }
  const xcb_window_t root{xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root};
  if (RootPixel(connection, root, x, y) == want) {
    std::fprintf(stderr, "startup_probe: the pixel shows the colour before the start\n");
    return 2;
  }

  pid_t pid{0};
  const auto start = Clock::now();
  if (posix_spawn(&pid, argv[4], nullptr, nullptr, argv + 4, environ) != 0) {
    std::perror("startup_probe: spawn");
    return 2;
  }
  const auto deadline = start + std::chrono::seconds{20};
  while (RootPixel(connection, root, x, y) != want) {
    if (Clock::now() > deadline || waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "startup_probe: no frame\n");
      kill(pid, SIGKILL);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds{500});
  }
  const double firstFrameMs{std::chrono::duration<double, std::milli>(Clock::now() - start).count()};

  std::this_thread::sleep_for(std::chrono::seconds{1});
  const long peak{PeakRssKib(pid)};
  const long long before{CpuNs(pid)};
  std::this_thread::sleep_for(std::chrono::seconds{10});
  const long long after{CpuNs(pid)};

  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  xcb_disconnect(connection);
  std::printf("first_frame_ms=%.1f peak_rss_kib=%ld idle_cpu_ms=%.2f\n", firstFrameMs, peak,
              static_cast<double>(after - before) / 1e6);
  return 0;
}
