// glix-window.so: the game's window on SDL, for glix to load when it first wants a window
// (app/sdl_modules.h). Everything here but the entry point is the module's own: it is built
// with its symbols hidden, the static libraries' among them.
#include "app/picture_on_demand.h"
#include "app/sdl_modules.h"

#include "platform/picture/game_font.h"
#include "platform/sdl/window_host.h"

namespace glix::app {

namespace {

class HostWindow final : public SdlWindow {
 public:
  HostWindow(const WindowOptions& options, HostParts parts) : host_(options, parts) {}
  Host& host() override { return host_; }

 private:
  WindowHost host_;
};

class Module final : public WindowModule {
 public:
  bool windowAvailable() const override { return glix::windowAvailable(); }

  std::unique_ptr<SdlWindow> openWindow(const Options& options, const KeyBindings& keys,
                                        std::span<const std::uint8_t> characters, HostParts parts,
                                        std::string& why) const override {
    WindowOptions window;
    if (!options.fontPath.empty()) window.fontPath = options.fontPath;
    window.scale = options.scale;
    window.crtAspect = options.crtAspect;
    window.fullScreen = options.fullScreen;
    window.characters = characters;
    window.keys = keys;
    window.writePicture = pictureWriterOnDemand();
    try {
      return std::make_unique<HostWindow>(window, parts);
    } catch (const FontError& error) {
      why = std::string("glix: ") + error.what();
    } catch (const WindowError& error) {
      why = std::string("glix: ") + error.what();
    }
    return nullptr;
  }
};

}  // namespace

}  // namespace glix::app

extern "C" __attribute__((visibility("default"))) const glix::app::WindowModule*
glixWindowModule() {
  static const glix::app::Module module;
  return &module;
}
