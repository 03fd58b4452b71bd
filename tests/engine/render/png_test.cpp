/*
 * Round-trips images through PNG files in a temporary folder and checks that size, pixels and
 * channel count come back as expected, then feeds the writer and reader input they must refuse.
 * The folder is made before each test body and removed after it, so the files last only as long as
 * their test. Where a log line is expected, the capture is opened before the failing call.
 */
#include "engine/render/png.h"

#include "render_test_util.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

class PngFiles : public test::CanvasFixture {
 protected:
  void SetUp() override {
    // A parameterised test's name contains a slash, as in FailSoftWithALogLine/TooFewBytes, so the
    // path can be two levels deep and needs create_directories.
    dir_ = fs::temp_directory_path() /
           ("cooravel_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PngFiles, WrittenFrameReadsBackPixelForPixel) {
  Open(64, 48);
  const RgbaImage frame = Draw([](Canvas& c) {
    c.SetSpace(Space::Pixels);
    c.FillRectGradient({0, 0, 64, 48}, Color::black(), Color{1, 0, 0, 1}, Color{0, 1, 0, 1},
                       Color{0, 0, 1, 1});
    c.FillCircle({20, 30}, 12, Color{1, 1, 1, 0.5f});
  });
  const std::string path = (dir_ / "frame.png").string();
  ASSERT_TRUE(WritePng(path, frame));
  RgbaImage back;
  ASSERT_TRUE(ReadPng(path, back));
  EXPECT_EQ(back.width, 64);
  EXPECT_EQ(back.height, 48);
  EXPECT_EQ(back.pixels, frame.pixels);
}

TEST_F(PngFiles, TranslucentPixelsSurvive) {
  // The first pixel has alpha 0 but still carries a colour, so a writer that premultiplied or
  // blanked hidden colours would fail here.
  RgbaImage image{2, 1, {10, 20, 30, 0, 200, 100, 50, 128}};
  const std::string path = (dir_ / "alpha.png").string();
  ASSERT_TRUE(WritePng(path, image.width, image.height, image.pixels));
  RgbaImage back;
  ASSERT_TRUE(ReadPng(path, back));
  EXPECT_EQ(back.pixels, image.pixels);
}

TEST_F(PngFiles, RgbFilesKeepTheColoursAndDropTheAlpha) {
  RgbaImage image{2, 1, {10, 20, 30, 0, 200, 100, 50, 128}};
  const std::string path = (dir_ / "rgb.png").string();
  ASSERT_TRUE(WritePng(path, image, PngChannels::Rgb));
  RgbaImage back;
  int channels = 0;
  ASSERT_TRUE(ReadPng(path, back, &channels));
  // The count describes the file, not the image: three channels are stored, yet the pixels read
  // back are still four bytes each, with alpha filled in as 255.
  EXPECT_EQ(channels, 3);
  EXPECT_EQ(back.pixels, (std::vector<std::uint8_t>{10, 20, 30, 255, 200, 100, 50, 255}));
  EXPECT_FALSE(fs::exists(path + ".tmp")) << "the temporary file is renamed, not left behind";
}

struct BadWrite {
  const char* name;
  int width, height;
  std::size_t bytes;
  bool badFolder;
};

class PngBadWrites : public PngFiles, public ::testing::WithParamInterface<BadWrite> {};

TEST_P(PngBadWrites, FailSoftWithALogLine) {
  const BadWrite& b = GetParam();
  LogCapture log;
  const std::vector<std::uint8_t> pixels(b.bytes, 7);
  // The "missing" folder is never created, so opening the file for writing has to fail.
  const fs::path path = b.badFolder ? dir_ / "missing" / "x.png" : dir_ / "x.png";
  EXPECT_FALSE(WritePng(path.string(), b.width, b.height, pixels));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(log.AnyLineHas("png:"));
}

// A 4x4 image needs 4 * 4 * 4 = 64 bytes, so 63 and 65 sit just either side. The zero and negative
// sizes come with byte counts that match their products (0, and -4 * -4 * 4 = 64), so a check of
// the length alone would let them through.
INSTANTIATE_TEST_SUITE_P(Cases, PngBadWrites,
                         ::testing::Values(BadWrite{"TooFewBytes", 4, 4, 63, false},
                                           BadWrite{"TooManyBytes", 4, 4, 65, false},
                                           BadWrite{"ZeroSize", 0, 4, 0, false},
                                           BadWrite{"NegativeSize", -4, -4, 64, false},
                                           BadWrite{"MissingFolder", 4, 4, 64, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PngFiles, ReadingSomethingElseFailsSoft) {
  LogCapture log;
  const std::string path = (dir_ / "not.png").string();
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // ReadPng opens it.
  std::ofstream(path) << "this is not a picture";
  // Starts with one pixel, so that finding it empty afterwards proves a failed read clears the
  // output.
  RgbaImage out{1, 1, {1, 2, 3, 4}};
  EXPECT_FALSE(ReadPng(path, out));
  EXPECT_TRUE(out.Empty());
  EXPECT_FALSE(ReadPng((dir_ / "absent.png").string(), out));
  EXPECT_TRUE(log.AnyLineHas("absent.png"));
}

}  // namespace
}  // namespace engine
