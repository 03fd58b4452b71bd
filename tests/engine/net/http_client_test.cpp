/*
 * Drives the HTTP client against real local servers and checks what callers see: reply, status,
 * error text and failure kind. Ordinary replies come from a ServiceProcess, while OddServer
 * supplies slow, oversized and malformed ones from a thread in this process. Requests started with
 * Get or the asynchronous posts report through callbacks run from Poll, so the tests keep polling
 * until a captured variable changes; PostBlocking returns its reply directly. Captured variables
 * and servers are declared before the client that uses them, so they outlive its requests.
 */
#include "engine/net/http_client.h"

#include "service_process.h"
#include "tests/support/local_http_server.h"

#include "services/replies/service_replies.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using engine::HttpClient;
using engine::HttpClientSettings;
using engine::HttpResponse;
using nettest::GetAndWait;
using nettest::PollUntil;
using nettest::ServiceProcess;
using Clock = std::chrono::steady_clock;

// 204800 bytes: well over the 64 KiB cap in one test, and itself the cap where the exact limit is
// tried.
constexpr std::size_t kBigBody = 200 * 1024;

// An in-process server for the replies the reference services never give: slow, huge, garbage.
// Declare it before any client so that the client (and its connections) goes first.
class OddServer {
 public:
  // Wakes a handler still waiting in /slow before http_ is destroyed, so that teardown need not
  // sit out the ten seconds. The flag is set under the lock so that the wake-up cannot fall
  // between the handler's check and its wait.
  ~OddServer() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
  }
  std::string Url(const std::string& path) const { return http_.BaseUrl() + path; }
  // Like the two getters below, returns a copy made under the lock, because the /headers handler
  // writes these fields on the server's thread.
  std::string ContentType() {
    std::lock_guard lock(mutex_);
    return contentType_;
  }
  bool HadExpect() {
    std::lock_guard lock(mutex_);
    return hadExpect_;
  }
  std::string Body() {
    std::lock_guard lock(mutex_);
    return body_;
  }

 private:
  // The routes; `http_` calls them on its own thread.
  void Routes(httplib::Server& s) {
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // The predicate guards against spurious wake-ups and against a release that came before the
      // wait began. Ten seconds is the upper bound if nobody releases it.
      released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kBigBody, 'a'), "text/plain");
    });
    s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // Called again and again with the number of bytes sent so far. 25 chunks of 8192 bytes make
      // exactly 204800, then the next call ends the reply. No length is announced, so the client
      // cannot know the size beforehand.
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= kBigBody) {
          sink.done();
          return true;
        }
        const std::string chunk(8192, 'b');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    s.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
      // The length is given because the body starts with a NUL: two stray bytes and eleven of JSON
      // that lacks its closing brace, 13 in all.
      res.set_content(std::string("\x00\xff{\"result\":0", 13), "application/json");
    });
    // Read through a content reader: httplib refuses form bodies over 8 KiB otherwise.
    s.Post("/headers",
           [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
             std::string body;
             // Pieces are gathered without holding the lock; returning true asks for the next one.
             // The lock is taken only to publish the finished result.
             reader([&](const char* data, size_t n) {
               body.append(data, n);
               return true;
             });
             std::lock_guard lock(mutex_);
             contentType_ = req.get_header_value("Content-Type");
             hadExpect_ = req.has_header("Expect");
             body_ = std::move(body);
             res.set_content("ok", "text/plain");
           });
  }
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::string contentType_;
  bool hadExpect_ = false;
  std::string body_;
  // Declared last on purpose: it is built after the fields its handlers use and destroyed before
  // them, so no handler can touch a dead mutex or string.
  test_support::LocalHttpServer http_{[this](httplib::Server& s) { Routes(s); }};
};

// A loopback port that nothing listens on: bound, read back, closed.
int ClosedPort() {
  // The zeroed address leaves the port at 0, which asks the system to pick a free one; getsockname
  // then tells which. As listen is never called and the socket is closed, connecting there is
  // refused.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

class HttpClientService : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a service that did not start is
  // reported once with its own error.
  void SetUp() override { ASSERT_TRUE(service_.Ok()) << service_.Error(); }
  std::string Url(const std::string& path) const { return service_.BaseUrl() + path; }
  // A fixture member, so each test gets a service process of its own and no state carries over.
  ServiceProcess service_;
};

TEST_F(HttpClientService, GetDeliversTheReplyOnlyFromPoll) {
  HttpClient client;
  int calls = 0;
  HttpResponse got;
  client.Get(Url("/time.php"), [&](const HttpResponse& r) {
    ++calls;
    got = r;
  });
  // The callback must not run inside Get, even if the request could finish at once; callers may
  // still be setting up what it captures.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(client.Pending(), 1u);
  ASSERT_TRUE(PollUntil(client, [&] { return calls > 0; }));
  // Further polls after delivery show that the callback runs once and is then forgotten.
  for (int i = 0; i < 5; ++i) client.Poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(client.Pending(), 0u);
  EXPECT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.status, 200);
  EXPECT_TRUE(got.error.empty());
  const auto seconds = services::ReadTimeReply(got.body);
  ASSERT_TRUE(seconds.has_value()) << got.body;
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // Five seconds of slack allow for a slow machine between the service reading its clock and the
  // test reading its own.
  EXPECT_NEAR(static_cast<double>(*seconds), static_cast<double>(now), 5.0);
}

TEST_F(HttpClientService, FormAndRawPostsCarryTheirContentType) {
  HttpClient client;
  const engine::FormFields fields = {{"gameid", "1028"}, {"platid", "1117"}, {"versionnumber", "1100"}};
  const auto form = nettest::PostFormAndWait(client, Url("/s/SwitchingState.aspx"), fields);
  // An empty optional means the request never completed, which is a different fault from a
  // completed reply that is not ok.
  ASSERT_TRUE(form && form->ok) << (form ? form->error : "no reply");
  EXPECT_EQ(services::ReadSwitchStateReply(form->body).reply->status, 1);

  // The same text as a raw POST is read as a form only when it says it is one.
  struct Case {
    const char* contentType;
    int status;
  };
  // The bytes sent are identical in both cases; only the content type differs. Status 1 shows the
  // service found the fields, 0 that it did not.
  for (const Case c : {Case{"application/x-www-form-urlencoded", 1}, Case{"text/plain", 0}}) {
    std::optional<HttpResponse> raw;
    client.PostRaw(Url("/s/SwitchingState.aspx"), engine::EncodeForm(fields), c.contentType,
                   [&](const HttpResponse& r) { raw = r; });
    ASSERT_TRUE(PollUntil(client, [&] { return raw.has_value(); }));
    ASSERT_TRUE(raw->ok) << raw->error;
    EXPECT_EQ(services::ReadSwitchStateReply(raw->body).reply->status, c.status) << c.contentType;
  }
}

TEST_F(HttpClientService, HttpErrorStatusIsAFailureWithItsStatus) {
  HttpClient client;
  const auto r = GetAndWait(client, Url("/no/such/path"));
  ASSERT_TRUE(r.has_value());
  // The exchange itself succeeded, yet a 404 counts as failed, so callers can test ok alone. The
  // status still tells it apart from a connection failure, where it is 0.
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(r->status, 404);
  EXPECT_EQ(r->error, "HTTP status 404");
  EXPECT_EQ(r->failure, engine::NetFailure::ServerError);
}

TEST_F(HttpClientService, CallbacksMayStartAndCancelRequests) {
  HttpClient client;
  std::vector<std::string> order;
  engine::HttpRequestId second = 0;
  bool secondCancelled = false;
  client.Get(Url("/time.php"), [&](const HttpResponse&) {
    order.push_back("first");
    // Captured by reference, so the identifier assigned further down is seen: the callback cannot
    // run before the first Poll, which comes after that assignment.
    secondCancelled = client.Cancel(second);
    client.Get(Url("/time.php"),
               [&](const HttpResponse& r) { order.push_back(r.ok ? "third" : "third failed"); });
  });
  second = client.Get(Url("/time.php"), [&](const HttpResponse&) { order.push_back("second"); });
  // The third request is added from within the first one's callback, so waiting for nothing
  // pending waits for it as well.
  ASSERT_TRUE(PollUntil(client, [&] { return client.Pending() == 0; }));
  // Whichever way the race went, a cancelled request never also reports.
  const bool secondRan = std::find(order.begin(), order.end(), "second") != order.end();
  // Exactly one must hold: either the second had already reported and Cancel returned false, or
  // Cancel returned true and it never reports.
  EXPECT_NE(secondRan, secondCancelled);
  // The second may answer before the first; the third, started by the first, comes last.
  EXPECT_NE(std::find(order.begin(), order.end(), "first"), order.end());
  EXPECT_EQ(order.back(), "third");
}

TEST_F(HttpClientService, BlockingPostReturnsTheReplyAndLeavesOtherCallbacksToPoll) {
  HttpClient client;
  bool asyncDone = false;
  client.Get(Url("/time.php"), [&](const HttpResponse&) { asyncDone = true; });
  const HttpResponse r = client.PostBlocking(Url("/verified/input.php"), "date_data=1&time_data=2");
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, R"({"result":0})");
  // The blocking call must not run other requests' callbacks, or code waiting for one reply would
  // be re-entered by another.
  EXPECT_FALSE(asyncDone);  // even if its reply came in meanwhile
  ASSERT_TRUE(PollUntil(client, [&] { return asyncDone; }));
}

TEST(HttpClient, PostsSendTheFormTypeAndNoExpectHandshake) {
  OddServer odd;
  HttpClient client;
  // Large enough that libcurl would otherwise ask for "100 Continue".
  const std::string big(2 * 1024 * 1024, 'x');
  const HttpResponse blocking = client.PostBlocking(odd.Url("/headers"), "name=" + big);
  ASSERT_TRUE(blocking.ok) << blocking.error;
  EXPECT_EQ(odd.ContentType(), "application/x-www-form-urlencoded");
  EXPECT_FALSE(odd.HadExpect());
  // The five extra bytes are "name="; PostBlocking sends its text as given.
  EXPECT_EQ(odd.Body().size(), big.size() + 5);

  std::optional<HttpResponse> form;
  client.PostForm(odd.Url("/headers"), {{"name", "张 三"}, {"big", big}},
                  [&](const HttpResponse& r) { form = r; });
  ASSERT_TRUE(PollUntil(client, [&] { return form.has_value(); }));
  ASSERT_TRUE(form->ok) << form->error;
  EXPECT_EQ(odd.ContentType(), "application/x-www-form-urlencoded");
  EXPECT_FALSE(odd.HadExpect());
  // PostForm does the encoding itself: two three-byte UTF-8 characters become nine characters each
  // and the space becomes %20, not a plus sign. With "name=" and "&b" that is 5 + 9 + 3 + 9 + 2 =
  // 28.
  EXPECT_EQ(odd.Body().substr(0, 28), "name=%E5%BC%A0%20%E4%B8%89&b");
}

TEST(HttpClient, ClosedPortFailsQuicklyWithAnError) {
  HttpClient client;
  const auto start = Clock::now();
  const auto r = GetAndWait(client, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/time.php");
  ASSERT_TRUE(r.has_value()) << "the request never completed";
  EXPECT_FALSE(r->ok);
  // Zero stands for no HTTP reply at all.
  EXPECT_EQ(r->status, 0);
  EXPECT_NE(r->error.find("Couldn't connect"), std::string::npos) << r->error;
  EXPECT_EQ(r->failure, engine::NetFailure::Refused);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST(HttpClient, SlowServerHitsTheTotalTimeout) {
  OddServer odd;
  HttpClientSettings settings;
  settings.totalTimeoutMs = 300;
  HttpClient client(settings);
  const auto start = Clock::now();
  const auto r = GetAndWait(client, odd.Url("/slow"));
  const auto took = Clock::now() - start;
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->ok);
  EXPECT_NE(r->error.find("Timeout"), std::string::npos) << r->error;
  EXPECT_EQ(r->failure, engine::NetFailure::TimedOut);
  // The lower bound shows the limit was really waited for, with 50 ms of slack for timer rounding.
  // The upper one stays far below the ten seconds the handler would take.
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::seconds(3));
}

TEST(HttpClient, RepliesOverTheCapAreCutAndFail) {
  OddServer odd;
  HttpClientSettings settings;
  settings.maxBodyBytes = 64 * 1024;
  HttpClient client(settings);
  // With a length the reply is refused up front; chunked, it is cut while it arrives.
  for (const char* path : {"/big", "/big-chunked"}) {
    const auto r = GetAndWait(client, odd.Url(path));
    ASSERT_TRUE(r.has_value()) << path;
    EXPECT_FALSE(r->ok) << path;
    EXPECT_EQ(r->error, "reply body larger than 65536 bytes") << path;
    EXPECT_EQ(r->failure, engine::NetFailure::BadReply) << path;
    // A failed reply may still hold what arrived before the cut, but never more than the cap, so a
    // huge reply cannot fill memory.
    EXPECT_LE(r->body.size(), settings.maxBodyBytes) << path;
  }
  // At the cap exactly is still fine.
  settings.maxBodyBytes = kBigBody;
  // A fresh client is made for the new cap. The limit is inclusive: 204800 bytes pass a cap of
  // 204800.
  HttpClient exact(settings);
  const auto r = GetAndWait(exact, odd.Url("/big"));
  ASSERT_TRUE(r && r->ok) << (r ? r->error : "no reply");
  EXPECT_EQ(r->body.size(), kBigBody);
}

TEST(HttpClient, GarbageBodiesArriveByteForByteAndReadersRefuseThem) {
  OddServer odd;
  HttpClient client;
  const auto r = GetAndWait(client, odd.Url("/garbage"));
  ASSERT_TRUE(r && r->ok) << (r ? r->error : "no reply");
  EXPECT_EQ(r->body, std::string("\x00\xff{\"result\":0", 13));
  // The client delivers the bytes without judging them; it is the readers that must return nothing
  // for such a body instead of a made-up value.
  EXPECT_FALSE(services::ReadIdentityReply(r->body).reply.has_value());
  EXPECT_FALSE(services::ReadTimeReply(r->body).has_value());
  EXPECT_FALSE(services::ReadSwitchStateReply(r->body).reply.has_value());
}

TEST(HttpClient, CancelledRequestNeverCallsBack) {
  OddServer odd;
  HttpClient client;
  bool called = false;
  const auto id = client.Get(odd.Url("/slow"), [&](const HttpResponse&) { called = true; });
  // Twenty short rounds give the request time to get under way, so what is cancelled is a running
  // transfer and not just a queued one.
  for (int i = 0; i < 20; ++i) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(client.Cancel(id));
  // The first Cancel removed the request, so the same identifier now matches nothing and the
  // answer is false.
  EXPECT_FALSE(client.Cancel(id));
  EXPECT_EQ(client.Pending(), 0u);
  for (int i = 0; i < 50; ++i) client.Poll();
  EXPECT_FALSE(called);
}

TEST(HttpClient, DestroyingTheClientDropsRequestsInFlight) {
  OddServer odd;
  int called = 0;
  {
    // The inner scope ends the client's life while the server and the counter still exist, so a
    // late callback would be counted, not write to a dead variable.
    HttpClient client;
    for (int i = 0; i < 3; ++i) client.Get(odd.Url("/slow"), [&](const HttpResponse&) { ++called; });
    for (int i = 0; i < 20; ++i) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_EQ(called, 0);
}

TEST(HttpClient, RequestsThatCannotRunStillReportThroughPoll) {
  HttpClient client;
  std::optional<HttpResponse> r;
  client.Get("ftp://127.0.0.1/file", [&](const HttpResponse& got) { r = got; });
  // Even a request refused for its scheme is not reported from inside Get, so callers have one
  // path for failures and never see a callback before Get returns.
  EXPECT_FALSE(r.has_value());
  ASSERT_TRUE(PollUntil(client, [&] { return r.has_value(); }));
  EXPECT_FALSE(r->ok);
  EXPECT_FALSE(r->error.empty());
  EXPECT_EQ(r->failure, engine::NetFailure::Other);  // not a cause a player could do anything about
}

// TLS against the services with a certificate made for this test.
class HttpClientTls : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the certificates are made a single time and shared. The two
  // folders hold separate authorities; only the first one signs the servers used here.
  static void SetUpTestSuite() {
    dir_ = nettest::MakeTempDir();
    ASSERT_TRUE(nettest::MakeCerts(dir_ + "/good"));
    ASSERT_TRUE(nettest::MakeCerts(dir_ + "/other"));
  }
  static inline std::string dir_;
};

TEST_F(HttpClientTls, VerifiesThePeerAgainstTheConfiguredAuthority) {
  ServiceProcess service({"--tls-cert", dir_ + "/good/server.pem", "--tls-key", dir_ + "/good/server.key"});
  ASSERT_TRUE(service.Ok()) << service.Error();
  // Starting the search backwards from position 0 makes this a test for the prefix: the service
  // must really be offering https.
  ASSERT_EQ(service.BaseUrl().rfind("https://127.0.0.1:", 0), 0u) << service.BaseUrl();
  struct Case {
    std::string caBundle;
    bool ok;
  };
  const Case cases[] = {
      {dir_ + "/good/ca.pem", true},
      {dir_ + "/other/ca.pem", false},  // a well-formed chain from another authority
      {"", false},                      // the system store does not know our authority
      {dir_ + "/none/ca.pem", false},   // a trust store that is not there trusts nobody
  };
  // Each case needs a client of its own, since the trust store is part of the settings given at
  // construction. The server stays the same throughout, so only the authority decides the outcome.
  for (const auto& c : cases) {
    HttpClientSettings settings;
    settings.caBundle = c.caBundle;
    HttpClient client(settings);
    const auto r = GetAndWait(client, service.BaseUrl() + "/time.php");
    ASSERT_TRUE(r.has_value()) << c.caBundle;
    EXPECT_EQ(r->ok, c.ok) << c.caBundle << ": " << r->error;
    if (c.ok) {
      EXPECT_TRUE(services::ReadTimeReply(r->body).has_value());
      EXPECT_EQ(r->failure, engine::NetFailure::None);
    } else {
      // Finding "certificate" in the text shows that the refusal came from checking the peer and
      // not from a failed connection.
      EXPECT_NE(r->error.find("certificate"), std::string::npos) << r->error;
      EXPECT_EQ(r->failure, engine::NetFailure::Untrusted) << c.caBundle;
    }
  }
}

TEST_F(HttpClientTls, PlainHttpClientCannotTalkToTheTlsPort) {
  ServiceProcess service({"--tls-cert", dir_ + "/good/server.pem", "--tls-key", dir_ + "/good/server.key"});
  ASSERT_TRUE(service.Ok()) << service.Error();
  HttpClient client;
  std::string url = service.BaseUrl();
  // Replaces the five letters of "https" and keeps host and port, so plain HTTP reaches the TLS
  // port.
  url.replace(0, 5, "http");
  const auto r = GetAndWait(client, url + "/time.php");
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->ok);
  // The server hangs up on what is not a handshake.
  EXPECT_EQ(r->failure, engine::NetFailure::Dropped) << r->error;
}

TEST(HttpClient, HttpsToAPlainPortIsNoSecureConnection) {
  ServiceProcess plain;
  ASSERT_TRUE(plain.Ok()) << plain.Error();
  HttpClient client;
  std::string url = plain.BaseUrl();
  // The reverse: the four letters of "http" become "https" in front of a port that speaks plain
  // HTTP.
  url.replace(0, 4, "https");
  const auto r = GetAndWait(client, url + "/time.php");
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->ok);
  // Kept apart from Untrusted: here no TLS handshake took place, so there was never a certificate
  // to judge.
  EXPECT_EQ(r->failure, engine::NetFailure::Insecure) << r->error;
}

}  // namespace
