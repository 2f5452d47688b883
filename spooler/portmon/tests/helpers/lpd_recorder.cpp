// A recording LPD peer for the port monitor's tests: it serves one
// connection on 127.0.0.1, follows the receive-job exchange of RFC 1179
// far enough to acknowledge each command, and writes every byte it
// received to a file. It can also refuse, fall silent or hang up:
//
//   lpd_recorder --port N --record FILE [--nak K] [--silent] [--close-after BYTES]
//                [--drop-streamed]
//
//   --nak K           answer the K-th acknowledgement (from 1) with 1 and hang up
//   --silent          never acknowledge; wait until the client hangs up
//   --close-after B   hang up once B bytes of a data file have arrived
//   --drop-streamed   hang up without a word at the end of a streamed data file
//
// A data file announced with length 0 or 2147483647 (the streaming form)
// is read until the client closes its sending half, then acknowledged as
// LPRng acknowledges its read-until-closed form. The program ends after
// the connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
  int port = 515;
  std::string record;
  long nak = 0;
  bool silent = false;
  long long closeAfter = -1;
  bool dropStreamed = false;
};

class Session {
 public:
  Session(int fd, const Options& o, FILE* record) : fd_(fd), o_(o), record_(record) {}

  // Reads what the client sent next (recorded); false at the end of the connection.
  bool Fill() {
    ssize_t n = recv(fd_, buf_, sizeof buf_, 0);
    if (n <= 0) return false;
    fwrite(buf_, 1, static_cast<size_t>(n), record_);
    fflush(record_);
    pos_ = 0;
    len_ = static_cast<size_t>(n);
    return true;
  }

  // Reads one byte; false at the end of the connection.
  bool Byte(char& c) {
    if (pos_ == len_ && !Fill()) return false;
    c = buf_[pos_++];
    return true;
  }

  bool Line(std::string& line) {
    line.clear();
    for (char c; Byte(c);) {
      if (c == '\n') return true;
      line.push_back(c);
    }
    return false;
  }

  // Sends the next acknowledgement; false when this one refuses or none is sent.
  bool Ack() {
    if (o_.silent) {
      for (char c; Byte(c);) {
      }
      return false;
    }
    ++acks_;
    char answer = (o_.nak > 0 && acks_ == o_.nak) ? 1 : 0;
    send(fd_, &answer, 1, MSG_NOSIGNAL);
    return answer == 0;
  }

  // Reads `count` bytes of a file (-1: until the end); false at a hang-up
  // (or when --close-after cut the data file short).
  bool Skip(long long count, bool dataFile) {
    long long limit = count;
    if (dataFile && o_.closeAfter >= 0 && (limit < 0 || o_.closeAfter < limit)) limit = o_.closeAfter;
    for (long long got = 0; limit < 0 || got < limit;) {
      if (pos_ == len_ && !Fill()) return count < 0;
      size_t take = len_ - pos_;
      if (limit >= 0 && static_cast<long long>(take) > limit - got) take = static_cast<size_t>(limit - got);
      pos_ += take;
      got += static_cast<long long>(take);
    }
    return limit == count;
  }

  void Run() {
    std::string line;
    if (!Line(line) || line.empty() || line[0] != 2 || !Ack()) return;
    while (Line(line)) {
      if (line.empty() || (line[0] != 2 && line[0] != 3)) return;
      long long count = std::atoll(line.c_str() + 1);
      if (!Ack()) return;
      bool streaming = line[0] == 3 && (count == 0 || count == 2147483647LL);
      if (streaming) {
        if (Skip(-1, true) && !o_.dropStreamed) Ack();
        return;
      }
      char zero;
      if (!Skip(count, line[0] == 3) || !Byte(zero) || !Ack()) return;
    }
  }

 private:
  int fd_;
  const Options& o_;
  FILE* record_;
  char buf_[65536];
  size_t pos_ = 0, len_ = 0;
  long acks_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) o.port = std::atoi(argv[++i]);
    else if (a == "--record" && i + 1 < argc) o.record = argv[++i];
    else if (a == "--nak" && i + 1 < argc) o.nak = std::atol(argv[++i]);
    else if (a == "--close-after" && i + 1 < argc) o.closeAfter = std::atoll(argv[++i]);
    else if (a == "--silent") o.silent = true;
    else if (a == "--drop-streamed") o.dropStreamed = true;
    else {
      std::fprintf(stderr, "lpd_recorder: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  if (o.record.empty()) return 2;
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(o.port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 1) != 0) {
    std::perror("lpd_recorder: listen");
    return 1;
  }
  int fd = accept(listener, nullptr, nullptr);
  if (fd < 0) return 1;
  FILE* record = std::fopen(o.record.c_str(), "wb");
  if (!record) return 1;
  Session(fd, o, record).Run();
  std::fclose(record);
  close(fd);
  close(listener);
  return 0;
}
