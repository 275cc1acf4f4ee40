#pragma once
// A request to close the main window (its close button, the window manager's
// close) first asks the page, which may hold work not yet saved: the page's
// "beforeunload" runs, and when it asks to stay, the user is shown the same
// question the page itself asks before a link or "back" leaves unsaved work.
// The page is waited for as long as it takes: a page busy for a while still
// answers, and keeps its question. Only a page that never answers (a hung
// script) is closed, by the next request.
#include <string_view>

namespace lom::shell {

// The question, word for word as the web client's own unsaved-changes guard shows it.
struct LeaveQuestion {
  std::string_view title, body, stay, leave;
};
inline constexpr LeaveQuestion kLeaveQuestion{
    "Modificări nesalvate",
    "Ai modificări nesalvate care se vor pierde. Sigur vrei să părăsești pagina fără să salvezi?",
    "Rămâi",
    "Renunță la modificări",
};

enum class CloseStep {
  ask_page,       // let the page answer (it closes the window, or asks the user)
  close_now,      // the page was asked and has not answered: close without it
  show_question,  // the question is open already: bring it to the front
};

// What the page's answer to a close request leads to.
enum class PageAnswerStep {
  show_question,  // it keeps a change: ask the user
  close,          // nothing to keep: the window closes
  none,           // no close waits for it any more
};

class CloseRequests {
 public:
  // A close request came: what to do with it.
  CloseStep requested();
  // The page answered the request (ask_page) whether it keeps a change.
  PageAnswerStep page_answered(bool keeps);
  // The page's question is shown, whatever asked it (a close, a reload).
  void question_shown();
  // The user answered it; after "stay" the next close request asks the page again.
  void answered(bool leave);
  // The page was asked to close on a request of the user's, and may close the window.
  bool closing() const { return asked_; }

 private:
  bool asked_ = false;
  bool question_open_ = false;
};

}  // namespace lom::shell
