// The page folder served by the services: the right precompressed copy for what the browser
// accepts (sent as it is, never packed twice), nothing outside the folder, and the services' own
// routes still answered.

#include "services/server/page_files.h"

#include "tests/support/local_http_server.h"

#include "services/server/reference_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders, so a nested name such as icons/icon.png works on an empty
// tree. An existing file is truncated, which the changed-file test relies on. The stream is a
// temporary that closes at the end of its statement, so the text has been handed to the file
// system before a request can ask for it.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class PageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder, and
    // remove_all clears what an earlier run with the same id may have left.
    folder_ = fs::temp_directory_path() / ("page_files_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    Write(folder_ / "cooravel.html", "<html>page</html>");
    // The three texts differ and the packed ones are not real compressed data, so a reply's body
    // alone tells which file was sent.
    Write(folder_ / "cooravel.js", "plain script");
    Write(folder_ / "cooravel.js.br", "brotli copy");
    Write(folder_ / "cooravel.js.gz", "gzip copy");
    Write(folder_ / "icons/icon.png", "png");
    Write(folder_ / ".hidden", "secret");
    // Lies one level above the served folder, where a ".." that got through would find a real
    // file. A 404 for it therefore means refused, not merely absent.
    Write(folder_.parent_path() / "outside.txt", "outside");
    server_.emplace([this](httplib::Server& server) {
      services::AddRoutes(server, services::ServiceConfig{}, [] { return int64_t{1718452800}; });
      services::ServePageFolder(server, folder_.string());
    });
    port_ = server_->port();
    ASSERT_GT(port_, 0);
  }
  void TearDown() override {
    // The server goes first, so it is no longer serving the folder when the files are deleted.
    server_.reset();
    fs::remove_all(folder_);
  }

  fs::path folder_;
  std::optional<test_support::LocalHttpServer> server_;  // started once the folder is written
  int port_ = 0;
};

TEST_F(PageFiles, ThePrecompressedCopyFollowsAcceptEncodingAndIsSentAsItIs) {
  struct Case {
    const char* accept;
    const char* body;
    const char* encoding;
  };
  // Brotli wins when both are accepted. In "br;q=0, gzip;q=0.8" the zero weight rules brotli out
  // and gzip is next; with both at zero only the plain file is left. "GZIP" shows that names match
  // in either case.
  const Case cases[] = {
      {"gzip, deflate, br", "brotli copy", "br"},
      {"gzip", "gzip copy", "gzip"},
      {"br;q=0, gzip;q=0.8", "gzip copy", "gzip"},
      {"GZIP", "gzip copy", "gzip"},
      {"br;q=0.0, gzip;q=0", "plain script", ""},
      {"identity", "plain script", ""},
      {"", "plain script", ""},
  };
  httplib::Client client("127.0.0.1", port_);
  client.set_decompress(false);  // what went over the wire
  for (const Case& c : cases) {
    httplib::Headers headers;
    // An empty accept stands for a request to which the test adds no such header, not for a header
    // with an empty value.
    if (*c.accept) headers.emplace("Accept-Encoding", c.accept);
    const auto reply = client.Get("/cooravel.js", headers);
    ASSERT_TRUE(reply) << c.accept;
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, c.body) << c.accept;
    // The count catches a header sent twice, which reading its value alone would not show. The
    // plain copy must carry none at all.
    EXPECT_EQ(reply->get_header_value_count("Content-Encoding"), *c.encoding ? 1u : 0u) << c.accept;
    EXPECT_EQ(reply->get_header_value("Content-Encoding"), c.encoding) << c.accept;
    EXPECT_EQ(reply->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
  }
  // A file with no packed copy goes plain whatever is accepted.
  const auto page = client.Get("/", {{"Accept-Encoding", "br"}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->body, "<html>page</html>");
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
}

TEST_F(PageFiles, OnlyThePlainFilesOfTheFolderAreServedBesideTheRoutes) {
  httplib::Client client("127.0.0.1", port_);
  struct Case {
    const char* path;
    int status;
  };
  // The .gz copy exists but is not offered under its own name, and a folder gets 404 with or
  // without the final slash. In "//etc/passwd", dropping one slash would leave an absolute path.
  const Case cases[] = {
      {"/icons/icon.png", 200},
      {"/cooravel.js.gz", 404},
      {"/.hidden", 404},
      {"/../outside.txt", 404},
      {"/icons/../../outside.txt", 404},
      {"/icons/", 404},
      {"/icons", 404},
      {"/missing.js", 404},
      {"//etc/passwd", 404},
  };
  for (const Case& c : cases) {
    const auto reply = client.Get(c.path);
    ASSERT_TRUE(reply) << c.path;
    EXPECT_EQ(reply->status, c.status) << c.path;
    if (c.status == 404) {
      EXPECT_EQ(reply->body.find("outside"), std::string::npos) << c.path;
    }
  }
  // The fixture registers the routes and the page folder on one server; this shows that the folder
  // does not hide them.
  const auto time = client.Get("/time.php");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->body, "1718452800");
}

TEST_F(PageFiles, ACopyTheBrowserHoldsIsNotSentAgain) {
  httplib::Client client("127.0.0.1", port_);
  client.set_decompress(false);
  const auto first = client.Get("/cooravel.js", {{"Accept-Encoding", "br"}});
  ASSERT_TRUE(first);
  const std::string tag = first->get_header_value("ETag");
  ASSERT_FALSE(tag.empty());
  // The same Accept-Encoding is sent again so that the same copy is chosen, which is the one the
  // tag belongs to.
  const auto again = client.Get("/cooravel.js", {{"Accept-Encoding", "br"}, {"If-None-Match", tag}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 304);
  EXPECT_TRUE(again->body.empty());
  // The plain copy is another version of the file: the brotli copy's tag does not stand for it.
  const auto plain = client.Get("/cooravel.js", {{"If-None-Match", tag}});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->status, 200);
  EXPECT_EQ(plain->body, "plain script");
  // A changed file is sent whole.
  Write(folder_ / "cooravel.js.br", "brotli copy, next build");
  // Still sends the old tag. The new text is 23 bytes against 11, so the file differs in size as
  // well as in content.
  const auto changed = client.Get("/cooravel.js", {{"Accept-Encoding", "br"}, {"If-None-Match", tag}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_EQ(changed->body, "brotli copy, next build");
}

TEST(AcceptEncoding, AWeightOfZeroRefusesAnEncoding) {
  const auto both = services::ParseAcceptEncoding(" gzip ;q=1 ,br");
  EXPECT_TRUE(both.gzip && both.brotli);
  const auto none = services::ParseAcceptEncoding("br;q=0.000, gzip; q=0");
  EXPECT_FALSE(none.gzip || none.brotli);
  // Names are compared whole: "xgzip" merely contains gzip, and "brotli" is not the token "br"
  // that HTTP uses.
  const auto other = services::ParseAcceptEncoding("deflate, brotli, xgzip");
  EXPECT_FALSE(other.gzip || other.brotli);
}

}  // namespace
