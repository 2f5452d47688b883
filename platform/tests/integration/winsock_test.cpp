// The Winsock layer on loopback: start-up rules, address forms, a round
// trip through a real socat peer, non-blocking connects, select, options,
// closed sockets and name resolution; sending from a file and the bytes a
// peer has not acknowledged.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "file_test_support.h"
#include "net_peers.h"
#include "test_support.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/system.h"
#include "win/thread.h"
#include "win/winsock.h"

namespace {
MFP_WINSOCK_NAMES

sockaddr_in Loopback(u_short port) {
  // The port comes in host order and is stored in network order. Port 0 is allowed: bind then lets
  // the system choose a free port, which getsockname reports.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Starts the layer before a test and shuts it down afterwards. sockets_ holds what TearDown still
// has to close, so a socket made outside NewSocket must be added by hand and one closed early must
// go through Close.
class WinsockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    // Asks for 1.1, the highest version the layer offers. The matching WSACleanup in TearDown
    // keeps the start-up count balanced, which WinsockStartup relies on when it expects the layer
    // to be stopped.
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  }
  void TearDown() override {
    // Sockets go before WSACleanup, since closesocket needs a started layer.
    for (SOCKET s : sockets_) closesocket(s);
    EXPECT_EQ(WSACleanup(), 0);
  }

  SOCKET NewSocket() {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // EXPECT and not ASSERT: the fatal form returns without a value, which a function that returns
    // a SOCKET cannot do.
    EXPECT_NE(s, INVALID_SOCKET) << WSAGetLastError();
    sockets_.push_back(s);
    return s;
  }

  // A listening socket on a free loopback port.
  SOCKET Listener(u_short& port) {
    SOCKET s = NewSocket();
    sockaddr_in a = Loopback(0);
    EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(listen(s, SOMAXCONN), 0);
    // The size is in and out: it gives the room in the address and comes back as the length
    // written. Only after bind does the address carry the real port instead of 0.
    int size = sizeof a;
    EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&a), &size), 0);
    port = ntohs(a.sin_port);
    return s;
  }

  // A connected pair: client and the accepted server side.
  void Pair(SOCKET& client, SOCKET& server) {
    // Runs on one thread: the listen backlog completes the connection, so connect returns before
    // accept is called. The listening socket stays open in sockets_ until TearDown.
    u_short port;
    SOCKET listening = Listener(port);
    client = NewSocket();
    sockaddr_in a = Loopback(port);
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    server = accept(listening, nullptr, nullptr);
    ASSERT_NE(server, INVALID_SOCKET);
    // accept made this socket, not NewSocket, so it is handed to TearDown here.
    sockets_.push_back(server);
  }

  void Close(SOCKET s) {
    EXPECT_EQ(closesocket(s), 0);
    // Forgets the socket, so that TearDown does not close the same value a second time.
    std::erase(sockets_, s);
  }

  std::vector<SOCKET> sockets_;
};

// A plain TEST without the fixture, because the fixture would have started the layer already and
// the checks at the end need it stopped.
TEST(WinsockStartup, VersionsAndBalancedCleanup) {
  struct Case {
    WORD requested;
    int result;
    WORD version;
  };
  const Case cases[] = {
      {MAKEWORD(1, 1), 0, MAKEWORD(1, 1)},
      {MAKEWORD(1, 0), 0, MAKEWORD(1, 0)},
      {MAKEWORD(2, 2), 0, MAKEWORD(1, 1)},  // more than offered: 1.1, the caller checks
      {MAKEWORD(0, 9), WSAVERNOTSUPPORTED, 0},
  };
  // A start that succeeds is undone in the same pass, and the refused 0.9 leaves nothing to undo.
  // The count is therefore back at zero after the loop, which makes the next socket call fail with
  // WSANOTINITIALISED.
  for (const Case& c : cases) {
    WSADATA data{};
    EXPECT_EQ(WSAStartup(c.requested, &data), c.result) << std::hex << c.requested;
    if (c.result != 0) continue;
    // wVersion is the version agreed on, wHighVersion the highest on offer. A request for 1.0
    // gives 1.0 and 1.1; a request for 2.2 gives 1.1 twice.
    EXPECT_EQ(data.wVersion, c.version);
    EXPECT_EQ(data.wHighVersion, MAKEWORD(1, 1));
    EXPECT_EQ(WSACleanup(), 0);
  }
  // Nothing works before WSAStartup, and an extra WSACleanup is refused.
  EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST(WinsockNames, DottedAddressForms) {
  struct Case {
    const char* text;
    u_long hostOrder;  // INADDR_NONE: refused
  };
  // With fewer than four parts the last one fills the remaining bytes: in 10.1.515 it covers 16
  // bits, and 515 is 0x0203, so the address is 10.1.2.3. A leading 0x means hexadecimal and a
  // leading 0 octal: 012 is 10, while 08 has no octal reading and is refused. 4294967296 is 2^32,
  // one more than 32 bits hold.
  const Case cases[] = {
      {"127.0.0.1", 0x7F000001},  {"10.1.2.3", 0x0A010203},   {"0x7f.1", 0x7F000001},
      {"127.1", 0x7F000001},      {"10.1.515", 0x0A010203},   {"012.0.0.1", 0x0A000001},
      {"3232235777", 0xC0A80101}, {"1.2.3.256", INADDR_NONE}, {"1.2.3.4.5", INADDR_NONE},
      {"1.2.3.", INADDR_NONE},    {"", INADDR_NONE},          {"1.2.3.4x", INADDR_NONE},
      {"08.1.1.1", INADDR_NONE},  {"1..2.3", INADDR_NONE},    {"4294967296", INADDR_NONE},
      {"printer", INADDR_NONE},
  };
  for (const Case& c : cases) {
    u_long got = inet_addr(c.text);
    // inet_addr answers in network order, so the result is turned round to compare with the
    // readable table values. The refusal value is compared as it comes.
    EXPECT_EQ(c.hostOrder == INADDR_NONE ? got : ntohl(got), c.hostOrder) << c.text;
  }
  in_addr a{htonl(0xC0A80A01)};
  EXPECT_STREQ(inet_ntoa(a), "192.168.10.1");
}

TEST_F(WinsockTest, BytesMakeARoundTripThroughSocat) {
  u_short port = mfp::test::FreeLoopbackPort();
  mfp::test::PeerProcess echo;
  ASSERT_TRUE(echo.Start({"socat", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr", "PIPE"}));
  // A started process is not yet a listening one: without this wait the connect below could be
  // refused before socat has bound its port.
  ASSERT_TRUE(mfp::test::WaitForListener(port, 10000));

  SOCKET s = NewSocket();
  sockaddr_in a = Loopback(port);
  ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << WSAGetLastError();
  std::string sent(1 << 20, '\0');
  // The shift term changes the pattern every 512 bytes. The product alone would repeat after 256:
  // i = 0 gives 0, and i = 512 would give 0 again but gives 1 with the shift. Blocks that are lost
  // or swapped therefore show up.
  for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 131 + (i >> 9));
  // Sending needs its own thread. socat returns the bytes while they still arrive, so a single
  // thread that sent the whole megabyte first could fill the buffers in both directions and wait
  // forever.
  std::thread writer([&] {
    EXPECT_EQ(send(s, sent.data(), static_cast<int>(sent.size()), 0), static_cast<int>(sent.size()));
    // Ends the sending direction and leaves receiving open. socat sees the end of its input,
    // finishes the echo and closes, which lets the receive loop below end.
    EXPECT_EQ(shutdown(s, SD_SEND), 0);
  });
  std::string back;
  char buffer[8192];
  // recv answers with whatever has arrived, so the pieces are joined until it returns 0 for the
  // end of the stream or a negative value for an error.
  for (int n; (n = recv(s, buffer, sizeof buffer, 0)) > 0;) back.append(buffer, n);
  writer.join();
  EXPECT_EQ(back.size(), sent.size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of a megabyte; the
  // size check before it tells a short echo from a changed one.
  EXPECT_TRUE(back == sent);
}

TEST_F(WinsockTest, AcceptedConnectionKnowsBothEnds) {
  SOCKET client, server;
  Pair(client, server);
  sockaddr_in clientName{}, peerName{};
  int size = sizeof clientName;
  ASSERT_EQ(getsockname(client, reinterpret_cast<sockaddr*>(&clientName), &size), 0);
  // The call before overwrote size with the length it wrote, so the room is stated again.
  size = sizeof peerName;
  ASSERT_EQ(getpeername(server, reinterpret_cast<sockaddr*>(&peerName), &size), 0);
  // The peer of the accepted socket is the client's own end. Both ports are in network order, so
  // they compare without conversion.
  EXPECT_EQ(peerName.sin_port, clientName.sin_port);
  EXPECT_EQ(peerName.sin_addr.s_addr, htonl(INADDR_LOOPBACK));

  // FIONREAD counts what waits; select sees it readable.
  ASSERT_EQ(send(client, "hello", 5, 0), 5);
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(server, &readable);
  // Up to five seconds for the bytes to arrive. Asking FIONREAD straight after send could count
  // too few, so select comes first. Its first argument is ignored by Winsock, hence the 0.
  timeval wait{5, 0};
  ASSERT_EQ(select(0, &readable, nullptr, nullptr, &wait), 1);
  EXPECT_TRUE(FD_ISSET(server, &readable));
  u_long waiting = 0;
  ASSERT_EQ(ioctlsocket(server, FIONREAD, &waiting), 0);
  EXPECT_EQ(waiting, 5u);
}

TEST_F(WinsockTest, NonBlockingConnectOutcomesComeThroughSelect) {
  // The outcome expected for a port with a listener and one without. Winsock reports a connection
  // made in the write set and a failed one in the except set; POSIX would mark a failed one
  // writable too.
  struct Case {
    bool listening;
    bool writable;
    bool failed;
  };
  for (Case c : {Case{true, true, false}, Case{false, false, true}}) {
    u_short port = mfp::test::FreeLoopbackPort();
    // Listener binds a port of its own and overwrites port with it. Without a listener the free
    // port found above stays, and connecting to it is refused.
    if (c.listening) Listener(port);
    SOCKET s = NewSocket();
    u_long on = 1;
    ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
    sockaddr_in a = Loopback(port);
    int r = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // A loopback connect may finish at once or still be under way, so both answers are accepted;
    // an error must be WSAEWOULDBLOCK.
    if (r == SOCKET_ERROR) {
      EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    }
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    FD_SET(s, &failed);
    timeval wait{10, 0};
    // The count is 1 because the socket may appear in just one of the two sets.
    EXPECT_EQ(select(0, nullptr, &writable, &failed, &wait), 1);
    EXPECT_EQ(FD_ISSET(s, &writable), c.writable);
    EXPECT_EQ(FD_ISSET(s, &failed), c.failed);
    // Starts at -1, neither of the expected values, so a call that succeeds without writing the
    // option is noticed.
    int error = -1, size = sizeof error;
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size), 0);
    EXPECT_EQ(error, c.failed ? WSAECONNREFUSED : 0);
  }
}

TEST_F(WinsockTest, SelectTimesOutAndRefusesBadSets) {
  SOCKET client, server;
  Pair(client, server);
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(server, &readable);
  // A zero time makes select a poll: it looks once and returns.
  timeval none{0, 0};
  EXPECT_EQ(select(0, &readable, nullptr, nullptr, &none), 0);
  // On a timeout the sets come back empty, so the caller has to fill them again before the next
  // select.
  EXPECT_EQ(readable.fd_count, 0u);

  fd_set empty;
  FD_ZERO(&empty);
  // Winsock refuses a call with no sockets to watch, where POSIX would treat it as a plain sleep.
  EXPECT_EQ(select(0, &empty, nullptr, nullptr, &none), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);

  fd_set tooMany;
  // Only the count is set and the array stays uninitialised, so select has to refuse on the count
  // before it looks at an entry.
  tooMany.fd_count = FD_SETSIZE + 1;
  EXPECT_EQ(select(0, &tooMany, nullptr, nullptr, &none), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);

  // The value was a real socket until Close, so this checks that select notices a stale one and
  // does not just leave it out of the answer.
  SOCKET gone = NewSocket();
  Close(gone);
  fd_set stale;
  FD_ZERO(&stale);
  FD_SET(gone, &stale);
  EXPECT_EQ(select(0, &stale, nullptr, nullptr, &none), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST_F(WinsockTest, ClosedSocketsAndClosedPeers) {
  SOCKET client, server;
  Pair(client, server);
  // The peer goes: sends fail with an error (no SIGPIPE ends the test).
  Close(server);
  int r = 0;
  char block[4096] = {};
  // The first sends may succeed, because the kernel accepts bytes before the peer's reset has come
  // back. Up to 100 blocks of 4096 bytes, 409600 in total, give it time to arrive.
  for (int i = 0; i < 100 && r != SOCKET_ERROR; ++i) r = send(client, block, sizeof block, 0);
  EXPECT_EQ(r, SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);

  // A closed SOCKET value is refused, not reused.
  Close(client);
  EXPECT_EQ(send(client, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  EXPECT_EQ(closesocket(client), SOCKET_ERROR);
}

TEST_F(WinsockTest, CloseSocketWakesABlockedReceive) {
  SOCKET client, server;
  Pair(client, server);
  // Starts at 1, a value the final check rejects, so a receive that really delivered a byte, or a
  // thread that stored nothing, fails the test.
  int got = 1;
  std::thread reader([&] {
    char c;
    got = recv(client, &c, 1, 0);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the reader block first
  Close(client);
  // If closing did not wake the receive, the test would hang here. The check afterwards accepts
  // both 0 and SOCKET_ERROR, since the point is that recv returns without data.
  reader.join();
  EXPECT_LE(got, 0);
}

TEST_F(WinsockTest, OptionsAreTranslated) {
  SOCKET s = NewSocket();
  int on = 1, value = 0, size = sizeof value;
  ASSERT_EQ(setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&on), sizeof on), 0);
  ASSERT_EQ(getsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&value), &size), 0);
  EXPECT_EQ(value, 1);

  // Linger switched on with seven seconds. Winsock's struct has 16-bit fields and Linux's has
  // ints, so the values must be converted in both directions and not copied as raw bytes.
  linger l{1, 7};
  ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<char*>(&l), sizeof l), 0);
  linger back{};
  size = sizeof back;
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<char*>(&back), &size), 0);
  EXPECT_EQ(back.l_onoff, 1);
  EXPECT_EQ(back.l_linger, 7);
  size = sizeof value;
  // SO_DONTLINGER is the opposite view of the same setting: with linger on it must read 0. value
  // held 1 from TCP_NODELAY, so the 0 has to come from this call.
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_DONTLINGER, reinterpret_cast<char*>(&value), &size), 0);
  EXPECT_EQ(value, 0);

  // Winsock takes this timeout as an int of milliseconds and Linux as a timeval, so 1500 has to
  // become 1 s and 500000 µs and come back as 1500.
  int timeout = 1500;
  ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&timeout), sizeof timeout), 0);
  size = sizeof value;
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&value), &size), 0);
  EXPECT_EQ(value, 1500);

  struct Refused {
    int level, name, length, error;
  };
  // In turn: an unknown option, one that can only be read, a value of 2 bytes where an int is
  // needed, and an unknown level. The different error codes tell a caller which argument was
  // wrong.
  for (Refused r : {Refused{SOL_SOCKET, 0x7777, 4, WSAENOPROTOOPT}, Refused{SOL_SOCKET, SO_ERROR, 4, WSAENOPROTOOPT},
                    Refused{SOL_SOCKET, SO_SNDBUF, 2, WSAEFAULT}, Refused{42, SO_SNDBUF, 4, WSAEINVAL}}) {
    EXPECT_EQ(setsockopt(s, r.level, r.name, reinterpret_cast<char*>(&on), r.length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), r.error) << r.name;
  }
  // Datagram sockets are refused with an error of their own, so a caller can tell this from a
  // layer that was not started.
  EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAESOCKTNOSUPPORT);
}

TEST_F(WinsockTest, HostNamesResolveToIPv4) {
  for (const char* name : {"localhost", "127.0.0.1"}) {
    hostent* h = gethostbyname(name);
    ASSERT_NE(h, nullptr) << name << " " << WSAGetLastError();
    EXPECT_EQ(h->h_addrtype, AF_INET);
    EXPECT_EQ(h->h_length, 4);
    bool loopback = false;
    // The list ends with a null pointer. Its entries point to four raw bytes in network order,
    // copied out with memcpy because a char pointer promises no alignment for in_addr. One
    // loopback address among them is enough.
    for (char** a = h->h_addr_list; *a; ++a) {
      in_addr in;
      std::memcpy(&in, *a, 4);
      loopback = loopback || in.s_addr == htonl(INADDR_LOOPBACK);
    }
    EXPECT_TRUE(loopback) << name;
  }
  char own[256];
  EXPECT_EQ(gethostname(own, sizeof own), 0);
  // One byte has room for the closing zero alone, so the name does not fit and the call must fail
  // instead of cutting it short.
  EXPECT_EQ(gethostname(own, 1), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

}  // namespace

namespace {

// Sockets and a file of the root, for the calls that send from files.
class WinsockFileTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    // The root comes first, because the data file is written below root_.
    RootFixture::SetUp();
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    content_.resize(300000);
    // The division shifts the pattern every 251 bytes. i * 7 alone repeats after 256: i = 0 gives
    // 0, and i = 256 gives 1792 + 1, which is byte 1. Data sent from a wrong offset therefore does
    // not match.
    for (size_t i = 0; i < content_.size(); ++i) content_[i] = static_cast<char>(i * 7 + i / 251);
    mfp::test::WriteLinuxFile(root_ + "/c/data.bin", content_);
    u_short port = 0;
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = Loopback(0);
    ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(listener_, SOMAXCONN), 0);
    int size = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
    client_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    a = Loopback(port);
    ASSERT_EQ(connect(client_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    server_ = accept(listener_, nullptr, nullptr);
    ASSERT_NE(server_, INVALID_SOCKET);
  }
  void TearDown() override {
    // gtest runs TearDown even when SetUp stopped at an ASSERT. The members start as
    // INVALID_SOCKET, so sockets that were not made are skipped, as is one a test has closed and
    // reset.
    for (SOCKET s : {client_, server_, listener_})
      if (s != INVALID_SOCKET) closesocket(s);
    WSACleanup();
    RootFixture::TearDown();
  }
  // root_ + "/c" appears as drive C:, so this opens the file SetUp wrote. The caller closes the
  // handle.
  static HANDLE OpenData(DWORD access = GENERIC_READ) {
    return CreateFileA("C:\\data.bin", access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  // Everything the server side receives until the client closes.
  std::string ReceiveAll() {
    // Returns when recv gives 0 or an error. On a blocking socket that needs the client to shut
    // down its sending side; otherwise the call waits forever.
    std::string got;
    char buffer[65536];
    for (int n; (n = recv(server_, buffer, sizeof buffer, 0)) > 0;) got.append(buffer, static_cast<size_t>(n));
    return got;
  }

  std::string content_;
  SOCKET listener_ = INVALID_SOCKET, client_ = INVALID_SOCKET, server_ = INVALID_SOCKET;
};

TEST_F(WinsockFileTest, FileBytesGoStraightToTheConnection) {
  HANDLE file = OpenData();
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  std::string got;
  // client_ is a blocking socket, so something has to drain the other end while 200000 bytes go
  // out; without a reader the send could wait for room that does not come.
  std::thread reader([&] { got = ReceiveAll(); });
  EXPECT_EQ(mfp::winsock::SendFileData(client_, file, 1000, 200000), 200000);
  // The file has 300000 bytes, so from 299990 just 10 of the 100 asked for exist. A start at the
  // very end gives 0, which is not an error.
  EXPECT_EQ(mfp::winsock::SendFileData(client_, file, 299990, 100), 10) << "up to the end of the file";
  EXPECT_EQ(mfp::winsock::SendFileData(client_, file, 300000, 100), 0);
  shutdown(client_, SD_SEND);
  reader.join();
  EXPECT_TRUE(got == content_.substr(1000, 200000) + content_.substr(299990)) << got.size();
  // The file's own position has not moved.
  char first = 0;
  // SendFileData takes its start as an argument, so a later ReadFile must still begin at byte 0
  // and not behind the ranges just sent.
  DWORD done = 0;
  EXPECT_TRUE(ReadFile(file, &first, 1, &done, nullptr));
  EXPECT_EQ(first, content_[0]);
  CloseHandle(file);
}

TEST_F(WinsockFileTest, OnlyReadableFilesAreSent) {
  // A file without read access, a handle that is not a file, and no handle at all get the same
  // answer. The socket is good here, so the refusal comes from the handle.
  HANDLE writeOnly = OpenData(GENERIC_WRITE);
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  for (HANDLE h : {writeOnly, event, static_cast<HANDLE>(nullptr)}) {
    EXPECT_EQ(mfp::winsock::SendFileData(client_, h, 0, 10), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  }
  CloseHandle(writeOnly);
  CloseHandle(event);
  HANDLE file = OpenData();
  // The reverse case: a readable file with a number that was not handed out as a socket.
  EXPECT_EQ(mfp::winsock::SendFileData(12345, file, 0, 10), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  CloseHandle(file);
}

TEST_F(WinsockFileTest, AClosedPeerFailsTheSendWithoutASignal) {
  HANDLE file = OpenData();
  closesocket(server_);
  // Marks it as closed, so TearDown leaves it alone.
  server_ = INVALID_SOCKET;
  int r = 0;
  // As with plain send, the first calls can succeed before the reset arrives, hence the
  // repetition. SIGPIPE at its default would end the whole test process.
  for (int i = 0; i < 100 && r != SOCKET_ERROR; ++i) r = mfp::winsock::SendFileData(client_, file, 0, 300000);
  EXPECT_EQ(r, SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
  CloseHandle(file);
}

TEST_F(WinsockFileTest, APeerThatHangsUpMidTransferFailsTheSendWithoutASignal) {
  // The peer reads slowly for a while and closes with data unread (a
  // reset), while a large file goes on as a non-blocking sender sends it,
  // a little at each call (small buffers): a call takes a part before it
  // meets the reset, and the kernel raises SIGPIPE yet answers that part.
  mfp::test::WriteLinuxFile(root_ + "/c/large.bin", std::string(8 << 20, 'x'));
  HANDLE file = CreateFileA("C:\\large.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    // The first round uses the connection from SetUp. Later ones need a new pair, since the old
    // client has failed and the peer thread has closed server_; the listener is kept and asked for
    // its port again.
    if (round > 0) {
      closesocket(client_);
      client_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
      sockaddr_in a = Loopback(0);
      int size = sizeof a;
      ASSERT_EQ(getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size), 0);
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      ASSERT_EQ(connect(client_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
      server_ = accept(listener_, nullptr, nullptr);
      ASSERT_NE(server_, INVALID_SOCKET);
    }
    u_long nonBlocking = 1;
    ASSERT_EQ(ioctlsocket(client_, FIONBIO, &nonBlocking), 0);
    int small = 16384;  // each call takes little: the reset falls within one
    setsockopt(client_, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&small), sizeof small);
    setsockopt(server_, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&small), sizeof small);
    std::thread peer([this, round] {
      char buffer[8192];
      // The peer stops at a different point in each round, from 100000 bytes in the first to
      // 131676 in the fifth, so the reset meets the sender in different states.
      for (int got = 0; got < 100000 + round * 7919;) {
        Sleep(1);
        int n = recv(server_, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        got += n;
      }
      closesocket(server_);
      // The thread may write the member because the test does not touch server_ again until after
      // join.
      server_ = INVALID_SOCKET;
    });
    int r = 0;
    for (int i = 0; i < 100000 && r != SOCKET_ERROR; ++i) {
      fd_set room;
      FD_ZERO(&room);
      FD_SET(client_, &room);
      timeval wait{1, 0};
      select(0, nullptr, &room, nullptr, &wait);
      // Starts from offset 0 at each call, since the content does not matter here. A full buffer
      // is no failure: it is turned into 0 and the loop waits for room again, so what remains as
      // SOCKET_ERROR is the broken connection.
      r = mfp::winsock::SendFileData(client_, file, 0, 8 << 20);
      if (r == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) r = 0;
    }
    peer.join();
    EXPECT_EQ(r, SOCKET_ERROR);
  }
  CloseHandle(file);
}

TEST_F(WinsockFileTest, APeerThatDoesNotReadLeavesBytesUnacknowledged) {
  HANDLE file = OpenData();
  // A blocking client would stop inside the send for good, as nobody reads yet on the other side.
  u_long nonBlocking = 1;
  ASSERT_EQ(ioctlsocket(client_, FIONBIO, &nonBlocking), 0);
  // Without reading, the peer's window fills: the socket takes a part now
  // and then nothing more.
  long long sent = 0;
  // A call may take part of the file, so the counts are added up. The first call that finds no
  // room ends the loop with WSAEWOULDBLOCK.
  for (int i = 0; i < 1000; ++i) {
    int n = mfp::winsock::SendFileData(client_, file, 0, 300000);
    if (n == SOCKET_ERROR) {
      EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
      break;
    }
    sent += n;
  }
  EXPECT_GT(sent, 0);
  u_long pending = 0;
  ASSERT_EQ(mfp::winsock::UnacknowledgedBytes(client_, &pending), 0);
  EXPECT_GT(pending, 0u) << "the peer's window is full";
  // Once the peer reads, everything is acknowledged.
  shutdown(client_, SD_SEND);
  // ReceiveAll can run on the test's own thread: the bytes are already queued and the shutdown
  // before it gives the stream an end. Its size must equal the sum of the partial sends.
  EXPECT_EQ(static_cast<long long>(ReceiveAll().size()), sent);
  // Acknowledgements arrive a little after the data is read, so the count is asked again for about
  // a second at most.
  for (int i = 0; i < 200 && pending > 0; ++i) {
    Sleep(5);
    mfp::winsock::UnacknowledgedBytes(client_, &pending);
  }
  EXPECT_EQ(pending, 0u);
  // There is nowhere to store the count, so the call must answer an error and not write.
  u_long* none = nullptr;
  EXPECT_EQ(mfp::winsock::UnacknowledgedBytes(client_, none), SOCKET_ERROR);
  CloseHandle(file);
}

}  // namespace
