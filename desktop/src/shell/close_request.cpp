/*
 * Decides from two flags whether a close request asks the page, brings the question forward or
 * closes the window.
 */
#include "close_request.hpp"

namespace lom::shell {

CloseStep CloseRequests::requested() {
  // Tested before asked_, which may still be set while the question is open: the other order would
  // close the window under it.
  if (question_open_) return CloseStep::show_question;
  if (asked_) return CloseStep::close_now;
  asked_ = true;
  return CloseStep::ask_page;
}

PageAnswerStep CloseRequests::page_answered(bool keeps) {
  if (!asked_ || question_open_) return PageAnswerStep::none;
  return keeps ? PageAnswerStep::show_question : PageAnswerStep::close;
}

void CloseRequests::question_shown() { question_open_ = true; }

void CloseRequests::answered(bool leave) {
  question_open_ = false;
  if (!leave) asked_ = false;
}

}  // namespace lom::shell
