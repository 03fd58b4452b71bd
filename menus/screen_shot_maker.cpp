#include "menus/screen_shot_maker.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/render/png.h"
#include "frame/saved_state.h"

void ScreenShotMaker::Update() {
  // A press while a pair is being made would number two pairs alike.
  if (engine::Input::GetKeyDown(engine::Key::C) && !sequence_.IsRunning()) {
    sequence_.Start(*this, MakeScreenShots());
  }
}

std::string ScreenShotMaker::Capture(engine::RenderTexture* picture, std::string_view prefix, int n) {
  const std::string& folder = engine::Application::persistentDataPath();
  if (!camera || !picture) {
    engine::Log::Error("screenshots: no camera or picture to capture; no screenshot made");
    return {};
  }
  if (folder.empty()) {
    engine::Log::Error("screenshots: no data folder is set; no screenshot made");
    return {};
  }
  camera->targetTexture = picture->textureName;
  const bool drawn = camera->Render();
  // The camera goes back to the screen whatever happened.
  camera->targetTexture.clear();
  const std::string path = folder + "/" + std::string(prefix) + std::to_string(n) + ".png";
  if (!drawn || !engine::WritePng(path, picture->image(), engine::PngChannels::Rgb)) {
    engine::Log::Error("screenshots: " + path + " was not saved; the screenshot number stays " +
                       std::to_string(n - 1));
    return {};
  }
  // Each picture is tens of megabytes of pixels, needed only for its file.
  picture->Release();
  return path;
}

// Each step after the previous frame ends, as the frame the key went down is finished
// and shown first. The interface lays itself out again for each size: its layout
// follows the size of whatever it is drawn on.
engine::Sequence ScreenShotMaker::MakeScreenShots() {
  const int n = saved::AddWithin(saved::ScreenShotNumber, saved::Get(saved::ScreenShotNumber), 1);
  co_await engine::EndOfFrame();
  if (Capture(iPhonePlus.get(), "iPhonePlus_", n).empty()) co_return;
  co_await engine::NextFrame();
  co_await engine::EndOfFrame();
  const std::string last = Capture(iPadPro.get(), "iPadPro_", n);
  if (last.empty()) co_return;
  saved::Set(saved::ScreenShotNumber, n);
  // Straight to disk: a number kept only in memory would restart after a kill and the
  // next pair would overwrite the earlier files.
  saved::WriteToDisk();
  engine::Log::Info("Screenshots saved to: " + last);
}
