#pragma once
// Popup dialogs with a title, a message and one action. The game asks through this
// interface; the desktop form is an in-game modal panel, and a device build can put a
// native dialog behind the same call.

#include <functional>
#include <string>

class Dialogs {
 public:
  struct Request {
    std::string title, message, action;
    // Runs when the player takes the action; dismissing the dialog runs nothing.
    std::function<void()> onAction;
    // When not empty, a second button with this label that dismisses the dialog.
    std::string cancel;
    // The action deletes something for good: it is drawn as a warning, and every way out
    // but the action itself (back key, a tap beside, cancel) keeps things as they are.
    bool destructive = false;
  };

  virtual ~Dialogs() = default;
  virtual void Show(Request request) = 0;
  virtual bool IsShowing() const = 0;

  // The dialogs in force, or nullptr (a scene without them asks nothing of the player).
  static Dialogs* Current() { return current_; }
  // Installs `dialogs`; Uninstall only clears it when it is still the one installed.
  static void Install(Dialogs* dialogs) { current_ = dialogs; }
  static void Uninstall(Dialogs* dialogs) {
    if (current_ == dialogs) current_ = nullptr;
  }

 private:
  static inline Dialogs* current_ = nullptr;
};
